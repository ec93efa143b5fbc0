// The label and equipment dialogs on the fixture year: the label types
// offered and their effects, the label definition that must exist, the
// equipment selection and the inventory report's filters.
#include "RptDialogTest.h"
#include "reports/LabelParams.h"
#include "reports/MailLabel.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/UnitInfo.h"

namespace {

// Gives the dialog tests two label definitions to look up. "Avery 5160" has 3 x 10 labels and
// "*Mine" 3 x 4, so a test can tell from the definition, not just the name, which one a dialog
// loaded.
class LabelParamsTest : public RptDialogTest {
 protected:
  void SetUp() override {
    RptDialogTest::SetUp();
    std::snprintf(UnitName, sizeof UnitName, "Troop 123");
    // Must come before the Store calls below, so that the definitions go into a file under the
    // fixture year's own home.
    MailLabelStore.SetFileName((fy.home() + "/labels4.dat").c_str());
    for (const char* name : {"Avery 5160", "*Mine"}) {
      CMailLabel label;
      label.SetName(name);
      // Start from the label's own definition and change only the sheet counts, so the remaining
      // fields keep the values a new label has.
      MailLabelDef d = label.Definition();
      d.across = 3;
      d.down = std::string(name) == "*Mine" ? 4 : 10;
      label.SetDefinition(&d);
      ASSERT_TRUE(MailLabelStore.Store(label));
    }
    // Retrieve finds the definition by the name set just before. This is the label in force when
    // each test opens its first dialog, and the one a refused choice must leave in place.
    CurrentMailLabel.SetName("Avery 5160");
    ASSERT_TRUE(MailLabelStore.Retrieve(CurrentMailLabel));
  }
  // Reads the selected list entry, not the edit text. With nothing selected CB_GETCURSEL gives -1
  // and the result is the empty string.
  static std::string ComboText(HWND h, int id) {
    HWND combo = GetDlgItem(h, id);
    const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
    char text[64] = "";
    if (at >= 0) SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
  }
  static std::vector<std::string> ComboEntries(HWND h, int id) {
    std::vector<std::string> out;
    HWND combo = GetDlgItem(h, id);
    const int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = "";
      SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.emplace_back(text);
    }
    return out;
  }
  // The label type chosen from its list by the mouse.
  static void ChooseType(HWND h, const std::string& type) {
    HWND combo = GetDlgItem(h, IDC_LBL_TYPE);
    // CB_FINDSTRING matches a prefix without regard to case, and -1 starts the search at the top
    // of the list. A type that isn't offered gives CB_ERR (-1), which the assertion below catches.
    const int at = static_cast<int>(
        SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(type.c_str())));
    ASSERT_GE(at, 0) << type;
    EXPECT_TRUE(automation::ChooseItem(combo, at)) << type;
    // The choice changes other controls and the report id, so its messages are worked off before
    // the caller checks them.
    automation::PumpUntilIdle();
  }
};

TEST_F(LabelParamsTest, LabelTypesAndTheirEffects) {
  // The lambda works on the open dialog. What OK hands to the report builder is checked after Run
  // has returned 1.
  EXPECT_EQ(Run(15, "Labels", [&](HWND h) {
    EXPECT_EQ(ComboEntries(h, IDC_LBL_TYPE).size(), 6u);
    EXPECT_EQ(ComboText(h, IDC_LBL_TYPE), "Members");
    EXPECT_EQ(ComboText(h, IDC_LBL_DEF), "Avery 5160");
    EXPECT_EQ(FieldText(h, IDC_LBL_NUMBER), "30");  // a full sheet
    EXPECT_EQ(ctx_.reportId, 150);
    // Parents/Guardians: scouts on, adults off, both fixed.
    ChooseType(h, "Parents/Guardians");
    EXPECT_TRUE(Checked(h, IDC_LBL_SCOUTS));
    EXPECT_FALSE(Checked(h, IDC_LBL_ADULTS));
    EXPECT_FALSE(Enabled(h, IDC_LBL_SCOUTS));
    EXPECT_FALSE(Enabled(h, IDC_LBL_NUMBER));
    // The return address: the unit's lines, open to editing.
    ChooseType(h, "Return Address");
    EXPECT_EQ(ctx_.reportId, 154);
    EXPECT_EQ(FieldText(h, IDC_ADDR_LINE1), "Troop 123");
    EXPECT_EQ(FieldText(h, IDC_ADDR_LINE2), "12 Oak Lane");
    EXPECT_TRUE(Enabled(h, IDC_ADDR_LINE1));
    EXPECT_FALSE(Enabled(h, IDC_LBL_DUPLICATES));
    for (const char* number : {"0", "501"}) {
      SetField(h, IDC_LBL_NUMBER, number);
      // The box has to be announced before the click that raises it. Each refusal leaves the
      // dialog open, so the next number can be tried in the same run.
      automation::ExpectMessageBox("Warning", "Number of Labels", IDOK);
      Click(h, IDOK);
    }
    SetField(h, IDC_LBL_NUMBER, "12");
    SetField(h, IDC_ADDR_LINE3, "Attn: Treasurer");
    HWND defs = GetDlgItem(h, IDC_LBL_DEF);
    const LRESULT mine = SendMessage(defs, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("*Mine"));
    EXPECT_TRUE(automation::ChooseItem(defs, static_cast<int>(mine)));
    automation::PumpUntilIdle();
    Click(h, IDOK);
  }, GetRpt15Params), 1);
  // Built as manual address labels of the lines shown.
  EXPECT_EQ(ctx_.reportId, 155);
  EXPECT_EQ(ctx_.labelFlag, 1);
  EXPECT_EQ(ctx_.clipText, 1);
  EXPECT_STREQ(RptAddressLines[0], "Troop 123");
  EXPECT_STREQ(RptAddressLines[2], "Attn: Treasurer");
  EXPECT_EQ(RptOptionG, 12);
  EXPECT_STREQ(CurrentMailLabel.GetName(), "*Mine");
  // Four labels down shows that the whole definition was loaded along with the name.
  EXPECT_EQ(CurrentMailLabel.Definition().down, 4);
  EXPECT_EQ(Key("RPT15", 'A'), "Return Address");
  // The label definition is remembered separately for each label type, here under "Return
  // Address".
  EXPECT_EQ(Key("RPT15", 'F', "Return Address"), "*Mine");
  EXPECT_EQ(Key("RPT15", 'G'), "");  // only Manual Address keeps its lines
}

