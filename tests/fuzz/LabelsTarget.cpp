// The mailing labels file: its records counted, read and listed, a label
// looked up, stored and found again; and each sound definition read from it
// laid out as the label report places its labels.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "fuzz/FuzzTargets.h"
#include "reports/LabelReports.h"
#include "reports/MailLabel.h"
#include "reports/RptContext.h"

namespace fuzz {

namespace {

// A sheet and a label more of `def` through the report's placing: every
// label frame lies on the sheet within its margins. The frames it wrote.
int LayOut(const MailLabelDef& def) {
  std::snprintf(TempFolder, sizeof TempFolder, "%s", WorkFolder().c_str());
  RptContext* c = nullptr;
  if (!InitRpt(&c)) return 0;
  c->fontHeight[RPT_FONT_BODY] = 16.7f;
  int frames = 0;
  if (OpenRpt(c)) {
    LabelText text;
    text.lines[0] = "Anna Smith";
    text.lines[1] = "12 Elm Street";
    const long long perSheet = static_cast<long long>(def.across) * def.down;
    int first = 1, index = 0;
    for (long long n = 0; n <= perSheet && n < 64; ++n)
      FuzzCheck(WriteLabelFrame(c, def, text, &first, &index) == 1, "a label is placed");
    CloseRptFile(c);
    FuzzCheck(OpenRptForReading(c), "the placed labels read back");
    const double width = def.pageWidth - def.leftMargin - def.rightMargin + 0.01;
    const double height = def.pageHeight - def.topMargin - def.bottomMargin + 0.01;
    char record[256];
    while (ReadRptLine(c, record)) {
      double x = 0, y = 0, w = 0, h = 0;
      if (std::sscanf(record, "{+%lf,%lf}{*%lf,%lf:}", &x, &y, &w, &h) != 4) continue;
      ++frames;
      FuzzCheck(x >= -0.01 && y >= -0.01 && x + w <= width && y + h <= height, "a label lies on its sheet");
    }
    CloseRptFile(c);
  }
  FreeRpt(&c);
  return frames;
}

}  // namespace

void LabelsFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/labels4.dat";
  WriteWhole(path, data, size);
  CMailLabelDBase store;
  store.SetFileName(path.c_str());
  if (!store.Open()) return;
  ReachedReader();
  const int count = store.GetCount();
  FuzzCheck(count >= 0 && static_cast<std::size_t>(count) <= size, "the count is that of the file's records");
  std::vector<MailLabelDef> sound;
  for (int n = 0; n < count && n < 64; ++n) {
    MailLabelDef def;
    if (!store.Get(n, &def)) continue;
    CMailLabel label;
    label.SetDefinition(&def);
    CString error;
    if (label.Validate(error) && sound.size() < 4) sound.push_back(label.Definition());
  }
  std::vector<std::string> names;
  store.GetNames(-1, -1, &names);
  int number = -1;
  store.Find("Avery 5160 - Address", &number);
  store.Close();
  for (const MailLabelDef& def : sound) FuzzCheck(LayOut(def) > 0, "a sound definition read from the file is laid out");
  CMailLabel label;
  store.Retrieve(label);
  if (store.Store(label)) {
    CMailLabel again;
    store.Retrieve(again);
  }
}

}  // namespace fuzz
