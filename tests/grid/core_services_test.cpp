// What the grid core offers its features and the program's start-up: the
// library initialisation with its factory, the control registry, storing a
// display text through a cell's control, the fill and selection forwarders,
// print margins and the plug-ins the grid owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXPluginComponent.h"
#include "grid/core/GXStylesMap.h"
#include "grid/features/GXDateTimeImp.h"
#include "platform/framework/PrintInfo.h"
#include "platform/testing/Automation.h"

namespace {

// Shared by the feature and the factory below, which only append to it. The test clears it before
// each step, so a comparison covers just the calls made since then.
std::vector<std::string> g_log;

class LoggingDateTime : public CGXOleDateTimeImp {
 public:
  // Only notes the call, so the log shows when a refresh was requested without depending on the
  // machine's locale settings.
  void RefreshLocale() override { g_log.push_back("locale"); }
};

// A factory that installs the date and time feature, as the real registrars
// do, and notes the order of the initialisation steps it sees.
class LoggingFactory : public CGXControlFactory {
 public:
  // The entry depends on m_bInitDone at the moment of the call: a flag already set gives "features
  // after init" and the exact comparison in the test fails. The feature is created only when none
  // is installed, and the same object goes both to m_pDateTimeImp and to AddAutoDelete.
  void EnableAppFeatures() override {
    g_log.push_back(GXGetAppData()->m_bInitDone ? "features after init" : "features");
    if (GXGetAppData()->m_pDateTimeImp == nullptr) {
      auto* imp = new LoggingDateTime;
      GXGetAppData()->m_pDateTimeImp = imp;
      GXGetAppData()->AddAutoDelete(imp);
    }
  }
};

TEST(LibraryInit, FactoryEnablesTheApplicationFeaturesBeforeTheLocaleIsRead) {
  automation::ResetWindows();
  GXTerminate();  // earlier tests may have left the library's own features
  g_log.clear();
  // Must be FALSE before the library is initialised, because the factory reads it to choose its
  // log entry.
  GXGetAppData()->m_bInitDone = FALSE;
  GXInitLibrary(new LoggingFactory);
  // Compares the whole vector, so a repeated step fails just as a wrong order does.
  EXPECT_EQ(g_log, (std::vector<std::string>{"features", "locale"}));
  EXPECT_TRUE(GXGetAppData()->m_bInitDone);

  // A change of the system settings reaches the feature through a grid.
  CGXGridCore grid;
  grid.Initialize();
  // Drops whatever Initialize logged, so the single "locale" expected next can come only from the
  // settings change.
  g_log.clear();
  grid.OnGridWinIniChange("intl");
  EXPECT_EQ(g_log, (std::vector<std::string>{"locale"}));

  GXTerminate();
  // Cleared by hand so that the notification below meets a null pointer. A pointer left here would
  // also make the factory's null check skip installing a new feature.
  GXGetAppData()->m_pDateTimeImp = nullptr;
  g_log.clear();
  GXNotifyDateTimeImp();  // nothing installed: nothing happens
  EXPECT_TRUE(g_log.empty());
  automation::ClearResponder();
}

TEST(LibraryInit, StartUpInstallsTheLibrarysOwnFactory) {
  automation::ResetWindows();
  GXInitLibrary(nullptr);
  GXInit(0x600, nullptr, nullptr);
  // dynamic_cast of a null pointer gives null, so this fails for a missing factory as well as for
  // one of another type.
  EXPECT_NE(dynamic_cast<CGXControlFactory*>(GXGetAppData()->m_pControlFactory), nullptr);
  CGXGridCore grid;
  grid.Initialize();
  ASSERT_NE(grid.GetRegisteredControl(0), nullptr) << "grids get their default control";
  EXPECT_EQ(grid.GetRegisteredControl(GX_IDS_CTRL_STATIC), grid.GetRegisteredControl(GX_IDS_CTRL_STATIC));
  GXInitLibrary(nullptr);
  automation::ClearResponder();
}

// A windowless control that counts its destruction and stores typed texts.
class CountedControl : public CGXControl {
 public:
  // The counter belongs to the caller and must outlive the control, since the destructor writes
  // through the pointer.
  CountedControl(CGXGridCore* grid, int* deleted) : CGXControl(grid), deleted_(deleted) {}
  ~CountedControl() override { ++*deleted_; }
  // Logs "row,col=text control id", for example "3,2=12.50 control 900", with id 0 when no style
  // is passed. The entry is made before refuse is looked at, so a refused text is logged too.
  BOOL SetControlText(ROWCOL row, ROWCOL col, const CString& text, UINT, const CGXStyle* style) override {
    stored.push_back(std::to_string(row) + "," + std::to_string(col) + "=" + text.GetString() + " control " +
                     std::to_string(style != nullptr ? style->GetControl() : 0));
    return refuse ? FALSE : TRUE;
  }
  std::vector<std::string> stored;
  BOOL refuse = FALSE;

