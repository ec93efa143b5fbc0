// Where boxes go: the one rule for dialogs centred by their template or
// their code and for message boxes, and the owner a box without one takes.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "dlg_support.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/dialogs/MessageBoxDlg.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/BoxPlace.h"

namespace {

using boxplace::Owner;

// The screen's work area below a panel along its top edge, so that an edge
// of the area is not the screen's.
constexpr RECT kWork{0, 30, 1280, 1000};

TEST(BoxPlace, ABoxStandsOverTheWindowItBelongsToAndOnTheWorkArea) {
  const struct {
    const char* what;
    SIZE box;
    std::optional<Owner> owner;
    bool child;
    POINT at;
  } cases[] = {
      {"centred over its owner", {200, 100}, Owner{{200, 100, 800, 500}}, false, {400, 250}},
      {"over an owner at the right and bottom edges, kept on the area",
       {300, 200}, Owner{{1100, 850, 1400, 1100}}, false, {980, 800}},
      {"over an owner partly off the left and top edges, kept on the area",
       {300, 200}, Owner{{-300, -100, 200, 300}}, false, {0, 30}},
      {"larger than the area: at its top-left", {1500, 1200}, Owner{{200, 100, 800, 500}}, false, {0, 30}},
      {"wider than the area only: at its left, centred down", {1500, 100}, Owner{{200, 100, 800, 500}}, false,
       {0, 250}},
      {"over a hidden owner: over the area", {200, 100}, Owner{{0, 30, 300, 300}, false, false}, false, {540, 465}},
      {"over a minimized owner: over the area", {200, 100}, Owner{{0, 30, 300, 300}, true, true}, false, {540, 465}},
      {"with no owner: over the area", {200, 100}, std::nullopt, false, {540, 465}},
      {"a child, centred in its parent's client area, even beyond the area",
       {200, 100}, Owner{{1100, 100, 1500, 300}}, true, {1200, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const POINT at = boxplace::Centred(c.box, c.owner, kWork, c.child);
    EXPECT_EQ(at.x, c.at.x);
    EXPECT_EQ(at.y, c.at.y);
  }
}

// A question asked while no window of the program is active (at the start,
// before the window manager hands the keys over; after a rollover or a
// deletion once the window that had them has gone) stands over the main
// window, a message box and a dialog alike, and the main window owns it.
class BoxLayout : public dlgtest::DialogTest {};

TEST_F(BoxLayout, AQuestionAskedWhileNoWindowIsActiveStandsOverTheMainWindow) {
  std::string error;
  ASSERT_TRUE(AddDialogTemplates(R"(
dialog 7060
  caption "Centred Dialog"
  rect 0 0 120 50
  style WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER
end
)", "placement", &error)) << error;
  const struct Kind {
    const char* what;
    const char* caption;
    std::function<void()> ask;
  } kinds[] = {
      {"a message box", "Where", [] { msgbox::Run(nullptr, "The year has been rolled over.", "Where", MB_OK); }},
      {"a dialog left unplaced", "Test Dialog", [] { dlgtest::TestDialog().DoModal(); }},
      {"a dialog its template centres", "Centred Dialog", [] { CDialog(7060).DoModal(); }},
  };
  const struct {
    const char* what;
    RECT main;
  } mains[] = {
      {"a main window on the screen's left", {40, 60, 540, 460}},
      {"a main window partly off the screen's bottom right", {700, 500, 1200, 900}},
  };
  const RECT work = boxplace::WorkArea();
  CWinApp app("BoxLayout");
  for (const auto& m : mains) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "STATIC", "Kestrova - FY2026", WS_OVERLAPPEDWINDOW | WS_VISIBLE, m.main.left,
                              m.main.top, m.main.right - m.main.left, m.main.bottom - m.main.top, nullptr, nullptr));
    app.m_pMainWnd = &main;
    ::SetActiveWindow(nullptr);
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.what) + " over " + m.what);
      RECT box{};
      HWND owner = nullptr;
      automation::OnDialog(k.caption, [&](HWND h) {
        ::GetWindowRect(h, &box);
        owner = ::GetWindow(h, GW_OWNER);
      }, IDCANCEL);
      k.ask();
      ASSERT_GT(box.right, box.left) << "no box";
      EXPECT_EQ(owner, main.m_hWnd);
      const int w = box.right - box.left, h = box.bottom - box.top;
      EXPECT_NEAR(box.left, std::clamp<int>((m.main.left + m.main.right - w) / 2, work.left, work.right - w), 1);
      EXPECT_NEAR(box.top, std::clamp<int>((m.main.top + m.main.bottom - h) / 2, work.top, work.bottom - h), 1);
    }
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
  }
}

}  // namespace