TEST_F(LabelParamsTest, MembersChecksAndAnUnofferedRememberedType) {
  Run(15, "Labels", [&](HWND h) {
    Check(h, IDC_LBL_SCOUTS, false);
    automation::ExpectMessageBox("Warning", "Either scouts or adults must be included", IDOK);
    Click(h, IDOK);
    Click(h, IDCANCEL);
  }, GetRpt15Params);

  // Without scouts the member types are gone; the remembered "Members"
  // gives way to the first type offered, so OK builds a real label kind.
  ScoutCount = 0;
  // The dialog writes the chosen label kind into the report id, so the id is put back to 15 before
  // the dialog is opened again.
  ctx_.reportId = 15;
  EXPECT_EQ(Run(15, "Labels", [&](HWND h) {
    EXPECT_EQ(ComboEntries(h, IDC_LBL_TYPE),
              (std::vector<std::string>{"Friends of Scouting", "Manual Address", "Return Address"}));
    EXPECT_EQ(ComboText(h, IDC_LBL_TYPE), "Friends of Scouting");
    Click(h, IDOK);
  }, GetRpt15Params), 1);
  EXPECT_EQ(ctx_.reportId, 153);
  // The count is a global, so the value changed for this run is put back.
  ScoutCount = 2;
}

TEST_F(LabelParamsTest, ALabelNameWithoutDefinitionKeepsTheDefaultLabel) {
  // Stored under "Members", the type the dialog opens with, so the missing name is the one it
  // tries to select.
  PutKey("RPT15", 'F', "*Gone", "Members");
  Run(15, "Labels", [&](HWND h) {
    EXPECT_EQ(ComboText(h, IDC_LBL_DEF), "");
    automation::ExpectMessageBox("Warning", "Label Definition:  You must select a label", IDOK);
    Click(h, IDOK);
    Click(h, IDCANCEL);
  }, GetRpt15Params);
  EXPECT_STREQ(CurrentMailLabel.GetName(), "Avery 5160");

  // Equipment labels: a typed name must name a definition too.
  EXPECT_EQ(Run(25, "Equipment Labels", [&](HWND h) {
    EXPECT_EQ(Entries(h, IDC_EQL_LIST), (std::vector<std::string>{"Canoe\\13", "Tent\\12"}));
    // The item selection is checked before the label, so the label warning can only be reached
    // once items are selected.
    automation::ExpectMessageBox("Warning", "Equipment:  No items were selected", IDOK);
    Click(h, IDOK);
    Click(h, IDC_EQL_BUTTON);  // all
    SetField(h, IDC_EQL_DEF, "*Typo");
    automation::ExpectMessageBox("Warning", "Label Definition:  You must select a label", IDOK);
    Click(h, IDOK);
    EXPECT_STREQ(CurrentMailLabel.GetName(), "Avery 5160");
    // The lookup ignores case: the current label takes the stored spelling "*Mine", while the
    // remembered key keeps "*mine" as typed.
    SetField(h, IDC_EQL_DEF, "*mine");
    Click(h, IDOK);
  }, GetRpt25Params), 1);
  EXPECT_STREQ(CurrentMailLabel.GetName(), "*Mine");
  EXPECT_EQ(ctx_.labelFlag, 1);
  ASSERT_EQ(EquipCount, 2);  // record numbers in list order
  // The list shows Canoe before Tent, but Canoe is record 1 and Tent record 0, hence 1, 0.
  EXPECT_EQ(EquipList[0], 1);
  EXPECT_EQ(EquipList[1], 0);
  EXPECT_EQ(Key("RPT25", 'A'), "*mine");
}

