/*
 * Edits a text kept as paragraphs whose characters run parallel to a list of counted pointers into
 * the object's style cache. An edit turns a text index into a paragraph and a position, changes
 * characters and pointers together, lets the own attribute follow the last character, measures the
 * touched paragraphs and then marks the object changed. Measuring has to come before marking,
 * because the bounds are taken from the finished layout. A style's count must stay equal to the
 * pointers that name it, so pointers are either moved without touching the count or acquired and
 * released in pairs. Copying, splitting and compacting rebuild these pointers for another cache or
 * for merged entries.
 */
#include "document/text/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace Morlaven {

// --- attribute cache ---

cTextAttributeEntry* TextAttrCacheAcquire(tTextAttributeCache& cache, const cFontStyle& style) {
  // The search is by value and the first match wins. The cache is a std::list, so the pointer
  // returned stays valid while other entries are added or erased.
  for (cTextAttributeEntry& e : cache) {
    if (e.style == style) {
      ++e.useCount;
      return &e;
    }
  }
  cache.push_back(cTextAttributeEntry{style, 1});
  return &cache.back();
}

void TextAttrCacheRelease(tTextAttributeCache& cache, cTextAttributeEntry* entry) {
  if (!entry) return;
  if (--entry->useCount > 0) return;
  // The entry is found by address, not by style: two entries may compare equal, and erasing by
  // value could remove the one still in use.
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (&*it == entry) {
      cache.erase(it);
      return;
    }
  }
}

// Counts are ignored here, so no paragraph may still hold an entry when this runs.
void TextAttrCacheClear(tTextAttributeCache& cache) { cache.clear(); }

const cFontStyle& TextDefaultStyle() {
  static const cFontStyle style;
  return style;
}

// The result refers into the entry itself and ends with that entry's last release; a caller that
// needs the style longer must copy it.
const cFontStyle& TextResolveAttribute(const cTextAttributeEntry* entry, const cTextAttributeEntry* fallback) {
  if (entry) return entry->style;
  if (fallback) return fallback->style;
  return TextDefaultStyle();
}

namespace {

// Another use of the same entry (a paragraph sharing its neighbour's).
cTextAttributeEntry* Retain(cTextAttributeEntry* entry) {
  if (entry) ++entry->useCount;
  return entry;
}

std::u16string_view TextOf(const cTextParagraph& p) { return p.text.View(); }

// Only the characters change here. The caller has to bring attributes to the same length, since
// both are indexed by the same position.
void SetText(cTextParagraph& p, const std::u16string& s) {
  if (s.empty())
    p.text.Empty();
  else
    p.text.AssignChars(s.data(), s.size());
}

// The own attribute follows the last character after an edit.
void SyncOwnAttribute(cTextParagraph& p, tTextAttributeCache& cache) {
  // An emptied paragraph keeps its own attribute, so text typed into it later still has a style to
  // inherit.
  if (p.attributes.empty() || !p.attributes.back() || p.attributes.back() == p.ownAttribute) return;
  // Releasing first cannot remove the new entry: it is a different one, and the last character
  // holds a use of it.
  TextAttrCacheRelease(cache, p.ownAttribute);
  p.ownAttribute = Retain(p.attributes.back());
}

// Characters [a, b) with their attributes, released from the cache.
void EraseChars(cTextParagraph& p, tTextAttributeCache& cache, std::int64_t a, std::int64_t b) {
  // The range must lie inside the paragraph, as neither end is checked against the length. An
  // empty or reversed range changes nothing.
  if (a >= b) return;
  std::u16string s(TextOf(p));
  // The uses are given back while the pointers still exist; the erase below drops only the
  // pointers.
  for (std::int64_t i = a; i < b; ++i) TextAttrCacheRelease(cache, p.attributes[std::size_t(i)]);
  s.erase(std::size_t(a), std::size_t(b - a));
  p.attributes.erase(p.attributes.begin() + a, p.attributes.begin() + b);
  SetText(p, s);
}

// Inserts units at pos, each with its own use of attribute (or of the given entry).
void InsertChars(cTextParagraph& p, tTextAttributeCache& cache, std::int64_t pos, std::u16string_view units,
                 const cFontStyle* attribute, cTextAttributeEntry* inherited) {
  // Neither the own attribute nor the layout is updated here; the caller does both afterwards.
  if (units.empty()) return;
  std::u16string s(TextOf(p));
  s.insert(std::size_t(pos), units);
  std::vector<cTextAttributeEntry*> added;
  added.reserve(units.size());
  // One use is taken per UTF-16 unit, so inserting "abc" raises the count by three, matching the
  // three pointers added.
  for (std::size_t i = 0; i < units.size(); ++i)
    added.push_back(attribute ? TextAttrCacheAcquire(cache, *attribute) : Retain(inherited));
  p.attributes.insert(p.attributes.begin() + pos, added.begin(), added.end());
  SetText(p, s);
}

std::int64_t ClampIndex(std::int64_t i) { return i < 0 ? 0 : i; }

}  // namespace

