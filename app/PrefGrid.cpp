/*
 * Edits the grid colours on a copy and shows them on a small sample grid. m_working is a flat
 * array with five colours for each grid, so m_nGrid * 5 + m_nElement picks the colour in hand:
 * grid 1, element 2 is entry 7. ShowElement brings that entry into the parts and the name, and
 * OnColourChanged takes the parts back into it. The globals stay untouched until StoreValues.
 * m_bInitialised holds off button clicks and refreshes until the controls and the sample are set
 * up.
 */
#include "app/PrefGrid.h"

#include <cstdlib>
#include <iterator>

#include "common/DialogHelp.h"
#include "grid/core/GXAppData.h"
#include "platform/window/Window.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {
// A few rows of a register for the sample: deposits and withdrawals.
const char* const kSampleRows[][4] = {{"01/05/08", "Dues", "", "2500"},   {"01/09/08", "Camp fee", "4000", ""},
                                      {"01/12/08", "Car wash", "", "9600"}, {"01/20/08", "Supplies", "1250", ""},
                                      {"02/02/08", "Popcorn", "", "31500"}, {"02/14/08", "Patches", "860", ""}};
}  // namespace

CPrefGrid::CPrefGrid() : CColourPage(IDD_PREF_GRID, GridColourNames, kGridColourNames) {}

void CPrefGrid::LoadValues() {
  m_bUseGrids = UseGridEntry ? 1 : 0;
  for (int i = 0; i < kGridColourCount; ++i) {
    m_working[i] = TransGridColors[i];
    m_defaults[i] = DefaultGridColours[i];
  }
  m_bChanged = 0;
}

void CPrefGrid::StoreValues() {
  UseGridEntry = m_bUseGrids;
  for (int i = 0; i < kGridColourCount; ++i) TransGridColors[i] = m_working[i];
}

void CPrefGrid::Refresh() {
  // ShowElement sends the other members to their controls as well, so a reloaded m_bUseGrids shows
  // too. A page not yet set up is left to OnInitDialog.
  if (m_bInitialised) ShowElement();
  m_bChanged = 0;
}

// The sample grid's window takes the place kept for it in the template.
bool CPrefGrid::MakeSampleWindow() {
  CWnd* place = GetDlgItem(IDC_PREF_SAMPLE_GRID);
  if (place == nullptr) return false;
  // The rectangle has to be taken before the placeholder is destroyed, and turned into the page's
  // client coordinates, by which a child window is placed.
  CRect rect;
  place->GetWindowRect(&rect);
  ScreenToClient(&rect);
  place->DestroyWindow();
  if (!GXGetAppData()->m_bInitDone) GXInitLibrary();
  // The new window takes over the placeholder's id, by which SubclassGridControl then looks for
  // it.
  HWND grid = ::CreateWindowEx(0, "GXWND", "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect.left, rect.top, rect.Width(),
                               rect.Height(), GetSafeHwnd(), reinterpret_cast<HMENU>(IDC_PREF_SAMPLE_GRID), nullptr,
                               nullptr);
  return grid != nullptr;
}

void CPrefGrid::ColourSample() {
  // Without a sample window the colours can still be edited; only the painting is skipped.
  if (m_sample.GetSafeHwnd() == nullptr) return;
  // The five colours of the chosen grid: with m_nGrid 1, entries 5 to 9.
  const COLORREF* c = &m_working[m_nGrid * 5];
  m_sample.SetColorScheme(c[0], c[1], c[2], c[3], c[4]);
  m_sample.Redraw(2, TRUE);
}

void CPrefGrid::ShowElement() {
  ColourSample();
  // The texts and the name are set before UpdateData sends them out. That exchange runs under
  // updating_, so showing a colour does not mark the page as changed.
  SetParts(m_working[m_nGrid * 5 + m_nElement]);
  MatchName();
  if (Opened()) UpdateData(FALSE);
}

