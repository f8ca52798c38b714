#pragma once
// The program's shortcut keys as one ordered list of entries in the Win32 ACCEL layout,
// which the main window fills from its accelerator tables and hands to menus, tool
// windows and panels for their shortcut texts. The list owns no accelerator handle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HACCEL__;
struct HWND__;
struct tagMSG;

// Flags of an entry (the ACCEL bits).
constexpr std::uint8_t kAccelVirtKey = 0x01;
constexpr std::uint8_t kAccelNoInvert = 0x02;
constexpr std::uint8_t kAccelShift = 0x04;
constexpr std::uint8_t kAccelControl = 0x08;
constexpr std::uint8_t kAccelAlt = 0x10;

// Layout-compatible with ACCEL: flags, then a virtual-key or character code, then the command.
struct cAccelEntry {
  std::uint8_t flags = 0;
  std::uint16_t key = 0;
  std::uint16_t command = 0;
};
static_assert(sizeof(cAccelEntry) == 6, "entries keep the ACCEL layout");

class cAcceleratorTable {
 public:
  // Replaces the list with the entries; always true.
  bool Assign(const cAccelEntry* entries, std::size_t count);
  // Appends the entries at the end; always true.
  bool Append(const cAccelEntry* entries, std::size_t count);
  // The first entry whose 16-bit command equals the id; null when none has it.
  const cAccelEntry* FindByCommand(std::int32_t id) const;

  std::vector<cAccelEntry> entries;
};

// The key text of an entry ("Ctrl+Shift+S", "Alt+F4", "Delete"): the modifier prefix,
// "+" when there is a prefix and a key, and the key's name (a virtual-key code without
// a name adds nothing). At most capacity - 1 units and a NUL are written, so a text that
// does not fit is cut; capacity 0 writes nothing. Always true.
bool FormatAcceleratorText(char16_t* out, std::size_t capacity, const cAccelEntry& entry);

// The longest key text kept (the longest names with all three modifiers are cut here);
// the buffers of tool-tip texts and tool-button texts.
constexpr std::size_t kKeyTextCapacity = 30;
constexpr std::size_t kToolTipTextCapacity = 80;
constexpr std::size_t kButtonTextCapacity = 256;

// Copies at most capacity - 1 units of the text without its access-key marks: a single
// '&' is dropped, "&&" gives one '&' (at every length), a trailing '&' is dropped, and a
// key written after a word as "(&K)" goes whole (shown where no key works, "(K)" would
// name a key that does nothing). A NUL ends the copy; capacity 0 writes nothing.
void CopyTextWithoutMnemonics(char16_t* out, std::size_t capacity, const char16_t* text);
// The same over a whole text.
std::u16string TextWithoutMnemonics(std::u16string_view text);

// The access key of a text: the character after the first single '&' ("&&" is a literal
// ampersand); 0 when there is none.
char16_t FindMnemonicChar(const char16_t* text);

// Win32 accelerator handles the owner keeps in members of its own.
using AcceleratorHandle = HACCEL__*;
// Destroys the handle when it is set; the member keeps its value.
void DestroyAcceleratorHandle(AcceleratorHandle& handle);
// TranslateAcceleratorW for the window with a copy of the message; false without a
// handle or when nothing matched.
bool TranslateAcceleratorMessage(AcceleratorHandle& handle, HWND__* window, const tagMSG* message);