// --- paragraphs ---

cTextParagraph::~cTextParagraph() {
  runs.clear();
  // Without an owner there is no cache to release into. With one, its cache must still be alive at
  // this point.
  if (!owner) return;
  for (cTextAttributeEntry* e : attributes) TextAttrCacheRelease(owner->attributeCache, e);
  TextAttrCacheRelease(owner->attributeCache, ownAttribute);
}

const cFontStyle& cTextParagraph::CharStyle(std::int64_t i) const {
  // An index outside the list counts as no attribute and so yields the own style instead of
  // reading past the end.
  const cTextAttributeEntry* e =
      (i >= 0 && std::size_t(i) < attributes.size()) ? attributes[std::size_t(i)] : nullptr;
  return TextResolveAttribute(e, ownAttribute);
}

// --- the object ---

cMvText::cMvText(const cMvText& other)
    : cMvGraphic(other), vertical(other.vertical), bounds(other.bounds), dirty(other.dirty) {
  // Entries are mapped by place, not found again by value: after SetAttributeAll
  // equal entries may exist, and each must keep exactly its own uses.
  std::unordered_map<const cTextAttributeEntry*, cTextAttributeEntry*> map;
  // The entries are copied with their counts. An entry with 5 uses arrives with 5, and the five
  // pointers mapped to it below add none.
  for (const cTextAttributeEntry& e : other.attributeCache) {
    attributeCache.push_back(e);
    map[&e] = &attributeCache.back();
  }
  auto mapEntry = [&](const cTextAttributeEntry* e) -> cTextAttributeEntry* {
    if (!e) return nullptr;
    auto it = map.find(e);
    // A pointer to an entry outside the source's cache has no copied count, so its style is
    // acquired here, which counts the use.
    return it != map.end() ? it->second : TextAttrCacheAcquire(attributeCache, e->style);
  };
  // The layout is taken over as it is, its glyphs pointing at this copy's styles;
  // only a paragraph shaped by the platform (its runs hold their own fonts) or one
  // whose glyphs name a style of no entry is laid out again.
  std::unordered_map<const cFontStyle*, const cFontStyle*> styles;
  // Glyphs hold the address of a style, not of an entry, so a second map from style to style is
  // needed.
  for (const auto& [from, to] : map) styles[&from->style] = &to->style;
  auto copyLayout = [&](const cTextParagraph& source, cTextParagraph& p) {
    // A false answer may come after some glyphs were already redirected; the caller therefore
    // clears them before measuring.
    if (!source.runs.empty()) return false;
    p.glyphs = source.glyphs;
    for (cTextGlyph& g : p.glyphs) {
      if (g.run) return false;
      // The default style is one shared static object, so its address is right for the copy too.
      if (g.attribute == &TextDefaultStyle()) continue;
      auto it = styles.find(g.attribute);
      if (it == styles.end()) return false;
      g.attribute = it->second;
    }
    p.extents = source.extents;
    p.inkBounds = source.inkBounds;
    p.revision = source.revision;
    return true;
  };
  for (const auto& source : other.paragraphs) {
    auto p = std::make_unique<cTextParagraph>(this);
    p->alignment = source->alignment;
    p->ownAttribute = mapEntry(source->ownAttribute);
    p->text = source->text;
    p->attributes.reserve(source->attributes.size());
    for (const cTextAttributeEntry* e : source->attributes) p->attributes.push_back(mapEntry(e));
    if (!copyLayout(*source, *p)) {
      p->glyphs.clear();
      // The number continues from the source's, so the layout made next counts as newer than what
      // the shared picture shows.
      p->revision = source->revision;
      TextParagraphMeasure(*p);
    }
    paragraphs.push_back(std::move(p));
  }
  // What the shared picture shows, so that the copy's first redraw is of what changed.
  if (other.drawn.size() == paragraphs.size()) {
    // The records are of use only if they name the source's paragraphs one for one and in order; a
    // single mismatch drops them all, otherwise each is pointed at the copy's paragraph.
    drawn = other.drawn;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i].paragraph != other.paragraphs[i].get()) {
        drawn.clear();
        break;
      }
      drawn[i].paragraph = paragraphs[i].get();
    }
  }
}

