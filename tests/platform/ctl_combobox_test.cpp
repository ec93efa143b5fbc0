// The "ComboBox" control: its edit child, the dropped list as an owned
// pop-up, opening and closing by keys and mouse with the notifications in
// the framework's order, selection by keys and typing, and the CB_
// messages.
#include "ctl_support.h"

using namespace ctltest;

namespace {

// Drives combo boxes of the three kinds with simulated mouse, keys and messages, and checks the
// selection, the list window and the exact notifications the parent receives. combo() makes a
// filled control and empties the log, so a test sees only what its own actions cause. The usual
// round is to act, pump the queue and compare taken() with the expected log; each such check
// covers what happened since the one before. The point helpers return client coordinates of the
// window they are given, as the mouse functions are called with that same window.
class ComboBox : public ControlTest {
 protected:
  HWND combo(DWORD style, std::initializer_list<const char*> items = {"Apple", "Banana", "Cherry", "Damson"},
             RECT r = RECT{10, 10, 160, 200}) {
    HWND c = make(WC_COMBOBOX, style | WS_TABSTOP, r);
    for (const char* s : items) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    pump();
    // Cleared only after the pump, so that messages still queued from creation and filling do not
    // count as the test's own.
    log().clear();
    return c;
  }
  // The dropped list: the visible top-level "ComboLBox" window.
  static HWND droppedList() {
    // A closed list may still exist as a hidden window, so finding the class is not enough;
    // nullptr stands for closed in both cases.
    HWND l = automation::FindByClass(WC_COMBOLBOX);
    return l && IsWindowVisible(l) ? l : nullptr;
  }
  static POINT itemPoint(HWND list, int i) {
    RECT r;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 5, (r.top + r.bottom) / 2};
  }
  static POINT buttonPoint(HWND c) {
    RECT r;
    GetClientRect(c, &r);
    return POINT{r.right - 6, r.bottom / 2};
  }
};

