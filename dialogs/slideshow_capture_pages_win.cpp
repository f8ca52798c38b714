/*
 * Two option pages, for the slide show and for screen capture, edit the settings object that the
 * option host supplies. OnInitDialog binds and fills the controls while m_updating is set, so that
 * notifications raised by the filling are not taken for user edits. OnCommand then reacts to the
 * user, and Apply stores what is still only in the controls. The slide show page writes colour,
 * durations, transition and loop into the settings at once, whereas the capture page stores
 * nothing before Apply.
 */
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "dialogs/more_option_pages.h"
#include "dialogs/option_controls_win.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_page_tables.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "settings/capture_formats.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "toolkit/core/file_dialog.h"

namespace {

using OptionControls::Bind;

// May be null, so the pages test the result before they load, react or apply.
cProgramSettings* Settings() { return OptionHost().settings; }

void ToolColors(std::uint32_t& background, std::uint32_t& foreground) {
  // Set first, so that both outputs hold a value even when the host supplies no toolColors
  // function.
  background = 0xFFFFFFFF;
  foreground = 0xFF000000;
  if (OptionHost().toolColors) OptionHost().toolColors(background, foreground);
}

void Enable(Window::cWindow& control, bool on) {
  if (control.GetHandle()) EnableWindow(control.GetHandle(), on ? TRUE : FALSE);
}

void ShowControl(Window::cWindow& control, bool on) {
  if (control.GetHandle()) ShowWindow(control.GetHandle(), on ? SW_SHOWNA : SW_HIDE);
}

// A duration edit in seconds whose spin and slider count tenths.
void SetDurationRange(Window::cNumberEditBox& box, float max, std::int32_t hundredths) {
  Window::cNumberFormat format;
  format.decimals = 1;
  box.SetFormat(format);
  box.step = 0.1f;
  // The settings hold hundredths of a second: a stored 250 is shown as 2.5. The shortest duration
  // offered is one second.
  box.SetRangeAndValueFloat(1.0f, max, float(hundredths) / 100.0f);
}

bool SystemFolder(Container::cWideString& folder) {
  // A host function, when set, decides alone; its failure is not followed by a try at the system
  // call.
  if (OptionHost().systemFolder) return OptionHost().systemFolder(folder);
  wchar_t path[MAX_PATH] = {};
  if (GetSystemDirectoryW(path, MAX_PATH) == 0) return false;
  folder.Assign(reinterpret_cast<const char16_t*>(path));
  return true;
}

// "%s\mspaint.exe" in the system folder, when that file exists.
bool SystemPaintProgram(Container::cWideString& program) {
  Container::cWideString folder;
  if (!SystemFolder(folder)) return false;
  program.Format(u"%s\\mspaint.exe", folder.c_str());
  const DWORD attributes = GetFileAttributesW(AsWchar(program.c_str()));
  // The path must exist and be a file; a directory of that name does not count.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DesktopFolder(Container::cWideString& folder) {
  // As in SystemFolder, the host's answer is final when it gives one.
  if (OptionHost().desktopFolder) return OptionHost().desktopFolder(folder);
  wchar_t path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return false;
  folder.Assign(reinterpret_cast<const char16_t*>(path));
  return true;
}

bool ProductInstalled(int product) {
  HKEY key = nullptr;
  // Only the presence of the key under the current user counts; none of its values is read. The
  // product number must be a valid index into the key table.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, AsWchar(OptionModel::kProductUninstallKeys[product]), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

Container::cWideString EditText(Window::cEditBox& edit) {
  // A control without a window gives an empty text.
  Container::cWideString text;
  if (edit.GetHandle()) edit.GetText(text);
  return text;
}

}  // namespace

// ------------------------------------------------------------------ slide show

bool cSlideshowOptionPage::OnInitDialog() {
  m_updating = true;
  Bind(softScale, m_handle, IDC_MAGFILTER_LINEAR);
  Bind(mouseRelative, m_handle, IDC_RELATIVE_MOUSE);
  Bind(backgroundList, m_handle, kBackgroundList);
  Bind(colorBox, m_handle, IDC_USER_COLOR);
  Bind(opacity, m_handle, kOpacity, Window::kNumberSpin | Window::kNumberSlider);
  Bind(staticDuration, m_handle, kStaticDuration, Window::kNumberSpin | Window::kNumberSlider);
  Bind(transitionList, m_handle, kTransitionList);
  Bind(transitionDuration, m_handle, kTransitionDuration, Window::kNumberSpin | Window::kNumberSlider);
  Bind(loop, m_handle, IDC_LOOP_SLIDESHOW);
  cOptionPanel::OnInitDialog();
  const cProgramSettings* s = Settings();
  if (s == nullptr) {
    // Each way out must clear the flag again, or OnCommand would go on passing everything to the
    // base class.
    m_updating = false;
    return true;
  }
  for (std::int32_t id : OptionModel::kSlideshowChoiceTextIds) backgroundList.GetList().AddItemByTextId(id);
  // Selects one of the entries added just above, so the list has to be filled first.
  SyncBackground();
  softScale.SetCheck(s->softScale ? 1 : 0);
  mouseRelative.SetCheck(s->slideMouseRelative ? 1 : 0);
  opacity.SetRangeAndValue(50, 255, std::int32_t(s->toolBarOpacity));
  SetDurationRange(staticDuration, 100.0f, s->staticDuration);
  SetDurationRange(transitionDuration, 10.0f, s->transitionDuration);
  transitionList.GetList().AddItemByTextId(IDS_TRANSITION_NONE);
  transitionList.GetList().AddItemByTextId(IDS_TRANSITION_FADE);
  loop.SetCheck(s->loop ? 1 : 0);
  // The list has just these two entries; another stored value selects nothing and stays in the
  // settings until the user picks one.
  if (s->transition == 0 || s->transition == 1) transitionList.SetCurSel(s->transition);
  // Entry 0 is the one without a transition, so a duration has no use there. OnCommand keeps the
  // same rule when the choice changes.
  Enable(transitionDuration, s->transition != 0);
  m_updating = false;
  return true;
}

// Shows the stored colour in the box and selects the list entry that SlideshowChoiceOf finds for
// it among the current tool colours. The settings must exist; both callers have tested for null.
void cSlideshowOptionPage::SyncBackground() {
  const cProgramSettings& s = *Settings();
  std::uint32_t background = 0, foreground = 0;
  ToolColors(background, foreground);
  backgroundList.SetCurSel(OptionModel::SlideshowChoiceOf(s.backgroundColor, background, foreground));
  colorBox.SetColor(s.backgroundColor);
}

void cSlideshowOptionPage::OnBackgroundList() {
  cProgramSettings& s = *Settings();
  const std::int64_t choice = backgroundList.GetCurSel();
  // Nothing is selected, so the stored colour stays.
  if (choice < 0) return;
  if (choice == OptionModel::SlideUserSelect) {
    // The editor works on a copy, so the stored colour changes only when the editor reports
    // success.
    std::uint32_t chosen = s.backgroundColor;
    if (OptionHost().editColor && OptionHost().editColor(chosen, this)) s.backgroundColor = chosen;
  } else {
    std::uint32_t background = 0, foreground = 0;
    ToolColors(background, foreground);
    // The choice becomes a colour here and only the colour is stored. A later change of the tool
    // colours therefore leaves the slide show background as it was.
    s.backgroundColor = OptionModel::SlideshowChoiceColor(std::int32_t(choice), background, foreground);
  }
  colorBox.SetColor(s.backgroundColor);
}

bool cSlideshowOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cProgramSettings* s = Settings();
  if (m_updating || s == nullptr) return cOptionPanel::OnCommand(id, code, sender);
  switch (id) {
    case kBackgroundList:
      if (code != 0) break;
      OnBackgroundList();
      SetChanged(true);
      return true;
    case IDC_USER_COLOR:
      if (code != 2) break;
      s->backgroundColor = colorBox.color;
      // A colour picked in the box counts as the user's own, without the comparison with the tool
      // colours that SyncBackground makes.
      backgroundList.SetCurSel(OptionModel::SlideUserSelect);
      SetChanged(true);
      return true;
    case kStaticDuration:
      if (code != EN_CHANGE) break;
      // EN_CHANGE arrives while the user is still typing. As long as the box holds no number, the
      // last stored duration is kept and the page is not marked as changed.
      if (!OptionControls::HoldsNumber(staticDuration)) return true;
      // The way back from SetDurationRange: 2.5 seconds are stored as 250.
      s->staticDuration = OptionModel::SecondsToHundredths(staticDuration.floatValue);
      SetChanged(true);
      return true;
    case kTransitionDuration:
      if (code != EN_CHANGE) break;
      if (!OptionControls::HoldsNumber(transitionDuration)) return true;
      s->transitionDuration = OptionModel::SecondsToHundredths(transitionDuration.floatValue);
      SetChanged(true);
      return true;
    case kTransitionList:
      if (code != 0 || transitionList.GetCurSel() < 0) break;
      s->transition = std::int32_t(transitionList.GetCurSel());
      Enable(transitionDuration, s->transition != 0);
      SetChanged(true);
      return true;
    case IDC_LOOP_SLIDESHOW:
      if (code != 0) break;
      s->loop = loop.GetCheck() == 1;
      SetChanged(true);
      return true;
    // These two boxes and the opacity only mark the page as changed; Apply reads their values.
    case IDC_MAGFILTER_LINEAR:
    case IDC_RELATIVE_MOUSE:
      if (code != 0) break;
      SetChanged(true);
      return true;
    case kOpacity:
      if (code != EN_CHANGE) break;
      SetChanged(true);
      return true;
    case kDefaultBackgroundCommand:
      s->backgroundColor = OptionModel::kSlideshowDefaultBackground;
      // SyncBackground sets the list and the colour box from code, and the flag keeps
      // notifications from that apart from a user's choice.
      m_updating = true;
      SyncBackground();
      m_updating = false;
      return true;
    default:
      break;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

void cSlideshowOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    s->softScale = softScale.GetCheck() == 1;
    s->slideMouseRelative = mouseRelative.GetCheck() == 1;
    // The present value is capped before it is narrowed from 64 to 32 bits: a stored 5000000000 is
    // passed on as 255 instead of a wrapped number.
    s->toolBarOpacity =
        std::uint64_t(OptionControls::NumberOrKept(opacity, std::int32_t(std::min<std::uint64_t>(s->toolBarOpacity, 255))));
  }
  SetChanged(false);
}

