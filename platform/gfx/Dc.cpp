/*
 * Implements device contexts: the set of live handles, the drawing state behind each one, and the
 * CDC wrappers over them. An HDC is the DcImpl pointer itself, and the wrappers look it up in the
 * live set, giving a failure value when it is not there. Logical coordinates pass through the
 * mapping to device pixels, and the DC's origin then shifts those to surface pixels. The selected
 * clip is kept without that origin, and the final clip rectangles are worked out only when
 * clipDirty is set. Code that changes the surface must therefore drop the cairo context and set
 * that flag.
 */
#include "platform/gfx/Dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/gfx/DcState.h"
#include "platform/host/Host.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// The set is never freed, so a CDC destroyed while the program exits can still look up its handle.
std::unordered_set<DcImpl*>& LiveDcs() {
  static auto* live = new std::unordered_set<DcImpl*>;
  return *live;
}

// The stock objects are retained like any others, so ReleaseState needs no special case for them.
void SelectInitial(DcImpl* d) {
  d->st.pen = GetStockObject(BLACK_PEN);
  d->st.brush = GetStockObject(WHITE_BRUSH);
  d->st.font = GetStockObject(SYSTEM_FONT);
  gdi::Retain(d->st.pen);
  gdi::Retain(d->st.brush);
  gdi::Retain(d->st.font);
}

// Gives back one reference for each object the state holds. The bitmap may be null, as only memory
// DCs have one.
void ReleaseState(DcState& s) {
  gdi::Release(s.pen);
  gdi::Release(s.brush);
  gdi::Release(s.font);
  if (s.bitmap) gdi::Release(s.bitmap);
}

// Each stored copy of a state needs references of its own. SaveDC calls this after copying, and
// RestoreDC or DeleteSurfaceDC later gives them back.
void RetainState(const DcState& s) {
  gdi::Retain(s.pen);
  gdi::Retain(s.brush);
  gdi::Retain(s.font);
  if (s.bitmap) gdi::Retain(s.bitmap);
}

void ScreenCaps(DcImpl* d) {
  platform::Host& host = platform::GetHost();
  // A host that reports no resolution counts as 96 dpi, which also keeps the divisions by dpi in
  // GetDeviceCaps away from zero.
  d->dpiX = d->dpiY = host.Dpi() > 0 ? host.Dpi() : 96;
  d->horzRes = host.ScreenWidth();
  d->vertRes = host.ScreenHeight();
}

// Enters the DC in the live set, without which Lookup would refuse it; DeleteSurfaceDC takes it
// out again.
DcImpl* NewDc() {
  auto* d = new DcImpl;
  LiveDcs().insert(d);
  SelectInitial(d);
  return d;
}

// Points the DC at the bitmap selected into it (memory DCs).
void UseBitmap(DcImpl* d) {
  // The cairo context is bound to the previous surface, so it goes before the surface changes;
  // Cairo makes a new one on demand.
  dc::ResetCairo(d);
  GdiObjectImpl* b = gdi::Lookup(d->st.bitmap, OBJ_BITMAP);
  // The surface is borrowed from the bitmap without a reference, which is why a memory DC never
  // destroys it. With no bitmap the clip below becomes 0 by 0 and nothing is drawn.
  d->surface = b ? b->surface : nullptr;
  const int w = d->surface ? cairo_image_surface_get_width(d->surface) : 0;
  const int h = d->surface ? cairo_image_surface_get_height(d->surface) : 0;
  d->deviceClip = RECT{0, 0, w, h};
  d->clipDirty = true;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and mirrored coordinates stay
// symmetric.
long Round(double v) { return std::lround(v); }

// The viewport extent of an isotropic mapping: the larger scale is shrunk
// so that a logical unit is as long across as up.
void FixIsotropic(DcState& s) {
  // Applies to MM_ISOTROPIC alone; a zero window extent would divide by zero below.
  if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
  const double sx = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  const double sy = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  if (sx > sy) {
    // With a window of 100 x 100 and a viewport of 200 x 100 the scales are 2 and 1, so the
    // viewport width becomes 100 * 1 = 100. The sign is put back afterwards, so an axis that ran
    // backwards still does.
    const long cx = Round(std::fabs(static_cast<double>(s.windowExt.cx)) * sy);
    s.viewportExt.cx = s.viewportExt.cx < 0 ? -cx : cx;
  } else if (sy > sx) {
    const long cy = Round(std::fabs(static_cast<double>(s.windowExt.cy)) * sx);
    s.viewportExt.cy = s.viewportExt.cy < 0 ? -cy : cy;
  }
}

}  // namespace

