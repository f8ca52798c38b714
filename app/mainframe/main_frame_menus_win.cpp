// The main frame's dynamic menus: recent files, display languages, filter groups,
// stored layouts, the new-version pop-up and the blend-mode marks; the status text of
// the highlighted item, the frame's context menu and the language switch.
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/app_language.h"
#include "app/mainframe/core/menu_model.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "editor/doc_command_hooks.h"
#include "filters/core/catalogue.h"
#include "foundation/recent_files.h"
#include "foundation/utf.h"
#include "raster/gdi_win.h"
#include "raster/text_runs_win.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/toolkit_utilities.h"

// Lays a menu bar out and draws it into a device context; it answers the bar's height.
// The system draws a window's bar so, laying it out again first when its items changed.
extern "C" __declspec(dllimport) DWORD WINAPI DrawMenuBarTemp(HWND, HDC, LPRECT, HMENU, HFONT);

namespace {

// The frame's bar strip in window coordinates, where the system lays the bar out and
// draws it: below the caption, as wide as the client area, down to the client area.
bool MenuBarStrip(HWND frame, RECT& strip) {
  RECT frameEdges{}, client{};
  POINT origin{0, 0};
  RECT window{};
  const DWORD style = DWORD(GetWindowLongW(frame, GWL_STYLE)), exStyle = DWORD(GetWindowLongW(frame, GWL_EXSTYLE));
  if (!AdjustWindowRectEx(&frameEdges, style, FALSE, exStyle & ~DWORD(WS_EX_CLIENTEDGE)) ||
      !GetWindowRect(frame, &window) || !GetClientRect(frame, &client) || !ClientToScreen(frame, &origin))
    return false;
  strip = RECT{-frameEdges.left, -frameEdges.top, -frameEdges.left + client.right, origin.y - window.top};
  return strip.right > strip.left && strip.bottom > strip.top;
}

// The greyed close button in place of the system's: a light frame with a light cross over
// the bar's colour, as large as the system's bar buttons. Made once; null when it cannot be.
HBITMAP GreyedCloseBitmap() {
  static HBITMAP made = [] {
    const int side = GetSystemMetrics(SM_CYMENU) - 4;
    if (side < 6) return HBITMAP(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !dc) {
      if (dc) DeleteDC(dc);
      if (bitmap) DeleteObject(bitmap);
      return HBITMAP(nullptr);
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF back = GetSysColor(COLOR_MENU), shadow = GetSysColor(COLOR_BTNSHADOW);
    // Half way from the shadow to the bar's colour: lighter than an enabled button.
    const COLORREF light = RGB((GetRValue(back) + GetRValue(shadow)) / 2, (GetGValue(back) + GetGValue(shadow)) / 2,
                               (GetBValue(back) + GetBValue(shadow)) / 2);
    RECT whole{0, 0, side, side};
    HBRUSH fill = CreateSolidBrush(back), frame = CreateSolidBrush(light);
    FillRect(dc, &whole, fill);
    RECT box{1, 1, side - 1, side - 1};
    FrameRect(dc, &box, frame);
    HPEN pen = CreatePen(PS_SOLID, 1, light);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int a = side / 4 + 1, b = side - side / 4 - 1;
    for (int d = 0; d < 2; ++d) {
      MoveToEx(dc, a + d, a, nullptr);
      LineTo(dc, b + d, b);
      MoveToEx(dc, b - 1 + d, a, nullptr);
      LineTo(dc, a - 1 + d, b);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(fill);
    DeleteObject(frame);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
  }();
  return made;
}

// The system's caption buttons a maximised MDI child puts on the bar.
bool IsChildButtonBitmap(HBITMAP bitmap) {
  return bitmap == HBMMENU_MBAR_RESTORE || bitmap == HBMMENU_MBAR_MINIMIZE || bitmap == HBMMENU_MBAR_MINIMIZE_D ||
         bitmap == HBMMENU_MBAR_CLOSE || bitmap == HBMMENU_MBAR_CLOSE_D || (bitmap && bitmap == GreyedCloseBitmap());
}

// Lays the bar out for its items' new texts and draws it in its strip, as the system draws
// a window's bar; false when it is not drawn or its height changed with the texts (a row
// more or less): then only a layout of the frame places the client area.
bool DrawMenuBarInStrip(HWND frame, HMENU bar, const RECT& strip) {
  if (!IsWindowVisible(frame) || IsIconic(frame)) return false;
  HDC dc = GetDCEx(frame, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return false;
  // A bar grown a row is not drawn over the client area.
  IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
  // A maximised child's buttons keep their places at the bar's end while its height stays,
  // and the system takes far longer to draw them than the texts: they stand in as plain
  // bitmaps of their size, clipped out, while the bar is laid out and drawn.
  RECT window{};
  GetWindowRect(frame, &window);
  struct cButton {
    UINT position;
    HBITMAP bitmap;
    RECT place;
  };
  std::vector<cButton> buttons;
  HBITMAP standIn = nullptr;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP | MIIM_SUBMENU;
    RECT r{};
    if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &item) || item.hSubMenu || !IsChildButtonBitmap(item.hbmpItem) ||
        !GetMenuItemRect(frame, bar, UINT(i), &r))
      continue;
    if (!standIn) {
      const int side = GetSystemMetrics(SM_CYMENU) - 4;
      standIn = CreateBitmap(side, side, 1, 1, nullptr);
      if (!standIn) break;
    }
    ExcludeClipRect(dc, r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top);
    buttons.push_back({UINT(i), item.hbmpItem, r});
  }
  auto setBitmap = [&](UINT position, HBITMAP bitmap) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = bitmap;
    SetMenuItemInfoW(bar, position, TRUE, &item);
  };
  if (standIn)
    for (const cButton& button : buttons) setBitmap(button.position, standIn);
  RECT drawn = strip;
  const int height = int(DrawMenuBarTemp(frame, dc, &drawn, bar, nullptr));
  ReleaseDC(frame, dc);
  // A stand-in laid out to another size than the system's button (another system's
  // metrics) moved it: the frame's own layout then places the bar again.
  bool moved = false;
  for (const cButton& button : buttons) {
    RECT now{};
    moved = moved || !GetMenuItemRect(frame, bar, button.position, &now) || !EqualRect(&now, &button.place);
  }
  if (standIn) {
    for (const cButton& button : buttons) setBitmap(button.position, button.bitmap);
    DeleteObject(standIn);
  }
  return height == strip.bottom - strip.top && !moved;
}

