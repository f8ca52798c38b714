/*
 * Copies styles and runs their chain of enabled items, handing each item's picture to the next.
 * Bounds accumulate in list order, and Render creates each target at the size reached so far
 * before the item draws into it. Copying goes through Assign, whose false result the constructor
 * and operator= turn into std::bad_alloc. BlendColorBehind is the pixel step with which items lay
 * colour under what is already drawn.
 */
#include "document/styles/style.h"

#include <new>

namespace Style {

cStyle::cStyle(const cStyle& other) {
  if (!Assign(other)) throw std::bad_alloc();
}

cStyle& cStyle::operator=(const cStyle& other) {
  if (this != &other && !Assign(other)) throw std::bad_alloc();
  return *this;
}

bool cStyle::Assign(const cStyle& other) {
  if (this == &other) return true;
  // Everything is copied aside first so that a failure leaves this style as it was.
  std::vector<std::unique_ptr<cItem>> copies;
  // Clone may report short memory by a null or by throwing, as make_unique does; both end as
  // false.
  try {
    copies.reserve(other.items.size());
    for (const auto& item : other.items) {
      std::unique_ptr<cItem> copy = item->Clone();
      if (!copy) return false;
      copies.push_back(std::move(copy));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  Painter::cPicture preview;
  if (!other.previewPicture.IsEmpty() && !preview.CreateCopy(other.previewPicture)) return false;
  items = std::move(copies);
  name = other.name;
  previewPicture = std::move(preview);
  enabled = other.enabled;
  secondFlag = other.secondFlag;
  return true;
}

cRect cStyle::GetBounds(const cRect& in) const {
  if (RectIsEmpty(in) || items.empty()) return in;
  cRect r = in;
  // Order matters, since each item grows the result of the one before, as in Render.
  for (const auto& item : items)
    if (item->enabled) r = item->GetBounds(r);
  return r;
}

bool cStyle::Render(Painter::cPicture& destination, const Painter::cPicture& source) const {
  const cItem* first = nullptr;
  const cItem* last = nullptr;
  for (const auto& item : items)
    if (item->enabled) {
      if (!first) first = item.get();
      last = item.get();
    }
  if (!first) {
    destination.Free();
    if (!source.IsEmpty()) return destination.CreateCopy(source);
    return true;
  }
  Painter::cPicture temporary[2];
  cRect r{0, 0, source.width, source.height};
  int b = 0;
  const Painter::cPicture* lastGood = &source;
  for (const auto& item : items) {
    if (!item->enabled) continue;
    // Only the size of r is used: each item works out its own placement from a rectangle at the
    // origin.
    r = item->GetBounds(r);
    // Two temporaries are enough because they swap roles. With three items the path is source,
    // temporary[1], temporary[0], destination.
    const Painter::cPicture& from = item.get() == first ? source : temporary[b];
    Painter::cPicture& target = item.get() == last ? destination : temporary[1 - b];
    if (!target.Create32(r.Width(), r.Height())) {
      // The next item would read a stale temporary: stop and hand on what was made.
      if (&target != lastGood) {
        Painter::cPicture kept;
        if (!lastGood->IsEmpty()) kept.CreateCopy(*lastGood);
        destination = std::move(kept);
      }
      return false;
    }
    item->Render(target, from);
    lastGood = &target;
    b = 1 - b;
  }
  return true;
}

void cStyle::Scale(cPoint newSize, cPoint oldSize) {
  for (auto& item : items) item->Scale(newSize, oldSize);
}

void BlendColorBehind(std::uint8_t* p, std::uint32_t c, std::uint8_t k) {
  const int ca = int(c >> 24);
  // Leaving here keeps a fully transparent colour from overwriting the bytes of an empty pixel
  // below.
  if (ca == 0) return;
  const int a = ca * k / 255;
  const int cr = int((c >> 16) & 255), cg = int((c >> 8) & 255), cb = int(c & 255);
  const int pa = p[3];
  if (pa == 0) {
    p[0] = std::uint8_t(cb);
    p[1] = std::uint8_t(cg);
    p[2] = std::uint8_t(cr);
    p[3] = std::uint8_t(a);
    return;
  }
  // Only the part the pixel lets through counts: a 128 behind alpha 100 gives e = 77 and n = 177.
  // An opaque pixel gives e = 0 and stays as it is. The divisor n cannot be 0, as pa is at least 1
  // here.
  const int e = a * (255 - pa) / 255;
  const int n = pa + e;
  p[0] = std::uint8_t((p[0] * pa + cb * e) / n);
  p[1] = std::uint8_t((p[1] * pa + cg * e) / n);
  p[2] = std::uint8_t((p[2] * pa + cr * e) / n);
  p[3] = std::uint8_t(n);
}

}  // namespace Style
