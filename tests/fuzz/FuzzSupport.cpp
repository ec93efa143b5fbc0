/*
 * Gives the targets their common ground: automatic answers to boxes, a scratch folder, file
 * helpers, a check that aborts and a count of inputs that got to their reader. PrepareRun installs
 * Answer afresh for each input. The folder and the count last for the whole process, so a file one
 * input writes stays for the next unless overwritten or removed.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"

namespace fuzz {

namespace {
int Answer(const automation::ModalInfo& info) {
  if (info.kind == "menu") return 0;
  // Tested before the kind, so a message box with "Question" in its caption gets Yes To All rather
  // than IDYES.
  if (info.caption.find("Question") != std::string::npos) return static_cast<int>(ANSWER_YESTOALL);
  if (info.kind == "messagebox") {
    UINT buttons = info.type & MB_TYPEMASK;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
  }
  return IDOK;
}
}  // namespace

void PrepareRun() {
  setenv("KESTROVA_HEADLESS", "1", 1);
  // Afresh for every input: the log of boxes shown would grow without end.
  automation::ClearResponder();
  automation::SetResponder(Answer);
}

namespace {
struct Folder {
  Folder() {
    // mkdtemp replaces the X's in place, so path is taken from pattern only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};
}  // namespace

const std::string& WorkFolder() {
  static const Folder folder;
  return folder.path;
}

std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

void FuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  // abort runs no static destructors, so a failed check leaves the work folder on disk.
  std::abort();
}

namespace {
long reached = 0;
}  // namespace

void ReachedReader() { ++reached; }
long ReachedReaderCount() { return reached; }

void WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  // A size of zero skips fwrite and leaves an empty file; data may then be null.
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