std::u16string TextOf(std::int32_t id) {
  const char16_t* text = GetUITextOrEmpty(id);
  return text ? std::u16string(text) : std::u16string();
}

bool SetCaption(HMENU menu, int position, const std::u16string& caption) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = const_cast<LPWSTR>(AsWchar(caption.c_str()));
  return SetMenuItemInfoW(menu, UINT(position), TRUE, &item) != FALSE;
}

// Items the template never held, captioned by their own fillers: the stored layouts and
// the MDI client's window list.
bool AddedCommand(std::uint32_t command) {
  return (command >= MenuModel::kLayoutFirst && command <= MenuModel::kLayoutEnd) || command >= 0xFF00;
}

bool InsertString(HMENU menu, UINT position, UINT id, const std::u16string& caption, HMENU popup = nullptr) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | (popup ? MIIM_SUBMENU : 0);
  item.fType = MFT_STRING;
  item.wID = id;
  item.hSubMenu = popup;
  item.dwTypeData = const_cast<LPWSTR>(AsWchar(caption.c_str()));
  return InsertMenuItemW(menu, position, TRUE, &item) != FALSE;
}

UINT ItemId(HMENU menu, int position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_ID | MIIM_SUBMENU;
  if (!GetMenuItemInfoW(menu, UINT(position), TRUE, &item) || item.hSubMenu) return 0;
  return item.wID;
}

// Each command item of the pop-up captioned with its text's menu part.
void SetItemCaptionParts(HMENU popup) {
  for (int i = 0; i < GetMenuItemCount(popup); ++i)
    if (const UINT command = ItemId(popup, i))
      SetCaption(popup, i, MenuModel::CaptionPart(TextOf(std::int32_t(command))));
}

