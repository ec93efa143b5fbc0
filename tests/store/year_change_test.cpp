// A change of the books looks at the year's folder before every write: no
// look stands for a later one, whatever came between.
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

}  // namespace
