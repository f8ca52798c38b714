// The batch dialog: the file list and the previews side by side, the two
// documents the batch tools work on, and the run control of the worker.
// Before the system headers, whose CreateFile macro would rename the factory's.
#include "fileformats/native/document_picture.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "batch/batch_frame_win.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/doc_host.h"
#include "editor/view/scene_view.h"
#include "editor/view/status_dialog_win.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

// The factory's CreateFile, not the system's macro.
#undef CreateFile

namespace Morlaven {

namespace {

std::u16string Str(const Container::cWideString& s) { return s.IsEmpty() ? std::u16string() : std::u16string(s.c_str()); }

// The separator itself is dropped: "C:\a\b.jpg" gives "C:\a", and a path without any separator
// gives an empty string.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// Without a separator the whole text is the name; a path that ends in one gives an empty name.
std::u16string FileNameOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// An id without text gives an empty string, so callers can test for empty instead of null.
std::u16string UIText(std::int32_t id) {
  const char16_t* t = GetUIText(id);
  return t ? std::u16string(t) : std::u16string();
}

// Folds only the letters a to z: "A.JPG" equals "a.jpg", but accented letters must match exactly.
bool SameTextNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Whether the folder takes a new file, made first when missing: a run into a folder that
// cannot be made or written is refused before it marks every file failed.
bool FolderTakesFiles(const std::u16string& folder) {
  // GetTempFileNameW refuses a folder longer than MAX_PATH - 14, which is 246. The limit of 244
  // here leaves room for the separator that may be added below.
  if (folder.empty() || folder.size() > MAX_PATH - 16) return false;
  std::u16string inside = folder;
  if (inside.back() != u'\\' && inside.back() != u'/') inside.push_back(u'\\');
  // The result is not looked at, because the probe file below decides whether the folder can be
  // used.
  CreateDirectoryPath((inside + u"x").c_str(), true);
  wchar_t probe[MAX_PATH + 1] = {};
  // With 0 as the unique number the call really creates the file, so success proves that the
  // folder exists and can be written. The empty probe is deleted at once.
  if (GetTempFileNameW(reinterpret_cast<LPCWSTR>(inside.c_str()), L"mvb", 0, probe) == 0) return false;
  DeleteFileW(probe);
  return true;
}

// A negative range leaves the current range alone and moves only the position. An installed
// progress hook replaces the status dialog entirely; without one, both values are capped to fit 32
// bits.
void SetProgress(std::int64_t position, std::int64_t range) {
  if (BatchFrameHooks().progress) {
    BatchFrameHooks().progress(position, range);
    return;
  }
  if (cStatusDialog* status = GetStatusDialog()) {
    if (range >= 0) status->SetProgressRange(std::int32_t(std::min<std::int64_t>(range, INT32_MAX)));
    status->SetProgressPos(std::int32_t(std::min<std::int64_t>(position, INT32_MAX)));
    status->Repaint();
  }
}

// The picture as the scene's first child (the old background reused), the
// canvas fitted with the anchor, the scene rendered.
void PutBackground(cMvScene& scene, const Painter::cPicture& picture, std::int32_t anchor, const std::u16string& name) {
  auto& children = scene.root.children;
  std::unique_ptr<cMvObject> taken;
  // The old background is taken out of the list before the canvas changes, so that the children
  // left are the overlays alone and the empty test below means "no overlays".
  if (!children.empty() && dynamic_cast<cMvBackground*>(children.front().get())) {
    taken = std::move(children.front());
    children.erase(children.begin());
  } else {
    taken = std::make_unique<cMvBackground>();
  }
  // The cast holds on both paths: the object either passed the dynamic_cast above or was just made
  // as a background.
  auto* background = static_cast<cMvBackground*>(taken.get());
  background->name = Container::cWideString(name.c_str());
  background->picture.Assign(picture);
  const cPoint size{picture.width, picture.height};
  // Without overlays to move, a canvas render would clear a full-size composite
  // only for the background to cover it.
  if (children.empty())
    scene.SetSizeAndExif(size);
  else
    scene.ResizeCanvas(size, 0xFFFFFFu, anchor);
  // A newly made background has no parent yet. Position and matrix are set again because a reused
  // one may have been moved.
  background->parent = &scene.root;
  background->SetPosition(0, 0);
  background->UpdateMatrix();
  background->Invalidate();
  // Back at the front, where the next call looks for it and where the overlays come after it.
  children.insert(children.begin(), std::move(taken));
  // A lone background is the composite itself: the documents share the sample's buffer.
  if (!ShareBackgroundAsComposite(scene)) scene.Render();
}

}  // namespace

void FlattenOnWhiteInPlace(Painter::cPicture& picture);

// ---------------------------------------------------------------- view panel

bool cBatchViewPanel::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  const cRect r(0, 0, 10, 10);
  // The 10 by 10 rectangle is only a placeholder; RecalcLayout at the end gives the windows their
  // real sizes.
  source.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, m_handle, 1, nullptr);
  result.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, m_handle, 2, nullptr);
  split.Create(this, Window::cSplitWindow::kVertical | Window::cSplitWindow::kProportional, &source, &result,
               cPoint{0, 0});
  // RecalcLayout multiplies the client size by these, so the proportions must be set before it
  // runs.
  split.proportionX = split.proportionY = 0.5f;
  cMvSceneView::RegisterClass();
  // The crop and insert views are created without WS_VISIBLE, since the panel begins with the two
  // pictures side by side; SetViewMode shows them when their mode is chosen.
  cropView.Create(0, u"", WS_CHILD | WS_CLIPCHILDREN, r, m_handle, 3, nullptr);
  insertView.Create(0, u"", WS_CHILD | WS_CLIPCHILDREN, r, m_handle, 4, nullptr);
  cropView.GetView().SetTakeFromSettings(false);
  insertView.GetView().SetTakeFromSettings(false);
  RecalcLayout();
  return true;
}

