#pragma once
// The program's answers to the document commands' hooks, owned by the main frame:
// the Image Size and Canvas Size dialogs over the main window with the settings
// blocks of the program's settings, Duplicate through the application's documents,
// Open to View through the view frame, Open File Location through the shell and the
// clipboard's bitmap. The parts that come later (filter records, slide show, crop
// page, path points, batch select, style list) stay empty and their commands grey.
#include <cstdint>
#include <functional>
#include <string>

#include "editor/doc_command_hooks.h"
#include "editor/image_commands.h"

class cMainFrame;

// Starts a program through the shell with its parameters; false when it did not start.
// Tests put a recorder in its place; an empty launcher restores the shell's own.
using ShellLauncher = std::function<bool(const char16_t* program, const char16_t* parameters)>;
void SetShellLauncher(ShellLauncher launcher);
bool LaunchThroughShell(const char16_t* program, const char16_t* parameters);
// What Explorer is given to show the file selected in its folder.
std::u16string ExplorerSelectParameters(const char16_t* path);

class cProgramImageCommandHooks : public cMvImageCommandHooks {
 public:
  explicit cProgramImageCommandHooks(cMainFrame& frame) : m_frame(frame) {}
  cMvResizeSettings& GetResizeSettings() override;
  cMvCanvasSizeSettings& GetCanvasSizeSettings() override;
  bool AskImageSize(cMvImageSizeRequest& request) override;
  bool AskCanvasSize(cMvCanvasSizeRequest& request) override;
  void StoreSettings() override;

 private:
  cMainFrame& m_frame;
  cMvResizeSettings m_resize;
  cMvCanvasSizeSettings m_canvas;
};

class cProgramDocCommandHooks : public cMvDocCommandHooks {
 public:
  explicit cProgramDocCommandHooks(cMainFrame& frame) : m_frame(frame) {}
  bool CanRun(std::int32_t commandId) override;
  bool ClipboardHasBitmap() override;
  void ShowFileInViewFrame(const char16_t* path) override;
  void OpenFileLocation(const char16_t* path) override;
  // The slide show through the application's seam.
  void RunSlideShow(const char16_t* path) override;
  void DuplicateDocument(cMvDoc& document) override;
  std::int32_t FindFilterRecord(std::int32_t commandId) override;
  void RunFilterCommand(std::int32_t index) override;
  void UpdateToolPanel() override;
  // The path tool's points, while it is the current tool.
  std::int32_t GetSelectedPointKind() override;
  void SetSelectedPointKind(std::int32_t kind) override;
  bool AreSelectedSubPathsClosed() override;
  void SetSelectedSubPathsClosed(bool closed) override;
  bool IsBatchSelectTool() override;
  // The region tool's Select Brightness; the crop tool's menu until the crop page exists.
  void SelectByBrightness() override;
  void CropPageCommand(std::int32_t commandId) override;
  cRect GetCropRect() override;

 private:
  cMainFrame& m_frame;
};
