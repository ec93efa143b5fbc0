#include "common/QuestionDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/StrUtil.h"
#include "platform/base/Collections.h"
#include "platform/dialogs/BoxPlacement.h"
#include "platform/dialogs/BoxText.h"
#include "platform/window/CtlDefs.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/SysColors.h"
#include "platform/host/Host.h"
#include "platform/framework/WindowDc.h"
#include "res/resource.h"

namespace {

constexpr int kIconSize = 32;
constexpr int kMargin = 15;     // round the button row and right of the text
constexpr int kButtonStep = 12; // gap between two buttons of the row
constexpr int kWrapColumn = 200;

// The system's question icon: a blue disc with a white question mark.
void drawQuestionIcon(CDC* dc, const RECT& r) {
  int side = std::min(r.right - r.left, r.bottom - r.top);
  RECT disc{r.left, r.top, r.left + side, r.top + side};
  CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush blue(RGB(0, 0, 255));
  CPen* oldPen = dc->SelectObject(&outline);
  CBrush* oldBrush = dc->SelectObject(&blue);
  dc->Ellipse(disc.left, disc.top, disc.right - 1, disc.bottom - 1);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  LOGFONT lf{};
  lf.lfHeight = -side * 5 / 8;
  lf.lfWeight = FW_BOLD;
  std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->DrawText("?", 1, &disc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SelectObject(oldFont);
}

const QuestionButton* buttonOfBit(int bit) {
  for (const QuestionButton& b : QuestionButtons)
    if (b.bit == bit) return &b;
  return nullptr;
}

RECT childRect(CWnd* dlg, CWnd* child) {
  RECT r{0, 0, 0, 0};
  if (!child) return r;
  child->GetWindowRect(&r);
  dlg->ScreenToClient(&r);
  return r;
}

}  // namespace

CQuestionDlg::CQuestionDlg(const QuestionLayout& layout, CWnd* pParentWnd)
    : CDialog(IDD_QUESTION, pParentWnd),
      m_text(layout.text.c_str()),
      m_defaultAnswer(layout.defaultAnswer),
      m_mask(layout.mask) {}

BOOL CQuestionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_QUESTION_TEXT, m_text);

  // Buttons not offered are hidden and disabled, so that neither their
  // access keys nor Escape (for Cancel) reach them.
  int visible = 0;
  for (const QuestionButton& b : QuestionButtons) {
    CWnd* button = GetDlgItem(b.controlId);
    if (!button) continue;
    bool shown = (m_mask & b.bit) != 0;
    button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    button->EnableWindow(shown ? TRUE : FALSE);
    if (shown) ++visible;
  }

  // The default answer's button is the default push button and starts with
  // the focus, so that Enter gives the default answer (a focused push
  // button would otherwise take Enter for itself).
  const QuestionButton* def = buttonOfBit(m_defaultAnswer);
  if (!def || !(m_mask & def->bit)) def = buttonOfBit(ANSWER_YES);
  SetDefID(static_cast<UINT>(def->controlId));

  SizeToQuestion(visible);
  GotoDlgCtrl(GetDlgItem(def->controlId));
  return FALSE;
}

