/*
 * Runs a table of links through IsWebLink, which must accept only http and https addresses that
 * name a host.
 */
#include "dialogs/web_link.h"

#include <gtest/gtest.h>

// The scheme's case does not matter, while a space, quote or backslash refuses the link even after
// a good host.
TEST(WebLink, OnlyHttpAndHttpsWithAHost) {
  struct Case {
    std::u16string_view link;
    bool open;
  } cases[] = {
      {u"https://maps.example.org/?q=loc:37.549999,126.974998", true},
      {u"HTTP://example.org/products/morlavenpro", true},
      {u"file:///C:/Windows/system32/calc.exe", false},
      {u"C:\\Windows\\notepad.exe", false},
      {u"javascript:alert(1)", false},
      {u"https://", false},
      {u"https:///path", false},
      {u"https://host/a b", false},
      {u"https://host/\"x", false},
      {u"pro", false},
      {u"", false},
      {u"https://host\\share", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebLink(c.link), c.open) << std::string(c.link.begin(), c.link.end());
}
