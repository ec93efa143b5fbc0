// A year operation's journal in the year's folder, read as whoever opens the
// year reads it. The input is the journal's text; the folder holds nothing
// else, so that nothing it names is there.
//
// Properties: a journal that reads formats back to the same journal and is
// never cut short; one cut short before its last line is removed at the
// open, which then goes ahead; any other that does not read stays and
// refuses the year with words naming the folder and the restore; one that
// reads is carried out or refuses the year with words naming the folder,
// and never names a file outside the year's folder. The same bytes read as
// the record of an operation's outcome say finished or undone only when
// they are the very text written for it.
#include <filesystem>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "store/YearOperation.h"

namespace fuzz {

void DamagedYearOperation(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  YearOperation op;
  ReachedReader();
  const Outcome read = ParseYearOperation(text, &op);
  FuzzCheck(read || !read.Text().empty(), "a journal not read says why");
  const bool cutShort = YearOperationCutShort(text);
  FuzzCheck(!read || !cutShort, "a journal that reads is whole");
  if (read) {
    YearOperation again;
    FuzzCheck(static_cast<bool>(ParseYearOperation(FormatYearOperation(op), &again)), "a journal reads back");
    FuzzCheck(again.operation == op.operation && again.state == op.state && again.year == op.year &&
                  again.work == op.work && again.madeFolder == op.madeFolder && again.names == op.names &&
                  again.replaced == op.replaced,
              "the same journal");
    for (const std::string& n : op.names) FuzzCheck(n.find('/') == std::string::npos, "names lie in the folder");
    FuzzCheck(op.work.find('/') == std::string::npos, "the working folder lies in the folder");
  }

  const std::string folder = WorkFolder() + "/yearop";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  WriteWhole(YearOperationPath(folder, "08"), data, size);
  const Outcome whole = FinishOrUndoHalfDoneOperation(folder, "08");
  if (!read && cutShort) {
    FuzzCheck(static_cast<bool>(whole), "a journal cut short never refuses the year");
    FuzzCheck(!std::filesystem::exists(YearOperationPath(folder, "08"), ec), "a journal cut short goes");
  } else if (!read) {
    FuzzCheck(!whole && whole.Text().find(folder) != std::string::npos, "a journal not acted on refuses the year");
    FuzzCheck(whole.Text().find("Restore the year from a backup") != std::string::npos, "the refusal names the restore");
    FuzzCheck(std::filesystem::exists(YearOperationPath(folder, "08"), ec), "a journal not acted on stays");
  } else if (!whole) {
    FuzzCheck(whole.Text().find(folder) != std::string::npos, "the refusal names the year's folder");
  }

  // The same bytes as the record of a named operation's outcome: only the
  // very text this version writes for that operation says what became of
  // it; anything else says nothing (damaged), and the record stays.
  const std::string id = "abcdefgh12345678";
  const std::string record = folder + "/" + YearOperationOutcomeName("08", id);
  std::filesystem::create_directories(folder, ec);  // a deletion carried out took it away
  WriteWhole(record, data, size);
  const OperationOutcome outcome = ReadYearOperationOutcome(folder, "08", id, YearOperationKind::kRollover, "2008");
  const std::string said = "Id = " + id + "\r\nOperation = Rollover\r\nYear = 2008\r\nOutcome = ";
  FuzzCheck(outcome != OperationOutcome::kNone, "a record there is never taken for none");
  FuzzCheck(outcome != OperationOutcome::kUnreadable, "a record read whole is understood or not, never unreadable");
  FuzzCheck(outcome != OperationOutcome::kFinished || text == said + "Finished\r\nEnd = 1\r\n", "finished as written");
  FuzzCheck(outcome != OperationOutcome::kUndone || text == said + "Undone\r\nEnd = 1\r\n", "undone as written");
  FuzzCheck(IsYearOperationOutcomeName(YearOperationOutcomeName("08", id)), "its name is known for one");
  FuzzCheck(std::filesystem::exists(record, ec), "reading a record leaves it");
}

}  // namespace fuzz