BOOL CPrefGrid::OnInitDialog() {
  CColourPage::OnInitDialog();
  InitColourControls();
  if (MakeSampleWindow() && m_sample.SubclassGridControl(IDC_PREF_SAMPLE_GRID, this)) {
    m_sample.SetSampleMode(TRUE);
    m_sample.SetRowCount(static_cast<ROWCOL>(std::size(kSampleRows)), 0);
    long balance = 0;
    for (ROWCOL r = 1; r <= m_sample.GetRowCount(); ++r) {
      // Grid rows count from 1 below the header row, the array from 0.
      const char* const* row = kSampleRows[r - 1];
      m_sample.SetValueRange(CGXRange(r, kColDate), row[0], 0, 0);
      m_sample.SetValueRange(CGXRange(r, kColDescription), row[1], 0, 0);
      m_sample.SetValueRange(CGXRange(r, kColWithdrawal), row[2], 0, 0);
      m_sample.SetValueRange(CGXRange(r, kColDeposit), row[3], 0, 0);
      // An empty amount counts as 0, so the balances run 2500, -1500, 8100, 6850, 38350 and 37490.
      balance += std::atol(row[3]) - std::atol(row[2]);
      CString text;
      text.Format("%ld", balance);
      m_sample.SetValueRange(CGXRange(r, kColBalance), text, 0, 0);
    }
    // Set after the filling, as a read-only grid takes no new values.
    m_sample.GetParam()->SetReadOnlyGuard(TRUE);
    m_sample.SetReadOnly(TRUE);
    m_sample.EndLockedUpdate();
  }
  ShowElement();
  m_bChanged = 0;
  m_bInitialised = 1;
  return TRUE;
}

BOOL CPrefGrid::OnSetActive() {
  if (!CColourPage::OnSetActive()) return FALSE;
  if (m_bInitialised) ShowElement();
  return TRUE;
}

void CPrefGrid::DoDataExchange(CDataExchange* pDX) {
  CColourPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_PREF_USE_GRIDS, m_bUseGrids);
  // DDX_Radio gives -1 for a group with no button set, so both groups need one set for the index
  // into m_working to hold.
  DDX_Radio(pDX, IDC_PREF_REGISTER_GRID, m_nGrid);
  DDX_Radio(pDX, IDC_PREF_HEADERS, m_nElement);
}

void CPrefGrid::OnColourChanged() {
  m_working[m_nGrid * 5 + m_nElement] = PartsColour();
  ColourSample();
}

BOOL CPrefGrid::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_PREF_GRID))) return TRUE;
  if (m_bInitialised && code == BN_CLICKED) {
    switch (id) {
      case IDC_PREF_REGISTER_GRID:
      case IDC_PREF_SUPPORT_GRID:
      case IDC_PREF_HEADERS:
      case IDC_PREF_ODD_ROWS:
      case IDC_PREF_EVEN_ROWS:
      case IDC_PREF_CURRENT_ROW:
      case IDC_PREF_EDITED_ROW:
        // The click has already taken the focus from a part's edit, so a typed number was stored
        // under the old element. Only now are the new grid and element read, and ShowElement
        // replaces the parts with theirs.
        UpdateData(TRUE);
        ShowElement();
        return TRUE;
      case IDC_PREF_GRID_DEFAULT:
        // Only the chosen grid goes back to its defaults. The page counts as changed only if a
        // colour really differed, so Cancel does not ask about a reset that altered nothing.
        for (int i = m_nGrid * 5; i < m_nGrid * 5 + 5; ++i) {
          if (m_working[i] == m_defaults[i]) continue;
          m_working[i] = m_defaults[i];
          m_bChanged = 1;
        }
        ShowElement();
        return TRUE;
      case IDC_PREF_USE_GRIDS:
        m_bChanged = 1;
        break;
      default:
        break;
    }
  }
  return CColourPage::OnCommand(wParam, lParam);
}
