#include "common/LabelStocks.h"

#include <cerrno>

#include <cstring>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"

namespace {

struct Stock {
  const char* name;
  int kind;
  float width, height;
  int across, down;
  float top, bottom, left, right, hPitch, vPitch, radius;
};

const Stock kStocks[] = {
    {"Avery 5160 - Address", kLabelKindLabel, 2.625f, 1.0f, 3, 10, 0.5f, 0.5f, 0.1875f, 0.1875f, 2.75f, 1.0f, 0.0625f},
    {"Avery 5161 - Address", kLabelKindLabel, 4.0f, 1.0f, 2, 10, 0.5f, 0.5f, 0.15625f, 0.15625f, 4.1875f, 1.0f,
     0.0625f},
    {"Avery 5163 - Shipping", kLabelKindLabel, 4.0f, 2.0f, 2, 5, 0.5f, 0.5f, 0.15625f, 0.15625f, 4.1875f, 2.0f,
     0.0625f},
    {"Avery 5371 - Business Card", kLabelKindCard, 3.5f, 2.0f, 2, 5, 0.5f, 0.5f, 0.75f, 0.75f, 3.5f, 2.0f, 0.0f},
};

}  // namespace

std::vector<MailLabelDef> PredefinedLabelStocks() {
  std::vector<MailLabelDef> out;
  for (const Stock& st : kStocks) {
    MailLabelDef d;
    std::memset(&d, 0, sizeof d);
    std::strncpy(d.name, st.name, sizeof d.name - 1);
    d.kind = st.kind;
    d.cls = kLabelClassPredefined;
    d.feed = 1;
    d.pageWidth = 8.5f;
    d.pageHeight = 11.0f;
    d.labelWidth = st.width;
    d.labelHeight = st.height;
    d.across = st.across;
    d.down = st.down;
    d.topMargin = st.top;
    d.bottomMargin = st.bottom;
    d.leftMargin = st.left;
    d.rightMargin = st.right;
    d.hPitch = st.hPitch;
    d.vPitch = st.vPitch;
    d.cornerRadius = st.radius;
    out.push_back(d);
  }
  return out;
}

namespace {

// Whether the labels file a look found holds no record: a link, a pipe or a
// device under the name, or a look that does not answer, is no empty
// labels file to be replaced (the store refuses it, saying so).
bool HoldsNoRecord(const Look& look) {
  return look.NotThere() ||
         (look.answer == LookAnswer::kFile && look.size < static_cast<long long>(sizeof(MailLabelDef)));
}

}  // namespace

bool SupplyLabelStocks(const std::string& path) {
  // One folder from the look to the write.
  const OwnedFolder folder = OwnedFolder::Open(FolderHolding(path));
  if (!folder.IsOpen()) return false;
  const Look look = folder.LookAt(NameIn(path), LookFor::kFile);
  // A look that does not answer supplies nothing and says so: what the
  // name holds is not known.
  if (look.answer == LookAnswer::kCannotLook) {
    errno = look.error;
    return false;
  }
  if (!HoldsNoRecord(look)) return true;
  const std::vector<MailLabelDef> stocks = PredefinedLabelStocks();
  return WriteFileWhole(folder, NameIn(path), stocks.data(), stocks.size() * sizeof(MailLabelDef)) == 0;
}
