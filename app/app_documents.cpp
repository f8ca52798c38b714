#include "app/app_documents.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "document/group.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/doc_limits.h"
#include "editor/save_settings.h"
#include "foundation/path.h"
#include "foundation/recent_files.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

constexpr std::uint32_t kAllHints = 0xFFFFFFFFu;
// OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLESIZING
constexpr std::uint32_t kOpenDialogFlags = 0x880206u;

const char16_t* Text(std::int32_t number) {
  const char16_t* text = GetUIText(number);
  return text ? text : u"";
}

// A hook called with true for the length of a scope and with false at its end (the wait
// cursor, the frames' drawing held).
class cHookScope {
 public:
  explicit cHookScope(const std::function<void(bool)>& hook) : m_hook(hook) {
    if (m_hook) m_hook(true);
  }
  ~cHookScope() {
    if (m_hook) m_hook(false);
  }

 private:
  const std::function<void(bool)>& m_hook;
};

}  // namespace

std::vector<Container::cWideString> SplitOpenDialogBuffer(const std::u16string& buffer) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start < buffer.size()) {
    const std::size_t end = std::min(buffer.find(u'\0', start), buffer.size());
    if (end == start) break;  // the empty name that ends the list
    parts.push_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  std::vector<Container::cWideString> paths;
  if (parts.size() == 1) {
    paths.emplace_back(parts[0].c_str());
    return paths;
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // A drive's root comes back with its separator; others without.
    std::u16string path = parts[0];
    if (path.empty() || path.back() != u'\\') path += u'\\';
    path += parts[i];
    paths.emplace_back(path.c_str());
  }
  return paths;
}

bool MakeRecycleBuffer(const char16_t* path, char16_t (&buffer)[260]) {
  if (!path || !*path) return false;
  std::size_t length = 0;
  while (path[length]) {
    if (++length > 258) return false;
  }
  std::copy(path, path + length, buffer);
  buffer[length] = 0;
  buffer[length + 1] = 0;
  return true;
}

cAppDocuments::cAppDocuments(cProgramSettings& settings, cRecentFileList& recentFiles,
                             std::int32_t& untitledCounter)
    : m_settings(settings), m_recentFiles(recentFiles), m_untitledCounter(untitledCounter) {}

cAppDocuments::~cAppDocuments() = default;

cMvCloseState& cAppDocuments::CloseState() {
  // The close question reads the host's state, so the list uses the same one.
  if (cMvDocHost* host = GetDocHost()) return host->GetCloseState();
  if (!m_ownCloseState) m_ownCloseState = std::make_unique<cMvCloseState>();
  return *m_ownCloseState;
}

void cAppDocuments::Message(const char16_t* text) {
  if (m_hooks.message) m_hooks.message(text);
}

bool cAppDocuments::Contains(const cMvDoc* document) const {
  return document && std::any_of(m_documents.begin(), m_documents.end(),
                                 [&](const std::unique_ptr<cMvDoc>& d) { return d.get() == document; });
}

std::unique_ptr<cMvDoc> cAppDocuments::TakeOut(const cMvDoc* document) {
  auto it = std::find_if(m_documents.begin(), m_documents.end(),
                         [&](const std::unique_ptr<cMvDoc>& d) { return d.get() == document; });
  if (it == m_documents.end()) return nullptr;
  std::unique_ptr<cMvDoc> owned = std::move(*it);
  m_documents.erase(it);
  return owned;
}

cMvDoc* cAppDocuments::FindOpenDocumentByTitle(const char16_t* title) const {
  for (const std::unique_ptr<cMvDoc>& d : m_documents)
    if (d->GetTitle().View() == std::u16string_view(title ? title : u"")) return d.get();
  return nullptr;
}

cMvDoc* cAppDocuments::FindOpenDocumentByPath(const char16_t* path) const {
  if (!path || !*path) return nullptr;
  for (const std::unique_ptr<cMvDoc>& d : m_documents)
    if (!d->GetPath().IsEmpty() && d->GetPath().CompareNoCase(path) == 0) return d.get();
  return nullptr;
}