void cBatchViewPanel::RecalcLayout() {
  if (!m_handle) return;
  RECT c{};
  GetClientRect(m_handle, &c);
  const cRect client(0, 0, c.right, c.bottom);
  if (split.GetHandle()) {
    split.area = client;
    split.split = cPoint{std::int32_t(client.right * split.proportionX), std::int32_t(client.bottom * split.proportionY)};
    split.RecalcLayout();
  }
  // Both scene views fill the whole client area, the hidden one too; they lie over each other and
  // over the split, and visibility alone decides which is seen.
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&cropView), static_cast<Window::cWindow*>(&insertView)})
    if (w->GetHandle()) w->MoveTo(client);
}

// Mode 0 shows source and result side by side, 1 the crop view and 2 the insert view; a value
// outside 0 to 2 counts as 0. Only the side-by-side mode asks for a new resize preview, as the
// result picture is not visible in the others.
void cBatchViewPanel::SetViewMode(std::int32_t mode) {
  m_mode = mode >= 0 && mode <= 2 ? mode : 0;
  const bool pictures = m_mode == 0;
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&source), static_cast<Window::cWindow*>(&result),
                             static_cast<Window::cWindow*>(&split)})
    if (w->GetHandle()) w->Show(pictures);
  if (cropView.GetHandle()) cropView.Show(m_mode == 1);
  if (insertView.GetHandle()) insertView.Show(m_mode == 2);
  RecalcLayout();
  if (pictures) {
    if (cBatchPanel* panel = GetBatchPanel()) panel->resize.RefreshPreview();
  }
}

// Null in the side-by-side mode, which has no scene view. Callers use that to decide whether
// commands, keys and focus go to a view first.
cMvSceneView* cBatchViewPanel::VisibleSceneView() {
  if (m_mode == 1 && cropView.GetHandle()) return &cropView.GetView();
  if (m_mode == 2 && insertView.GetHandle()) return &insertView.GetView();
  return nullptr;
}

// ---------------------------------------------------------------- dialog

