// A year operation's journal in the year's folder, read as whoever opens the
// year reads it. The input is the journal's text; the folder holds nothing
// else, so that nothing it names is there.
//
// Properties: a journal that reads formats back to the same journal and is
// never cut short; one cut short before its last line is removed at the
// open, which then goes ahead; any other that does not read stays and
// refuses the year with words naming the folder and the restore; one that
// reads is carried out or refuses the year with words naming the folder,
// and never names a file outside the year's folder.
#include <filesystem>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "store/YearOperation.h"

namespace fuzz {

void DamagedYearOperation(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  YearOperation op;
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
}

}  // namespace fuzz
