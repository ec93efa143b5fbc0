// Dialog templates: the text format, symbols, styles, errors with their
// line, and dialog units from the dialog font.
#include <gtest/gtest.h>

#include "dlg_support.h"
#include "platform/dialogs/DlgResourceText.h"
#include "res/resource.h"

using namespace dlgtest;

namespace {

TEST(DlgTemplateFormat, ParsesAllParts) {
  const char* text = R"(
# comment
dialog IDD_GALLERY_CONTROLS
  caption "Caf\u00e9 \"R\" Us"
  rect 10 20 200 100
  font 10 "Arial"
  style WS_POPUP | WS_CAPTION DS_MODALFRAME
  exstyle WS_EX_CONTROLPARENT
  class "MyDialog"
  control Button IDOK "&OK" 1 2 3 4 BS_DEFPUSHBUTTON | WS_TABSTOP
  control "GXWND" 0x10 "" 5 6 7 8 NOT WS_VISIBLE WS_BORDER exstyle WS_EX_CLIENTEDGE
end
dialog 77
end
)";
  std::vector<DlgTemplate> out;
  std::string error;
  // The file is UTF-8: write the e-acute as its two bytes.
  std::string utf8 = text;
  // Six characters give way to the two UTF-8 bytes C3 A9, which the parsed caption must hold as
  // the single byte E9.
  utf8.replace(utf8.find("\\u00e9"), 6, "\xC3\xA9");
  ASSERT_TRUE(ParseDialogTemplates(utf8, "t.dlg", &out, &error)) << error;
  ASSERT_EQ(out.size(), 2u);
  const DlgTemplate& t = out[0];
  EXPECT_EQ(t.id, IDD_GALLERY_CONTROLS);
  EXPECT_EQ(t.name, "IDD_GALLERY_CONTROLS");
  EXPECT_EQ(t.caption, "Caf\xE9 \"R\" Us");  // Windows-1252 in the program
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.cy, 100);
  EXPECT_EQ(t.pointSize, 10);
  EXPECT_EQ(t.face, "Arial");
  // The text has a bar between the first two styles and only a blank before DS_MODALFRAME; both
  // forms combine the flags.
  EXPECT_EQ(t.style, WS_POPUP | WS_CAPTION | DS_MODALFRAME);
  EXPECT_EQ(t.exStyle, WS_EX_CONTROLPARENT);
  EXPECT_EQ(t.className, "MyDialog");
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].id, IDOK);
  EXPECT_EQ(t.items[0].style, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP);
  EXPECT_EQ(t.items[1].className, "GXWND");
  EXPECT_EQ(t.items[1].id, 16);
  // A control starts with WS_CHILD and WS_VISIBLE unasked. NOT takes WS_VISIBLE away again and
  // applies to that one word only, so the WS_BORDER after it is still added.
  EXPECT_EQ(t.items[1].style, WS_CHILD | WS_BORDER);
  EXPECT_EQ(t.items[1].exStyle, WS_EX_CLIENTEDGE);
  EXPECT_EQ(out[1].id, 77);
  EXPECT_EQ(out[1].style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);  // the default
}

TEST(DlgTemplateFormat, MalformedTextsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"caption \"x\"\n", "t.dlg:1: \"dialog\" was expected"},
      {"dialog 1\n  caption x\n", "t.dlg:2: caption \"text\" was expected"},
      {"dialog 1\n  rect 1 2 3\nend\n", "t.dlg:2: rect x y width height"},
      {"dialog 1\n  style WS_NOSUCH\nend\n", "t.dlg:2: unknown style WS_NOSUCH"},
      {"dialog 1\n  control Button NO_SUCH_ID \"\" 1 2 3 4\nend\n", "t.dlg:2: unknown id NO_SUCH_ID"},
      {"dialog 1\n  control Button 1 \"open 1 2 3 4\nend\n", "t.dlg:2: unterminated string"},
      {"dialog 1\n  control Button 1 \"\" 1 2 x 4\nend\n", "t.dlg:2: a number was expected"},
      {"dialog 1\n  wibble\nend\n", "t.dlg:2: unknown statement wibble"},
      {"dialog 1\n  caption \"x\"\n", "t.dlg:3: \"end\" is missing"},
  };
  for (const Case& c : cases) {
    std::vector<DlgTemplate> out;
    std::string error;
    EXPECT_FALSE(ParseDialogTemplates(c.text, "t.dlg", &out, &error)) << c.text;
    // rfind from position 0 can match only at the start, so this is a prefix test: the message may
    // go on after the expected words.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_TRUE(out.empty());
  }
}

TEST(DlgTemplateFormat, EveryShippedTemplateParses) {
  int count = 0;
  for (const platform::EmbeddedText& e : platform::EmbeddedResourceTexts()) {
    std::string path = e.path;
    // The length test comes first: for a shorter path size() - 4 would wrap to a huge position and
    // substr would throw.
    if (path.size() < 4 || path.substr(path.size() - 4) != ".dlg") continue;
    std::vector<DlgTemplate> out;
    std::string error;
    EXPECT_TRUE(ParseDialogTemplates(e.text(), path, &out, &error)) << error;
    ++count;
  }
  EXPECT_GT(count, 0);
  EXPECT_NE(FindDialogTemplate(MAKEINTRESOURCE(IDD_GALLERY_CONTROLS)), nullptr);
  EXPECT_NE(FindDialogTemplate("IDD_GALLERY_CONTROLS"), nullptr);
  EXPECT_EQ(FindDialogTemplate(MAKEINTRESOURCE(4711)), nullptr);
}

