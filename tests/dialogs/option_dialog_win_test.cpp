// The option dialog from the program's own templates, run modally with the test's
// steps done from a timer inside its loop: the start page, Apply / OK / Cancel, and
// the Program, Skin and View pages read back through the settings record.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/program_settings.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_model.h"
#include "dialogs/option_pages.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/skin/skin.h"

namespace {

std::u16string Str(const Container::cWideString& s) { return std::u16string(s.View()); }

std::u16string Current(Window::cComboBox& box) {
  Container::cWideString text;
  if (!box.GetItemText(box.GetCurSel(), text)) return u"<none>";
  return Str(text);
}

// The item of the combo box with the text, chosen as the user does: current item, then
// the box's notification to its page.
void Choose(Window::cComboBox& box, const char16_t* text) {
  for (std::int64_t i = 0; i < box.GetList().GetItemCount(); ++i) {
    Container::cWideString item;
    box.GetItemText(i, item);
    if (Str(item) != text) continue;
    SendMessageW(box.GetHandle(), CB_SETCURSEL, WPARAM(i), 0);
    box.SetCurSel(i);
    SendMessageW(GetParent(box.GetHandle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box.GetHandle()), 0),
                 LPARAM(box.GetHandle()));
    return;
  }
  ADD_FAILURE() << "no item " << std::string(text, text + std::char_traits<char16_t>::length(text));
}

// A press and release in the middle of the control.
void Click(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(control, WM_LBUTTONUP, 0, at);
}

void Command(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

bool Shown(Window::cWindow* window) { return window && window->GetHandle() && IsWindowVisible(window->GetHandle()); }

cMvOptionDialog* g_dialog = nullptr;
std::function<void(cMvOptionDialog&)> g_inside;
bool g_ran = false;

void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!g_dialog || !g_dialog->GetHandle() || !IsWindowVisible(g_dialog->GetHandle()) || g_ran) return;
  KillTimer(nullptr, timer);
  g_ran = true;
  g_inside(*g_dialog);
}

class cCountingPage : public Window::cOptionPanel {
 public:
  void Apply() override { SetChanged(false); }
};

class OptionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    ASSERT_TRUE(owner.Create(0, u"owner", WS_OVERLAPPEDWINDOW, cRect(0, 0, 800, 600), nullptr, 0, nullptr));
    ResetOptionPageTable();
    cOptionHost& host = OptionHost();
    host = cOptionHost{};
    host.settings = &settings;
    host.listLanguages = [this](Container::cStringList& names) {
      for (const char16_t* name : languages) names.Add(name);
    };
    host.loadLanguage = [this](bool flag, const char16_t* name) {
      loads.push_back(std::u16string(flag ? u"system:" : u"") + name);
    };
    host.applySkin = [this] {
      applied.push_back("skin");
      appliedFace = settings.face;
    };
    host.applyView = [this] { applied.push_back("view"); };
    host.editColor = [this](std::uint32_t& color, Window::cWindow*) {
      ++colorDialogs;
      if (!colorAnswer) return false;
      color = colorAnswer;
      return true;
    };
    host.showMessage = [this](Window::cWindow*, const char16_t* text, const char16_t*) { messages.push_back(text); };
  }
  void TearDown() override {
    OptionHost() = cOptionHost{};
    ResetOptionPageTable();
    owner.Destroy();
    Application::g_app = previousApp;
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }

  // Runs the dialog modally with the steps done inside its loop; its result.
  std::intptr_t Run(std::function<void(cMvOptionDialog&)> inside, std::int32_t startPage = 0) {
    cMvOptionDialog dialog;
    dialog.forcedPageTemplate = startPage;
    g_dialog = &dialog;
    g_inside = std::move(inside);
    g_ran = false;
    SetTimer(nullptr, 0, 10, InsideTheDialog);
    const std::intptr_t result = dialog.DoModal(IDD_OPTION, &owner);
    EXPECT_GT(result, 0) << "GetLastError " << GetLastError();
    g_dialog = nullptr;
    EXPECT_TRUE(g_ran);
    return result;
  }

  Skin::cSkin skin;
  cLanguage language;
  Application::cWinApp* previousApp = nullptr;
  inline static Application::cWinApp app;
  Window::cWindow owner;
  cProgramSettings settings;
  std::vector<const char16_t*> languages{u"english", u"Deutsch", u"\uD55C\uAD6D\uC5B4"};
  std::vector<std::u16string> loads;
  std::vector<std::string> applied;
  std::uint32_t appliedFace = 0;
  std::uint32_t colorAnswer = 0;
  int colorDialogs = 0;
  std::vector<std::u16string> messages;
};