// ------------------------------------------------------------------ screen capture

bool cScreenCaptureOptionPage::OnInitDialog() {
  m_updating = true;
  Bind(copyClipboard, m_handle, IDC_CHECK_COPY_CLIPBOARD);
  Bind(sendToProgram, m_handle, IDC_CHECK_SEND_TO_ASSOCIATED_PROGRAM);
  Bind(fileName, m_handle, kFileName);
  Bind(formatList, m_handle, kFormatList);
  Bind(savePath, m_handle, kSavePath);
  Bind(choosePath, m_handle, IDC_CHOOSE_SAVE_PATH);
  Bind(sameName, m_handle, IDC_SAVE_FILE_CHECK_SAME_NAME);
  Bind(saveDefault, m_handle, IDC_SAVE_FILE_DEFAULT);
  for (int i = 0; i < 4; ++i) Bind(radios[i], m_handle, kRadios[i]);
  for (int i = 0; i < 2; ++i) Bind(download[i], m_handle, kDownload[i]);
  Bind(programPath, m_handle, kProgramPath);
  Bind(chooseProgram, m_handle, IDC_CHOOSE_ASSOCIATED_PROGRAM);
  Bind(assistance, m_handle, IDC_DEFAULT_CHECK_ASSISTANCE);
  Bind(settingDefault, m_handle, IDC_SETTING_DEFAULT);
  cOptionPanel::OnInitDialog();

  // LoadFromSettings uses the result of FindCaptureFileFormat as a list index, so the entries must
  // keep the table's order.
  for (const char16_t* format : kCaptureFileFormats) formatList.AddItem(format);
  // Both download buttons start hidden; the loop below can show one only for a product that is not
  // installed.
  for (Window::cButton& button : download) ShowControl(button, false);
  ShowProgramPath(false);
  // Download pages exist only with the maker's site configured.
  const bool site = Settings() && Settings()->serviceSite.GetLength() != 0;
  for (int product = 0; product < 2; ++product) {
    if (ProductInstalled(product)) continue;
    // Radios and download buttons share the product's index: with product 1 absent, radios[1] is
    // disabled and download[1] appears if a site is set.
    Enable(radios[product], false);
    ShowControl(download[product], site);
  }
  Container::cWideString paint;
  // Radio 2 stands for the system's paint program and cannot be chosen when its file is not found.
  if (!SystemPaintProgram(paint)) Enable(radios[2], false);
  // Comes after the format list is filled and the path controls are hidden, because it selects a
  // format and shows those controls again for a stored choice of 3.
  LoadFromSettings();
  m_updating = false;
  return true;
}

