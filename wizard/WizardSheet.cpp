/*
 * Runs the conversion wizard as a modal property sheet. The sheet owns the pages and the flow and
 * refers to the caller's job; each page reaches all of them through its parent. When a page
 * becomes active it sets the sheet's buttons from the flow and then loads its controls, and Next
 * saves the answers before asking the flow where to go. RunWizard is the way in: it ends the job
 * as cancelled when nobody can answer, and otherwise shows the sheet and writes the status file
 * once it has closed.
 */
#include "wizard/WizardSheet.h"

#include <cstdio>

#include "platform/host/HeadlessHost.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowDc.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"
#include "wizard/Conversion.h"
#include "wizard/FolderPicker.h"


// ---- CWizPage ----------------------------------------------------------------

CWizPage::CWizPage(UINT templateId, int slot) : CPropertyPage(templateId), slot_(slot) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CWizPage::OnInitDialog() {
  BOOL result = CPropertyPage::OnInitDialog();
  // Only the browse buttons are owner-drawn on the wizard's templates.
  browseButtons_.clear();
  for (HWND hwnd = ::GetWindow(m_hWnd, GW_CHILD); hwnd; hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
    // Button types are values within the masked bits, not separate flags, so they must be compared
    // whole.
    if ((::GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW) continue;
    auto button = std::make_unique<CBmpButton>();
    if (!button->SubclassDlgItem(static_cast<UINT>(::GetDlgCtrlID(hwnd)), this)) continue;
    button->SetBitmapNames("BROWSEU", "BROWSED", "BROWSEF", "BROWSEX");
    // The page keeps the button objects, because each must live as long as the window it is
    // attached to.
    browseButtons_.push_back(std::move(button));
  }
  return result;
}

// The cast relies on a page being placed in no other kind of sheet.
CMovraneDlg& CWizPage::Sheet() const { return *static_cast<CMovraneDlg*>(GetParent()); }

CConversion& CWizPage::Job() const { return Sheet().Job(); }

BOOL CWizPage::OnSetActive() {
  if (!CPropertyPage::OnSetActive()) return FALSE;
  CMovraneDlg& sheet = Sheet();
  const WizardButtons offered = sheet.Flow().ButtonsFor(slot_);
  sheet.SetWizardButtons((offered.back ? PSWIZB_BACK : 0) | (offered.next ? PSWIZB_NEXT : 0) |
                         (offered.finish ? PSWIZB_FINISH : 0));
  // SetWizardButtons has no flag for Cancel, so that button is shown or hidden as a window.
  CWnd* cancel = sheet.GetDlgItem(IDCANCEL);
  if (cancel && (cancel->IsWindowVisible() != FALSE) != offered.cancel)
    cancel->ShowWindow(offered.cancel ? SW_SHOW : SW_HIDE);
  Load();
  return TRUE;
}

// Save comes first because it may enable or disable the pages that follow. The result -1 keeps the
// page open; otherwise it is the template id of the page to show.
LRESULT CWizPage::OnWizardNext() { return Save() ? Sheet().GetNextPageId() : -1; }

// Back does not call Save, so answers changed on this page since its last Next do not reach the
// job.
LRESULT CWizPage::OnWizardBack() { return Sheet().GetPrevPageId(); }

void CWizPage::SetTitle(const std::string& text) {
  CMovraneDlg& sheet = Sheet();
  CTabCtrl* tab = sheet.GetTabControl();
  if (!tab) return;
  std::string cut = text.substr(0, 63);
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = cut.data();
  tab->SetItem(sheet.GetPageIndex(this), &item);
}

void CWizPage::SetText(int id, const std::string& text) { SetDlgItemText(id, filled_[id].Fill(text).c_str()); }

std::string CWizPage::GetText(int id) const {
  CString text;
  GetDlgItemText(id, text);
  const std::string shown(static_cast<LPCTSTR>(text));
  const auto filled = filled_.find(id);
  // Text set through SetText is read back through the same control's entry in filled_, so a page
  // must use these two together for a field.
  return filled == filled_.end() ? shown : filled->second.Taken(shown);
}

void CWizPage::Browse(const std::string& title, int editId) {
  FolderPicker* picker = Sheet().Picker();
  if (!picker) return;
  std::string folder = GetText(editId);
  // The picker starts from the folder now in the field, which stays unchanged when PickFolder
  // returns false.
  if (picker->PickFolder(this, title, folder)) SetText(editId, folder);
}

void CWizPage::EnableBrowse(int buttonId, bool enable) {
  if (CWnd* button = GetDlgItem(buttonId)) button->EnableWindow(enable && Sheet().Picker() != nullptr);
}

// ---- CMovraneDlg -------------------------------------------------------------

CMovraneDlg::CMovraneDlg(CConversion& job, FolderPicker* picker)
    : CPropertySheet("Conversion Wizard", nullptr, 0), job_(job), picker_(picker) {
  icon_ = ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_WIZ_PROGRAM));
  // Pages are added in slot order, so a slot number is also the page's index in the sheet; the
  // start page below depends on that.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    pages_[static_cast<std::size_t>(slot)] = MakeWizardPage(slot);
    AddPage(pages_[static_cast<std::size_t>(slot)].get());
  }
  SetWizardMode();
}