// The pop-up (depth first from the menu) holding the command, and its position there.
HMENU FindCommand(HMENU menu, UINT command, int& position) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      if (HMENU found = FindCommand(sub, command, position)) return found;
    } else if (ItemId(menu, i) == command) {
      position = i;
      return menu;
    }
  }
  return nullptr;
}

}  // namespace

void FillRecentFileMenu(const cRecentFileList& list, HMENU popup) {
  if (!popup) return;
  const int count = GetMenuItemCount(popup);
  int at = -1;
  for (int i = count - 1; i >= 0; --i) {
    const UINT id = ItemId(popup, i);
    if (id == ID_FILE_MRU_FILES || (id >= MenuModel::kRecentFirst && id < MenuModel::kRecentFirst + UINT(count))) {
      RemoveMenu(popup, UINT(i), MF_BYPOSITION);
      at = i;
    }
  }
  if (at < 0) return;
  if (list.GetCount() == 0) {
    InsertString(popup, UINT(at), ID_FILE_MRU_FILES, MenuModel::CaptionPart(TextOf(ID_FILE_RECENT_FILE)));
    return;
  }
  std::size_t i = 0;
  for (const Container::cWideString& path : list.GetEntries()) {
    InsertString(popup, UINT(at + int(i)), MenuModel::kRecentFirst + UINT(i),
                 MenuModel::RecentFileCaption(i, path.c_str()));
    ++i;
  }
}

void cMainFrame::FillLanguageMenu() {
  if (!m_languageMenu) m_languageMenu = CreatePopupMenu();
  while (GetMenuItemCount(m_languageMenu) > 0) DeleteMenu(m_languageMenu, 0, MF_BYPOSITION);
  InsertString(m_languageMenu, 0, MenuModel::kSystemLanguage, TextOf(IDS_SYSTEM_LANGUAGE));
  AppendMenuW(m_languageMenu, MF_SEPARATOR, 0, nullptr);
  Container::cStringList files;
  ListLanguageFiles(files);
  for (std::size_t i = 0; i < files.GetCount() && i < 256; ++i)
    InsertString(m_languageMenu, UINT(GetMenuItemCount(m_languageMenu)), MenuModel::kLanguageFirst + UINT(i),
                 std::u16string(files[i].c_str()));
}

void cMainFrame::RefillRecentFileMenu() {
  cMvApp* app = GetMvApp();
  if (app && m_recentMenu) FillRecentFileMenu(app->GetRecentFiles(), m_recentMenu);
}

void cMainFrame::BuildFilterMenu() {
  HMENU filter = GetTopLevelSubMenu(MainFrameModel::kFilter);
  if (!filter) return;
  int at = -1;
  for (int i = 0; i < GetMenuItemCount(filter); ++i)
    if (ItemId(filter, i) == ID_FILTERS) at = i;
  if (at < 0) return;
  DeleteMenu(filter, UINT(at), MF_BYPOSITION);
  m_filterGroupMenus.clear();
  for (const Morlaven::cFilterMenuGroup& group : Morlaven::FilterMenuGroups()) {
    HMENU popup = CreatePopupMenu();
    m_filterGroupMenus.push_back(popup);
    for (const std::int32_t row : group.rows) {
      const Morlaven::cFilterInfo* info = row == Morlaven::kNoFilter ? nullptr : Morlaven::FindFilterByIndex(row);
      if (!info || info->command == 0) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      InsertString(popup, UINT(GetMenuItemCount(popup)), UINT(info->command),
                   MenuModel::CaptionPart(TextOf(std::int32_t(info->command))));
    }
    InsertString(filter, UINT(at++), 0, TextOf(std::int32_t(group.command)), popup);
  }
}

