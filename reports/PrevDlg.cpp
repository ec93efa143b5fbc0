/*
 * Shows pages in a window that scrolls and zooms, with buttons to print and, for a report, to
 * export it or change its page setup. All pages form one tall column of equal cells, and three
 * off-screen images hold the page at the top of the view and the two after it. Layout works out
 * the sizes for the zoom and makes the images anew; ScrollTo moves the offsets and has
 * RefreshCache draw what is missing; OnPaint merely copies. With a context the report's fonts are
 * made for the zoom, and the printing fonts have to be put back before the dialog is gone.
 */
#include "reports/PrevDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/ConfigFile.h"
#include "common/DialogSizer.h"
#include "common/DlgUtil.h"
#include "common/Settings.h"
#include "common/Trace.h"
#include "platform/commdlg/CommDlgDefs.h"
#include "platform/commdlg/FileDialog.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/Messages.h"
#include "reports/PageSetupDlg.h"
#include "reports/RptFonts.h"
#include "reports/RptPreviewSource.h"
#include "reports/RptRender.h"
#include "res/resource.h"

// Indexes 0 and 1 are the zooms Layout computes from the window. The index itself is stored as a
// setting, so a new order would change the meaning of a remembered zoom.
const char* const kPreviewZoomNames[kPreviewZoomCount] = {"Page Width", "Whole Page", "150%", "125%", "100%",
                                                          "75%",        "66%",        "50%",  "25%"};

// Members are initialised in the order of their declaration, so `reportPages_` has to be declared
// before `source_`, and `source_` before `paperW_` and `paperH_`.
CPrevDlg::CPrevDlg(RptContext* context, int* rebuild, float paperWidth, float paperHeight, CWnd* parent)
    : CDialog(IDD_RPT_PREVIEW, parent), c_(context), rebuild_(rebuild),
      reportPages_(std::make_unique<CRptPreviewSource>(context, paperWidth, paperHeight)),
      source_(reportPages_.get()), paperW_(source_->PaperWidth()), paperH_(source_->PaperHeight()) {
  ReadSettings();
}

// For pages that are not a report's: the null `c_` turns off everything that needs a context. The
// source stays the caller's and must outlive the dialog.
CPrevDlg::CPrevDlg(CPreviewPageSource* source, int firstPage, CWnd* parent)
    : CDialog(IDD_RPT_PREVIEW, parent), c_(nullptr), rebuild_(nullptr), source_(source),
      firstPage_(std::max(0, firstPage)), paperW_(source->PaperWidth()), paperH_(source->PaperHeight()) {
  // A source that gives no paper size is shown on 8.5 by 11 inches.
  if (paperW_ <= 0) paperW_ = 8.5f;
  if (paperH_ <= 0) paperH_ = 11.0f;
  ReadSettings();
}

void CPrevDlg::ReadSettings() {
  section_ = OpenSettingsSection(SettingsFileName, "PREVIEW");
  // Clamped because a stored number may lie outside the list of zooms.
  zoomIndex_ = std::clamp(GetSettingInt(section_, 'A', 0), 0, kPreviewZoomCount - 1);
  char folder[MAX_PATH] = {};
  GetSettingPathChosenHere(section_, 'B', nullptr, ProgramFolder, folder, sizeof folder);
  saveFolder_ = folder;
  savedW_ = ReadDialogSize(section_, 'X');
  savedH_ = ReadDialogSize(section_, 'Y');
}

CPrevDlg::~CPrevDlg() {
  FreeImages();
  // OnDestroy writes the settings but leaves the section open. Closing it here also covers a
  // dialog that was never shown.
  if (section_) CloseSettingsSection(section_);
}