std::vector<std::u16string> Names(cMvOptionDialog& dialog) {
  std::vector<std::u16string> names;
  for (const auto& item : dialog.GetTree().GetRoot()->children) names.push_back(Str(item->text));
  return names;
}

TEST_F(OptionDialogTest, PagesWithoutTemplateAreLeftOutAndTheStartPageFollowsCurrentPage) {
  // Every unbuilt row gets a page; their templates are not in the program yet.
  for (std::int32_t id : {IDD_OPTION_DOCUMENT, IDD_OPTION_FORMAT, IDD_OPTION_BACKGROUND, IDD_OPTION_QUICK_MASK,
                          IDD_OPTION_SLIDESHOW, IDD_OPTION_SCREEN_CAPTURE})
    ASSERT_TRUE(SetOptionPageMaker(id, [] { return std::make_unique<cCountingPage>(); }));
  EXPECT_FALSE(SetOptionPageMaker(IDD_OPTION_SNS, nullptr)) << "the account page is no row";

  struct cCase {
    std::int64_t stored;
    std::int32_t forced;
    std::int32_t expectedTemplate;
    std::int64_t storedAfter;
  } cases[] = {{0, 0, IDD_OPTION_PROGRAM, 0}, {1, 0, IDD_OPTION_SKIN, 1},   {2, 0, IDD_OPTION_VIEW, 2},
               {3, 0, IDD_OPTION_PROGRAM, 0}, {-1, 0, IDD_OPTION_PROGRAM, 0}, {std::int64_t(1) << 40, 0, IDD_OPTION_PROGRAM, 0},
               {0, IDD_OPTION_VIEW, IDD_OPTION_VIEW, 2}, {1, IDD_OPTION_SLIDESHOW, IDD_OPTION_SKIN, 1}};
  for (const cCase& c : cases) {
    settings.currentPage = c.stored;
    Run([&](cMvOptionDialog& d) {
      EXPECT_EQ(Names(d), (std::vector<std::u16string>{u"Program", u"Skin", u"View"}));
      for (Window::cOptionPanel* page : d.ListedPages())
        EXPECT_EQ(Shown(page), page == d.FindPage(c.expectedTemplate)) << "stored " << c.stored;
      EXPECT_EQ(d.FindPage(IDD_OPTION_SNS)->GetHandle(), nullptr) << "never listed nor made";
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)));
      Command(d.GetHandle(), IDCANCEL);
    }, c.forced);
    EXPECT_EQ(settings.currentPage, c.storedAfter) << "stored " << c.stored;
  }
}

