// Menus from a test resource: loading by module, captions from the UI texts with
// shortcuts, icons, insertion, finding submenus and the state pull.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/application.h"
#include "foundation/text_table.h"
#include "raster/picture.h"
#include "test_skin_win.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/window_toolkit_win.h"

using Window::cMenu;
using Window::cWindow;

namespace {

// Must match the id of the menu resource linked into the test program, which is loaded through the
// module handle of the running executable.
constexpr int kMenu = 50100;

struct cRow {
  std::uint32_t id;
  const char16_t* text;
};
struct cName {
  const char16_t* name;
  std::uint32_t id;
};
// Parts are divided by a bar character, and menus show only the first one. The ampersand stays in
// the caption, where the system uses it to mark the access key.
const cRow kTexts[] = {
    {1078, u"&File"},
    {1093, u"&Open...|Open an image.|Open"},
    {1085, u"&Undo|Undo the last action.|Undo"},
    {50121, u"Pl&ain"},
};
// Items in the menu resource carry such names as their text, and this table leads from the name to
// the id whose text replaces it.
const cName kNames[] = {{u"ID_FILE", 1078}, {u"ID_FILE_OPEN", 1093}};

// Looks the item up by position, so it also works for popups and separators. The buffer starts
// zeroed and cch leaves room for the terminator, so a query that fails gives an empty string.
std::u16string Caption(HMENU menu, int position) {
  wchar_t text[256] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 255;
  GetMenuItemInfoW(menu, UINT(position), TRUE, &info);
  return reinterpret_cast<const char16_t*>(text);
}

class cStates : public cWindow {
 public:
  // Notes the order in which ids are offered and gives two of them a state that can be read back
  // from the menu: 1085 is disabled and 1093 is checked.
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    offered.push_back(modifier->id);
    modifier->Enable(modifier->id != 1085);
    modifier->Check(modifier->id == 1093);
    return true;
  }
  std::vector<std::int32_t> offered;
};

class MenuTest : public ::testing::Test {
 protected:
  static Application::cWinApp& App() {
    static Application::cWinApp app;
    return app;
  }
  // The texts and names are loaded before the global pointer is set to this fixture's language.
  // The single accelerator, Ctrl+O for 1093, is what the caption tests expect to see after the tab
  // character.
  void SetUp() override {
    language.LoadFallbackTable(kTexts, std::size(kTexts));
    language.BuildNameTable(kNames, std::size(kNames));
    g_language = &language;
    const cAccelEntry entries[] = {{kAccelVirtKey | kAccelControl, 'O', 1093}};
    keys.Assign(entries, 1);
    Window::InitWindowToolkit(App(), nullptr, nullptr, 0);
    Modules(GetModuleHandleW(nullptr), nullptr);
  }
  // The global would otherwise point to a language object that is destroyed with the fixture.
  void TearDown() override {
    Modules(nullptr, nullptr);
    g_language = nullptr;
  }
  // The second module is searched for a menu before the first. SetUp passes null for it, so the
  // tests load from the executable unless they set other modules.
  static void Modules(HMODULE executable, HMODULE language) {
    App().GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(executable), false);
    App().GetResourceModule().Attach(reinterpret_cast<Application::ModuleHandle>(language), false);
  }

  cLanguage language;
  cAcceleratorTable keys;
};

}  // namespace

TEST_F(MenuTest, LoadsFromTheLanguageModuleFirst) {
  // This library is loaded in every Win32 process and has no menu with the test's id, so it serves
  // as the module in which the search fails.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  ASSERT_NE(kernel, nullptr);
  cMenu menu;
  // Only the language module has the menu: it is taken from there.
  Modules(kernel, GetModuleHandleW(nullptr));
  EXPECT_TRUE(menu.Load(kMenu, nullptr, nullptr, nullptr));
  EXPECT_EQ(menu.owns, 1);
  // The language module lacks it: the program's is taken.
  Modules(GetModuleHandleW(nullptr), kernel);
  EXPECT_TRUE(menu.Load(kMenu, nullptr, nullptr, nullptr));
  // Neither has it.
  Modules(kernel, kernel);
  EXPECT_FALSE(menu.Load(kMenu, nullptr, nullptr, nullptr));
  // The same object held a menu from the load before, so a failed load must also clear the handle.
  EXPECT_EQ(menu.handle, nullptr);
}