BOOL CPrevDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Cleared first, so that a 1 afterwards can only come from an accepted page setup.
  if (rebuild_) *rebuild_ = 0;
  if (c_) DeleteRptFonts(c_);  // made again at the zoom
  zoomList_.SubclassDlgItem(IDC_PRV_ZOOM, this);
  for (const char* name : kPreviewZoomNames) zoomList_.AddString(name);
  zoomList_.SetCurSel(zoomIndex_);
  vBar_.SubclassDlgItem(IDC_PRV_VSCROLL, this);
  hBar_.SubclassDlgItem(IDC_PRV_HSCROLL, this);
  if (CWnd* help = GetDlgItem(IDC_SHELL_HELP)) help->ShowWindow(SW_HIDE);
  if (c_ == nullptr) {
    // Page setup and plain text are a report's: other pages come drawn.
    for (int id : {IDC_PRV_SETUP, IDC_PRV_EXPORT})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }

  CRect window;
  GetWindowRect(&window);
  // The size from the dialog template is the smallest allowed, so it is measured before any
  // resizing.
  minW_ = window.Width();
  minH_ = window.Height();
  if (savedW_ > 0) {
    SetWindowPos(nullptr, 0, 0, std::max(savedW_, minW_), std::max(savedH_, minH_), SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
  } else if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
    // Without a remembered size the preview covers the main window.
    CRect client;
    main->GetClientRect(&client);
    main->ClientToScreen(&client);
    if (client.Width() > 0 && client.Height() > 0)
      SetWindowPos(nullptr, client.left, client.top, std::max<int>(client.Width(), minW_),
                   std::max<int>(client.Height(), minH_), SWP_NOZORDER);
  } else {
    CenterWindow();
  }
  GetWindowRect(&window);
  savedW_ = window.Width();
  savedH_ = window.Height();
  // Until now OnSize has ignored the size events caused above. The direct call that follows makes
  // the first layout, and GoToPage needs the cell height from it.
  sized_ = true;
  OnSize(0, 0, 0);  // frame and bars follow the size; the layout is made
  if (firstPage_ > 0) GoToPage(std::min(firstPage_, PageCount() - 1));
  return TRUE;
}

void CPrevDlg::FreeImages() {
  for (int i = 0; i < 3; ++i) {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
    // first. The cleared fields make a second call harmless, which matters because Close,
    // OnDestroy and the destructor all come here.
    if (oldBitmaps_[i]) images_[i].SelectObject(oldBitmaps_[i]);
    oldBitmaps_[i] = nullptr;
    images_[i].DeleteDC();
    bitmaps_[i].DeleteObject();
    imagePage_[i] = -1;
  }
  imagesMade_ = false;
  cachedFirst_ = -1;
  for (int i = 0; i < 3; ++i) slot_[i] = i;
}

