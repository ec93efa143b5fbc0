#include "registers/YearOpenedAgain.h"

#include <cerrno>
#include <string>

#include "common/ConfigFile.h"
#include "common/FolderTrust.h"
#include "common/LoadedYear.h"
#include "common/Question.h"
#include "store/YearFolder.h"

AskedBeforeSave OfferYearOpenedAgainBeforeSave(const char* what) {
  if (!YearLoaded() || GetYearReopener() == nullptr) return AskedBeforeSave::kNotAsked;
  // What the open would use: the folder under the year's name, looked at
  // now. Only another folder there is offered; nothing there, or a look
  // that failed, leaves the refusal's own words.
  const Outcome there = HeldYearFolderStillThere();
  if (there || there.Error() != ESTALE) return AskedBeforeSave::kNotAsked;
  const std::string folder = OpenYearFolderHeld().Path();
  const std::string question =
      "The folder " + folder + " of fiscal year " + CurrentFiscalYear +
      " is not the one the year was opened from: a disk taken out and mounted again is another folder to the "
      "system, and so is a folder replaced.\n\nOpen fiscal year " + CurrentFiscalYear + " again from " + folder +
      ", as its books are there now, and save " + what + " in them? No keeps " + what + " here, unsaved.";
  if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return AskedBeforeSave::kKeptHere;
  return ReopenLoadedYear() ? AskedBeforeSave::kOpenedAgain : AskedBeforeSave::kNotOpened;
}

bool OfferYearOpenedAgain(const char* what) {
  return OfferYearOpenedAgainBeforeSave(what) == AskedBeforeSave::kOpenedAgain;
}

SaveThatMayOpenTheYearAgain::~SaveThatMayOpenTheYearAgain() { TellFolderWordsHeldBack(); }
