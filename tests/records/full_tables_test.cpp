// A full table offers no addition: its management list has no Add, and an
// information dialog opened to add has neither OK nor Apply.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RecordsTestUtil.h"
#include "common/TempFolder.h"
#include "records/AcctDlg.h"
#include "records/AcctMgmtDlg.h"
#include "records/EquipDlg.h"
#include "records/EquipMgmtDlg.h"
#include "records/FriendDlg.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"

namespace {

// Checks for accounts, friends and equipment that the buttons for adding follow the table's free
// count. Each case pairs a pointer to that count with callables that run the list and the
// information dialog; the test sets the count, runs both and compares the buttons seen.
class FullTablesTest : public RecordDialogTest {
 protected:
  fixture::FiscalYear fy;
};

template <class Dlg>
std::function<void(std::function<void(HWND)>)> Info(const char* caption) {
  // Captures the pointer, not the text, so the caption must outlive the callable, as the literals
  // passed below do.
  return [caption](std::function<void(HWND)> script) {
    int pos = -1;
    RunRecordDlg<Dlg>(caption, &pos, true, std::move(script));
  };
}

template <class Dlg>
std::function<void()> List() {
  return [] {
    Dlg dlg;
    dlg.DoModal();
  };
}

TEST_F(FullTablesTest, AFullTableOffersNoAddition) {
  std::snprintf(TempFolder, sizeof TempFolder, "%s", fy.home().c_str());
  const struct {
    int* freeCount;
    const char* listCaption;
    std::function<void()> list;
    const char* infoCaption;
    std::function<void(std::function<void(HWND)>)> info;
  } cases[] = {
      {&AcctTable.freeCount, "Account Management", List<CAcctMgmtDlg>(), "Account Information",
       Info<CAcctDlg>("Account Information")},
      {&FriendTable.freeCount, "Friend Management", List<CFriendListDlg>(), "Friend-of-Scouting Information",
       Info<CFriendDlg>("Friend-of-Scouting Information")},
      {&EquipTable.freeCount, "Equipment Management", List<CEquipMgmtDlg>(), "Equipment Information",
       Info<CEquipDlg>("Equipment Information")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listCaption);
    const int saved = *c.freeCount;
    // Both sides of the limit: with 1 free all three buttons must be enabled, with 0 all disabled.
    for (int free : {1, 0}) {
      *c.freeCount = free;
      // Reset to false on each pass, so a script that never ran fails at 1 free.
      bool add = false, ok = false, apply = false;
      Drive(c.listCaption, [&](HWND h) {
        add = Enabled(h, IDC_REC_ADD);
        Click(h, IDCANCEL);
      }, c.list);
      c.info([&](HWND h) {
        ok = Enabled(h, IDOK);
        apply = Enabled(h, IDC_REC_APPLY);
        Click(h, IDCANCEL);
      });
      // EXPECT, since a failing ASSERT would leave the test before the count is put back.
      EXPECT_EQ(add, free > 0) << free;
      EXPECT_EQ(ok, free > 0) << free;
      EXPECT_EQ(apply, free > 0) << free;
    }
    *c.freeCount = saved;
  }
}

}  // namespace