cMvText::~cMvText() {
  // Paragraph destructors release into attributeCache, and as a later member it would be destroyed
  // before them. They have to be cleared here by hand.
  paragraphs.clear();
  TextAttrCacheClear(attributeCache);
}

std::unique_ptr<cMvObject> cMvText::Clone() const { return std::make_unique<cMvText>(*this); }

// Needed after entries are edited in place or merged, since the glyphs were measured with the
// former styles. Bounds and change flags are left alone.
void cMvText::RelayoutAll() {
  for (auto& p : paragraphs) TextParagraphMeasure(*p);
}

// Call this after the layout is up to date. It only records that a redraw is due; the drawing
// itself is left to Invalidate.
void cMvText::MarkChanged() {
  dirty = 1;
  needsRender = 1;
  bounds = ComputeBounds();
  pictureOffset = {bounds.left, bounds.top};
}

std::int64_t cMvText::FindParagraph(std::int64_t index, std::int64_t& start) const {
  std::int64_t s = 0;
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    const std::int64_t len = paragraphs[k]->Length();
    // The comparison includes the end, so a break position belongs to the paragraph before it.
    // With "abc" and "de", index 6 gives paragraph 1 with start 4, while 7 gives -1 with start 7.
    // Callers clamp negative indexes first.
    if (s + len >= index) {
      start = s;
      return std::int64_t(k);
    }
    s += len + 1;
  }
  start = s;
  return -1;
}

void cMvText::AppendDefaultParagraph() {
  auto p = std::make_unique<cTextParagraph>(this);
  p->ownAttribute = TextAttrCacheAcquire(attributeCache, cFontStyle());
  TextParagraphMeasure(*p);
  paragraphs.push_back(std::move(p));
  vertical = 0;
  // The bounds are set directly instead of through MarkChanged, which would set dirty and ask for
  // a render.
  bounds = ComputeBounds();
  pictureOffset = {bounds.left, bounds.top};
  dirty = 0;
}

