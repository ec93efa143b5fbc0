// A Reserve Allocation typed in the reserve allocation register (900), in
// the form and in the grid, its shares in the passbook split dialog (of
// the transaction, or of a line of its support split dialog), after
// a later year was made from the year: the later year opened with the
// members' reserves as the year closed them, so each allocation is told,
// naming Anna's reserve with what the later year opened it at and what the
// year now closes it at, whether it moves the reserve's balance or only
// the members' reserves (an allocation of 0.00 that gives one member's
// reserve to the unit's share, or to another member).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Money.h"
#include "common/Question.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/MemberReserves.h"

namespace {

using namespace typing;

class LaterYearToldTest : public ScreenTest {};

// The loaded FY08 listed, and FY09 after it, made from it and listed as a
// rollover makes and lists it.
void ListTheLaterYear(const fixture::FiscalYear& fy) {
  const std::string later = fy.home() + "/fy2009";
  fixture::MakeYearRolledFrom(fy.folder(), later);
  for (const auto& [year, folder] : {std::pair<const char*, std::string>{"2008", fy.folder()}, {"2009", later}}) {
    FiscalYearNode* node = FindYearNode(year, 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
  }
  ASSERT_EQ(SortYearList(), 1);
}

// What Anna (Smith) holds in the camp reserve 710.
LONG AnnasReserve() {
  std::vector<MemberReserve> held;
  EXPECT_EQ(MemberReservesOf(fixture::kAnna, &held), 1);
  LONG amount = 0;
  for (const MemberReserve& r : held)
    if (r.account == 710) amount += r.amount;
  return amount;
}

TEST_F(LaterYearToldTest, EveryReserveAllocationIsToldInTheFormAndTheGrid) {
  const struct {
    const char* what;
    Entry allocation;
    LONG annaMoves;
  } rows[] = {
      {"0.00, Anna's reserve to the unit's share",
       {"Release", 900, "Allocation", "0.00", "710", nullptr, {{"Smith", IDC_PBS_ACCT0, "-30.00"}}}, -3000},
      {"0.00, 10.00 of Anna's reserve to Ben's",
       {"Move", 900, "Allocation", "0.00", "710", nullptr,
        {{"Smith", IDC_PBS_ACCT0, "-10.00"}, {"Jones", IDC_PBS_ACCT0, "10.00"}}},
       -1000},
      {"0.00 split over two support lines, 10.00 of Anna's reserve to Ben's on the first",
       {"Split", 900, "Allocation", "0.00", "Split", nullptr, {}, "",
        {{"710", "0.00", nullptr, {{"Smith", IDC_PBS_ACCT0, "-10.00"}, {"Jones", IDC_PBS_ACCT0, "10.00"}}},
         {"710", "0.00"}}},
       -1000},
      {"-30.00, Anna's reserve taken out of 710",
       {"Out", 900, "Allocation", "-30.00", "710", nullptr, {{"Smith", IDC_PBS_ACCT0, "-30.00"}}}, -3000},
  };
  for (const bool form : {true, false})
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.what) + (form ? ", in the form" : ", in the grid"));
      fixture::FiscalYear fy;
      ResetXferDefaults();
      ListTheLaterYear(fy);
      const LONG anna = AnnasReserve();
      // Told once, naming Anna's reserve with both years' figures.
      const std::string annas = "\n- Anna Smith's reserve in 710: FY09 opens it at " + std::string(FormatCents(anna)) +
                                ", FY08 now closes it at " + FormatCents(anna + r.annaMoves) + "\n";
      int told = 0;
      automation::SetResponder([&](const automation::ModalInfo& info) -> int {
        if (info.text.find("FY09 opens with FY08's closing figures") != std::string::npos) {
          ++told;
          EXPECT_NE(info.text.find(annas), std::string::npos) << info.text;
        }
        return info.caption == "Question" ? ANSWER_NO : IDOK;
      });
      EXPECT_EQ(form ? RunFormOn(900, [&](HWND h) {
        FormType(h, r.allocation, "");
        ClickOn(h, IDC_TRN_POST);
      })
                     : RunGridOn(900, [&](HWND h) {
                         GridType(h, r.allocation, "");
                         ClickOn(h, IDC_TRG_SAVE);
                       }),
                IDOK);
      automation::ClearResponder();
      EXPECT_EQ(AnnasReserve(), anna + r.annaMoves);
      EXPECT_EQ(told, 1);
      FreeYearList();
    }
}

}  // namespace