TEST_F(MenuTest, CaptionsComeFromTheTextsWithShortcuts) {
  cMenu menu;
  ASSERT_TRUE(menu.Load(kMenu, nullptr, &language, &keys));
  EXPECT_EQ(Caption(menu.handle, 0), u"&File");
  EXPECT_EQ(Caption(menu.handle, 1), u"UNKNOWN_NAME");  // an unknown name stays
  HMENU file = GetSubMenu(menu.handle, 0);
  EXPECT_EQ(Caption(file, 0), u"&Open...\tCtrl+O");
  EXPECT_EQ(Caption(file, 2), u"&Undo");
  EXPECT_EQ(Caption(file, 3), u"ID_NO_SUCH_NAME");
  EXPECT_EQ(Caption(GetSubMenu(menu.handle, 1), 0), u"Pl&ain");
  MENUITEMINFOW type{};
  type.cbSize = sizeof(type);
  type.fMask = MIIM_FTYPE;
  GetMenuItemInfoW(file, 1, TRUE, &type);
  EXPECT_TRUE(type.fType & MFT_SEPARATOR);
}

TEST_F(MenuTest, IconsGoBesideCommandItemsThatHaveOne) {
  Window::cIconInfoSet icons;
  const std::int32_t ids[] = {1093};
  Window::cIconStrip strip{1, 16, ids, 1, 4};
  // The fill value is opaque blue with alpha in the top byte, which is why the drawn pixel is
  // expected to be RGB(0, 0, 255).
  ASSERT_TRUE(icons.Load(&strip, 1, [](Painter::cPicture& picture, std::int32_t) {
    if (!picture.Create32(16, 16)) return false;
    picture.Fill(0xFF0000FFu);
    return true;
  }));
  cMenu menu;
  ASSERT_TRUE(menu.Load(kMenu, &icons, &language, &keys));
  HMENU file = GetSubMenu(menu.handle, 0);
  auto bitmap = [&](int position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(file, UINT(position), TRUE, &info);
    return info.hbmpItem;
  };
  // The owner draws the picture when the system asks (a plain bitmap would be drawn
  // inverted on the highlighted row).
  ASSERT_EQ(bitmap(0), HBMMENU_CALLBACK);
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.itemID = 1093;
  ASSERT_TRUE(Window::MeasureMenuItemPicture(&measure));
  // Rounds the check mark's width up to a multiple of 8: 15 gives 16, 16 stays 16, and 17 gives
  // 24.
  const int side = (GetSystemMetrics(SM_CXMENUCHECK) + 7) / 8 * 8;
  // The icon's square, and a gap before the text.
  EXPECT_EQ(int(measure.itemWidth), side + 6);
  EXPECT_EQ(int(measure.itemHeight), side);
  // An item without an icon in a menu with icons takes a clear picture of the same size,
  // so that the system widens its row as it does the others'; drawn, it leaves the row.
  EXPECT_EQ(bitmap(2), HBMMENU_CALLBACK);
  MEASUREITEMSTRUCT clear{};
  clear.CtlType = ODT_MENU;
  clear.itemID = GetMenuItemID(file, 2);
  ASSERT_TRUE(Window::MeasureMenuItemPicture(&clear));
  EXPECT_EQ(int(clear.itemWidth), side + 6);
  EXPECT_EQ(int(clear.itemHeight), side);
  // Drawn over a highlighted row: the icon's colour in the square, the row's own colour
  // in the gap, whether the row is highlighted or not.
  for (const COLORREF row : {RGB(51, 153, 255), RGB(240, 240, 240)}) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's device context, because a new memory context holds a monochrome
    // bitmap and a copy compatible with that would lose the colours being tested.
    HBITMAP target = CreateCompatibleBitmap(screen, side + 20, side + 4);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    HBRUSH brush = CreateSolidBrush(row);
    RECT all{0, 0, side + 20, side + 4};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = 1093;
    draw.itemState = ODS_SELECTED;
    draw.hwndItem = reinterpret_cast<HWND>(file);
    draw.hDC = dc;
    // Placed 2 pixels in from the bitmap's corner, so drawing that ignores the rectangle's origin
    // shifts the samples. The gap's middle is then at 2 + side + 3.
    draw.rcItem = RECT{2, 2, 2 + side + 6, 2 + side};
    EXPECT_TRUE(Window::DrawMenuItemPicture(&draw));
    EXPECT_EQ(GetPixel(dc, 2 + side / 2, 2 + side / 2), RGB(0, 0, 255)) << "the icon's colour";
    EXPECT_EQ(GetPixel(dc, 2 + side + 3, 2 + side / 2), row) << "the gap shows the row";
    // The row is painted afresh, or the blue left from the first drawing would hide what the clear
    // picture does.
    HBRUSH again = CreateSolidBrush(row);
    FillRect(dc, &all, again);
    DeleteObject(again);
    draw.itemID = GetMenuItemID(file, 2);
    EXPECT_TRUE(Window::DrawMenuItemPicture(&draw));
    EXPECT_EQ(GetPixel(dc, 2 + side / 2, 2 + side / 2), row) << "the clear picture shows the row";
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
  }
}

