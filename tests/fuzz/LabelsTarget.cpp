// The mailing labels file: its records counted, read and listed, a label
// looked up, stored and found again.
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "reports/MailLabel.h"

namespace fuzz {

void LabelsFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/labels4.dat";
  WriteWhole(path, data, size);
  CMailLabelDBase store;
  store.SetFileName(path.c_str());
  const int count = store.GetCount();
  FuzzCheck(count >= 0 && static_cast<std::size_t>(count) <= size, "the count is that of the file's records");
  if (!store.Open()) return;
  for (int n = 0; n < count && n < 64; ++n) {
    MailLabelDef def;
    store.Get(n, &def);
  }
  std::vector<std::string> names;
  store.GetNames(-1, -1, &names);
  int number = -1;
  store.Find("Avery 5160 - Address", &number);
  store.Close();
  CMailLabel label;
  store.Retrieve(label);
  if (store.Store(label)) {
    CMailLabel again;
    store.Retrieve(again);
  }
}

}  // namespace fuzz