cBatchDialog::cBatchDialog() {
  // Posted, not called: the done command stops and frees the worker, and that must not happen
  // inside a callback the worker is still waiting on.
  m_poster.onFinished = [this] {
    if (m_handle) PostMessageW(m_handle, WM_COMMAND, WPARAM(kDoneCommand), 0);
  };
  // The count of finished files drives both displays. The range of -1 keeps the one Start set, and
  // the file index is one less than the count: after the third file it is 2.
  m_poster.onProgress = [this](std::uint64_t done) {
    SetProgress(std::int64_t(done), -1);
    // The file cell follows the run, so it ends on the last file, not on the row current at Start.
    if (BatchFrameHooks().batchFrameActive && !BatchFrameHooks().batchFrameActive()) return;
    if (BatchFrameHooks().fileFields) BatchFrameHooks().fileFields(std::int64_t(done) - 1, m_list.GetItemCount());
  };
}

// The poster's counts stay until the next Start clears them, so this can run after the worker is
// gone. Files done are those told minus those failed: 10 told with 2 failed shows 8 and 2.
void cBatchDialog::ShowRunEnd() {
  Container::cWideString text;
  text.Format(GetUIText(IDS_BATCH_RUN_FINISHED), int(std::min<std::uint64_t>(m_poster.Told() - m_poster.Failed(), INT32_MAX)),
              int(std::min<std::uint64_t>(m_poster.Failed(), INT32_MAX)));
  // The progress is over: the status bar's text cell shows the words again.
  SetProgress(0, 0);
  if (BatchFrameHooks().statusText) {
    BatchFrameHooks().statusText(text.c_str());
  } else if (cStatusDialog* status = GetStatusDialog()) {
    status->SetStatusText(text.c_str());
    status->Repaint();
  }
}

// The worker holds pointers to the poster and to the insert document's scene, both members here,
// so it must end before they are destroyed.
cBatchDialog::~cBatchDialog() { StopWorker(); }

// Fills the parent's client area, with at least 1 by 1 pixel; a parent without a window leaves the
// rectangle zero and gets that minimum.
bool cBatchDialog::CreateIn(Window::cWindow* parent) {
  RECT c{};
  if (parent && parent->GetHandle()) GetClientRect(parent->GetHandle(), &c);
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                            cRect(0, 0, std::max<LONG>(c.right, 1), std::max<LONG>(c.bottom, 1)), parent, IDD_BATCH);
}

void cBatchDialog::UpdateFileFields() {
  // The status bar is the active child's: another child's fields stay.
  if (BatchFrameHooks().batchFrameActive && !BatchFrameHooks().batchFrameActive()) return;
  if (BatchFrameHooks().fileFields) {
    BatchFrameHooks().fileFields(m_list.GetCurrentIndex(), m_list.GetItemCount());
  } else if (cStatusDialog* status = GetStatusDialog()) {
    status->SetIndex(std::int32_t(m_list.GetCurrentIndex()));
    status->SetCount(std::int32_t(m_list.GetItemCount()));
    status->Repaint();
  }
}

// The size follows the view mode: the crop or insert document's canvas, or the source picture in
// the side-by-side mode. No loaded pixels give 0 by 0.
cPoint cBatchDialog::ShownPictureSize() {
  switch (m_view.GetViewMode()) {
    case 1: return cPoint{m_crop.GetScene().width, m_crop.GetScene().height};
    case 2: return cPoint{m_insert.GetScene().width, m_insert.GetScene().height};
    default: {
      const Painter::cPicture& shown = m_view.source.GetPicture();
      return shown.pixels ? cPoint{shown.width, shown.height} : cPoint{0, 0};
    }
  }
}

void cBatchDialog::UpdateSizeField() {
  if (BatchFrameHooks().batchFrameActive && !BatchFrameHooks().batchFrameActive()) return;
  if (cStatusDialog* status = GetStatusDialog()) {
    status->SetPictureSize(ShownPictureSize());
    status->Repaint();
  }
}

