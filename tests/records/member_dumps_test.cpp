// The hidden Log dumps of the scout, schedule and equipment lists: a header
// and one CR LF line per record of the file, deleted rows included.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "RecordsTestUtil.h"
#include "common/TempFolder.h"
#include "records/EquipMgmtDlg.h"
#include "records/LogDump.h"
#include "records/MemberMgmtDlgs.h"
#include "records/SchMgmtDlg.h"
#include "res/resource.h"
#include "store/Fixture.h"

namespace {

// Runs three management lists in turn, sends each its Log command and checks the text its viewer
// shows. A case names the list and viewer captions, the dump's file, its header and one expected
// line. The text is read while the viewer is open, and compared after the list has closed.
class MemberDumpsTest : public RecordDialogTest {
 protected:
  void SetUp() override {
    RecordDialogTest::SetUp();
    // The fixture is a member, built before SetUp runs, so its home folder is already known here.
    std::snprintf(TempFolder, sizeof TempFolder, "%s", fy.home().c_str());
  }
  fixture::FiscalYear fy;
};

TEST_F(MemberDumpsTest, EachListDumpsItsFileThroughTheViewer) {
  const struct {
    const char* list;
    std::function<void()> run;
    const char* viewer;
    const char* file;
    const char* header;
    // The schedule's line runs on to its CR LF, so it also proves that the columns after the
    // frequency are blank.
    const char* line;
  } cases[] = {
      {"Scout Information (", [] { CScoutMgmtDlg d; d.DoModal(); }, "Members", "memlog.txt",
       "Row  Del Typ Pbk Sel FName       LName           Subunit                        Phone",
       "   0   0   0   1   0 Anna        Smith           Eagles"},
      {"Schedule Management", RunScheduleManagement, "Schedules", "schedlog.txt",
       "Row Del AcctID Name                      Freq  Date1    Date2    Date     Amount\r\n",
       "  0   0   599  Monthly Dues                M                   \r\n"},
      {"Equipment Management", [] { CEquipMgmtDlg d; d.DoModal(); }, "Equipment", "equiplog.txt",
       "Row Del InvID  Qty Descrip              DatePurch DateRem Price    OpenVal",
       "  0   0     12   1 Tent                 20070510             15000    15000    12000 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text;
    Drive(c.list, [&](HWND h) {
      // Set up before the command is sent, because the viewer opens while that command is handled.
      automation::OnDialog(c.viewer, [&](HWND viewer) { text = FieldText(viewer, IDC_TEXTVIEW_TEXT); }, IDCANCEL);
      Press(h, IDC_REC_LOG);  // hidden and disabled: only its command reaches the dump
      Click(h, IDCANCEL);
    }, c.run);
    // A search back from position 0 can match only at the start, so the header must open the text,
    // while the line may stand anywhere.
    EXPECT_EQ(text.rfind(c.header, 0), 0u) << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    // The dump's file must be gone once the list has closed.
    EXPECT_FALSE(std::filesystem::exists(LogDumpPath(c.file)));
  }
}

}  // namespace
