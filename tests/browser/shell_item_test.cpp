// Id-list arithmetic on the bytes and the drop-effect rule (both builds).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "browser/shell_item.h"

namespace {

// A list built byte by byte from item payloads: each item is its 16-bit size (payload + 2)
// and the payload, then a 16-bit zero.
std::vector<std::uint8_t> ListBytes(const std::vector<std::vector<std::uint8_t>>& items) {
  std::vector<std::uint8_t> out;
  for (const auto& payload : items) {
    const std::size_t cb = payload.size() + 2;
    out.push_back(std::uint8_t(cb & 0xFF));
    out.push_back(std::uint8_t(cb >> 8));
    out.insert(out.end(), payload.begin(), payload.end());
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// The same bytes in task-allocator memory, owned.
cPidl MakePidl(const std::vector<std::uint8_t>& bytes) {
  auto* p = static_cast<std::uint8_t*>(ShellPidlAlloc(bytes.size()));
  std::memcpy(p, bytes.data(), bytes.size());
  return cPidl(reinterpret_cast<ItemIdList*>(p));
}

std::vector<std::uint8_t> BytesOf(const ItemIdList* pidl) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(pidl);
  return std::vector<std::uint8_t>(p, p + ShellPidlSize(pidl));
}

const std::vector<std::uint8_t> kA = {'a', 1, 2};
const std::vector<std::uint8_t> kB = {'b'};
const std::vector<std::uint8_t> kC = {'c', 9, 8, 7, 6};

}  // namespace

TEST(ShellPidl, CountsAndSizes) {
  struct Case {
    std::vector<std::vector<std::uint8_t>> items;
    std::size_t count, size;
  } cases[] = {
      {{}, 0, 2},
      {{kA}, 1, 2 + 5},
      {{kA, kB, kC}, 3, 2 + 5 + 3 + 7},
  };
  for (const Case& c : cases) {
    cPidl pidl = MakePidl(ListBytes(c.items));
    EXPECT_EQ(ShellPidlItemCount(pidl.Get()), c.count);
    EXPECT_EQ(ShellPidlSize(pidl.Get()), c.size);
    EXPECT_EQ(ShellPidlIsEmpty(pidl.Get()), c.count == 0);
  }
  EXPECT_EQ(ShellPidlItemCount(nullptr), 0u);
  EXPECT_EQ(ShellPidlSize(nullptr), 0u);
  EXPECT_TRUE(ShellPidlIsEmpty(nullptr));
}

TEST(ShellPidl, ConcatAndCopyOfZeroOneAndThreeItems) {
  const std::vector<std::vector<std::vector<std::uint8_t>>> lists = {{}, {kA}, {kA, kB, kC}};
  for (const auto& parentItems : lists) {
    for (const auto& childItems : lists) {
      cPidl parent = MakePidl(ListBytes(parentItems));
      cPidl child = MakePidl(ListBytes(childItems));
      auto joined = parentItems;
      joined.insert(joined.end(), childItems.begin(), childItems.end());
      cPidl both(ShellPidlConcat(parent.Get(), child.Get()));
      ASSERT_TRUE(both);
      EXPECT_EQ(BytesOf(both.Get()), ListBytes(joined));
      cPidl copy(ShellPidlCopy(parent.Get()));
      ASSERT_TRUE(copy);
      EXPECT_NE(copy.Get(), parent.Get());
      EXPECT_EQ(BytesOf(copy.Get()), ListBytes(parentItems));
    }
    // A null parent gives a copy of the child.
    cPidl child = MakePidl(ListBytes(parentItems));
    cPidl alone(ShellPidlConcat(nullptr, child.Get()));
    EXPECT_EQ(BytesOf(alone.Get()), ListBytes(parentItems));
  }
  EXPECT_EQ(ShellPidlCopy(nullptr), nullptr);
}

TEST(ShellPidl, SplitByItemCount) {
  {  // Empty: -1, parent and child copies of the empty list.
    cPidl empty = MakePidl(ListBytes({}));
    cPidl parent, child;
    EXPECT_EQ(ShellPidlSplit(empty.Get(), parent.Out(), child.Out()), -1);
    ASSERT_TRUE(parent && child);
    EXPECT_NE(parent.Get(), empty.Get());
    EXPECT_EQ(BytesOf(parent.Get()), ListBytes({}));
    EXPECT_EQ(BytesOf(child.Get()), ListBytes({}));
  }
  {  // Null: -1 and nothing made.
    cPidl parent, child;
    EXPECT_EQ(ShellPidlSplit(nullptr, parent.Out(), child.Out()), -1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
  }
  {  // One item: the desktop (empty list) and the item.
    cPidl one = MakePidl(ListBytes({kA}));
    cPidl parent, child;
    EXPECT_EQ(ShellPidlSplit(one.Get(), parent.Out(), child.Out()), 0);
    EXPECT_EQ(BytesOf(parent.Get()), ListBytes({}));
    EXPECT_EQ(BytesOf(child.Get()), ListBytes({kA}));
  }
  {  // Three items: the first two and the last.
    cPidl three = MakePidl(ListBytes({kA, kB, kC}));
    cPidl parent, child;
    EXPECT_EQ(ShellPidlSplit(three.Get(), parent.Out(), child.Out()), 2);
    EXPECT_EQ(BytesOf(parent.Get()), ListBytes({kA, kB}));
    EXPECT_EQ(BytesOf(child.Get()), ListBytes({kC}));
    // The child is optional.
    cPidl parentOnly;
    EXPECT_EQ(ShellPidlSplit(three.Get(), parentOnly.Out(), nullptr), 2);
    EXPECT_EQ(BytesOf(parentOnly.Get()), ListBytes({kA, kB}));
  }
}

TEST(ShellPidl, OwnerFreesOnceAndMoves) {
  cPidl a = MakePidl(ListBytes({kA}));
  ItemIdList* raw = a.Get();
  cPidl b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.Get(), raw);
  b = std::move(b);  // self-move keeps the list
  EXPECT_EQ(b.Get(), raw);
  cPidl c;
  c = std::move(b);
  EXPECT_EQ(c.Get(), raw);
  ItemIdList* released = c.Release();
  EXPECT_FALSE(c);
  ShellPidlFree(released);
  ShellPidlFree(nullptr);
}

TEST(ShellPidl, CheckedSizeOfOutsideBytes) {
  const std::vector<std::uint8_t> good = ListBytes({kA, kB, kC});
  EXPECT_EQ(ShellPidlCheckedSize(good.data(), good.size()), good.size());
  // Bytes after the terminator are not part of the list.
  std::vector<std::uint8_t> trailing = good;
  trailing.push_back(0x55);
  EXPECT_EQ(ShellPidlCheckedSize(trailing.data(), trailing.size()), good.size());
  // Every cut before the terminator's end is refused.
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_EQ(ShellPidlCheckedSize(good.data(), n), 0u) << n;
  // An item size of 1 (shorter than its own field) or reaching past the end.
  const std::vector<std::uint8_t> one = {1, 0, 0, 0};
  EXPECT_EQ(ShellPidlCheckedSize(one.data(), one.size()), 0u);
  const std::vector<std::uint8_t> past = {9, 0, 1, 2, 0, 0};
  EXPECT_EQ(ShellPidlCheckedSize(past.data(), past.size()), 0u);
  EXPECT_EQ(ShellPidlCheckedSize(nullptr, 10), 0u);
}

TEST(ShellDropEffect, Table) {
  constexpr std::uint32_t C = kDropEffectCopy, M = kDropEffectMove, N = kDropEffectNone;
  constexpr std::uint32_t kCtrl = kDropKeyControl, kShift = kDropKeyShift;
  struct Case {
    const char16_t* target;
    const char16_t* file;
    std::uint32_t keys, allowed, expected;
  } cases[] = {
      // Ctrl asks for a copy; Shift for a move.
      {u"C:\\a", u"C:\\b\\f.jpg", kCtrl, C | M, C},
      {u"C:\\a", u"D:\\f.jpg", kCtrl, C | M, C},
      {u"C:\\a", u"C:\\f.jpg", kShift, C | M, M},
      {u"C:\\a", u"D:\\f.jpg", kShift, C | M, M},
      {u"C:\\a", u"D:\\f.jpg", kCtrl | kShift, C | M, C},
      // Ctrl when only moving is allowed: the default rule, a move on the same drive...
      {u"C:\\a", u"C:\\f.jpg", kCtrl, M, M},
      // ...and nothing across drives, where the default would copy.
      {u"C:\\a", u"D:\\f.jpg", kCtrl, M, N},
      // Shift when only copying is allowed: the default rule.
      {u"C:\\a", u"D:\\f.jpg", kShift, C, C},
      {u"C:\\a", u"C:\\f.jpg", kShift, C, N},
      // No key: move on the same drive, copy across drives, when allowed.
      {u"C:\\a", u"c:\\f.jpg", 0, C | M, M},
      {u"C:\\a", u"D:\\f.jpg", 0, C | M, C},
      {u"C:\\a", u"C:\\f.jpg", 0, C, N},
      {u"C:\\a", u"D:\\f.jpg", 0, M, N},
      {u"C:\\a", u"D:\\f.jpg", 0, 0, N},
      // Leading blanks are skipped.
      {u"  \tc:\\a", u"C:\\f.jpg", 0, C | M, M},
      {u" d:\\a", u"C:\\f.jpg", 0, C | M, C},
      // An empty path has drive 0: two empty paths count as one drive.
      {u"", u"C:\\f.jpg", 0, C | M, C},
      {u"", u"", 0, C | M, M},
      {nullptr, u"", 0, C | M, M},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShellDropEffect(c.target, c.file, c.keys, c.allowed), c.expected)
        << (c.target ? std::u16string(c.target).size() : 0) << " keys " << c.keys << " allowed " << c.allowed;
  }
  EXPECT_EQ(ShellDriveLetter(u"   e:\\x"), u'E');
  EXPECT_EQ(ShellDriveLetter(u""), 0);
  EXPECT_EQ(ShellDriveLetter(nullptr), 0);
}