// ---- the seam ----

HDC CreateSurfaceDC(cairo_surface_t* surface, int originX, int originY, const RECT& deviceClip) {
  // The DC takes its own reference to the surface, so the caller may drop theirs. A null surface
  // is allowed: the DC keeps its state and metrics, but Cairo returns null for it.
  DcImpl* d = NewDc();
  if (surface) d->surface = cairo_surface_reference(surface);
  d->originX = originX;
  d->originY = originY;
  d->deviceClip = deviceClip;
  ScreenCaps(d);
  return d;
}

void DetachSurfaceDC(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  // Memory DCs only borrow their surface and printer DCs change theirs through SetPrinterSurface,
  // so both are left alone. The handle itself stays live afterwards.
  if (!d || d->memory || d->printer || !d->surface) return;
  // The context holds a reference of its own, which would keep the surface alive after the release
  // below.
  dc::ResetCairo(d);
  cairo_surface_destroy(d->surface);
  d->surface = nullptr;
  d->clipDirty = true;
}

HDC CreatePrinterSurfaceDC(const PrinterPage& page) {
  DcImpl* d = NewDc();
  d->printer = true;
  d->page = page;
  d->dpiX = page.dpiX;
  d->dpiY = page.dpiY;
  d->horzRes = page.horzRes;
  d->vertRes = page.vertRes;
  // The origin is the page offset, so logical 0,0 falls on the corner of the printable area and
  // not on the edge of the paper.
  d->originX = page.offsetX;
  d->originY = page.offsetY;
  d->deviceClip = RECT{page.offsetX, page.offsetY, page.offsetX + page.horzRes, page.offsetY + page.vertRes};
  // Cairo multiplies device pixels by this factor: at 600 dpi it is 0.12, so 600 pixels cover 72
  // surface units. The factor comes from the horizontal resolution and serves both axes.
  d->surfaceScale = 72.0 / page.dpiX;
  return d;
}

void SetPrinterSurface(HDC dc, cairo_surface_t* surface) {
  DcImpl* d = dc::Lookup(dc);
  // Replaces the target while the state and selected objects stay as they are. The DC holds its
  // own reference, and a null surface leaves it with nothing to draw on until the next call.
  if (!d || !d->printer) return;
  dc::ResetCairo(d);
  if (d->surface) cairo_surface_destroy(d->surface);
  d->surface = surface ? cairo_surface_reference(surface) : nullptr;
  d->clipDirty = true;
}

void SetPrinterJob(HDC dc, std::shared_ptr<void> job) {
  // The DC shares ownership of the job, which keeps it alive until it is replaced or the DC is
  // deleted.
  if (DcImpl* d = dc::Lookup(dc); d && d->printer) d->job = std::move(job);
}

void* PrinterJobOf(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  return d ? d->job.get() : nullptr;
}

const PrinterPage* PrinterPageOf(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  // Points into the DC itself, so the result is valid only as long as the DC is.
  return d && d->printer ? &d->page : nullptr;
}

void DeleteSurfaceDC(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  if (!d) return;
  // Taken out of the set first, so a lookup made during the rest of the teardown no longer finds a
  // half-dismantled DC.
  LiveDcs().erase(d);
  d->job.reset();
  dc::ResetCairo(d);
  for (DcState& s : d->saved) ReleaseState(s);
  if (d->st.bitmap) {
    // Clears the mark that ties the bitmap to this DC; while it is set, SelectObject refuses the
    // bitmap in every other DC.
    if (GdiObjectImpl* b = gdi::Lookup(d->st.bitmap, OBJ_BITMAP)) b->selectedInto = nullptr;
  }
  ReleaseState(d->st);
  // Comes after the state has given up its references. The default bitmap is deleted through this
  // field even when the caller left a bitmap of their own selected.
  if (d->ownedBitmap) ::DeleteObject(d->ownedBitmap);
  // A memory DC's surface belongs to its bitmap, which may be gone by now, so the pointer is not
  // touched for one.
  if (!d->memory && d->surface) cairo_surface_destroy(d->surface);
  // Both wrappers forget the handle. The temporary one is destroyed along with the DC just below,
  // and with a null handle its destructor does nothing.
  if (d->owner) d->owner->m_hDC = nullptr;
  if (d->temp) d->temp->m_hDC = nullptr;
  delete d;
}