TEST_F(OptionDialogTest, TreeClicksSwitchPagesAndClosingStoresTheSelectedIndex) {
  settings.currentPage = 0;
  Run([&](cMvOptionDialog& d) {
    Window::cTreeWindow& tree = d.GetTree();
    Window::cTreeItem* view = tree.GetRoot()->children[2].get();
    const cRect row = tree.GetItemRect(view);
    const LPARAM at = MAKELPARAM(20, (row.top + row.bottom) / 2);
    SendMessageW(tree.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tree.GetHandle(), WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(Shown(d.FindPage(IDD_OPTION_VIEW)));
    EXPECT_FALSE(Shown(d.FindPage(IDD_OPTION_PROGRAM)));
    Command(d.GetHandle(), IDCANCEL);
  });
  EXPECT_EQ(settings.currentPage, 2);
}

TEST_F(OptionDialogTest, ApplyRunsChangedPagesInListOrderOkAddsNothingCancelNothing) {
  const std::uint32_t shownFace = skin.SkinColors[Skin::FaceColor];
  const std::intptr_t result = Run([&](cMvOptionDialog& d) {
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    auto* skinPage = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    ASSERT_TRUE(view && skinPage);
    // The view page first, then the skin page: applied in list order all the same.
    Click(view->zoomWheel.GetHandle());
    Choose(skinPage->presetList, u"Gray");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)));
    EXPECT_EQ(skin.SkinColors[Skin::FaceColor], shownFace) << "the application skin stays until Apply";
    EXPECT_TRUE(applied.empty());
    Command(d.GetHandle(), IDC_APPLY);
    EXPECT_EQ(applied, (std::vector<std::string>{"skin", "view"}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)));
    EXPECT_FALSE(view->IsChanged());
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(applied, (std::vector<std::string>{"skin", "view"})) << "OK applied nothing more";
  EXPECT_EQ(appliedFace, 0xFFC8C8C8u);
  EXPECT_TRUE(settings.zoomWheel);

  // Cancel: nothing applied, but a colour chosen in a list is already stored.
  applied.clear();
  const cProgramSettings before;
  EXPECT_EQ(Run([&](cMvOptionDialog& d) {
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    Click(view->gridSnap.GetHandle());
    Choose(view->colorLists[cViewOptionPage::Guide], u"Red");
    Command(d.GetHandle(), IDCANCEL);
  }), IDCANCEL);
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(settings.guideColor, 0xFFFF0000u);
  EXPECT_EQ(settings.gridSnap, before.gridSnap);
}

TEST_F(OptionDialogTest, ProgramPageListsSortedSelectsAndReloadsOnlyOnChange) {
  settings.displayLanguageFileName = u"";
  settings.useSystemDisplayLanguage = true;
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    ASSERT_NE(page, nullptr);
    std::vector<std::u16string> items;
    for (std::int64_t i = 0; i < page->languageList.GetList().GetItemCount(); ++i) {
      Container::cWideString text;
      page->languageList.GetItemText(i, text);
      items.push_back(Str(text));
    }
    EXPECT_EQ(items, (std::vector<std::u16string>{u"Deutsch", u"english", u"\uD55C\uAD6D\uC5B4"}));
    EXPECT_EQ(Current(page->languageList), u"Deutsch") << "an empty name selects the first";
    EXPECT_EQ(page->systemLanguageCheck.GetCheck(), 1);
    EXPECT_EQ(Current(page->initialScreenList), u"Home");
    Choose(page->initialScreenList, u"Batch Process");
    Command(d.GetHandle(), IDC_APPLY);
    EXPECT_EQ(loads, (std::vector<std::u16string>{u"system:Deutsch"}));
    // Choosing a language unchecks the system box.
    Choose(page->languageList, u"english");
    EXPECT_EQ(page->systemLanguageCheck.GetCheck(), 0);
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(loads, (std::vector<std::u16string>{u"system:Deutsch", u"english"}));
  EXPECT_EQ(Str(settings.displayLanguageFileName), u"english");
  EXPECT_FALSE(settings.useSystemDisplayLanguage);
  EXPECT_EQ(settings.initialScreen, 2);

  // The same name and flag: no reload.
  loads.clear();
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    EXPECT_EQ(Current(page->languageList), u"english");
    Choose(page->initialScreenList, u"Browse");
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(settings.initialScreen, 1);

  // A stored language whose file is gone: no current item, the new screen is stored.
  settings.displayLanguageFileName = u"Removed";
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    EXPECT_EQ(page->languageList.GetCurSel(), -1);
    Choose(page->initialScreenList, u"Home");
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(settings.initialScreen, 0);
  EXPECT_EQ(Str(settings.displayLanguageFileName), u"Removed");
}

