// Edits of a text layer in any order and with any indexes, including
// attributes knocked out to none as a damaged document leaves them: no crash,
// every attribute pointer stays in its object's cache with its uses counted,
// and lengths, carets and hits stay in range.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tests/document/text/box_glyphs.h"

using namespace Morlaven;

namespace {

// Recounts the cache from the pointers themselves: an entry's useCount must equal the character
// slots plus own-attribute slots that hold its address. It runs after each operation, so a lost or
// doubled release shows up at the step that caused it.
void CheckCache(const cMvText& t) {
  for (const auto& p : t.paragraphs) {
    FUZZ_CHECK(p->owner == &t);
    FUZZ_CHECK(p->attributes.size() == std::size_t(p->Length()));
  }
  for (const cTextAttributeEntry& e : t.attributeCache) {
    std::int64_t uses = 0;
    for (const auto& p : t.paragraphs) {
      for (const cTextAttributeEntry* a : p->attributes) uses += a == &e;
      // The paragraph's own attribute is a use of its own, on top of those of its characters.
      uses += p->ownAttribute == &e;
    }
    FUZZ_CHECK(e.useCount == uses);
  }
  // The loop above matches by address, so a pointer to an entry in some other cache would match
  // nothing and pass unseen. The totals expose it: five non-null pointers against four counted
  // uses means one points elsewhere.
  std::int64_t pointers = 0, counted = 0;
  for (const auto& p : t.paragraphs) {
    for (const cTextAttributeEntry* a : p->attributes) pointers += a != nullptr;
    pointers += p->ownAttribute != nullptr;
  }
  for (const cTextAttributeEntry& e : t.attributeCache) counted += e.useCount;
  FUZZ_CHECK(pointers == counted);  // no pointer outside the cache
}

// Up to six units, possibly none, mixing line breaks, a control character and right-to-left
// letters with plain text.
std::u16string Units(cFuzzInput& in) {
  static const char16_t kAlphabet[] = u"ab \r\n\x01\u05D0\u0628";
  std::u16string s;
  for (std::uint32_t n = in.Range(0, 6); n > 0; --n) s += kAlphabet[in.Range(0, 7)];
  return s;
}

// Sizes and widths start at -10, so zero and negative ones reach the layout code too.
cFontStyle RandomStyle(cFuzzInput& in) {
  cFontStyle s;
  s.Size = float(in.Range(0, 60)) - 10;
  s.Width = float(in.Range(0, 60)) - 10;
  s.Color = in.U32();
  s.Kerning = std::int32_t(in.Range(0, 200)) - 100;
  s.Tracking = std::int32_t(in.Range(0, 200)) - 100;
  s.Leading = std::int32_t(in.Range(0, 2000)) - 1000;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Declared before the text layer so that it is destroyed after it.
  MorlavenTest::cBoxGlyphsInstalled glyphs;
  cFuzzInput in(data, size);
  auto t = std::make_unique<cMvText>();
  t->AppendDefaultParagraph();
  for (int op = 0; op < 48 && !in.Empty(); ++op) {
    // Taken before the operation, so the range checks below may use it only in cases that leave
    // the text unchanged.
    const std::int64_t length = t->GetLength();
    // Reaches two places beyond either end: a length of 5 gives indexes from -2 to 7.
    auto index = [&] { return std::int64_t(in.Range(0, std::uint32_t(length) + 4)) - 2; };
    switch (in.Range(0, 11)) {
      case 0: {
        const std::u16string s = Units(in);
        const bool styled = in.Bool();
        const cFontStyle style = RandomStyle(in);
        t->InsertText(index(), s.c_str(), styled ? &style : nullptr);
        break;
      }
      // The two indexes are drawn independently, so the range may be empty or run backwards.
      case 1: t->DeleteText(index(), index()); break;
      case 2: {
        const cFontStyle plain;
        t->ReplaceChar(index(), u'z', in.Bool() ? &plain : nullptr);
        break;
      }
      case 3: t->SetAttributeRange(index(), index(), RandomStyle(in), in.U16()); break;
      case 4: t->SetAttributeAll(RandomStyle(in), in.U16()); break;
      case 5: t->SetAlignment(index(), index(), std::int32_t(in.Range(0, 5))); break;
      case 6: {
        // Whatever the index, the split must yield a layer with at least one paragraph, and its
        // pointers must already lead into its own cache.
        auto tail = t->SplitOff(index());
        FUZZ_CHECK(tail && !tail->paragraphs.empty());
        CheckCache(*tail);
        if (in.Bool()) t = std::move(tail);
        break;
      }
      // The clone is complete before reset deletes the old layer, so a pointer still leading into
      // the old cache would fail the check below.
      case 7: t.reset(static_cast<cMvText*>(t->Clone().release())); break;
      case 8:
        t->CompactAttributeCache();
        FUZZ_CHECK(t->IsAttributeCacheConsistent());
        break;
      case 9: {  // an attribute read as none
        if (t->paragraphs.empty()) break;
        cTextParagraph& p = *t->paragraphs[in.Range(0, std::uint32_t(t->paragraphs.size() - 1))];
        // One past the last character stands for the paragraph's own attribute: with three
        // characters, 0 to 2 pick a character and 3 picks ownAttribute.
        const std::uint32_t i = in.Range(0, std::uint32_t(p.attributes.size()));
        cTextAttributeEntry*& slot = i < p.attributes.size() ? p.attributes[i] : p.ownAttribute;
        // The use is given back while the slot still names the entry; clearing the slot first
        // would leave useCount one too high.
        TextAttrCacheRelease(t->attributeCache, slot);
        slot = nullptr;
        TextParagraphMeasure(p);
        break;
      }
      case 10: {
        const std::int64_t a = index();
        cTextCaret caret;
        FUZZ_CHECK(t->GetCaretRect(a, caret) == !t->paragraphs.empty());
        const std::int64_t hit = t->CharIndexAtPoint({std::int32_t(in.U16()) - 200, std::int32_t(in.U16()) - 200});
        FUZZ_CHECK(hit >= 0 && hit <= length);
        // The caret is moved only from an index inside the text, whereas the caret rectangle above
        // must cope with one outside it.
        if (a >= 0 && a <= length) {
          const std::int64_t moved = t->MoveCaret(a, std::int32_t(in.Range(0, 8)));
          FUZZ_CHECK(moved >= 0 && moved <= length);
        }
        break;
      }
      default: {
        t->MarkChanged();
        t->Invalidate();
        Container::cWideString text;
        const std::int64_t n = t->GetText(0, length, text);
        const std::int64_t breaks = t->paragraphs.empty() ? 0 : std::int64_t(t->paragraphs.size()) - 1;
        // GetLength leaves out the breaks between paragraphs, but GetText writes one unit for
        // each: three paragraphs with 10 characters in all give 12.
        FUZZ_CHECK(n == length + breaks);
        break;
      }
    }
    CheckCache(*t);
    // Done after the check, so a layer left without paragraphs is still checked, yet the next
    // operation starts with one.
    if (t->paragraphs.empty()) t->AppendDefaultParagraph();
  }
  return 0;
}