TEST_F(ComboBox, DropDownListOpensByClickAndChoosesAnItem) {
  HWND c = combo(CBS_DROPDOWNLIST | WS_VSCROLL);
  RECT wr;
  GetWindowRect(c, &wr);
  // combo() asks for a height of 190, which a dropping combo does not take for its own window.
  EXPECT_LT(wr.bottom - wr.top, 30) << "the window is as high as its selection field";
  automation::Click(c, POINT{20, 5});
  pump();
  HWND list = droppedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetParent(list), GetAncestor(c, GA_ROOT)) << "an owned top-level pop-up";
  EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_CHILD);
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, wr.bottom);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  // The open list does not take the focus; keys keep going to the combo.
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(taken(), (Log{"CBN_SETFOCUS", "CBN_DROPDOWN"}));
  // Hovering moves the highlight without a notification; the click chooses.
  automation::MouseMove(list, itemPoint(list, 1));
  automation::Click(list, itemPoint(list, 2));
  pump();
  EXPECT_EQ(droppedList(), nullptr);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(text(c), "Cherry");
  // The list is already closed when CBN_SELCHANGE arrives, so a parent that handles it finds no
  // list in the way.
  EXPECT_EQ(taken(), (Log{"CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The automation's choice of an entry goes through the mouse as a
// person's does, for both kinds that drop a list.
TEST_F(ComboBox, ChooseItemClicksTheButtonAndTheEntry) {
  for (DWORD style : {static_cast<DWORD>(CBS_DROPDOWN), static_cast<DWORD>(CBS_DROPDOWNLIST)}) {
    SCOPED_TRACE(style);
    HWND c = combo(style | WS_VSCROLL);
    EXPECT_TRUE(automation::ChooseItem(c, 2));
    pump();
    EXPECT_EQ(droppedList(), nullptr);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(text(c), "Cherry");
    // The log is the same for both kinds: filling the edit of a CBS_DROPDOWN combo by a choice
    // adds no CBN_EDITUPDATE or CBN_EDITCHANGE.
    EXPECT_EQ(taken(), (Log{"CBN_SETFOCUS", "CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
    // Destroyed before the next pass, which puts its combo in the same place and looks for the
    // list by class alone.
    DestroyWindow(c);
    pump();
  }
}

TEST_F(ComboBox, ClosingWithoutChoosingCancels) {
  HWND c = combo(CBS_DROPDOWNLIST);
  HWND elsewhere = make(WC_BUTTON, BS_PUSHBUTTON, RECT{200, 10, 280, 35}, "Other", 300);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  struct {
    const char* name;
    std::function<void()> close;
  } ways[] = {
      {"escape", [] { automation::PressKey(VK_ESCAPE); }},
      {"click elsewhere", [&] { automation::Click(elsewhere, POINT{5, 5}); }},
      {"click on the combo again", [&] { automation::Click(c, buttonPoint(c)); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    // Needed on every pass, since the click on the other button takes the focus away and F4 goes
    // to the focused window.
    SetFocus(c);
    automation::PressKey(VK_F4);
    pump();
    HWND list = droppedList();
    ASSERT_NE(list, nullptr);
    // Highlights item 3 while item 1 is selected, so a close that wrongly took the highlight would
    // show up as 3.
    automation::MouseMove(list, itemPoint(list, 3));
    pump();
    log().clear();
    w.close();
    pump();
    EXPECT_EQ(droppedList(), nullptr);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1) << "the hovered item is not taken";
    Log got = taken();
    // Only the first two entries are compared, because a way of closing may add others, as the
    // click elsewhere also moves the focus.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "CBN_SELENDCANCEL");
    EXPECT_EQ(got[1], "CBN_CLOSEUP");
  }
}

TEST_F(ComboBox, KeysOpenMoveAndChoose) {
  HWND c = combo(CBS_DROPDOWNLIST);
  SetFocus(c);
  pump();
  log().clear();
  // Each step starts from the state the previous one left, so the rows cannot be reordered. The
  // selection runs from none to 0, stays 0 on opening, moves to 1 in the open list, stays 1
  // through Enter and both F4 presses, then goes to 3 for Damson and back to 0. Moving in the open
  // list already reports CBN_SELCHANGE, so closing it with Enter or F4 reports only CBN_SELENDOK
  // and CBN_CLOSEUP.
  struct {
    const char* name;
    std::function<void()> act;
    bool dropped;
    int cur;
    Log notes;
  } steps[] = {
      {"down selects", [] { automation::PressKey(VK_DOWN); }, false, 0, {"CBN_SELENDOK", "CBN_SELCHANGE"}},
      {"alt+down opens", [] { automation::PressKey(VK_DOWN, false, false, true); }, true, 0, {"CBN_DROPDOWN"}},
      {"down in the open list", [] { automation::PressKey(VK_DOWN); }, true, 1, {"CBN_SELCHANGE"}},
      {"enter chooses", [] { automation::PressKey(VK_RETURN); }, false, 1, {"CBN_SELENDOK", "CBN_CLOSEUP"}},
      {"f4 opens", [] { automation::PressKey(VK_F4); }, true, 1, {"CBN_DROPDOWN"}},
      {"f4 closes", [] { automation::PressKey(VK_F4); }, false, 1, {"CBN_SELENDOK", "CBN_CLOSEUP"}},
      {"typing selects by the first letter", [] { automation::TypeText("d"); }, false, 3,
       {"CBN_SELENDOK", "CBN_SELCHANGE"}},
      {"home", [] { automation::PressKey(VK_HOME); }, false, 0, {"CBN_SELENDOK", "CBN_SELCHANGE"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // Keeps the steps apart in time, so that no key is taken together with the one before.
    automation::AdvanceClock(1100);
    s.act();
    pump();
    EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != 0, s.dropped);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), s.cur);
    EXPECT_EQ(taken(), s.notes);
  }
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0u);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_NE(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0u) << "Enter and Esc belong to the open list";
  SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
  // Closing by message names neither an accepted nor a cancelled choice: there is no CBN_SELENDOK
  // or CBN_SELENDCANCEL.
  EXPECT_EQ(taken(), (Log{"CBN_DROPDOWN", "CBN_CLOSEUP"}));
}

TEST_F(ComboBox, DropDownHasASubclassableEditChild) {
  HWND c = combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND e = GetDlgItem(c, IDC_COMBOEDIT);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(GetWindow(c, GW_CHILD), e) << "the first child";
  RECT er;
  GetWindowRect(e, &er);
  // A point three pixels inside the edit, in screen coordinates until the next line converts it to
  // the combo's, which ChildWindowFromPoint expects.
  POINT p{er.left + 3, er.top + 3};
  ScreenToClient(c, &p);
  EXPECT_EQ(ChildWindowFromPoint(c, p), e);
  char cls[16];
  GetClassName(e, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");

  SetFocus(c);
  pump();
  EXPECT_EQ(GetFocus(), e) << "the combo hands its focus to the edit";
  EXPECT_EQ(taken(), (Log{"CBN_SETFOCUS"}));
  automation::TypeText("Ba");
  pump();
  EXPECT_EQ(text(c), "Ba");
  // One pair for each of the two characters typed.
  EXPECT_EQ(taken(), (Log{"CBN_EDITUPDATE", "CBN_EDITCHANGE", "CBN_EDITUPDATE", "CBN_EDITCHANGE"}));
  // The edit passes the combo's keys on: Down selects and fills the text.
  automation::PressKey(VK_DOWN);
  pump();
  // Down goes to item 0, not to Banana, which the typed "Ba" would match: typing alone did not
  // move the selection.
  EXPECT_EQ(text(c), "Apple");
  // Clicking the button opens; choosing fills the edit and selects it all.
  automation::Click(c, buttonPoint(c));
  pump();
  HWND list = droppedList();
  ASSERT_NE(list, nullptr);
  automation::Click(list, itemPoint(list, 3));
  pump();
  EXPECT_EQ(text(c), "Damson");
  DWORD a = 0, b = 0;
  SendMessage(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 6u);
  SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(2, 4));
  // Without pointers the range comes back packed in the result, start 2 in the low word and end 4
  // in the high word.
  EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(2, 4));
  SendMessage(c, CB_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 3);
  // Leaving the edit is leaving the combo.
  HWND other = make(WC_BUTTON, BS_PUSHBUTTON, RECT{200, 10, 280, 35}, "Other", 300);
  log().clear();
  SetFocus(other);
  // The focus was on the edit child, yet the parent hears of the loss from the combo.
  EXPECT_EQ(taken(), (Log{"CBN_KILLFOCUS"}));
}

TEST_F(ComboBox, TheParentColoursTheEditAndTheListOnTheirBehalf) {
  // Static because the window procedure below must be a lambda without captures to convert to a
  // plain function pointer. It outlives the test, hence the clear.
  static std::vector<std::string> asked;
  asked.clear();
  HWND c = combo(CBS_DROPDOWN);
  WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(parent, GWLP_WNDPROC));
  SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CTLCOLOREDIT || m == WM_CTLCOLORLISTBOX) {
      char cls[32] = {};
      GetClassName(reinterpret_cast<HWND>(l), cls, sizeof cls);
      asked.push_back(std::string(m == WM_CTLCOLOREDIT ? "edit:" : "list:") + cls);
    }
    // Calls the fixture's procedure by name, as the local old cannot be captured here.
    return parentProc(h, m, w, l);
  }));
  // combo() has already pumped once, before the procedure was replaced, so the edit is made to
  // paint again and ask for its colours.
  InvalidateRect(GetDlgItem(c, IDC_COMBOEDIT), nullptr, TRUE);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  pump();
  SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
  // Put back before the checks, so the parent has its own procedure again whatever they find.
  SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  EXPECT_NE(std::find(asked.begin(), asked.end(), "edit:Edit"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "list:ComboLBox"), asked.end());
}