cairo_surface_t* SurfaceOfDC(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  return d ? d->surface : nullptr;
}

void FlushDC(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  if (d && d->surface) cairo_surface_flush(d->surface);
}

namespace dc {

// Only the pointer's value is compared and nothing is read through it, so a deleted handle can be
// asked about.
DcImpl* Lookup(HDC dc) { return dc && LiveDcs().count(dc) ? dc : nullptr; }

const std::vector<RECT>& Clip(DcImpl* d) {
  // The rectangles are reused until something sets clipDirty, so a change to the surface, origin,
  // drawing area or selected clip must set it.
  if (!d->clipDirty) return d->clipRects;
  d->clipDirty = false;
  RECT base = d->deviceClip;
  // Only an image surface can tell its size; for other kinds the device clip alone is the limit.
  if (d->surface && cairo_surface_get_type(d->surface) == CAIRO_SURFACE_TYPE_IMAGE) {
    RECT bounds{0, 0, cairo_image_surface_get_width(d->surface), cairo_image_surface_get_height(d->surface)};
    IntersectRect(&base, &base, &bounds);
  }
  RegionData region(base);
  if (d->st.hasClip) {
    RegionData user = d->st.clip;
    // The selected clip does not include the origin: a clip edge at 10 in a DC with its origin at
    // 50 lies at 60 on the surface. Only this copy is shifted.
    user.Offset(d->originX, d->originY);
    region = RegionData::Combine(region, user, RGN_AND);
  }
  d->clipRects = region.Rects();
  d->clipBounds = region.Box();
  return d->clipRects;
}

bool MonoTarget(DcImpl* d) {
  // Only the bitmap in a memory DC can make a target monochrome; window and printer DCs count as
  // colour.
  if (!d->memory) return false;
  GdiObjectImpl* b = gdi::Lookup(d->st.bitmap, OBJ_BITMAP);
  return b && b->bpp == 1;
}

void ResetCairo(DcImpl* d) {
  if (d->cr) cairo_destroy(d->cr);
  d->cr = nullptr;
}

cairo_t* Cairo(DcImpl* d) {
  // Callers must be ready for null, which means there is no surface at present.
  if (!d->surface) return nullptr;
  if (!d->cr) d->cr = cairo_create(d->surface);
  cairo_t* cr = d->cr;
  // The context is kept between calls, so the clip, matrix and path are set afresh each time.
  // Other cairo settings, such as source, operator and line width, carry over from the last
  // drawing, and a caller that depends on them must set them.
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  // Scaling comes before the clip rectangles, as those are given in device pixels.
  if (d->surfaceScale != 1.0) cairo_scale(cr, d->surfaceScale, d->surfaceScale);
  cairo_new_path(cr);
  for (const RECT& r : Clip(d)) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);  // an empty path clips everything away
  return cr;
}

// Gives device pixels per logical unit. In MM_LOMETRIC at 96 dpi that is 96 / 254, about 0.378.
double ScaleX(const DcState& s) {
  return s.windowExt.cx ? static_cast<double>(s.viewportExt.cx) / s.windowExt.cx : 1.0;
}
// Negative in the fixed modes, where y grows upwards.
double ScaleY(const DcState& s) {
  return s.windowExt.cy ? static_cast<double>(s.viewportExt.cy) / s.windowExt.cy : 1.0;
}

POINT LpToDp(const DcState& s, int x, int y) {
  // In MM_TEXT one unit is one pixel, so integer arithmetic gives an exact result.
  if (s.mapMode == MM_TEXT)
    return POINT{x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
  // In MM_LOMETRIC at 96 dpi with both origins at zero, the point 254,254 (one inch each way)
  // becomes 96,-96. The DC's surface origin is not included; ToSurface is applied separately.
  return POINT{static_cast<LONG>(Round((x - s.windowOrg.x) * ScaleX(s)) + s.viewportOrg.x),
               static_cast<LONG>(Round((y - s.windowOrg.y) * ScaleY(s)) + s.viewportOrg.y)};
}

// Reverses LpToDp, but rounding can lose detail: in MM_LOMETRIC at 96 dpi the logical value 1 maps
// to pixel 0, which maps back to 0.
POINT DpToLp(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT)
    return POINT{x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y};
  const double sx = ScaleX(s), sy = ScaleY(s);
  // FixIsotropic can round a small viewport extent to 0, so a zero scale is replaced by 1 here to
  // avoid dividing by it.
  return POINT{static_cast<LONG>(Round((x - s.viewportOrg.x) / (sx ? sx : 1)) + s.windowOrg.x),
               static_cast<LONG>(Round((y - s.viewportOrg.y) / (sy ? sy : 1)) + s.windowOrg.y)};
}

