/*
 * Answers the questions of the preset dialogs with real Windows dialogs: a name prompt, a message
 * box, file pickers and a folder window. MakeRealPrompts ties these functions to a table of
 * callbacks, and PresetPrompts hands out that one table by reference, so single entries can be
 * replaced. The file questions return false when they end without OK and then leave the caller's
 * value alone.
 */
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "dialogs/rename_confirm_dialog.h"
#include "presets/set_dialog_core.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/window.h"

namespace {

// No window gives a null handle, which MessageBoxW takes as having no owner.
HWND HandleOf(Window::cWindow* w) { return w ? w->GetHandle() : nullptr; }

bool AskName(Window::cWindow* owner, std::int32_t captionId, std::int32_t promptId, Container::cWideString& name) {
  // A minimised owner is restored first, so that the question shows over it.
  if (HWND h = HandleOf(owner); h && IsIconic(GetAncestor(h, GA_ROOT))) ShowWindow(GetAncestor(h, GA_ROOT), SW_RESTORE);
  cRenameConfirmDialog dialog(captionId, promptId, std::u16string(name.View()));
  if (!dialog.Run(owner)) return false;
  name = dialog.GetName().c_str();
  return true;
}

std::int32_t Message(Window::cWindow* owner, const Container::cWideString& text, const Container::cWideString& caption,
                     std::uint32_t style) {
  // The casts work because wchar_t is 16 bits wide on Windows, like char16_t.
  return MessageBoxW(HandleOf(owner), reinterpret_cast<LPCWSTR>(text.c_str()),
                     reinterpret_cast<LPCWSTR>(caption.c_str()), style);
}

bool OpenFiles(Window::cWindow* owner, const Container::cWideString& filter, const Container::cWideString& folder,
               const Container::cWideString& extension, std::vector<Container::cWideString>& paths) {
  Window::cFileDialog dialog(true, u"", extension.c_str(), folder.c_str(), 0x880206u, filter.c_str(), 1);
  if (dialog.DoModal(owner) != IDOK) return false;
  const char16_t* buffer = dialog.GetBuffer();
  if (!buffer) return false;
  // One file: its path. Several: the folder, then the names, each ended by a NUL.
  const std::u16string first(buffer);
  // Points just past the first NUL; a second NUL there means a single file. The folder D:\sets
  // followed by a.mvb and b.mvb gives D:\sets\a.mvb and D:\sets\b.mvb.
  const char16_t* next = buffer + first.size() + 1;
  if (*next == 0) {
    paths.push_back(first.c_str());
    return true;
  }
  while (*next) {
    const std::u16string name(next);
    paths.push_back((first + u"\\" + name).c_str());
    next += name.size() + 1;
  }
  return !paths.empty();
}

bool SaveFile(Window::cWindow* owner, const Container::cWideString& filter, const Container::cWideString& folder,
              const Container::cWideString& fileName, const Container::cWideString& extension,
              Container::cWideString& path) {
  Window::cFileDialog dialog(false, fileName.c_str(), extension.c_str(), folder.c_str(), 0x800006u, filter.c_str(), 1);
  if (dialog.DoModal(owner) != IDOK) return false;
  path = dialog.GetPath().c_str();
  // OK with an empty path counts as no choice.
  return !path.IsEmpty();
}

void OpenFolder(const Container::cWideString& folder) {
  ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(folder.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}

cPresetPrompts MakeRealPrompts() {
  cPresetPrompts p;
  p.askName = AskName;
  p.messageBox = Message;
  p.openFiles = OpenFiles;
  p.saveFile = SaveFile;
  p.openFolder = OpenFolder;
  return p;
}

}  // namespace

cPresetPrompts& PresetPrompts() {
  // Built on the first call and kept for the rest of the run, so a replaced entry stays replaced.
  static cPresetPrompts prompts = MakeRealPrompts();
  return prompts;
}
