// Dispatch to C++ objects: window procedures chained by subclassing and
// superclassing, the message map (commands, notifications, private and
// registered messages, reflection), mouse capture and double clicks.
#include "platform/host/HeadlessHost.h"
#include "wnd_support.h"

using namespace wndtest;

namespace {

// Sends messages or simulated input to windows and checks which procedures, objects and handlers
// receive it, and in what order. The receivers append short strings to the shared log or to a
// list, which a test compares with the expected sequence. mark() comes before the step under test
// so that what window creation logged is left out. Simulated clicks are followed by PumpUntilIdle
// before their results are read, and the clock is moved by hand to decide whether two presses
// belong together.
class WndDispatch : public WindowTest {};

// The next procedure for superProc and for procA. gBase has to be set before the first "WtSuper"
// window is created, because creation already sends messages through superProc.
WNDPROC gBase = nullptr, gA = nullptr;
LRESULT baseProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) log().push_back("base");
  return DefWindowProc(h, m, w, l);
}
LRESULT superProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) log().push_back("super");
  return CallWindowProc(gBase, h, m, w, l);
}
LRESULT procA(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CHAR) log().push_back("A");
  return CallWindowProc(gA, h, m, w, l);
}

// Default() hands the current message on to the procedure that was in place before the object;
// without it the log would end at "cwnd".
class CharSpy : public CWnd {
 protected:
  void OnChar(UINT, UINT, UINT) override {
    log().push_back("cwnd");
    Default();
  }
};

TEST_F(WndDispatch, SubclassingChainsProceduresAndObjects) {
  WNDCLASS wc{};
  wc.lpfnWndProc = baseProc;
  wc.lpszClassName = "WtBase";
  // The registration can outlast one run of the test in the same process, and registering a taken
  // name returns 0, so it is done only when the lookup finds nothing.
  if (!GetClassInfo(nullptr, "WtBase", nullptr)) {
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  // A superclass: the base class's description under a new name and procedure.
  ASSERT_TRUE(GetClassInfo(nullptr, "wtbase", &wc));
  // The lookup in another letter case has filled wc with baseProc. It must be saved before the
  // next line replaces it: saved afterwards, gBase would be superProc, which would then call
  // itself without end.
  gBase = wc.lpfnWndProc;
  wc.lpfnWndProc = superProc;
  wc.lpszClassName = "WtSuper";
  if (!GetClassInfo(nullptr, "WtSuper", nullptr)) {
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  EXPECT_EQ(RegisterClass(&wc), 0) << "a name is registered once";

  HWND parent = top("P");
  HWND h = CreateWindowEx(0, "WtSuper", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                          reinterpret_cast<HMENU>(7), nullptr, nullptr);
  gA = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procA)));
  EXPECT_EQ(gA, &superProc);

  CharSpy spy;
  ASSERT_TRUE(spy.SubclassDlgItem(7, CWnd::FromHandle(parent)));
  EXPECT_EQ(CWnd::FromHandlePermanent(h), &spy);
  mark();
  SendMessage(h, WM_CHAR, 'x', 0);
  // Each link logs before it forwards, so the outermost comes first: the object attached last,
  // then procA, then the class's superProc, and baseProc at the end.
  EXPECT_EQ(taken(), (Log{"cwnd", "A", "super", "base"}));

  EXPECT_EQ(spy.UnsubclassWindow(), h);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&procA));
  SendMessage(h, WM_CHAR, 'x', 0);
  EXPECT_EQ(taken(), (Log{"A", "super", "base"}));

  // An object created on the class sees the messages from the very first.
  CharSpy created;
  ASSERT_TRUE(created.CreateEx(0, "WtSuper", "", WS_CHILD, 0, 0, 5, 5, parent, nullptr));
  SendMessage(created.m_hWnd, WM_CHAR, 'y', 0);
  // "A" is missing because procA was set on the one window h and not on the class.
  EXPECT_EQ(taken(), (Log{"cwnd", "super", "base"}));
}

UINT gRegistered = RegisterWindowMessage("KestrovaTestMessage");

