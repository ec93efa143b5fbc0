// The headless host: a fixed virtual screen of 1024 x 768 pixels at 96 dpi,
// no real input and a virtual clock. Tests inject events (normally through
// platform/testing/Automation.h) and advance the clock; the host records what the
// layer asked of it so that tests can inspect it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace platform {

// Who answers for the absent user: the test automation installs one.
class Responder {
 public:
  virtual ~Responder() = default;
  virtual int Answer(const ModalQuestion& question) = 0;
  virtual int Observe(const ModalQuestion& question) = 0;
  virtual void AnswerModalLoop(const ModalLoop& loop) = 0;
  // A wait that passed its bound (kind "wait"): nothing but timers was left
  // to bring a message, or a queue never ran dry. Not a question: no answer
  // ends it; the waiting loop gives up after the report.
  virtual void WaitedInVain(const ModalQuestion& wait) = 0;
};

class HeadlessHost : public Host {
 public:
  struct NativeState {
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    NativeKind kind = NativeKind::Normal;
    bool shown = false;
    NativeWindow owner = 0;
    int presents = 0;  // how often pixels were presented
    int raises = 0;    // how often it was brought to the front (RaiseNativeWindow)
  };

  int ScreenWidth() const override { return 1024; }
  int ScreenHeight() const override { return 768; }
  int Dpi() const override { return 96; }

  NativeWindow CreateNativeWindow(const NativeWindowDesc& desc) override;
  void DestroyNativeWindow(NativeWindow w) override;
  void MoveNativeWindow(NativeWindow w, int x, int y, int width, int height) override;
  void ShowNativeWindow(NativeWindow w, bool show) override;
  void RaiseNativeWindow(NativeWindow w, bool keyboard) override;
  void SetNativeCaption(NativeWindow w, const std::string& caption) override;
  void Present(NativeWindow w, cairo_surface_t* surface, int x, int y, int width, int height) override;
  // Pixels of the format a test chose (SetNativeFormat), as a display whose
  // pixels are not 32-bit words gives them; none by default (the window
  // layer then keeps its own 24-bit image).
  cairo_surface_t* NativeSurface(NativeWindow w, int width, int height) override;

  bool WaitEvent(HostEvent& out, int timeoutMs) override;
  bool KeyWaiting() override;
  bool Interactive() const override { return false; }
  DWORD Now() const override { return now_; }
  // Runs the clock on to the deadline. A program that idles, with no input
  // injected and no test moving the clock, for longer than kIdleBoundMs of
  // the clock waits for what nobody will send: the wait is reported to the
  // responder (WaitedInVain) and ends as if nothing were left.
  bool IdleUntil(std::optional<DWORD> deadline) override;
  static constexpr DWORD kIdleBoundMs = 10 * 60 * 1000;

  // Without a responder (a program run headless by a harness) a box that
  // only tells (OK alone) is answered OK, with a line on stderr; a question
  // (a box with more than one answer, a question box, a menu, a modal
  // dialog) fails the run: FailRunUnanswered.
  int Answer(const ModalQuestion& question) override;
  int Observe(const ModalQuestion& question) override;
  void AnswerModalLoop(const ModalLoop& loop) override;

  void Beep(UINT type) override { beeps_.push_back(type); }
  void CaptureMouse(bool on) override { captured_ = on; }

  void SetCursor(CursorShape shape) override { cursor_ = shape; }
  std::string GetClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }
  void Quit() override { quit_ = true; }

  // Test side.
  void SetResponder(Responder* responder) { responder_ = responder; }
  Responder* GetResponder() const { return responder_; }
  const std::vector<UINT>& Beeps() const { return beeps_; }
  void ClearBeeps() { beeps_.clear(); }
  bool MouseCaptured() const { return captured_; }
  void Inject(const HostEvent& e) {
    events_.push_back(e);
    idled_ = 0;
  }
  bool HasEvents() const { return !events_.empty(); }
  void Advance(DWORD ms) {
    now_ += ms;
    idled_ = 0;
  }
  // What a wait past its bound names besides its length (the test side
  // lists the timers that kept it going).
  void SetIdleDescriber(std::function<std::string()> describe) { describeIdle_ = std::move(describe); }
  void ResetIdle() { idled_ = 0; }
  CursorShape Cursor() const { return cursor_; }
  bool QuitRequested() const { return quit_; }
  const NativeState* State(NativeWindow w) const;
  // The window a raise last gave the keyboard (0: none yet).
  NativeWindow KeyboardGivenTo() const { return keyboard_; }
  const std::map<NativeWindow, NativeState>& Windows() const { return windows_; }
  // The pixel format (a cairo_format_t) of the native pixels of windows
  // drawn in from now on; CAIRO_FORMAT_INVALID (-1) gives none again.
  void SetNativeFormat(int format) { nativeFormat_ = format; }

 private:
  std::map<NativeWindow, NativeState> windows_;
  NativeWindow next_ = 1;
  std::deque<HostEvent> events_;
  DWORD now_ = 1000;  // not 0, so that "no time yet" is distinguishable
  DWORD idled_ = 0;    // clock run on by IdleUntil since the last input or Advance
  std::function<std::string()> describeIdle_;
  CursorShape cursor_ = CursorShape::Arrow;
  std::string clipboard_;
  bool quit_ = false;
  Responder* responder_ = nullptr;
  std::vector<UINT> beeps_;
  bool captured_ = false;
  int nativeFormat_ = -1;
  NativeWindow keyboard_ = 0;
};

// The headless host in use, or null when another host is installed.
HeadlessHost* GetHeadlessHost();

// The exit status of a run that ended on a question nobody could answer.
inline constexpr int kUnansweredExitCode = 4;
// A question that nobody can answer fails the run that asked it: it is
// told on stderr ("unanswered <kind> in the headless host: [caption]
// text", then that the run fails), and the program ends at once, with
// kUnansweredExitCode. Any answer would be a guess that the program then
// acts on (a Yes that writes, a No that leaves a change undone, and words
// telling of either); ending here is a stop, which the books are made to
// survive: a change under way is whole in its journal or not begun, and
// the locks go with the process.
[[noreturn]] void FailRunUnanswered(const ModalQuestion& question);

}  // namespace platform