// Each shipped dialog is found by its id and by its name as its file gives
// it, whichever file was read before.
TEST(DlgTemplateFormat, EveryShippedDialogIsFoundByItsIdAndItsName) {
  int found = 0;
  for (const platform::EmbeddedText& e : platform::EmbeddedResourceTexts()) {
    std::string path = e.path;
    if (path.size() < 4 || path.substr(path.size() - 4) != ".dlg") continue;
    std::vector<DlgTemplate> out;
    ASSERT_TRUE(ParseDialogTemplates(e.text(), path, &out, nullptr)) << path;
    for (const DlgTemplate& t : out) {
      // The ASSERT leaves only this lambda, so a template that is not found is reported without
      // dereferencing null, and the loop goes on to the next lookup.
      auto same = [&](const DlgTemplate* f) {
        ASSERT_NE(f, nullptr) << path << " " << t.name << " " << t.id;
        EXPECT_EQ(f->caption, t.caption) << path << " " << t.name;
        EXPECT_EQ(f->items.size(), t.items.size()) << path << " " << t.name;
      };
      // A template with id 0 is not looked up by number, nor one with an empty name by name.
      if (t.id != 0) same(FindDialogTemplate(MAKEINTRESOURCE(t.id)));
      if (!t.name.empty()) same(FindDialogTemplate(t.name.c_str()));
      ++found;
    }
  }
  EXPECT_GT(found, 30);
}

// The shipped header's names, as the resource texts read them, carry the
// values the program is compiled with: from its first line to its last.
TEST(DlgTemplateFormat, HeaderNamesHaveTheirCompiledValues) {
  const struct {
    const char* name;
    int value;
  } cases[] = {{"IDD_GALLERY_CONTROLS", IDD_GALLERY_CONTROLS},
               {"IDC_GAL_EDIT", IDC_GAL_EDIT},
               {"ID_GAL_VIEW_GRAYED", ID_GAL_VIEW_GRAYED},
               {"IDC_XFR_FOLDER", IDC_XFR_FOLDER},
               {"IDCANCEL", IDCANCEL}};
  for (const auto& c : cases) {
    int value = -1;
    EXPECT_TRUE(LookupResourceSymbol(c.name, &value)) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  int value = -1;
  EXPECT_FALSE(LookupResourceSymbol("define", &value));
  // One letter short of IDC_GAL_EDIT: a name must match whole, not by its beginning.
  EXPECT_FALSE(LookupResourceSymbol("IDC_GAL_EDI", &value));
}

TEST_F(DialogTest, DialogUnitsComeFromTheDialogFont) {
  // 8 pt at 96 dpi on the font that stands for "MS Sans Serif".
  SIZE u = DialogBaseUnits("MS Sans Serif", 8);
  EXPECT_EQ(u.cx, 6);
  EXPECT_EQ(u.cy, 13);
  // The width is in the low word and the height in the high word: 13 * 65536 + 6 = 851974.
  EXPECT_EQ(GetDialogBaseUnits(), static_cast<LONG>(MAKELONG(6, 13)));
  open();
  RECT client;
  GetClientRect(dlg->m_hWnd, &client);
  RECT expect{0, 0, 200, 120};
  dlg->MapDialogRect(&expect);
  // The template's size is that of the client area, so the caption and frame come on top of it.
  EXPECT_EQ(client.right, expect.right);
  EXPECT_EQ(client.bottom, expect.bottom);
  EXPECT_EQ(expect.right, 300);   // 200 * 6 / 4
  EXPECT_EQ(expect.bottom, 195);  // 120 * 13 / 8
  // A control's rectangle: x 50, y 5, 100 x 12 units.
  RECT r;
  GetWindowRect(item(kName), &r);
  POINT p{r.left, r.top};
  ScreenToClient(dlg->m_hWnd, &p);
  EXPECT_EQ(p.x, 75);
  // 5 * 13 / 8 = 8.125 becomes 8, while the height below, 19.5, becomes 20: the nearest whole
  // pixel is taken. The x above is exact, 50 * 6 / 4 = 75.
  EXPECT_EQ(p.y, 8);
  EXPECT_EQ(r.right - r.left, 150);
  EXPECT_EQ(r.bottom - r.top, 20);  // 12 * 13 / 8, rounded
}

TEST_F(DialogTest, AMissingTemplateOrClassFailsTheDialog) {
  CDialog missing(4711);
  EXPECT_EQ(missing.DoModal(), -1);
  std::string error;
  // The parser accepts a window class it does not know, so this step succeeds and the failure
  // shows only when DoModal has to create the control.
  ASSERT_TRUE(AddDialogTemplates("dialog 7002\n  control NoSuchClass 1 \"\" 0 0 10 10\nend\n", "t", &error));
  CDialog noClass(7002);
  EXPECT_EQ(noClass.DoModal(), -1);
}

}  // namespace