 private:
  int* deleted_;
};

// Gives each test a fresh grid of 10 rows and 5 columns on a newly initialised library.
class CoreServices : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    GXInitLibrary(nullptr);
    grid = std::make_unique<CGXGridCore>();
    grid->Initialize();
    grid->GetParam()->GetData()->StoreRowCount(10);
    grid->GetParam()->GetData()->StoreColCount(5);
  }
  void TearDown() override {
    // Resetting an empty pointer does nothing, so a test may destroy the grid itself to check what
    // is deleted with it.
    grid.reset();
    automation::ClearResponder();
  }
  // Counts deleted controls and plug-ins; it outlives the grid.
  int deleted = 0;
  // Declared after the counter because members are destroyed in reverse order: a grid still alive
  // at that point goes first, while its controls can still count.
  std::unique_ptr<CGXGridCore> grid;
};

TEST_F(CoreServices, RegistryReplacesDeletesAndChoosesTheDefault) {
  auto* first = new CountedControl(grid.get(), &deleted);
  grid->RegisterControl(900, first);
  EXPECT_EQ(grid->GetRegisteredControl(0), first) << "the first control registered becomes the default";
  auto* second = new CountedControl(grid.get(), &deleted);
  // Uses another id than 900, so both controls stay registered and nothing counted is deleted yet.
  grid->RegisterControl(GX_IDS_CTRL_STATIC, second, TRUE, TRUE);
  EXPECT_EQ(grid->GetRegisteredControl(0), second) << "make default";
  EXPECT_NE(grid->GetParam()->GetStylesMap()->ControlNames().count(GX_IDS_CTRL_STATIC), 0u) << "add name";

  auto* replacement = new CountedControl(grid.get(), &deleted);
  grid->RegisterControl(900, replacement);
  EXPECT_EQ(deleted, 1) << "the replaced control is deleted";
  EXPECT_EQ(grid->GetRegisteredControl(900), replacement);
  // Deleting the old entry without comparing pointers would destroy the very control being
  // registered.
  grid->RegisterControl(900, replacement);
  EXPECT_EQ(deleted, 1) << "registering the same control again keeps it";

  grid.reset();
  // One was deleted on replacement; the grid still held second and replacement, which makes 1 + 2
  // = 3.
  EXPECT_EQ(deleted, 3) << "the grid deletes its controls";
}

TEST_F(CoreServices, ReplacingTheCurrentCellsControlForgetsIt) {
  auto* first = new CountedControl(grid.get(), &deleted);
  grid->RegisterControl(900, first);
  // Cell (2, 2) has no control of its own, so it gets 900 from the standard style.
  grid->ChangeStandardStyle(CGXStyle().SetControl(900), 0, 0);
  grid->FreeObjectCache();
  ASSERT_TRUE(grid->SetCurrentCell(2, 2));
  ASSERT_EQ(grid->GetCurrentCellControl(), first);
  auto* second = new CountedControl(grid.get(), &deleted);
  // Replaces the control while its cell is current. The current cell isn't moved afterwards, so
  // the next lookup must find the new control by itself.
  grid->RegisterControl(900, second);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(grid->GetCurrentCellControl(), second) << "no pointer to the deleted control is left";
}

TEST_F(CoreServices, DisplayTextIsStoredThroughTheCellsControl) {
  auto* control = new CountedControl(grid.get(), &deleted);
  grid->RegisterControl(900, control);
  CGXStyle style;
  style.SetControl(900);
  grid->GetParam()->GetData()->StoreStyleRowCol(3, 2, &style, 0, 0);
  EXPECT_TRUE(grid->SetControlTextRowCol(3, 2, "12.50"));
  // With a style given, its control decides, not the cell's.
  CGXStyle given;
  // Cell (4, 1) was never given control 900, so its log entry can only come from this style. The
  // style's value "x" isn't what gets stored: the text argument "7" is.
  given.SetControl(900).SetValue("x");
  EXPECT_TRUE(grid->SetControlTextRowCol(4, 1, "7", 1, &given));
  // Compared before the refusal below, which would add a third entry.
  EXPECT_EQ(control->stored, (std::vector<std::string>{"3,2=12.50 control 900", "4,1=7 control 900"}));
  control->refuse = TRUE;
  EXPECT_FALSE(grid->SetControlTextRowCol(3, 2, "bad")) << "the control's refusal is the result";
}

