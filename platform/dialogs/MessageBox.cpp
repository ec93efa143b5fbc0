#include "platform/dialogs/MessageBox.h"

#include <string>

#include "platform/base/DiskName.h"
#include "platform/base/Exceptions.h"
#include "platform/host/Host.h"
#include "platform/dialogs/MessageBoxDlg.h"

// On a display the box is a real modal dialog; without a user nobody could
// press a button, so the host answers it.
// A name of the disk the text cannot show is shown with "?", never as the
// byte that carries it (platform/base/DiskName.h).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string shown = PathShown(text ? text : "");
  if (!platform::GetHost().Interactive()) {
    platform::ModalQuestion q;
    q.kind = "messagebox";
    q.caption = caption ? caption : "";
    q.text = shown;
    q.type = type;
    return platform::GetHost().Answer(q);
  }
  return msgbox::Run(owner, shown.c_str(), caption ? caption : "Error", type);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) { return MessageBox(nullptr, text, "Kestrova", type); }

int platform::ShowErrorMessage(LPCSTR text, UINT type) { return AfxMessageBox(text, type); }
