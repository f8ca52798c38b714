// The pictures of the document's folder: listing, stepping in place and Delete File.
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "foundation/path.h"

namespace {

constexpr std::uint32_t kHiddenAttribute = 0x2;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool SamePath(const char16_t* a, const char16_t* b) {
  if (!a || !b) return false;
  // Either separator names the same folder.
  for (; *a && *b; ++a, ++b)
    if (Lower(*a) != Lower(*b) && !(IsPathSeparator(*a) && IsPathSeparator(*b))) return false;
  return *a == *b;
}

struct cWaitCursor {
  cWaitCursor() {
    if (cMvDocHost* host = GetDocHost()) host->BeginWaitCursor();
  }
  ~cWaitCursor() {
    if (cMvDocHost* host = GetDocHost()) host->EndWaitCursor();
  }
};

}  // namespace

void ListFolderPictures(cFolderFileList& list, const char16_t* folder, const char16_t* currentPath) {
  list.paths.clear();
  list.position = 0;
  if (folder && *folder) {
    Container::cWideString pattern(folder);
    if (!IsPathSeparator(pattern.c_str()[pattern.GetLength() - 1])) pattern.Append(u"\\");
    pattern.Append(u"*");
    Storage::cFileFind find;
    for (bool more = find.FindFirst(pattern.c_str()); more; more = find.FindNext()) {
      if (find.IsDots() || find.IsDirectory() || (find.GetAttributes() & kHiddenAttribute)) continue;
      const Container::cWideString path = find.GetFilePath();
      if (IsSupportedFileExtension(path.c_str())) list.paths.push_back(path);
    }
  }
  SeekFolderFileList(list, currentPath);
}

void SeekFolderFileList(cFolderFileList& list, const char16_t* path) {
  list.position = list.paths.size();
  if (!path) return;
  for (std::size_t i = 0; i < list.paths.size(); ++i)
    if (SamePath(list.paths[i].c_str(), path)) {
      list.position = i;
      return;
    }
}

bool cMvDoc::OpenInPlace(const char16_t* path) {
  if (!ConfirmClose()) return false;
  return ReplaceInPlace(path);
}

bool cMvDoc::ReplaceInPlace(const char16_t* path) {
  cMvDocHost* host = GetDocHost();
  cMvDocTool* tool = host && host->GetActiveDocument() == this ? host->GetCurrentTool() : nullptr;
  bool opened = false;
  {
    cWaitCursor wait;
    if (tool) tool->Deactivate();
    // A file that cannot be opened leaves this document as it was.
    m_stepping = true;
    opened = path && Open(path);
    m_stepping = false;
    if (opened && !GetScene().root.children.empty()) AddToSelection(GetScene().root.children.back().get());
  }
  if (opened || !path) SeekFolderFileList(m_folderFiles, path);
  UpdateFrameTitles();
  if (tool) tool->Activate();
  UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  return opened;
}

bool cMvDoc::OpenAdjacentFile(bool backward) {
  const std::size_t n = m_folderFiles.paths.size();
  if (n < 2) return false;
  const std::size_t position = m_folderFiles.position;
  std::size_t target;
  if (position >= n) {
    target = backward ? n - 1 : 0;
  } else if (backward) {
    if (position == 0) return false;
    target = position - 1;
  } else {
    if (position + 1 >= n) return false;
    target = position + 1;
  }
  return StepFolderFrom(target, backward);
}

bool cMvDoc::StepFolderFrom(std::size_t index, bool backward) {
  if (!ConfirmClose()) return false;
  // A copy: the list is the document's and a step may change it. A damaged file is
  // told and passed over, so that it never blocks the way to the pictures beyond it.
  // Coming back to the file shown ends the search.
  const std::vector<Container::cWideString> paths = m_folderFiles.paths;
  const std::size_t here = m_folderFiles.position;
  for (std::size_t i = index; i < paths.size() && i != here; i = backward ? i - 1 : i + 1)
    if (ReplaceInPlace(paths[i].c_str())) return true;
  return false;
}

bool cMvDoc::OpenFirstFile() {
  if (m_folderFiles.paths.empty()) return true;
  const Container::cWideString path = m_folderFiles.paths.front();
  if (!SamePath(path.c_str(), GetPath().c_str())) StepFolderFrom(0, false);
  return true;
}

bool cMvDoc::OpenLastFile() {
  if (m_folderFiles.paths.empty()) return true;
  const Container::cWideString path = m_folderFiles.paths.back();
  if (!SamePath(path.c_str(), GetPath().c_str())) StepFolderFrom(m_folderFiles.paths.size() - 1, true);
  return true;
}

void cMvDoc::DeleteFileCommand() {
  cMvDocHost* host = GetDocHost();
  const Container::cWideString deleted = GetPath();
  const std::size_t n = m_folderFiles.paths.size();
  const std::size_t position = m_folderFiles.position;
  std::vector<std::size_t> neighbours;
  if (n >= 2) {
    const std::size_t next = position >= n ? 0 : position + 1;
    if (next < n) neighbours.push_back(next);
    if (position > 0) neighbours.push_back(position >= n ? n - 1 : position - 1);
  }
  for (std::size_t index : neighbours) {
    const Container::cWideString path = m_folderFiles.paths[index];
    // Only a neighbour that really opened lets the file go.
    if (!OpenInPlace(path.c_str())) continue;
    if (host && host->RecycleFile(deleted.c_str())) {
      if (!m_folderFiles.paths.empty()) {
        const Container::cWideString folder = PathGetDirectory(GetPath().c_str());
        ListFolderPictures(m_folderFiles, folder.c_str(), GetPath().c_str());
      }
    } else {
      // Answered No (or the shell failed): the file stays, and the user stays on it.
      ReplaceInPlace(deleted.c_str());
    }
    return;
  }
  if (ConfirmClose()) CloseAllViews();
}
