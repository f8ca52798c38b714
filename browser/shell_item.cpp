// Id-list arithmetic on the bytes, and the drop-effect rule: the same in both builds.
#include "browser/shell_item.h"

#include <cstring>
#include <string_view>

namespace {

const std::uint8_t* Bytes(const ItemIdList* pidl) { return reinterpret_cast<const std::uint8_t*>(pidl); }

// Built from single bytes, low byte first, since an item can start at an odd address: bytes 14 00
// (hex) give 20. The size includes its own two bytes, so adding it to an offset reaches the next
// item.
std::uint16_t ItemSize(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// Bytes of the items before the terminator.
std::size_t ItemBytes(const ItemIdList* pidl) {
  if (!pidl) return 0;
  const std::uint8_t* p = Bytes(pidl);
  std::size_t total = 0;
  // Nothing but a zero size stops this walk, so the list must be well formed. Items of 20 and 30
  // bytes give 50.
  for (std::uint16_t cb; (cb = ItemSize(p + total)) != 0;) total += cb;
  return total;
}

// The offset of the last item's start; the list holds at least one item.
std::size_t LastItemOffset(const ItemIdList* pidl) {
  const std::uint8_t* p = Bytes(pidl);
  std::size_t offset = 0, last = 0;
  for (std::uint16_t cb; (cb = ItemSize(p + offset)) != 0;) {
    last = offset;
    offset += cb;
  }
  return last;
}

// A new list of `bytes` item bytes taken from `items`, plus a terminator.
ItemIdList* MakeList(const std::uint8_t* items, std::size_t bytes) {
  // The two extra bytes stay zero and form the terminator.
  auto* out = static_cast<std::uint8_t*>(ShellPidlAlloc(bytes + 2));
  if (!out) return nullptr;
  std::memset(out, 0, bytes + 2);
  if (bytes) std::memcpy(out, items, bytes);
  return reinterpret_cast<ItemIdList*>(out);
}

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x00A0 || c == 0x3000; }

}  // namespace

std::size_t ShellPidlSize(const ItemIdList* pidl) { return pidl ? ItemBytes(pidl) + 2 : 0; }

std::size_t ShellPidlItemCount(const ItemIdList* pidl) {
  if (!pidl) return 0;
  const std::uint8_t* p = Bytes(pidl);
  std::size_t count = 0, offset = 0;
  for (std::uint16_t cb; (cb = ItemSize(p + offset)) != 0; offset += cb) ++count;
  return count;
}

// Measures a list whose end is not yet known to lie within the buffer; the other walks here have
// no such limit. The result includes the terminator, and 0 means malformed. An item of 4 bytes
// plus terminator gives 6 when 6 bytes are available, but 0 when only 5 are.
std::size_t ShellPidlCheckedSize(const std::uint8_t* bytes, std::size_t available) {
  if (!bytes) return 0;
  std::size_t offset = 0;
  for (;;) {
    if (offset > available || available - offset < 2) return 0;
    const std::uint16_t cb = ItemSize(bytes + offset);
    if (cb == 0) return offset + 2;
    // A size of 1 could not hold its own size field. Comparing with the remaining bytes keeps the
    // next offset within the buffer.
    if (cb < 2 || cb > available - offset) return 0;
    offset += cb;
  }
}

// A null side counts as empty. The child's items start where the parent's terminator stood, so the
// result reads as one list.
ItemIdList* ShellPidlConcat(const ItemIdList* parent, const ItemIdList* child) {
  const std::size_t a = ItemBytes(parent), b = ItemBytes(child);
  auto* out = static_cast<std::uint8_t*>(ShellPidlAlloc(a + b + 2));
  if (!out) return nullptr;
  std::memset(out, 0, a + b + 2);
  if (a) std::memcpy(out, parent, a);
  if (b) std::memcpy(out + a, child, b);
  return reinterpret_cast<ItemIdList*>(out);
}

ItemIdList* ShellPidlCopy(const ItemIdList* pidl) {
  if (!pidl) return nullptr;
  return MakeList(Bytes(pidl), ItemBytes(pidl));
}

ItemIdList* ShellPidlMakeEmpty() { return MakeList(nullptr, 0); }

// Returns the last item's index, or -1 without items. Three items give a parent of two, a child of
// one and 2. Both outputs are new lists the caller frees; a null input leaves both null.
int ShellPidlSplit(const ItemIdList* pidl, ItemIdList** parent, ItemIdList** child) {
  if (parent) *parent = nullptr;
  if (child) *child = nullptr;
  const std::size_t n = ShellPidlItemCount(pidl);
  if (n == 0) {
    ItemIdList* copy = ShellPidlCopy(pidl);
    if (child) *child = ShellPidlCopy(copy);
    if (parent)
      *parent = copy;
    else
      ShellPidlFree(copy);
    return -1;
  }
  const std::size_t last = LastItemOffset(pidl);
  const std::uint8_t* p = Bytes(pidl);
  if (parent) *parent = n == 1 ? ShellPidlMakeEmpty() : MakeList(p, last);
  if (child) *child = MakeList(p + last, ItemSize(p + last));
  return int(n - 1);
}

// The first character after leading spaces, upper-cased, with no check that a colon follows; 0 for
// a null or blank path.
char16_t ShellDriveLetter(const char16_t* path) {
  if (!path) return 0;
  while (*path && IsSpace(*path)) ++path;
  char16_t c = *path;
  if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return c;
}

// Compares text only, without asking the disk, and accepts direct children only: folder "C:\Pics\"
// holds "c:/pics/a.jpg" but not "C:\Pics\sub\a.jpg".
bool ShellFileIsInFolder(const char16_t* folder, const char16_t* file) {
  if (!folder || !file) return false;
  const std::u16string_view path(file);
  const std::size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string_view::npos || slash + 1 == path.size()) return false;
  std::u16string_view place(folder), parent = path.substr(0, slash);
  while (!place.empty() && (place.back() == u'\\' || place.back() == u'/')) place.remove_suffix(1);
  while (!parent.empty() && (parent.back() == u'\\' || parent.back() == u'/')) parent.remove_suffix(1);
  // Trailing separators are gone from both sides by now, so "C:\" matches as "C:".
  if (place.empty() || place.size() != parent.size()) return false;
  const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  const auto separator = [](char16_t c) { return c == u'\\' || c == u'/'; };
  for (std::size_t i = 0; i < place.size(); ++i) {
    const char16_t a = place[i], b = parent[i];
    if (separator(a) && separator(b)) continue;
    if (upper(a) != upper(b)) return false;
  }
  return true;
}

// Control is tested before Shift, and a key whose effect is not allowed falls through to the drive
// rule. That rule has no second choice: on the same drive with only copy allowed, the answer is
// none.
std::uint32_t ShellDropEffect(const char16_t* targetFolder, const char16_t* firstFile, std::uint32_t keyState,
                              std::uint32_t allowedEffects) {
  if ((keyState & kDropKeyControl) && (allowedEffects & kDropEffectCopy)) return kDropEffectCopy;
  if ((keyState & kDropKeyShift) && (allowedEffects & kDropEffectMove)) return kDropEffectMove;
  const bool sameDrive = ShellDriveLetter(targetFolder) == ShellDriveLetter(firstFile);
  const std::uint32_t wanted = sameDrive ? kDropEffectMove : kDropEffectCopy;
  return (allowedEffects & wanted) ? wanted : kDropEffectNone;
}
