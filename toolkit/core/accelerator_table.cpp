/*
 * Builds the shortcut text of an accelerator entry and handles the '&' access-key marks of
 * captions. FormatAcceleratorText puts the modifier prefix together, takes the key's name from
 * AppendKeyName and cuts the result to the caller's buffer. CopyTextWithoutMnemonics bounds its
 * input and leaves the stripping to TextWithoutMnemonics, while FindMnemonicChar reads the same
 * marks to find the key. The table is a plain vector searched from the front, so the order of
 * Assign and Append decides which duplicate command is found.
 */
#include "toolkit/core/accelerator_table.h"

#include <string>

bool cAcceleratorTable::Assign(const cAccelEntry* source, std::size_t count) {
  entries.assign(source, source + count);
  return true;
}

// The source range must not lie inside the list, which vector's insert does not allow. Growth may
// move the entries, so a pointer got from FindByCommand must not be kept across this call.
bool cAcceleratorTable::Append(const cAccelEntry* source, std::size_t count) {
  entries.insert(entries.end(), source, source + count);
  return true;
}

const cAccelEntry* cAcceleratorTable::FindByCommand(std::int32_t id) const {
  for (const cAccelEntry& entry : entries) {
    // Only the low 16 bits of the id are compared: 0x10005 finds command 5.
    if (entry.command == std::uint16_t(id)) return &entry;
  }
  return nullptr;
}

namespace {

struct cKeyName {
  std::uint16_t code;
  const char16_t* name;
};

// Names of the virtual keys that are not digits, letters, numpad digits or function keys.
constexpr cKeyName kKeyNames[] = {
    {0x01, u"LButton"}, {0x02, u"RButton"}, {0x03, u"Control-break"}, {0x04, u"MButton"},
    {0x05, u"X1"}, {0x06, u"X2"}, {0x08, u"Backspace"}, {0x09, u"Tab"}, {0x0C, u"Clear"},
    {0x0D, u"Enter"}, {0x10, u"Shift"}, {0x11, u"Ctrl"}, {0x12, u"Alt"}, {0x13, u"Pause"},
    {0x14, u"CapsLock"}, {0x15, u"Hangul"}, {0x17, u"Junja"}, {0x18, u"Final"}, {0x19, u"Hanja"},
    {0x1B, u"Esc"}, {0x1C, u"IME Convert"}, {0x1D, u"IME NonConvert"}, {0x1E, u"IME Accept"},
    {0x1F, u"IME Mode Change"}, {0x20, u"SpaceBar"}, {0x21, u"PgUp"}, {0x22, u"PgDn"},
    {0x23, u"End"}, {0x24, u"Home"}, {0x25, u"Left"}, {0x26, u"Up"}, {0x27, u"Right"},
    {0x28, u"Down"}, {0x29, u"Select"}, {0x2A, u"Print"}, {0x2B, u"Execute"}, {0x2C, u"PrtScn"},
    {0x2D, u"Insert"}, {0x2E, u"Delete"}, {0x2F, u"Help"}, {0x5B, u"L-Windows"},
    {0x5C, u"R-Windows"}, {0x5D, u"Applications"}, {0x5F, u"Sleep"}, {0x6A, u"*"}, {0x6B, u"+"},
    {0x6C, u"Separator"}, {0x6D, u"-"}, {0x6E, u"Decimal"}, {0x6F, u"/"}, {0x90, u"NumLock"},
    {0x91, u"ScrlLock"}, {0xA0, u"Left Shift"}, {0xA1, u"Right Shift"}, {0xA2, u"Left Control"},
    {0xA3, u"Right Control"}, {0xA4, u"Left Menu"}, {0xA5, u"Right Menu"}, {0xA6, u"Browser Back"},
    {0xA7, u"Browser Forward"}, {0xA8, u"Browser Refresh"}, {0xA9, u"Browser Stop"},
    {0xAA, u"Browser Search"}, {0xAB, u"Browser Favorites"}, {0xAC, u"Browser Home"},
    {0xAD, u"Volume Mute"}, {0xAE, u"Volume Down"}, {0xAF, u"Volume Up"}, {0xB0, u"Next Track"},
    {0xB1, u"Previous Track"}, {0xB2, u"Stop Media"}, {0xB3, u"Play/Stop Media"}, {0xB4, u"Mail"},
    {0xB5, u"Media"}, {0xB6, u"App1"}, {0xB7, u"App2"}, {0xBA, u";"}, {0xBB, u"+"}, {0xBC, u","},
    {0xBD, u"-"}, {0xBE, u"."}, {0xBF, u"/"}, {0xC0, u"`"}, {0xDB, u"["}, {0xDC, u"\\"},
    {0xDD, u"]"}, {0xDE, u"'"}, {0xDF, u"?"}, {0xE2, u"<"}, {0xE5, u"IME Process"}, {0xE7, u" "},
    {0xF6, u"Attn"}, {0xF7, u"CrSel"}, {0xF8, u"ExSel"}, {0xF9, u"Erase EOF"}, {0xFA, u"Play"},
    {0xFB, u"Zoom"}, {0xFC, u"Noname"}, {0xFD, u"PA1"}, {0xFE, u"Clear"},
};

void AppendKeyName(std::u16string& text, std::uint16_t code) {
  // Virtual-key codes of digits and letters equal their ASCII characters, so 0x53 is added as 'S'
  // without the table.
  if ((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A)) {
    text += char16_t(code);
  } else if (code >= 0x60 && code <= 0x69) {
    text += u"Numpad";
    text += char16_t(u'0' + (code - 0x60));
  } else if (code >= 0x70 && code <= 0x87) {
    text += u'F';
    // 0x7B gives 0x7B - 0x70 + 1 = 12, written as '1' and '2'; below 10 the tens digit is left
    // out.
    const int number = code - 0x70 + 1;
    if (number >= 10) text += char16_t(u'0' + number / 10);
    text += char16_t(u'0' + number % 10);
  } else {
    for (const cKeyName& name : kKeyNames) {
      if (name.code == code) {
        text += name.name;
        return;
      }
    }
  }
}

}  // namespace

