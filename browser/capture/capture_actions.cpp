/*
 * Takes the pictures of a capture to the clipboard, to files, and from there to an outside program
 * or this editor. ProcessCaptures is the way in. With confirmation off, it gives all the pictures
 * to one worker and returns, and each file's result arrives later in OnFileSaved; with
 * confirmation on, SaveWithDialogs finishes the work before returning. Both ways end in
 * SendToAssociatedProgram. The settings are asked for again at each stage, and a null answer ends
 * the work there.
 */
#include "browser/capture/capture_actions.h"

#include "browser/capture/capture_naming.h"

bool MakePictureOnWhite(const Painter::cPicture& picture, Painter::cPicture& onWhite) {
  if (picture.IsEmpty() || !onWhite.Create32(picture.width, picture.height)) return false;
  // Blending mixes the picture with what the page already holds, so the white has to be there
  // first.
  onWhite.Fill(0xFFFFFFFFu);
  return onWhite.BlendRect(cPoint{0, 0}, picture, cRect(0, 0, picture.width, picture.height));
}

// The body runs before the members are destroyed, so the pump hook still exists while the workers
// are waited for.
cCaptureActions::~cCaptureActions() { StopSaveThreads(); }

void cCaptureActions::ShowStatus(std::int32_t id) {
  // A second capture after a menu's description took the bar says "copied" again.
  if (id == m_lastStatus && (!m_hooks.statusShown || m_hooks.statusShown(id))) return;
  m_lastStatus = id;
  if (m_hooks.setStatusText) m_hooks.setStatusText(id);
}

void cCaptureActions::ShowLastStatusAgain() {
  if (m_lastStatus != 0 && m_hooks.setStatusText) m_hooks.setStatusText(m_lastStatus);
}

void cCaptureActions::ProcessCaptures(const std::vector<Painter::cPicture>& pictures) {
  cCaptureSettings* settings = Settings();
  if (pictures.empty() || !settings) return;
  // Of several pictures only the last one is copied.
  if (settings->checkedCopyClipboard) {
    // Only a copy that happened is reported.
    if (m_hooks.copyToClipboard && m_hooks.copyToClipboard(pictures.back())) ShowStatus(kCopiedStatus);
  } else if (m_lastStatus != 0) {
    // Clears an earlier message, which would otherwise seem to speak of this capture.
    ShowStatus(0);
  }
  if (!settings->confirmSaving) {
    ReapSaveThreads();
    std::unique_ptr<cSimplePictureSaveThread> saver =
        m_hooks.makeSaver ? m_hooks.makeSaver(*settings) : std::make_unique<cSimplePictureSaveThread>(*settings);
    if (!saver) return;
    if (m_hooks.connectSaver) m_hooks.connectSaver(*saver);
    // A saver that does not start is deleted on return, so m_savers holds started ones only.
    if (!saver->Start()) {
      ShowStatus(kCaptureSaveFailedStatus);
      return;
    }
    // Taken before the move, which leaves the pointer null; the object itself keeps its address.
    cSimplePictureSaveThread& started = *saver;
    m_savers.push_back(std::move(saver));
    started.Fill(pictures);
    return;
  }
  SaveWithDialogs(pictures);
}

void cCaptureActions::SaveWithDialogs(const std::vector<Painter::cPicture>& pictures) {
  Container::cStringList saved;
  for (const Painter::cPicture& picture : pictures) {
    cCaptureSettings* settings = Settings();
    if (!settings) return;
    Container::cWideString path = MakeCaptureFileName(*settings);
    // The path goes in as the proposed name and comes back as the chosen one. Cancelling skips
    // this picture only.
    if (!m_hooks.askSavePath || !m_hooks.askSavePath(path, CaptureFilterIndex(settings->saveFileFormat.c_str())))
      continue;
    if (m_hooks.savePicture && m_hooks.savePicture(picture, path)) {
      saved.Add(path);
      ShowStatus(kSavedStatus);
    } else {
      ShowStatus(kCaptureSaveFailedStatus);
    }
  }
  cCaptureSettings* settings = Settings();
  if (settings && settings->checkedAssociatedProgram && saved.GetCount()) SendToAssociatedProgram(saved);
}

std::intptr_t cCaptureActions::OnFileSaved(const cSavedFileRecord* record) {
  if (!record || !record->path) return 1;
  if (record->data == cSavedFileRecord::kSaveFailed) {
    ShowStatus(kCaptureSaveFailedStatus);
    return 1;
  }
  cCaptureSettings* settings = Settings();
  if (settings && settings->checkedAssociatedProgram) {
    Container::cStringList one;
    one.Add(record->path);
    SendToAssociatedProgram(one);
  }
  return 1;
}

void cCaptureActions::SendToAssociatedProgram(const Container::cStringList& paths) {
  cCaptureSettings* settings = Settings();
  if (!settings) return;
  // 0 and 1 open the files in this editor, 2 and 3 run one of two program paths, and other values
  // do nothing.
  if (settings->associatedProgram == 0 || settings->associatedProgram == 1) {
    m_pending = paths;
    OpenPendingFiles();
    return;
  }
  if (settings->associatedProgram != 2 && settings->associatedProgram != 3) return;
  const Container::cWideString program =
      settings->associatedProgram == 3 ? settings->associatedProgramPathForUser : settings->associatedProgramPath;
  if (program.IsEmpty() || !m_hooks.programExists || !m_hooks.programExists(program)) return;
  for (std::size_t i = 0; i < paths.GetCount(); ++i) {
    // The quotes keep a path with spaces one argument: C:\My Shots\a.png is passed as "C:\My
    // Shots\a.png".
    Container::cWideString parameter(u"\"");
    parameter += paths[i];
    parameter += u"\"";
    if (m_hooks.runProgram) m_hooks.runProgram(program, parameter);
    if (m_hooks.sleep) m_hooks.sleep(200);
  }
}

void cCaptureActions::OpenPendingFiles() {
  // A copy: opening a document may send another capture's files here.
  const Container::cStringList files = m_pending;
  for (std::size_t i = 0; i < files.GetCount(); ++i)
    if (m_hooks.loadDocument) m_hooks.loadDocument(files[i]);
}

void cCaptureActions::ReapSaveThreads() {
  // Runs from the end, so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = m_savers.size(); i-- > 0;) {
    if (!m_savers[i]->IsFinished()) continue;
    m_savers[i]->StopAndWait(m_hooks.pump);
    m_savers.erase(m_savers.begin() + std::ptrdiff_t(i));
  }
}

void cCaptureActions::StopSaveThreads() {
  for (auto& saver : m_savers) saver->StopAndWait(m_hooks.pump);
  m_savers.clear();
}