bool cBatchDialog::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  // Set before the list window exists, so no change of rows goes unnoticed.
  m_list.onRowsChanged = [this] {
    UpdateFileFields();
    // A run paused or going on converts only the files still listed.
    if (m_worker) m_worker->KeepOnly(m_list.GetPaths());
  };
  // The job belongs to the batch panel and is only pointed to, so settings changed there are what
  // the previews and the next run read.
  if (cBatchPanel* panel = GetBatchPanel()) m_job = &panel->GetJob();
  Window::cListBox::RegisterClass();
  RECT c{};
  GetClientRect(m_handle, &c);
  // The list lives in the package window, which the split sizes; as the dialog's own
  // child it kept its first height and lay over the previews.
  m_package.Create(this, nullptr);
  // WS_EX_CONTROLPARENT lets the Tab key reach the list, which is now a grandchild of the dialog.
  SetWindowLongPtrW(m_package.GetHandle(), GWL_EXSTYLE,
                    GetWindowLongPtrW(m_package.GetHandle(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  m_list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | Window::kListReport | Window::cListBox::kShowHeader |
                             Window::cListBox::kItemDrag,
                cRect(0, 0, c.right, c.bottom / 2), m_package.GetHandle(), IDC_FILE_LIST, nullptr);
  m_package.AddPanel(&m_list, true);
  // The list's parent is the package window, so its notifications are directed to the dialog,
  // whose OnNotify handles them.
  m_list.SetNotifyTarget(this);
  m_view.CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                            cRect(0, c.bottom / 2, c.right, c.bottom), this, 0);
  // View and document are linked in both directions; OnDestroy undoes both links.
  m_crop.AddView(&m_view.cropView.GetView());
  m_view.cropView.GetView().SetDocument(&m_crop);
  m_insert.AddView(&m_view.insertView.GetView());
  m_view.insertView.GetView().SetDocument(&m_insert);
  if (cBatchPanel* panel = GetBatchPanel()) panel->SetInsertDocument(&m_insert);
  m_package.Show(true);
  m_split.Create(this, 0, &m_package, &m_view, cPoint{0, 150});
  RecalcLayout();
  return true;
}

void cBatchDialog::RecalcLayout() {
  if (!m_handle || !m_split.GetHandle()) return;
  RECT c{};
  GetClientRect(m_handle, &c);
  m_split.area = cRect(0, 0, c.right, c.bottom);
  // The bar stays at least 40 pixels from either edge: a height of 600 allows 40 to 560. The inner
  // max keeps the upper bound from falling below the lower one, which std::clamp does not permit:
  // a height of 50 gives 40 to 40.
  m_split.split.y = std::clamp<std::int32_t>(m_split.split.y, 40, std::max<std::int32_t>(40, c.bottom - 40));
  m_split.RecalcLayout();
}

// The worker goes first, since it reads the insert document's scene. The views and documents are
// then unlinked while the windows still exist, and the base class comes last.
void cBatchDialog::OnDestroy() {
  StopWorker();
  // The panel may already point to another document; only this dialog's own is withdrawn.
  if (cBatchPanel* panel = GetBatchPanel())
    if (panel->insertDocument == &m_insert) panel->SetInsertDocument(nullptr);
  m_view.cropView.GetView().SetDocument(nullptr);
  m_crop.RemoveView(&m_view.cropView.GetView());
  m_view.insertView.GetView().SetDocument(nullptr);
  m_insert.RemoveView(&m_view.insertView.GetView());
  Window::cDialog::OnDestroy();
}

// Waits without a time limit until the worker has stopped, then frees it. Without a worker it does
// nothing, so the done command, OnDestroy and the destructor can each call it.
void cBatchDialog::StopWorker() {
  if (!m_worker) return;
  m_worker->Stop(INFINITE);
  m_worker.reset();
}

// An idle worker is a paused run that can go on; no worker means the next Start begins a new one.
// The text of the start command and the state of the stop command depend on this.
BatchRunState cBatchDialog::RunState() const {
  if (!m_worker) return BatchRunState::NoWorker;
  return m_worker->IsIdle() ? BatchRunState::Idle : BatchRunState::Running;
}

// Puts the argument in place of the first "%s" of the text, if it has one. The finished message is
// kept in m_lastMessage and goes to the hook, or to a message box owned by the main window when
// there is one.
void cBatchDialog::Refuse(std::int32_t textId, const std::u16string& argument) {
  m_lastMessage = UIText(textId);
  if (const std::size_t at = m_lastMessage.find(u"%s"); at != std::u16string::npos)
    m_lastMessage.replace(at, 2, argument);
  if (BatchFrameHooks().message) {
    BatchFrameHooks().message(this, m_lastMessage);
    return;
  }
  Window::cWindow* main = BatchFrameHooks().mainWindow ? BatchFrameHooks().mainWindow() : nullptr;
  MessageBoxW(main && main->GetHandle() ? main->GetHandle() : m_handle,
              reinterpret_cast<LPCWSTR>(m_lastMessage.c_str()), L"Morlaven Pro", MB_OK | MB_ICONINFORMATION);
}

