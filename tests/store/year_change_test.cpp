// A change of the books looks at the year's folder before every write: no
// look stands for a later one, whatever came between, and a look that fails
// is told as the failure it is, not as a folder moved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/Messages.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "platform/base/NoLinkOpen.h"
#include "platform/testing/Automation.h"
#include "store/BoxesShown.h"
#include "store/DiskFlush.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/YearChange.h"

namespace fs = std::filesystem;

namespace {

using fixture::FiscalYear;

// What may come between two looks of one change; `away` moves the year's
// folder, at the moment the treasurer (or the disk) gives it the time to go.
struct Between {
  const char* what;
  std::function<void(const std::function<void()>& away)> run;
};

const Between kBetween[] = {
    {"nothing the program sees", [](const std::function<void()>& away) { away(); }},
    {"a box answered",
     [](const std::function<void()>& away) {
       automation::SetResponder([&](const automation::ModalInfo&) {
         away();
         return IDOK;
       });
       DispMessage("Saved", MSG_INFORMATION);
     }},
    {"a question answered",
     [](const std::function<void()>& away) {
       automation::SetResponder([&](const automation::ModalInfo&) {
         away();
         return ANSWER_YES;
       });
       AskQuestion("Go on", ANSWER_YES, 0);
     }},
    {"a box during which a read of the year looks",
     [](const std::function<void()>& away) {
       automation::SetResponder([&](const automation::ModalInfo&) {
         // A read's own look, made inside the box, before the folder goes.
         EXPECT_EQ(OpenReserveFile(), 1);
         CloseReserveFile();
         away();
         return IDOK;
       });
       DispMessage("Saved", MSG_INFORMATION);
     }},
    {"a point a test holds the program at",
     [](const std::function<void()>& away) {
       SetStopPointHook([&](const char*) { away(); });
       StopPoint("held");
       SetStopPointHook(nullptr);
     }},
    {"a flush of the disk",
     [](const std::function<void()>& away) {
       const int fd = ::open(AcctPath, O_RDONLY | O_CLOEXEC);
       ASSERT_GE(fd, 0);
       EXPECT_TRUE(FlushToDisk(fd));
       ::close(fd);
       away();
     }},
};

TEST(YearChange, NoLookStandsForALaterWriteWhateverCameBetween) {
  for (const Between& between : kBetween) {
    SCOPED_TRACE(between.what);
    FiscalYear fy;
    const std::string moved = fy.folder() + ".moved";
    std::optional<YearChange> change(std::in_place);
    ASSERT_TRUE(change->Look());
    between.run([&] { fs::rename(fy.folder(), moved); });
    automation::ClearResponder();
    std::string told = ShownWhile([&] {
      const Outcome there = change->Look();
      EXPECT_FALSE(there);
      EXPECT_NE(there.Text().find("is not there: it was moved"), std::string::npos) << there.Text();
      EXPECT_EQ(change->Writable(), nullptr);
    });
    // Told once the change ends, not at its look.
    EXPECT_EQ(told, "");
    told = ShownWhile([&] { change.reset(); });
    EXPECT_NE(told.find("is not there: it was moved"), std::string::npos) << told;
    fs::rename(moved, fy.folder());
  }
}

// The look's own call failing (the disk answering EIO, no room for the
// kernel's own needs) says so, with the books as they were: it is not a
// folder that is another one under its name, which a second look that
// works would make of it.
TEST(YearChange, ALookThatFailsIsToldAsFailedAndThePostingWritesNothing) {
  for (const int error : {EIO, ENOSPC, ENOMEM}) {
    SCOPED_TRACE(std::strerror(error));
    FiscalYear fy;
    const std::map<std::string, std::string> before = file_tree::TreeOf(fy.folder());
    auto d = std::make_unique<TransactionDetail>();
    fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 2500, "D1", "Dues");
    d->lines[0].account = 520;
    d->lines[0].amount = 2500;
    d->lines[0].factor = 1;
    // The look before the journal's bytes fails once; every later open
    // works, as after a disk's passing failure.
    SetStopPointHook([&](const char* what) {
      if (std::strstr(what, ".jnl") != nullptr) SetNoLinkOpenFailure(error, 1);
    });
    int posted = -1;
    const std::string shown =
        ShownWhile([&] { posted = AddTransaction(&d->transaction, d->lines, d->splits, d->shares); });
    SetStopPointHook(nullptr);
    SetNoLinkOpenFailure(0);
    EXPECT_EQ(posted, 0);
    const std::string words = std::string("could not be looked at: ") + std::strerror(error);
    EXPECT_NE(shown.find(fy.folder() + " " + words), std::string::npos) << shown;
    EXPECT_EQ(shown.find("another folder under that name"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("could not be made final"), std::string::npos) << shown;
    CloseDataFiles();
    EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == before)
        << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(fy.folder()), before));
  }
}

}  // namespace
