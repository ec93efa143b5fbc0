/*
 * Keeps a resizable dialog from shrinking below its opening size and stores sizes as decimal
 * settings. Start records the minimum; each size event then runs Step, the caller's moves and
 * Finish, sharing the last size and the raised flag.
 */
#include "common/DialogSizer.h"

#include <cstdio>
#include <cstdlib>

#include "common/Settings.h"
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"

int ReadDialogSize(SettingsSection* section, char key) {
  char text[32] = "";
  GetSettingString(section, key, nullptr, "0", "%s", text);
  return std::atoi(text);
}

void WriteDialogSize(SettingsSection* section, char key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PutSettingString(section, key, nullptr, text);
}

void DialogSizer::Start(CWnd* dlg, int savedWidth, int savedHeight) {
  RECT r{};
  dlg->GetWindowRect(&r);
  m_nMinWidth = m_nLastWidth = r.right - r.left;
  m_nMinHeight = m_nLastHeight = r.bottom - r.top;
  // Comes after the sizes are stored, as the resize can raise a size event whose Step measures
  // against them.
  if (savedWidth != 0) dlg->SetWindowPos(nullptr, 0, 0, savedWidth, savedHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void DialogSizer::Step(CWnd* dlg, int* width, int* height, int* dx, int* dy) {
  RECT r{};
  dlg->GetWindowRect(&r);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  m_raised = false;
  if (*width < m_nMinWidth || (m_fixedWidth && *width != m_nMinWidth)) {
    *width = m_nMinWidth;
    m_raised = true;
  }
  if (*height < m_nMinHeight) {
    *height = m_nMinHeight;
    m_raised = true;
  }
  *dx = *width - m_nLastWidth;
  *dy = *height - m_nLastHeight;
  m_nLastWidth = *width;
  m_nLastHeight = *height;
}

void DialogSizer::Finish(CWnd* dlg) {
  dlg->Invalidate();
  // Step already stored the raised size as the last one, so the size event from this resize yields
  // dx and dy of 0.
  if (m_raised) dlg->SetWindowPos(nullptr, 0, 0, m_nLastWidth, m_nLastHeight, SWP_NOMOVE | SWP_NOZORDER);
}
