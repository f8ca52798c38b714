#include "raster/gdi_win.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace GDI {

cDIBPicture::~cDIBPicture() { Release(); }

void cDIBPicture::Release() {
  Free();
  if (dib) DeleteObject(dib);
  dib = nullptr;
}

bool cDIBPicture::Create(SIZE size) {
  Release();
  if (size.cx == width && size.cy == height) return true;  // 0 x 0: no pixels
  if (size.cx <= 0 || size.cy <= 0 || size.cx > Painter::kMaxPictureSide || size.cy > Painter::kMaxPictureSide)
    return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = DWORD(size.cx) * DWORD(size.cy) * 4;
  HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (screen) ReleaseDC(nullptr, screen);
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    dib = nullptr;
    return false;
  }
  pixels = static_cast<std::uint8_t*>(bits);
  width = size.cx;
  height = size.cy;
  format = Painter::Argb32;
  stride = std::ptrdiff_t(4) * width;
  rect = cRect(0, 0, width, height);
  ownsPixels = false;
  return true;
}

cPictureDC::~cPictureDC() {
  ReleaseDC();
  picture.Release();
}

void cPictureDC::ReleaseDC() {
  if (hdc) {
    if (oldBitmap) SelectObject(hdc, oldBitmap);
    DeleteDC(hdc);
  }
  hdc = nullptr;
  oldBitmap = nullptr;
}

bool cPictureDC::Create(SIZE size) {
  ReleaseDC();
  picture.Release();
  if (size.cx == 0 || size.cy == 0) return false;
  if (!picture.Create(size)) return false;
  hdc = CreateCompatibleDC(nullptr);
  if (!hdc) {
    picture.Release();
    return false;
  }
  ownsDC = 1;
  oldBitmap = SelectObject(hdc, picture.dib);
  return true;
}

void cPictureDC::DrawPicture(cPoint& p, const Painter::cPicture& source, const cRect& s) {
  if (!hdc || !picture.pixels) return;
  POINT device{p.x, p.y};
  LPtoDP(hdc, &device, 1);
  p = cPoint{device.x, device.y};
  // What GDI drew under the picture counts as opaque background.
  const std::int64_t x0 = std::max<std::int64_t>(p.x, picture.rect.left);
  const std::int64_t y0 = std::max<std::int64_t>(p.y, picture.rect.top);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(p.x) + s.Width(), picture.rect.right);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(p.y) + s.Height(), picture.rect.bottom);
  for (std::int64_t y = y0; y < y1; ++y)
    for (std::int64_t x = x0; x < x1; ++x) picture.PixelAt(std::int32_t(x), std::int32_t(y))[3] = 255;
  picture.BlendRect(p, source, s);
}

namespace {

struct cScratchSlot {
  std::unique_ptr<cPictureDC> dc;
  SIZE size{};
  int savedState = 0;
  bool lent = false;
  std::uint64_t lastUse = 0;
};
constexpr std::int64_t kScratchMaxPixels = 512 * 512;
// Enough sizes for the controls of a whole dialog page (an option page paints 20 to 40
// of them, most of a size of their own): with fewer, every page switch made most of its
// sections again. What the slots hold together stays within the budget (16 MB).
constexpr std::size_t kScratchSlotCount = 64;
constexpr std::int64_t kScratchBudgetPixels = 4 * 1024 * 1024;

// Per thread: a set is made at a thread's first use and deleted as the thread ends by a
// fiber-storage callback handed the set itself. A thread_local set was destroyed after
// the run-time had freed its storage; one set shared by every thread broke the slide
// show's tool bar.
struct cScratchSet {
  std::array<cScratchSlot, kScratchSlotCount> slots;
  std::uint64_t clock = 0;
};

void WINAPI DeleteScratchSet(void* set) { delete static_cast<cScratchSet*>(set); }

cScratchSet& ScratchSet() {
  static const DWORD slot = FlsAlloc(DeleteScratchSet);
  thread_local cScratchSet* set = nullptr;
  if (!set) {
    set = new cScratchSet;
    if (slot != FLS_OUT_OF_INDEXES) FlsSetValue(slot, set);
  }
  return *set;
}

std::int64_t PixelsOf(const cScratchSlot& s) { return s.dc ? std::int64_t(s.size.cx) * s.size.cy : 0; }

}  // namespace

cScratchPictureDC::cScratchPictureDC(SIZE size) {
  if (size.cx <= 0 || size.cy <= 0) return;
  if (std::int64_t(size.cx) * size.cy > kScratchMaxPixels) {
    if (m_own.Create(size)) m_dc = &m_own;
    return;
  }
  cScratchSet& set = ScratchSet();
  auto& slots = set.slots;
  std::uint64_t& clock = set.clock;
  int empty = -1, oldest = -1;
  for (int i = 0; i < int(slots.size()); ++i) {
    cScratchSlot& s = slots[std::size_t(i)];
    if (s.lent) continue;
    if (!s.dc) {
      if (empty < 0) empty = i;
      continue;
    }
    if (s.size.cx == size.cx && s.size.cy == size.cy) {
      // Back to the state it was made with, and blank.
      RestoreDC(s.dc->hdc, s.savedState);
      s.savedState = SaveDC(s.dc->hdc);
      GdiFlush();
      std::memset(s.dc->picture.pixels, 0, std::size_t(s.dc->picture.stride) * std::size_t(size.cy));
      s.lent = true;
      s.lastUse = ++clock;
      m_slot = i;
      m_dc = s.dc.get();
      return;
    }
    if (oldest < 0 || s.lastUse < slots[std::size_t(oldest)].lastUse) oldest = i;
  }
  // Over the budget, the least recently used pictures not lent out go first.
  std::int64_t held = 0;
  for (const cScratchSlot& s : slots) held += PixelsOf(s);
  while (held + std::int64_t(size.cx) * size.cy > kScratchBudgetPixels) {
    int drop = -1;
    for (int i = 0; i < int(slots.size()); ++i) {
      const cScratchSlot& s = slots[std::size_t(i)];
      if (s.dc && !s.lent && (drop < 0 || s.lastUse < slots[std::size_t(drop)].lastUse)) drop = i;
    }
    if (drop < 0) break;
    held -= PixelsOf(slots[std::size_t(drop)]);
    slots[std::size_t(drop)].dc.reset();
    if (drop == oldest) oldest = -1;
    if (empty < 0 || drop < empty) empty = drop;
  }
  const int free = empty >= 0 ? empty : oldest;
  if (free < 0) {
    if (m_own.Create(size)) m_dc = &m_own;
    return;
  }
  cScratchSlot& s = slots[std::size_t(free)];
  s.dc = std::make_unique<cPictureDC>();
  if (!s.dc->Create(size)) {
    s.dc.reset();
    return;
  }
  s.size = size;
  s.savedState = SaveDC(s.dc->hdc);
  s.lent = true;
  s.lastUse = ++clock;
  m_slot = free;
  m_dc = s.dc.get();
}

cScratchPictureDC::~cScratchPictureDC() {
  if (m_slot >= 0) ScratchSet().slots[std::size_t(m_slot)].lent = false;
}

}  // namespace GDI
