#pragma once
// What a dialog of the program needs around it in a test: the skin, the window classes,
// the English texts, the application's module and an owner window. The option dialog's
// fixture adds its control links and page table (option_dialog_fixture_win.h).
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/skin/skin.h"

class DialogWorld : public ::testing::Test {
 protected:
  // What the option dialog needs beyond the leaf dialogs.
  struct cExtras {
    std::int32_t fontHeight = 0;  // 0 keeps the skin's
    bool optionControls = false;  // the list box class, the control links and the identifier names
  };

  // The owner window at the rectangle with the style; a fatal failure when it cannot be made.
  void MakeDialogWorld(const cRect& ownerRect, std::uint32_t ownerStyle, const cExtras& extras) {
    skin.SetColors(nullptr);
    if (extras.fontHeight) skin.FontHeight = extras.fontHeight;
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    Window::cTreeWindow::RegisterClass();
    if (extras.optionControls) Window::cListBox::RegisterClass();
    Window::cToolWindow::RegisterClass();
    if (extras.optionControls) {
      Window::InstallControlLinks();
      language.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
    }
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    previousApp = Application::g_app;
    Application::g_app = &app;
    app.GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    ASSERT_TRUE(owner.Create(0, u"owner", ownerStyle, ownerRect, nullptr, 0, nullptr));
  }
  void TearDown() override {
    owner.Destroy();
    Application::g_app = previousApp;
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }

  Skin::cSkin skin;
  cLanguage language;
  Application::cWinApp* previousApp = nullptr;
  inline static Application::cWinApp app;
  Window::cWindow owner;
};