void CQuestionDlg::SizeToQuestion(int visible) {
  CWnd* textWnd = GetDlgItem(IDC_QUESTION_TEXT);
  CWnd* iconWnd = GetDlgItem(IDC_QUESTION_ICON);
  CWnd* yesWnd = GetDlgItem(IDC_QUESTION_YES);
  if (!textWnd || !iconWnd || !yesWnd) return;
  RECT text = childRect(this, textWnd);
  RECT icon = childRect(this, iconWnd);
  RECT yes = childRect(this, yesWnd);
  const int buttonW = yes.right - yes.left, buttonH = yes.bottom - yes.top;
  iconWnd->SetWindowPos(nullptr, icon.left, icon.top, kIconSize, kIconSize, SWP_NOZORDER | SWP_NOACTIVATE);

  // The question's extent in the box's font: the widest of its lines (as
  // wrapped at 200 characters, explicit breaks kept) and one font height per
  // line, so that every line shows whole.
  CClientDC dc(this);
  CFont* oldFont = dc.SelectObject(GetFont());
  CStringArray lines;
  int count = std::max(1, WrapTextToLines(m_text, kWrapColumn, lines));
  int textW = 0;
  for (int i = 0; i < lines.GetSize(); ++i) textW = std::max(textW, static_cast<int>(dc.GetTextExtent(lines[i]).cx));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  int textH = count * tm.tmHeight;
  // A box never grows wider than the main window it belongs over (the
  // screen without one): a question whose lines would take more is wrapped
  // at the room that leaves, as the text's own window wraps it, and the box
  // grows taller instead.
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)));
  const int frameW = frame.right - frame.left, frameH = frame.bottom - frame.top;
  const int leastW = visible * (buttonW + kMargin) + kMargin;
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  const int room = boxplace::WidestBox(owner, leastW + frameW) - frameW - text.left - kMargin;
  if (textW > room && room > 0) {
    textW = room;
    RECT wrapped{0, 0, textW, 0};
    dc.DrawText(m_text, &wrapped, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    textH = std::max<int>(wrapped.bottom - wrapped.top, tm.tmHeight);
  }
  dc.SelectObject(oldFont);

  // The inside of the box: wide enough for the button row and for the text
  // right of the icon with the margin after it, tall enough for the text or
  // the icon over the row; the frame around it. Then over its window.
  // No taller than the screen: a question that would make the box so
  // scrolls in the height left (platform/dialogs/BoxText.h).
  const int tallestText = boxtext::TallestBox() - frameH - (text.top + buttonH + 2 * kMargin);
  const bool scrolls = textH > tallestText;
  if (scrolls) {
    textH = std::max(tallestText, kIconSize);
    textW = room > 0 ? std::min(textW + boxtext::ScrollRoom(), std::max(room, textW)) : textW + boxtext::ScrollRoom();
  }
  const int clientW = std::max(leastW, text.left + textW + kMargin);
  const int clientH = text.top + std::max(textH, kIconSize) + buttonH + 2 * kMargin;
  SetWindowPos(nullptr, 0, 0, clientW + frameW, clientH + frameH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  boxplace::PlaceBox(m_hWnd, owner);
  if (scrolls) {
    // The template's label gives its place to the text that scrolls.
    HFONT font = reinterpret_cast<HFONT>(textWnd->SendMessage(WM_GETFONT, 0, 0));
    ::DestroyWindow(textWnd->m_hWnd);
    boxtext::Create(m_hWnd, IDC_QUESTION_TEXT, std::string(m_text), RECT{text.left, text.top, text.left + textW,
                                                                          text.top + textH},
                    font, true);
  } else {
    textWnd->SetWindowPos(nullptr, text.left, text.top, textW, textH, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // One row, centred, 15 pixels above the bottom edge.
  RECT client;
  GetClientRect(&client);
  const int rowW = visible * buttonW + std::max(0, visible - 1) * kButtonStep;
  int x = (client.right - rowW) / 2;
  const int y = client.bottom - kMargin - buttonH;
  for (const QuestionButton& b : QuestionButtons) {
    if (!(m_mask & b.bit)) continue;
    if (CWnd* button = GetDlgItem(b.controlId)) {
      button->SetWindowPos(nullptr, x, y, buttonW, buttonH, SWP_NOZORDER | SWP_NOACTIVATE);
      x += buttonW + kButtonStep;
    }
  }
  Invalidate();
}

BOOL CQuestionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  for (const QuestionButton& b : QuestionButtons) {
    if (b.controlId != id) continue;
    // A button that is not offered answers nothing, whatever sent it.
    if (m_mask & b.bit) EndDialog(b.bit);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// No button of the box carries IDOK.
void CQuestionDlg::OnOK() {}

void CQuestionDlg::OnCancel() {
  if (m_mask & ANSWER_CANCEL) EndDialog(ANSWER_CANCEL);
}

void CQuestionDlg::OnDrawItem(int idCtl, LPDRAWITEMSTRUCT dis) {
  if (idCtl != IDC_QUESTION_ICON || !dis) {
    CDialog::OnDrawItem(idCtl, dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  dc->FillSolidRect(&dis->rcItem, GetSysColor(COLOR_3DFACE));
  drawQuestionIcon(dc, dis->rcItem);
}

int DialogQuestionPresenter::Ask(const QuestionLayout& layout) {
  CQuestionDlg dlg(layout);
  INT_PTR answer = dlg.DoModal();
  // No window (-1), or a box nobody answered: no answer, never the
  // default's, which nobody chose.
  return answer < 0 ? platform::kNoAnswer : static_cast<int>(answer);
}