bool FormatAcceleratorText(char16_t* out, std::size_t capacity, const cAccelEntry& entry) {
  if (capacity == 0) return true;
  std::u16string text;
  const bool shift = entry.flags & kAccelShift;
  const bool control = entry.flags & kAccelControl;
  const bool alt = entry.flags & kAccelAlt;
  if (control) text += u"Ctrl";
  if (shift) text += control ? u"+Shift" : u"Shift";
  if (alt) text += (control || shift) ? u"+Alt" : u"Alt";
  if (entry.key != 0) {
    if (!text.empty()) text += u'+';
    if (entry.flags & kAccelVirtKey) {
      AppendKeyName(text, entry.key);
    } else {
      text += char16_t(entry.key);
    }
  }
  // Capacity is at least 1 here, so the subtraction cannot wrap. With capacity 10, "Ctrl+Shift+S"
  // (12 units) is cut to the 9 units "Ctrl+Shif".
  const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  text.copy(out, n);
  out[n] = 0;
  return true;
}

std::u16string TextWithoutMnemonics(std::u16string_view text) {
  std::u16string out;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    // The bound keeps all four characters inside the text. "Open (&K)" becomes "Open " with its
    // space left, while "(&&)" is excluded here and comes out as "(&)".
    if (c == u'(' && i + 3 < n && text[i + 1] == u'&' && text[i + 2] != u'&' && text[i + 3] == u')') {
      i += 3;  // "(&K)": the bracketed key goes with its mark
    } else if (c != u'&') {
      out += c;
    } else if (i + 1 < n && text[i + 1] == u'&') {
      // A doubled mark is a literal ampersand, in short texts as in long ones.
      out += u'&';
      ++i;
    }
  }
  return out;
}

void CopyTextWithoutMnemonics(char16_t* out, std::size_t capacity, const char16_t* text) {
  if (out == nullptr || capacity == 0) return;
  std::size_t length = 0;
  if (text != nullptr) {
    while (text[length] != 0) ++length;
  }
  // The cut counts the marks too, because it is made before they are removed: "&File" with
  // capacity 4 keeps "&Fi" and gives "Fi". Stripping never lengthens a text, so the result fits
  // with its NUL.
  const std::size_t n = length < capacity - 1 ? length : capacity - 1;
  const std::u16string plain = n ? TextWithoutMnemonics(std::u16string_view(text, n)) : std::u16string();
  plain.copy(out, plain.size());
  out[plain.size()] = 0;
}

char16_t FindMnemonicChar(const char16_t* text) {
  if (text == nullptr) return 0;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    if (text[i] != u'&') continue;
    // Skipping both halves of a pair keeps the second from being taken for a mark: "Save && &Exit"
    // gives 'E'. A mark at the very end returns the closing NUL, the same 0 as no mark.
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}