TEST(ShellFileIsInFolder, Table) {
  struct Case {
    const char16_t* folder;
    const char16_t* file;
    bool expected;
  } cases[] = {
      {u"C:\\pics", u"C:\\pics\\a.png", true},
      {u"C:\\pics\\", u"C:\\pics\\a.png", true},
      {u"c:\\PICS", u"C:\\pics\\a.png", true},
      {u"C:\\pics", u"C:/pics/a.png", true},
      {u"C:\\", u"C:\\a.png", true},
      {u"C:", u"C:\\a.png", true},
      // A folder below, above or beside the file's.
      {u"C:\\pics\\sub", u"C:\\pics\\a.png", false},
      {u"C:\\", u"C:\\pics\\a.png", false},
      {u"C:\\pic", u"C:\\pics\\a.png", false},
      {u"C:\\pics2", u"C:\\pics\\a.png", false},
      {u"D:\\pics", u"C:\\pics\\a.png", false},
      // Letters past A-Z compare as they are.
      {u"C:\\\u00C9t\u00E9", u"C:\\\u00C9t\u00E9\\a.png", true},
      {u"C:\\\u00E9t\u00E9", u"C:\\\u00C9t\u00E9\\a.png", false},
      // No file name, no folder, or nothing at all.
      {u"C:\\pics", u"C:\\pics\\", false},
      {u"C:\\pics", u"a.png", false},
      {u"", u"C:\\pics\\a.png", false},
      {u"\\", u"\\a.png", false},
      {nullptr, u"C:\\pics\\a.png", false},
      {u"C:\\pics", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShellFileIsInFolder(c.folder, c.file), c.expected)
        << (c.folder ? std::u16string(c.folder).size() : 0) << " / " << (c.file ? std::u16string(c.file).size() : 0);
}