TEST_F(LabelParamsTest, EquipmentLabelsRememberTheirSizeEvenWhenCancelled) {
  RECT opened{};
  Run(25, "Equipment Labels", [&](HWND h) {
    opened = WindowSize(h);
    // Asks for a new width and 25 more in height. The keys checked below hold the opening width
    // and the larger height, so only the height change takes effect.
    SetWindowPos(h, nullptr, 0, 0, 900, opened.bottom - opened.top + 25, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    Click(h, IDCANCEL);
  }, GetRpt25Params);
  EXPECT_EQ(Key("RPT25", 'X'), std::to_string(opened.right - opened.left));
  EXPECT_EQ(Key("RPT25", 'Y'), std::to_string(opened.bottom - opened.top + 25));
}

TEST_F(LabelParamsTest, InventoryFilters) {
  // A caption of the user's own replaces the first category's. The grouping button drops its
  // ampersand and colon, turning "&Kind:" into "&By Kind"; the second category keeps its default.
  PutKey("LABELS", 'A', "&Kind:");
  EXPECT_EQ(Run(5, "Equipment Inventory Report", [&](HWND h) {
    EXPECT_EQ(FieldText(h, IDC_EQI_CAT1_BUTTON), "&Kind:");
    EXPECT_EQ(FieldText(h, IDC_EQI_BY_CAT1), "&By Kind");
    EXPECT_EQ(FieldText(h, IDC_EQI_BY_CAT2), "B&y Category 2");
    EXPECT_EQ(Entries(h, IDC_EQI_CAT1).front(), "(unassigned)");
    EXPECT_TRUE(Checked(h, IDC_EQI_NO_GROUPING));
    EXPECT_TRUE(Checked(h, IDC_EQI_BY_DATE));
    // The page option depends on grouping: it is enabled once a category groups the report and
    // disabled again without grouping.
    Click(h, IDC_EQI_BY_CAT2);
    EXPECT_TRUE(Enabled(h, IDC_RPT_PAGE));
    Click(h, IDC_EQI_NO_GROUPING);
    EXPECT_FALSE(Enabled(h, IDC_RPT_PAGE));
    // The blanks around 12 are trimmed before the value reaches RptIdFrom. With the other end
    // empty, OK is refused.
    SetField(h, IDC_EQI_FROM, " 12 ");
    automation::ExpectMessageBox("Warning", "Inventory ID Range:  Use of the ID range requires two values", IDOK);
    Click(h, IDOK);
    SetField(h, IDC_EQI_TO, "20");
    Select(h, IDC_EQI_CAT1, {"(unassigned)"});
    Check(h, IDC_EQI_EXTENDED, true);
    Click(h, IDC_EQI_BY_ID);
    Click(h, IDOK);
  }, GetRpt5Params), 1);
  EXPECT_STREQ(RptIdFrom, "12");
  EXPECT_STREQ(RptIdTo, "20");
  EXPECT_EQ(RptCategory1List, (std::vector<std::string>{""}));  // unassigned items only
  EXPECT_EQ(RptCategory2List.front(), "");  // none chosen: every entry
  // EquipCount counts the entries of RptConditionList here, not equipment. No condition was
  // chosen, so all four are listed, the last with code 3.
  EXPECT_EQ(EquipCount, 4);
  EXPECT_EQ(RptConditionList[3], 3);
  EXPECT_EQ(RptOrder, 'N');
  EXPECT_EQ(RptGroupBy, 'N');
  EXPECT_EQ(RptOptionE, 'Y');
  EXPECT_EQ(ctx_.lineWidth, kRptLandscapeWidth);
  // The selection is remembered by its displayed text, though the filter list itself holds an
  // empty string for it.
  EXPECT_EQ(Key("RPT5", 'C', "0"), "(unassigned)");

  // Conditions chosen: only their codes; the remembered selection returns.
  EXPECT_EQ(Run(5, "Equipment Inventory Report", [&](HWND h) {
    EXPECT_EQ(Selected(h, IDC_EQI_CAT1), (std::vector<std::string>{"(unassigned)"}));
    Select(h, IDC_EQI_COND, {"Good", "Poor"});
    Click(h, IDOK);
  }, GetRpt5Params), 1);
  // Two conditions chosen give two codes: Good is 1 and Poor is 3.
  EXPECT_EQ(EquipCount, 2);
  EXPECT_EQ(RptConditionList[0], 1);
  EXPECT_EQ(RptConditionList[1], 3);
}

}  // namespace
