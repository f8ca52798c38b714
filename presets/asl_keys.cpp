/*
 * Indexes the named children of one node in a hash table, then answers typed lookups from it. The
 * typed getters go through Find, check the node's type and write to the caller's value only on
 * success, so defaults set beforehand survive. The table holds pointers to the children, so the
 * node has to outlive it. The AslWrite functions do the reverse and put typed values under named
 * children.
 */
#include "presets/asl_keys.h"

#include <algorithm>

using Node = AS::cLanguage::cNode;

namespace {

// FNV-1a over the units.
std::size_t HashOf(std::u16string_view name) {
  std::uint32_t h = 2166136261u;
  for (char16_t c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

cAslKeys::cAslKeys(const Node* node) {
  // Doubling keeps the table at most half full: 4 children fit 8 slots, 5 need 16. The empty slots
  // this guarantees are what ends every probe. Up to 64 children use at most the 128 inline slots;
  // 65 need 256 and go to the heap.
  std::size_t slots = 8;
  const std::size_t count = node ? node->GetChildCount() : 0;
  while (slots < 2 * count) slots *= 2;
  if (slots > 2 * kInlineKeys) {
    m_heap.assign(slots, nullptr);
    m_slots = m_heap.data();
  } else {
    // Only the slots in use are cleared. The rest of the array stays uninitialised, and the mask
    // keeps probes from reaching it.
    std::fill(m_inline, m_inline + slots, nullptr);
  }
  m_mask = slots - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const Node* child = node->GetChild(i);
    const std::u16string_view name = child->GetName().View();
    // Unnamed children are left out, so looking up an empty name finds nothing.
    if (name.empty()) continue;
    // A later child of a name already held is never found: the first one wins.
    for (std::size_t at = HashOf(name) & m_mask;; at = (at + 1) & m_mask) {
      if (!m_slots[at]) {
        m_slots[at] = child;
        break;
      }
      if (m_slots[at]->GetName().View() == name) break;
    }
  }
}

// Probes from the hashed slot to the first empty one, wrapping at the end of the table. The name
// must be a valid null-terminated string.
const Node* cAslKeys::Find(const char16_t* name) const {
  const std::u16string_view key(name);
  for (std::size_t at = HashOf(key) & m_mask; m_slots[at]; at = (at + 1) & m_mask)
    if (m_slots[at]->GetName().View() == key) return m_slots[at];
  return nullptr;
}

bool cAslKeys::Int(const char16_t* name, std::int32_t& value) const {
  const Node* n = Find(name);
  if (!n || n->GetType() != Node::Integer) return false;
  value = n->GetInteger();
  return true;
}

bool cAslKeys::UInt(const char16_t* name, std::uint32_t& value) const {
  std::int32_t v = 0;
  if (!Int(name, v)) return false;
  // The bits are kept, so a stored -1 reads as 0xFFFFFFFF.
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool cAslKeys::Byte(const char16_t* name, std::uint8_t& value) const {
  std::int32_t v = 0;
  if (!Int(name, v)) return false;
  // Only the low 8 bits remain: 300 becomes 44 and -1 becomes 255, without an error.
  value = static_cast<std::uint8_t>(v);
  return true;
}

bool cAslKeys::Real(const char16_t* name, float& value) const {
  const Node* n = Find(name);
  if (!n || n->GetType() != Node::Real) return false;
  value = n->GetReal();
  return true;
}

bool cAslKeys::Bool(const char16_t* name, bool& value) const {
  const Node* n = Find(name);
  if (!n) return false;
  switch (n->GetType()) {
    case Node::Boolean: value = n->GetBool(); return true;
    case Node::Integer: value = n->GetInteger() != 0; return true;
    case Node::Real: value = n->GetReal() != 0.0f; return true;
    // Only emptiness counts, so the text "0" is true as well.
    case Node::String: value = !n->GetString().IsEmpty(); return true;
    default: return false;
  }
}

bool cAslKeys::Bool(const char16_t* name, std::uint8_t& value) const {
  bool b = false;
  if (!Bool(name, b)) return false;
  value = b ? 1 : 0;
  return true;
}

bool cAslKeys::String(const char16_t* name, Container::cWideString& value) const {
  const Node* n = Find(name);
  if (!n || n->GetType() != Node::String) return false;
  value = n->GetString();
  return true;
}

const Node* cAslKeys::Group(const char16_t* name) const {
  const Node* n = Find(name);
  return n && n->GetType() == Node::None ? n : nullptr;
}

namespace AslWrite {

void Int(Node& node, const char16_t* name, std::int32_t value) { node.AddNamedChild(name)->SetInteger(value); }
void UInt(Node& node, const char16_t* name, std::uint32_t value) {
  // The cast is undone by cAslKeys::UInt: 0xFF000000 is stored as -16777216 and reads back
  // unchanged.
  node.AddNamedChild(name)->SetInteger(static_cast<std::int32_t>(value));
}
void Real(Node& node, const char16_t* name, float value) { node.AddNamedChild(name)->SetReal(value); }
void Bool(Node& node, const char16_t* name, bool value) { node.AddNamedChild(name)->SetBool(value); }
void String(Node& node, const char16_t* name, const Container::cWideString& value) {
  node.AddNamedChild(name)->SetString(value);
}
Node& Group(Node& node, const char16_t* name) { return *node.AddNamedChild(name); }

}  // namespace AslWrite