// One command with three meanings: without a worker it starts a new run, with a running one it
// pauses, and with an idle one it resumes. Only a new run goes through the checks and clears the
// old results.
bool cBatchDialog::Start() {
  SetProgress(0, -1);
  if (m_worker) {
    if (!m_worker->IsIdle())
      PauseThread();
    else
      StartWorkerRun();  // the job as it stands now
    RefreshBatchCommandStates();
    return true;
  }
  if (m_list.GetItemCount() == 0) return false;
  // The refusal is the id of the text to show, and 0 lets the run start. The checks come before
  // the rows are cleared, so a refused start leaves the earlier results in the list.
  if (const std::int32_t refusal = BatchStartRefusal(*m_job)) {
    Refuse(refusal);
    return false;
  }
  // Only mode 2 writes into the one chosen folder, so only there can the folder be tested before
  // the run.
  if (m_job->outputFolderMode == 2 && !FolderTakesFiles(Str(m_job->chosenFolder))) {
    Refuse(IDS_BATCH_OUTPUT_NOT_WRITABLE, Str(m_job->chosenFolder));
    return false;
  }
  // Column 3 holds the result's name. Emptied here, it keeps the command that opens results
  // disabled until the new run has named the files.
  for (std::int64_t i = 0; i < m_list.GetItemCount(); ++i) {
    if (auto* item = m_list.GetItem(i)) {
      item->SetColumnText(3, u"");
      item->SetColumnText(4, u"");
    }
  }
  InvalidateRect(m_list.GetHandle(), nullptr, FALSE);
  // The hook may supply its own worker; with no hook, or a null answer, the normal batch thread is
  // used.
  m_worker = BatchFrameHooks().makeWorker ? BatchFrameHooks().makeWorker() : nullptr;
  if (!m_worker) m_worker = std::make_unique<cBatchThread>();
  if (BatchFrameHooks().clock) m_worker->clock = BatchFrameHooks().clock;
  m_poster.ClearCounts();
  // The worker receives addresses of the job, the insert scene and the poster, so all three must
  // stay alive until StopWorker returns.
  m_worker->Init(m_job, &m_insert.GetScene(), m_list.GetPaths(), &m_poster);
  SetProgress(0, m_list.GetItemCount());
  // A worker that did not start is dropped at once, since a kept one would make the next Start
  // take it for a paused run.
  if (!m_worker->Start()) {
    m_worker.reset();
    return false;
  }
  // Starting the worker and starting its run are separate steps; resuming a paused run needs only
  // this second one.
  StartWorkerRun();
  RefreshBatchCommandStates();
  return true;
}

void cBatchDialog::StartWorkerRun() {
  // The GIF options as they stand when the run starts or resumes.
  if (cMvDocHost* host = GetDocHost()) m_worker->gif = host->GetSaveSettings().gif;
  m_worker->StartRun();
}

// Asks the worker to pause and returns only when it is idle. Messages are dispatched meanwhile, so
// other handlers of this dialog can run before the call returns.
void cBatchDialog::PauseThread() {
  if (!m_worker) return;
  if (!m_worker->IsIdle()) m_worker->Pause(false);
  // The file in hand is finished first; the window stays alive meanwhile. The program's
  // quit met here is kept for the loop outside: dropped, the program would never end.
  bool quit = false;
  WPARAM quitCode = 0;
  while (!m_worker->IsIdle()) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        continue;
      }
      // The target window gets its chance at shortcut keys before normal dispatch, because this
      // loop stands in for the program's own.
      Window::cWindow* target = Window::cWindow::FromHandle(msg.hwnd);
      if (!(target && target->PreTranslateMessage(&msg))) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    } else {
      // With an empty queue the loop sleeps 10 ms, so that waiting for a long file does not take
      // up a processor.
      Sleep(10);
    }
  }
  if (quit) PostQuitMessage(int(quitCode));
}