void cMainFrame::BuildLayoutMenu() {
  int position = 0;
  HMENU layouts = FindCommand(GetTopLevelSubMenu(MainFrameModel::kWindow), ID_WINDOW_NEW_LAYOUT, position);
  if (!layouts) return;
  for (int i = GetMenuItemCount(layouts) - 1; i >= 0; --i) {
    const UINT id = ItemId(layouts, i);
    if (id >= MenuModel::kLayoutFirst && id <= MenuModel::kLayoutEnd) DeleteMenu(layouts, UINT(i), MF_BYPOSITION);
  }
  int at = 1;
  for (int i = 0; i < GetMenuItemCount(layouts); ++i)
    if (ItemId(layouts, i) == ID_WINDOW_DEFAULT_LAYOUT) at = i + 2;
  cMvApp* app = GetMvApp();
  if (!app) return;
  const auto& list = MainFrame::IsTabletMode() ? app->GetSettings().tabletLayouts : app->GetSettings().layouts;
  const std::u16string layoutText = TextOf(IDS_LAYOUT);
  for (std::size_t j = 0; j < list.size() && j < MenuModel::kMaxLayouts; ++j) {
    const std::u16string caption = MenuModel::LayoutCaption(list[j] ? list[j]->name.c_str() : u"", layoutText, j);
    InsertString(layouts, UINT(std::min(at + int(j), GetMenuItemCount(layouts))), MenuModel::kLayoutFirst + UINT(j),
                 caption);
  }
}

void cMainFrame::AddNewVersionMenu() {
  // Remembered, so that a reloaded template (a language change) shows it again.
  m_newVersionAnnounced = true;
  if (!m_template.handle) return;
  // Once: a second announcement finds the pop-up there.
  if (GetMenuItemCount(m_template.handle) > MainFrameModel::kTemplatePopups) return;
  HMENU popup = CreatePopupMenu();
  InsertString(popup, 0, ID_HELP_UPDATES, MenuModel::CaptionPart(TextOf(ID_HELP_UPDATES)));
  InsertString(m_template.handle, UINT(GetMenuItemCount(m_template.handle)), 0, TextOf(IDS_NEW_VERSION_AVAILABLE),
               popup);
  if (!m_menuBarDrawDeferred) RebuildMenuBar(GetActiveChildWindow());
}

void cMainFrame::CheckBlendModeMenu(std::int32_t blendMode) {
  HMENU object = GetTopLevelSubMenu(MainFrameModel::kObject);
  if (!object) return;
  for (const cMvBlendCommand& row : kBlendCommandTable) {
    int position = 0;
    HMENU holder = FindCommand(object, UINT(row.commandId), position);
    if (!holder) continue;
    CheckMenuItem(holder, UINT(position), MF_BYPOSITION | (row.mode == blendMode ? MF_CHECKED : MF_UNCHECKED));
  }
}

void cMainFrame::OnMenuSelect(std::uint32_t id, std::uint32_t flags, Window::MenuHandle menu) {
  if (flags == 0xFFFF && !menu) {
    UpdateStatusForActiveChild();
    return;
  }
  if (flags & MF_POPUP) {
    SetStatusText(u"");
    return;
  }
  std::uint32_t number = id;
  if (id == ID_FILE_MRU_FILES || (id >= MenuModel::kRecentFirst && id <= MenuModel::kRecentLast))
    number = ID_FILE_MRU_FILE1;
  const std::u16string text = TextOf(std::int32_t(number));
  // A text without a description is the item's label: shown as read, without its
  // access-key mark ("&Blur", "흐리게(&B)").
  Container::cWideString label;
  if (text.find(u'|') == std::u16string::npos && GetUITextPlain(std::int32_t(number), label)) {
    SetStatusText(label.c_str());
    return;
  }
  SetStatusText(MenuModel::StatusDescription(text).c_str());
}

bool cMainFrame::OnContextMenu(Window::cWindow* window, cPoint screen) {
  const bool ours = !window || window == this || dynamic_cast<Window::cControlBar*>(window) != nullptr;
  if (!ours) return false;
  HMENU view = GetTopLevelSubMenu(MainFrameModel::kView);
  HMENU bars = view ? GetSubMenu(view, 0) : nullptr;
  if (!bars) return false;
  Window::cMenu(bars).UpdateCommandUI(this);
  const std::int32_t chosen = Window::TrackMenu(bars, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, m_handle);
  if (chosen > 0) PostMessageW(m_handle, WM_COMMAND, WPARAM(chosen), 0);
  return true;
}