void CPrevDlg::Layout() {
  FreeImages();
  CWnd* frame = GetDlgItem(IDC_PRV_FRAME);
  if (frame == nullptr) return;
  CRect r;
  frame->GetWindowRect(&r);
  ScreenToClient(&r);
  r.DeflateRect(2, 2);
  view_ = r;
  // At least one pixel, so that a collapsed frame still gives usable sizes.
  const int V = std::max(1, static_cast<int>(r.Width()));
  const int H = std::max(1, static_cast<int>(r.Height()));
  // Zooms are percentages of 96 pixels per inch (the screen's real size).
  const double widthPpi = V / (2 * 0.25 + paperW_);
  const double wholePpi = std::min(widthPpi, H / (2 * 0.13 + paperH_));
  zoom_[0] = std::max(1, static_cast<int>(widthPpi * 100 / 96 + 0.5));
  // Cut off and not rounded, so that the whole page does not outgrow the view.
  zoom_[1] = std::max(1, static_cast<int>(wholePpi * 100 / 96));
  // The page shown stays the one shown, at the same place within it; the
  // whole page is shown from its top.
  const int shownPage = ShownPage();
  // Still uses the old `cellH_`, so it must come before the new sizes. An offset of 1500 with
  // cells of 1000 is page 1 at 0.5; with new cells of 2000 the offset becomes 3000.
  const double inPage =
      cellH_ > 0 && shownPage == TopPage() ? static_cast<double>(vOffset_ - shownPage * cellH_) / cellH_ : 0;
  const int z = zoom_[zoomIndex_];
  ppi_ = std::max(1, z * 96 / 100);
  gapX_ = static_cast<int>(0.25 * ppi_);
  gapY_ = static_cast<int>(0.13 * ppi_);
  pageW_ = static_cast<int>(ppi_ * paperW_);
  pageH_ = static_cast<int>(ppi_ * paperH_);
  cellW_ = pageW_ + 2 * gapX_;
  cellH_ = pageH_ + 2 * gapY_;
  const int pages = std::max(1, PageCount());
  docW_ = cellW_;
  docH_ = cellH_ * pages;
  // The horizontal position keeps its relative place in its range.
  const double hPlace = hRange_ > 0 ? static_cast<double>(hOffset_) / hRange_ : 0;
  // Overwrites the range that `hPlace` was taken from, so the two cannot change places.
  hRange_ = std::max(0, docW_ - V);
  vRange_ = std::max(0, docH_ - H);
  // A line step is one inch of paper, and a page step is the view less one inch, so a strip of the
  // former view stays visible.
  lineStep_ = ppi_;
  hPageStep_ = std::max(1, V - ppi_);
  vPageStep_ = std::max(1, H - ppi_);
  hOffset_ = static_cast<int>(hPlace * hRange_ + 0.5);
  vOffset_ = std::clamp(static_cast<int>((shownPage + (zoomIndex_ == 1 ? 0 : inPage)) * cellH_ + 0.5), 0, vRange_);
  for (auto [bar, range, offset, page] : {std::tuple{&hBar_, hRange_, hOffset_, V}, std::tuple{&vBar_, vRange_, vOffset_, H}}) {
    if (!bar->GetSafeHwnd()) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    // A scroll bar's furthest position is nMax - nPage + 1, so the page is added to the range: 500
    // with a page of 300 gives 799, and the thumb stops at 500.
    info.nMax = range > 0 ? range + page - 1 : 0;
    info.nPage = range > 0 ? page : 0;
    info.nPos = offset;
    bar->SetScrollInfo(&info, TRUE);
    bar->EnableScrollBar(range > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  }

  CClientDC screen(this);
  for (int i = 0; i < 3; ++i) {
    images_[i].CreateCompatibleDC(&screen);
    bitmaps_[i].CreateCompatibleBitmap(&screen, cellW_, cellH_);
    oldBitmaps_[i] = images_[i].SelectObject(&bitmaps_[i]);
  }
  imagesMade_ = true;
  // The fonts for this resolution must exist before RefreshCache draws the pages with them.
  if (c_) {
    DeleteRptFonts(c_);
    CreateRptFonts(c_, ppi_);
  }
  // The bitmaps are new and hold nothing yet, so all three pages are drawn.
  RefreshCache(true);
  UpdatePageDisplay();
  Invalidate(FALSE);
}

// `image` is an index into `images_`, already looked up through `slot_`. A page number past either
// end leaves a cell in the background colour, so callers may ask for pages after the last one.
void CPrevDlg::RenderPage(int image, int page) {
  CDC& dc = images_[image];
  imagePage_[image] = page;
  ++renders_;
  const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  dc.FillSolidRect(0, 0, cellW_, cellH_, workspace);
  if (page < 0 || page >= PageCount()) return;
  dc.FillSolidRect(gapX_, gapY_, pageW_, pageH_, RGB(255, 255, 255));
  CBrush black(RGB(0, 0, 0));
  // One pixel outside the page on each side, so the border covers none of its content.
  CRect frame(gapX_ - 1, gapY_ - 1, gapX_ + pageW_ + 1, gapY_ + pageH_ + 1);
  dc.FrameRect(&frame, &black);
  // A twentieth of an inch: 4 pixels at 96 per inch, which stays inside the gap of 12 below the
  // page.
  const int shadow = std::max(1, 5 * ppi_ / 100);
  dc.FillSolidRect(gapX_ + pageW_ + 1, gapY_ + shadow, shadow, pageH_, RGB(0, 0, 0));
  dc.FillSolidRect(gapX_ + shadow, gapY_ + pageH_ + 1, pageW_ + 1, shadow, RGB(0, 0, 0));

  source_->DrawPage(&dc, page, gapX_, gapY_, ppi_);
}

// `slot_` tells which image stands at each of the three places, so a move by one page turns the
// indexes and draws a single page. From page 4 to 5, slots 0, 1, 2 become 1, 2, 0 and image 0 is
// drawn anew as page 7. A longer jump draws all three, and a move within the same top page draws
// none.
void CPrevDlg::RefreshCache(bool all) {
  if (!imagesMade_) return;
  const int top = TopPage();
  if (!all && cachedFirst_ >= 0 && top == cachedFirst_ + 1) {
    // One page down: the first image becomes the new third.
    std::rotate(slot_, slot_ + 1, slot_ + 3);
    RenderPage(slot_[2], top + 2);
  } else if (!all && cachedFirst_ >= 0 && top == cachedFirst_ - 1) {
    // One page up: the third image becomes the new first.
    std::rotate(slot_, slot_ + 2, slot_ + 3);
    RenderPage(slot_[0], top);
  } else if (all || top != cachedFirst_) {
    for (int i = 0; i < 3; ++i) RenderPage(slot_[i], top + i);
  }
  cachedFirst_ = top;
}

void CPrevDlg::UpdatePageDisplay() {
  char text[64];
  std::snprintf(text, sizeof text, "Page %d of %d", ShownPage() + 1, PageCount());
  SetDlgItemText(IDC_PRV_PAGE, text);
  const bool atStart = vOffset_ <= 0;
  // At the document's end there is nothing further to page to.
  const bool atLast = ShownPage() >= PageCount() - 1 || vOffset_ >= vRange_;
  for (int id : {IDC_PRV_FIRST, IDC_PRV_PREV})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!atStart);
  for (int id : {IDC_PRV_NEXT, IDC_PRV_LAST})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!atLast);
}

