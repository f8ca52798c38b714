/*
 * Manages the memory behind pictures: reference-counted pixel buffers, their palettes, and the
 * conversion of other pixel layouts to 32-bit. Create, CreateCleared32 and ResizeKeepingTopLeft
 * obtain buffers through NewBuffer, Assign and Share add holders to existing ones, and DropHolder
 * retires a buffer when its last holder leaves. Unshare gives a picture its private copy before a
 * write. Within a cKeepBuffers scope, retired buffers go to a process-wide list and are handed out
 * again for requests of exactly the same size, until ReleaseKeptBuffers frees them. Pictures in
 * other formats pass through CopyPixels and ConvertPixels, which work in parallel bands of rows.
 */
#include "raster/picture.h"

#include "raster/kept_buffers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "foundation/action.h"
#include "foundation/parallel.h"

namespace Painter {

namespace {

// The limit of 2^32 entries also keeps the multiplication by 4 from overflowing a 64-bit size.
// Returns null beyond it or when memory is short, without throwing.
std::uint32_t* AllocEntries(std::uint64_t n) {
  if (n > (std::uint64_t(1) << 32)) return nullptr;
  return static_cast<std::uint32_t*>(::operator new(std::size_t(n) * 4, std::nothrow));
}

// The pixels start a cache line after the header.
constexpr std::size_t kBufferHeader = 64;
static_assert(sizeof(cPixelBuffer) <= kBufferHeader);

// Per thread: a scope opened on one thread changes neither allocation nor dropping on another,
// although the list of kept buffers is common to all threads.
thread_local bool t_keepBuffers = false;

// The block's first cache line: the buffer's header and whether it is kept when
// dropped (made under cKeepBuffers).
struct cBufferHead {
  cPixelBuffer buffer;
  bool kept = false;
};
static_assert(sizeof(cBufferHead) <= kBufferHeader);
// Works because the buffer is the first member of cBufferHead, so both share one address. Valid
// only for buffers made by NewBuffer, which constructs the whole head.
bool& KeptFlag(cPixelBuffer* b) { return reinterpret_cast<cBufferHead*>(b)->kept; }

// The buffers dropped under cKeepBuffers, not held by any picture.
struct cKeptBuffers {
  std::mutex lock;
  std::vector<cPixelBuffer*> buffers;
  // Sum of the pixel bytes of the listed buffers, headers not counted. Must change together with
  // the list, under the lock.
  std::size_t bytes = 0;
};
cKeptBuffers& Kept() {
  static cKeptBuffers* kept = new cKeptBuffers;  // never destroyed: buffers drop during exit
  return *kept;
}

// Looks from the most recently dropped buffer backwards and accepts only an exact size, so the
// bytes field in the header stays right for the new owner. The pixels still hold whatever the last
// picture left there.
cPixelBuffer* TakeKeptBuffer(std::size_t bytes) {
  cKeptBuffers& kept = Kept();
  std::lock_guard<std::mutex> hold(kept.lock);
  for (std::size_t i = kept.buffers.size(); i-- > 0;) {
    cPixelBuffer* b = kept.buffers[i];
    if (b->bytes != bytes) continue;
    kept.buffers.erase(kept.buffers.begin() + std::ptrdiff_t(i));
    kept.bytes -= bytes;
    return b;
  }
  return nullptr;
}

// False when this buffer would push the total above the limit; the caller then still owns it and
// must free it.
bool KeepBuffer(cPixelBuffer* b) {
  cKeptBuffers& kept = Kept();
  std::lock_guard<std::mutex> hold(kept.lock);
  if (kept.bytes + b->bytes > kKeptBufferBytes) return false;
  kept.buffers.push_back(b);
  kept.bytes += b->bytes;
  return true;
}

// Returns a buffer with one holder, the caller, or null when the size overflows or memory is
// short. Zeroed requests bypass the kept list, whose buffers contain old pixels, and are never
// marked as kept either.
cPixelBuffer* NewBuffer(std::size_t bytes, bool zeroed = false) {
  if (bytes > std::size_t(-1) - kBufferHeader) return nullptr;
  if (t_keepBuffers && !zeroed) {
    if (cPixelBuffer* b = TakeKeptBuffer(bytes)) {
      b->holders.store(1, std::memory_order_relaxed);
      return b;
    }
  }
  void* block = zeroed ? std::calloc(1, kBufferHeader + bytes) : ::operator new(kBufferHeader + bytes, std::nothrow);
  if (!block) return nullptr;
  // Constructs the header alone; the pixels behind it are not touched, so calloc's zeros stay as
  // they are.
  cBufferHead* head = ::new (block) cBufferHead;
  head->kept = t_keepBuffers && !zeroed;
  cPixelBuffer* b = &head->buffer;
  b->holders.store(1, std::memory_order_relaxed);
  b->bytes = bytes;
  b->zeroed = zeroed;
  return b;
}

std::uint8_t* BufferPixels(cPixelBuffer* b) { return reinterpret_cast<std::uint8_t*>(b) + kBufferHeader; }

// Gives up one share; the caller must not use the buffer afterwards. To be kept, a buffer must
// have been both made and dropped under a scope, and must fit the limit; otherwise it is freed.
void DropHolder(cPixelBuffer* b) {
  // The last holder frees; acq_rel orders every holder's reads and writes
  // before the release of the memory.
  if (b->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // Kept only when dropped under a scope: a picture that outlives its run (a
    // filter's cache freed with its dialog) must not hold memory nobody releases.
    if (KeptFlag(b) && t_keepBuffers && KeepBuffer(b)) return;
    // Read before the destructor ends the header's life. It selects the matching release: calloc
    // memory must go to free, operator new memory to operator delete.
    const bool zeroed = b->zeroed;
    reinterpret_cast<cBufferHead*>(b)->~cBufferHead();
    if (zeroed)
      std::free(static_cast<void*>(b));
    else
      ::operator delete(static_cast<void*>(b));
  }
}

// Several threads may find the same picture shared when a loop writes its rows
// from workers; one copies and the others then find it writable.
std::mutex& UnshareMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

// ---- kept buffers ----

cKeepBuffers::cKeepBuffers() : m_was(t_keepBuffers) { t_keepBuffers = true; }

// Restores the earlier state instead of clearing it, so the end of an inner scope leaves an outer
// one in force. The scope must end on the thread that opened it.
cKeepBuffers::~cKeepBuffers() { t_keepBuffers = m_was; }

void ReleaseKeptBuffers() {
  std::vector<cPixelBuffer*> buffers;
  {
    cKeptBuffers& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    // The list is emptied under the lock but the memory is freed after it, so other threads are
    // not held up meanwhile. Plain operator delete fits every entry, because zeroed buffers are
    // never marked as kept.
    buffers.swap(kept.buffers);
    kept.bytes = 0;
  }
  for (cPixelBuffer* b : buffers) {
    reinterpret_cast<cBufferHead*>(b)->~cBufferHead();
    ::operator delete(static_cast<void*>(b));
  }
}

std::size_t KeptBufferBytes() {
  cKeptBuffers& kept = Kept();
  std::lock_guard<std::mutex> hold(kept.lock);
  return kept.bytes;
}

// Overwrites the pixels of the waiting buffers and leaves their headers intact. Buffers held by
// pictures are not affected.
void FillKeptBuffers(std::uint8_t value) {
  cKeptBuffers& kept = Kept();
  std::lock_guard<std::mutex> hold(kept.lock);
  for (cPixelBuffer* b : kept.buffers) std::memset(BufferPixels(b), value, b->bytes);
}

// ---- palette ----

bool cPalette::Reserve(std::uint64_t n) {
  if (capacity >= n) return true;
  std::uint32_t* fresh = AllocEntries(n);
  if (!fresh) return false;
  // Only the entries in use are copied; the rest of the new storage is uninitialised. On failure
  // the old table remains in place.
  if (count) std::memcpy(fresh, colors, std::size_t(count) * 4);
  ::operator delete(colors);
  colors = fresh;
  capacity = n;
  return true;
}

bool cPalette::SetSize(std::uint64_t n) {
  if (capacity < n) {
    // Capacity grows by whole steps. With capacity 256, growBy 0 and n = 300 the step is 256, k =
    // (44 + 255) / 256 = 1, and the capacity becomes 512. A smaller n just lowers count and keeps
    // the storage. Entries gained are not initialised.
    std::uint64_t step = growBy ? growBy : (capacity ? capacity : 1);
    const std::uint64_t k = (n - capacity + step - 1) / step;
    if (!Reserve(capacity + k * step)) return false;
  }
  count = n;
  return true;
}

bool cPalette::Assign(const cPalette& other) {
  if (this == &other) return true;
  // Runs first, with this palette's own growBy, so a shortage of memory leaves the palette as it
  // was.
  if (!SetSize(other.count)) return false;
  growBy = other.growBy;
  count = other.count;
  if (count) std::memcpy(colors, other.colors, std::size_t(count) * 4);
  return true;
}

void cPalette::Release() {
  ::operator delete(colors);
  colors = nullptr;
  count = capacity = 0;
}

// ---- picture ----

cPicture::~cPicture() { Free(); }

void cPicture::ReleaseBuffer() {
  if (cPixelBuffer* b = m_buffer.load(std::memory_order_relaxed)) {
    m_buffer.store(nullptr, std::memory_order_relaxed);
    pixels = nullptr;
    DropHolder(b);
    return;
  }
  // Pixels owned without a counted buffer are released directly; a view merely forgets its
  // pointer. The pointer is tested too, since Free leaves ownsPixels as it was.
  if (ownsPixels && pixels) ::operator delete(pixels);
  pixels = nullptr;
}

void cPicture::Unshare() {
  std::lock_guard<std::mutex> lock(UnshareMutex());
  cPixelBuffer* old = m_buffer.load(std::memory_order_acquire);
  // Checked again under the lock: another thread may have made the copy, or the other holders may
  // have left, since MakeWritable looked.
  if (!old || old->holders.load(std::memory_order_acquire) == 1) return;
  cPixelBuffer* fresh = NewBuffer(old->bytes);
  if (!fresh) throw std::bad_alloc();
  std::memcpy(BufferPixels(fresh), BufferPixels(old), old->bytes);
  // The pixel pointer first: a thread that sees the new buffer (or the old
  // one's count drop) then sees the new pointer too.
  pixels = BufferPixels(fresh);
  m_buffer.store(fresh, std::memory_order_release);
  DropHolder(old);
}

// Records the bytes of the picture's rows, not the buffer's size, which may include spare room
// from ResizeKeepingTopLeft.
void cPicture::TallyShared(Pattern::cSharedTally& tally) const {
  const cPixelBuffer* b = m_buffer.load(std::memory_order_acquire);
  if (!b) return;
  const std::int32_t holders = b->holders.load(std::memory_order_acquire);
  if (holders != 1) tally.Add(b, std::uint64_t(stride) * std::uint64_t(height), std::uint64_t(holders));
}

std::int64_t cPicture::UnsharedBytes() const {
  const cPixelBuffer* b = m_buffer.load(std::memory_order_acquire);
  if (!pixels || (b && b->holders.load(std::memory_order_acquire) != 1)) return 0;
  return std::int64_t(stride) * height;
}

void cPicture::Free() {
  ReleaseBuffer();
  delete info;
  info = nullptr;
  // The point operations clip to rect alone, so it must never outlive the pixels.
  width = height = 0;
  stride = 0;
  format = Argb32;
  rect = cRect();
  palette.Release();
}

bool cPicture::Create(std::int32_t w, std::int32_t h, std::int32_t fmt) {
  // The reuse path returns with rect, palette and information object untouched; every other
  // successful path goes through Free and starts with a full rect and none of the others.
  if (pixels && ownsPixels && w == width && h == height && fmt == format && !IsShared()) return true;
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  Free();
  // Only bits 8 to 15 count: Argb32 is 0x12000, shifted 0x120, masked 0x20, so 32 bits. The check
  // comes after Free, which is why a refused format leaves an empty picture while a refused side
  // leaves the old one.
  const int bits = FormatBitsPerPixel(fmt);
  if (!(bits == 4 || (bits != 0 && bits % 8 == 0))) return false;
  width = w;
  height = h;
  format = fmt;
  // Rows are padded to 4 bytes: 24-bit pixels at width 5 need 15 bytes and get a stride of 16.
  stride = StrideFor(fmt, w);
  rect = cRect(0, 0, w, h);
  cPixelBuffer* b = NewBuffer(std::size_t(h) * std::size_t(stride));
  pixels = b ? BufferPixels(b) : nullptr;
  m_buffer.store(b, std::memory_order_release);
  ownsPixels = pixels != nullptr;
  // Sides and rect are reset along with the pixels, so clipped operations find nothing to draw on.
  if (!pixels) {
    width = height = 0;
    stride = 0;
    rect = cRect();
  }
  return ownsPixels;
}

bool cPicture::CreateCleared32(std::int32_t w, std::int32_t h) {
  if (pixels && ownsPixels && w == width && h == height && format == Argb32 && !IsShared()) {
    // A reused buffer still has its old pixels, so it is cleared by hand; only a fresh one arrives
    // zeroed.
    Fill(0);
    return true;
  }
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  Free();
  width = w;
  height = h;
  format = Argb32;
  stride = StrideFor(Argb32, w);
  rect = cRect(0, 0, w, h);
  cPixelBuffer* b = NewBuffer(std::size_t(h) * std::size_t(stride), true);
  pixels = b ? BufferPixels(b) : nullptr;
  m_buffer.store(b, std::memory_order_release);
  ownsPixels = pixels != nullptr;
  if (!pixels) {
    width = height = 0;
    stride = 0;
    rect = cRect();
  }
  return ownsPixels;
}

bool cPicture::ResizeKeepingTopLeft(std::int32_t w, std::int32_t h, std::size_t roomBytes) {
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  cPixelBuffer* old = m_buffer.load(std::memory_order_acquire);
  // Views and attached memory have pixels but no counted buffer, and their memory must not be
  // rearranged.
  if (pixels && (!old || format != Argb32)) return false;
  const std::size_t newStride = std::size_t(StrideFor(Argb32, w));
  const std::size_t oldStride = pixels ? std::size_t(stride) : 0;
  const std::size_t bytes = newStride * std::size_t(h);
  const std::int32_t keptWidth = pixels ? std::min(width, w) : 0, keptHeight = pixels ? std::min(height, h) : 0;
  const std::size_t keptBytes = std::size_t(keptWidth) * 4;
  std::uint8_t* to = nullptr;
  // The test uses the buffer's full size, spare room included: a 100 x 100 picture made with 40000
  // extra bytes holds 80000 and can become 100 x 200 in place.
  if (old && old->holders.load(std::memory_order_acquire) == 1 && bytes <= old->bytes) {
    // In place: a wider row lies further on, so rows move from the last up; a
    // narrower one from the first down. Either way no row is overwritten unread.
    to = pixels;
    // From width 100 to 120 the stride goes from 400 to 480, and row 1 lands on bytes 480 to 879.
    // The old row 2 starts at 800, so it must have moved already. Row 0 never moves; memmove is
    // needed as a row can overlap its own old place.
    if (newStride > oldStride) {
      for (std::int32_t y = keptHeight - 1; y > 0; --y)
        std::memmove(to + std::size_t(y) * newStride, to + std::size_t(y) * oldStride, keptBytes);
    } else if (newStride < oldStride) {
      for (std::int32_t y = 1; y < keptHeight; ++y)
        std::memmove(to + std::size_t(y) * newStride, to + std::size_t(y) * oldStride, keptBytes);
    }
  } else {
    // The room is optional: if adding it would overflow the size, it is given up and the resize
    // goes on.
    if (roomBytes > std::size_t(-1) - kBufferHeader - bytes) roomBytes = 0;
    cPixelBuffer* fresh = NewBuffer(bytes + roomBytes);
    if (!fresh) return false;
    to = BufferPixels(fresh);
    for (std::int32_t y = 0; y < keptHeight; ++y)
      std::memcpy(to + std::size_t(y) * newStride, pixels + std::size_t(y) * oldStride, keptBytes);
    // Switched only after the rows are copied, as the loop reads through the old pointer; the old
    // buffer is dropped last for the same reason.
    pixels = to;
    m_buffer.store(fresh, std::memory_order_release);
    ownsPixels = true;
    format = Argb32;
    if (old) DropHolder(old);
  }
  // Clears the part to the right of the kept pixels, which after an in-place move holds remains of
  // other rows. The new rows below are cleared next.
  if (keptWidth < w)
    for (std::int32_t y = 0; y < keptHeight; ++y) std::memset(to + std::size_t(y) * newStride + keptBytes, 0, newStride - keptBytes);
  if (keptHeight < h) std::memset(to + std::size_t(keptHeight) * newStride, 0, std::size_t(h - keptHeight) * newStride);
  width = w;
  height = h;
  stride = std::ptrdiff_t(newStride);
  rect = cRect(0, 0, w, h);
  return true;
}

bool cPicture::CreateCopy(const cPicture& source) {
  if (!Create(source.width, source.height, Argb32)) return false;
  return CopyPixels(source);
}

// Shares the buffer when the source owns one in Argb32, otherwise converts into a new one. If that
// cannot be created, the picture stays empty, because Free has already run.
void cPicture::Assign(const cPicture& source) {
  if (this == &source) {
    // Assigning a picture to itself still has to yield Argb32: the temporary does the conversion
    // and then hands over its buffer.
    if (format != Argb32 && pixels) {
      cPicture copy(source);
      TransferFrom(copy);
    }
    return;
  }
  Free();
  if (source.format == Argb32 && source.Buffer()) {
    ShareBuffer(source, true);
    rect = cRect(0, 0, width, height);  // as a fresh copy has, whatever the source's clip
    palette.Assign(source.palette);
    info = source.info ? source.info->Clone().release() : nullptr;
    return;
  }
  if (source.pixels && Create(source.width, source.height, Argb32)) CopyPixels(source);
}

void cPicture::Attach(std::uint8_t* data, std::int32_t w, std::int32_t h, std::int32_t fmt,
                      std::ptrdiff_t rowStride) {
  // Runs before the new pointer is stored, so data must not lie in pixels this picture is the last
  // to hold.
  Free();
  pixels = data;
  width = w;
  height = h;
  format = fmt;
  stride = rowStride;
  ownsPixels = false;
  rect = cRect(0, 0, w, h);
}

void cPicture::AttachRect(const cPicture& source, const cRect* r) {
  if (r) {
    // Moves the start to the rectangle's corner and keeps the source's stride. For (10, 5) to (30,
    // 15) and stride 400 the offset is 5 * 400 + 10 * 4 = 2040 and the view is 20 x 10. The
    // rectangle is not clipped, and the source's pixels must outlive the view.
    Attach(source.pixels + std::ptrdiff_t(r->top) * source.stride + std::ptrdiff_t(r->left) * 4,
           r->right - r->left, r->bottom - r->top, source.format, source.stride);
  } else {
    Attach(source.pixels, source.width, source.height, source.format, source.stride);
  }
}

void cPicture::ShareBuffer(const cPicture& source, bool owns) {
  Free();
  // An owning share of a counted buffer is one more holder; without owns it is
  // a view and holds nothing.
  cPixelBuffer* b = owns ? source.m_buffer.load(std::memory_order_acquire) : nullptr;
  // Relaxed is enough: the source holds a share itself, so the count cannot reach zero while it is
  // raised.
  if (b) b->holders.fetch_add(1, std::memory_order_relaxed);
  m_buffer.store(b, std::memory_order_release);
  pixels = source.pixels;
  width = source.width;
  height = source.height;
  format = source.format;
  stride = source.stride;
  rect = source.rect;
  ownsPixels = b != nullptr;
}

void cPicture::Share(const cPicture& source, bool owns) {
  if (this == &source) return;
  ShareBuffer(source, owns);
  // Only the pixels are shared: the palette and the information object belong to
  // the picture that holds them, so a view gets copies and each picture releases
  // only its own.
  palette.Assign(source.palette);
  info = source.info ? source.info->Clone().release() : nullptr;
}

void cPicture::TransferFrom(cPicture& source) {
  if (this == &source) return;
  Free();
  m_buffer.store(source.m_buffer.load(std::memory_order_relaxed), std::memory_order_release);
  source.m_buffer.store(nullptr, std::memory_order_relaxed);
  pixels = source.pixels;
  width = source.width;
  height = source.height;
  format = source.format;
  stride = source.stride;
  rect = source.rect;
  ownsPixels = source.ownsPixels;
  // The pointer can be overwritten without a leak because Free released this picture's own table.
  // Forget below then keeps the source from releasing the storage that has moved here.
  palette.colors = source.palette.colors;
  palette.count = source.palette.count;
  palette.capacity = source.palette.capacity;
  palette.growBy = source.palette.growBy;
  info = source.info;
  source.ownsPixels = false;
  source.pixels = nullptr;
  source.palette.Forget();
  source.width = source.height = 0;
  source.stride = 0;
  source.format = Argb32;
  source.rect = cRect();
  source.info = nullptr;
}

void cPicture::SetPalette(const std::uint32_t* entries, std::uint64_t n) {
  // Without memory the old palette stays and the caller is not told. The entries must not point
  // into this picture's own table, which SetSize may have freed.
  if (!palette.SetSize(n)) return;
  if (n) std::memcpy(palette.colors, entries, std::size_t(n) * 4);
}

void cPicture::SetInfo(std::unique_ptr<PictureFile::cExifInfo> object) {
  PictureFile::cExifInfo* fresh = object.release();
  // Passing in the object already held must not destroy it.
  if (fresh != info) delete info;
  info = fresh;
}

std::unique_ptr<PictureFile::cExifInfo> cPicture::TakeInfo() {
  std::unique_ptr<PictureFile::cExifInfo> out(info);
  info = nullptr;
  return out;
}

bool cPicture::CopyPixels(const cPicture& source) {
  bool ok = true;
  if (this != &source) {
    // Rows are read for this picture's size: a smaller source would be read past
    // its end.
    if (source.width != width || source.height != height || (pixels && !source.pixels))
      return false;
    // An empty palette is passed as null, which makes indexed pixels read as greys instead of
    // opaque black.
    ok = ConvertPixels(source.pixels, source.palette.count ? source.palette.colors : nullptr,
                       source.palette.count, source.format, source.stride);
    palette.Assign(source.palette);
    SetInfo(source.info ? source.info->Clone() : nullptr);
  }
  return ok;
}

namespace {

inline std::uint32_t PaletteOpaque(const std::uint32_t* pal, std::uint64_t count, unsigned index) {
  // An index beyond the table reads as opaque black rather than past the table.
  return index < count ? (pal[index] | 0xFF000000u) : 0xFF000000u;
}

inline std::uint32_t Grey(unsigned v) { return 0xFF000000u | (v * 0x010101u); }

// Each 5-bit part is shifted up by 3 with the low bits left 0, so full intensity is 31 * 8 = 248,
// not 255: 0x7C00 becomes 0xFFF80000. Bit 15 is ignored.
inline std::uint32_t From555(unsigned w) {
  const unsigned b = (w & 31) << 3, g = ((w >> 5) & 31) << 3, r = ((w >> 10) & 31) << 3;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

namespace {

// Whole rows of 24-bit B, G, R to opaque 32-bit pixels, four at a time from
// three 32-bit words (x86 is little-endian).
void Rgb24RowToArgb32(std::uint8_t* d, const std::uint8_t* s, std::int32_t w) {
  std::int32_t x = 0;
  // Each round reads exactly 12 bytes, so nothing past the row is touched. At width 10 two rounds
  // convert 8 pixels and the loop below does the last 2.
  for (; x + 4 <= w; x += 4, s += 12, d += 16) {
    std::uint32_t w0, w1, w2;
    std::memcpy(&w0, s, 4);
    std::memcpy(&w1, s + 4, 4);
    std::memcpy(&w2, s + 8, 4);
    // From its low byte up, w0 holds B0 G0 R0 B1. Pixel 1 therefore takes blue from the top of w0
    // and green and red from the bottom of w1. Stray bits in the top byte vanish under the alpha
    // of 255.
    const std::uint32_t out[4] = {w0 | 0xFF000000u, (w0 >> 24) | (w1 << 8) | 0xFF000000u,
                                  (w1 >> 16) | (w2 << 16) | 0xFF000000u, (w2 >> 8) | 0xFF000000u};
    std::memcpy(d, out, 16);
  }
  for (; x < w; ++x, s += 3, d += 4) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 255;
  }
}

// Rows per band of a conversion: fewer pixels than this stay on the calling thread.
constexpr std::int64_t kConvertPixelsPerBand = std::int64_t(1) << 18;

}  // namespace

bool cPicture::ConvertPixels(const std::uint8_t* source, const std::uint32_t* pal,
                             std::uint64_t palCount, std::int32_t sourceFormat,
                             std::ptrdiff_t sourceStride) {
  if (!pixels) return true;
  MakeWritable();  // before the bands run on other threads
  // Equal formats are copied as they are, whatever the format; anything else needs a 4-byte
  // destination and one of the listed sources.
  const bool known = sourceFormat == format ||
                     (FormatBytesPerPixel(format) == 4 &&
                      (sourceFormat == Indexed4 || sourceFormat == Indexed8 ||
                       sourceFormat == Rgb555 || sourceFormat == Rgb16 ||
                       sourceFormat == Rgb24 || sourceFormat == Rgb32 || sourceFormat == Argb32));
  if (!known) {
    for (std::int32_t y = 0; y < height; ++y) std::memset(Row(y), 0, std::size_t(stride));
    return false;
  }
  // With a table missing, the count must not be trusted for lookups; indices then become greys.
  if (!pal) palCount = 0;
  const std::int32_t w = width;
  // Rows are independent, so bands of them run on separate threads.
  auto rows = [&](std::int64_t y0, std::int64_t y1) {
    for (std::int32_t y = std::int32_t(y0); y < y1; ++y) {
      const std::uint8_t* s = source + std::ptrdiff_t(y) * sourceStride;
      std::uint8_t* d = Row(y);
      if (sourceFormat == format) {
        // Copies the bytes that carry pixels; the padding at the end of the row keeps its old
        // content.
        std::memcpy(d, s, std::size_t(RowBytes()));
        continue;
      }
      switch (sourceFormat) {
        case Indexed4:
          for (std::int32_t x = 0; x < w; ++x) {
            const unsigned byte = s[x >> 1];
            // The left pixel of each pair sits in the high half of the byte. Without a palette,
            // nib * 17 spreads 0..15 over 0..255: 7 gives 119 and 15 gives 255.
            const unsigned nib = (x & 1) ? (byte & 15) : (byte >> 4);
            StorePixel(d + std::ptrdiff_t(x) * 4,
                       pal ? PaletteOpaque(pal, palCount, nib) : Grey(nib * 17));
          }
          break;
        case Indexed8:
          if (pal) {
            for (std::int32_t x = 0; x < w; ++x)
              StorePixel(d + std::ptrdiff_t(x) * 4, PaletteOpaque(pal, palCount, s[x]));
          } else {
            for (std::int32_t x = 0; x < w; ++x) StorePixel(d + std::ptrdiff_t(x) * 4, Grey(s[x]));
          }
          break;
        case Rgb555:
        case Rgb16:
          for (std::int32_t x = 0; x < w; ++x)
            StorePixel(d + std::ptrdiff_t(x) * 4,
                       From555(unsigned(s[2 * x]) | unsigned(s[2 * x + 1]) << 8));
          break;
        case Rgb24:
          Rgb24RowToArgb32(d, s, w);
          break;
        case Rgb32:
          // The fourth source byte is replaced by 255, since this format carries no alpha.
          for (std::int32_t x = 0; x < w; ++x)
            StorePixel(d + std::ptrdiff_t(x) * 4,
                       LoadPixel(s + std::ptrdiff_t(x) * 4) | 0xFF000000u);
          break;
        case Argb32:
          std::memcpy(d, s, std::size_t(w) * 4);
          break;
      }
    }
  };
  // The band size is 2^18 pixels rounded up to whole rows: at width 1000, (262144 + 999) / 1000 =
  // 263 rows.
  Parallel::ForRanges(0, height, (kConvertPixelsPerBand + w - 1) / w, rows);
  return true;
}

// The clip test comes before PixelAt, which makes the picture writable, so a point outside rect
// does not cause a shared buffer to be copied. The two blending calls below keep the same order.
void cPicture::SetPixel(const cPoint& p, Color value) {
  if (rect.Contains(p.x, p.y)) StorePixel(PixelAt(p.x, p.y), value);
}

void cPicture::BlendPixel(const cPoint& p, Color color, std::uint8_t coverage) {
  if (rect.Contains(p.x, p.y)) BlendColorWithCoverage(PixelAt(p.x, p.y), color, coverage);
}

void cPicture::BlendColorAt(const cPoint& p, Color color) {
  if (rect.Contains(p.x, p.y)) BlendColorOntoPixel(PixelAt(p.x, p.y), color);
}

}  // namespace Painter