RECT LpToDpRect(const DcState& s, const RECT& r) {
  const POINT a = LpToDp(s, r.left, r.top), b = LpToDp(s, r.right, r.bottom);
  // The corners are sorted because a negative scale swaps them, and the region code is given
  // left-to-right, top-to-bottom rectangles.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace dc

// ---- CDC: handles ----

CDC::~CDC() {
  // Only the wrapper that owns the DC deletes it; one that was merely attached leaves it alive.
  if (m_hDC) {
    DcImpl* d = dc::Lookup(m_hDC);
    if (d && d->owner == this) DeleteDC();
  }
}

BOOL CDC::Attach(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  // A wrapper that already holds a DC refuses another, so Detach or DeleteDC must come first.
  // Attaching does not pass ownership; TakeHandle does that.
  if (!d || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = dc;
  return TRUE;
}

void CDC::TakeHandle(HDC dc) {
  if (Attach(dc)) dc::Lookup(dc)->owner = this;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  // Ownership is given up along with the handle, so whoever receives it must see to its deletion.
  if (DcImpl* d = dc::Lookup(h); d && d->owner == this) d->owner = nullptr;
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

CDC* CDC::FromHandle(HDC dc) {
  DcImpl* d = dc::Lookup(dc);
  if (!d) return nullptr;
  // The owning wrapper is preferred. Otherwise one temporary wrapper is made per DC and reused, so
  // repeated calls give the same pointer, valid until the DC is deleted. A wrapper that is only
  // attached is not found this way.
  if (d->owner) return d->owner;
  if (!d->temp) {
    d->temp = std::make_unique<CDC>();
    d->temp->m_hDC = d->temp->m_hAttribDC = dc;
  }
  return d->temp.get();
}

BOOL CDC::CreateCompatibleDC(CDC* reference) {
  // A new memory DC holds a 1 x 1 monochrome bitmap, so it counts as a monochrome target until a
  // colour one is selected. A compatible bitmap should thus be made from the colour DC it is meant
  // for, as one made from the fresh memory DC would be monochrome.
  if (m_hDC) return FALSE;
  DcImpl* d = NewDc();
  d->memory = true;
  // A null reference, or one whose handle is no longer live, gives the metrics of the screen.
  DcImpl* ref = reference ? dc::Lookup(reference->m_hDC) : nullptr;
  if (ref) {
    d->dpiX = ref->dpiX;
    d->dpiY = ref->dpiY;
    d->horzRes = ref->horzRes;
    d->vertRes = ref->vertRes;
  } else {
    ScreenCaps(d);
  }
  // The default bitmap lives as long as the DC, so that callers can
  // select it back after drawing into their own.
  d->ownedBitmap = d->st.bitmap = gdi::NewBitmap(1, 1, 1);
  // The mark and the extra reference do by hand what SelectObject does for later bitmaps, so
  // swapping this one out balances.
  gdi::Lookup(d->st.bitmap)->selectedInto = d;
  gdi::Retain(d->st.bitmap);
  UseBitmap(d);
  TakeHandle(d);
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detaching first clears this wrapper's handle and ownership. If a different wrapper owns the
  // DC, DeleteSurfaceDC clears that one's handle.
  HDC h = Detach();
  DeleteSurfaceDC(h);
  return TRUE;
}

int CDC::SaveDC() {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return 0;
  d->saved.push_back(d->st);
  RetainState(d->st);
  // Levels count from 1, so 0 is free to mean failure.
  return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return FALSE;
  const int n = static_cast<int>(d->saved.size());
  // A positive number is a level from SaveDC, a negative one counts back from the newest. With
  // three states saved, 3 and -1 both give index 2, while 1 gives index 0 and discards the later
  // two; 0 gives -1 and is refused.
  const int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  const HGDIOBJ oldBitmap = d->st.bitmap;
  DcState restored = d->saved[static_cast<std::size_t>(index)];
  // The saved states from `index` on are dropped; the restored one keeps
  // the references its saved copy held.
  for (int i = n - 1; i > index; --i) ReleaseState(d->saved[static_cast<std::size_t>(i)]);
  // Also removes the entry being restored, whose references now belong to the local copy, so they
  // are neither released nor retained again.
  d->saved.resize(static_cast<std::size_t>(index));
  if (oldBitmap != restored.bitmap) {
    // The marks follow the bitmap change, so the one going out can be selected elsewhere and the
    // one coming back is taken.
    if (GdiObjectImpl* b = gdi::Lookup(oldBitmap, OBJ_BITMAP)) b->selectedInto = nullptr;
    if (GdiObjectImpl* b = gdi::Lookup(restored.bitmap, OBJ_BITMAP)) b->selectedInto = d;
  }
  ReleaseState(d->st);
  d->st = restored;
  // The surface belongs to the selected bitmap, so it must be looked up again before anything
  // draws.
  if (d->memory) UseBitmap(d);
  d->clipDirty = true;
  return TRUE;
}

// ---- objects ----

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  // The kind of the object picks the slot it goes into. The result is the handle that was there
  // before, or null when the DC or object is not live or the object cannot be selected here.
  DcImpl* d = dc::Lookup(m_hDC);
  GdiObjectImpl* o = gdi::Lookup(object);
  if (!d || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case OBJ_PEN: slot = &d->st.pen; break;
    case OBJ_BRUSH: slot = &d->st.brush; break;
    case OBJ_FONT: slot = &d->st.font; break;
    case OBJ_BITMAP: {
      // Only into memory DCs, and into one DC at a time.
      if (!d->memory || (o->selectedInto && o->selectedInto != d)) return nullptr;
      slot = &d->st.bitmap;
      break;
    }
    case OBJ_REGION: {
      CRgn* rgn = CRgn::FromHandle(object);
      // For a region the value returned is the clip kind cast to a handle, not an object; it must
      // not be selected back.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(rgn)));
    }
    default: return nullptr;
  }
  HGDIOBJ old = *slot;
  // Selecting the object already in place changes no reference counts.
  if (old == object) return old;
  // The new object gains its reference before the old one loses its own, so the slot never names
  // an object the DC does not hold.
  gdi::Retain(object);
  *slot = object;
  if (o->kind == OBJ_BITMAP) {
    // The old bitmap is unmarked before the new one is marked, and UseBitmap then moves drawing,
    // and the clip, to the new surface.
    if (GdiObjectImpl* b = gdi::Lookup(old, OBJ_BITMAP)) b->selectedInto = nullptr;
    o->selectedInto = d;
    UseBitmap(d);
  }
  // The previous object may be freed here when its deletion was deferred;
  // its handle is still returned, as the caller only compares or reselects
  // a live one.
  gdi::Release(old);
  return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return object ? CGdiObject::FromHandle(SelectObject(object->m_hObject)) : nullptr;
}
CPen* CDC::SelectObject(CPen* pen) {
  // The cast holds because a pen can only replace a pen; the brush, font and bitmap forms below
  // rely on the same rule.
  return pen ? static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  return font ? static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap->m_hObject))) : nullptr;
}
// Unlike the other forms this returns the clip kind, and a null region removes the clip.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ stock = GetStockObject(index);
  return stock ? CGdiObject::FromHandle(SelectObject(stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CPen::FromHandle(d->st.pen) : nullptr;
}
CBrush* CDC::GetCurrentBrush() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CBrush::FromHandle(d->st.brush) : nullptr;
}
CFont* CDC::GetCurrentFont() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CFont::FromHandle(d->st.font) : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CBitmap::FromHandle(d->st.bitmap) : nullptr;
}