void cScreenCaptureOptionPage::ShowProgramPath(bool show) {
  ShowControl(programPath, show);
  ShowControl(chooseProgram, show);
}

// Changing an edit's text raises EN_CHANGE, which OnCommand would take for typing, so a caller
// that wants the page marked calls SetChanged itself. The flag is put back to its former value,
// not cleared, because LoadFromSettings also runs inside OnInitDialog, where it must stay set.
void cScreenCaptureOptionPage::SetEditText(Window::cEditBox& edit, const Container::cWideString& text) {
  const bool was = m_updating;
  m_updating = true;
  if (edit.GetHandle()) SetWindowTextW(edit.GetHandle(), AsWchar(text.c_str()));
  m_updating = was;
}

void cScreenCaptureOptionPage::LoadFromSettings() {
  const cProgramSettings* s = Settings();
  if (s == nullptr) return;
  const cCaptureSettings& c = s->capture;
  // A stored index outside 0 to 3 leaves all four unchecked.
  for (int i = 0; i < 4; ++i) radios[i].SetCheck(c.associatedProgram == i ? 1 : 0);
  // Choice 3 is a program named by the user, the only one that needs the path edit and its button.
  ShowProgramPath(c.associatedProgram == 3);
  SetEditText(fileName, c.fileName);
  SetEditText(savePath, c.saveFilePath);
  SetEditText(programPath, c.associatedProgramPathForUser);
  copyClipboard.SetCheck(c.checkedCopyClipboard ? 1 : 0);
  sendToProgram.SetCheck(c.checkedAssociatedProgram ? 1 : 0);
  sameName.SetCheck(c.checkedSameFileName ? 1 : 0);
  assistance.SetCheck(c.checkedAssistance ? 1 : 0);
  const std::ptrdiff_t format = FindCaptureFileFormat(c.saveFileFormat);
  // A format that is not in the table leaves the list's selection alone.
  if (format >= 0) formatList.SetCurSel(format);
}

