#include "common/StopPoint.h"

#include <utility>

#include "platform/base/Waits.h"

namespace {

StopPointHook& Hook() {
  static StopPointHook hook;
  return hook;
}

}  // namespace

void StopPoint(const char* what) {
  if (!Hook()) return;
  // A hook may hold the program here (or end it): a wait.
  NoteWait();
  Hook()(what ? what : "");
}

void SetStopPointHook(StopPointHook hook) { Hook() = std::move(hook); }
