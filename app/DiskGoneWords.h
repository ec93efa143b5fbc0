// The one box of a year operation whose drive went while it ran (a stick
// pulled, common/DiskGoneWatch.h): what happened, what of the books is as
// it was, whether the loaded year is open, and the way back.
#pragma once

#include <string>

struct DiskGoneAct {
  std::string act;     // "the rollover into fiscal year 2009"
  std::string folder;  // the folder it was written into
  std::string books;   // what of the books is as it was, as the act left them
  std::string again;   // the act again: "choose File > New again"
  // The operation's journal in the program folder (empty: it keeps none):
  // while it stands there, what the act began is finished or put back at
  // the next start, and the words say so.
  std::string journalId;
};

// "The drive went while <act> was written into <folder>: <books>. [What it
// began there is finished or put back at the next start.] Then the loaded
// year as it is now: open, or not while its drive is out; and the way:
// the drive plugged back in, File > Open where no year is open, the act
// again.
std::string DiskGoneText(const DiskGoneAct& act);
