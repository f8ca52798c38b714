#include "toolkit/frames/dde_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(DdeCommand, TextUpToTheFirstNulInsideTheBlock) {
  struct cCase {
    std::u16string units;  // the block's units
    std::size_t extraBytes;  // an odd byte after them
    bool taken;
    std::u16string text;
  } cases[] = {
      {u"[open(\"a.png\")]" + std::u16string(1, u'\0'), 0, true, u"[open(\"a.png\")]"},
      {std::u16string(u"ab\0cd\0", 6), 0, true, u"ab"},  // the first NUL ends it
      {std::u16string(1, u'\0'), 0, true, u""},
      {u"[edit(", 0, false, u""},                       // no NUL: refused
      {u"[edit(", 1, false, u""},                       // an odd last byte is no unit
      {u"", 0, false, u""},
  };
  for (const cCase& c : cases) {
    std::vector<unsigned char> block(c.units.size() * 2 + c.extraBytes, 0);
    if (!c.units.empty()) std::memcpy(block.data(), c.units.data(), c.units.size() * 2);
    Container::cWideString out(u"old");
    EXPECT_EQ(Window::CopyDdeCommandText(block.data(), block.size(), out), c.taken);
    EXPECT_EQ(std::u16string(out.c_str()), c.text);
  }
  Container::cWideString out(u"old");
  EXPECT_FALSE(Window::CopyDdeCommandText(nullptr, 8, out));
  EXPECT_EQ(std::u16string(out.c_str()), u"");
}

}  // namespace