void cMvText::InsertText(std::int64_t index, const char16_t* text, const cFontStyle* attribute) {
  if (!text) return;
  index = ClampIndex(index);
  std::int64_t start = 0;
  std::int64_t k = FindParagraph(index, start);
  std::int64_t pos = 0;
  // However far the index lies beyond the text, just one paragraph is added and the gap is not
  // filled. It is measured later, with the inserted text.
  if (k < 0) {
    auto p = std::make_unique<cTextParagraph>(this);
    p->ownAttribute = TextAttrCacheAcquire(attributeCache, cFontStyle());
    paragraphs.push_back(std::move(p));
    k = std::int64_t(paragraphs.size()) - 1;
  } else {
    pos = index - start;
  }
  cTextParagraph* current = paragraphs[std::size_t(k)].get();
  // Without a given attribute, inserted characters share the one at the
  // insertion point (the own attribute at the paragraph end).
  cTextAttributeEntry* inherited =
      pos < current->Length() ? current->attributes[std::size_t(pos)] : current->ownAttribute;
  if (!inherited) inherited = current->ownAttribute;
  Retain(inherited);  // held while the paragraphs change under it

  const std::u16string_view all(text);
  std::size_t segmentStart = 0;
  // Each line feed splits the current paragraph at pos. Inserting "ab\r\ncd" at 1 into "xy" first
  // moves "y" to a new paragraph, completes "xab", then puts "cd" before the moved tail, giving
  // "xab" and "cdy".
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] != u'\n') continue;
    std::size_t segmentEnd = i;
    // The first test keeps the look-back inside this segment, so a line feed at its start reads no
    // earlier character.
    if (segmentEnd > segmentStart && all[segmentEnd - 1] == u'\r') --segmentEnd;
    auto next = std::make_unique<cTextParagraph>(this);
    next->alignment = current->alignment;
    next->ownAttribute = Retain(current->ownAttribute);
    // The tail moves with its attributes (their uses move along).
    const std::int64_t len = current->Length();
    if (pos < len) {
      std::u16string s(TextOf(*current));
      SetText(*next, s.substr(std::size_t(pos)));
      next->attributes.assign(current->attributes.begin() + pos, current->attributes.end());
      current->attributes.resize(std::size_t(pos));
      s.resize(std::size_t(pos));
      SetText(*current, s);
    }
    // With a tail, the own attribute becomes that of the tail's last character; without one, it
    // stays the one shared with the paragraph before.
    SyncOwnAttribute(*next, attributeCache);
    TextParagraphMeasure(*next);
    InsertChars(*current, attributeCache, pos, all.substr(segmentStart, segmentEnd - segmentStart), attribute,
                inherited);
    SyncOwnAttribute(*current, attributeCache);
    TextParagraphMeasure(*current);
    paragraphs.insert(paragraphs.begin() + k + 1, std::move(next));
    ++k;
    current = paragraphs[std::size_t(k)].get();
    // Later segments go in at the front, ahead of the tail that was moved here.
    pos = 0;
    segmentStart = i + 1;
  }
  InsertChars(*current, attributeCache, pos, all.substr(segmentStart), attribute, inherited);
  SyncOwnAttribute(*current, attributeCache);
  TextParagraphMeasure(*current);
  TextAttrCacheRelease(attributeCache, inherited);
  MarkChanged();
}

void cMvText::DeleteText(std::int64_t from, std::int64_t to) {
  from = ClampIndex(from);
  if (from >= to) return;
  std::int64_t start = 0;
  const std::int64_t k = FindParagraph(from, start);
  if (k < 0) return;
  cTextParagraph& first = *paragraphs[std::size_t(k)];
  const std::int64_t pos = from - start;
  const std::int64_t len = first.Length();
  // The range ends in this paragraph, at most at its end, so no break is removed.
  if (to - start <= len) {
    EraseChars(first, attributeCache, pos, to - start);
  } else {
    // Deleting 1 to 8 from "abc", "de", "fgh" leaves "a" here, removes "de" whole (its end 6 is
    // below 8), then cuts one character off "fgh" and joins the rest, giving "agh".
    EraseChars(first, attributeCache, pos, len);
    std::int64_t s = start + len + 1;
    std::size_t j = std::size_t(k) + 1;
    while (j < paragraphs.size()) {
      cTextParagraph& p = *paragraphs[j];
      const std::int64_t plen = p.Length();
      // A paragraph ending exactly at the range's end is not dropped here but joined below with
      // nothing left to add, so the break after it survives. If the range runs past the text, all
      // following paragraphs go.
      if (s + plen < to) {
        s += plen + 1;
        paragraphs.erase(paragraphs.begin() + std::ptrdiff_t(j));
        continue;
      }
      // The paragraph holding `to`: its characters after it join the first.
      const std::int64_t cut = std::max<std::int64_t>(to - s, 0);
      std::u16string joined(TextOf(first));
      joined.append(TextOf(p).substr(std::size_t(cut)));
      SetText(first, joined);
      first.attributes.insert(first.attributes.end(), p.attributes.begin() + cut, p.attributes.end());
      p.attributes.resize(std::size_t(cut));  // the moved uses now belong to the first
      // Its destructor releases what it still holds: the characters that were cut and its own
      // attribute.
      paragraphs.erase(paragraphs.begin() + std::ptrdiff_t(j));
      break;
    }
  }
  SyncOwnAttribute(first, attributeCache);
  TextParagraphMeasure(first);
  MarkChanged();
}

