#pragma once
// What the capture dialog does with the pictures of a capture: the clipboard, the
// savers (one worker per automatic save) or a save dialog per picture, and sending
// the saved files to the associated program or opening them here. Everything that
// reaches the system goes through the hooks, which the dialog fills.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "browser/capture/picture_save_thread.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

// The white page under a capture for the 24-bit clipboard format: an opaque 32-bit
// picture of the same size with the capture blended over white.
bool MakePictureOnWhite(const Painter::cPicture& picture, Painter::cPicture& onWhite);

struct cCaptureActionHooks {
  // The capture options (the program's settings record).
  std::function<cCaptureSettings*()> settings;
  // The status bar's text for an id (0: the empty text).
  std::function<void(std::int32_t id)> setStatusText;
  // Whether the status bar still shows the id's text (null: taken as shown).
  std::function<bool(std::int32_t id)> statusShown;
  // Puts the picture on the clipboard; false when the clipboard could not be opened.
  std::function<bool(const Painter::cPicture&)> copyToClipboard;
  // The save dialog: starts on `path`, answers the chosen path; false when cancelled.
  std::function<bool(Container::cWideString& path, unsigned filterIndex)> askSavePath;
  // Writes a picture with the default save options; false when it could not.
  std::function<bool(const Painter::cPicture&, const Container::cWideString& path)> savePicture;
  // Makes a saver for the settings (null: the standard one) and connects it to the
  // owner, whose message comes back to OnFileSaved.
  std::function<std::unique_ptr<cSimplePictureSaveThread>(const cCaptureSettings&)> makeSaver;
  std::function<void(cSimplePictureSaveThread&)> connectSaver;
  // Opens a file as a document of this editor.
  std::function<bool(const Container::cWideString& path)> loadDocument;
  // Whether the program file exists; runs it with the parameter ("open", shown normally).
  std::function<bool(const Container::cWideString& program)> programExists;
  std::function<void(const Container::cWideString& program, const Container::cWideString& parameter)> runProgram;
  std::function<void(std::uint32_t ms)> sleep;
  // Lets the owner's thread answer a message while it waits for a saver.
  std::function<void()> pump;
};

class cCaptureActions {
 public:
  static constexpr std::int32_t kCopiedStatus = IDS_MSG_COPYED_CLIPBOARD;
  static constexpr std::int32_t kSavedStatus = IDS_MSG_SAVED_FILE;

  explicit cCaptureActions(cCaptureActionHooks hooks) : m_hooks(std::move(hooks)) {}
  ~cCaptureActions();
  cCaptureActions(const cCaptureActions&) = delete;
  cCaptureActions& operator=(const cCaptureActions&) = delete;

  cCaptureActionHooks& Hooks() { return m_hooks; }

  // Sets the status text only when the id differs from the one shown last, or when
  // another has replaced that text in the status bar since.
  void ShowStatus(std::int32_t id);
  // Shows the last message again (the capture tab is back in front); nothing without one.
  void ShowLastStatusAgain();
  std::int32_t GetLastStatus() const { return m_lastStatus; }

  void ProcessCaptures(const std::vector<Painter::cPicture>& pictures);
  // A saver's message: a written file goes to the associated program, a failed one
  // shows the failure. Answers 1.
  std::intptr_t OnFileSaved(const cSavedFileRecord* record);
  void SendToAssociatedProgram(const Container::cStringList& paths);
  // Opens the pending list in the editor.
  void OpenPendingFiles();
  // Deletes the savers that ran and went idle; running ones stay.
  void ReapSaveThreads();
  // Stops and deletes every saver (the dialog's end).
  void StopSaveThreads();

  std::size_t GetSaverCount() const { return m_savers.size(); }
  const Container::cStringList& GetPendingFiles() const { return m_pending; }

 private:
  cCaptureSettings* Settings() const { return m_hooks.settings ? m_hooks.settings() : nullptr; }
  void SaveWithDialogs(const std::vector<Painter::cPicture>& pictures);

  cCaptureActionHooks m_hooks;
  std::vector<std::unique_ptr<cSimplePictureSaveThread>> m_savers;
  Container::cStringList m_pending;
  std::int32_t m_lastStatus = 0;
};

// The status shown when a capture could not be saved.
inline constexpr std::int32_t kCaptureSaveFailedStatus = IDS_MSG_CAPTURE_SAVE_FAILED;
