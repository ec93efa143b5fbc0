// The import's tests that run File > Import over a sibling folder as a
// treasurer would: every deletion confirmed (Yes To All) and the report
// declined, with the boxes shown kept.
#pragma once

#include <string>
#include <vector>

#include "ExchangeTest.h"
#include "SiblingFiles.h"
#include "exchange/ImportMembers.h"
#include "platform/testing/Automation.h"
#include "reports/RptDriver.h"

class ImportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    folder_ = sibling::Folder(home_ + "/sibling");
    ClearRptRegistry();
    RegisterRptBuilder(27, [](RptContext*) { return 0; });
  }
  void TearDown() override {
    automation::ClearResponder();
    ClearRptRegistry();
    ExchangeTest::TearDown();
  }
  std::vector<automation::ModalInfo> Import(int adults = 1) {
    automation::ClearResponder();
    std::vector<automation::ModalInfo> boxes;
    automation::SetResponder([&boxes](const automation::ModalInfo& info) {
      boxes.push_back(info);
      return info.text.find("Confirm delete") == 0 ? ANSWER_YESTOALL
             : info.text.find("Import complete.") == 0 ? ANSWER_NO
                                                       : IDOK;
    });
    ImportMembers(folder_.Path().c_str(), adults);
    automation::ClearResponder();
    return boxes;
  }

  sibling::Folder folder_{""};
};