void cMvText::ReplaceChar(std::int64_t index, char16_t character, const cFontStyle* attribute) {
  index = ClampIndex(index);
  std::int64_t start = 0;
  const std::int64_t k = FindParagraph(index, start);
  if (k < 0) return;
  cTextParagraph& p = *paragraphs[std::size_t(k)];
  const std::int64_t pos = index - start;
  if (pos >= p.Length()) return;
  p.text[std::size_t(pos)] = character;
  if (attribute) {
    // The new use is taken before the old one is given back. If both are the same entry with one
    // use, the other order would erase it in between.
    cTextAttributeEntry* made = TextAttrCacheAcquire(attributeCache, *attribute);
    TextAttrCacheRelease(attributeCache, p.attributes[std::size_t(pos)]);
    p.attributes[std::size_t(pos)] = made;
  }
  SyncOwnAttribute(p, attributeCache);
  TextParagraphMeasure(p);
  MarkChanged();
}

void cMvText::SetAttributeRange(std::int64_t from, std::int64_t to, const cFontStyle& style, std::uint32_t mask) {
  auto reassign = [&](cTextAttributeEntry*& slot, const cFontStyle& current) {
    // A copy is needed because current may refer into the very entry that is released below.
    cFontStyle changed = current;
    changed.AssignFields(style, mask);
    cTextAttributeEntry* made = TextAttrCacheAcquire(attributeCache, changed);
    TextAttrCacheRelease(attributeCache, slot);
    slot = made;
  };
  std::int64_t start = 0;
  for (auto& holder : paragraphs) {
    cTextParagraph& p = *holder;
    const std::int64_t len = p.Length();
    // Both comparisons include the ends, so a paragraph that is merely touched, or empty, is
    // visited too. For "abc" and "de" with 1 to 4, "bc" and the first own attribute change; the
    // second paragraph is only measured again.
    if (start <= to && from <= start + len) {
      const std::int64_t a = std::max<std::int64_t>(from - start, 0);
      const std::int64_t b = std::min<std::int64_t>(len, to - start);
      for (std::int64_t i = a; i < b; ++i) reassign(p.attributes[std::size_t(i)], p.CharStyle(i));
      if (to - start >= len) reassign(p.ownAttribute, p.OwnStyle());
      TextParagraphMeasure(p);
    }
    start += len + 1;
  }
  MarkChanged();
}

void cMvText::SetAttributeAll(const cFontStyle& style, std::uint32_t mask) {
  // No pointer or count changes, so the glyphs still name the right styles, but their measures are
  // out of date until the new layout.
  for (cTextAttributeEntry& e : attributeCache) e.style.AssignFields(style, mask);
  RelayoutAll();
  MarkChanged();
}

void cMvText::SetAlignment(std::int64_t from, std::int64_t to, std::int32_t alignment) {
  std::int64_t start = 0;
  bool touched = false;
  for (auto& p : paragraphs) {
    const std::int64_t len = p->Length();
    // An empty range works as a caret: with "abc" and "de", 3 to 3 reaches only the first
    // paragraph and 4 to 4 only the second.
    if (start <= to && start + len >= from) {
      p->alignment = alignment;
      touched = true;
    }
    start += len + 1;
  }
  if (touched) MarkChanged();
}

void cMvText::SetAlignmentAll(std::int32_t alignment) {
  for (auto& p : paragraphs) {
    p->alignment = alignment;
    // The glyphs already measured are just placed again for the new alignment.
    TextParagraphPlaceGlyphs(*p);
  }
  MarkChanged();
}

void cMvText::SetFirstParagraphAttr(const cFontStyle& style) {
  if (paragraphs.empty()) return;
  cTextParagraph& p = *paragraphs.front();
  cTextAttributeEntry* made = TextAttrCacheAcquire(attributeCache, style);
  TextAttrCacheRelease(attributeCache, p.ownAttribute);
  p.ownAttribute = made;
  // SyncOwnAttribute is left out on purpose of the result: in a paragraph with characters it would
  // set the own attribute back to the last character's.
  TextParagraphMeasure(p);
  MarkChanged();
}

std::int64_t cMvText::GetLength() const {
  std::int64_t n = 0;
  for (const auto& p : paragraphs) n += p->Length();
  // The test keeps an empty list at 0, where one break fewer than paragraphs would give -1.
  if (!paragraphs.empty()) n += std::int64_t(paragraphs.size()) - 1;
  return n;
}