void cMainFrame::SetFilterMenuTexts() {
  HMENU filter = GetTopLevelSubMenu(MainFrameModel::kFilter);
  const auto& groups = Morlaven::FilterMenuGroups();
  if (!filter || groups.size() != m_filterGroupMenus.size()) return;
  for (int i = 0; i < GetMenuItemCount(filter); ++i) {
    HMENU popup = GetSubMenu(filter, i);
    const auto found = std::find(m_filterGroupMenus.begin(), m_filterGroupMenus.end(), popup);
    if (!popup || found == m_filterGroupMenus.end()) continue;
    SetCaption(filter, i, TextOf(std::int32_t(groups[std::size_t(found - m_filterGroupMenus.begin())].command)));
    SetItemCaptionParts(popup);
  }
}

bool cMainFrame::SetMenuTextsInPlace(Window::cWindow* activeChild) {
  if (!m_template.handle || m_menuNumbers.empty() || !m_menuBar.handle || !m_recentMenu) return false;
  Container::cWideString recentCaption;
  if (!RecentFileCaption(m_shortcuts, recentCaption)) return false;
  // The bar must hold the pop-ups RebuildMenuBar gives it, in its order; a maximised
  // child's system menu and buttons are the client's and keep their places.
  HMENU childSystemMenu = activeChild ? GetSystemMenu(activeChild->GetHandle(), FALSE) : nullptr;
  std::vector<std::pair<HMENU, std::uint32_t>> wanted;
  const ChildKind kind = GetChildKind(activeChild);
  for (const MainFrameModel::cMenuBarItem& item : MainFrameModel::MenuBarFor(kind))
    if (HMENU popup = GetTopLevelSubMenu(item.position)) wanted.emplace_back(popup, item.captionId);
  if (kind != ChildKind::Other && GetMenuItemCount(m_template.handle) > MainFrameModel::kTemplatePopups)
    if (HMENU popup = GetTopLevelSubMenu(MainFrameModel::kTemplatePopups))
      wanted.emplace_back(popup, IDS_NEW_VERSION_AVAILABLE);
  std::vector<int> barPositions;
  HMENU bar = m_menuBar.handle;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    HMENU popup = GetSubMenu(bar, i);
    if (!popup || popup == childSystemMenu) continue;
    if (barPositions.size() >= wanted.size() || wanted[barPositions.size()].first != popup) return false;
    barPositions.push_back(i);
  }
  if (barPositions.size() != wanted.size()) return false;

  // The bar's strip with its texts before: the new ones may wrap it otherwise.
  RECT strip{};
  const bool barShown = m_handle && GetMenu(m_handle) == bar && MenuBarStrip(m_handle, strip);
  Window::cMenu(m_template.handle, false).SetItemTextsAgain(m_menuNumbers, &m_shortcuts, AddedCommand);
  for (int position = 0; position < GetMenuItemCount(m_template.handle); ++position) {
    HMENU popup = GetSubMenu(m_template.handle, position);
    if (!popup) continue;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
      if (GetSubMenu(popup, i) == m_recentMenu) SetCaption(popup, i, recentCaption.c_str());
  }
  RefillRecentFileMenu();
  FillLanguageMenu();
  SetFilterMenuTexts();
  BuildLayoutMenu();
  if (GetMenuItemCount(m_template.handle) > MainFrameModel::kTemplatePopups)
    if (HMENU popup = GetTopLevelSubMenu(MainFrameModel::kTemplatePopups)) {
      for (int i = 0; i < GetMenuItemCount(m_template.handle); ++i)
        if (GetSubMenu(m_template.handle, i) == popup)
          SetCaption(m_template.handle, i, TextOf(IDS_NEW_VERSION_AVAILABLE));
      SetItemCaptionParts(popup);
    }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    Container::cWideString caption;
    GetUIText(std::int32_t(wanted[i].second), caption);
    SetCaption(bar, barPositions[i], caption.c_str() ? caption.c_str() : u"");
  }
  SkinMenuBar();
  // Drawn once: its items' widths changed with their texts. A bar that keeps its height
  // leaves the frame's layout as it is.
  if (m_handle && !(barShown && DrawMenuBarInStrip(m_handle, bar, strip))) DrawMenuBar(m_handle);
  else PaintMenuBarRest();
  return true;
}