TEST_F(ComboBox, SimpleComboKeepsItsListShown) {
  HWND c = combo(CBS_SIMPLE, {"one", "two", "three"}, RECT{10, 10, 160, 120});
  HWND list = GetDlgItem(c, 1000);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  // Unlike the dropped list of the other kinds, this one is a child of the combo.
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_CHILD);
  RECT lr;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&lr));
  automation::Click(list, POINT{lr.left + 5, (lr.top + lr.bottom) / 2});
  pump();
  EXPECT_EQ(text(c), "two");
  Log got = taken();
  EXPECT_EQ(got.back(), "CBN_SELCHANGE");
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE) << "nothing to drop";
}

TEST_F(ComboBox, SimpleComboListShowsWholeItemsUnlessAskedNot) {
  // Bottom edges one pixel apart: one of them cannot fit whole items.
  int cut = 0;
  for (LONG bottom : {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84}) {
    for (DWORD extra : {0u, static_cast<DWORD>(CBS_NOINTEGRALHEIGHT)}) {
      HWND c = combo(CBS_SIMPLE | extra, {"one", "two", "three", "four", "five"}, RECT{10, 10, 160, bottom});
      HWND list = GetDlgItem(c, 1000);
      RECT lc;
      GetClientRect(list, &lc);
      int itemH = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
      ASSERT_GT(itemH, 0);
      // With CBS_NOINTEGRALHEIGHT a remainder is allowed and counted; without it the client height
      // must be a multiple of the item height at every size tried.
      if (extra) cut += lc.bottom % itemH != 0;
      else EXPECT_EQ(lc.bottom % itemH, 0) << bottom;
      DestroyWindow(c);
    }
  }
  // Shows that the style has an effect: if no list had cut an item, the sizes tried would prove
  // nothing about the rounding.
  EXPECT_GT(cut, 0);
}

