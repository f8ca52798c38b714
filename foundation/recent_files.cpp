#include "foundation/recent_files.h"

#include "foundation/asl.h"
#include "foundation/data_accessor.h"

void cRecentFileList::Add(const char16_t* path) {
  const std::u16string_view wanted(path ? path : u"");
  m_entries.remove_if([&](const Container::cWideString& entry) { return entry.View() == wanted; });
  while (m_entries.size() >= m_maxCount) m_entries.pop_back();
  m_entries.emplace_front(path ? path : u"");
}

bool cRecentFileList::Remove(const char16_t* path) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->CompareNoCase(path ? path : u"") == 0) {
      m_entries.erase(it);
      return true;
    }
  }
  return false;
}

bool cRecentFileList::Load(const char16_t* filePath) {
  m_entries.clear();
  AS::cLanguage doc;
  // A path longer than the reader keeps is left out; the entries after it still count.
  doc.SetSkipLongStrings(true);
  // A damaged list is set aside as "<file>.bak": the save on exit would otherwise
  // replace it and lose the entries after the damage.
  const bool loaded = LoadSettingsDocument(doc, filePath) == SettingsFileState::Loaded;
  const AS::cLanguage::cNode& root = doc.GetRoot();
  for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
    const AS::cLanguage::cNode* child = root.GetChild(i);
    if (!child->GetString().IsEmpty()) m_entries.push_back(child->GetString());
  }
  return loaded;
}

bool cRecentFileList::Save(const char16_t* filePath) const {
  AS::cLanguage doc;
  doc.GetRoot().SetName(u"RecentFileList");
  std::uint64_t written = 0;
  for (const Container::cWideString& entry : m_entries) {
    // A path the reader could not take back is left out rather than failing the save.
    if (entry.GetLength() > AS::cLexer::kMaxTokenLength) continue;
    if (written++ == m_maxCount) break;
    doc.GetRoot().AddChild()->SetString(entry);
  }
  return doc.Save(filePath);
}
