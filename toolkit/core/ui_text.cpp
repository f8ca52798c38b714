/*
 * Cuts the parts out of a UI text and builds labels, menu texts and tips from them. The getters
 * fetch the text through GetUITextOrEmpty, take one part and, except for the plain label, can pass
 * it to ApplyAccessKey with the key that FallbackKey reads from the fallback language's label.
 * FormatCommandTextWithShortcut works on a text its caller hands over and needs no loaded table.
 * The part helpers return views into the source text, valid only while that text lives.
 */
#include "toolkit/core/ui_text.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/text_table.h"
#include "toolkit/core/accelerator_table.h"

namespace {

char16_t UpperCase(char16_t c) { return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c))); }

// The label: everything before the first '|'.
std::u16string_view LabelPart(const char16_t* text) {
  std::u16string_view all(text ? text : u"");
  // Without a '|' find gives npos, and substr then returns the whole text.
  return all.substr(0, all.find(u'|'));
}

// After the second '|', or the first when there is one, or the whole text.
std::u16string_view ToolTipPart(const char16_t* text) {
  std::u16string_view all(text ? text : u"");
  const std::size_t first = all.find(u'|');
  if (first == std::u16string_view::npos) return all;
  const std::size_t second = all.find(u'|', first + 1);
  // "Open|Opens a file|Open file" gives "Open file", and "Open|Opens a file" gives "Opens a file".
  return all.substr((second == std::u16string_view::npos ? first : second) + 1);
}

char16_t FallbackKey(std::int32_t id) {
  // A null fallback text becomes an empty label, which yields key 0, so no mark is added.
  const std::u16string_view label = LabelPart(cLanguage::GetFallbackText(id));
  return FindAccessKey(label.data(), label.size());
}

}  // namespace

const char16_t* GetUITextOrEmpty(std::int32_t id) {
  if (g_language == nullptr) return nullptr;
  const char16_t* text = g_language->GetText(id);
  return text ? text : u"";
}

char16_t FindAccessKey(const char16_t* text, std::size_t length) {
  // Stopping one short keeps text[i + 1] in range: a final '&' marks nothing, and length 0 skips
  // the loop.
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;  // a literal ampersand
      continue;
    }
    return UpperCase(text[i + 1]);
  }
  return 0;
}

void ApplyAccessKey(Container::cWideString& out, const char16_t* text, std::size_t length, char16_t key) {
  // Clearing comes first, so text must not point into out.
  out.AssignChars(u"", 0);
  const char16_t mark[] = {u'(', u'&', key, u')', 0};
  // A text with its own mark (the fallback language itself) keeps it: a second mark
  // would turn the first into a literal ampersand.
  bool placed = key == 0 || FindAccessKey(text, length) != 0;
  const bool endsInDots = length >= 3 && text[length - 3] == u'.' && text[length - 2] == u'.' &&
                          text[length - 1] == u'.';
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if (!placed) {
      // The key must already be upper case, as FindAccessKey returns it. For key 'O', "Open"
      // becomes "&Open", while "Datei..." has no such letter and becomes "Datei(&O)...".
      if (UpperCase(c) == key) {
        out.AppendChar(u'&');
        placed = true;
      } else if ((endsInDots && i == length - 3) || (i == length - 1 && (c == u':' || c == u'.'))) {
        out.Append(mark);
        placed = true;
      }
    }
    out.AppendChar(c);
  }
  if (!placed) out.Append(mark);
}

bool GetUIText(std::int32_t id, Container::cWideString& out) {
  const char16_t* text = GetUITextOrEmpty(id);
  if (text == nullptr || *text == 0) return false;
  const std::u16string_view label = LabelPart(text);
  ApplyAccessKey(out, label.data(), label.size(), FallbackKey(id));
  return true;
}

bool GetUITextPlain(std::int32_t id, Container::cWideString& out) {
  const char16_t* text = GetUITextOrEmpty(id);
  if (text == nullptr || *text == 0) return false;
  const std::u16string plain = TextWithoutMnemonics(LabelPart(text));
  out.AssignChars(plain.c_str(), plain.size());
  return true;
}

bool GetUITextWithShortcut(std::int32_t id, Container::cWideString& out, const cAcceleratorTable* table) {
  const char16_t* text = GetUITextOrEmpty(id);
  if (text == nullptr) return false;
  const std::u16string_view label = LabelPart(text);
  ApplyAccessKey(out, label.data(), label.size(), FallbackKey(id));
  const cAccelEntry* entry = table ? table->FindByCommand(id) : nullptr;
  if (entry != nullptr) {
    char16_t keys[kKeyTextCapacity];
    FormatAcceleratorText(keys, std::size(keys), *entry);
    out.AppendChar(u'\t');
    out.Append(keys);
  }
  return true;
}

bool GetUIToolTipText(std::int32_t id, Container::cWideString& out) {
  const char16_t* text = GetUITextOrEmpty(id);
  if (text == nullptr) return false;
  // The tip is shown without the label's marks, cut to the tip buffer of 256 units.
  Container::cWideString tip;
  tip.AssignChars(u"", 0);
  {
    const std::u16string part(ToolTipPart(text));
    char16_t plain[kButtonTextCapacity];
    // Marks go first, since one left in the tip would make ApplyAccessKey ignore the fallback's
    // key.
    CopyTextWithoutMnemonics(plain, std::size(plain), part.c_str());
    tip.Assign(plain);
  }
  if (cLanguage::GetFallbackText(id) != nullptr) {
    ApplyAccessKey(out, tip.c_str(), static_cast<std::size_t>(tip.GetLength()), FallbackKey(id));
    return true;
  }
  // Without a fallback text no key is placed, and only here does an empty text fail.
  if (*text == 0) return false;
  out = tip;
  return true;
}

bool FormatCommandTextWithShortcut(char16_t* out, std::size_t capacity, const char16_t* text,
                                   const cAccelEntry* entry) {
  if (out == nullptr || capacity == 0) return true;
  // Zeroed, so that an empty first unit means there is no shortcut to append.
  char16_t keys[32] = {};
  if (entry != nullptr) FormatAcceleratorText(keys, kKeyTextCapacity, *entry);
  const std::u16string part(ToolTipPart(text));
  CopyTextWithoutMnemonics(out, capacity, part.c_str());
  if (keys[0] != 0) {
    std::u16string tip(out);
    tip.append(u" (");
    tip.append(keys);
    tip.append(u")");
    // Leaves room for the NUL: with capacity 8, "Save (Ctrl+S)" is cut to "Save (C".
    const std::size_t count = std::min(tip.size(), capacity - 1);
    std::copy_n(tip.data(), count, out);
    out[count] = 0;
  }
  return true;
}
