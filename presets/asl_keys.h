#pragma once
// Typed reading and writing of the keys of one text-data node, as every preset file
// uses them. A key is taken only from the first child of that exact name and only
// when its value has the expected type; otherwise the caller's value stays:
// - an integer key takes integers only, a real key reals only, a string key strings only;
// - a boolean key takes a boolean, a non-zero integer or real, or a non-empty string.
// The names of a node are indexed once, so reading many keys costs no scan per key.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/asl.h"

class cAslKeys {
 public:
  using Node = AS::cLanguage::cNode;

  // A null node has no keys.
  explicit cAslKeys(const Node* node);
  cAslKeys(const cAslKeys&) = delete;
  cAslKeys& operator=(const cAslKeys&) = delete;

  const Node* Find(const char16_t* name) const;
  bool Int(const char16_t* name, std::int32_t& value) const;
  // An integer key read as its 32 bits (colours).
  bool UInt(const char16_t* name, std::uint32_t& value) const;
  // An integer key kept in one byte (positions and alphas).
  bool Byte(const char16_t* name, std::uint8_t& value) const;
  bool Real(const char16_t* name, float& value) const;
  bool Bool(const char16_t* name, std::uint8_t& value) const;
  bool Bool(const char16_t* name, bool& value) const;
  bool String(const char16_t* name, Container::cWideString& value) const;
  // A child list of that name; null when missing or not a list.
  const Node* Group(const char16_t* name) const;

 private:
  // The first child of each name in a table open by hashing (a power of two of slots,
  // at most half full); nodes of up to kInlineKeys named children need no heap.
  static constexpr std::size_t kInlineKeys = 64;
  const Node* m_inline[2 * kInlineKeys];
  std::vector<const Node*> m_heap;
  const Node** m_slots = m_inline;
  std::size_t m_mask = 0;
};

// Appending typed keys to a node being written.
namespace AslWrite {
void Int(AS::cLanguage::cNode& node, const char16_t* name, std::int32_t value);
void UInt(AS::cLanguage::cNode& node, const char16_t* name, std::uint32_t value);
void Real(AS::cLanguage::cNode& node, const char16_t* name, float value);
void Bool(AS::cLanguage::cNode& node, const char16_t* name, bool value);
void String(AS::cLanguage::cNode& node, const char16_t* name, const Container::cWideString& value);
AS::cLanguage::cNode& Group(AS::cLanguage::cNode& node, const char16_t* name);
}  // namespace AslWrite
