// The recent-file list loaded from any bytes, then saved and loaded again: the second
// load gives the first one's newest entries up to the maximum count. The same entries
// written with paths too long for the reader among them load without those paths and
// without losing any other. Adding and removing entries keeps the list's rules.
#include <list>
#include <string>
#include <vector>

#include "foundation/asl.h"
#include "foundation/recent_files.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::u16string> Entries(const cRecentFileList& list) {
  std::vector<std::u16string> out;
  for (const Container::cWideString& entry : list.GetEntries()) out.emplace_back(entry.View());
  return out;
}

// Paths up to a NUL, which no path holds; entries empty then are dropped.
std::vector<std::u16string> UpToNul(const std::vector<std::u16string>& entries) {
  std::vector<std::u16string> out;
  for (const std::u16string& entry : entries)
    if (const std::u16string path = entry.substr(0, entry.find(u'\0')); !path.empty()) out.push_back(path);
  return out;
}

// The list's file as the program writes it: UTF-16LE with its mark, each text quoted
// with the writer's escapes.
std::string ListFile(const std::vector<std::u16string>& entries) {
  std::u16string text = u"RecentFileList = {\r\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text += i == 0 ? u"\t\"" : u",\r\n\"";
    for (char16_t c : entries[i]) {
      switch (c) {
        case u'\b': text += u"\\b"; break;
        case u'\t': text += u"\\t"; break;
        case u'\n': text += u"\\n"; break;
        case u'\r': text += u"\\r"; break;
        case u'"': text += u"\\\""; break;
        case u'\\': text += u"\\\\"; break;
        default: text += c; break;
      }
    }
    text += u'"';
  }
  text += u"\r\n};\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  const std::uint32_t maxCount = in.Range(0, 20);
  const std::string_view bytes = in.Rest();
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Remove("recent.asl.bak");
  folder.Write("recent.asl", bytes);
  const std::u16string path = folder.Path("recent.asl");
  const std::u16string copy = folder.Path("recent-copy.asl");

  cRecentFileList list(maxCount);
  FUZZ_CHECK(list.GetMaxCount() == (maxCount < 1 ? 1 : maxCount));
  list.Load(path.c_str());
  const std::vector<std::u16string> loaded = Entries(list);
  for (const std::u16string& entry : loaded)
    FUZZ_CHECK(!entry.empty() && entry.size() <= AS::cLexer::kMaxTokenLength);

  // Over-long paths between the loaded ones (their lengths taken from the input) are left
  // out, and nothing else is.
  {
    std::vector<std::u16string> mixed;
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      if ((i + maxCount) % 2 == 0)
        mixed.emplace_back(AS::cLexer::kMaxTokenLength + 1 + loaded[i].size() * 7 % 3000, u'\\');
      mixed.push_back(loaded[i]);
    }
    if (maxCount % 3 == 0) mixed.emplace_back(AS::cLexer::kMaxTokenLength + 1, u'x');
    folder.Write("mixed.asl", ListFile(mixed));
    cRecentFileList withLong(maxCount);
    FUZZ_CHECK(withLong.Load(folder.Path("mixed.asl").c_str()));
    FUZZ_CHECK(UpToNul(Entries(withLong)) == UpToNul(loaded));
  }

  FUZZ_CHECK(list.Save(copy.c_str()));
  cRecentFileList again(maxCount);
  FUZZ_CHECK(again.Load(copy.c_str()));
  std::vector<std::u16string> expected;
  for (const std::u16string& entry : loaded) {
    if (expected.size() == list.GetMaxCount()) break;
    // Texts longer than one token of the file cannot be read back and are left out.
    if (entry.size() <= AS::cLexer::kMaxTokenLength) expected.push_back(entry);
  }
  FUZZ_CHECK(UpToNul(Entries(again)) == UpToNul(expected));

  // Adding makes the newest entry, once, within the count; removing takes the newest
  // entry equal with ASCII case folded.
  const std::vector<std::u16string> paths = UpToNul(loaded);
  const std::u16string added = paths.empty() ? u"C:\\a.png" : paths.back();
  again.Add(added.c_str());
  const std::vector<std::u16string> afterAdd = Entries(again);
  FUZZ_CHECK(!afterAdd.empty() && afterAdd.front() == added);
  FUZZ_CHECK(afterAdd.size() <= again.GetMaxCount());
  std::size_t copies = 0;
  for (const std::u16string& entry : afterAdd) copies += entry == added;
  FUZZ_CHECK(copies == 1);

  std::u16string upper = added;
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  std::vector<std::u16string> expectedAfterRemove = afterAdd;
  for (auto it = expectedAfterRemove.begin(); it != expectedAfterRemove.end(); ++it) {
    if (EqualNoCase(*it, upper)) {
      expectedAfterRemove.erase(it);
      break;
    }
  }
  FUZZ_CHECK(again.Remove(upper.c_str()));
  FUZZ_CHECK(Entries(again) == expectedAfterRemove);
  return 0;
}