TEST_F(OptionDialogTest, CheckGrammarShowsOkOrTheParsersError) {
  std::u16string text;
  OptionHost().readLanguageText = [&](const char16_t* name, Container::cWideString& out) {
    if (std::u16string(name) == u"\uD55C\uAD6D\uC5B4") return false;  // unreadable
    out = text.c_str();
    return true;
  };
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    Choose(page->languageList, u"Deutsch");
    text = u"IDS_OK\t\"Gut\"\r\nIDS_HOME\t\"Start\"\r\n";
    Command(page->GetHandle(), IDC_CHECK_GRAMMAR);
    text = u"IDS_OK\r\nIDS_HOME\t\"Start\"\r\n";
    Command(page->GetHandle(), IDC_CHECK_GRAMMAR);
    Choose(page->languageList, u"\uD55C\uAD6D\uC5B4");
    Command(page->GetHandle(), IDC_CHECK_GRAMMAR);
    Command(d.GetHandle(), IDCANCEL);
  });
  ASSERT_EQ(messages.size(), 2u) << "an unreadable language shows nothing";
  EXPECT_EQ(messages[0], u"OK");
  Container::cWideString expected;
  cLanguage parser;
  parser.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  parser.LoadText(u"IDS_OK\r\nIDS_HOME\t\"Start\"\r\n", &expected);
  EXPECT_FALSE(expected.View().empty());
  EXPECT_EQ(messages[1], Str(expected));
}

TEST_F(OptionDialogTest, SkinPagePresetsRecolourOnlyThePreview) {
  settings.currentPage = 1;
  const std::uint32_t shownFace = skin.SkinColors[Skin::FaceColor];
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Current(page->presetList), u"Silver - Cornflower Blue");
    EXPECT_TRUE(Shown(&page->preview));
    Choose(page->presetList, u"Gray");
    EXPECT_EQ(page->faceBox.color, 0xFFC8C8C8u);
    EXPECT_EQ(page->selectedBox_.color, 0xFF909090u);
    EXPECT_EQ(page->captionBox.color, 0xFF3C3C3Cu);
    EXPECT_EQ(page->controlLineBox.color, 0xFF0066CCu);
    ASSERT_NE(page->privateSkin, nullptr);
    EXPECT_EQ(page->privateSkin->SkinColors[Skin::FaceColor], 0xFFC8C8C8u);
    EXPECT_EQ(page->preview.GetSkin(), page->privateSkin.get());
    EXPECT_EQ(skin.SkinColors[Skin::FaceColor], shownFace);
    EXPECT_EQ(settings.face, 0xFFEAEAEAu) << "written only in Apply";

    // A colour box: the dialog's answer is taken; the preset keeps its name.
    colorAnswer = 0xFF123456u;
    Click(page->captionBox.GetHandle());
    EXPECT_EQ(colorDialogs, 1);
    EXPECT_EQ(page->captionBox.color, 0xFF123456u);
    EXPECT_EQ(page->caption, 0xFF123456u);
    EXPECT_EQ(Current(page->presetList), u"Gray");
    // The colour dialog cancelled: nothing changes.
    colorAnswer = 0;
    Click(page->faceBox.GetHandle());
    EXPECT_EQ(colorDialogs, 2);
    EXPECT_EQ(page->face, 0xFFC8C8C8u);
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(settings.face, 0xFFC8C8C8u);
  EXPECT_EQ(settings.selectedBack, 0xFF909090u);
  EXPECT_EQ(settings.caption, 0xFF123456u);
  EXPECT_EQ(settings.controlLine, 0xFF0066CCu);
  EXPECT_FALSE(settings.useSysColor);

  // Colours of no preset: none selected, the boxes show them; the system box and back.
  settings.useSysColor = true;
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    EXPECT_EQ(page->presetList.GetCurSel(), -1);
    EXPECT_EQ(page->captionBox.color, 0xFF123456u);
    EXPECT_EQ(page->systemColorCheck.GetCheck(), 1);
    Click(page->systemColorCheck.GetHandle());
    EXPECT_EQ(page->systemColorCheck.GetCheck(), 0);
    // No preset current: the working colours stay.
    EXPECT_EQ(page->caption, 0xFF123456u);
    EXPECT_EQ(page->privateSkin->SkinColors[Skin::FaceColor], 0xFFC8C8C8u);
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_FALSE(settings.useSysColor);
  EXPECT_EQ(settings.caption, 0xFF123456u);
}