class MapParent : public CWnd {
 public:
  Log calls;
  void OnClick101() { calls.push_back("clicked 101"); }
  // The parent has an entry for 103 as well, so "clicked 103" in calls would show that the child's
  // reflected handler had not kept the command to itself.
  void OnClick103() { calls.push_back("clicked 103"); }
  void OnChange101() { calls.push_back("changed 101"); }
  void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  LRESULT OnPrivate(WPARAM w, LPARAM) { return calls.push_back("private"), static_cast<LRESULT>(w * 2); }
  LRESULT OnReg(WPARAM, LPARAM) { return calls.push_back("registered"), 1; }
  void OnNmClick(NMHDR* nm, LRESULT* r) {
    calls.push_back("notify " + std::to_string(nm->idFrom));
    *r = 99;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MapParent, CWnd)
  ON_WM_PAINT()
  ON_BN_CLICKED(101, OnClick101)
  ON_BN_CLICKED(103, OnClick103)
  ON_EN_CHANGE(101, OnChange101)
  ON_COMMAND_RANGE(200, 210, OnRange)
  ON_MESSAGE(WM_USER + 50, OnPrivate)
  ON_REGISTERED_MESSAGE(gRegistered, OnReg)
  ON_NOTIFY(NM_CLICK, 102, OnNmClick)
END_MESSAGE_MAP()

class ReflectingChild : public CWnd {
 public:
  int reflected = 0;
  void OnReflected() { ++reflected; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingChild, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, OnReflected)
END_MESSAGE_MAP()

TEST_F(WndDispatch, MessageMapRoutesCommandsNotificationsAndReflections) {
  MapParent p;
  ASSERT_TRUE(p.CreateEx(0, nullptr, "P", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  HWND c101 = child(p.m_hWnd, "c101", RECT{0, 0, 10, 10}, 101);
  HWND c102 = child(p.m_hWnd, "c102", RECT{0, 20, 10, 30}, 102);
  ReflectingChild c103;
  ASSERT_TRUE(c103.Create("WndTestLog", "", WS_VISIBLE, RECT{0, 40, 10, 50}, &p, 103));

  auto command = [&](int id, int code, HWND from) {
    return SendMessage(p.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                       reinterpret_cast<LPARAM>(from));
  };
  // An entry needs both the id and the code to match, so 101 reaches OnClick101 here and
  // OnChange101 on the next line. A handled command answers 1.
  EXPECT_EQ(command(101, BN_CLICKED, c101), 1);
  command(101, EN_CHANGE, c101);
  command(205, 0, nullptr);  // a menu command
  command(211, 0, nullptr);  // no entry
  command(103, BN_CLICKED, c103.m_hWnd);  // the control takes its own notification
  EXPECT_EQ(p.SendMessage(WM_USER + 50, 21), 42);
  EXPECT_EQ(p.SendMessage(gRegistered), 1);
  NMHDR nm{c102, 102, NM_CLICK};
  EXPECT_EQ(p.SendMessage(WM_NOTIFY, 102, reinterpret_cast<LPARAM>(&nm)), 99);
  // The exact list also shows what did not run: there is no "range 211" and no "clicked 103".
  EXPECT_EQ(p.calls, (Log{"clicked 101", "changed 101", "range 205", "private", "registered", "notify 102"}));
  EXPECT_EQ(c103.reflected, 1);
}

TEST_F(WndDispatch, CaptureTakesTheMouseUntilReleased) {
  HWND x = top("X");
  HWND a = child(x, "a", RECT{0, 0, 100, 100});
  HWND b = child(x, "b", RECT{100, 0, 200, 100});
  std::vector<std::pair<std::string, POINT>> downs;
  for (HWND h : {a, b})
    reactions()[h] = [&](HWND self, UINT m, WPARAM, LPARAM l, LRESULT*) {
      if (m == WM_LBUTTONDOWN) downs.push_back({nameOf(self), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}});
      return false;
    };
  SetCapture(a);
  // The click is aimed at b while a holds the capture, so a gets it in its own coordinates: b
  // begins at x 100, which makes the point 100 + 10 = 110.
  automation::Click(b, POINT{10, 20});
  automation::PumpUntilIdle();
  mark();
  ReleaseCapture();
  EXPECT_EQ(taken(), (Log{"a:CAPTURECHANGED"}));
  // Keeps the next press out of a run with the first. A double click would arrive as
  // WM_LBUTTONDBLCLK, which the callback does not collect, and downs would be one entry short.
  automation::AdvanceClock(1000);
  automation::Click(b, POINT{10, 20});
  automation::PumpUntilIdle();
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].first, "a");
  EXPECT_EQ(downs[0].second.x, 110);  // b's point in a's client coordinates
  EXPECT_EQ(downs[0].second.y, 20);
  EXPECT_EQ(downs[1].first, "b");
  SetCapture(b);
  DestroyWindow(b);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WndDispatch, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuick) {
  WNDCLASS wc{};
  // The style stays 0, without CS_DBLCLKS, so windows of this class get a quick second press as an
  // ordinary WM_LBUTTONDOWN.
  wc.lpfnWndProc = CALLBACK_Log;
  wc.lpszClassName = "WtNoDbl";
  if (!GetClassInfo(nullptr, "WtNoDbl", nullptr)) RegisterClass(&wc);
  struct Case {
    const char* cls;
    DWORD pauseMs;
    Log secondClick;
  } cases[] = {
      {"WndTestLog", 100, {"w:LBUTTONDBLCLK", "w:LBUTTONUP"}},
      {"WndTestLog", 600, {"w:LBUTTONDOWN", "w:LBUTTONUP"}},
      {"WtNoDbl", 100, {"w:LBUTTONDOWN", "w:LBUTTONUP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.pauseMs));
    automation::ResetWindows();
    HWND x = top("X");
    HWND w = CreateWindowEx(0, c.cls, "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, x, nullptr, nullptr, nullptr);
    names()[w] = "w";
    automation::AdvanceClock(1000);
    automation::Click(w, POINT{5, 5});
    automation::PumpUntilIdle();
    automation::AdvanceClock(c.pauseMs);
    mark();
    // One pixel beside the first click: such a small movement still makes a double click after 100
    // ms.
    automation::Click(w, POINT{6, 5});
    automation::PumpUntilIdle();
    Log buttons;
    for (const std::string& e : log())
      if (e.find("BUTTON") != std::string::npos) buttons.push_back(e);
    EXPECT_EQ(buttons, c.secondClick);
  }
}

}  // namespace

namespace {

// Each press a window takes, with its place in the run of clicks.
std::vector<std::string>& presses() {
  static std::vector<std::string> p;
  return p;
}
// Entries read like "w:dbl2": window, kind of press, click count. The count has to be read here,
// during the dispatch, as it is 0 once the press has been handled.
bool recordPress(HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN)
    presses().push_back(nameOf(h) + (m == WM_LBUTTONDBLCLK ? ":dbl" : m == WM_RBUTTONDOWN ? ":right" : ":down") +
                        std::to_string(GetMessageClickCount()));
  return false;
}

TEST_F(WndDispatch, ClicksInARowCountOnAtOnePlaceAcrossTheWindowsOfOneTopLevelWindow) {
  struct Press {
    DWORD pauseMs;  // since the press before
    int dx;         // from the first press's place
    int button;
  };
  // The count and the kind of message are separate. In the second case v takes its first press as
  // "down2": the run goes on from w, but the press before went to another window, so it is no
  // double click; the next one is "dbl3". In a triple click the third is a plain press again,
  // "down3".
  struct Case {
    const char* name;
    std::vector<Press> run;
    bool coverAfterFirst;  // the first click's release shows "v" under the pointer
    bool otherTopLevel;    // the third press falls on another top-level window there
    std::vector<std::string> want;
  } cases[] = {
      {"a triple click", {{0, 0, 0}, {80, 0, 0}, {80, 1, 0}}, false, false, {"w:down1", "w:dbl2", "w:down3"}},
      {"on into a window the first click showed", {{0, 0, 0}, {80, 0, 0}, {80, 0, 0}}, true, false,
       {"w:down1", "v:down2", "v:dbl3"}},
      {"too slow", {{0, 0, 0}, {80, 0, 0}, {600, 0, 0}}, false, false, {"w:down1", "w:dbl2", "w:down1"}},
      {"too far", {{0, 0, 0}, {80, 0, 0}, {80, 8, 0}}, false, false, {"w:down1", "w:dbl2", "w:down1"}},
      {"another button between", {{0, 0, 0}, {80, 0, 1}, {80, 0, 0}}, false, false,
       {"w:down1", "w:right1", "w:down1"}},
      {"another top-level window", {{0, 0, 0}, {80, 0, 0}, {80, 0, 0}}, false, true,
       {"w:down1", "w:dbl2", "p:down1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    automation::ResetWindows();
    presses().clear();
    HWND x = top("X");
    // The first child lies on top: "v" covers "w" once shown.
    HWND v = child(x, "v", RECT{10, 10, 110, 60}, 0, WS_CHILD);
    HWND w = child(x, "w", RECT{10, 10, 110, 60});
    HWND p = top("p", RECT{100, 100, 400, 300}, WS_POPUP);
    for (HWND h : {w, v, p}) reactions()[h] = recordPress;
    // Replaces the callback the loop has just given w. Showing v on the release and not on the
    // press lets the first click finish in w.
    reactions()[w] = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
      if (m == WM_LBUTTONUP && c.coverAfterFirst) ShowWindow(v, SW_SHOW);
      return recordPress(h, m, wp, lp, r);
    };
    automation::AdvanceClock(1000);
    for (size_t i = 0; i < c.run.size(); ++i) {
      const Press& press = c.run[i];
      automation::AdvanceClock(press.pauseMs);
      if (i == 2 && c.otherTopLevel) ShowWindow(p, SW_SHOWNA);
      const HWND under = i == 2 && c.otherTopLevel ? p : IsWindowVisible(v) ? v : w;
      // Different numbers for one place: w and v start at (10, 10) in X, so (10, 10) in them is
      // (20, 20) in X. p starts at (100, 100), so (20, 20) in it is the same point when X's client
      // area begins at (100, 100).
      const POINT at = under == p ? POINT{20 + press.dx, 20} : POINT{10 + press.dx, 10};
      automation::Click(under, at, press.button);
      automation::PumpUntilIdle();
    }
    EXPECT_EQ(presses(), c.want);
    EXPECT_EQ(GetMessageClickCount(), 0) << "outside the dispatch of a press";
  }
  // A press the program sends or posts itself is no click of the user's.
  HWND x = top("X2");
  HWND w = child(x, "w2", RECT{10, 10, 110, 60});
  reactions()[w] = recordPress;
  presses().clear();
  SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  automation::PumpUntilIdle();
  EXPECT_EQ(presses(), (std::vector<std::string>{"w2:down0", "w2:down0"}));
}

}  // namespace