void cMainFrame::OnLanguageChanged() {
  const auto started = GetTickCount64();
  if (!SetMenuTextsInPlace(GetActiveChildWindow())) {
    // The bar takes the new pop-ups before it is drawn again.
    m_menuBarDrawDeferred = true;
    BuildMenus();
    m_menuBarDrawDeferred = false;
    RebuildMenuBar(GetActiveChildWindow());
  }
  // The walk starts at the frame: its own UpdateTexts titles the bars.
  Window::RefreshWindowTexts(m_handle);
  RetextMainToolBar(GetActiveChildWindow());
  if (m_browseFrame) SetWindowTextW(m_browseFrame->GetHandle(), AsWchar(GetUITextOrEmpty(IDS_BROWSE)));
  // The Window menu lists the windows by title, hidden ones too: they take the new title
  // now rather than at their next show, and the list is written again.
  for (const ChildKind kind : {ChildKind::Home, ChildKind::View, ChildKind::Batch, ChildKind::Capture})
    if (Window::cMDIChildFrame* frame = GetSingleFrame(kind); frame && frame->GetHandle())
      frame->Window::cMDIChildFrame::UpdateTexts();
  if (m_client.GetHandle()) SendMessageW(m_client.GetHandle(), WM_MDIREFRESHMENU, 0, 0);
  RecalcLayout();
  m_lastLanguageSwitchMs = std::uint32_t(GetTickCount64() - started);
}

void cMainFrame::OnLanguageCommand(std::uint32_t id) {
  cMvApp* app = GetMvApp();
  if (!app) return;
  cProgramSettings& s = app->GetSettings();
  if (id == MenuModel::kSystemLanguage) {
    s.useSystemDisplayLanguage = !s.useSystemDisplayLanguage;
    app->LoadLanguage(s.useSystemDisplayLanguage, s.displayLanguageFileName.c_str());
    OnLanguageChanged();
    return;
  }
  if (id < MenuModel::kLanguageFirst) return;
  Container::cStringList files;
  ListLanguageFiles(files);
  const std::size_t index = id - MenuModel::kLanguageFirst;
  if (index >= files.GetCount()) return;
  s.useSystemDisplayLanguage = false;
  s.displayLanguageFileName = files[index];
  app->ReloadLanguage();
  OnLanguageChanged();
}

std::int32_t cMainFrame::LanguageFileIndex() const {
  cMvApp* app = GetMvApp();
  if (!app || app->GetSettings().useSystemDisplayLanguage) return -1;
  return FindLanguageIndex(app->GetSettings().displayLanguageFileName.c_str());
}

void cMainFrame::DrawGreyedChildClose() {
  HMENU bar = m_handle ? GetMenu(m_handle) : nullptr;
  HBITMAP greyed = bar ? GreyedCloseBitmap() : nullptr;
  if (!greyed) return;
  for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP | MIIM_ID;
    if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &item) || item.hbmpItem != HBMMENU_MBAR_CLOSE_D) continue;
    // The item stays the client's (it removes it by its command); only its picture changes.
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = greyed;
    SetMenuItemInfoW(bar, UINT(i), TRUE, &item);
  }
}

void cMainFrame::RequestMenuBarRebuild() {
  if (m_menuBarPending || !m_handle) return;
  m_menuBarPending = true;
  PostMessageW(m_handle, kRebuildMenuBarMessage, 0, 0);
}

void cMainFrame::ShowLanguageMenu() {
  FillLanguageMenu();
  Window::cMenu(m_languageMenu).UpdateCommandUI(this);
  POINT at{};
  GetCursorPos(&at);
  const std::int32_t chosen = Window::TrackMenu(m_languageMenu, TPM_RETURNCMD | TPM_LEFTBUTTON, at.x, at.y, m_handle);
  if (chosen > 0) OnLanguageCommand(std::uint32_t(chosen));
}

