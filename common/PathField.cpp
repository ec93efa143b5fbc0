#include "common/PathField.h"

#include "platform/framework/CWnd.h"

void PathField::Fill(CWnd* dialog, int id, const std::string& path) {
  dialog->SetDlgItemText(id, path_.Fill(path).c_str());
}

std::string PathField::Taken(const std::string& shown) const { return path_.Taken(shown); }