// Acts only on a run in progress. The pause lets the current file finish, then the done command is
// called directly, so the worker is gone and the counts are shown when this returns.
void cBatchDialog::Stop() {
  if (!m_worker || m_worker->IsIdle()) return;
  PauseThread();
  OnCommand(kDoneCommand, 0, nullptr);
}

// After the removal the previews follow whichever row is current now; with none left they are
// cleared.
void cBatchDialog::RemoveSelectedRows() {
  m_list.RemoveSelected();
  const std::int64_t current = m_list.GetCurrentIndex();
  if (current >= 0 && current < m_list.GetItemCount())
    BuildPreview(Str(m_list.GetItemText(current)));
  else
    ClearPreview();
  RefreshBatchCommandStates();
}

// Loads the job's sample once and answers from m_sample while the path stays the same. Null means
// no sample or a failed load. The pointer belongs to the dialog and ends with the next sample or
// ClearPreview.
const Painter::cPicture* cBatchDialog::SamplePicture() {
  const std::u16string path = Str(m_job->samplePath);
  if (path.empty()) return nullptr;
  if (path != m_samplePath) {
    // Noted before the load, so a file that cannot be read is not tried again at each call;
    // BuildPreview clears the note to force a new attempt.
    m_samplePath = path;
    m_sample.reset();
    cMvPictureFileFactory factory;
    auto file = factory.CreateFile(path.c_str());
    auto picture = std::make_unique<Painter::cPicture>();
    if (file && file->Load(*picture, path.c_str()) && !picture->IsEmpty()) {
      // Once in 32 bits: the views and documents then share this one buffer.
      if (picture->format != Painter::Argb32) {
        auto argb = std::make_unique<Painter::cPicture>();
        argb->Assign(*picture);
        picture = std::move(argb);
      }
      // Tested again because the conversion to 32 bits can leave an empty picture.
      if (!picture->IsEmpty()) m_sample = std::move(picture);
    }
  }
  return m_sample.get();
}

// Makes the file the job's sample and fills both documents from it. The crop document gets the
// picture only turned and flipped, while the insert document gets it turned, resized and filtered.
// A file that fails to load empties the source view and leaves both documents as they were.
void cBatchDialog::BuildPreview(const std::u16string& path) {
  m_job->samplePath = Container::cWideString(path.c_str());
  m_samplePath.clear();  // a new choice reads the file again
  const Painter::cPicture* picture = SamplePicture();
  m_view.source.SharePicture(picture, true);
  if (picture && !picture->IsEmpty()) {
    Painter::cPicture turned(*picture);
    FlattenOnWhiteInPlace(turned);
    Painter::cPicture rotated;
    // A false answer means there is no rotated picture to take, and the flattened one is used as
    // it is.
    if (m_job->RotateAndFlip(rotated, turned)) turned = std::move(rotated);
    PutBackground(m_crop.GetScene(), turned, m_job->anchor, FileNameOf(path));
    m_crop.UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
    // Begins again from the sample, not from the turned picture, because RotateAndResize does its
    // own turning.
    Painter::cPicture processed(*picture);
    FlattenOnWhiteInPlace(processed);
    m_job->RotateAndResize(processed);
    m_job->ApplyFilters(processed);
    PutBackground(m_insert.GetScene(), processed, m_job->anchor, FileNameOf(path));
    m_insert.UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  }
  // Done even without a picture, since the resize preview and the rename example depend on the
  // sample path just set.
  if (cBatchPanel* panel = GetBatchPanel()) {
    panel->resize.RefreshPreview();
    panel->rename.UpdateExample();
  }
  UpdateSizeField();
}

// A null or empty picture clears the result view. Otherwise transparency is flattened on white, as
// it is for the two documents.
void cBatchDialog::ShowResult(const Painter::cPicture* picture) {
  if (picture && !picture->IsEmpty()) {
    Painter::cPicture shown(*picture);
    FlattenOnWhiteInPlace(shown);
    m_view.result.SharePicture(&shown, false);
  } else {
    m_view.result.SharePicture(nullptr, false);
  }
}

