#pragma once
// What the option dialog needs around it, for its tests and its bench: the skin, the
// window classes and control links, the English texts, the application's module, an
// owner window, an empty page table and an option host that reads one settings record.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialogs/option_dialog.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "settings/program_settings.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/skin/skin.h"

class OptionDialogFixture : public ::testing::Test {
 protected:
  // The owner window at the rectangle with the style; a fatal failure when it cannot be made.
  void MakeWorld(const cRect& ownerRect, std::uint32_t ownerStyle) {
    skin.SetColors(nullptr);
    skin.FontHeight = 16;
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    Window::cTreeWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::InstallControlLinks();
    language.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    previousApp = Application::g_app;
    Application::g_app = &app;
    app.GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    ASSERT_TRUE(owner.Create(0, u"owner", ownerStyle, ownerRect, nullptr, 0, nullptr));
    ResetOptionPageTable();
    OptionHost() = cOptionHost{};
    OptionHost().settings = &settings;
  }
  void TearDown() override {
    OptionHost() = cOptionHost{};
    ResetOptionPageTable();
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
  cProgramSettings settings;
};