void CPrevDlg::OnPaint() {
  CPaintDC dc(this);
  const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  const int V = view_.right - view_.left, H = view_.bottom - view_.top;
  const int saved = dc.SaveDC();
  // Keeps the images, which may be larger than the view, from being painted over the controls
  // around it. RestoreDC lifts the clip again.
  dc.IntersectClipRect(&view_);
  dc.FillSolidRect(&view_, workspace);
  if (imagesMade_) {
    // The page column, centred when narrower or shorter than the view.
    const int x = view_.left + (docW_ < V ? (V - docW_) / 2 : -(hOffset_ % std::max(1, cellW_)));
    // The remainder is how far the top page has moved out of view: offset 2500 with cells of 1000
    // starts the first image 500 pixels above the view.
    int y = view_.top + (docH_ < H ? (H - docH_) / 2 : -(vOffset_ % std::max(1, cellH_)));
    for (int i = 0; i < 3; ++i, y += cellH_) dc.BitBlt(x, y, cellW_, cellH_, &images_[slot_[i]], 0, 0, SRCCOPY);
  }
  dc.RestoreDC(saved);
}

// Both offsets change here for bars, wheel and buttons alike. Targets are clamped, so callers may
// pass positions beyond either end. A sideways move needs no new page, only a repaint.
void CPrevDlg::ScrollTo(int vertical, int horizontal) {
  vertical = std::clamp(vertical, 0, vRange_);
  horizontal = std::clamp(horizontal, 0, hRange_);
  if (vertical == vOffset_ && horizontal == hOffset_) return;
  const bool verticalMoved = vertical != vOffset_;
  vOffset_ = vertical;
  hOffset_ = horizontal;
  if (vBar_.GetSafeHwnd()) vBar_.SetScrollPos(vOffset_);
  if (hBar_.GetSafeHwnd()) hBar_.SetScrollPos(hOffset_);
  if (verticalMoved) {
    RefreshCache(false);
    UpdatePageDisplay();
  }
  InvalidateRect(&view_, FALSE);
}

