// The boxes a step of the store shows, read by a test: each answered OK and
// its text kept.
#pragma once

#include <functional>
#include <string>

#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"

// The texts of the boxes shown while `op` runs, each followed by "|", each
// box answered `answer`.
inline std::string ShownWhile(const std::function<void()>& op, int answer = IDOK) {
  std::string all;
  automation::ClearResponder();
  automation::SetResponder([&](const automation::ModalInfo& info) {
    all += info.text + "|";
    return answer;
  });
  op();
  automation::ClearResponder();
  return all;
}
