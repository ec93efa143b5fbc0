/*
 * Draws single pages of a built report on a screen device context and prints the whole report or a
 * page range. Drawing opens the report's page file, seeks to the page, and passes each record
 * through the parser, whose segments go to the drawer until a page break. Printing shows the print
 * dialog, takes over the printer chosen, and hands the work to PrintRpt. Both share the context's
 * file, margins and fonts, so printing swaps the preview's fonts out and must put them back before
 * another page is drawn.
 */
#include "reports/RptPreviewSource.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/commdlg/CommDlgDefs.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/gfx/Dc.h"
#include "platform/print/PrinterDc.h"
#include "reports/RptFonts.h"
#include "reports/RptParser.h"
#include "reports/RptRender.h"

namespace {

void ShowFatal(ErrorTextIndex index, const char* item) {
  char text[320];
  FormatErrorText(text, sizeof text, index, item);
  DispMessage(text, MSG_FATAL);
}

}  // namespace

// A paper size of zero or less falls back to US letter, 8.5 by 11 inches.
CRptPreviewSource::CRptPreviewSource(RptContext* context, float paperWidth, float paperHeight)
    : c_(context), paperW_(paperWidth > 0 ? paperWidth : 8.5f), paperH_(paperHeight > 0 ? paperHeight : 11.0f) {}

// `page` counts from 0, as SeekRptPage takes it. The file is opened for this one page and must be
// closed on each way out after that.
void CRptPreviewSource::DrawPage(CDC* dc, int page, int x, int y, int ppi) {
  if (!OpenRptForReading(c_)) {
    ShowFatal(ERR_OPEN, c_->tempName);
    return;
  }
  if (!SeekRptPage(c_, page)) {
    ShowFatal(ERR_SEEK, c_->tempName);
    CloseRptFile(c_);
    return;
  }
  // Inches times pixels per inch: 8.5 inches at 100 ppi gives 850 pixels.
  const int pageW = static_cast<int>(ppi * paperW_);
  const int pageH = static_cast<int>(ppi * paperH_);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  const int originX = static_cast<int>(ppi * c_->leftMargin) + x;
  const int originY = static_cast<int>(ppi * c_->topMargin) + y;
  RptParser parser(c_, originX, originY, ppi);
  RptDrawer drawer(dc, c_, true, x + pageW);
  // The matching RestoreDC lifts the clip and deselects the report's fonts and pens.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(x, y, x + pageW, y + pageH);
  char record[kRptRecordSize + 1];
  RptSegment segment;
  std::string error;
  bool end = false;
  while (!end && ReadRptLine(c_, record)) {
    record[kRptRecordSize] = '\0';
    CutRptRecord(record);
    parser.StartLine(record);
    while (parser.ParseRptLine(&segment)) {
      if (segment.pageBreak) {
        end = true;
        break;
      }
      if (!drawer.Draw(segment, parser.font, &error)) {
        DispMessage(error.c_str(), MSG_FATAL);  // once per page; the rest stays blank
        end = true;
        break;
      }
    }
  }
  // The read loop also stops on a failed read, which only ferror tells from the end of the file.
  if (std::ferror(c_->file)) ShowFatal(ERR_READ, c_->tempName);
  dc->RestoreDC(saved);
  CloseRptFile(c_);
}

void CRptPreviewSource::Print(CWnd* owner) {
  CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION | PD_COLLATE | PD_RETURNDC, owner);
  dlg.m_pd.hDevMode = ThePrintSetup.printDlg.hDevMode;
  dlg.m_pd.hDevNames = ThePrintSetup.printDlg.hDevNames;
  dlg.m_pd.nMinPage = dlg.m_pd.nFromPage = 1;
  dlg.m_pd.nMaxPage = dlg.m_pd.nToPage = static_cast<WORD>(std::max(1, c_->pageCount));
  dlg.m_pd.nCopies = 1;
  if (dlg.DoModal() == IDOK) {
    RptPrintRange range;
    range.firstPage = dlg.PrintRange() ? dlg.GetFromPage() : 1;
    range.lastPage = dlg.PrintRange() ? dlg.GetToPage() : c_->pageCount;
    // The program makes the copies, so every printer gets the same pages.
    range.copies = std::max<int>(1, dlg.m_pd.nCopies);
    // A single copy counts as collated, so PrintRpt prints the range in one pass instead of page
    // by page.
    range.collate = (dlg.m_pd.Flags & PD_COLLATE) || range.copies == 1;
    CDC dc;
    if (dlg.m_pd.hDC == nullptr || !dc.Attach(dlg.m_pd.hDC)) {
      DispMessage("Could not attach printer DC", MSG_ERROR);
    } else {
      PRINTDLG chosen = dlg.m_pd;
      // The copy gives up the device context, which `dc` holds until DeleteDC below.
      chosen.hDC = nullptr;
      SetupPrinter(&chosen, &ThePrintSetup);
      ThePrintSetup.printDlg.hDC = nullptr;
      // The preview's fonts come back at its zoom once printed.
      const int zoom = c_->scale;
      DeleteRptFonts(c_);
      c_->leftMargin = std::max(c_->leftMargin, ThePrintSetup.unprintableLeft);
      c_->rightMargin = std::max(c_->rightMargin, ThePrintSetup.unprintableRight);
      c_->topMargin = std::max(c_->topMargin, ThePrintSetup.unprintableTop);
      c_->bottomMargin = std::max(c_->bottomMargin, ThePrintSetup.unprintableBottom);
      // 100 units per inch match the MM_LOENGLISH mapping and the parser scale that PrintPages
      // uses.
      CreateRptFonts(c_, 100);
      LOGFONT font = c_->fontSpecs[RPT_FONT_BODY];
      // Negative asks for character height in device units: size 10 at 600 dots per inch gives
      // -6001 / 72, cut to -83.
      font.lfHeight = -(c_->baseSize * ThePrintSetup.resolutionY + 1) / 72;
      if (CheckReportPageWidth(&ThePrintSetup, &font, c_->lineWidth, c_->paperWidth, c_->leftMargin,
                               c_->rightMargin)) {
        // With no file name, PrintRpt sets no output file for the document.
        c_->saveAsName[0] = '\0';
        SetWaitCursor(1);
        PrintRpt(c_, &dc, range);
        SetWaitCursor(0);
      }
      DeleteRptFonts(c_);
      CreateRptFonts(c_, zoom);
      // An error code of 0 means the user just cancelled, which needs no message.
      dc.DeleteDC();
    }
  } else if (const DWORD error = CommDlgExtendedError(); error != 0 && error != PDERR_NODEFAULTPRN) {
    char text[80];
    std::snprintf(text, sizeof text, "Error %lu when retrieving printer defaults", static_cast<unsigned long>(error));
    DispMessage(text, MSG_FATAL);
  }
  // The dialog may have replaced the printer's blocks; the record keeps them.
  if (dlg.m_pd.hDevMode) ThePrintSetup.printDlg.hDevMode = dlg.m_pd.hDevMode;
  if (dlg.m_pd.hDevNames) ThePrintSetup.printDlg.hDevNames = dlg.m_pd.hDevNames;
}