// ---- colours and modes ----

#define KESTROVA_DC_ATTR(Setter, Getter, Type, field, fail)  \
  Type CDC::Setter(Type value) {                            \
    DcImpl* d = dc::Lookup(m_hDC);                          \
    if (!d) return fail;                                    \
    Type old = d->st.field;                                 \
    d->st.field = value;                                    \
    return old;                                             \
  }                                                         \
  Type CDC::Getter() const {                                \
    DcImpl* d = dc::Lookup(m_hDC);                          \
    return d ? d->st.field : fail;                          \
  }

// Each setter stores the value without a range check and returns the previous one. The last
// argument is what both setter and getter return when the handle is not live.
KESTROVA_DC_ATTR(SetTextColor, GetTextColor, COLORREF, textColor, 0xFFFFFFFFu)
KESTROVA_DC_ATTR(SetBkColor, GetBkColor, COLORREF, bkColor, 0xFFFFFFFFu)
KESTROVA_DC_ATTR(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0)
KESTROVA_DC_ATTR(SetTextAlign, GetTextAlign, UINT, textAlign, 0xFFFFFFFFu)
KESTROVA_DC_ATTR(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, 0x80000000)
#undef KESTROVA_DC_ATTR

int CDC::SetBkMode(int mode) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  // The swap leaves the previous mode in the parameter, which is then returned. Zero is neither of
  // the two modes, so it can stand for failure.
  std::swap(d->st.bkMode, mode);
  return mode;
}
int CDC::GetBkMode() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? d->st.bkMode : 0;
}
int CDC::SetROP2(int mode) {
  DcImpl* d = dc::Lookup(m_hDC);
  // Modes outside the range are refused and leave the current one in force; 0 lies below R2_BLACK
  // and so marks failure.
  if (!d || mode < R2_BLACK || mode > R2_WHITE) return 0;
  std::swap(d->st.rop2, mode);
  return mode;
}
int CDC::GetROP2() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? d->st.rop2 : 0;
}