std::int64_t cMvText::GetText(std::int64_t from, std::int64_t to, Container::cWideString& out) const {
  std::u16string result;
  std::int64_t start = 0;
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    const cTextParagraph& p = *paragraphs[k];
    const std::int64_t len = p.Length();
    const std::int64_t a = std::max<std::int64_t>(from - start, 0);
    const std::int64_t b = std::min<std::int64_t>(len, to - start);
    if (a < b) result.append(TextOf(p).substr(std::size_t(a), std::size_t(b - a)));
    const std::int64_t brk = start + len;
    // The break counts as one position but adds two characters: 2 to 5 of "abc" and "de" gives
    // "c\r\nd", so 4 is returned. The last paragraph has no break after it.
    if (k + 1 < paragraphs.size() && from <= brk && brk < to) result.append(u"\r\n");
    start = brk + 1;
  }
  if (result.empty())
    out.Empty();
  else
    out.AssignChars(result.data(), result.size());
  return std::int64_t(result.size());
}

// The pointer refers into the cache and must not be kept across an edit that may release the
// entry.
const cFontStyle* cMvText::GetCharAttrAt(std::int64_t index) const {
  if (paragraphs.empty()) return nullptr;
  index = ClampIndex(index);
  std::int64_t start = 0;
  const std::int64_t k = FindParagraph(index, start);
  if (k < 0) return &paragraphs.back()->OwnStyle();
  const cTextParagraph& p = *paragraphs[std::size_t(k)];
  const std::int64_t pos = index - start;
  if (pos < p.Length()) return &p.CharStyle(pos);
  if (p.Length() > 0) return &p.CharStyle(p.Length() - 1);
  return &p.OwnStyle();
}

void cMvText::ClearText() {
  // The paragraphs go first because their destructors still release entries of the cache cleared
  // next.
  paragraphs.clear();
  TextAttrCacheClear(attributeCache);
  MarkChanged();
}

std::unique_ptr<cMvText> cMvText::SplitOff(std::int64_t index) {
  index = ClampIndex(index);
  auto made = std::make_unique<cMvText>();
  std::int64_t start = 0;
  const std::int64_t k = FindParagraph(index, start);
  // The origin of the split paragraph (or of the line after the last one).
  cPoint origin = transform.position;
  const std::size_t until = k < 0 ? paragraphs.size() : std::size_t(k);
  // The origins are added up before anything is moved or measured again, as each one follows from
  // the paragraph before it.
  for (std::size_t i = 0; i < until; ++i) origin = NextParagraphOrigin(i, origin);
  made->transform.position = origin;

  auto first = std::make_unique<cTextParagraph>(made.get());
  if (k < 0) {
    // Taken by value, since the new object has its own cache and cannot share an entry of this
    // one.
    const cFontStyle own = paragraphs.empty() ? cFontStyle() : paragraphs.back()->OwnStyle();
    first->ownAttribute = TextAttrCacheAcquire(made->attributeCache, own);
    if (!paragraphs.empty()) first->alignment = paragraphs.back()->alignment;
  } else {
    cTextParagraph& split = *paragraphs[std::size_t(k)];
    const std::int64_t pos = index - start;
    const std::int64_t len = split.Length();
    first->alignment = split.alignment;
    first->ownAttribute =
        TextAttrCacheAcquire(made->attributeCache, pos < len ? split.CharStyle(pos) : split.OwnStyle());
    std::u16string tail(TextOf(split).substr(std::size_t(pos)));
    SetText(*first, tail);
    // The tail's styles are acquired in the new cache while the old entries still exist;
    // EraseChars then gives back the uses here. A null attribute stays null.
    for (std::int64_t i = pos; i < len; ++i) {
      cTextAttributeEntry* e = split.attributes[std::size_t(i)];
      first->attributes.push_back(e ? TextAttrCacheAcquire(made->attributeCache, e->style) : nullptr);
    }
    EraseChars(split, attributeCache, pos, len);
    SyncOwnAttribute(split, attributeCache);
    TextParagraphMeasure(split);
    // The following paragraphs change owner and cache.
    for (std::size_t j = std::size_t(k) + 1; j < paragraphs.size(); ++j) {
      std::unique_ptr<cTextParagraph> moved = std::move(paragraphs[j]);
      auto adopt = [&](cTextAttributeEntry*& slot) {
        if (!slot) return;
        // The style is read from the old entry, so this must come before the release that may
        // remove it.
        cTextAttributeEntry* e = TextAttrCacheAcquire(made->attributeCache, slot->style);
        TextAttrCacheRelease(attributeCache, slot);
        slot = e;
      };
      for (cTextAttributeEntry*& slot : moved->attributes) adopt(slot);
      adopt(moved->ownAttribute);
      // The owner changes only once all pointers lead into the new cache, because the destructor
      // releases into the owner's.
      moved->owner = made.get();
      // Its glyphs still point at styles in the old cache, so the layout has to be made again.
      TextParagraphMeasure(*moved);
      made->paragraphs.push_back(std::move(moved));
    }
    // Drops the slots left empty by the moves above; the split paragraph itself stays.
    paragraphs.resize(std::size_t(k) + 1);
  }
  TextParagraphMeasure(*first);
  made->paragraphs.insert(made->paragraphs.begin(), std::move(first));
  made->vertical = vertical;
  const cTextParagraph& head = *made->paragraphs.front();
  // The top is measured from a zero origin, so a top of -12 adds 12 to the position.
  made->transform.position.y -= TextParagraphAlignRect(head, head.extents, {0, 0}).top;
  made->UpdateMatrix();
  MarkChanged();
  made->MarkChanged();
  Invalidate();
  made->Invalidate();
  return made;
}

