/*
 * Starts the grid library and checks which feature objects it creates, and in what order, for the
 * application and then for a single grid. The expected lists are written in creation order from
 * the feature slots and reversed to match the auto-delete lists. Library state is shared by the
 * process, so the test shuts the library down before each start and brings it up again at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXGridCore.h"
#include "grid/features/GXDateTimeImp.h"
#include "grid/features/GXFeatureRegistrars.h"
#include "platform/testing/Automation.h"

namespace {

// Addresses as the auto-delete lists record them (the objects themselves).
template <class... T>
std::vector<const void*> Objects(T*... objects) {
  // The cast yields the address of the complete object, which can differ from the slot's pointer
  // when a class has several bases.
  return {dynamic_cast<const void*>(objects)...};
}

// The auto-delete lists hold the latest object at the front, so what was made in order a, b, c is
// expected as c, b, a.
std::vector<const void*> NewestFirst(std::vector<const void*> made) {
  return std::vector<const void*>(made.rbegin(), made.rend());
}

// The program's start-up path: GXInit makes the control factory, which
// switches the application-wide features on as its last step, and every
// grid built then gets its own features, in the factory's order and with
// what each brings along.
// Notes what the library had set up when its features were switched on.
class RecordingFactory : public CGXControlFactory {
 public:
  void EnableAppFeatures() override {
    // Must be noted before the base class call, to catch the state at the moment the features are
    // switched on.
    textsLoaded = !GXGetAppData()->m_texts[30].IsEmpty();
    CGXControlFactory::EnableAppFeatures();
  }
  // Static, so the test can read it without keeping hold of the factory it handed over.
  static inline bool textsLoaded = false;
};

TEST(FeatureRegistration, StartUpSwitchesTheFeaturesOnInOrder) {
  automation::ResetWindows();
  GXTerminate();
  CGXAppData* app = GXGetAppData();
  // Emptied first, so text found there by the factory can only come from this start.
  app->m_texts[30].Empty();
  GXInitLibrary(new RecordingFactory);
  EXPECT_TRUE(RecordingFactory::textsLoaded) << "the features come last";
  GXTerminate();
  GXInit(0x600, nullptr, nullptr);
  // Document serialization brings the span-cell and delayed-range pools.
  EXPECT_EQ(app->GetAutoDeleteObjects(),
            NewestFirst(Objects(app->m_pPrintDeviceImp, app->m_pStyleCompareSubsetImp, app->m_pStyleSerializeImp,
                                app->m_pSerializeQVX5Imp, app->m_pGridProfileImp, app->m_pDocSerializeImp,
                                app->m_pSpanCellPoolImp, app->m_pDelayedRangePoolImp,
                                app->m_pParamCopyOperatorImp, app->m_pDrawRotatedTextImp,
                                app->m_pNumberFormattingImp, app->m_pDateTimeImp, app->m_pSortMoveDataImp,
                                app->m_pDataCopyMoveCellsImp, app->m_pLongOperationImp,
                                app->m_pCoveredCellPoolImp)));
  // The list comparison shows that an object is there, not its class, which is checked here.
  EXPECT_NE(dynamic_cast<CGXOleDateTimeImp*>(app->m_pDateTimeImp), nullptr) << "the OLE variant comes first";
  EXPECT_NE(app->m_pSortMoveDataImp, nullptr) << "before any grid exists";
  EXPECT_NE(app->m_pDataCopyMoveCellsImp, nullptr) << "before any grid exists";
  // A copy to compare with later, after a grid has been built.
  const std::vector<const void*> appObjects = app->GetAutoDeleteObjects();
  CGXAbstractLongOperationImp* longOp = app->m_pLongOperationImp;
  GXEnableLongOperation();
  EXPECT_EQ(app->m_pLongOperationImp, longOp) << "a second call keeps the object";
  {
    // The block ends the grid's life before the checks that follow it.
    CGXGridCore grid;
    grid.Initialize();
    EXPECT_EQ(grid.GetAutoDeleteObjects(),
              NewestFirst(Objects(grid.m_pFindReplaceImp, grid.m_pHideCellsImp, grid.m_pResizeToFitImp,
                                  grid.m_pCalcSizeImp, grid.m_pUpdateHintImp, grid.m_pCommandFactory,
                                  grid.m_pSortImp, grid.m_pOldDrawingImp, grid.m_pCoveredCellsImp,
                                  grid.m_pDrawSpannedCellsImp, grid.m_pMergeCellsImp, grid.m_pFloatCellsImp,
                                  grid.m_pPrintImp, grid.m_pUserSelectRangeImp, grid.m_pExcelLikeFrameImp,
                                  grid.m_pUserDragSelectRangeImp, grid.m_pMoveRowsColsImp,
                                  grid.m_pUserResizeCellsImp, grid.m_pOptimizedUpdateImp,
                                  grid.m_pMarkEditHeaderImp, grid.m_pFreezeMenuHelperImp,
                                  grid.m_pDirectCopyMoveCellsImp, grid.m_pTextDataExchangeImp,
                                  grid.m_pStyleDataExchangeImp, grid.m_pCutPasteImp, grid.m_pClearCellsImp,
                                  grid.m_pExcelLikeFillImp)));
    // An empty slot would appear as null in both lists and compare equal, so nulls are ruled out
    // separately.
    for (const void* object : grid.GetAutoDeleteObjects()) EXPECT_NE(object, nullptr);
    EXPECT_NE(grid.m_pAutoScrollPlugin, nullptr) << "a plug-in, on the grid's plug-in list";
    // Two slots share one object, which is why the list above names just m_pSortImp.
    EXPECT_EQ(dynamic_cast<const void*>(grid.m_pSortClickImp), dynamic_cast<const void*>(grid.m_pSortImp));
    EXPECT_NE(grid.GetParam()->m_pCoveredCellPool, nullptr);
    EXPECT_EQ(app->GetAutoDeleteObjects(), appObjects) << "a grid adds no application-wide object";
  }
  // Destroying a grid leaves the application-wide objects for the others.
  EXPECT_EQ(app->m_pLongOperationImp, longOp);
  GXTerminate();
  EXPECT_EQ(app->m_pLongOperationImp, nullptr) << "the slot empties with its object";
  // Leaves the library running for tests that follow in the same process.
  GXInitLibrary();
}

}  // namespace