// Records how the core hands on fill and selection work.
class FillLog : public CGXAbstractGridExcelLikeFillImp {
 public:
  BOOL OnStartFill(CGXGridCore*, POINT, UINT, int, ROWCOL, ROWCOL) override { return FALSE; }
  BOOL OnTrackFill(CGXGridCore*, POINT, UINT, ROWCOL, ROWCOL) override { return FALSE; }
  BOOL OnEndFill(CGXGridCore*, POINT, UINT) override { return FALSE; }
  void CancelFill(CGXGridCore*) override {}
  void DrawFillFrame(CGXGridCore*, const CGXRange&, BOOL, BOOL) override {}
  BOOL FillRange(CGXGridCore*, const CGXRange& source, const CGXRange& target) override {
    // The parameters hide the members of the same name, so this-> is needed to reach the members.
    this->source = source;
    this->target = target;
    return TRUE;
  }
  void SelectFilledRange(CGXGridCore*, const CGXRange& target) override { selected = target; }
  CGXRange source, target, selected;
};

TEST_F(CoreServices, FillForwardersSwapToSourceFirstAndInstallOwnedObjects) {
  // Has to run before a feature is installed. The arguments are target first, then source.
  EXPECT_FALSE(grid->FillCells(CGXRange(5, 1, 8, 1), CGXRange(1, 1, 4, 1))) << "no fill feature";
  auto* fill = new FillLog;
  grid->SetFillHandleImp(fill, TRUE);  // deleted with the grid (the sanitizer build checks)
  EXPECT_EQ(grid->m_pExcelLikeFillImp, fill);
  EXPECT_TRUE(grid->FillCells(CGXRange(5, 1, 8, 1), CGXRange(1, 1, 4, 1)));
  // FillCells got rows 5 to 8 first and rows 1 to 4 second; the feature receives them the other
  // way round.
  EXPECT_EQ(fill->source, CGXRange(1, 1, 4, 1));
  EXPECT_EQ(fill->target, CGXRange(5, 1, 8, 1));
  grid->SelectFilledRange(CGXRange(5, 1, 8, 1));
  EXPECT_EQ(fill->selected, CGXRange(5, 1, 8, 1));
}

TEST_F(CoreServices, PrintMarginsMoveEachSideInwards) {
  // Points at the live property array, so the four writes take effect without a setter.
  int* margins = grid->GetParam()->GetProperties()->m_nMargins;
  margins[0] = 10;  // bottom
  margins[1] = 20;  // left
  margins[2] = 30;  // top
  margins[3] = 40;  // right
  CPrintInfo info;
  info.m_rectDraw = CRect(0, 0, 1000, 800);
  grid->ApplyPrintMargins(nullptr, &info);
  // Left 0 + 20, top 0 + 30, right 1000 - 40 and bottom 800 - 10. Four different margins make a
  // mix-up of sides show.
  EXPECT_EQ(info.m_rectDraw, CRect(20, 30, 960, 790));
  grid->ApplyPrintMargins(nullptr, nullptr);  // no page: nothing to do
}

TEST_F(CoreServices, CurrentCellTextIsEmptyWithoutACurrentCell) {
  // Registered under the id the standard style names, so cells without their own control use it.
  grid->RegisterControl(grid->GetStandardStyle().GetControl(), new CountedControl(grid.get(), &deleted), TRUE);
  // Stored before the first check, so the empty text there comes from having no current cell and
  // not from an empty grid.
  grid->SetValueRange(CGXRange(2, 3), "Kindling");
  EXPECT_TRUE(grid->GetCurrentCellText().IsEmpty());
  // With the cell current, its text is the cell's.
  ASSERT_TRUE(grid->SetCurrentCell(2, 3));
  EXPECT_EQ(grid->GetCurrentCellText(), "Kindling");
}

class CountedPlugin : public CGXPluginComponent {
 public:
  explicit CountedPlugin(int* deleted) : deleted_(deleted) {}
  ~CountedPlugin() override { ++*deleted_; }
  BOOL HandleMessage(UINT, WPARAM, LPARAM, LRESULT*) override { return FALSE; }

 private:
  int* deleted_;
};

