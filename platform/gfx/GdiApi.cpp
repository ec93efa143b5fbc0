/*
 * Lets code that holds only an HDC draw: the handle is resolved to its CDC through Of, and the
 * call is passed on. When no CDC is found, the functions answer with a failure value that suits
 * their return type, such as FALSE, 0, RGN_ERROR, CLR_INVALID or a null handle; CreateCompatibleDC
 * alone lets a null device through. The origin and extent setters share setReportingOld. No state
 * is kept here between calls.
 */
#include "platform/gfx/GdiApi.h"

#include "platform/gfx/DcImpl.h"

namespace {

CDC* Of(HDC dc) { return CDC::FromHandle(dc); }

// Applies a setting to the DC and reports the value it replaces in *old
// (when asked for); FALSE without a DC.
template <class Value, class Set>
BOOL setReportingOld(HDC dc, Value* old, Set set) {
  CDC* d = Of(dc);
  if (!d) return FALSE;
  // The setter runs before old is written, and its result is converted to the caller's own
  // structure type, so one template serves points and sizes alike.
  const Value previous = set(*d);
  if (old) *old = previous;
  return TRUE;
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  CDC mem;
  // A null device is passed on rather than refused, since in GDI it asks for a memory DC that
  // matches the screen.
  if (!mem.CreateCompatibleDC(Of(dc))) return nullptr;
  // Detach takes the DC out of the local wrapper so that it outlives this function; the caller
  // then owns it and ends it with DeleteDC.
  return mem.Detach();
}
BOOL DeleteDC(HDC dc) {
  if (!Of(dc)) return FALSE;
  DeleteSurfaceDC(dc);
  return TRUE;
}
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return Of(dc) ? Of(dc)->SelectObject(object) : nullptr; }
int SaveDC(HDC dc) { return Of(dc) ? Of(dc)->SaveDC() : 0; }
BOOL RestoreDC(HDC dc, int saved) { return Of(dc) ? Of(dc)->RestoreDC(saved) : FALSE; }
// Failure cannot be taken for a color: CLR_INVALID has its top byte set, which RGB leaves zero.
COLORREF SetTextColor(HDC dc, COLORREF c) { return Of(dc) ? Of(dc)->SetTextColor(c) : CLR_INVALID; }
COLORREF GetTextColor(HDC dc) { return Of(dc) ? Of(dc)->GetTextColor() : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF c) { return Of(dc) ? Of(dc)->SetBkColor(c) : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return Of(dc) ? Of(dc)->GetBkColor() : CLR_INVALID; }
// Background modes, raster operations and mapping modes start at 1, so 0 is free to mean failure.
int SetBkMode(HDC dc, int mode) { return Of(dc) ? Of(dc)->SetBkMode(mode) : 0; }
int SetROP2(HDC dc, int mode) { return Of(dc) ? Of(dc)->SetROP2(mode) : 0; }
// Here 0 is a real answer (TA_LEFT, TA_TOP and TA_NOUPDATECP together), so failure is all bits
// set.
UINT SetTextAlign(HDC dc, UINT flags) { return Of(dc) ? Of(dc)->SetTextAlign(flags) : 0xFFFFFFFFu; }
int SetMapMode(HDC dc, int mode) { return Of(dc) ? Of(dc)->SetMapMode(mode) : 0; }

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return setReportingOld(dc, old, [&](CDC& d) { return d.SetViewportOrg(x, y); });
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return setReportingOld(dc, old, [&](CDC& d) { return d.SetWindowOrg(x, y); });
}
BOOL SetViewportExtEx(HDC dc, int cx, int cy, LPSIZE old) {
  return setReportingOld(dc, old, [&](CDC& d) { return d.SetViewportExt(cx, cy); });
}
BOOL SetWindowExtEx(HDC dc, int cx, int cy, LPSIZE old) {
  return setReportingOld(dc, old, [&](CDC& d) { return d.SetWindowExt(cx, cy); });
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return setReportingOld(dc, old, [&](CDC& d) { return d.SetBrushOrg(x, y); });
}
// The points are converted in place; on FALSE they are left as they were.
BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  if (!Of(dc)) return FALSE;
  Of(dc)->LPtoDP(points, count);
  return TRUE;
}
BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  if (!Of(dc)) return FALSE;
  Of(dc)->DPtoLP(points, count);
  return TRUE;
}
int GetDeviceCaps(HDC dc, int index) { return Of(dc) ? Of(dc)->GetDeviceCaps(index) : 0; }
int IntersectClipRect(HDC dc, int l, int t, int r, int b) { return Of(dc) ? Of(dc)->IntersectClipRect(l, t, r, b) : RGN_ERROR; }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) { return Of(dc) ? Of(dc)->ExcludeClipRect(l, t, r, b) : RGN_ERROR; }
int SelectClipRgn(HDC dc, HRGN region) {
  // A null region is a request, not an error: it travels on as a null CRgn, which in GDI takes the
  // clip region away.
  return Of(dc) ? Of(dc)->SelectClipRgn(region ? CRgn::FromHandle(region) : nullptr) : RGN_ERROR;
}
int GetClipBox(HDC dc, LPRECT rect) { return Of(dc) ? Of(dc)->GetClipBox(rect) : RGN_ERROR; }
BOOL RectVisible(HDC dc, LPCRECT rect) { return Of(dc) ? Of(dc)->RectVisible(rect) : FALSE; }
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  if (!Of(dc)) return FALSE;
  const CPoint p = Of(dc)->MoveTo(x, y);
  if (old) *old = p;
  return TRUE;
}
BOOL LineTo(HDC dc, int x, int y) { return Of(dc) ? Of(dc)->LineTo(x, y) : FALSE; }
BOOL Rectangle(HDC dc, int l, int t, int r, int b) { return Of(dc) ? Of(dc)->Rectangle(l, t, r, b) : FALSE; }
BOOL Polyline(HDC dc, const POINT* p, int n) { return Of(dc) ? Of(dc)->Polyline(p, n) : FALSE; }
BOOL Polygon(HDC dc, const POINT* p, int n) { return Of(dc) ? Of(dc)->Polygon(p, n) : FALSE; }
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush) {
  CBrush* b = CBrush::FromHandle(brush);
  // Both handles must resolve before anything is drawn. The 1 below only signals success.
  if (!Of(dc) || !b) return 0;
  Of(dc)->FillRect(rect, b);
  return 1;
}
int FrameRect(HDC dc, LPCRECT rect, HBRUSH brush) {
  CBrush* b = CBrush::FromHandle(brush);
  if (!Of(dc) || !b) return 0;
  Of(dc)->FrameRect(rect, b);
  return 1;
}
BOOL InvertRect(HDC dc, LPCRECT rect) {
  if (!Of(dc)) return FALSE;
  Of(dc)->InvertRect(rect);
  return TRUE;
}
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) { return Of(dc) ? Of(dc)->DrawEdge(rect, edge, flags) : FALSE; }
BOOL DrawFocusRect(HDC dc, LPCRECT rect) {
  if (!Of(dc)) return FALSE;
  Of(dc)->DrawFocusRect(rect);
  return TRUE;
}
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) { return Of(dc) ? Of(dc)->PatBlt(x, y, w, h, rop) : FALSE; }
BOOL BitBlt(HDC dc, int x, int y, int w, int h, HDC source, int xs, int ys, DWORD rop) {
  // The source is not tested: operations such as PATCOPY or DSTINVERT read none, so a null source
  // CDC is passed on for CDC::BitBlt to deal with.
  return Of(dc) ? Of(dc)->BitBlt(x, y, w, h, Of(source), xs, ys, rop) : FALSE;
}
BOOL StretchBlt(HDC dc, int x, int y, int w, int h, HDC source, int xs, int ys, int ws, int hs, DWORD rop) {
  return Of(dc) ? Of(dc)->StretchBlt(x, y, w, h, Of(source), xs, ys, ws, hs, rop) : FALSE;
}
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) { return Of(dc) ? Of(dc)->SetPixel(x, y, c) : CLR_INVALID; }
COLORREF GetPixel(HDC dc, int x, int y) { return Of(dc) ? Of(dc)->GetPixel(x, y) : CLR_INVALID; }
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) { return Of(dc) ? Of(dc)->TextOut(x, y, text, count) : FALSE; }
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int* dx) {
  return Of(dc) ? Of(dc)->ExtTextOut(x, y, options, rect, text, count, dx) : FALSE;
}
int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return Of(dc) ? Of(dc)->DrawText(text, count, rect, format) : 0;
}
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size) {
  // size is required, because the extent has no other way out.
  if (!Of(dc) || !size) return FALSE;
  *size = Of(dc)->GetTextExtent(text, count);
  return TRUE;
}
BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics) { return Of(dc) ? Of(dc)->GetTextMetrics(metrics) : FALSE; }
HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  CDC* c = Of(dc);
  if (!c) return nullptr;
  switch (kind) {
    // The pen, brush and font are read without a test, which relies on the DC having one of each
    // selected; the bitmap can be absent and is checked.
    case OBJ_PEN: return c->GetCurrentPen()->m_hObject;
    case OBJ_BRUSH: return c->GetCurrentBrush()->m_hObject;
    case OBJ_FONT: return c->GetCurrentFont()->m_hObject;
    case OBJ_BITMAP: return c->GetCurrentBitmap() ? c->GetCurrentBitmap()->m_hObject : nullptr;
    default: return nullptr;
  }
}
