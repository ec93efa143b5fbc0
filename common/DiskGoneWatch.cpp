#include "common/DiskGoneWatch.h"

#include "common/DiskGone.h"
#include "common/Messages.h"

namespace {

int depth = 0;
bool went = false;

}  // namespace

DiskGoneWatch::DiskGoneWatch() : outer_(depth == 0) {
  if (outer_) went = false;
  ++depth;
}

DiskGoneWatch::~DiskGoneWatch() {
  --depth;
  if (outer_) went = false;
}

bool DiskGoneWatch::Went() const { return went; }

void DiskGoneWatch::Tell(const std::string& text) {
  if (!outer_) return;
  // The box of the operation itself is never held.
  const int held = depth;
  depth = 0;
  DispMessage(text.c_str(), MSG_ERROR);
  depth = held;
}

bool DiskWentDuringOperation() { return depth > 0 && went; }

bool BoxHeldForDiskGone(int error) {
  if (depth == 0) return false;
  if (!went && DiskAnswersNoMore(error)) went = true;
  return went;
}