TEST_F(MenuTest, InsertsAndFindsSubmenus) {
  cMenu menu;
  ASSERT_TRUE(menu.Load(kMenu, nullptr, &language, &keys));
  EXPECT_EQ(menu.FindSubMenuPositionOfCommand(1085), 0);
  EXPECT_EQ(menu.FindSubMenuOfCommand(1085), GetSubMenu(menu.handle, 0));
  EXPECT_EQ(menu.FindSubMenuPositionOfCommand(50121), 1);
  // Only a second-level submenu holds it: the item count.
  EXPECT_EQ(menu.FindSubMenuPositionOfCommand(50120), 2);
  EXPECT_EQ(menu.FindSubMenuOfCommand(50120), nullptr);

  HMENU file = GetSubMenu(menu.handle, 0);
  cMenu wrapper(file, false);
  ASSERT_TRUE(wrapper.InsertItem(0, MF_BYPOSITION, 1093, &keys));
  EXPECT_EQ(Caption(file, 0), u"&Open...\tCtrl+O");
  ASSERT_TRUE(wrapper.InsertItem(1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  // The popup had four items, and the command and separator just inserted make six.
  EXPECT_EQ(GetMenuItemCount(file), 6);
  HMENU popup = CreatePopupMenu();
  ASSERT_TRUE(menu.AppendPopupItem(1078, popup));
  EXPECT_EQ(Caption(menu.handle, 2), u"&File");
  // Inserting at position 0 pushes the others along, so the file popup is no longer the first
  // item. The handle taken earlier still names it.
  ASSERT_TRUE(menu.InsertPopupItem(0, 1085, CreatePopupMenu()));
  EXPECT_EQ(Caption(menu.handle, 0), u"&Undo");
  // Without a text table there is no caption.
  g_language = nullptr;
  EXPECT_FALSE(wrapper.InsertItem(0, MF_BYPOSITION, 1093, nullptr));
}

TEST_F(MenuTest, APopupOffersOnlyItsCommandItems) {
  cWindow::RegisterClass();
  cStates target;
  ASSERT_TRUE(target.Create(0, u"", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr));
  cMenu menu;
  ASSERT_TRUE(menu.Load(kMenu, nullptr, &language, &keys));
  cMenu file(GetSubMenu(menu.handle, 0), false);
  file.UpdateCommandUI(&target);
  // The ids come in menu order, and the separator between them is not offered.
  EXPECT_EQ(target.offered, (std::vector<std::int32_t>{1093, 1085}));
  EXPECT_EQ(GetMenuState(file.handle, 1085, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  EXPECT_EQ(GetMenuState(file.handle, 1093, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  target.Destroy();
}

namespace {

class cCommands : public cWindow {
 public:
  // Keeps the notification code beside the id, since the code tells an accelerator from a menu
  // choice. Returning true marks the command as handled.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    commands.push_back({id, code});
    return true;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> commands;
};

}  // namespace

TEST(AcceleratorHandle, TranslatesMatchingKeysAndIsDestroyedOnce) {
  cWindow::RegisterClass();
  cCommands window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr));
  // Only FVIRTKEY is given, so the entry matches F5 without Ctrl, Shift or Alt.
  ACCEL accel[] = {{FVIRTKEY, VK_F5, 50140}};
  AcceleratorHandle handle = CreateAcceleratorTableW(accel, 1);
  ASSERT_NE(handle, nullptr);
  MSG message = {};
  message.hwnd = window.GetHandle();
  message.message = WM_KEYDOWN;
  message.wParam = VK_F5;
  message.lParam = 0x00000001;
  // The command is sent and not posted, so it is already recorded when the call returns and no
  // message loop is needed.
  EXPECT_TRUE(TranslateAcceleratorMessage(handle, window.GetHandle(), &message));
  ASSERT_EQ(window.commands.size(), 1u);
  EXPECT_EQ(window.commands[0].first, 50140u);
  EXPECT_EQ(window.commands[0].second, 1u);  // from an accelerator
  message.wParam = VK_F6;
  EXPECT_FALSE(TranslateAcceleratorMessage(handle, window.GetHandle(), &message));
  AcceleratorHandle none = nullptr;
  // A null handle is accepted by both functions: translating reports no match, and destroying it
  // does nothing that the test has to undo.
  EXPECT_FALSE(TranslateAcceleratorMessage(none, window.GetHandle(), &message));
  DestroyAcceleratorHandle(none);
  DestroyAcceleratorHandle(handle);
  EXPECT_NE(handle, nullptr);  // the member keeps its value
  window.Destroy();
}
