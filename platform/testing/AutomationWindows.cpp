// Test automation of windows: input through the headless host, pumping,
// the virtual clock, finding windows, pixels and the logs; modal loops.
#include <cctype>
#include <cstring>

#include "platform/testing/Automation.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/host/HeadlessHost.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/WindowImpl.h"

namespace automation {
namespace {

// A rule for one modal loop: AnswerModalLoop removes it when it matches, and an empty caption
// matches any loop.
struct DialogRule {
  std::string caption;
  std::function<void(HWND)> callback;
  int endCode;
};

std::vector<DialogRule>& dialogRules() {
  static std::vector<DialogRule> r;
  return r;
}

platform::HeadlessHost* host() { return platform::GetHeadlessHost(); }

// Without a headless host the event is dropped, so the input functions built on this do nothing on
// a real display.
void inject(const platform::HostEvent& e) {
  if (platform::HeadlessHost* h = host()) h->Inject(e);
}

void keyEvent(platform::HostEvent::Kind kind, UINT vk, unsigned char ch = 0) {
  platform::HostEvent e;
  e.kind = kind;
  e.key = vk;
  e.ch = ch;
  inject(e);
}

// The key and shift state that type a character on a US layout.
bool keyFor(unsigned char c, UINT* vk, bool* shift) {
  *shift = false;
  // A letter's virtual-key code is its upper-case character: 'c' and 'C' both give key 'C' (0x43),
  // the second with shift.
  if (c >= 'a' && c <= 'z') return *vk = c - 'a' + 'A', true;
  if (c >= 'A' && c <= 'Z') return *vk = c, *shift = true, true;
  if (c >= '0' && c <= '9') return *vk = c, true;
  // The position in the string is the digit whose key carries the sign: '%' stands at index 5, so
  // it becomes key '5' with shift.
  static const char shifted[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i)
    if (c == static_cast<unsigned char>(shifted[i])) return *vk = '0' + i, *shift = true, true;
  struct K {
    char plain, shifted;
    UINT vk;
  };
  static const K oem[] = {{';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS},  {',', '<', VK_OEM_COMMA},
                          {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                          {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},     {'\\', '|', VK_OEM_5},
                          {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
  for (const K& k : oem) {
    if (c == static_cast<unsigned char>(k.plain)) return *vk = k.vk, true;
    if (c == static_cast<unsigned char>(k.shifted)) return *vk = k.vk, *shift = true, true;
  }
  switch (c) {
    case ' ': return *vk = VK_SPACE, true;
    case '\r':
    case '\n': return *vk = VK_RETURN, true;
    case '\t': return *vk = VK_TAB, true;
    case 8: return *vk = VK_BACK, true;
    case 0x1B: return *vk = VK_ESCAPE, true;
    default: return false;
  }
}

// The event names the native window of the root, so the point is turned from client to screen
// coordinates and then made relative to the root's outer corner: screen x 130 over a root whose
// left edge is 100 gives 30. A window that is gone gets no event.
void mouseEvent(platform::HostEvent::Kind kind, HWND hwnd, POINT client, int button, int delta = 0) {
  WindowImpl* w = wnd::Get(hwnd);
  if (!w) return;
  HWND top = wnd::Root(w);
  POINT p = client;
  ClientToScreen(hwnd, &p);
  platform::HostEvent e;
  e.kind = kind;
  e.window = top->native;
  e.x = p.x - top->rect.left;
  e.y = p.y - top->rect.top;
  e.button = button;
  e.delta = delta;
  inject(e);
}

bool classIs(HWND h, const std::string& name) {
  if (h->className.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(h->className[i])) != std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// Depth first, a window before its children, so a match on a parent hides any match inside it.
template <class Pred>
HWND findIn(HWND w, const Pred& pred) {
  if (pred(w)) return w;
  for (HWND c : w->children)
    if (HWND f = findIn(c, pred)) return f;
  return nullptr;
}

// With `under`, only its descendants are searched, not the window itself, and a handle that is
// gone finds nothing. With null, the top-level windows take part too, in the order TopLevelOrder
// gives.
template <class Pred>
HWND find(HWND under, const Pred& pred) {
  if (under) {
    WindowImpl* u = wnd::Get(under);
    if (!u) return nullptr;
    for (HWND c : u->children)
      if (HWND f = findIn(c, pred)) return f;
    return nullptr;
  }
  for (HWND top : wnd::TopLevelOrder())
    if (HWND f = findIn(top, pred)) return f;
  return nullptr;
}

}  // namespace

std::vector<std::string> PendingDialogCaptions() {
  std::vector<std::string> out;
  for (const DialogRule& r : dialogRules()) out.push_back(r.caption);
  return out;
}

void ClearDialogRules() { dialogRules().clear(); }

void OnDialog(const std::string& captionPart, std::function<void(HWND)> callback, int endCode) {
  AttachToHost();
  dialogRules().push_back(DialogRule{captionPart, std::move(callback), endCode});
}

// Answers for the absent user of the headless host: boxes and menus by the
// rules, modal loops by the dialog rules.
class TestResponder : public platform::Responder {
 public:
  int Answer(const platform::ModalQuestion& q) override { return Respond(q); }
  int Observe(const platform::ModalQuestion& q) override { return automation::Observe(q); }
  void AnswerModalLoop(const platform::ModalLoop& loop) override {
    HWND h = loop.window;
    const std::string& cap = loop.caption;
    auto& rules = dialogRules();
    for (auto it = rules.begin(); it != rules.end(); ++it) {
      if (!it->caption.empty() && cap.find(it->caption) == std::string::npos) continue;
      // The rule leaves the list before its callback runs. The callback may open another modal
      // loop, which comes back here, or call OnDialog; either may change the list and make the
      // iterator invalid, and a nested loop must not match the same rule again.
      DialogRule rule = std::move(*it);
      rules.erase(it);
      if (rule.callback) rule.callback(h);
      // The callback may have ended the loop, for instance by clicking its button; that result
      // then stands and endCode is ignored.
      if (loop.running()) loop.end(rule.endCode);
      return;
    }
    ModalInfo info;
    info.kind = "dialog";
    info.caption = cap;
    info.text = loop.shows;
    int answer = Respond(info);
    if (loop.running()) loop.end(answer);
  }
  void WaitedInVain(const platform::ModalQuestion& wait) override { ReportWait(wait); }
};

// A window as a wait report names it: its class and caption.
std::string Describe(HWND h) {
  WindowImpl* w = h ? wnd::Get(h) : nullptr;
  if (!w) return h ? "a window gone" : "no window: a thread timer";
  return w->className + " '" + w->text + "'";
}

// The timers that kept an idle program's clock running.
std::string DescribeTimers() {
  std::string text;
  for (const wnd::Timer& t : wnd::S().timers) {
    if (!text.empty()) text += "; ";
    text += "timer " + std::to_string(t.id) + " every " + std::to_string(t.interval) + " ms (" + Describe(t.hwnd) + ")";
  }
  return text.empty() ? "none" : text;
}

std::vector<wnd::InvalidationEntry>& paintLog() {
  static std::vector<wnd::InvalidationEntry> log;
  return log;
}

void logPaint(HWND hwnd, bool painted, const RECT& r) {
  auto& log = paintLog();
  // The entry that finds 100001 others drops the oldest 50000, leaving 50002 after the push.
  // Cutting in large blocks avoids shifting the whole vector at every paint.
  if (log.size() > 100000) log.erase(log.begin(), log.begin() + 50000);  // keep the log bounded
  log.push_back(wnd::InvalidationEntry{hwnd, painted, r});
}

// The host is given the responder's address, so the object is static and outlives any host it is
// attached to. Repeated calls are expected. The paint observer is set even when there is no
// headless host.
void AttachToHost() {
  static TestResponder responder;
  if (platform::HeadlessHost* h = host()) {
    h->SetResponder(&responder);
    h->SetIdleDescriber(DescribeTimers);
    h->ResetIdle();
  }
  wnd::SetPaintObserver(&logPaint);
}

void KeyDown(UINT vk) { keyEvent(platform::HostEvent::KeyDown, vk); }
void KeyUp(UINT vk) { keyEvent(platform::HostEvent::KeyUp, vk); }

// The modifiers enclose the key and are released in reverse order. The key event carries no
// character here, unlike the one TypeChar sends.
void PressKey(UINT vk, bool shift, bool ctrl, bool alt) {
  if (shift) KeyDown(VK_SHIFT);
  if (ctrl) KeyDown(VK_CONTROL);
  if (alt) KeyDown(VK_MENU);
  KeyDown(vk);
  KeyUp(vk);
  if (alt) KeyUp(VK_MENU);
  if (ctrl) KeyUp(VK_CONTROL);
  if (shift) KeyUp(VK_SHIFT);
}

void TypeChar(unsigned char ch) {
  UINT vk;
  bool shift;
  if (keyFor(ch, &vk, &shift)) {
    if (shift) KeyDown(VK_SHIFT);
    // The Enter key yields '\r' on Windows, so '\n' is sent as that and both line ends type alike.
    keyEvent(platform::HostEvent::KeyDown, vk, ch == '\n' ? '\r' : ch);
    KeyUp(vk);
    if (shift) KeyUp(VK_SHIFT);
  } else {
    // No key of the layout has this character (0xE9, for example), so it travels alone, without
    // key down or key up.
    platform::HostEvent e;
    e.kind = platform::HostEvent::Char;
    e.ch = ch;
    inject(e);
  }
}

// Each byte is typed by itself, so "\r\n" presses Enter twice. Nothing is pumped here; the caller
// runs PumpUntilIdle to have the input handled.
void TypeText(const std::string& text) {
  for (char c : text) TypeChar(static_cast<unsigned char>(c));
}

void MouseMove(HWND hwnd, POINT client) { mouseEvent(platform::HostEvent::MouseMove, hwnd, client, 0); }
void MouseDown(HWND hwnd, POINT client, int button) {
  mouseEvent(platform::HostEvent::ButtonDown, hwnd, client, button);
}
void MouseUp(HWND hwnd, POINT client, int button) { mouseEvent(platform::HostEvent::ButtonUp, hwnd, client, button); }
void Click(HWND hwnd, POINT client, int button) {
  MouseMove(hwnd, client);
  MouseDown(hwnd, client, button);
  MouseUp(hwnd, client, button);
}
// The virtual clock is not advanced between the clicks, so they fall within the double-click time;
// clickOnce does the opposite.
void DoubleClick(HWND hwnd, POINT client) {
  Click(hwnd, client);
  Click(hwnd, client);
}
void TripleClick(HWND hwnd, POINT client) {
  for (int i = 0; i < 3; ++i) Click(hwnd, client);
}
void Wheel(HWND hwnd, POINT client, int delta) { mouseEvent(platform::HostEvent::Wheel, hwnd, client, 0, delta); }

namespace {

// A single click: a click on the window clicked last, within the
// double-click time, waits that time out first.
void clickOnce(HWND hwnd, POINT client) {
  static HWND last = nullptr;
  static DWORD lastAt = 0;
  // With a double-click time of 500 ms and a last click 120 ms ago, the clock runs 381 ms, which
  // puts the clicks 501 ms apart. The unsigned subtraction stays right when the clock wraps.
  // AdvanceClock also pumps, so the earlier click is handled before the new one is made.
  const DWORD since = Now() - lastAt;
  if (hwnd == last && since <= GetDoubleClickTime()) AdvanceClock(GetDoubleClickTime() + 1 - since);
  Click(hwnd, client);
  last = hwnd;
  lastAt = Now();
}

POINT middleOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

bool ClickControl(HWND parent, int id) {
  HWND control = FindById(parent, id);
  if (!host() || !control || !IsWindowVisible(control)) return false;
  // The click is only injected; unlike ChooseItem, this leaves the pumping to the caller.
  clickOnce(control, middleOf(control));
  return true;
}

bool ChooseItem(HWND combo, int index) {
  if (!host() || !wnd::Get(combo) || !IsWindowVisible(combo)) return false;
  if (index < 0 || index >= static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0))) return false;
  // A list already dropped is left alone, because a click on the button would close it again.
  if (!SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) {
    RECT r{};
    GetClientRect(combo, &r);
    clickOnce(combo, POINT{r.right - 6, (r.top + r.bottom) / 2});
    PumpUntilIdle();
  }
  // The dropped list is not a child of the combo, so the search starts from all top-level windows.
  // The visibility test passes over the closed lists of other combos.
  HWND list = find(nullptr, [](HWND h) { return classIs(h, WC_COMBOLBOX) && IsWindowVisible(h); });
  if (!list) return false;
  RECT client{}, item{};
  GetClientRect(list, &client);
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  // An item even partly outside the list is scrolled into view. Its rectangle is then asked for
  // again: near the end of the list the item may not reach the top, so its place cannot be
  // assumed.
  if (item.top < client.top || item.bottom > client.bottom) {
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  const POINT at{item.left + 5, (item.top + item.bottom) / 2};
  MouseMove(list, at);
  clickOnce(list, at);
  PumpUntilIdle();
  return true;
}

int PumpUntilIdle() {
  int n = 0;
  MSG msg;
  CWinThread* thread = AfxGetThread();
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessage has already removed the quit, so it is posted again for the loop that encloses
    // this pump. Leaving at once is necessary, or the pump would keep fetching its own quit.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ++n;
    bool taken = thread ? thread->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg);
    // A message taken by the PreTranslateMessage chain is neither translated nor dispatched, but
    // it still counts as handled, which AdvanceClock relies on to see progress.
    if (!taken) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (n >= kPumpBound) {  // a window that keeps re-posting to itself
      ModalInfo wait;
      wait.kind = "wait";
      wait.caption = "PumpUntilIdle";
      wait.text = std::to_string(n) + " messages and the queue is not dry; the last: message " +
                  std::to_string(msg.message) + " to " + Describe(msg.hwnd);
      ReportWait(wait);
      break;
    }
  }
  return n;
}

void AdvanceClock(DWORD ms) {
  platform::HeadlessHost* h = host();
  if (!h) return;
  // The target may wrap past the DWORD range, so times are compared by the sign of their
  // difference: a timer due at 5 when the clock shows 0xFFFFFFF0 is 21 ms ahead, not far in the
  // past.
  DWORD target = h->Now() + ms;
  // What already waits is handled at the present time, and may set or kill timers before the clock
  // moves.
  PumpUntilIdle();
  for (;;) {
    auto& timers = wnd::S().timers;
    bool any = false;
    DWORD next = target;
    // Finds the earliest timer due no later than the target. From 1000 with ms 100 and timers due
    // at 1040 and 1100, the first round advances 40 ms and the next 60. The list is read anew each
    // round because timer handlers may change it.
    for (const wnd::Timer& t : timers) {
      if (static_cast<LONG>(t.due - next) <= 0) next = t.due, any = true;
    }
    if (!any) break;
    // An overdue timer needs no advance; it is pumped at the current time.
    if (static_cast<LONG>(next - h->Now()) > 0) h->Advance(next - h->Now());
    if (PumpUntilIdle() == 0) {
      // A timer due now that nobody takes (its window is hidden from the
      // filter or it was killed meanwhile) must not stop the clock.
      if (static_cast<LONG>(target - h->Now()) <= 0) break;
      // The untaken timer is still in the list, so the loop goes on in steps of one millisecond
      // until the pump finds work or the target is reached.
      h->Advance(1);
    }
  }
  // Covers the stretch after the last timer: if that fired at 1040 and the target is 1100, 60 ms
  // remain.
  if (static_cast<LONG>(target - h->Now()) > 0) h->Advance(target - h->Now());
  PumpUntilIdle();
}

DWORD Now() { return platform::GetHost().Now(); }

HWND FindByCaption(const std::string& caption, HWND under) {
  return find(under, [&](HWND h) { return h->text == caption; });
}
HWND FindByClass(const std::string& className, HWND under) {
  return find(under, [&](HWND h) { return classIs(h, className); });
}
HWND FindById(HWND parent, int id) {
  // Top-level windows are passed over, since only a child window's id is a control id.
  return find(parent, [&](HWND h) { return !wnd::IsTop(h) && static_cast<int>(h->id) == id; });
}

bool RenderToPng(HWND hwnd, const std::string& path) {
  WindowImpl* w = wnd::Get(hwnd);
  if (!w) return false;
  WindowImpl* top = wnd::Root(w);
  if (!wnd::SurfaceOf(top)) return false;
  // Child windows share the root's surface, so the picture is cut out of it and shows whatever is
  // drawn over the window there. Parts beyond the surface are clipped: a window from 80 to 140 on
  // a surface 120 wide gives 40 columns. If nothing is left, the result is false.
  RECT r = wnd::WindowRectInSurface(w);
  RECT whole{0, 0, cairo_image_surface_get_width(top->surface), cairo_image_surface_get_height(top->surface)};
  if (!IntersectRect(&r, &r, &whole)) return false;
  cairo_surface_flush(top->surface);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_surface(cr, top->surface, -r.left, -r.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

COLORREF PixelAt(HWND hwnd, int x, int y) {
  WindowImpl* w = wnd::Get(hwnd);
  if (!w) return 0;
  WindowImpl* top = wnd::Root(w);
  if (!wnd::SurfaceOf(top)) return 0;
  POINT o = wnd::SurfaceOffset(w);
  // Adds up the window's offset in the root's surface, the client area's offset in the window and
  // the given point. A point off the surface gives 0, which is also the value of black.
  int sx = o.x + w->client.left + x, sy = o.y + w->client.top + y;
  if (sx < 0 || sy < 0 || sx >= cairo_image_surface_get_width(top->surface) ||
      sy >= cairo_image_surface_get_height(top->surface))
    return 0;
  cairo_surface_flush(top->surface);
  const unsigned char* data = cairo_image_surface_get_data(top->surface);
  std::uint32_t px;
  // Rows are found by the stride, since cairo may pad them. A pixel is a 32-bit value with red in
  // bits 16 to 23, while a COLORREF has red lowest: 0x00FF8000 becomes RGB(255, 128, 0).
  std::memcpy(&px, data + sy * cairo_image_surface_get_stride(top->surface) + sx * 4, 4);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

std::vector<InvalidationRecord> InvalidationLog(HWND hwnd) {
  std::vector<InvalidationRecord> out;
  // Painting is recorded only once the observer is set, so a test should attach or clear the log
  // before the painting it wants to see. The result is a copy that later paints leave unchanged.
  AttachToHost();
  for (const wnd::InvalidationEntry& e : paintLog())
    if (!hwnd || e.hwnd == hwnd) out.push_back(InvalidationRecord{e.hwnd, e.painted, e.rect});
  return out;
}

void ClearInvalidationLog() {
  AttachToHost();
  paintLog().clear();
}

std::vector<UINT> Beeps() {
  platform::HeadlessHost* h = host();
  return h ? h->Beeps() : std::vector<UINT>{};
}
HCURSOR CurrentCursor() { return GetCursor(); }
std::uintptr_t NativeOf(HWND hwnd) {
  WindowImpl* w = wnd::Get(hwnd);
  return w && wnd::IsTop(w) ? w->native : 0;
}

void ResetWindows() {
  AttachToHost();
  wnd::State& s = wnd::S();
  for (HWND top : wnd::TopLevelOrder())
    if (wnd::Get(top)) DestroyWindow(top);
  while (platform::GetHeadlessHost() && platform::GetHeadlessHost()->HasEvents()) {
    platform::HostEvent e;
    platform::GetHeadlessHost()->WaitEvent(e, 0);
  }
  // Destroying windows can post messages or a quit, so the queue and the quit flag are cleared
  // only afterwards.
  s.queue.clear();
  s.quitPosted = false;
  s.timers.clear();
  s.focus = s.active = s.capture = nullptr;
  DestroyCaret();
  std::fill(std::begin(s.keys), std::end(s.keys), 0);
  std::fill(std::begin(s.asyncKeys), std::end(s.asyncKeys), 0);
  if (platform::HeadlessHost* h = host()) {
    h->ClearBeeps();
    h->CaptureMouse(false);
  }
  // Cleared after the windows are destroyed, so that records made on the way are dropped too.
  paintLog().clear();
  s.lastDownWnd = s.lastMouseWnd = nullptr;
  s.clickRun = wnd::State::ClickRun{};
  s.cursor = nullptr;
  // Only the dialog rules go here; the box rules and the modal log are reset by ClearResponder.
  dialogRules().clear();
  CWnd::DeleteTempMap();
}

}  // namespace automation