CPoint CDC::SetBrushOrg(int x, int y) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CPoint(0, 0);
  CPoint old(d->st.brushOrg);
  d->st.brushOrg = POINT{x, y};
  return old;
}
CPoint CDC::GetBrushOrg() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CPoint(d->st.brushOrg) : CPoint(0, 0);
}

// ---- mapping ----

int CDC::SetMapMode(int mode) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& s = d->st;
  const int old = s.mapMode;
  // Only the mode and extents change here; the window and viewport origins stay as the caller set
  // them.
  s.mapMode = mode;
  // The fixed modes measure in physical units with y growing upwards.
  auto fixed = [&](int unitsPerInch) {
    // The extents pair units per inch with pixels per inch: MM_TWIPS at 96 dpi has 1440 against
    // 96, so 15 units make one pixel. The negative height turns y upwards.
    s.windowExt = SIZE{unitsPerInch, unitsPerInch};
    s.viewportExt = SIZE{d->dpiX, -d->dpiY};
  };
  switch (mode) {
    case MM_TEXT: s.windowExt = s.viewportExt = SIZE{1, 1}; break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
      // Switching from a fixed mode keeps its extents, as callers then set
      // their own; from MM_TEXT the extents start equal.
      if (old == MM_TEXT) s.windowExt = s.viewportExt = SIZE{1, 1};
      // Extents kept from another mode may have unequal scales, so they are evened out at once.
      FixIsotropic(s);
      break;
  }
  return old;
}
int CDC::GetMapMode() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? d->st.mapMode : 0;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CPoint(0, 0);
  CPoint old(d->st.windowOrg);
  // The window origin is in logical units and is subtracted before scaling, whereas the viewport
  // origin is in device pixels and is added after it.
  d->st.windowOrg = POINT{x, y};
  return old;
}
CPoint CDC::GetWindowOrg() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CPoint(d->st.windowOrg) : CPoint(0, 0);
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  CPoint o = GetWindowOrg();
  // Returns the origin from before the move, as SetWindowOrg does.
  return SetWindowOrg(o.x + dx, o.y + dy);
}
CPoint CDC::SetViewportOrg(int x, int y) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CPoint(0, 0);
  CPoint old(d->st.viewportOrg);
  d->st.viewportOrg = POINT{x, y};
  return old;
}
CPoint CDC::GetViewportOrg() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CPoint(d->st.viewportOrg) : CPoint(0, 0);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  CPoint o = GetViewportOrg();
  return SetViewportOrg(o.x + dx, o.y + dy);
}