TEST_F(OptionDialogTest, ViewPageListsColoursFlagsDefaultsAndRanges) {
  settings.currentPage = 2;
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    ASSERT_NE(page, nullptr);
    using V = cViewOptionPage;
    EXPECT_EQ(Current(page->colorLists[V::Outside]), u"Back Black");
    EXPECT_EQ(Current(page->colorLists[V::Grid]), u"Custom");
    EXPECT_EQ(Current(page->colorLists[V::Guide]), u"Yellow");
    EXPECT_EQ(Current(page->colorLists[V::Thumbnail]), u"Back Black");
    EXPECT_TRUE(settings.guideReverseColor);
    EXPECT_EQ(page->colorBoxes[V::Grid].color, 0xFFCCCCCCu);
    EXPECT_FALSE(IsWindowEnabled(page->mouseRelative.GetHandle()));

    Choose(page->colorLists[V::Guide], u"Invert Color");
    EXPECT_EQ(settings.guideColor, 0u);
    EXPECT_TRUE(settings.guideReverseColor);
    settings.guideReverseColor = false;
    Choose(page->colorLists[V::Guide], u"Invert Color");
    EXPECT_TRUE(settings.guideReverseColor) << "set again by the choice";
    Choose(page->colorLists[V::Guide], u"Red");
    EXPECT_EQ(settings.guideColor, 0xFFFF0000u);
    EXPECT_FALSE(settings.guideReverseColor);
    EXPECT_EQ(page->colorBoxes[V::Guide].color, 0xFFFF0000u);
    Choose(page->colorLists[V::Thumbnail], u"Invert Color");
    EXPECT_TRUE(settings.thumbnailReverseColor);
    EXPECT_EQ(settings.thumbnailColor, 0u);

    Choose(page->colorLists[V::Outside], u"White");
    EXPECT_EQ(settings.outsideColor, 0xFFFFFFFFu);
    for (const auto& [name, color] : {std::pair{u"Lights Almon", 0xFFFFA07Au}, {u"Chart Reuse", 0xFF7FFF00u},
                                      {u"Paletur Quoise", 0xFFAFEEEEu}, {u"Tomato", 0xFFFD6347u}}) {
      Choose(page->colorLists[V::Grid], name);
      EXPECT_EQ(settings.gridColor, color);
    }
    // Default: the factory colour, the first entry of it ("Custom" for the grid's).
    Click(GetDlgItem(page->GetHandle(), IDC_COLOR_GRID_DEFAULT));
    EXPECT_EQ(settings.gridColor, 0xFFCCCCCCu);
    EXPECT_EQ(Current(page->colorLists[V::Grid]), u"Custom");

    // "Custom" opens the colour dialog at the stored colour; its answer is stored.
    colorAnswer = 0xFF123456u;
    Choose(page->colorLists[V::Outside], u"Custom");
    EXPECT_EQ(settings.outsideColor, 0xFF123456u);
    EXPECT_EQ(page->colorBoxes[V::Outside].color, 0xFF123456u);
    // A colour box: notification 2, the lists follow; "Custom" cancelled keeps it.
    colorAnswer = 0xFF00FFFFu;
    Click(page->colorBoxes[V::Outside].GetHandle());
    EXPECT_EQ(settings.outsideColor, 0xFF00FFFFu);
    EXPECT_EQ(Current(page->colorLists[V::Outside]), u"Cyan");
    colorAnswer = 0;
    Click(page->colorBoxes[V::Outside].GetHandle());
    EXPECT_EQ(settings.outsideColor, 0xFF00FFFFu);

    // The number edits keep their ranges.
    for (const auto& [box, typed, kept] : {std::tuple{&page->gridSize, L"0", 1}, {&page->gridSize, L"1025", 1024},
                                          {&page->gridDivision, L"0", 1}, {&page->gridDivision, L"101", 100},
                                          {&page->gridSize, L"37", 37}}) {
      SetWindowTextW(box->GetHandle(), typed);
      EXPECT_EQ(box->intValue, kept) << typed;
    }
    Choose(page->colorLists[V::Outside], u"White");
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(settings.gridSizeNew, 37);
  EXPECT_EQ(settings.gridDivision, 100);
  // Reopened: "White", not "Custom".
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    EXPECT_EQ(Current(page->colorLists[cViewOptionPage::Outside]), u"White");
    EXPECT_EQ(page->gridSize.intValue, 37);
    Command(d.GetHandle(), IDCANCEL);
  });
}

}  // namespace
