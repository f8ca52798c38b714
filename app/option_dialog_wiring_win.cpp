/*
 * Fills the option dialog's host record with callbacks into the application and the main frame,
 * then registers further pages and the command that opens the dialog. What the dialog asks for
 * arrives in these callbacks and is passed on to the program. Several of them hold app or frame by
 * reference, so both objects must outlive any use of the record.
 */
#include <windows.h>

#include <shlobj.h>

#include "app/option_dialog_wiring.h"
#include "app/app_commands.h"
#include "app/app_language.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/program_command_hooks.h"
#include "app/mv_app.h"
#include "app/user_folders.h"
#include "dialogs/more_option_pages.h"
#include "dialogs/option_dialog.h"
#include "editor/tools/tool_registry.h"
#include "panels/tool/font_pages.h"
#include "foundation/application_resources.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "panels/colour/colour_box.h"

void InstallOptionDialog(cMvApp& app, cMainFrame& frame) {
  cOptionHost& host = OptionHost();
  host.settings = &app.GetSettings();
  host.listLanguages = [](Container::cStringList& names) { ListLanguageFiles(names); };
  host.readLanguageText = [&app](const char16_t* name, Container::cWideString& text) {
    // A language resource wins over a file of the same name. Failing that, the name Deutsch gives
    // language\Deutsch.txt under the executable's folder, and the outcome of reading that file is
    // returned.
    if (LoadLanguageResource(text, name)) return true;
    Container::cWideString path;
    path.Format(u"%s\\language\\%s.txt", app.GetExecutableFolder().c_str(), name);
    return ReadTextFile(text, path.c_str());
  };
  host.commandLineLanguage = [&app](Container::cWideString& name) {
    name = app.CommandLineLanguage();
    return name.GetLength() != 0;
  };
  host.loadLanguage = [&app, &frame](bool useSystemLanguage, const char16_t* name) {
    app.LoadLanguage(useSystemLanguage, name);
    // The frame is told after the load, so its handler runs with the load already done.
    frame.OnLanguageChanged();
  };
  host.applySkin = [&app] { app.ApplySkinOptionsFromDialog(); };
  host.applyView = [&app] {
    const cProgramSettings& s = app.GetSettings();
    // The hook is tested because it may not be set; the documents are refreshed either way.
    if (cMainFrame::DocumentPanels().thumbnailZoomBorder)
      cMainFrame::DocumentPanels().thumbnailZoomBorder(s.thumbnailReverseColor, s.thumbnailColor);
    app.RefreshAllDocuments();
  };
  host.editColor = [](std::uint32_t& color, Window::cWindow* owner) { return PickColorWithDialog(color, owner); };
  host.toolColors = [](std::uint32_t& background, std::uint32_t& foreground) {
    background = ToolColors().color[1];
    foreground = ToolColors().color[0];
  };
  host.clearRecentFiles = [&app] { app.ClearRecentFiles(); };
  host.reloadFonts = [] {
    if (cFontDialog* fonts = GetFontPage(); fonts && fonts->GetHandle()) fonts->FillFontList();
  };
  host.applyDocument = [&app] { app.ApplyDocumentOptions(); };
  host.applyBackground = [&app] { app.ApplyViewOptions(); };
  host.applyQuickMask = [&app] { app.ApplyQuickMaskOptions(); };
  host.showMessage = [&frame](Window::cWindow* owner, const char16_t* text, const char16_t* title) {
    // A missing owner, or one without a window handle, is replaced by the main frame.
    Window::cWindow* over = owner && owner->GetHandle() ? owner : &frame;
    MessageBoxW(HWND(over->GetHandle()), AsWchar(text), AsWchar(title), MB_OK);
  };
  host.systemFolder = [](Container::cWideString& folder) {
    wchar_t path[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    // Zero means failure, and MAX_PATH or more means the buffer was too small; success returns the
    // length without the terminator. C:\Windows\system32 gives 19 and passes.
    if (length == 0 || length >= MAX_PATH) return false;
    folder.Assign(reinterpret_cast<const char16_t*>(path));
    return true;
  };
  host.desktopFolder = [](Container::cWideString& folder) { return UserShellFolder(CSIDL_DESKTOPDIRECTORY, folder); };
  // Web addresses go through the program's shell launcher, as its other launches do.
  host.openUrl = [](const char16_t* url) { LaunchThroughShell(url, nullptr); };
  RegisterMoreOptionPages();
  AppCommandSeams().optionDialog = [&frame] { RunOptionDialog(&frame); };
}
