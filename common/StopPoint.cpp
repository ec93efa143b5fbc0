/*
 * Keeps one hook for the whole process, empty until set, and calls it at each stop point.
 */
#include "common/StopPoint.h"

#include <utility>


namespace {

StopPointHook& Hook() {
  static StopPointHook hook;
  return hook;
}

}  // namespace

void StopPoint(const char* what) {
  if (!Hook()) return;
  Hook()(what ? what : "");
}

void SetStopPointHook(StopPointHook hook) { Hook() = std::move(hook); }
