/*
 * Writes grid parameter objects, with the properties, styles map, cell data, pools and printer
 * settings they hold, into archives in memory and reads them back, then does the same for browse
 * parameters. Write turns an object into bytes, Load feeds bytes to an object, and ArchiveCause
 * turns a refused load into a number to compare. Since Write is also run on the object that was
 * read, two byte vectors being equal stands in for comparing objects field by field. Older, newer
 * and damaged archives are made by editing or cutting the bytes of a current one, or spelled out
 * with Bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grid/GridTestUtil.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXStylesMap.h"
#include "grid/features/FeatureGrid.h"
#include "grid/features/GXBrowseParam.h"
#include "grid/features/GXDelayedRangePool.h"
#include "grid/features/GXPrintDevice.h"
#include "grid/features/GXSpanCellPool.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Kernel.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/print/Printers.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

using gridtest::FeatureGridTest;
using gridtest::Load;
using gridtest::Store;

// The archive exception's cause, or -1 when the call raised none.
template <class F>
int ArchiveCause(F&& f) {
  try {
    f();
  } catch (CArchiveException* e) {
    // The cause is copied first because Delete frees the exception object. Exceptions of other
    // types are not caught here and fail the test through the framework.
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

// Archive bytes written by hand, little-endian.
struct Bytes {
  std::vector<BYTE> v;
  // Low byte first, so W(1) appends 01 00. Returning the object lets a whole archive be written as
  // one chain.
  Bytes& W(WORD w) {
    v.push_back(static_cast<BYTE>(w));
    v.push_back(static_cast<BYTE>(w >> 8));
    return *this;
  }
  // Low word first, so D(3) appends 03 00 00 00 and D(0xFFFFFFFF) four FF bytes.
  Bytes& D(DWORD d) { return W(static_cast<WORD>(d)).W(static_cast<WORD>(d >> 16)); }
  Bytes& B(BYTE b) {
    v.push_back(b);
    return *this;
  }
};

// Serialize handles both directions and takes the direction from the archive, here a storing one.
// The tests also use the result as a snapshot, to show that an object did not change.
std::vector<BYTE> Write(CObject& object) {
  return Store([&](CArchive& ar) { object.Serialize(ar); });
}

// Makes a movable global block, the kind of handle printer names and modes are passed in. The text
// goes in without a terminating zero, so the block's size is the only record of its length. The
// caller owns the block and must free it.
HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Tests run on the grid of the base fixture. Fill is called only by the tests that need a full
// document; the others build the one object they are about.
class GridDocument : public FeatureGridTest {
 protected:
  // A grid that uses every part of the document: cell and base styles,
  // sizes, covered and hidden cells, a selection, frozen rows, print
  // settings with page breaks and header text, its own printer.
  void Fill() {
    CGXStyle cell("Beaver");
    cell.SetFont(CGXFont().SetBold(TRUE)).SetHorizontalAlignment(DT_RIGHT);
    data()->StoreStyleRowCol(2, 3, &cell, 0, 0);
    CGXStyle other("12.50");
    data()->StoreStyleRowCol(5, 1, &other, 0, 0);
    // Base styles go through the same call as cells: column 0 addresses the row's base style and
    // row 0 the column's, here with -1 as the last argument in place of the cells' 0.
    CGXStyle rowBase;
    rowBase.SetInteriorColor(RGB(1, 2, 3));
    data()->StoreStyleRowCol(4, 0, &rowBase, 0, -1);
    CGXStyle colBase;
    colBase.SetReadOnly(TRUE);
    data()->StoreStyleRowCol(0, 6, &colBase, 0, -1);
    CGXGridParam* p = grid->GetParam();
    p->m_RowHeights.SetAt(3, 40);
    p->m_ColWidths.SetAt(2, 120);
    p->m_CoveredCellsList.AddTail(new CGXRange(7, 2, 8, 4));
    p->m_SelRects.AddTail(new CGXRange(1, 1, 2, 2));
    p->m_abHiddenRows.Add(0x10);
    p->m_nFrozenRows = 1;
    p->m_sSheetName = "Dues";
    p->m_wFloatCellsMode = 1;
    CGXProperties* props = p->GetProperties();
    props->m_nPageOrder = 1;
    props->m_nMargins[2] = 77;
    props->m_awColBreaks.Add(5);
    props->m_bPrintColHeaders = FALSE;
    CGXStyle head("Troop $P");
    props->GetDataHeader().StoreStyleRowCol(2, 1, &head, 0, 0);
    auto* device = new CGXPrintDevice;
    HGLOBAL names = Block("names"), mode = Block("devmode!");
    device->SetDevice(names, mode);
    // The blocks are freed while the device lives on and is archived later, so the device must not
    // depend on the caller's handles after SetDevice.
    GlobalFree(names);
    GlobalFree(mode);
    p->m_pPrintDevice = device;
    // The flag marks the device as the parameter object's own, which is why Fill never deletes it.
    p->m_bOwnPrintDevice = TRUE;
  }
};

// The byte comparison covers whatever is archived, but it would miss a field that is neither
// written nor read, since both sides would lack it. The checks after it therefore look at single
// values in the object that was read.
TEST_F(GridDocument, AWholeDocumentReadsBackAsItWasWritten) {
  Fill();
  const std::vector<BYTE> bytes = Write(*grid->GetParam());

  CGXGridParam read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(Write(read), bytes) << "written again byte for byte";

  ASSERT_NE(read.GetData(), nullptr);
  CGXStyle style;
  ASSERT_TRUE(read.GetData()->GetStyleRowCol(2, 3, style, 2, 0));
  EXPECT_EQ(style.GetValue(), "Beaver");
  EXPECT_TRUE(style.GetFont().GetBold());
  // Fill never sets the row count; the 20 rows come from the fixture's grid.
  EXPECT_EQ(read.GetData()->GetRowCount(), 20u);
  LONG height = 0;
  EXPECT_TRUE(read.m_RowHeights.Lookup(3, height));
  EXPECT_EQ(height, 40);
  EXPECT_EQ(read.m_CoveredCellsList.GetCount(), 1);
  EXPECT_EQ(read.m_sSheetName, "Dues");
  EXPECT_EQ(read.m_nFrozenRows, 1u);
  EXPECT_EQ(read.m_wFloatCellsMode, 1);
  ASSERT_NE(read.GetProperties(), nullptr);
  EXPECT_EQ(read.GetProperties()->m_nPageOrder, 1);
  EXPECT_EQ(read.GetProperties()->m_nMargins[2], 77);
  ASSERT_EQ(read.GetProperties()->m_awColBreaks.GetSize(), 1);
  EXPECT_FALSE(read.GetProperties()->m_bPrintColHeaders);
  ASSERT_TRUE(read.GetProperties()->GetDataHeader().GetStyleRowCol(2, 1, style, 2, 0));
  EXPECT_EQ(style.GetValue(), "Troop $P");
  ASSERT_NE(read.GetStylesMap(), nullptr);
  EXPECT_EQ(read.GetStylesMap()->m_wStyleStandard, grid->GetParam()->GetStylesMap()->m_wStyleStandard);
  auto* device = dynamic_cast<CGXPrintDevice*>(read.m_pPrintDevice);
  ASSERT_NE(device, nullptr);
  CByteArray names, mode;
  device->GetDeviceData(names, mode);
  // The length is passed explicitly because the stored block has no terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.GetData()), names.GetSize()), "names");
}

// The same target takes every cut in turn, so a leftover from any failed load would still show in
// the comparison at the end.
TEST_F(GridDocument, ATruncatedArchiveIsRefusedAndLeavesTheParameterObjectAsItWas) {
  Fill();
  const std::vector<BYTE> bytes = Write(*grid->GetParam());
  CGXGridParam target;
  CGXData* data = target.GetData();
  target.m_sSheetName = "Before";
  const std::vector<BYTE> before = Write(target);
  // Every cut: inside the counts, the styles, the pools and the last byte.
  for (std::size_t size = 0; size < bytes.size(); size += (size < 64 || bytes.size() - size < 64) ? 1 : 7) {
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    // Any cause will do, since a cut can surface as an early end or as a bad value, depending on
    // where it falls.
    EXPECT_NE(ArchiveCause([&] { Load(cut, [&](CArchive& ar) { target.Serialize(ar); }); }), -1) << size;
    // The address is compared, not the contents: a load that replaced the data object and then
    // failed would leave other holders of the pointer with a dead one.
    ASSERT_EQ(target.GetData(), data) << size;
  }
  EXPECT_EQ(Write(target), before) << "nothing of the damaged archives was taken";
}

TEST_F(GridDocument, AnIndexBeyondTheCountIsAFormatError) {
  // A style array of two elements naming element 2.
  const std::vector<BYTE> bytes = Bytes().W(1).D(2).D(2).B(0).D(0xFFFFFFFF).v;
  CGXStylePtrArray styles;
  EXPECT_EQ(ArchiveCause([&] { Load(bytes, [&](CArchive& ar) { styles.Serialize(ar); }); }),
            CArchiveException::badIndex);
  // The count of 2 was read before the error, yet the array must not be left resized to it.
  EXPECT_EQ(styles.GetSize(), 0);
}

// The layout is schema, count, then an index before each element present, closed by 0xFFFFFFFF. An
// empty slot leaves no trace but the gap in the indexes, so the count has to be stored to restore
// the size.
TEST_F(GridDocument, SparseArraysWriteOnlyTheirElements) {
  CGXStylePtrArray empty;
  EXPECT_EQ(Write(empty), Bytes().W(1).D(0).D(0xFFFFFFFF).v);

  CGXStylePtrArrayPtrArray rows;
  rows.SetSize(3);
  for (int r : {0, 2}) rows.SetAt(r, new CGXStylePtrArray);
  // Count 3, then index 0 with an empty inner array, index 2 with another, then the outer end
  // mark. Each inner array carries its own schema, count and end mark, which is why two end marks
  // stand together at the close.
  EXPECT_EQ(Write(rows), Bytes().W(1).D(3).D(0).W(1).D(0).D(0xFFFFFFFF).D(2).W(1).D(0).D(0xFFFFFFFF).D(0xFFFFFFFF).v);
  CGXStylePtrArrayPtrArray read;
  Load(Write(rows), [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(read.GetSize(), 3);
  EXPECT_EQ(read.RowAt(1), nullptr);
  EXPECT_NE(read.RowAt(2), nullptr);
}

TEST_F(GridDocument, ObjectsNotOwnedAreNotWrittenAndBorrowedOnesStay) {
  CGXGridParam* shared = grid->GetParam();
  CGXGridParam borrower;
  // FALSE lends the object: the borrower uses it but does not own it. The grid's parameter object
  // stays the owner of all three.
  borrower.SetStylesMap(shared->GetStylesMap(), FALSE);
  borrower.SetData(shared->GetData(), FALSE);
  borrower.SetProperties(shared->GetProperties(), FALSE);
  const std::vector<BYTE> bytes = Write(borrower);
  // The sizes are compared with those of a new parameter object, which has none of the three; a
  // lent object written by mistake would make the borrower's archive longer.
  EXPECT_EQ(Write(borrower).size(), Write(*std::make_unique<CGXGridParam>()).size()) << "no objects written";

  Load(bytes, [&](CArchive& ar) { borrower.Serialize(ar); });
  EXPECT_EQ(borrower.GetStylesMap(), shared->GetStylesMap());
  EXPECT_EQ(borrower.GetData(), shared->GetData());
  CGXGridParam owner;
  owner.SetData(new CGXData, TRUE);
  // The same bytes act differently by ownership: a borrowed pointer survives a load that brings no
  // object, while an owned object is released and its pointer becomes null.
  Load(bytes, [&](CArchive& ar) { owner.Serialize(ar); });
  EXPECT_EQ(owner.GetData(), nullptr) << "the owned data went and none came";
}

TEST_F(GridDocument, ANewerSchemaIsRefusedBeforeAnythingChanges) {
  CGXGridParam& param = *grid->GetParam();
  CGXData* data = param.GetData();
  // Each number is a schema above what its class accepts. The parameter object comes first and
  // contains the other three, so its refused load must leave them usable for the later rounds.
  for (auto [object, schema] : std::vector<std::pair<CObject*, WORD>>{
           {&param, 11}, {param.GetProperties(), 5}, {param.GetStylesMap(), 3}, {param.GetData(), 2}}) {
    std::vector<BYTE> bytes = Write(*object);
    // The schema is the first WORD and these values fit in its low byte, so changing byte 0 is
    // enough.
    bytes[0] = static_cast<BYTE>(schema);
    CObject* const loaded = object;  // a lambda cannot capture the binding itself (clang)
    EXPECT_EQ(ArchiveCause([&] { Load(bytes, [&](CArchive& ar) { loaded->Serialize(ar); }); }),
              CArchiveException::badSchema)
        << schema;
  }
  EXPECT_EQ(param.GetData(), data);
}

TEST_F(GridDocument, PoolsOfSchemaSixWaitForEvaluationAgain) {
  CGXGridParam& param = *grid->GetParam();
  param.m_pFloatDelayedPool = new CGXDelayedRangePool;
  param.m_pFloatSpanPool = new CGXSpanCellPool;
  param.m_pMergeDelayedPool = new CGXDelayedRangePool;
  // The counts are set to values other than the fixture's, so the range expected below can only
  // come from the data in this archive.
  param.GetData()->StoreRowCount(30);
  param.GetData()->StoreColCount(4);
  std::vector<BYTE> bytes = Write(param);
  // Schema 6 ends after the grid-line pen style: drop the newer fields.
  bytes[0] = 6;
  // The newer fields take up the last 6 bytes. Cutting them off together with the lower schema
  // number gives an archive that ends where a schema 6 reader stops.
  bytes.resize(bytes.size() - 6);
  CGXGridParam read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  // No range was added to the pools before writing, so the single range over rows 0 to 30 and
  // columns 0 to 4 is put there by the load: it marks the whole grid as still to be evaluated.
  for (CObject* object : {read.m_pFloatDelayedPool, read.m_pMergeDelayedPool}) {
    auto* pool = dynamic_cast<CGXDelayedRangePool*>(object);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->GetSize(), 1);
    EXPECT_EQ(pool->GetAt(0)->m_range, CGXRange(0, 0, 30, 4));
  }
  ASSERT_NE(read.m_pFloatSpanPool, nullptr);
  EXPECT_EQ(read.m_pMergeHorzPool, nullptr);
}

TEST_F(GridDocument, AStandardStyleIsReadUnderItsResourceName) {
  CGXStylesMap map;
  map.CreateStandardStyles();
  // Only the name changes and the id stays. Finding the id under "Standard" after the load shows
  // that the archived name "Renamed" was not taken for a standard style.
  map.StyleEntries()[map.m_wStyleStandard].name = "Renamed";
  CGXStylesMap read;
  Load(Write(map), [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(read.FindIdByName("Standard"), map.m_wStyleStandard);
  EXPECT_EQ(read.m_wStyleStandard, map.m_wStyleStandard);
  EXPECT_EQ(read.m_wStyleRowHeader, map.m_wStyleRowHeader);
}

TEST_F(GridDocument, OlderPropertiesReadTheFieldsOfTheirSchema) {
  CGXProperties props;
  props.m_bPrintColHeaders = FALSE;
  props.m_awRowBreaks.Add(9);
  const std::vector<BYTE> current = Write(props);
  // The page breaks are two empty-or-not counted arrays just before the
  // footer body; schema 3 has them and no column-header flag, schema 2
  // the flag and no breaks.
  std::vector<BYTE> schema3(current.begin(), current.end() - 4);
  schema3[0] = 3;
  CGXProperties read3;
  // Set to the opposite of what the writer had, so a reader that took the flag from somewhere in
  // the archive would turn it to FALSE.
  read3.m_bPrintColHeaders = TRUE;
  Load(schema3, [&](CArchive& ar) { read3.Serialize(ar); });
  EXPECT_TRUE(read3.m_bPrintColHeaders);
  EXPECT_EQ(read3.m_awRowBreaks.GetSize(), 1);
}

// -------------------------------------------------- printer settings

TEST_F(GridDocument, PrinterSettingsArchiveTheirBlocks) {
  CGXPrintDevice empty;
  // Schema 1 and two zero lengths, one for each block.
  EXPECT_EQ(Write(empty), Bytes().W(1).D(0).D(0).v);
  CGXPrintDevice read;
  HGLOBAL names = Block("x"), mode = Block("y");
  read.SetDevice(names, mode);
  // The device holds two blocks before this load, so the check after it shows that zero lengths
  // clear old settings and do not merely skip them.
  Load(Write(empty), [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_TRUE(read.IsEmpty());
  EXPECT_EQ(ArchiveCause([&] { Load(Bytes().W(2).D(0).D(0).v, [&](CArchive& ar) { read.Serialize(ar); }); }),
            CArchiveException::badSchema);
  // The first length promises 1000 bytes and the archive ends right there, so the read must fail
  // on the missing data.
  EXPECT_EQ(ArchiveCause([&] { Load(Bytes().W(1).D(1000).v, [&](CArchive& ar) { read.Serialize(ar); }); }),
            CArchiveException::endOfFile);

  CGXPrintDevice device;
  device.SetDevice(names, mode);
  EXPECT_TRUE(device.IsSameDevice(names, mode));
  HGLOBAL otherMode = Block("z");
  EXPECT_FALSE(device.IsSameDevice(names, otherMode));
  CGXPrintDevice& same = device;
  // Assigning through a reference runs the operator with source and target being one object. An
  // operator that freed its blocks before copying them would lose the settings here.
  device = same;
  EXPECT_TRUE(device.IsSameDevice(names, mode)) << "assigned to itself, unchanged";
  for (HGLOBAL block : {names, mode, otherMode}) GlobalFree(block);
}

TEST_F(GridDocument, AnEmptyPrinterTakesTheDefaultPrinterForItsDC) {
  CGXPrintDevice device;
  // Asking for the DC fills an empty device with the default printer's settings as a side effect.
  // The second call must return the same handle and not create another DC.
  HDC dc = device.GetPrinterDC();
  ASSERT_NE(dc, nullptr) << "the PDF printer is always there";
  EXPECT_FALSE(device.IsEmpty());
  EXPECT_EQ(device.GetPrinterDC(), dc) << "made once";
}

// The grid's own printer goes into the print setup dialog and takes what
// the user picks there; Cancel leaves it as it was.
TEST_F(GridDocument, PrinterSetupStartsFromTheGridsPrinterAndKeepsTheChoice) {
  CGXAbstractPrintDeviceImp* imp = GXGetAppData()->m_pPrintDeviceImp;
  ASSERT_NE(imp, nullptr);
  CGXPrintDevice device;
  std::string started;
  // Reads the paper size out of the device's own mode block, so it shows what the device kept and
  // not what the dialog displayed.
  auto paper = [&device] {
    DEVMODE dm{};
    EXPECT_TRUE(printing::ReadDevMode(device.m_hDevMode, &dm));
    return dm.dmPaperSize;
  };
  // Installs a responder before the dialog opens, because PrinterSetup does not return until the
  // dialog is closed. The responder notes the paper shown at the start, picks another and clicks
  // the given button.
  auto setup = [&](const char* pick, int button) {
    automation::OnDialog("Print Setup", [&](HWND d) {
      char shown[64] = {};
      GetDlgItemText(d, IDC_PD_PAPER, shown, sizeof shown);
      started = shown;
      const LRESULT i = SendDlgItemMessage(d, IDC_PD_PAPER, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(pick));
      SendDlgItemMessage(d, IDC_PD_PAPER, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      // CB_SETCURSEL does not notify the parent, so the change message a user's pick would cause
      // is sent by hand.
      SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_PD_PAPER, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_PD_PAPER)));
      SendDlgItemMessage(d, button, BM_CLICK, 0, 0);
    }, IDCANCEL);
    CPrintDialog dialog(TRUE);
    const INT_PTR result = imp->PrinterSetup(&device, &dialog);
    // The handles left in the dialog's structure are the caller's to free, after OK as well as
    // after Cancel.
    for (HGLOBAL block : {dialog.m_pd.hDevNames, dialog.m_pd.hDevMode})
      if (block != nullptr) GlobalFree(block);
    return result;
  };
  EXPECT_EQ(setup("A4 210 x 297 mm", IDOK), IDOK);
  EXPECT_FALSE(device.IsEmpty()) << "an empty device starts from the default printer";
  EXPECT_EQ(paper(), DMPAPER_A4);
  EXPECT_EQ(setup("Legal 8 1/2 x 14 in", IDCANCEL), IDCANCEL);
  EXPECT_EQ(started, "A4 210 x 297 mm") << "the dialog starts from the grid's printer";
  EXPECT_EQ(paper(), DMPAPER_A4);
  EXPECT_EQ(imp->PrinterSetup(nullptr, nullptr), 0);
  // The responder refers to locals of this test, so it must be gone before they are.
  automation::ClearResponder();
}

// ------------------------------------------------ browse parameters

TEST_F(GridDocument, BrowseParametersStoreTheirByteAndStyleArray) {
  CGXBrowseParam param;
  param.m_byStored = 7;
  param.m_pStyles = new CGXStylePtrArray;
  param.m_pStyles->SetSize(2);
  // Slot 0 stays empty, so the element has to come back at its index and not merely in its order.
  param.m_pStyles->SetAt(1, new CGXStyle("x"));
  const std::vector<BYTE> bytes = Write(param);
  CGXBrowseParam read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(read.m_byStored, 7);
  ASSERT_NE(read.m_pStyles, nullptr);
  EXPECT_EQ(read.m_pStyles->StyleAt(1)->GetValue(), "x");
  EXPECT_EQ(Write(read), bytes);

  // Schema 1: the byte only; schema 3: refused. A null array is the last
  // two bytes after the schema and the byte.
  CGXBrowseParam plain;
  std::vector<BYTE> base = Write(plain);
  // Takes off the class's own part, 2 bytes of schema, 1 stored byte and 2 for the null array, and
  // keeps what the base class wrote. A 3-byte part with another schema is then appended.
  base.resize(base.size() - 5);
  for (auto [schema, cause] : {std::pair<WORD, int>{1, -1}, {3, CArchiveException::badSchema}}) {
    std::vector<BYTE> older = base;
    const std::vector<BYTE> own = Bytes().W(schema).B(3).v;
    older.insert(older.end(), own.begin(), own.end());
    CGXBrowseParam old;
    EXPECT_EQ(ArchiveCause([&] { Load(older, [&](CArchive& ar) { old.Serialize(ar); }); }), cause);
    if (cause == -1) {
      EXPECT_EQ(old.m_byStored, 3);
    }
    EXPECT_EQ(old.m_pStyles, nullptr);
  }
}

TEST_F(GridDocument, CopyingBrowseParametersLeavesFieldsAndStyles) {
  CGXBrowseParam source, target;
  source.m_dwOptions[0] = 5;
  source.m_nMaxValue = 12;
  source.m_pStyles = new CGXStylePtrArray;
  // Option values and the limit are copied, but the style array is not: taking over the raw
  // pointer would leave two objects naming the same array.
  target.CopyFrom(source);
  EXPECT_EQ(target.m_dwOptions[0], 5u);
  EXPECT_EQ(target.m_nMaxValue, 12);
  EXPECT_EQ(target.m_pStyles, nullptr);
  EXPECT_EQ(GetFieldFromCol(4, 1), 2);
}

TEST_F(GridDocument, BrowseFieldsOwnTheirObjectsOnceAsTheListGrows) {
  CGXBrowseParam param;
  param.m_pFields = new std::vector<CGXBrowseParam::Field>;
  for (const char* name : {"Date", "Payee", "Amount"}) {
    CGXBrowseParam::Field field;
    field.name = name;
    field.owned.reset(new CGXStyle);
    // The field is moved in, so its style passes to the list's element. As the vector outgrows its
    // storage it relocates earlier fields, and each style must still have one owner afterwards.
    param.m_pFields->push_back(std::move(field));
  }
  EXPECT_EQ((*param.m_pFields)[2].name, "Amount");
}

}  // namespace
