// The text data writer on trees built in code from the input: what it writes must read
// back as the same tree (reals as their six-decimal text reads, NaN as 0 and the
// infinities as the largest finite floats), both as text and through a saved file.
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/asl.h"
#include "fuzz/fuzz_support.h"

namespace {

using Node = AS::cLanguage::cNode;

// Deepest tree built: the reader has no nesting limit, so every tree built here must
// read back. Deeper would only slow the writer's indentation down.
constexpr int kMaxBuildDepth = 600;
constexpr std::size_t kMaxNodes = 2000;

std::u16string MakeText(cFuzzInput& in) {
  switch (in.Byte() % 8) {
    case 0: return u"";
    case 1: return u"Name";
    case 2: return u"true";
    case 3: return u"_x9";
    case 4: return std::u16string(AS::cLexer::kMaxTokenLength + in.Byte() % 2, u'a');
    default: {
      std::u16string text;
      const std::size_t n = in.Byte() % 12;
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = in.Byte();
        // Mostly printable, with the characters the writer escapes and some beyond ASCII.
        char16_t c;
        switch (b >> 6) {
          case 0: c = static_cast<char16_t>(u'a' + b % 26); break;
          case 1: c = u"\"\\\n\r\t\b|/ {}=,;"[b % 15]; break;
          case 2: c = static_cast<char16_t>(b % 64 + 1); break;
          default: c = static_cast<char16_t>(in.U16() | 0x80); break;
        }
        text += c;
      }
      return text;
    }
  }
}

// A tree and, beside it, the tree it must read back as.
struct cBuilder {
  cFuzzInput& in;
  std::size_t nodes = 0;

  void Build(Node& node, Node& expected, int depth) {
    ++nodes;
    const std::uint8_t shape = in.Byte();
    if (shape & 1) {
      const std::u16string name = MakeText(in);
      node.SetName(name.c_str());
      expected.SetName(name.c_str());
    }
    if ((shape & 2) && depth < kMaxBuildDepth && nodes < kMaxNodes && !in.Empty()) {
      const std::size_t children = 1 + in.Byte() % 4;
      for (std::size_t i = 0; i < children && nodes < kMaxNodes; ++i)
        Build(*node.AddChild(), *expected.AddChild(), depth + 1);
      return;
    }
    switch ((shape >> 2) % 5) {
      case 0: break;
      case 1: {
        const auto value = static_cast<std::int32_t>(in.U32());
        node.SetInteger(value);
        expected.SetInteger(value);
        break;
      }
      case 2: {
        const float value = std::bit_cast<float>(in.U32());
        node.SetReal(value);
        expected.SetReal(ReadBack(value));
        break;
      }
      case 3: {
        const bool value = in.Bool();
        node.SetBool(value);
        expected.SetBool(value);
        break;
      }
      default: {
        const std::u16string text = MakeText(in);
        node.SetString(text.c_str());
        expected.SetString(text.c_str());
        break;
      }
    }
  }

  // The float a written real reads back as, through the C library's decimal text.
  static float ReadBack(float value) {
    if (std::isnan(value)) value = 0.0f;
    if (std::isinf(value))
      value = value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.6f", double(value));
    return static_cast<float>(std::strtod(buffer, nullptr));
  }
};

bool Valid(const std::u16string_view name) {
  if (name.empty() || name.size() > AS::cLexer::kMaxTokenLength || name == u"true" || name == u"false")
    return false;
  auto start = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80; };
  if (!start(name[0])) return false;
  for (char16_t c : name)
    if (!start(c) && !(c >= u'0' && c <= u'9')) return false;
  return true;
}

// Whether the writer may refuse the tree: a name that is no identifier, or a name or
// string longer than one token.
bool Writable(const Node& node) {
  if (!node.GetName().IsEmpty() && !Valid(node.GetName().View())) return false;
  if (node.GetChildCount() == 0 && node.GetType() == Node::String &&
      node.GetString().GetLength() > AS::cLexer::kMaxTokenLength)
    return false;
  for (std::size_t i = 0; i < node.GetChildCount(); ++i)
    if (!Writable(*node.GetChild(i))) return false;
  return true;
}

void CheckSame(const Node& read, const Node& expected) {
  FUZZ_CHECK(read.GetName().View() == expected.GetName().View());
  FUZZ_CHECK(read.GetChildCount() == expected.GetChildCount());
  if (expected.GetChildCount() != 0) {
    for (std::size_t i = 0; i < expected.GetChildCount(); ++i) CheckSame(*read.GetChild(i), *expected.GetChild(i));
    return;
  }
  FUZZ_CHECK(read.GetType() == expected.GetType());
  switch (expected.GetType()) {
    case Node::Integer: FUZZ_CHECK(read.GetInteger() == expected.GetInteger()); break;
    case Node::Real:
      FUZZ_CHECK(std::bit_cast<std::uint32_t>(read.GetReal()) == std::bit_cast<std::uint32_t>(expected.GetReal()));
      break;
    case Node::Boolean: FUZZ_CHECK(read.GetBool() == expected.GetBool()); break;
    case Node::String: FUZZ_CHECK(read.GetString().View() == expected.GetString().View()); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  // Saving is atomic and flushed to disk, so slow: only inputs that ask for it.
  const bool throughFile = in.Byte() == 'F';
  AS::cLanguage document, expected;
  cBuilder builder{in};
  builder.Build(document.GetRoot(), expected.GetRoot(), 0);

  Container::cWideString written;
  const bool wrote = document.Write(written);
  FUZZ_CHECK(wrote == Writable(document.GetRoot()));
  if (!wrote) {
    FUZZ_CHECK(document.HasError());
    return 0;
  }
  AS::cLanguage read;
  FUZZ_CHECK(read.Parse(written));
  CheckSame(read.GetRoot(), expected.GetRoot());

  if (!throughFile) return 0;
  // The same through a file: a byte-order mark, UTF-16LE, and the file reader.
  cFuzzFolder& folder = cFuzzFolder::Get();
  const std::u16string path = folder.Path("tree.asl");
  FUZZ_CHECK(document.Save(path.c_str()));
  AS::cLanguage loaded;
  FUZZ_CHECK(loaded.Load(path.c_str()));
  CheckSame(loaded.GetRoot(), expected.GetRoot());
  return 0;
}
