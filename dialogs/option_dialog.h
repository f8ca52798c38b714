#pragma once
// The option dialog (Tools > Options, F12): the page list on the left, the page area on
// the right, OK, Cancel and Apply. Its pages come from a table in list order; a row
// whose page is not built yet has no maker and is left out of the list, so the user
// never sees an empty page. The pages reach the program through the option host, which
// the program fills at start-up and tests fill with what they check.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/wide_string.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/option_dialog.h"

struct cProgramSettings;

// What the pages need of the program.
struct cOptionHost {
  // The settings record the pages read and write; without it the dialog does not open.
  cProgramSettings* settings = nullptr;
  // The available language names (files beside the program, then built-in ones).
  std::function<void(Container::cStringList& names)> listLanguages;
  // A language's text: the built-in resource of the name, else its file; false when
  // neither can be read.
  std::function<bool(const char16_t* name, Container::cWideString& text)> readLanguageText;
  // The language the command line started the program in when the stored setting does
  // not hold it (the name the language list shows for it); false when the stored setting
  // chose the running language, or a language was loaded since.
  std::function<bool(Container::cWideString& name)> commandLineLanguage;
  // Loads the language (flag and name) and lets the main window follow it.
  std::function<void(bool useSystemLanguage, const char16_t* name)> loadLanguage;
  // The stored skin colours become the application's skin.
  std::function<void()> applySkin;
  // The view settings reach the thumbnail panel and the open documents.
  std::function<void()> applyView;
  // The colour dialog over the owner, starting at the colour; true with the chosen
  // colour on OK.
  std::function<bool(std::uint32_t& color, Window::cWindow* owner)> editColor;
  // The photo service's account management (the account page's Manage button).
  std::function<void()> manageAccount;
  // A message box with an OK button; empty: the system's.
  std::function<void(Window::cWindow* owner, const char16_t* text, const char16_t* title)> showMessage;
  // The main frame's current tool colours (the slide show's "Background" and
  // "Foreground" choices); empty: black and white.
  std::function<void(std::uint32_t& background, std::uint32_t& foreground)> toolColors;
  // The system folder ("mspaint.exe" is looked for there) and the desktop folder;
  // empty: the system's.
  std::function<bool(Container::cWideString& folder)> systemFolder;
  std::function<bool(Container::cWideString& folder)> desktopFolder;
  // Opens a web address in the browser; empty: the shell's "open".
  std::function<void(const char16_t* url)> openUrl;
  // The document page: the recent-file list emptied and saved, the text tool's font
  // list refilled, and its Apply made visible (histories, recent list).
  std::function<void()> clearRecentFiles;
  std::function<void()> reloadFonts;
  std::function<void()> applyDocument;
  // The background page's Apply (crop shading, checkerboards, documents) and the
  // quick-mask page's (every open document's quick mask).
  std::function<void()> applyBackground;
  std::function<void()> applyQuickMask;
};
cOptionHost& OptionHost();

// One row of the page table: the page's template (its name is the template's text) and
// the maker of its page object; no maker: the page is not built and stays unlisted.
struct cOptionPageRow {
  std::int32_t templateId;
  std::function<std::unique_ptr<Window::cOptionPanel>()> make;
};
// The nine listed pages in list order: program, skin, document, save options, view,
// background, quick mask, slide show, screen capture. The program, skin and view rows
// have their makers from the start.
std::vector<cOptionPageRow>& OptionPageTable();
// Gives a row its maker (a later page, or a test page); false for a template not in
// the table.
bool SetOptionPageMaker(std::int32_t templateId, std::function<std::unique_ptr<Window::cOptionPanel>()> make);
// The table as it is at start-up (tests put it back with this).
void ResetOptionPageTable();

class cMvOptionDialog : public Window::cOptionDialog {
 public:
  // Makes the page objects of the table's rows that have a maker, and the account page.
  cMvOptionDialog();
  ~cMvOptionDialog() override;

  // Binds the list, the page frame and Apply, lists the pages in table order and opens
  // the start page. Only the start page's window is made before the dialog shows; the
  // others follow one at a time once it has painted, or at once when asked for.
  bool OnInitDialog() override;
  // Stores the selected list item's index (or -1) in CurrentPage, then destroys the pages.
  void OnDestroy() override;

  // The page to open whatever CurrentPage says (the slide show opens its own page);
  // 0: none.
  std::int32_t forcedPageTemplate = 0;

  // The page object of the template, or null; listed or not. A listed page gets its
  // window here if the open dialog has not made it yet, so a caller can use it at once.
  Window::cOptionPanel* FindPage(std::int32_t templateId);
  // The list's pages in list order (only those whose window was made).
  std::vector<Window::cOptionPanel*> ListedPages() const;
  // The list index of the selected item, or -1.
  std::int64_t SelectedIndex() const;
  Window::cTreeWindow& GetTree() { return m_tree; }

 private:
  struct cOwnedPage {
    std::int32_t templateId;
    std::unique_ptr<Window::cOptionPanel> page;
  };
  Window::cTreeWindow m_tree;
  std::vector<cOwnedPage> m_owned;
  // The photo-sharing account page: made with the others, never listed.
  std::unique_ptr<Window::cOptionPanel> m_accountPage;
};

// Runs the option dialog modally over the owner; startPage is the template of a page
// to open on (the slide show's), 0 for the one used last. The dialog's result (1 OK,
// 2 Cancel, -1 not shown).
std::intptr_t RunOptionDialog(Window::cWindow* owner, std::int32_t startPage = 0);
