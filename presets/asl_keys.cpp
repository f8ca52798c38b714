#include "presets/asl_keys.h"

#include <algorithm>

using Node = AS::cLanguage::cNode;

cAslKeys::cAslKeys(const Node* node) {
  if (!node) return;
  m_index.reserve(node->GetChildCount());
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
    const Node* child = node->GetChild(i);
    if (child->GetName().IsEmpty()) continue;
    m_index.emplace_back(child->GetName().View(), child);
  }
  // Stable, so the first child of a name comes first among its equals.
  std::stable_sort(m_index.begin(), m_index.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

const Node* cAslKeys::Find(const char16_t* name) const {
  const std::u16string_view key(name);
  auto it = std::lower_bound(m_index.begin(), m_index.end(), key,
                             [](const auto& entry, std::u16string_view k) { return entry.first < k; });
  return it != m_index.end() && it->first == key ? it->second : nullptr;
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
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool cAslKeys::Byte(const char16_t* name, std::uint8_t& value) const {
  std::int32_t v = 0;
  if (!Int(name, v)) return false;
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
  node.AddNamedChild(name)->SetInteger(static_cast<std::int32_t>(value));
}
void Real(Node& node, const char16_t* name, float value) { node.AddNamedChild(name)->SetReal(value); }
void Bool(Node& node, const char16_t* name, bool value) { node.AddNamedChild(name)->SetBool(value); }
void String(Node& node, const char16_t* name, const Container::cWideString& value) {
  node.AddNamedChild(name)->SetString(value);
}
Node& Group(Node& node, const char16_t* name) { return *node.AddNamedChild(name); }

}  // namespace AslWrite
