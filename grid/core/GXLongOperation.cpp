/*
 * Counts the open scopes in one shared counter and hands status, progress, abort and message calls
 * to the long-operation feature. The feature is looked up again on each call; without one nothing
 * is handed on and the forwarding BOOL calls return FALSE, while the counting goes on.
 */
#include "grid/core/GXLongOperation.h"

#include "grid/core/GXAppData.h"

namespace {

int& Nesting() {
  static int count = 0;
  return count;
}

CGXAbstractLongOperationImp* Feature() { return GXGetAppData()->m_pLongOperationImp; }

}  // namespace

CGXLongOperation::CGXLongOperation() {
  level_ = ++Nesting();
  if (CGXAbstractLongOperationImp* imp = Feature()) imp->Start();
}

CGXLongOperation::~CGXLongOperation() {
  // Sent before the count drops, so this scope is still counted during End, just as it is during
  // Start.
  if (CGXAbstractLongOperationImp* imp = Feature()) imp->End();
  --Nesting();
}

void CGXLongOperation::SetStatusText(LPCTSTR text) {
  statusText_ = text;
  if (CGXAbstractLongOperationImp* imp = Feature()) imp->SetStatusText(text);
}

int CGXLongOperation::GetNestingCount() { return Nesting(); }

BOOL CGXLongOperation::IsInnermost() const { return level_ == Nesting(); }

void CGXLongOperation::ClearStatusText() {
  if (CGXAbstractLongOperationImp* imp = Feature()) imp->FreeStatusText();
}

BOOL CGXLongOperation::SetProgress(DWORD done, DWORD total) {
  if (CGXAbstractLongOperationImp* imp = Feature()) {
    imp->SetProgress(done, total);
    return TRUE;
  }
  return FALSE;
}

BOOL CGXLongOperation::PollAbort(BOOL& aborted) {
  // Cleared first, so the caller reads FALSE even when there is no feature.
  aborted = FALSE;
  CGXAbstractLongOperationImp* imp = Feature();
  return imp != nullptr && imp->DoMessagesWithAbort(aborted);
}

BOOL CGXLongOperation::CheckElapsed() {
  CGXAbstractLongOperationImp* imp = Feature();
  return imp != nullptr && imp->CheckElapsed();
}

BOOL CGXLongOperation::PumpMessages() {
  CGXAbstractLongOperationImp* imp = Feature();
  return imp != nullptr && imp->DoMessages();
}
