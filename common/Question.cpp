/*
 * Works out what a question box offers and which answer a press yields, and sequences the single
 * progress window. AskQuestion turns its arguments into a layout and hands it to the installed
 * presenter, or else to the host, whose reply is checked against the layout. ReportProgress drives
 * one shared CProgressDlg, which draws through its own presenter or the headless one. Both
 * presenters are kept as bare pointers, so an installed one must outlive its use or be replaced
 * with null first.
 */
#include "common/Question.h"

#include <cstdio>
#include <cstring>

#include "common/BoxCount.h"
#include "platform/base/DiskName.h"
#include "platform/host/Host.h"

// CQuestionDlg finds each button by its control id and maps a command's id back to the bit, so the
// ids must match the dialog's controls.
const QuestionButton QuestionButtons[5] = {
    {ANSWER_YES, 1708, "&Yes"},
    {ANSWER_YESTOALL, 3, "Y&es To All"},
    {ANSWER_NO, 5, "&No"},
    {ANSWER_NOTOALL, 4, "N&o To All"},
    {ANSWER_CANCEL, 2, "Cancel"},
};

namespace {

QuestionPresenter* questionPresenter = nullptr;

// The headless host: the responder answers with the answer bit.
int AskHeadless(const QuestionLayout& layout) {
  platform::ModalQuestion info;
  info.kind = "dialog";
  info.caption = "Question";
  info.text = layout.text;
  // The responder sees the offered buttons as bits: plain Yes and No give 2 | 8 = 10.
  info.type = static_cast<UINT>(layout.mask);
  int pressed = platform::GetHost().Answer(info);
  // Nobody answered: no answer, never the default's.
  if (pressed == platform::kNoAnswer) return platform::kNoAnswer;
  int answer = ResolveQuestionPress(layout, pressed);
  // A press of a button not offered (the responder's stand-in for Enter)
  // would leave a box waiting for another; the headless host cannot wait,
  // so it takes the default button, as Enter does.
  return answer != 0 ? answer : layout.defaultAnswer;
}

class HeadlessProgress : public ProgressPresenter {
 public:
  bool Create() override { return true; }
  void SetCaption(const char* caption) override { caption_ = caption ? caption : ""; }
  void DrawBar(int percent, int, int) override {
    platform::ModalQuestion info;
    info.kind = "dialog";
    info.caption = "Progress";
    char pct[16];
    std::snprintf(pct, sizeof pct, "%d%%", percent);
    info.text = caption_ + "\n" + pct;
    platform::GetHost().Observe(info);
  }
  int Destroy() override { return 1; }

 private:
  std::string caption_ = "Processing...";
};

HeadlessProgress headlessProgress;

}  // namespace

std::string QuestionText(const char* text) {
  std::string shown = text ? text : "";
  const char last = shown.empty() ? '\0' : shown.back();
  if (last != '?' && last != '.' && last != '!') shown += '?';
  return shown;
}

QuestionLayout MakeQuestionLayout(const char* text, int defaultAnswer, int extraButtons) {
  QuestionLayout layout;
  // A name of the disk the text cannot show is asked about with "?",
  // never as the byte that carries it (platform/base/DiskName.h).
  layout.text = QuestionText(PathShown(text ? text : "").c_str());
  // Bits outside the five answers are dropped. With extraButtons 1 the mask is 1 | 2 | 8 = 11, and
  // visibleCount becomes 3.
  layout.mask = (extraButtons & 31) | ANSWER_YES | ANSWER_NO;
  layout.defaultAnswer = defaultAnswer;
  for (const QuestionButton& b : QuestionButtons)
    if (layout.mask & b.bit) ++layout.visibleCount;
  layout.escapeCancels = (layout.mask & ANSWER_CANCEL) != 0;
  return layout;
}

int ResolveQuestionPress(const QuestionLayout& layout, int pressedBit) {
  // Equality admits single bits only: a combined value such as 10 yields 0 even when both its
  // buttons are offered.
  for (const QuestionButton& b : QuestionButtons)
    if (b.bit == pressedBit) return (layout.mask & pressedBit) ? pressedBit : 0;
  return 0;
}

int AskQuestion(const char* text, int defaultAnswer, int extraButtons) {
  CountBoxShown();
  QuestionLayout layout = MakeQuestionLayout(text, defaultAnswer, extraButtons);
  if (questionPresenter) return questionPresenter->Ask(layout);
  return AskHeadless(layout);
}

void SetQuestionPresenter(QuestionPresenter* presenter) { questionPresenter = presenter; }

// Swap only while the window is closed: Open, Step and Close each look the presenter up anew, so
// Destroy could otherwise reach one whose Create never ran.
void SetProgressPresenter(ProgressPresenter* presenter) { TheProgressDlg().SetPresenter(presenter); }

CProgressDlg::CProgressDlg(ProgressPresenter* presenter) : presenter_(presenter) {}

bool CProgressDlg::Open() {
  if (open_) return true;
  ProgressPresenter* p = presenter_ ? presenter_ : &headlessProgress;
  if (!p->Create()) return false;
  open_ = true;
  // Below any real percentage, so that the first step draws even at 0%.
  lastPercent_ = -1;
  std::snprintf(lastCaption_, sizeof lastCaption_, "%s", "Processing...");
  p->SetCaption(lastCaption_);
  return true;
}

void CProgressDlg::Step(const char* caption, int position, int total) {
  if (!open_) return;
  ProgressPresenter* p = presenter_ ? presenter_ : &headlessProgress;
  if (caption && std::strcmp(caption, lastCaption_) != 0) {
    std::snprintf(lastCaption_, sizeof lastCaption_, "%s", caption);
    p->SetCaption(caption);
  }
  if (total <= 0 || position > total) return;
  // Widened before multiplying, since position 30000000 times 100 overflows a 32-bit int. The
  // division truncates: 1 of 3 gives 33.
  int percent = static_cast<int>(static_cast<long long>(position) * 100 / total);
  // Steps within the same percent draw nothing: of 1000, positions 0 to 9 draw once.
  if (percent > lastPercent_) {
    lastPercent_ = percent;
    p->DrawBar(percent, position, total);
  }
}

int CProgressDlg::Close() {
  if (!open_) return 0;
  ProgressPresenter* p = presenter_ ? presenter_ : &headlessProgress;
  open_ = false;
  return p->Destroy();
}

CProgressDlg& TheProgressDlg() {
  static CProgressDlg dlg;
  return dlg;
}

int ReportProgress(const char* caption, int position, int total) {
  CProgressDlg& dlg = TheProgressDlg();
  // Position 0 also goes on to Step and draws 0%, but 0 of 0 opens and closes at once.
  if (position == 0 && !dlg.IsOpen()) dlg.Open();
  if (position == total) return dlg.Close();
  dlg.Step(caption, position, total);
  return position;
}

int IsCancelRequested() { return 0; }