bool cMvText::ApplyParagraphMethod(std::int64_t from, std::int64_t to, cMvParagraphMethod& method) {
  cPoint origin = transform.position;
  std::int64_t start = 0;
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    cTextParagraph& p = *paragraphs[k];
    const std::int64_t len = p.Length();
    // The end is passed uncut: for "abc" and 1 to 6 the method gets 1 and 6, so it has to limit
    // the end itself and can tell that the range runs past the paragraph. Its answer is not used.
    if (start < to && start + len >= from)
      method.Visit(p, std::max<std::int64_t>(from - start, 0), to - start, origin);
    origin = NextParagraphOrigin(k, origin);
    start += len + 1;
  }
  return true;
}

bool cMvText::ApplyCharMethod(std::int64_t from, std::int64_t to, cMvCharMethod& method) {
  cTextGlyphSource& glyphs = GetTextGlyphSource();
  std::int64_t start = 0;
  bool changed = false;
  for (auto& holder : paragraphs) {
    cTextParagraph& p = *holder;
    const std::int64_t len = p.Length();
    if (start < to && from < start + len) {
      const std::int64_t a = std::max<std::int64_t>(from - start, 0);
      const std::int64_t b = std::min<std::int64_t>(len, to - start);
      for (std::int64_t i = a; i < b; ++i) {
        GDI::cGlyphMetrics metrics;
        // A character without an outline is passed over without ending the paragraph; only the
        // metrics are asked for.
        if (!glyphs.GetGlyphOutlines(p.CharStyle(i), p.text[std::size_t(i)], metrics, nullptr)) continue;
        if (!method.Visit(&p.text[std::size_t(i)], &p.attributes[std::size_t(i)])) break;
      }
      // The method may have swapped the last character's entry or changed characters, so this runs
      // even after an early break.
      SyncOwnAttribute(p, attributeCache);
      TextParagraphMeasure(p);
      changed = true;
    }
    start += len + 1;
  }
  if (changed) MarkChanged();
  return true;
}

bool cMvText::IsAttributeCacheConsistent() const {
  // Uses are counted by value on the first equal entry. Of two equal entries the second is
  // therefore counted as 0, which makes the cache inconsistent whatever its stored count is.
  std::unordered_map<const cTextAttributeEntry*, std::int64_t> counts;
  for (const cTextAttributeEntry& e : attributeCache) counts[&e] = 0;
  auto count = [&](const cTextAttributeEntry* a) {
    if (!a) return true;
    for (const cTextAttributeEntry& e : attributeCache) {
      if (e.style == a->style) {
        ++counts[&e];
        return true;
      }
    }
    return false;
  };
  for (const auto& p : paragraphs) {
    for (const cTextAttributeEntry* a : p->attributes)
      if (!count(a)) return false;
    if (!count(p->ownAttribute)) return false;
  }
  for (const cTextAttributeEntry& e : attributeCache)
    if (e.useCount == 0 || e.useCount != counts[&e]) return false;
  return true;
}