CSize CDC::SetWindowExt(int cx, int cy) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CSize(0, 0);
  CSize old(d->st.windowExt);
  // Only the scalable modes take extents; zero is refused.
  if ((d->st.mapMode == MM_ISOTROPIC || d->st.mapMode == MM_ANISOTROPIC) && cx && cy) {
    // The old extents are returned even when the new ones are refused, so the result does not tell
    // the caller whether they took effect.
    d->st.windowExt = SIZE{cx, cy};
    FixIsotropic(d->st);
  }
  return old;
}
CSize CDC::GetWindowExt() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CSize(d->st.windowExt) : CSize(0, 0);
}
CSize CDC::SetViewportExt(int cx, int cy) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CSize(0, 0);
  CSize old(d->st.viewportExt);
  if ((d->st.mapMode == MM_ISOTROPIC || d->st.mapMode == MM_ANISOTROPIC) && cx && cy) {
    d->st.viewportExt = SIZE{cx, cy};
    // In MM_ISOTROPIC the order of calls matters, as each one may shrink the viewport. Starting
    // from 1 x 1 extents, a window of 200 x 100 followed by a viewport of 200 x 100 keeps 200 x
    // 100. The reverse order first cuts the viewport to 100 x 100 and then to 100 x 50.
    FixIsotropic(d->st);
  }
  return old;
}
CSize CDC::GetViewportExt() const {
  DcImpl* d = dc::Lookup(m_hDC);
  return d ? CSize(d->st.viewportExt) : CSize(0, 0);
}

void CDC::LPtoDP(LPPOINT points, int count) const {
  DcImpl* d = dc::Lookup(m_hDC);
  // When the handle is not live the points are left unchanged, with no sign of failure.
  if (!d || !points) return;
  for (int i = 0; i < count; ++i) points[i] = dc::LpToDp(d->st, points[i].x, points[i].y);
}
void CDC::DPtoLP(LPPOINT points, int count) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !points) return;
  for (int i = 0; i < count; ++i) points[i] = dc::DpToLp(d->st, points[i].x, points[i].y);
}
// The rectangle is treated as its two corner points, which are not sorted afterwards: in a mode
// where y grows upwards, top and bottom can come out in reverse order.
void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::LPtoDP(LPSIZE size) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !size) return;
  // Sizes ignore the origins and use the absolute scale, so a positive height stays positive even
  // where y grows upwards. In MM_HIMETRIC at 96 dpi, 2540 becomes 96.
  size->cx = static_cast<LONG>(Round(size->cx * std::fabs(dc::ScaleX(d->st))));
  size->cy = static_cast<LONG>(Round(size->cy * std::fabs(dc::ScaleY(d->st))));
}
void CDC::DPtoLP(LPSIZE size) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !size) return;
  size->cx = static_cast<LONG>(Round(size->cx / std::fabs(dc::ScaleX(d->st))));
  size->cy = static_cast<LONG>(Round(size->cy / std::fabs(dc::ScaleY(d->st))));
}

// ---- clipping ----

namespace {

int ClipKind(DcImpl* d) {
  // This call also refreshes clipBounds, which GetClipBox reads afterwards.
  const auto& rects = dc::Clip(d);
  if (rects.empty()) return NULLREGION;
  return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The current clip as a region of device pixels: the selected clip region,
// or the whole drawing area when none is selected.
RegionData CurrentClip(DcImpl* d) {
  if (d->st.hasClip) return d->st.clip;
  RECT area = d->deviceClip;
  // The drawing area is in surface pixels, so the origin is taken off here; Clip adds it back when
  // it works out the final rectangles.
  OffsetRect(&area, -d->originX, -d->originY);
  return RegionData(area);
}

}  // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return RGN_ERROR;
  // The rectangle is mapped at the time of the call, so a later change of mapping mode or origin
  // does not move the clip.
  const RegionData r(dc::LpToDpRect(d->st, RECT{left, top, right, bottom}));
  d->st.clip = RegionData::Combine(CurrentClip(d), r, RGN_AND);
  d->st.hasClip = true;
  d->clipDirty = true;
  return ClipKind(d);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return RGN_ERROR;
  const RegionData r(dc::LpToDpRect(d->st, RECT{left, top, right, bottom}));
  // With no clip selected, the rectangle is cut out of the whole drawing area.
  d->st.clip = RegionData::Combine(CurrentClip(d), r, RGN_DIFF);
  d->st.hasClip = true;
  d->clipDirty = true;
  return ClipKind(d);
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return RGN_ERROR;
  GdiObjectImpl* r = region ? gdi::Lookup(region->m_hObject, OBJ_REGION) : nullptr;
  if (!r) {
    // A null region, or one whose object is gone, removes the clip in RGN_COPY mode; the other
    // modes need a region to combine with.
    if (mode != RGN_COPY) return RGN_ERROR;
    d->st.hasClip = false;
    d->st.clip = RegionData();
  } else if (mode == RGN_COPY) {
    // Region coordinates are taken as device pixels, and no mapping is applied, unlike in the clip
    // rectangle calls.
    d->st.clip = r->region;
    d->st.hasClip = true;
  } else if (mode >= RGN_AND && mode <= RGN_DIFF) {
    d->st.clip = RegionData::Combine(CurrentClip(d), r->region, mode);
    d->st.hasClip = true;
  } else {
    return RGN_ERROR;
  }
  d->clipDirty = true;
  return ClipKind(d);
}