// ---------------------------------------------------------------- opening

cMvDoc* cAppDocuments::OpenDocument(const Container::cWideString& path) {
  cHookScope wait(m_hooks.waitCursor);
  if (cMvDoc* open = FindOpenDocumentByPath(path.c_str())) {
    if (m_hooks.activateFrame) m_hooks.activateFrame(*open);
    return open;
  }
  if (cMvDoc* loaded = LoadDocument(path)) {
    if (m_hooks.paintFrame) m_hooks.paintFrame(*loaded);
    SetLastDocument(path);
    return loaded;
  }
  // One message: the file, and what is wrong with it when the reader knows.
  Message(OpenFailureMessage(path.c_str(), m_loadFailure).c_str());
  return nullptr;
}

cMvDoc* cAppDocuments::LoadDocument(const Container::cWideString& path) {
  m_loadFailure = Container::cWideString();
  std::unique_ptr<cMvDoc> document;
  try {
    document = std::make_unique<cMvDoc>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  bool opened;
  {
    cQuietOpen quiet;  // OpenDocument says it once, with what it knows
    opened = document->Open(path.c_str());
  }
  if (!opened) {
    m_loadFailure = LastOpenFailure();
    return nullptr;
  }
  // The topmost visible layer of the top level is selected.
  Morlaven::cMvScene& scene = document->GetScene();
  for (auto it = scene.root.children.rbegin(); it != scene.root.children.rend(); ++it) {
    if ((*it)->visible) {
      document->AddToSelection(it->get());
      break;
    }
  }
  // The open has made the composite already (a lone background shares its
  // pixels); rendering it again here would copy a full picture.
  if (!m_hooks.openEditingFrame || !m_hooks.openEditingFrame(*document)) {
    // A frame that came half-way leaves no view pointing at the document.
    document->CloseAllViews();
    return nullptr;
  }
  cMvDoc* raw = document.get();
  m_documents.push_back(std::move(document));
  if (m_hooks.browseToFile) m_hooks.browseToFile(path);
  return raw;
}

bool cAppDocuments::OpenDocuments(const std::vector<Container::cWideString>& paths) {
  if (paths.empty()) return true;
  if (paths.size() == 1) return OpenDocument(paths[0]) != nullptr;
  const std::int32_t count = static_cast<std::int32_t>(std::min<std::size_t>(paths.size(), INT32_MAX));
  std::unique_ptr<cAppOpenProgress> progress = m_hooks.openProgress ? m_hooks.openProgress(count) : nullptr;
  std::int32_t index = 0;
  for (; index < count; ++index) {
    const Container::cWideString& path = paths[std::size_t(index)];
    if (progress) {
      progress->SetPosition(index);
      progress->SetText(path.c_str());
      progress->PumpAndCheckCancel();
    }
    // A failure has already shown its message with the path; nothing more is said.
    OpenDocument(path);
    if (progress && progress->PumpAndCheckCancel()) {
      ++index;
      break;
    }
  }
  if (progress) progress->SetPosition(index);
  return true;
}

bool cAppDocuments::OpenDocuments(const Container::cStringList& names) {
  std::vector<Container::cWideString> paths;
  for (std::size_t i = 0; i < names.GetCount(); ++i) paths.push_back(names[i]);
  return OpenDocuments(paths);
}

cMvDoc* cAppDocuments::CreateEmptyDocument(cPoint size) {
  std::unique_ptr<cMvDoc> document;
  try {
    document = std::make_unique<cMvDoc>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!document->NewBlank(size)) return nullptr;
  m_documents.push_back(std::move(document));
  return m_documents.back().get();
}

bool cAppDocuments::CreateDocumentFromScene(const cMvDoc& source, const cRect* crop) {
  std::unique_ptr<cMvDoc> document;
  try {
    document = std::make_unique<cMvDoc>();
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A copy that ran out of memory would be an empty picture under a new title.
  if (!document->NewFromScene(source)) return false;
  Container::cWideString title;
  if (!source.GetPath().IsEmpty()) {
    const Container::cWideString name = PathGetFileName(source.GetPath().c_str());
    title.Format(u"%s %d.%s", PathGetTitle(name.c_str()).c_str(), int(m_untitledCounter + 1),
                 PathGetExtension(name.c_str()).c_str());
  } else {
    title.Format(u"%s %d", Text(IDS_UNTITLE), int(m_untitledCounter + 1));
  }
  ++m_untitledCounter;
  document->SetTitle(title.c_str());
  if (crop && crop->left != crop->right && crop->top != crop->bottom) {
    document->AddAction(std::make_unique<cMvSceneCropAction>(*document, *crop), Text(IDS_ACTION_CROP));
    document->SetModified(true);
  }
  Morlaven::cMvScene& scene = document->GetScene();
  if (!scene.root.children.empty()) document->AddToSelection(scene.root.children.back().get());
  cMvDoc* raw = document.get();
  m_documents.push_back(std::move(document));
  if (!m_hooks.openEditingFrame || !m_hooks.openEditingFrame(*raw)) {
    // Without a frame nobody could reach or close the copy: it goes again.
    if (std::unique_ptr<cMvDoc> owned = TakeOut(raw)) owned->CloseAllViews();
    return false;
  }
  raw->UpdateAllViews(nullptr, kAllHints, nullptr);
  return true;
}

void cAppDocuments::OpenRecentFile(std::size_t index) {
  if (index >= m_recentFiles.GetCount()) return;
  const Container::cWideString path = *std::next(m_recentFiles.GetEntries().begin(), std::ptrdiff_t(index));
  if (OpenDocument(path)) m_settings.lastDocument = path;
}

void cAppDocuments::SetLastDocument(const Container::cWideString& path) {
  m_settings.lastDocument = path;
  m_recentFiles.Add(path.c_str());
  if (m_hooks.writeRecentFiles) m_hooks.writeRecentFiles();
  if (m_hooks.recentFilesChanged) m_hooks.recentFilesChanged();
}

// ---------------------------------------------------------------- closing
// Each close takes the entry out before the views go, so a frame whose end calls
// CloseDocument finds nothing left to delete.

void cAppDocuments::CloseDocument(cMvDoc* document) { TakeOut(document).reset(); }

void cAppDocuments::DiscardAllDocuments() {
  std::vector<std::unique_ptr<cMvDoc>> documents;
  documents.swap(m_documents);
  for (std::unique_ptr<cMvDoc>& d : documents) {
    d->CloseAllViews();
    d.reset();
  }
}

void cAppDocuments::CloseActiveDocument() {
  cMvDoc* active = m_hooks.activeDocument ? m_hooks.activeDocument() : nullptr;
  // The batch frame's list view binds no document, yet Close closes the frame too.
  const bool batch = (m_hooks.activeChildIsBatchFrame && m_hooks.activeChildIsBatchFrame()) ||
                     (active && m_hooks.batchDocument && m_hooks.batchDocument() == active);
  if (active && Contains(active) && active->ConfirmClose()) {
    std::unique_ptr<cMvDoc> owned = TakeOut(active);
    owned->CloseAllViews();
    owned.reset();
  }
  if (batch && m_hooks.destroyBatchFrame) m_hooks.destroyBatchFrame();
  if (m_hooks.afterCloseActive) m_hooks.afterCloseActive();
}

bool cAppDocuments::CloseAllDocuments(cMvDoc* keep) {
  cMvCloseState& state = CloseState();
  const auto modified = std::count_if(m_documents.begin(), m_documents.end(),
                                      [](const std::unique_ptr<cMvDoc>& d) { return d->IsModified(); });
  state.closingSeveral = modified > 1;
  auto endClosing = [&state] {
    state.noToAll = false;
    state.yesToAll = false;
    state.closingSeveral = false;
  };
  // Every question first, last document first: a Cancel at any of them (or a save that
  // fails) leaves every document, frame and the batch job as they were.
  std::vector<cMvDoc*> asked;
  for (std::size_t i = m_documents.size(); i-- > 0;) asked.push_back(m_documents[i].get());
  for (cMvDoc* document : asked) {
    if (document == keep || !Contains(document) || !document->IsModified()) continue;
    if (state.noToAll) break;
    if (m_hooks.activateFrame) m_hooks.activateFrame(*document);
    if (!document->ConfirmClose()) {
      endClosing();
      return false;
    }
  }
  // Then they all go unasked, the kept one staying where it is, none drawn on its way.
  cHookScope hold(m_hooks.holdDrawing);
  for (std::size_t i = m_documents.size(); i-- > 0;) {
    if (i >= m_documents.size()) continue;  // a frame's end took entries out
    cMvDoc* document = m_documents[i].get();
    if (document == keep) continue;
    if (m_hooks.activateFrame) m_hooks.activateFrame(*document);
    if (std::unique_ptr<cMvDoc> owned = TakeOut(document)) owned->CloseAllViews();
  }
  state.noToAll = false;
  state.yesToAll = false;
  if (m_hooks.destroyBatchFrame) m_hooks.destroyBatchFrame();
  state.closingSeveral = false;
  return true;
}

void cAppDocuments::RefreshAllDocuments() {
  for (std::size_t i = 0; i < m_documents.size(); ++i) {
    cMvDoc& d = *m_documents[i];
    d.AddDirtyRect({0, 0, d.GetScene().width, d.GetScene().height});
    d.UpdateAllViews(nullptr, kAllHints, nullptr);
  }
  if (m_hooks.redrawMainWindow) m_hooks.redrawMainWindow();
}

// ---------------------------------------------------------------- commands

void cAppDocuments::ShowOpenDialog() {
  cAppOpenDialogRequest request;
  request.filter = Text(IDS_FILE_OPEN_FILTER);
  request.defaultExtension = Text(IDS_MORLAVEN_DOCUMENT_EXTENT);
  if (cMvDoc* active = m_hooks.activeDocument ? m_hooks.activeDocument() : nullptr)
    request.initialFile = active->GetPath().c_str();
  request.flags = kOpenDialogFlags;
  std::u16string buffer;
  if (!m_hooks.askOpenFiles || !m_hooks.askOpenFiles(request, buffer)) return;
  const std::vector<Container::cWideString> paths = SplitOpenDialogBuffer(buffer);
  if (paths.size() == 1) {
    // A failure has shown its one message with the path.
    OpenDocument(paths[0]);
    return;
  }
  OpenDocuments(paths);
}

bool cAppDocuments::OnCommand(std::int32_t id) {
  switch (id) {
    case ID_FILE_CLOSE:
      CloseActiveDocument();
      return true;
    case ID_FILE_CLOSE_ALL:
    case ID_FILE_CLOSE_ALL_BUT_THIS:
    {
      cMvDoc* keep = nullptr;
      if (id == ID_FILE_CLOSE_ALL_BUT_THIS && m_hooks.activeDocument) keep = m_hooks.activeDocument();
      CloseAllDocuments(keep);
      if (m_hooks.afterCloseAll) m_hooks.afterCloseAll();
      return true;
    }
    case ID_FILE_OPEN:
    case ID_HOME_FILE_OPEN:
      ShowOpenDialog();
      return true;
    default:
      return false;
  }
}

bool cAppDocuments::OnUpdateCommand(std::int32_t id, bool& enabled) {
  switch (id) {
    case ID_FILE_CLOSE_ALL:
      enabled = !m_documents.empty();
      return true;
    case ID_FILE_CLOSE_ALL_BUT_THIS: {
      const bool editing = m_hooks.activeChildIsEditingFrame && m_hooks.activeChildIsEditingFrame();
      enabled = m_documents.size() > (editing ? 1u : 2u);
      return true;
    }
    case ID_FILE_OPEN:
      enabled = true;
      return true;
    default:
      return false;
  }
}
