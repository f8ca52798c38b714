// Keys of a text-data node: the first child of a name, and only of the right type.
#include "presets/asl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Node = AS::cLanguage::cNode;

// The rule as written: the first child of exactly that name, scanning in order.
const Node* FirstOfName(const Node& node, std::u16string_view name) {
  for (std::size_t i = 0; i < node.GetChildCount(); ++i)
    if (!node.GetChild(i)->GetName().IsEmpty() && node.GetChild(i)->GetName().View() == name) return node.GetChild(i);
  return nullptr;
}

TEST(AslKeys, TheFirstChildOfANameOfTheRightTypeIsRead) {
  AS::cLanguage document;
  Node& node = document.GetRoot();
  node.AddNamedChild(u"Size")->SetInteger(7);
  node.AddNamedChild(u"Size")->SetInteger(9);  // a later duplicate is never read
  node.AddNamedChild(u"Width")->SetString(u"wide");
  node.AddNamedChild(u"Width")->SetReal(2.5f);  // nor when the first has the wrong type
  node.AddChild()->SetInteger(1);               // unnamed
  node.AddNamedChild(u"S")->SetInteger(3);      // a prefix of another name
  node.AddNamedChild(u"Sz")->SetBool(true);
  node.AddNamedChild(u"Name")->SetString(u"brush");
  node.AddNamedChild(u"Points")->AddNamedChild(u"x")->SetInteger(1);
  const cAslKeys keys(&node);

  std::int32_t i = -1;
  EXPECT_TRUE(keys.Int(u"Size", i));
  EXPECT_EQ(i, 7);
  float f = -1.0f;
  EXPECT_FALSE(keys.Real(u"Width", f));
  EXPECT_EQ(f, -1.0f);
  EXPECT_TRUE(keys.Int(u"S", i));
  EXPECT_EQ(i, 3);
  bool b = false;
  EXPECT_TRUE(keys.Bool(u"Sz", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(keys.Bool(u"Width", b));  // a non-empty string
  Container::cWideString s;
  EXPECT_TRUE(keys.String(u"Name", s));
  EXPECT_EQ(s, u"brush");
  EXPECT_FALSE(keys.Int(u"Name", i));
  EXPECT_EQ(keys.Group(u"Points"), node.GetChild(8));
  EXPECT_EQ(keys.Group(u"Size"), nullptr);
  for (const char16_t* missing : {u"", u"size", u"Siz", u"Sizes", u"Point"}) EXPECT_EQ(keys.Find(missing), nullptr);
  EXPECT_EQ(cAslKeys(nullptr).Find(u"Size"), nullptr);
}

TEST(AslKeys, ManyKeysFindWhatAScanFinds) {
  // Nodes below and above the keys held without the heap, every name twice in some,
  // names alike but for one unit.
  for (const int count : {1, 39, 64, 65, 300}) {
    SCOPED_TRACE(count);
    AS::cLanguage document;
    Node& node = document.GetRoot();
    std::vector<std::u16string> names;
    for (int k = 0; k < count; ++k) {
      names.push_back(u"Key" + std::u16string(1, char16_t(u'A' + k % 26)) + std::u16string(std::size_t(k / 26), u'x'));
      node.AddNamedChild(names.back().c_str())->SetInteger(k);
      if (k % 3 == 0) node.AddNamedChild(names.back().c_str())->SetInteger(-k);
      if (k % 5 == 0) node.AddChild()->SetInteger(k);
    }
    const cAslKeys keys(&node);
    for (const std::u16string& name : names) {
      ASSERT_EQ(keys.Find(name.c_str()), FirstOfName(node, name)) << std::string(name.begin(), name.end());
      const std::u16string other = name + u"y";
      EXPECT_EQ(keys.Find(other.c_str()), FirstOfName(node, other));
    }
  }
}

}  // namespace
