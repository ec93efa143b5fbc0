/*
 * Plays screen, user and clock from memory: windows are records in a map, injected events leave a
 * queue in order, and the clock moves only when told to. An idle wait returns at once while events
 * are queued; otherwise it jumps the clock to the deadline and adds the jump to a total that ends
 * overlong waits. Questions go to the installed responder; without one, plain notices get OK and
 * the others end the process.
 */
#include "platform/host/HeadlessHost.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/MessageBoxDefs.h"

namespace platform {

NativeWindow HeadlessHost::CreateNativeWindow(const NativeWindowDesc& desc) {
  // Ids count up from 1 and are not reused after a destroy, so a stale id finds no record and 0
  // stays free for no window.
  NativeWindow id = next_++;
  NativeState& s = windows_[id];
  s.x = desc.x;
  s.y = desc.y;
  s.width = desc.width;
  s.height = desc.height;
  s.caption = desc.caption;
  s.kind = desc.kind;
  s.owner = desc.owner;
  return id;
}

void HeadlessHost::DestroyNativeWindow(NativeWindow w) {
  windows_.erase(w);
  // Events still queued for the window would reach a stranger.
  for (auto it = events_.begin(); it != events_.end();)
    it = it->window == w ? events_.erase(it) : it + 1;
}

void HeadlessHost::MoveNativeWindow(NativeWindow w, int x, int y, int width, int height) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  it->second.x = x;
  it->second.y = y;
  it->second.width = width;
  it->second.height = height;
}

void HeadlessHost::ShowNativeWindow(NativeWindow w, bool show) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second.shown = show;
}

void HeadlessHost::RaiseNativeWindow(NativeWindow w, bool keyboard) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  ++it->second.raises;
  if (keyboard) keyboard_ = w;
}

void HeadlessHost::SetNativeCaption(NativeWindow w, const std::string& caption) {
  auto it = windows_.find(w);
  if (it != windows_.end()) it->second.caption = caption;
}

cairo_surface_t* HeadlessHost::NativeSurface(NativeWindow, int width, int height) {
  if (nativeFormat_ == CAIRO_FORMAT_INVALID) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(static_cast<cairo_format_t>(nativeFormat_), width, height);
  // cairo reports failure through an error surface, not a null pointer, so the status decides; a
  // good surface passes to the caller with its one reference.
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
  cairo_surface_destroy(s);
  return nullptr;
}

void HeadlessHost::Present(NativeWindow w, cairo_surface_t*, int, int, int, int) {
  // A timing run of a whole program (its start to the first pixels it
  // shows) ends the process here, at once and with success.
  static const bool endAtFirstPresent = std::getenv("KESTROVA_EXIT_AT_FIRST_PRESENT") != nullptr;
  if (endAtFirstPresent) {
    // _Exit skips destructors and exit handlers and need not flush stdio, so buffered output is
    // written out first.
    std::fflush(nullptr);
    std::_Exit(0);
  }
  auto it = windows_.find(w);
  if (it != windows_.end()) ++it->second.presents;
}

bool HeadlessHost::WaitEvent(HostEvent& out, int) {
  // Nobody is at the keyboard: waiting would never end, so never wait.
  if (events_.empty()) return false;
  out = events_.front();
  events_.pop_front();
  return true;
}

bool HeadlessHost::KeyWaiting() {
  for (const HostEvent& e : events_)
    if (e.kind == HostEvent::KeyDown || e.kind == HostEvent::Char) return true;
  return false;
}

bool HeadlessHost::IdleUntil(std::optional<DWORD> deadline) {
  if (!events_.empty()) return true;
  if (!deadline) return false;
  // The signed difference makes a passed deadline negative: at clock 1000, deadline 1500 gives a
  // wait of 500, while 900 gives -100 and leaves the clock alone.
  LONG wait = static_cast<LONG>(*deadline - now_);
  if (wait > 0) {
    now_ += static_cast<DWORD>(wait);
    idled_ += static_cast<DWORD>(wait);
  }
  // Jumps add up over calls, so a timer firing each second passes 600 times; the next jump exceeds
  // 600000 ms and is reported, with the clock already moved.
  if (idled_ <= kIdleBoundMs) return true;
  ModalQuestion q;
  q.kind = "wait";
  q.caption = "message loop";
  q.text = "no input for " + std::to_string(idled_ / 1000) + " s of the clock, only timers:";
  if (describeIdle_) q.text += " " + describeIdle_();
  // Cleared after the text has used it, so a loop that idles again gets the full bound before
  // another report.
  idled_ = 0;
  if (responder_) responder_->WaitedInVain(q);
  else std::fprintf(stderr, "waited in vain in the headless host: [%s] %s\n", q.caption.c_str(), q.text.c_str());
  return false;
}

namespace {

void tellUnanswered(const ModalQuestion& q) {
  std::fprintf(stderr, "unanswered %s in the headless host: [%s] %s\n", q.kind.c_str(), q.caption.c_str(),
               q.text.c_str());
}

// A box that only tells something: OK is its one answer.
bool onlyTells(const ModalQuestion& q) {
  if (q.kind != "messagebox") return false;
  // The mask drops icon and default-button flags: MB_OK with an icon still falls below MB_OKCANCEL
  // and only tells, while MB_YESNO lies inside the range and is a question.
  const UINT set = q.type & MB_TYPEMASK;
  return set < MB_OKCANCEL || set > MB_RETRYCANCEL;
}

}  // namespace

void FailRunUnanswered(const ModalQuestion& question) {
  tellUnanswered(question);
  std::fprintf(stderr,
               "%s: nobody can answer it here, so the run that asked it fails: the program ends now, nothing "
               "answered (exit status %d); changes not saved were not kept\n",
               program_invocation_short_name, kUnansweredExitCode);
  std::fflush(nullptr);
  std::_Exit(kUnansweredExitCode);
}

int HeadlessHost::Answer(const ModalQuestion& question) {
  if (responder_) return responder_->Answer(question);
  if (!onlyTells(question)) FailRunUnanswered(question);
  tellUnanswered(question);
  return IDOK;
}

int HeadlessHost::Observe(const ModalQuestion& question) {
  return responder_ ? responder_->Observe(question) : 0;
}

// Without a responder the loop's running and end functions are not called, since the process ends
// here.
void HeadlessHost::AnswerModalLoop(const ModalLoop& loop) {
  if (responder_) return responder_->AnswerModalLoop(loop);
  ModalQuestion q;
  q.kind = "dialog";
  q.caption = loop.caption;
  q.text = loop.shows + (loop.says.empty() ? std::string() : ": " + loop.says);
  FailRunUnanswered(q);
}

const HeadlessHost::NativeState* HeadlessHost::State(NativeWindow w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? nullptr : &it->second;
}

// GetHost installs a headless host when there is none, so this call can create it; the cast gives
// null for another type.
HeadlessHost* GetHeadlessHost() { return dynamic_cast<HeadlessHost*>(&GetHost()); }

}  // namespace platform