TEST_F(ComboBox, PostedClickOpensADropDownList) {
  // A cell activates its combo by posting a button press and release at the
  // combo's corner: the list opens and stays open.
  HWND c = combo(CBS_DROPDOWNLIST);
  // Both messages are queued before the combo handles either, so the release reaches it after the
  // press has opened the list and must neither close it nor choose.
  PostMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  PostMessage(c, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
  pump();
  EXPECT_NE(droppedList(), nullptr);
  EXPECT_EQ(taken(), (Log{"CBN_SETFOCUS", "CBN_DROPDOWN"}));
}

TEST_F(ComboBox, MessagesAndHeights) {
  HWND c = combo(CBS_DROPDOWNLIST | CBS_SORT, {"pear", "apple", "Fig"});
  // Sorting ignores case, giving apple 0, Fig 1, pear 2. A search begins after the index in w and
  // wraps, so "a" from 1 passes pear and finds 0, while -1 begins at the top. The last row reads
  // the selection that the "pe" row before it made, and the failed "zz" must not count, so the
  // order matters.
  struct {
    UINT msg;
    WPARAM w;
    const char* text;
    LRESULT expected;
  } cases[] = {
      {CB_GETCOUNT, 0, nullptr, 3},        {CB_FINDSTRING, static_cast<WPARAM>(-1), "f", 1},
      {CB_FINDSTRING, 1, "a", 0},          {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "PEAR", 2},
      {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "pea", CB_ERR}, {CB_GETLBTEXTLEN, 1, nullptr, 3},
      {CB_GETLBTEXTLEN, 5, nullptr, CB_ERR}, {CB_SELECTSTRING, static_cast<WPARAM>(-1), "zz", CB_ERR},
      {CB_SELECTSTRING, static_cast<WPARAM>(-1), "pe", 2},     {CB_GETCURSEL, 0, nullptr, 2},
  };
  for (const auto& k : cases)
    EXPECT_EQ(SendMessage(c, k.msg, k.w, reinterpret_cast<LPARAM>(k.text)), k.expected) << std::hex << k.msg;
  EXPECT_EQ(text(c), "pear");
  SendMessage(c, CB_SETITEMDATA, 0, 77);
  EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 0, 0), 77);
  EXPECT_TRUE(taken().empty()) << "messages from the program notify nothing";

  // The selection field's height sets the window's; a taller window asked
  // for becomes the dropped list's height.
  SendMessage(c, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30);
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 30);
  RECT wr;
  GetWindowRect(c, &wr);
  // The window is 6 pixels higher than its selection field: 30 + 6.
  EXPECT_EQ(wr.bottom - wr.top, 36);
  MoveWindow(c, 10, 10, 150, 36 + 60, TRUE);
  RECT dr;
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dr));
  // The dropped height is the whole 96 asked for, not the 60 left below the field, while the
  // window itself stays at 36.
  EXPECT_EQ(dr.bottom - dr.top, 96);
  GetWindowRect(c, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 36);
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(text(c), "");
}

TEST_F(ComboBox, OwnerDrawnItemsAndTheSelectionField) {
  // Set before the combo is made, because a fixed-height owner-drawn control asks for its item
  // height while it is being created.
  replies().measureHeight = 18;
  HWND c = combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {"a", "b"});
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 18);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  InvalidateRect(c, nullptr, TRUE);
  pump();
  Log got = taken();
  ASSERT_FALSE(got.empty());
  // The arguments are item, action and state. ODS_COMBOBOXEDIT tells the parent that it is drawing
  // the selection field and not a row of the list.
  EXPECT_EQ(got.back(), "DRAWITEM(1,1," + std::to_string(ODS_COMBOBOXEDIT) + ")");
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  pump();
  got = taken();
  // Searched for rather than compared as a whole log, since opening the list also records other
  // entries; item 0 is drawn in full with no state set.
  EXPECT_NE(std::find(got.begin(), got.end(), "DRAWITEM(0,1,0)"), got.end());
  // The selected item of the dropped list shows the focus rectangle.
  EXPECT_NE(std::find(got.begin(), got.end(), "DRAWITEM(1,1," + std::to_string(ODS_SELECTED | ODS_FOCUS) + ")"),
            got.end());
}

}  // namespace
