// The mark an earlier version left in a year's folder while the year's
// files were not whole, read as the year's open reads it. The input is the
// mark's text.
//
// Properties: a mark that reads formats back to the same mark; whatever
// lies under the mark's name either refuses the year's open with words
// naming the folder, or is a conversion's, settled and removed by it; and
// another program folder's removal leaves a mark that names a program
// folder not its own.
#include <filesystem>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "store/HalfDoneMark.h"
#include "store/YearOperation.h"

namespace fuzz {

void DamagedHalfDoneMark(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  HalfDoneMark mark;
  ReachedReader();
  const Outcome read = ParseHalfDoneMark(text, &mark);
  FuzzCheck(read || !read.Text().empty(), "a mark not read says why");
  if (read) {
    HalfDoneMark again;
    FuzzCheck(static_cast<bool>(ParseHalfDoneMark(FormatHalfDoneMark(mark), &again)), "a mark reads back");
    FuzzCheck(again.operation == mark.operation && again.year == mark.year &&
                  again.programFolder == mark.programFolder && again.tag == mark.tag,
              "the same mark");
  }

  const std::string folder = WorkFolder() + "/halfdone";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  WriteWhole(HalfDoneMarkPath(folder, "08"), data, size);
  const Outcome whole = FinishOrUndoHalfDoneOperation(folder, "08");
  std::error_code gone;
  if (whole) {
    FuzzCheck(read && mark.operation == "Conversion", "only a conversion's mark is settled at the open");
    FuzzCheck(!std::filesystem::exists(HalfDoneMarkPath(folder, "08"), gone), "a settled mark is gone");
    return;
  }
  FuzzCheck(whole.Text().find(folder) != std::string::npos, "the refusal names the year's folder");

  const std::string elsewhere = "/nonexistent/program";
  const Outcome removed = RemoveHalfDoneMark(folder, "08", elsewhere);
  FuzzCheck(static_cast<bool>(removed), "a removal of a mark there is done or leaves it");
  if (read && mark.programFolder != elsewhere)
    FuzzCheck(std::filesystem::exists(HalfDoneMarkPath(folder, "08"), ec), "another program folder's mark stays");
}

}  // namespace fuzz