void cBatchDialog::ClearPreview() {
  // Path, noted path and picture are cleared together; SamplePicture then answers null until a new
  // file is chosen.
  m_job->samplePath = u"";
  m_samplePath.clear();
  m_sample.reset();
  m_view.source.SharePicture(nullptr, false);
  m_insert.Reset();
  m_insert.UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  // The crop view shows no file that left the list, and its picture's memory goes.
  m_crop.Reset();
  m_crop.UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  if (cStatusDialog* status = GetStatusDialog()) {
    // An index of -1 stands for no current file.
    status->SetIndex(-1);
    status->Repaint();
  }
  ShowResult(nullptr);
  UpdateSizeField();
}

// A visible scene view is asked first, so in the crop and insert modes a command such as delete
// can act on the document instead of the rows. The dialog's own commands come next, then the crop
// document, then the base class.
bool cBatchDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (cMvSceneView* view = m_view.VisibleSceneView())
    if (view->OnCommand(id, code, sender)) return true;
  switch (id) {
    case ID_BATCH_OPEN_FOLDER:
      for (std::int64_t i = m_list.GetFirstSelected(); i >= 0; i = m_list.GetNextSelected(i)) {
        const std::u16string folder = FolderOf(Str(m_list.GetItemText(i)));
        if (BatchFrameHooks().openFolder) BatchFrameHooks().openFolder(folder);
      }
      return true;
    case ID_BATCH_OPEN_ORIGINAL:
      for (std::int64_t i = m_list.GetFirstSelected(); i >= 0; i = m_list.GetNextSelected(i)) {
        const std::u16string path = Str(m_list.GetItemText(i));
        if (BatchFrameHooks().openInViewFrame) BatchFrameHooks().openInViewFrame(path);
        if (BatchFrameHooks().browseToFolder) BatchFrameHooks().browseToFolder(FolderOf(path));
      }
      return true;
    case ID_BATCH_OPEN_RESULT:
      for (std::int64_t i = m_list.GetFirstSelected(); i >= 0; i = m_list.GetNextSelected(i)) {
        auto* item = m_list.GetItem(i);
        // Column 3 exists only with at least four column texts, and it may still be unset; rows
        // without a result name are skipped.
        if (!item || item->columnTexts.size() < 4 || !item->columnTexts[3]) continue;
        // The path is worked out from the job as it stands now, together with the source path and
        // the result's name.
        const std::u16string result = BatchResultPath(*m_job, Str(item->text), Str(*item->columnTexts[3]));
        if (!result.empty() && BatchFrameHooks().openInViewFrame) BatchFrameHooks().openInViewFrame(result);
      }
      return true;
    case ID_EDIT_DELETE:
    case ID_EDIT_REMOVE:
      RemoveSelectedRows();
      return true;
    case ID_BATCH_FILE_ADD_: {
      if (!BatchFrameHooks().askFilesToAdd) return true;
      m_list.AddPaths(BatchFrameHooks().askFilesToAdd(this));
      RefreshBatchCommandStates();
      return true;
    }
    case ID_BATCH_START:
      Start();
      return true;
    case ID_BATCH_STOP:
      Stop();
      return true;
    case kDoneCommand:
      // Ended before the counts are shown, so that they can no longer change.
      StopWorker();
      ShowRunEnd();
      // The worker's end comes by a posted message, which brings no refresh of its own.
      RefreshBatchCommandStates();
      return true;
    case ID_EDIT_SELECT_ALL:
      m_list.SelectAll();
      return true;
    case ID_EDIT_REMOVE_ALL:
      m_list.RemoveAllItems();
      // An empty list of files to keep takes the remaining files out of the run as well.
      if (m_worker) m_worker->KeepOnly({});
      ClearPreview();
      UpdateFileFields();
      RefreshBatchCommandStates();
      return true;
    default:
      break;
  }
  if (m_crop.OnCommand(std::int32_t(id))) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