TEST_F(CoreServices, TheGridDeletesItsPlugins) {
  grid->AddPlugin(new CountedPlugin(&deleted));
  grid->AddPlugin(new CountedPlugin(&deleted));
  grid.reset();
  // Two plug-ins and a count of two: each is deleted exactly once.
  EXPECT_EQ(deleted, 2);
}

}  // namespace

namespace {

// Records the ranges marked for recalculation (the formula sheet relies on
// them to recalculate what depends on a changed cell).
class RecalcGrid : public CGXGridCore {
 public:
  // Records the range and doesn't call the base class.
  void MarkRangeRecalc(const CGXRange& range) override { marked.push_back(range); }
  std::vector<CGXRange> marked;
};

TEST(CoreStores, StoresMarkTheirCellsForRecalculationOnce) {
  automation::ResetWindows();
  GXInitLibrary(new CGXControlFactory);
  {
    // The inner scope destroys the grid before the library is initialised again with another
    // factory.
    RecalcGrid grid;
    grid.Initialize();
    grid.GetParam()->GetData()->StoreRowCount(10);
    grid.GetParam()->GetData()->StoreColCount(5);
    // Forgets ranges marked during set-up, so only the two stores below are compared.
    grid.marked.clear();
    EXPECT_TRUE(grid.StoreStyleRowCol(2, 3, &CGXStyle().SetValue("1"), 0, 0));
    EXPECT_TRUE(grid.SetValueRange(CGXRange(4, 1, 6, 2), "7", 0, 0));
    // The second range covers 3 rows by 2 columns. Marking cell by cell would give 1 + 6 = 7
    // entries instead of 2.
    EXPECT_EQ(grid.marked, (std::vector<CGXRange>{CGXRange(2, 3), CGXRange(4, 1, 6, 2)}))
        << "a range store marks its range once, not cell by cell";
    EXPECT_EQ(std::string(grid.GetCellValue(6, 2)), "7") << "stored through the cells' control";
  }
  GXInitLibrary(nullptr);
  automation::ClearResponder();
}

}  // namespace

namespace {

// A data object with formulas: recalculation runs and may leave an error.
class FormulaData : public CGXData {
 public:
  BOOL GetRecalcValue(ROWCOL, ROWCOL) override { return FALSE; }
  void Recalc(BOOL) override { ++recalcs; }
  // Leaves text untouched and returns FALSE while no error is set.
  BOOL GetError(CString& text) override {
    if (error.IsEmpty()) return FALSE;
    text = error;
    return TRUE;
  }
  // Counts only and keeps the error, so an error set by the test is still there to be read after a
  // recalculation.
  void ResetError() override { ++resets; }
  int recalcs = 0, resets = 0;
  CString error;
};

TEST(CoreRecalc, OnlyADataObjectWithFormulasIsRecalculatedAndRepainted) {
  automation::ResetWindows();
  GXInitLibrary(nullptr);
  CGXGridCore plain;
  plain.Initialize();
  plain.GetParam()->GetData()->StoreRowCount(3);
  plain.GetParam()->GetData()->StoreColCount(3);
  EXPECT_FALSE(plain.RecalcAndRedraw(TRUE, nullptr, TRUE)) << "plain data stops at once";

  auto* param = new CGXGridParam;
  auto* data = new FormulaData;
  data->StoreRowCount(3);
  data->StoreColCount(3);
  // The data is attached to the parameter object and initialised with it before the grid takes
  // that object over, and the grid is initialised last. The raw data pointer is then used to watch
  // the calls while the grid lives.
  param->SetData(data, TRUE);
  data->InitParam(param);
  CGXGridCore grid;
  grid.SetParam(param, TRUE);
  grid.Initialize();
  // Succeeds with the first argument FALSE, yet Recalc isn't called.
  EXPECT_TRUE(grid.RecalcAndRedraw(FALSE, nullptr, FALSE));
  EXPECT_EQ(data->recalcs, 0) << "not asked to recalculate";
  EXPECT_TRUE(grid.RecalcAndRedraw(TRUE, nullptr, FALSE));
  EXPECT_EQ(data->recalcs, 1);
  // Set directly on the data, so the next recalculation ends with an error to report: the result
  // turns FALSE and the message is copied to text.
  data->error = "Circular reference";
  CString text;
  EXPECT_FALSE(grid.RecalcAndRedraw(TRUE, &text, FALSE));
  EXPECT_EQ(std::string(text), "Circular reference");
  data->StoreRowCount(0);
  EXPECT_FALSE(grid.RecalcAndRedraw(TRUE, &text, FALSE)) << "no rows: nothing to do";
  automation::ClearResponder();
}

}  // namespace