void cMvText::CompactAttributeCache() {
  if (IsAttributeCacheConsistent()) return;
  // Every attribute moves to the first entry equal to it, so that the uses
  // counted afterwards are the only ones and no removed entry is still held.
  auto firstEqual = [&](cTextAttributeEntry* a) -> cTextAttributeEntry* {
    if (!a) return nullptr;
    for (cTextAttributeEntry& e : attributeCache)
      if (e.style == a->style) return &e;
    return a;
  };
  // All counts restart from 0 and are rebuilt as the pointers move. Two equal entries with 2 and 3
  // uses end as 5 and 0, and the second is erased once nothing names it.
  for (cTextAttributeEntry& e : attributeCache) e.useCount = 0;
  for (auto& p : paragraphs) {
    for (cTextAttributeEntry*& a : p->attributes) {
      a = firstEqual(a);
      if (a) ++a->useCount;
    }
    p->ownAttribute = firstEqual(p->ownAttribute);
    if (p->ownAttribute) ++p->ownAttribute->useCount;
  }
  for (auto it = attributeCache.begin(); it != attributeCache.end();) {
    if (it->useCount == 0)
      it = attributeCache.erase(it);
    else
      ++it;
  }
  // Glyphs may still point at styles of entries just erased, so they must be laid out again before
  // they are read.
  RelayoutAll();
}

// --- object slots ---

void cMvText::SetSize(std::int32_t width, std::int32_t height) {
  const cPoint old = GetPictureSize();
  if (width == old.x && height == old.y) return;
  // The wider type lets the smallest 32-bit value be negated without overflow.
  std::int64_t w = width, h = height;
  if (w < 0) {
    w = -w;
    transform.scale.x = -transform.scale.x;
  }
  if (h < 0) {
    h = -h;
    transform.scale.y = -transform.scale.y;
  }
  const float nw = float(w), nh = float(h);
  for (cTextAttributeEntry& e : attributeCache) {
    // Each style keeps its proportion: Size 10 in a picture 40 high becomes 20 at height 80. A
    // style or picture without a positive measure has no ratio and takes the new side itself.
    e.style.Size = (e.style.Size > 0 && old.y > 0) ? nh * e.style.Size / float(old.y) : nh;
    e.style.Width = (e.style.Width > 0 && old.x > 0) ? nw * e.style.Width / float(old.x) : nw;
  }
  RelayoutAll();
  UpdateMatrix();
  MarkChanged();
  Invalidate();
}

void cMvText::Resize(cPoint newSize, cPoint oldSize, int quality) {
  // A zero old side would be divided by, so the fonts then keep their sizes while the base class
  // still resizes.
  if (oldSize.x != 0 && oldSize.y != 0) {
    const float rx = float(newSize.x) / float(oldSize.x), ry = float(newSize.y) / float(oldSize.y);
    for (cTextAttributeEntry& e : attributeCache) {
      // Going from 100 by 100 to 200 by 50 halves Size and doubles Width. A Width of 0 stays 0
      // here, whereas SetSize replaces it.
      e.style.Size *= ry;
      e.style.Width *= rx;
    }
    RelayoutAll();
  }
  cMvGraphic::Resize(newSize, oldSize, quality);
  UpdateMatrix();
  MarkChanged();
  Invalidate();
}

void cMvText::BakeTransform(std::uint32_t) {
  const float sx = transform.scale.x, sy = transform.scale.y;
  const cPoint size = GetPictureSize();
  // Rounds to the nearest whole number and drops the sign, within 1 and the largest 32-bit value:
  // 0.2 gives 1 and -60 gives 60. The upper limit is tested before the conversion, which could not
  // hold more.
  auto side = [](double v) {
    const double m = std::fabs(std::floor(v + 0.5));
    return m >= 2147483647.0 ? INT32_MAX : std::max<std::int32_t>(1, std::int32_t(m));
  };
  // Only the sign stays in the scale, so mirroring is kept. For width 40 and scale -1.5 the scale
  // becomes -1 and SetSize gets 60; being positive, it does not flip the sign again.
  transform.scale = {sx < 0 ? -1.0f : 1.0f, sy < 0 ? -1.0f : 1.0f};
  // Done here as well because SetSize returns early when the size is already right and would leave
  // the matrix with the old scale.
  UpdateMatrix();
  SetSize(side(double(float(size.x) * sx)), side(double(float(size.y) * sy)));
}

}  // namespace Morlaven