int CDC::OffsetClipRgn(int dx, int dy) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return RGN_ERROR;
  if (d->st.hasClip) {
    // The offset is the difference of two mapped points, so the origins cancel out and the
    // direction of y is respected: in MM_LOMETRIC at 96 dpi a dy of 254 moves the clip by -96.
    // Without a selected clip there is nothing to move.
    const POINT a = dc::LpToDp(d->st, 0, 0), b = dc::LpToDp(d->st, dx, dy);
    d->st.clip.Offset(b.x - a.x, b.y - a.y);
    d->clipDirty = true;
  }
  return ClipKind(d);
}

int CDC::GetClipBox(LPRECT rect) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !rect) return RGN_ERROR;
  // Must run before clipBounds is read, as it brings the cached clip up to date.
  const int kind = ClipKind(d);
  RECT box = d->clipBounds;
  if (kind == NULLREGION) {
    *rect = RECT{0, 0, 0, 0};
    return kind;
  }
  // Back from surface to device pixels, since the mapping does not know the DC's origin.
  OffsetRect(&box, -d->originX, -d->originY);
  const POINT a = dc::DpToLp(d->st, box.left, box.top), b = dc::DpToLp(d->st, box.right, box.bottom);
  *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // Fixed modes measure upwards: the box keeps top above bottom in their
  // sense.
  if (dc::ScaleY(d->st) < 0) std::swap(rect->top, rect->bottom);
  return kind;
}

BOOL CDC::PtVisible(int x, int y) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return FALSE;
  // The test is made in surface pixels, so the point goes through the mapping and then the origin,
  // as the clip rectangles did.
  const POINT p = dc::ToSurface(d, dc::LpToDp(d->st, x, y));
  return dc::Visible(d, p.x, p.y);
}

BOOL CDC::RectVisible(LPCRECT rect) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !rect) return FALSE;
  const RECT r = dc::ToSurface(d, dc::LpToDpRect(d->st, *rect));
  for (const RECT& c : dc::Clip(d)) {
    RECT i;
    // Overlap with a single clip rectangle is enough; the result does not mean the whole rectangle
    // is visible.
    if (IntersectRect(&i, &r, &c)) return TRUE;
  }
  return FALSE;
}

int CDC::GetDeviceCaps(int index) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return 0;
  const bool mono = dc::MonoTarget(d);
  // A printer answers these indexes itself; the rest fall through to the table shared with screens
  // and memory DCs.
  if (d->printer) {
    switch (index) {
      case TECHNOLOGY: return DT_RASPRINTER;
      case PHYSICALWIDTH: return d->page.physWidth;
      case PHYSICALHEIGHT: return d->page.physHeight;
      case PHYSICALOFFSETX: return d->page.offsetX;
      case PHYSICALOFFSETY: return d->page.offsetY;
      case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_STRETCHBLT;
      default: break;
    }
  }
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres worked out from pixels and resolution: 1920 pixels at 96 dpi give 508.
    case HORZSIZE: return static_cast<int>(Round(d->horzRes * 25.4 / d->dpiX));
    case VERTSIZE: return static_cast<int>(Round(d->vertRes * 25.4 / d->dpiY));
    case HORZRES: return d->horzRes;
    case VERTRES: return d->vertRes;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    // Colour targets give -1 in place of a count, so callers must not use the value as a size.
    case NUMCOLORS: return mono ? 2 : -1;
    case NUMFONTS: return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return d->dpiX;
    case LOGPIXELSY: return d->dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;  // PHYSICALWIDTH and the like: not a printer
  }
}
