// A frame's bar layout read from any settings text: loading never fails short of the
// rules (a row is valid exactly when it has all three keys and a side 1-4), the layout
// written and read again gives the same records, and after the damage checks every size
// lies within the frame and every floating rectangle can be reached on a work area.
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/asl.h"
#include "foundation/data_accessor.h"
#include "fuzz/fuzz_support.h"
#include "toolkit/frames/bar_layout.h"

namespace {

using Window::cBarLayout;

bool Load(AS::cLanguage& doc, cBarLayout& layout) {
  cLanguageAccessor accessor;
  accessor.Bind(doc);
  return Window::ExchangeBarLayout(true, *accessor.GetRoot(), layout);
}

bool Inside(const cRect& r, const cRect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

bool Reachable(const cRect& r, const std::vector<cRect>& areas) {
  for (const cRect& area : areas) {
    cRect overlap;
    RectIntersect(r, overlap, area);
    if (!RectIsEmpty(overlap) || Inside(r, area)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = UnitsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  AS::cLanguage input;
  input.Parse(text.data(), text.size());  // a damaged text keeps what came before the damage

  cBarLayout first;
  const bool loaded = Load(input, first);
  bool allValid = true;
  for (const auto& dock : first) {
    FUZZ_CHECK(dock != nullptr);
    if (dock->valid) FUZZ_CHECK(dock->side >= 1 && dock->side <= 4);
    allValid = allValid && dock->valid;
  }
  FUZZ_CHECK(loaded == allValid);
  FUZZ_CHECK(Window::IsBarLayoutUsable(first) == (allValid && !first.empty()));

  // Written and read again: the same records, valid where the side names one.
  AS::cLanguage written;
  {
    cLanguageAccessor accessor;
    accessor.SetMode(cDataAccessor::Write);
    accessor.Bind(written);
    FUZZ_CHECK(Window::ExchangeBarLayout(false, *accessor.GetRoot(), first));
  }
  cBarLayout second;
  Load(written, second);
  FUZZ_CHECK(second.size() == first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const Window::cDockRecord& a = *first[i];
    const Window::cDockRecord& b = *second[i];
    FUZZ_CHECK(a.side == b.side && a.size == b.size && a.sizeState == b.sizeState);
    FUZZ_CHECK(b.valid == (b.side >= 1 && b.side <= 4));
    FUZZ_CHECK(a.bars.size() == b.bars.size());
    for (std::size_t j = 0; j < a.bars.size(); ++j) {
      const Window::cBarRecord& x = *a.bars[j];
      const Window::cBarRecord& y = *b.bars[j];
      FUZZ_CHECK(x.id == y.id && x.visibleModes == y.visibleModes && x.floating == y.floating &&
                 x.expanded == y.expanded && x.size == y.size && x.rect == y.rect);
    }
  }

  // Two monitors side by side, the frame on the first.
  const std::vector<cRect> areas = {{0, 0, 1280, 760}, {1280, -200, 3200, 880}};
  const cPoint frame{1280, 760};
  Window::SanitizeBarLayout(first, frame, areas);
  for (const auto& dock : first) {
    FUZZ_CHECK(dock->size.x >= 0 && dock->size.x <= frame.x && dock->size.y >= 0 && dock->size.y <= frame.y);
    for (const auto& bar : dock->bars) {
      FUZZ_CHECK(bar->size.x >= 0 && bar->size.x <= frame.x && bar->size.y >= 0 && bar->size.y <= frame.y);
      FUZZ_CHECK(Reachable(bar->rect, areas));
    }
  }
  return 0;
}