CMovraneDlg::~CMovraneDlg() {
  // The window is destroyed here, while the page objects still exist; the members go only after
  // this body.
  if (m_hWnd) DestroyWindow();
}

BOOL CMovraneDlg::OnInitDialog() {
  flow_.InitFromJob(job_);
  // The start page is chosen before the base class sets up the sheet, and after the flow has its
  // flags.
  m_psh.nStartPage = static_cast<UINT>(flow_.GetFirstPage());
  BOOL result = CPropertySheet::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  if (CWnd* help = GetDlgItem(IDHELP)) help->ShowWindow(SW_HIDE);
  return result;
}

void CMovraneDlg::OnPaint() {
  if (!IsIconic()) {
    CPropertySheet::OnPaint();
    return;
  }
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
  const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  ::DrawIcon(dc.GetSafeHdc(), x, y, icon_);
}

LRESULT CMovraneDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(OnQueryDragIcon());
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

int CMovraneDlg::ActiveSlot() const {
  auto* page = static_cast<CWizPage*>(GetActivePage());
  // With no active page yet, the first enabled slot stands in.
  return page ? page->Slot() : flow_.GetFirstPage();
}

LRESULT CMovraneDlg::GetNextPageId() const { return Page(flow_.GetNextPage(ActiveSlot()))->TemplateId(); }

LRESULT CMovraneDlg::GetPrevPageId() const { return Page(flow_.GetPrevPage(ActiveSlot()))->TemplateId(); }

namespace {

// Whether nobody can answer the pages: the headless host with no one
// answering for it (no display, or --headless asked for), where a modal
// sheet would end the program unanswered.
bool NobodyCanAnswer() {
  const platform::HeadlessHost* headless = platform::GetHeadlessHost();
  return headless != nullptr && headless->GetResponder() == nullptr;
}

}  // namespace

bool EndedUnanswered(CConversion& job) {
  // True tells the caller that the job has ended, with its status file already written.
  if (!NobodyCanAnswer()) return false;
  std::fputs("movrane: no display to show the wizard's pages on, so no one can answer them: the conversion ends as "
             "cancelled, nothing converted\n",
             stderr);
  job.SetStatus(kStatusCancelled);
  job.WriteStatusFile();
  return true;
}

void RunWizard(CConversion& job, FolderPicker* picker) {
  if (EndedUnanswered(job)) return;
  {
    CMovraneDlg sheet(job, picker);
    CWinApp* app = AfxGetApp();
    if (app) app->m_pMainWnd = &sheet;
    // Any way out other than Finish counts as cancelled.
    if (sheet.DoModal() != ID_WIZFINISH) job.SetStatus(kStatusCancelled);
    if (app) app->m_pMainWnd = nullptr;
  }
  job.WriteStatusFile();
}
