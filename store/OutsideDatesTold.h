// The transactions dated outside the loaded year, as the data integrity
// check names them, told at the program's exit once while they stay as
// they were: the exit's check runs at every File > Exit, and the same
// words at each, the books unchanged, say nothing new. What was told is
// kept for the year's folder in the settings of the program folder; a
// change of any of them (a date mended, one more, one fewer) is told
// again, and a check the treasurer runs (Edit > Data Integrity Check, the
// check an open runs) always tells them.
#pragma once

#include <string>

// While one lives, the data integrity check is the exit's.
class ExitCheckRuns {
 public:
  ExitCheckRuns();
  ~ExitCheckRuns();
  ExitCheckRuns(const ExitCheckRuns&) = delete;
  ExitCheckRuns& operator=(const ExitCheckRuns&) = delete;

 private:
  bool before_;
};

// Whether the words `named` (what the check says of them) are to be told
// now: always but at the exit, where only when the exit has not told these
// very words for the loaded year's folder before (kept as told now).
bool OutsideDatesToTell(const std::string& named);