int CPrevDlg::ScrollCode(UINT code, UINT pos, int current, int range, int line, int pageStep) const {
  switch (code) {
    case SB_LINEUP:
      return current - line;
    case SB_LINEDOWN:
      return current + line;
    case SB_PAGEUP:
      return current - pageStep;
    case SB_PAGEDOWN:
      return current + pageStep;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return static_cast<int>(pos);
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return range;
    // Other codes, such as the end of a scroll, keep the position, and ScrollTo then returns
    // without any work.
    default:
      return current;
  }
}

void CPrevDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  ScrollTo(ScrollCode(code, pos, vOffset_, vRange_, lineStep_, vPageStep_), hOffset_);
}

void CPrevDlg::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  ScrollTo(vOffset_, ScrollCode(code, pos, hOffset_, hRange_, lineStep_, hPageStep_));
}

BOOL CPrevDlg::OnMouseWheel(UINT, short delta, CPoint) {
  // One line step per wheel event, whatever the size of `delta`; only its sign is used.
  OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  return TRUE;
}

// The index needs no check: -1 from the first page is clamped to the top by ScrollTo.
void CPrevDlg::GoToPage(int index) { ScrollTo(index * cellH_, hOffset_); }

void CPrevDlg::SelectZoom(int index) {
  // This also turns away the -1 that the list returns when nothing is selected.
  if (index < 0 || index >= kPreviewZoomCount || index == zoomIndex_) return;
  zoomIndex_ = index;
  // Setting the selection from code sends no CBN_SELCHANGE, so this does not come back through
  // OnCommand.
  if (zoomList_.GetSafeHwnd()) zoomList_.SetCurSel(index);
  Layout();
}

void CPrevDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!sized_) return;  // the size event while the window is made
  CRect window;
  GetWindowRect(&window);
  if (window.Width() < minW_ || window.Height() < minH_) {
    SetWindowPos(nullptr, 0, 0, std::max<int>(window.Width(), minW_), std::max<int>(window.Height(), minH_),
                 SWP_NOMOVE | SWP_NOZORDER);
    return;  // the size set back comes as its own event
  }
  savedW_ = window.Width();
  savedH_ = window.Height();
  CRect client;
  GetClientRect(&client);
  CWnd* frame = GetDlgItem(IDC_PRV_FRAME);
  if (frame == nullptr) return;
  CRect f;
  frame->GetWindowRect(&f);
  ScreenToClient(&f);
  const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
  const int margin = 6;
  // Leaves the width of a scroll bar free at the right and below, where the two bars are then
  // placed.
  f.right = client.right - margin - bar;
  f.bottom = client.bottom - margin - bar;
  frame->MoveWindow(&f);
  if (vBar_.GetSafeHwnd()) vBar_.MoveWindow(f.right, f.top, bar, f.Height());
  if (hBar_.GetSafeHwnd()) hBar_.MoveWindow(f.left, f.bottom, f.Width(), bar);
  // Close (and help) keep their distance from the right edge.
  int right = client.right - margin;
  // Placed from right to left with Close first, so the hidden help button leaves no hole beside
  // it.
  for (int id : {IDC_PRV_CLOSE, IDC_SHELL_HELP}) {
    CWnd* w = GetDlgItem(id);
    if (w == nullptr) continue;
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    w->MoveWindow(right - r.Width(), r.top, r.Width(), r.Height());
    right -= r.Width() + 4;
  }
  Layout();
  Invalidate(TRUE);
}

