/*
 * Copies parameter objects and checks which parts become independent copies and which stay as the
 * target had them. Populate gives the source its own styles map, properties and data; after
 * CopyFrom the tests compare the target, then change the source to show that nothing is shared.
 * Properties are also copied alone, and a formula sheet must arrive as a formula sheet.
 */
#include <gtest/gtest.h>

#include "grid/core/GXAppData.h"
#include "grid/core/GXGridParam.h"
#include "grid/features/FeatureGrid.h"
#include "grid/formula/GXFormulaSheet.h"

namespace {

using gridtest::FeatureLibrary;

// A parameter object with its own styles map, properties and data.
void Populate(CGXGridParam& param, CGXData* data) {
  // Nothing here deletes the map, the properties or the data: the TRUE in each setter hands them
  // to the parameter object.
  auto* map = new CGXStylesMap;
  map->CreateStandardStyles();
  param.SetStylesMap(map, TRUE);
  auto* properties = new CGXProperties;
  properties->SetUserProperty(4711, CGXStyle("shown"));
  properties->m_nMargins[1] = 77;
  param.SetProperties(properties, TRUE);
  data->StoreRowCount(5);
  data->StoreColCount(3);
  CGXStyle value("one");
  data->StoreStyleRowCol(2, 2, &value, 0, 0);
  param.SetData(data, TRUE);
  param.m_nFrozenRows = 2;
  param.m_sSheetName = "Sheet A";
  param.m_CoveredCellsList.AddTail(new CGXRange(1, 1, 2, 2));
}

CString CellValue(const CGXData& data, ROWCOL row, ROWCOL col) {
  CGXStyle style;
  data.GetStyleRowCol(row, col, style, 0, 0);
  return style.GetValue();
}

TEST(ParamCopy, TheCopySharesNothingAndOwnsWhatWasMadeForIt) {
  FeatureLibrary library;
  CGXGridParam source, target;
  Populate(source, new CGXData);
  // The target gets values of its own first, since a field that is kept can only be told from a
  // copied one if the two objects differ.
  target.m_bFillOption = TRUE;
  target.m_nLastSortCol = 3;
  // Of these archived options, options5 and option10 must stay behind, while option11 and options9
  // go over.
  source.m_archived.options5[0] = source.m_archived.options5[1] = 1;
  source.m_archived.option10 = 9;
  source.m_archived.option11 = 4;
  source.m_archived.options9[2] = 5;
  target.CopyFrom(source);
  EXPECT_EQ(target.m_archived.options5[0] + target.m_archived.options5[1], 0) << "kept";
  EXPECT_EQ(target.m_archived.option10, 0) << "kept";
  EXPECT_EQ(target.m_archived.option11, 4) << "copied";
  EXPECT_EQ(target.m_archived.options9[2], 5) << "copied";

  ASSERT_NE(target.GetData(), nullptr);
  EXPECT_NE(target.GetData(), source.GetData());
  EXPECT_TRUE(target.m_bOwnData && target.m_bOwnStylesMap && target.m_bOwnProperties) << "no leaks";
  EXPECT_EQ(CellValue(*target.GetData(), 2, 2), "one");
  EXPECT_EQ(target.m_nFrozenRows, 2u);
  EXPECT_EQ(target.m_sSheetName, "Sheet A");
  EXPECT_EQ(target.m_CoveredCellsList.GetCount(), 1);
  EXPECT_EQ(target.GetProperties()->m_nMargins[1], 77);
  EXPECT_EQ(target.GetProperties()->GetUserProperty(4711).GetValue(), "shown");
  EXPECT_TRUE(target.m_bFillOption) << "fill options are not copied";
  EXPECT_EQ(target.m_nLastSortCol, 3u) << "nor is the last sort";

  // Changes to the source stay there.
  CGXStyle changed("two");
  // The source's cell and then its standard style are changed; data or a styles map held in common
  // would let either change show in the target.
  source.GetData()->StoreStyleRowCol(2, 2, &changed, 0, 0);
  CGXStyle* standard = nullptr;
  // The lookup yields a pointer to the entry in the map itself, so SetValue below changes the
  // source's style in place.
  ASSERT_TRUE(source.GetStylesMap()->LookupEntry(source.GetStylesMap()->m_wStyleStandard, standard));
  standard->SetValue("changed");
  const CGXStyle* copied = nullptr;
  ASSERT_TRUE(target.GetStylesMap()->LookupEntry(target.GetStylesMap()->m_wStyleStandard, copied));
  EXPECT_NE(copied->GetValue(), "changed");
  EXPECT_EQ(CellValue(*target.GetData(), 2, 2), "one");

  // A copy that cleared the target before reading the source would lose the cell here.
  target.CopyFrom(target);
  EXPECT_EQ(CellValue(*target.GetData(), 2, 2), "one") << "a copy into itself changes nothing";
}

TEST(ParamCopy, PropertiesKeepTheirOwnPageBreaksAndPrintOptions) {
  FeatureLibrary library;
  CGXProperties source, target;
  source.m_nMargins[0] = 12;
  source.m_awRowBreaks.Add(5);
  source.m_wPrintOptions[0] = 3;
  target.m_awColBreaks.Add(7);
  target.m_wPrintOptions[1] = 9;
  // Calls the copy operator directly, without parameter objects around the properties. The margin
  // goes over; the source's row break and print option do not, and the target's column break and
  // print option survive.
  GXGetAppData()->m_pParamCopyOperatorImp->CopyProperties(target, source);
  EXPECT_EQ(target.m_nMargins[0], 12);
  EXPECT_EQ(target.m_awRowBreaks.GetSize(), 0);
  ASSERT_EQ(target.m_awColBreaks.GetSize(), 1);
  EXPECT_EQ(target.m_awColBreaks[0], 7u);
  EXPECT_EQ(target.m_wPrintOptions[0], 0);
  EXPECT_EQ(target.m_wPrintOptions[1], 9);
}

TEST(ParamCopy, AFormulaSheetCopiesIntoAFormulaSheet) {
  FeatureLibrary library;
  CGXGridParam source, target;
  auto* sheet = new CGXFormulaSheet;
  // The source owns the sheet from here on; the pointer stays usable as long as source holds it.
  Populate(source, sheet);
  ASSERT_TRUE(sheet->StoreNumber(1, 1, 4));
  // A1 is row 1, column 1, which holds 4, so the formula shows 4 * 3 = 12.
  ASSERT_TRUE(sheet->StoreFormula(1, 2, "=A1*3"));
  sheet->Recalculate(TRUE);
  target.CopyFrom(source);
  // The cast fails if the copy was made as plain data instead of with the type of the source's
  // sheet.
  auto* copy = dynamic_cast<CGXFormulaSheet*>(target.GetData());
  ASSERT_NE(copy, nullptr);
  CString shown;
  copy->FetchDisplayText(1, 2, shown);
  EXPECT_EQ(shown, "12");
}

}  // namespace
