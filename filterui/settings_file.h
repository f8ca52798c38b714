#pragma once
// Opening and saving filter-settings files (".mvf") from the filter list panel: the
// quick header look (settings_header.h), the record through the native file services,
// the file error message when the record fails, and the file dialogs behind a seam.
#include <cstdint>
#include <functional>
#include <string>

class cFilterListPanel;

namespace Window {
class cWindow;
class cIconInfoSet;
}  // namespace Window

// The file dialogs' flags: the open dialog picks one file (no multiple selection,
// whose answer would be a folder and a list of names, not a path).
inline constexpr std::uint32_t kOpenSettingsFlags = 0x880006;  // sizing, explorer, hide read-only, overwrite prompt
inline constexpr std::uint32_t kSaveSettingsFlags = 0x800006;  // sizing, hide read-only, overwrite prompt

// What the settings commands reach outside the panel; an empty hook answers as said.
struct cFilterSettingsHooks {
  // Asks for a path (open or save, with the flags above): true with the path chosen.
  // Empty: the system's file dialog owned by the main window.
  std::function<bool(bool open, std::uint32_t flags, std::u16string& path)> choosePath;
  // Tells the user a native file's error code. Empty: the file error message box.
  std::function<void(int error)> reportError;
  // The folder the save dialog starts in. Empty: the dialog's own choice.
  std::function<std::u16string()> documentsFolder;
  // Writes the setting "FilterUseLayerPreview" (the list hooks read it). Empty: the
  // setting cannot change and the command is grey.
  std::function<void(bool)> setUseLayerPreview;
  // The main frame's command icons for the attribute panel's tool bar. Empty: none.
  std::function<Window::cIconInfoSet*()> icons;
};
cFilterSettingsHooks& FilterSettingsHooks();

// Reads the file into the table's filter of the class it names and makes that filter
// current in the panel, the dialog showing the values read. False, with nothing
// changed, for a file refused by the header look (no message) or a record that fails
// (its error message shown).
bool ReadFilterSettingsFile(cFilterListPanel& panel, const char16_t* path);
// The panel's open and save commands (cFilterListPanel::OpenSettingsFile and
// SaveSettingsFile) are in settings_file_win.cpp.
