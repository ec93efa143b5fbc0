/*
 * Answers message boxes of a headless run from rules set beforehand. Respond logs a box, then
 * tries the rules, the handler and the unanswered handler in that order, and fails the run when
 * none of them takes it; Observe stops after the handler. Rules, handlers and log live in one
 * shared State, and 0 from a rule or the handler means no answer to Respond.
 */
#include "platform/testing/Automation.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/HeadlessHost.h"

namespace automation {
namespace {

struct Rule {
  std::string caption;
  std::string text;
  int answer;
  bool standing;
};

struct State {
  std::vector<Rule> rules;
  std::function<int(const ModalInfo&)> handler;
  std::function<int(const ModalInfo&)> unanswered;
  std::vector<ModalInfo> log;
};

State& state() {
  static State s;
  return s;
}

// An empty part is found in every string, so a rule with both parts empty matches any box.
bool contains(const std::string& hay, const std::string& part) { return hay.find(part) != std::string::npos; }

}  // namespace

// The captions of the OnDialog rules left unused (AutomationWindows.cpp).
std::vector<std::string> PendingDialogCaptions();

void ExpectMessageBox(const std::string& captionPart, const std::string& textPart, int answer) {
  AttachToHost();
  state().rules.push_back({captionPart, textPart, answer, false});
}

void AlwaysAnswer(const std::string& captionPart, const std::string& textPart, int answer) {
  AttachToHost();
  state().rules.push_back({captionPart, textPart, answer, true});
}

void SetResponder(std::function<int(const ModalInfo&)> handler) {
  AttachToHost();
  state().handler = std::move(handler);
}

void SetUnansweredHandler(std::function<int(const ModalInfo&)> handler) {
  AttachToHost();
  state().unanswered = std::move(handler);
}

std::vector<std::string> PendingExpectations() {
  std::vector<std::string> out;
  for (const Rule& r : state().rules)
    if (!r.standing) out.push_back("[" + r.caption + "] " + r.text);
  for (const std::string& caption : PendingDialogCaptions()) out.push_back("dialog [" + caption + "]");
  return out;
}

const std::vector<ModalInfo>& ModalLog() { return state().log; }

// Leaves the unanswered handler in place; only the rules, the handler and the log go.
void ClearResponder() {
  AttachToHost();
  State& s = state();
  s.rules.clear();
  s.handler = nullptr;
  s.log.clear();
}

// Logs the box and answers it by the first matching rule, else by the
// handler; 0 when neither answers.
int LogAndMatch(const ModalInfo& info) {
  State& s = state();
  s.log.push_back(info);
  // The oldest matching rule wins, so a standing rule with empty parts hides those added after it,
  // and a hidden one-time rule stays in PendingExpectations.
  for (auto it = s.rules.begin(); it != s.rules.end(); ++it) {
    if (contains(info.caption, it->caption) && contains(info.text, it->text)) {
      // Copied out before the erase, which invalidates the iterator.
      int answer = it->answer;
      if (!it->standing) s.rules.erase(it);
      return answer;
    }
  }
  return s.handler ? s.handler(info) : 0;
}

int Observe(const ModalInfo& info) { return LogAndMatch(info); }

void ReportWait(const ModalInfo& wait) {
  State& s = state();
  s.log.push_back(wait);
  // A wait takes no answer, so the handler's result is dropped; having a handler that returns is
  // what spares the run the abort.
  if (s.unanswered) {
    s.unanswered(wait);
    return;
  }
  std::fprintf(stderr, "waited in vain in the headless host: [%s] %s\n", wait.caption.c_str(), wait.text.c_str());
  std::abort();
}

int Respond(const ModalInfo& info) {
  if (int answer = LogAndMatch(info)) return answer;
  State& s = state();
  if (s.unanswered) return s.unanswered(info);
  // A program driven by the automation without a handler (a harness whose
  // own responder left it): the run fails, as without a responder.
  platform::FailRunUnanswered(info);
}

}  // namespace automation