BOOL CPrevDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDC_PRV_SETUP:
      if (c_) OnPageSetup();
      return TRUE;
    case IDC_PRV_PRINT:
      OnPrint();
      return TRUE;
    case IDC_PRV_EXPORT:
      if (c_) OnSaveAs();
      return TRUE;
    case IDC_PRV_FIRST:
      GoToPage(0);
      return TRUE;
    case IDC_PRV_PREV:
      GoToPage(ShownPage() - 1);
      return TRUE;
    case IDC_PRV_NEXT:
      GoToPage(TopPage() + 1);
      return TRUE;
    case IDC_PRV_LAST:
      GoToPage(PageCount() - 1);
      return TRUE;
    case IDC_PRV_ZOOM:
      // Other notifications from the list are taken as handled without doing anything.
      if (code == CBN_SELCHANGE) SelectZoom(zoomList_.GetCurSel());
      return TRUE;
    case IDC_PRV_CLOSE:
      Close(IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CPrevDlg::OnPageSetup() {
  CPageSetupDlg setup(this);
  setup.SetReportNumber(c_->reportId);
  // The width check measures this report's own line on this report's paper.
  setup.SetPage(c_->lineWidth, paperW_);
  if (setup.DoModal() == IDOK) {
    // The pages shown were built with the former setup, so the preview does not lay them out again
    // but closes and leaves the rebuilding to its caller.
    if (rebuild_) *rebuild_ = 1;
    Close(IDOK);
  }
}

void CPrevDlg::OnPrint() {
  CTraceLog trace("CPrevDlg::OnPrint");
  source_->Print(this);
  // The top page has not changed, so without `true` nothing would be drawn.
  RefreshCache(true);
  Invalidate(FALSE);
}

void CPrevDlg::OnSaveAs() {
  std::string name = c_->titleText[0] ? c_->titleText : "report";
  // Slashes in a title would read as folders: "Monthly Income/Expense Report" is offered as
  // "Monthly Income-Expense Report.txt".
  std::replace(name.begin(), name.end(), '/', '-');
  std::replace(name.begin(), name.end(), '\\', '-');
  name += ".txt";
  CFileDialog dlg(FALSE, "txt", name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                  "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", this);
  dlg.m_ofn.lpstrTitle = "Report Save As";
  // lpstrInitialDir only points at the text, so this copy has to live until DoModal has returned.
  const CString folder = saveFolder_;
  dlg.m_ofn.lpstrInitialDir = folder;
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  std::snprintf(c_->saveAsName, sizeof c_->saveAsName, "%s", static_cast<const char*>(path));
  const std::string chosen = static_cast<const char*>(path);
  const std::size_t slash = chosen.find_last_of('/');
  if (slash != std::string::npos) saveFolder_ = chosen.substr(0, slash).c_str();
  ExportRptText(c_);
}

// The common way out for the Close button, Cancel and an accepted page setup; `code` becomes the
// dialog's result.
void CPrevDlg::Close(int code) {
  if (c_) {
    DeleteRptFonts(c_);
    CreateRptFonts(c_, 100);  // the context leaves the preview with printing fonts
  }
  FreeImages();
  EndDialog(code);
}

void CPrevDlg::OnCancel() { Close(IDCANCEL); }

void CPrevDlg::OnDestroy() {
  if (c_) {
    CloseRptFile(c_);
    // Catches an ending that did not pass through Close; after Close the scale is normally back at
    // 100 and the fonts are left alone.
    if (c_->scale != 100) {  // however the dialog ended
      DeleteRptFonts(c_);
      CreateRptFonts(c_, 100);
    }
  }
  FreeImages();
  if (section_) {
    // Written while the section is still open, since the destructor closes it. The sizes are the
    // last ones OnSize accepted.
    PutSettingInt(section_, 'A', zoomIndex_);
    PutSettingPathChosenHere(section_, 'B', nullptr, saveFolder_);
    WriteDialogSize(section_, 'X', savedW_);
    WriteDialogSize(section_, 'Y', savedH_);
  }
  CDialog::OnDestroy();
}

// The result is 1 however the dialog ended; whether the report must be built again is told only
// through `rebuild`, which may be null.
int ShowRptPreview(RptContext* context, int* rebuild) {
  CPrevDlg dlg(context, rebuild, context->paperWidth, context->paperHeight, AfxGetMainWnd());
  dlg.DoModal();
  return 1;
}
