#include "app/SetAsideRecovery.h"

#include <string>

#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "store/HalfDoneMark.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"

void RecoverSetAsideYears() {
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    // Another program's (the wizard's own among them) work is its own. The
    // folder is held for the whole put-back: a wizard that took it between
    // a look and the renames would see its run mark and books taken away.
    YearFolderHold hold;
    if (!hold.Take(node->folder)) continue;
    // So is a year another program folder's operation left half-done.
    if (HalfDoneElsewhere(node->folder, node->year + 2, ProgramFolder)) continue;
    const YearFolder year(node->folder, node->year + 2);
    SetAsideRecovery what = SetAsideRecovery::kNone;
    Outcome back = RecoverSetAsideBooks(year, &what);
    // The books back (or the converted ones whole), the year may be opened.
    if (back) back = RemoveConversionMark(node->folder, node->year + 2, ProgramFolder);
    const std::string fy = std::string("FY") + node->year;
    if (!back) {
      Outcome::Failed("A conversion of " + fy + " over its books was stopped part-way when it last ran, and its "
                      "books could not be put back (" + back.TextWithReason() + "): they are in the files of " +
                      node->folder + " ending in " + kSetAsideSuffix + "; it is tried again at the next start",
                      back.Error())
          .Show(MSG_ERROR);
    } else if (what == SetAsideRecovery::kPutBack) {
      const std::string text = "A conversion of " + fy + " over its books was stopped part-way when it last ran: "
                               "the books have been put back as they were";
      DispMessage(text.c_str(), MSG_INFORMATION);
    }
  }
}