void cMainFrame::RegisterMenuCommands() {
  using W = Window::cWindow;
  // Recent files open by their place in the list.
  m_commands.RegisterRange(MenuModel::kRecentFirst, MenuModel::kRecentLast,
                           [](std::uint32_t id, std::uint32_t, W*) {
                             cMvApp* app = GetMvApp();
                             if (!app) return false;
                             app->OpenRecentFile(id - MenuModel::kRecentFirst);
                             return true;
                           },
                           [](Window::cControlModifier& m) { return StateEnabled(m); });
  m_commands.Register(MenuModel::kSystemLanguage, [this](std::uint32_t id, std::uint32_t, W*) {
    OnLanguageCommand(id);
    return true;
  }, nullptr);
  m_commands.RegisterRange(MenuModel::kLanguageFirst, MenuModel::kLanguageFirst + 255,
                           [this](std::uint32_t id, std::uint32_t, W*) {
                             OnLanguageCommand(id);
                             return true;
                           },
                           nullptr);
  m_commands.Register(IDS_DISPLAY_LANGUAGE, [this](std::uint32_t, std::uint32_t, W*) {
    ShowLanguageMenu();
    return true;
  }, nullptr);
}

// ---------------------------------------------------------------- the dark skin's bar

namespace {

// The skin when its face is dark: the bar is then the frame's to draw; null otherwise.
const Skin::cSkin* DarkBarSkin(const Skin::cSkin* skin) {
  if (!skin) skin = Skin::GetCurrentSkin();
  return skin && Skin::IsDarkFace(skin->GetColor(Skin::FaceColor)) ? skin : nullptr;
}

// The face the system draws the bar's texts in.
HFONT MenuBarFont() {
  static const HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return HFONT(nullptr);
    return CreateFontIndirectW(&metrics.lfMenuFont);
  }();
  return font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT));
}

std::wstring ItemText(HMENU menu, int position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  if (!GetMenuItemInfoW(menu, UINT(position), TRUE, &item) || item.cch == 0) return {};
  std::wstring text(item.cch + 1, L'\0');
  item.dwTypeData = text.data();
  item.cch = UINT(text.size());
  if (!GetMenuItemInfoW(menu, UINT(position), TRUE, &item)) return {};
  text.resize(item.cch);
  return text;
}

// The bar's position of the owner-drawn pop-up item whose item data names its pop-up (as
// SkinMenuBar marks them); -1 for any other item.
int SkinnedBarPosition(HMENU bar, ULONG_PTR data) {
  if (!bar || !data) return -1;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    if (ULONG_PTR(GetSubMenu(bar, i)) != data) continue;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_DATA;
    if (GetMenuItemInfoW(bar, UINT(i), TRUE, &item) && (item.fType & MFT_OWNERDRAW) && item.dwItemData == data)
      return i;
  }
  return -1;
}

}  // namespace

bool cMainFrame::SkinMenuBar() {
  HMENU bar = m_menuBar.handle;
  if (!bar) return false;
  const Skin::cSkin* skin = DarkBarSkin(m_skin);
  Window::cWindow* active = GetActiveChildWindow();
  HMENU childSystemMenu = active && active->GetHandle() ? GetSystemMenu(active->GetHandle(), FALSE) : nullptr;
  bool changed = false;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA | MIIM_BITMAP;
    // Only the pop-ups with texts: a maximised child's system menu and buttons stay the system's.
    if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &item) || !item.hSubMenu || item.hSubMenu == childSystemMenu ||
        (item.fType & (MFT_BITMAP | MFT_RIGHTJUSTIFY)) || item.hbmpItem || ItemText(bar, i).empty())
      continue;
    const bool drawn = (item.fType & MFT_OWNERDRAW) != 0;
    const ULONG_PTR mark = skin ? ULONG_PTR(item.hSubMenu) : 0;
    if (drawn == (skin != nullptr) && item.dwItemData == mark) continue;
    MENUITEMINFOW change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_FTYPE | MIIM_DATA;
    change.fType = skin ? (item.fType | MFT_OWNERDRAW) : (item.fType & ~UINT(MFT_OWNERDRAW));
    change.dwItemData = mark;
    SetMenuItemInfoW(bar, UINT(i), TRUE, &change);
    changed = true;
  }
  // The bar's own brush, for the systems that fill the bar with it.
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_BACKGROUND;
  info.hbrBack = skin ? static_cast<HBRUSH>(skin->FaceBrush.handle) : nullptr;
  SetMenuInfo(bar, &info);
  return changed;
}