// The dialog's ids are answered before the visible scene view is asked, the reverse of the order
// in OnCommand.
bool cBatchDialog::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  const std::int64_t rows = m_list.GetItemCount();
  const std::int64_t selected = m_list.GetSelectedCount();
  // True only if each selected row carries a result name; one unnamed row, or no selection at all,
  // disables the command.
  auto allNamed = [&] {
    if (selected == 0) return false;
    for (std::int64_t i = m_list.GetFirstSelected(); i >= 0; i = m_list.GetNextSelected(i)) {
      auto* item = m_list.GetItem(i);
      if (!item || item->columnTexts.size() < 4 || !item->columnTexts[3] || item->columnTexts[3]->IsEmpty())
        return false;
    }
    return true;
  };
  switch (modifier->id) {
    case ID_BATCH_OPEN_FOLDER:
      modifier->Enable(selected > 0 && bool(BatchFrameHooks().openFolder));
      return true;
    case ID_BATCH_OPEN_ORIGINAL:
      modifier->Enable(selected > 0 && bool(BatchFrameHooks().openInViewFrame));
      return true;
    case ID_BATCH_FILE_ADD_:
      modifier->Enable(bool(BatchFrameHooks().askFilesToAdd));
      return true;
    case ID_BATCH_OPEN_RESULT:
      modifier->Enable(allNamed() && bool(BatchFrameHooks().openInViewFrame));
      return true;
    case ID_EDIT_SELECT_ALL:
      modifier->Enable(rows > 0);
      return true;
    case ID_BATCH_START: {
      modifier->Enable(rows > 0);
      const std::u16string text = UIText(BatchStartTextId(RunState()));
      // A missing text leaves the caption as it was.
      if (!text.empty()) modifier->SetText(text.c_str());
      return true;
    }
    case ID_BATCH_STOP:
      modifier->Enable(RunState() == BatchRunState::Running);
      return true;
    // Enabled by any row in the list, selected or not.
    case ID_EDIT_DELETE:
    case ID_EDIT_REMOVE:
    case ID_EDIT_REMOVE_ALL:
      modifier->Enable(rows > 0);
      return true;
    case 33227:
      modifier->SetValue(std::int32_t(rows));
      return true;
    // Answers the row of the sample file, or -1 if it is not listed. The loop ends at the first
    // match.
    case 33228: {
      const std::u16string sample = Str(m_job->samplePath);
      std::int32_t found = -1;
      for (std::int64_t i = 0; i < rows && found < 0; ++i)
        if (SameTextNoCase(Str(m_list.GetItemText(i)), sample)) found = std::int32_t(i);
      modifier->SetValue(found);
      return true;
    }
    default:
      break;
  }
  if (cMvSceneView* view = m_view.VisibleSceneView())
    if (view->OnUpdateControl(modifier)) return true;
  return false;
}

bool cBatchDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Both the id and the window are compared, so another control with the same id is passed on to
  // the base class.
  if (header && header->idFrom == UINT_PTR(IDC_FILE_LIST) && header->hwndFrom == m_list.GetHandle()) {
    const auto* n = reinterpret_cast<const Window::cListBox::cNotify*>(header);
    switch (n->code) {
      case Window::cListBox::kNotifyActivate:
        if (n->activate && n->index >= 0 && n->index < m_list.GetItemCount()) {
          const std::u16string path = Str(m_list.GetItemText(n->index));
          // A right-click on the row already shown keeps its previews (no second decode).
          if (n->value != 2 || !SameTextNoCase(path, Str(m_job->samplePath))) BuildPreview(path);
        }
        return true;
      // A new current row changes the file fields and the command states; a changed selection
      // needs only the latter.
      case Window::cListBox::kNotifyCurrent:
        UpdateFileFields();
        [[fallthrough]];
      case Window::cListBox::kNotifySelection:
        RefreshBatchCommandStates();
        return true;
      case Window::cListBox::kNotifyDelete:
        RemoveSelectedRows();
        return true;
      case Window::cListBox::kNotifyDrop:
        // A drop outside the rows has a negative index and moves nothing.
        if (n->index >= 0) m_list.MoveSelectedItemsTo(n->index);
        return true;
      default:
        break;
    }
  }
  return Window::cDialog::OnNotify(header, result);
}

// The dialog manager turns Enter into OK. With the focus in the list the current row is activated,
// and the base class is not called, so Enter does not close the dialog.
void cBatchDialog::OnOK() {
  if (GetFocus() == m_list.GetHandle()) {
    const std::int64_t current = m_list.GetCurrentIndex();
    if (current >= 0) m_list.ActivateItem(current);
  }
}

}  // namespace Morlaven
