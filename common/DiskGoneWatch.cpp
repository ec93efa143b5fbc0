#include "common/DiskGoneWatch.h"

#include <cerrno>
#include <utility>

#include "common/DiskGone.h"
#include "common/Messages.h"

namespace {

int depth = 0;
bool went = false;
std::function<bool()> wentUnder;

// Once an answer says the disk went, and the drive under the operation's
// folders did.
void Note(int error) {
  if (!went && DiskAnswersNoMore(error) && wentUnder && wentUnder()) went = true;
}

// The message display's hold while a watch runs: a box whose error says
// the disk went, and every later one, is held back.
bool HeldForDiskGone(int error) {
  Note(error);
  return went;
}

}  // namespace

DiskGoneWatch::DiskGoneWatch(std::function<bool()> under) : outer_(depth == 0) {
  if (outer_) {
    went = false;
    wentUnder = std::move(under);
    SetBoxHold(&HeldForDiskGone);
  }
  ++depth;
}

DiskGoneWatch::~DiskGoneWatch() {
  --depth;
  if (outer_) {
    went = false;
    wentUnder = nullptr;
    SetBoxHold(nullptr);
  }
}

bool DiskGoneWatch::Went() const { return went; }

void DiskGoneWatch::Tell(const std::string& text) {
  if (!outer_) return;
  // The box of the operation itself is never held.
  SetBoxHold(nullptr);
  errno = 0;
  DispMessage(text.c_str(), MSG_ERROR);
  SetBoxHold(&HeldForDiskGone);
}

bool DiskWentDuringOperation() { return depth > 0 && went; }

void NoteFailedAnswer(int error) {
  if (depth > 0) Note(error);
}