int cScreenCaptureOptionPage::BrowseFolderCallback(void* window, unsigned message, std::intptr_t,
                                                            std::intptr_t data) {
  if (message != BFFM_INITIALIZED) return 0;
  HWND browser = static_cast<HWND>(window);
  // TRUE marks the data as a path string rather than an item ID list. It is the pointer that
  // ChooseSavePath put into lParam, the text of the path edit.
  SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, LPARAM(data));
  // The new-style browser may not have filled its tree yet: select again a little later.
  Sleep(500);
  PostMessageW(browser, BFFM_SETSELECTIONW, TRUE, LPARAM(data));
  return 0;
}

void cScreenCaptureOptionPage::ChooseSavePath() {
  // Kept alive until the browser closes; the posted selection reads it.
  static Container::cWideString current;
  current = EditText(savePath);
  BROWSEINFOW info{};
  info.hwndOwner = m_handle;
  info.lpszTitle = L"";
  // The new dialog style needs COM initialised on this thread before the call. The first flag
  // limits the choice to folders of the file system.
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  info.lpfn = reinterpret_cast<BFFCALLBACK>(&cScreenCaptureOptionPage::BrowseFolderCallback);
  // Taken after the assignment above, since giving the string a new text may move its buffer.
  info.lParam = LPARAM(current.c_str());
  if (PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info)) {
    wchar_t path[MAX_PATH] = {};
    // Without a file system path for the chosen item, the edit keeps its text.
    if (SHGetPathFromIDListW(list, path)) SetEditText(savePath, Container::cWideString(reinterpret_cast<const char16_t*>(path)));
    // The shell allocated the item list and leaves freeing it to the caller.
    CoTaskMemFree(list);
  }
  SetChanged(true);
}

void cScreenCaptureOptionPage::SetDefaultSavePath() {
  Container::cWideString desktop;
  // If the desktop folder cannot be found, the present path stays.
  if (DesktopFolder(desktop)) SetEditText(savePath, desktop);
}

