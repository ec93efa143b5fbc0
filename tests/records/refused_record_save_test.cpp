// A record dialog's save refused because the books cannot be reached is
// told once as the save refused, in words that say only what the program
// knows (the folder the year was opened from is not the one under its
// name now: a stick pulled and plugged back looks so), and the dialog
// stays open on the changes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "records/AcctDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"

namespace {

namespace fs = std::filesystem;

class RefusedRecordSaveTest : public RecordDialogTest {
 protected:
  fixture::FiscalYear fy;
};

TEST_F(RefusedRecordSaveTest, ARecordsSaveRefusedForTheBooksFolderIsToldAsTheSaveRefused) {
  failing_calls::Watch(fs::path(fy.folder()).parent_path().string());
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(710, &pos), 1);
  std::vector<std::string> boxes;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.kind == "messagebox") boxes.push_back(info.text);
    return info.caption == "Question" ? static_cast<int>(ANSWER_NO) : IDOK;
  });
  const int result = RunRecordDlg<CAcctDlg>("Account Information", &pos, false, [&](HWND h) {
    SetField(h, IDC_ACCT_NAME, "Camp Fund");
    // The stick pulled and plugged back: another folder under the name, and
    // what the program holds of the old one no longer reads.
    fs::rename(fy.folder(), fy.folder() + ".before");
    fs::copy(fy.folder() + ".before", fy.folder(), fs::copy_options::recursive);
    failing_calls::ArmOn("openat", fs::path(ReservePath).filename().string(), EIO, 0);
    Click(h, IDOK);
    failing_calls::Disarm();
    Click(h, IDCANCEL);
  });
  failing_calls::Watch("");
  EXPECT_EQ(result, IDCANCEL) << "the dialog ended as if saved";
  ASSERT_FALSE(boxes.empty()) << "not told";
  EXPECT_EQ(boxes.front().rfind("The account's changes were not saved: its folder " + fy.folder() +
                                    " is not the one the year was opened from",
                                0),
            0u)
      << boxes.front();
  EXPECT_EQ(boxes.size(), 1u) << boxes.back();
  fs::remove_all(fy.folder() + ".before");
}

// While a change saved in the journal waits (its records not all in the
// books' files, the disk still failing), a record dialog's save is
// refused in one box led by the record it did not save, and the dialog
// stays open on the changes.
TEST_F(RefusedRecordSaveTest, WhileAChangeWaitsARecordsSaveIsToldAsThatRecordNotSaved) {
  std::vector<std::string> boxes;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.kind == "messagebox") boxes.push_back(info.text);
    return info.caption == "Question" ? static_cast<int>(ANSWER_NO) : IDOK;
  });
  ASSERT_EQ(fixture::PostDuesTheDiskDoesNotTake(fy, false), 1);
  boxes.clear();
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(710, &pos), 1);
  const int result = RunRecordDlg<CAcctDlg>("Account Information", &pos, false, [&](HWND h) {
    SetField(h, IDC_ACCT_NAME, "Camp Fund");
    Click(h, IDOK);
    Click(h, IDCANCEL);
  });
  automation::ClearResponder();
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(result, IDCANCEL) << "the dialog ended as if saved";
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0].rfind("The account's changes were not saved: the change saved before it", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[0].find("Failed"), std::string::npos) << boxes[0];
}

}  // namespace