bool cMainFrame::MeasureMenuBarItem(MEASUREITEMSTRUCT* item) const {
  if (!item || item->CtlType != ODT_MENU || !m_handle) return false;
  HMENU bar = m_menuBar.handle;
  const int position = SkinnedBarPosition(bar, item->itemData);
  if (position < 0) return false;
  const std::wstring text = ItemText(bar, position);
  HDC dc = GetDC(m_handle);
  if (!dc) return false;
  HGDIOBJ old = SelectObject(dc, MenuBarFont());
  RECT r{};
  TextRuns::Draw(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(m_handle, dc);
  // The system adds its margins around the width it is given.
  item->itemWidth = UINT(std::max<LONG>(r.right - r.left, 0));
  item->itemHeight = UINT(std::max<LONG>(r.bottom - r.top, metrics.tmHeight));
  return true;
}

bool cMainFrame::DrawMenuBarItem(const DRAWITEMSTRUCT* item) const {
  if (!item || item->CtlType != ODT_MENU || !item->hDC) return false;
  HMENU bar = reinterpret_cast<HMENU>(item->hwndItem);
  if (bar != m_menuBar.handle) return false;
  const int position = SkinnedBarPosition(bar, item->itemData);
  if (position < 0) return false;
  const Skin::cSkin* skin = DarkBarSkin(m_skin);
  if (!skin) return false;
  const bool pushed = (item->itemState & ODS_SELECTED) != 0;
  const bool hot = (item->itemState & ODS_HOTLIGHT) != 0;
  const bool greyed = (item->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const int back = pushed ? Skin::SelectedBackColor : hot ? Skin::HotBackColor : Skin::FaceColor;
  const int fore = greyed ? Skin::DisabledTextColor : pushed ? Skin::SelectedTextColor : Skin::FaceTextColor;
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(skin->GetColor(back)));
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  const std::wstring text = ItemText(bar, position);
  const int saved = ::SaveDC(item->hDC);
  SelectObject(item->hDC, MenuBarFont());
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GDI::ToColorRef(skin->GetColor(fore)));
  RECT r = item->rcItem;
  // The access key is underlined as the system shows it: hidden only when it says so.
  const UINT format = DT_SINGLELINE | DT_CENTER | DT_VCENTER | ((item->itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
  TextRuns::Draw(item->hDC, text.c_str(), int(text.size()), &r, format);
  ::RestoreDC(item->hDC, saved);
  return true;
}

void cMainFrame::PaintMenuBarRest() const {
  HMENU bar = m_menuBar.handle;
  if (!m_handle || !bar || GetMenu(m_handle) != bar || !IsWindowVisible(m_handle) || IsIconic(m_handle)) return;
  const Skin::cSkin* skin = DarkBarSkin(m_skin);
  RECT strip{};
  if (!skin || !MenuBarStrip(m_handle, strip)) return;
  HDC dc = GetDCEx(m_handle, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return;
  RECT window{};
  GetWindowRect(m_handle, &window);
  // The items keep what they drew: the frame's own and a maximised child's buttons.
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    RECT r{};
    if (GetMenuItemRect(m_handle, bar, UINT(i), &r))
      ExcludeClipRect(dc, r.left - window.left, r.top - window.top, r.right - window.left, r.bottom - window.top);
  }
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(skin->GetColor(Skin::FaceColor)));
  FillRect(dc, &strip, brush);
  DeleteObject(brush);
  ReleaseDC(m_handle, dc);
}