void cScreenCaptureOptionPage::ChooseProgram() {
  Window::cFileDialog dialog(true, u"", u"exe", nullptr,
                             OFN_ENABLESIZING | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                             u"Excutable file|*.exe||", 0);
  if (dialog.DoModal(this) == IDOK) SetEditText(programPath, Container::cWideString(dialog.GetPath().c_str()));
  SetChanged(true);
}

void cScreenCaptureOptionPage::OpenDownloadPage(int product) {
  const cProgramSettings* s = Settings();
  // The range test protects the index into the table of download paths below.
  if (s == nullptr || s->serviceSite.GetLength() == 0 || product < 0 || product > 1) return;
  Container::cWideString url;
  // Joined without a separator, so a slash between site and path has to come from one of the two
  // strings.
  url.Format(u"%s%s", s->serviceSite.c_str(), OptionModel::kProductDownloadPaths[product]);
  // A host function takes the place of the shell call, and its outcome is not looked at.
  if (OptionHost().openUrl) {
    OptionHost().openUrl(url.c_str());
    return;
  }
  ShellExecuteW(nullptr, L"open", AsWchar(url.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}

bool cScreenCaptureOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating || Settings() == nullptr) return cOptionPanel::OnCommand(id, code, sender);
  for (int i = 0; i < 4; ++i) {
    if (std::int32_t(id) != kRadios[i] || code != 0) continue;
    // One choice at a time: a disabled button checked by the stored choice is not
    // cleared by the group's own clicks.
    for (int j = 0; j < 4; ++j) radios[j].SetCheck(j == i ? 1 : 0);
    ShowProgramPath(i == 3);
    SetChanged(true);
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    if (std::int32_t(id) != kDownload[i] || code != 0) continue;
    OpenDownloadPage(i);
    return true;
  }
  switch (id) {
    case IDC_CHOOSE_SAVE_PATH:
      if (code != 0) break;
      ChooseSavePath();
      return true;
    case IDC_SAVE_FILE_DEFAULT:
      if (code != 0) break;
      SetDefaultSavePath();
      SetChanged(true);
      return true;
    case IDC_CHOOSE_ASSOCIATED_PROGRAM:
      if (code != 0) break;
      ChooseProgram();
      return true;
    case IDC_SETTING_DEFAULT:
      if (code != 0) break;
      for (int i = 0; i < 4; ++i) radios[i].SetCheck(i == 0 ? 1 : 0);
      return true;
    case IDC_CHECK_COPY_CLIPBOARD:
    case IDC_CHECK_SEND_TO_ASSOCIATED_PROGRAM:
    case IDC_SAVE_FILE_CHECK_SAME_NAME:
    case IDC_DEFAULT_CHECK_ASSISTANCE:
    case kFormatList:
      if (code != 0) break;
      SetChanged(true);
      return true;
    case kFileName:
    case kSavePath:
    case kProgramPath:
      if (code != EN_CHANGE) break;
      SetChanged(true);
      return true;
    default:
      break;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

void cScreenCaptureOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    cCaptureSettings& c = s->capture;
    c.checkedCopyClipboard = copyClipboard.GetCheck() == 1;
    c.checkedAssociatedProgram = sendToProgram.GetCheck() == 1;
    Container::cWideString format;
    // With no entry selected, the stored format is kept.
    if (formatList.GetCurSel() >= 0 && formatList.GetItemText(formatList.GetCurSel(), format)) c.saveFileFormat = format;
    c.fileName = EditText(fileName);
    c.saveFilePath = EditText(savePath);
    c.associatedProgramPathForUser = EditText(programPath);
    c.checkedSameFileName = sameName.GetCheck() == 1;
    c.checkedAssistance = assistance.GetCheck() == 1;
    const bool checked[4] = {radios[0].GetCheck() == 1, radios[1].GetCheck() == 1, radios[2].GetCheck() == 1,
                             radios[3].GetCheck() == 1};
    c.associatedProgram = OptionModel::CheckedProgramIndex(checked, c.associatedProgram);
    // Runs last, when c already holds the new program index and the user's path.
    InitCaptureProgramPath(c, [](Container::cWideString& program) { return SystemPaintProgram(program); });
  }
  SetChanged(false);
}
