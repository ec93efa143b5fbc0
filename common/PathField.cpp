#include "common/PathField.h"

#include "platform/base/DiskName.h"
#include "platform/framework/CWnd.h"

void PathField::Fill(CWnd* dialog, int id, const std::string& path) {
  filled_ = path;
  dialog->SetDlgItemText(id, PathShown(path).c_str());
}

std::string PathField::Taken(const std::string& shown) const {
  return HoldsUnshownName(filled_) && shown == PathShown(filled_) ? filled_ : shown;
}
