/*
 * Puts a path into a dialog's field and reads it back, both by way of path_, and words the message
 * for a path holding a "?". Read ends in Taken, so text from the field and text a caller already
 * has are turned into a path alike.
 */
#include "common/PathField.h"

#include <cstddef>
#include <vector>

#include "common/FolderPaths.h"
#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "platform/base/CString.h"
#include "platform/framework/CWnd.h"

void PathField::Fill(CWnd* dialog, int id, const std::string& path) {
  dialog->SetDlgItemText(id, path_.Fill(path).c_str());
}

std::string PathField::Taken(const std::string& shown) const { return path_.Taken(shown); }

std::string PathField::Read(const CWnd* dialog, int id) const {
  CString text;
  dialog->GetDlgItemText(id, text);
  return Taken(static_cast<const char*>(text));
}

std::string QuestionMarkWords(const std::string& path) {
  const std::string way = "change only the rest, or choose it with the button beside the field";
  // The first part holding "?", looked for in the folder above it as the
  // treasurer sees that folder.
  const std::string absolute = AbsoluteFolder(path);
  std::string above = "/";
  // For "/a/b?c/d" the first pass takes "a" and makes above "/a"; the second finds "b?c", which is
  // then looked for among the names in "/a".
  for (std::size_t at = 1; at < absolute.size();) {
    std::size_t end = absolute.find('/', at);
    if (end == std::string::npos) end = absolute.size();
    const std::string part = absolute.substr(at, end - at);
    if (part.find('?') != std::string::npos) {
      std::vector<OwnedFolder::Entry> entries;
      (void)OwnedFolder::OpenPicked(above).List(&entries);
      // A folder that did not open or list leaves entries empty, so the general words at the end
      // answer.
      for (const OwnedFolder::Entry& entry : entries)
        if (HoldsUnshownName(entry.name) && PathShown(entry.name) == part)
          return "\"?\" stands for a character the program cannot show of the name \"" + part + "\" in " + above +
                 " (" + UnshownNameWords(entry.name) + "), and a \"?\" typed names nothing: leave that part of the "
                 "path as the field showed it and " + way;
      // Parts further down are not tried: the folder above them would have to be reached through
      // this unmatched text.
      break;
    }
    above = JoinPath(above, part);
    at = end + 1;
  }
  return "\"?\" names no character of a file or folder: the program shows it for a character of a name it cannot "
         "show, and a \"?\" typed names nothing. Where the field showed it, leave that part of the path as it was and " +
         way;
}
