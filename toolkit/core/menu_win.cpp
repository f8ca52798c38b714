/*
 * Loads Win32 menus, gives their items texts and pictures, and runs them as popups. Captioning and
 * picturing walk the submenus recursively through wrappers that do not own them. Bitmaps are not
 * handed to the items: an item is marked as drawn by callback, and its bitmap is kept in a
 * registry keyed by menu handle and command, which the measure and draw functions consult when the
 * owner window passes on the system's messages. The registry owns the bitmaps, so they have to be
 * released while the menu can still be walked, before it is destroyed.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/application.h"
#include "foundation/text_table.h"
#include "foundation/wide_string.h"
#include "raster/gdi_win.h"
#include "raster/picture.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/ui_text.h"

namespace Window {

namespace {

cMenuTracker g_defaultTracker;
// Never null: SetMenuTracker puts the default back when given null, so TrackMenu can call through
// it unchecked.
cMenuTracker* g_tracker = &g_defaultTracker;

HMODULE LanguageModule() {
  Application::cWinApp* app = GetToolkitApp();
  return app ? reinterpret_cast<HMODULE>(app->GetResourceModule().GetHandle()) : nullptr;
}

HMODULE MainModule() {
  Application::cWinApp* app = GetToolkitApp();
  HMODULE module = app ? reinterpret_cast<HMODULE>(app->GetExecutableModule().GetHandle()) : nullptr;
  // Without an application, or before it has a module handle, the toolkit's own instance stands
  // in.
  return module ? module : reinterpret_cast<HMODULE>(GetToolkitInstance());
}

// Each item's picture (a 32-bit bitmap, premultiplied) by menu and command.
std::map<std::pair<HMENU, UINT>, HBITMAP> g_itemPictures;

// The item's picture; a menu copied from another (its items marked for drawing by the
// owner) takes that command's picture from any menu.
HBITMAP FindItemPicture(HMENU menu, UINT command) {
  const auto found = g_itemPictures.find({menu, command});
  if (found != g_itemPictures.end()) return found->second;
  for (const auto& [key, bitmap] : g_itemPictures)
    if (key.second == command) return bitmap;
  return nullptr;
}

}  // namespace

namespace {

// Collects the tooltip windows among those enumerated. It returns TRUE for every window, because
// FALSE would end the enumeration at the first one.
BOOL CALLBACK CollectToolTip(HWND window, LPARAM list) {
  wchar_t name[32] = {};
  if (GetClassNameW(window, name, 32) && lstrcmpiW(name, TOOLTIPS_CLASSW) == 0)
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The id and the procedure together identify the subclass, so removal has to pass the same pair
// that installed it.
constexpr UINT_PTR kMenuOpenSubclass = 0x4D4E55;

// Swallows the tip's timer messages without stopping the timers, so they take effect again once
// the subclass is removed. Other messages go through untouched.
LRESULT CALLBACK TipWhileMenuOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_TIMER) return 0;
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace
bool MeasureMenuItemPicture(MEASUREITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_MENU) return false;
  // WM_MEASUREITEM does not say which menu the item is in, so no handle is passed and the picture
  // is found by the command alone.
  HBITMAP bitmap = FindItemPicture(nullptr, item->itemID);
  BITMAP size{};
  if (!bitmap || !GetObjectW(bitmap, sizeof size, &size)) return false;
  item->itemWidth = UINT(size.bmWidth);
  item->itemHeight = UINT(size.bmHeight);
  return true;
}

bool DrawMenuItemPicture(const DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_MENU || !item->hDC) return false;
  // For menu items the system puts the menu handle in hwndItem.
  HMENU menu = reinterpret_cast<HMENU>(item->hwndItem);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_BITMAP | MIIM_FTYPE;
  // A whole owner-drawn item is the window's own to draw.
  if (menu && GetMenuItemInfoW(menu, item->itemID, FALSE, &info) &&
      (info.hbmpItem != HBMMENU_CALLBACK || (info.fType & MFT_OWNERDRAW)))
    return false;
  // Reached also when the item could not be queried; the registry then decides alone.
  HBITMAP bitmap = FindItemPicture(menu, item->itemID);
  BITMAP size{};
  if (!bitmap || !GetObjectW(bitmap, sizeof size, &size)) return false;
  HDC memory = CreateCompatibleDC(item->hDC);
  // The item does have a picture, so the message is still claimed even though nothing can be
  // drawn.
  if (!memory) return true;
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT& r = item->rcItem;
  // Centres the picture in the row: one 16 high in a row of 24 starts 4 pixels down. A picture
  // taller than the row starts at its top.
  const int top = r.top + std::max(0, int(r.bottom - r.top - size.bmHeight) / 2);
  // AC_SRC_ALPHA expects colours already multiplied by alpha, which is how SetItemBitmap stores
  // them.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(item->hDC, r.left, top, size.bmWidth, size.bmHeight, memory, 0, 0, size.bmWidth, size.bmHeight,
                blend);
  // The bitmap has to leave the DC, since the registry may later delete it and a bitmap still
  // selected cannot be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  return true;
}

// Submenus come first, and they are found by walking the menu, so this must run before
// DestroyMenu. Entries left behind would stay under a handle value that the system may give to a
// new menu.
void ReleaseMenuItemPictures(MenuHandle menu) {
  HMENU handle = reinterpret_cast<HMENU>(menu);
  if (!handle) return;
  for (int i = 0; i < GetMenuItemCount(handle); ++i)
    if (HMENU sub = GetSubMenu(handle, i)) ReleaseMenuItemPictures(sub);
  for (auto it = g_itemPictures.begin(); it != g_itemPictures.end();) {
    if (it->first.first == handle) {
      DeleteObject(it->second);
      it = g_itemPictures.erase(it);
    } else {
      ++it;
    }
  }
}

std::int32_t cMenuTracker::Track(MenuHandle menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                                 WindowHandle owner) {
  // A tip's delay started by the pointer on the button that opens the menu still runs in
  // the menu's loop (under Wine it then shows that button's tip over the menu, deaf to
  // TTM_ACTIVATE): the thread's tips are hidden, off and their timers wait till it closes.
  std::vector<HWND> tips;
  EnumThreadWindows(GetCurrentThreadId(), CollectToolTip, reinterpret_cast<LPARAM>(&tips));
  for (HWND tip : tips) {
    SendMessageW(tip, TTM_POP, 0, 0);
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    SetWindowSubclass(tip, TipWhileMenuOpen, kMenuOpenSubclass, 0);
  }
  // The result depends on the flags: with TPM_RETURNCMD it is the chosen command, or 0 when the
  // menu was cancelled; without it, just success or failure.
  const std::int32_t chosen = TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
  // The menu's modal loop dispatches messages, so a tip may have been destroyed in the meantime
  // and is checked before it is touched.
  for (HWND tip : tips)
    if (IsWindow(tip)) {
      RemoveWindowSubclass(tip, TipWhileMenuOpen, kMenuOpenSubclass);
      SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    }
  return chosen;
}

cMenuTracker* GetMenuTracker() { return g_tracker; }
void SetMenuTracker(cMenuTracker* tracker) { g_tracker = tracker ? tracker : &g_defaultTracker; }

cMenu::~cMenu() {
  if (owns && handle) {
    // The pictures go first, while the submenu handles can still be read from the menu.
    ReleaseMenuItemPictures(handle);
    DestroyMenu(handle);
  }
  handle = nullptr;
}

void cMenu::UpdateCommandUI(cWindow* target) { UpdateMenuCommandStates(handle, target); }

bool cMenu::Load(std::int32_t menuId, cIconInfoSet* icons, const cLanguage* texts, const cAcceleratorTable* keys,
                 cSubMenuNumbers* numbers) {
  if (owns && handle) DestroyMenu(handle);
  // Cleared before loading, so that a failed load leaves an empty wrapper with nothing for the
  // destructor to destroy.
  handle = nullptr;
  owns = 0;
  const wchar_t* name = MAKEINTRESOURCEW(menuId);
  HMODULE language = LanguageModule();
  if (language && FindResourceW(language, name, reinterpret_cast<LPCWSTR>(RT_MENU))) {
    handle = LoadMenuW(language, name);
  } else {
    handle = LoadMenuW(MainModule(), name);
  }
  if (!handle) return false;
  owns = 1;
  if (icons) SetItemImages(icons);
  if (texts) SetItemTexts(texts, keys, numbers);
  return true;
}

namespace {

// What captioning an item reads of it: its command, submenu, type and data.
bool ReadItem(HMENU menu, int position, MENUITEMINFOW& item) {
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_DATA;
  return GetMenuItemInfoW(menu, UINT(position), TRUE, &item) != FALSE;
}

// The item's caption from the text number, its type and data kept as SetItemTexts leaves them.
void WriteItemText(HMENU menu, int position, const MENUITEMINFOW& item, std::int32_t number,
                   const cAcceleratorTable* keys) {
  Container::cWideString text;
  MENUITEMINFOW write{};
  write.cbSize = sizeof(write);
  write.fType = item.fType;
  // A submenu keeps its item data, while a command item or separator has it reset to zero.
  write.dwItemData = item.hSubMenu ? item.dwItemData : 0;
  if (GetUITextWithShortcut(number, text, keys)) {
    write.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_DATA;
    write.dwTypeData = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text.c_str()));
  } else {
    // With MIIM_STRING left out of the mask, an item without a UI text keeps the caption it has.
    write.fMask = MIIM_FTYPE | MIIM_DATA;
  }
  SetMenuItemInfoW(menu, UINT(position), TRUE, &write);
}

}  // namespace

std::int32_t cMenu::SetItemTexts(const cLanguage* texts, const cAcceleratorTable* keys, cSubMenuNumbers* numbers) {
  if (!handle || !texts) return 0;
  int position = 0;
  for (; position < GetMenuItemCount(handle); ++position) {
    MENUITEMINFOW item{};
    // An item that cannot be read is skipped but still counted in the result, which is the number
    // of positions and not of captions written.
    if (!ReadItem(handle, position, item)) continue;
    std::int32_t number;
    if (item.hSubMenu) {
      cMenu sub(item.hSubMenu, false);
      // The submenu's items are captioned before its own name is looked up, so they get their
      // texts even if that name is unknown.
      sub.SetItemTexts(texts, keys, numbers);
      wchar_t caption[257] = {};
      MENUITEMINFOW read{};
      read.cbSize = sizeof(read);
      read.fMask = MIIM_STRING;
      read.dwTypeData = caption;
      // One less than the zeroed buffer, so the caption stays terminated however long it is.
      read.cch = 256;
      GetMenuItemInfoW(handle, UINT(position), TRUE, &read);
      // The symbolic name must be read before WriteItemText replaces it with the UI text; after
      // that only the recorded number leads back to the text.
      number = texts->GetNumber(reinterpret_cast<const char16_t*>(caption));
      // Unknown names (-1) too: their items are captioned again all the same.
      if (numbers) (*numbers)[item.hSubMenu] = number;
      if (number == -1) continue;
    } else if (item.fType & MFT_SEPARATOR) {
      number = 0;
    } else {
      number = std::int32_t(item.wID);
      // Command ids from 0x80000000 up turn negative in the cast and keep their captions.
      if (number < 0) continue;
    }
    WriteItemText(handle, position, item, number, keys);
  }
  return position;
}

void cMenu::SetItemTextsAgain(const cSubMenuNumbers& numbers, const cAcceleratorTable* keys,
                              bool (*keep)(std::uint32_t command)) {
  if (!handle) return;
  for (int position = 0; position < GetMenuItemCount(handle); ++position) {
    MENUITEMINFOW item{};
    if (!ReadItem(handle, position, item)) continue;
    std::int32_t number;
    if (item.hSubMenu) {
      const auto found = numbers.find(item.hSubMenu);
      if (found == numbers.end()) continue;
      cMenu(item.hSubMenu, false).SetItemTextsAgain(numbers, keys, keep);
      number = found->second;
      // The submenu was recorded with an unknown name: its items have just been renewed, but its
      // own caption stays.
      if (number == -1) continue;
    } else if (item.fType & MFT_SEPARATOR) {
      number = 0;
    } else {
      // Only commands are offered to keep; separators and submenus never reach it.
      if (keep && keep(item.wID)) continue;
      number = std::int32_t(item.wID);
      if (number < 0) continue;
    }
    WriteItemText(handle, position, item, number, keys);
  }
}

namespace {

// A 32-bit top-down picture with premultiplied alpha for a menu item, blended over the row
// by its owner; null when it cannot be made.
HBITMAP NewItemPicture(int width, int height, void*& bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // The negative height puts the top row first in memory, and 32-bit rows need no padding, so
  // SetItemBitmap can fill the bits with one advancing pointer.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && !bits) DeleteObject(bitmap);
  return bits ? bitmap : nullptr;
}

// Gives the item its owner-drawn picture, kept in the registry for the owner to draw; the
// bitmap is deleted when the item does not take it.
bool KeepItemPicture(HMENU handle, int position, UINT command, HBITMAP bitmap) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_BITMAP;
  // Makes the system ask the menu's owner window to measure and draw the picture, through
  // WM_MEASUREITEM and WM_DRAWITEM.
  item.hbmpItem = HBMMENU_CALLBACK;
  if (!SetMenuItemInfoW(handle, UINT(position), TRUE, &item)) {
    DeleteObject(bitmap);
    return false;
  }
  // Looking up a new key creates a null entry, while an existing one gives up its old bitmap
  // first. Items of one menu with the same command share a single entry.
  HBITMAP& kept = g_itemPictures[{handle, command}];
  if (kept) DeleteObject(kept);
  kept = bitmap;
  return true;
}

}  // namespace

// Menus place an item's text right after its picture's width, and Wine's narrow check
// column lets a square picture touch the text: the picture carries its own gap.
constexpr int kMenuPictureGap = 6;

std::int32_t cMenu::SetItemImages(cIconInfoSet* icons) {
  if (!handle || !icons) return 0;
  const int checkWidth = GetSystemMetrics(SM_CXMENUCHECK), checkHeight = GetSystemMetrics(SM_CYMENUCHECK);
  // Rounds up to a multiple of 8: 13 becomes 16, 16 stays, 17 becomes 24. The height follows the
  // width, so the icon area is square.
  const int side = (checkWidth + 7) / 8 * 8;
  int position = 0;
  bool pictured = false;
  for (; position < GetMenuItemCount(handle); ++position) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
    if (!GetMenuItemInfoW(handle, UINT(position), TRUE, &item)) continue;
    if (item.hSubMenu) {
      cMenu sub(item.hSubMenu, false);
      sub.SetItemImages(icons);
      continue;
    }
    if ((item.fType & MFT_SEPARATOR) || item.wID == 0) continue;
    cIconInfo* info = icons->Find(std::int32_t(item.wID));
    // The icon set owns this picture and may have just added it as a scaled copy, so it is only
    // borrowed here.
    Painter::cPicture* icon = info ? info->GetPictureForSize(checkWidth, checkHeight) : nullptr;
    if (!icon || !icon->pixels) continue;
    Painter::cPicture picture, scaled;
    if (!picture.Create32(side + kMenuPictureGap, side) || !scaled.Create32(side, side)) continue;
    // Transparent round the icon, so that a highlighted row shows through.
    picture.Fill(0);
    scaled.Fill(0);
    scaled.StretchFrom(cRect(0, 0, side, side), *icon, cRect(0, 0, icon->width, icon->height), 2);
    // Copies the icon into the left square; with a side of 16 the picture is 22 wide, and columns
    // 16 to 21 stay transparent as the gap.
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) picture.SetPixel(cPoint{x, y}, scaled.GetPixel(x, y));
    if (SetItemBitmap(position, picture)) pictured = true;
  }
  // Blanks are added only where an icon was actually set. Each submenu decides for itself in its
  // own call, so a menu without icons keeps its plain layout.
  if (pictured) GiveBlankPictures(side + kMenuPictureGap, side);
  return position;
}

void cMenu::GiveBlankPictures(int width, int height) {
  for (int position = 0; position < GetMenuItemCount(handle); ++position) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_BITMAP;
    if (!GetMenuItemInfoW(handle, UINT(position), TRUE, &item)) continue;
    // Items that already have a bitmap keep it, which protects the icons SetItemImages has just
    // placed.
    if ((item.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) || item.hbmpItem) continue;
    void* bits = nullptr;
    HBITMAP bitmap = NewItemPicture(width, height, bits);
    if (!bitmap) continue;
    // All zero bits are fully transparent in premultiplied form, so the row shows through
    // unchanged.
    std::memset(bits, 0, std::size_t(width) * std::size_t(height) * 4);
    KeepItemPicture(handle, position, item.wID, bitmap);
  }
}

bool cMenu::SetItemBitmap(std::int32_t position, const Painter::cPicture& picture, const cRect* rect) {
  if (!handle || !picture.pixels) return false;
  const cRect source = rect ? *rect : cRect(0, 0, picture.width, picture.height);
  // The rectangle must be non-empty and lie wholly inside the picture, because the copy below
  // reads each of its pixels without further checks.
  if (source.Width() <= 0 || source.Height() <= 0 || source.left < 0 || source.top < 0 ||
      source.right > picture.width || source.bottom > picture.height)
    return false;
  void* bits = nullptr;
  HBITMAP bitmap = NewItemPicture(source.Width(), source.Height(), bits);
  if (!bitmap) return false;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (int y = source.top; y < source.bottom; ++y)
    for (int x = source.left; x < source.right; ++x) {
      const std::uint32_t c = picture.GetPixel(x, y), a = c >> 24;
      // Adding 127 before the division rounds to the nearest value: a channel of 200 at alpha 128
      // becomes 25727 / 255, which is 100.
      const auto premultiply = [a](std::uint32_t v) { return (v * a + 127) / 255; };
      *out++ = (a << 24) | (premultiply((c >> 16) & 0xFF) << 16) | (premultiply((c >> 8) & 0xFF) << 8) |
               premultiply(c & 0xFF);
    }
  GdiFlush();
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fMask = MIIM_ID | MIIM_SUBMENU;
  // Submenu items are refused. Up to here the bitmap belongs to this method and must be deleted on
  // failure; KeepItemPicture then takes it over whether or not it succeeds.
  if (!GetMenuItemInfoW(handle, UINT(position), TRUE, &item) || item.hSubMenu) {
    DeleteObject(bitmap);
    return false;
  }
  return KeepItemPicture(handle, position, item.wID, bitmap);
}

bool cMenu::InsertItem(std::int32_t position, std::uint32_t flags, std::int32_t command,
                       const cAcceleratorTable* keys) {
  if (!handle) return false;
  // The flags also decide what position means: without MF_BYPOSITION, InsertMenuW reads it as the
  // id of the command to insert before.
  if (flags & MF_SEPARATOR) return InsertMenuW(handle, UINT(position), flags, 0, L"") != 0;
  Container::cWideString text;
  if (!GetUITextWithShortcut(command, text, keys)) return false;
  // The command passes through UINT first, so that a negative value is not sign-extended when
  // widened to a 64-bit UINT_PTR.
  return InsertMenuW(handle, UINT(position), flags, UINT_PTR(UINT(command)),
                     reinterpret_cast<const wchar_t*>(text.c_str())) != 0;
}

bool cMenu::InsertPopupItem(std::int32_t position, std::int32_t textId, MenuHandle submenu) {
  if (!handle) return false;
  Container::cWideString text;
  if (!GetUITextWithShortcut(textId, text, nullptr)) return false;
  // Once inserted, the submenu belongs to this menu and is destroyed with it; on failure it stays
  // with the caller. A position of -1 appends at the end.
  return InsertMenuW(handle, UINT(position), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                     reinterpret_cast<const wchar_t*>(text.c_str())) != 0;
}

bool cMenu::AppendPopupItem(std::int32_t textId, MenuHandle submenu) {
  if (!handle) return false;
  Container::cWideString text;
  if (!GetUITextWithShortcut(textId, text, nullptr)) return false;
  // As with insertion, the submenu becomes this menu's to destroy only when the call succeeds.
  return AppendMenuW(handle, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                     reinterpret_cast<const wchar_t*>(text.c_str())) != 0;
}

MenuHandle cMenu::FindSubMenuOfCommand(std::int32_t command) const {
  const std::int32_t position = FindSubMenuPositionOfCommand(command);
  // A position equal to the item count means that nothing was found. The handle is tested first
  // because a null menu reports position 0.
  return handle && position < GetMenuItemCount(handle) ? GetSubMenu(handle, position) : nullptr;
}

// Looks one level down only. In a menu of three submenus, a command held by the second gives 1,
// and a command found in none gives 3.
std::int32_t cMenu::FindSubMenuPositionOfCommand(std::int32_t command) const {
  if (!handle) return 0;
  const int count = GetMenuItemCount(handle);
  for (int position = 0; position < count; ++position) {
    HMENU sub = GetSubMenu(handle, position);
    if (!sub) continue;
    const int items = GetMenuItemCount(sub);
    for (int i = 0; i < items; ++i) {
      if (GetMenuItemID(sub, i) == UINT(command)) return position;
    }
  }
  // GetMenuItemCount returns -1 for an invalid menu, which is reported as 0 here.
  return count < 0 ? 0 : count;
}

}  // namespace Window
