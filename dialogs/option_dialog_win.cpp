#include <windows.h>

#include "dialogs/option_dialog.h"
#include "dialogs/option_model.h"
#include "dialogs/option_pages.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

template <class Page>
cOptionPageRow Row(std::int32_t templateId) {
  return {templateId, [] { return std::unique_ptr<Window::cOptionPanel>(new Page); }};
}

std::vector<cOptionPageRow> StartTable() {
  return {Row<cProgramOptionPage>(IDD_OPTION_PROGRAM),
          Row<cSkinOptionPage>(IDD_OPTION_SKIN),
          {IDD_OPTION_DOCUMENT, nullptr},
          {IDD_OPTION_FORMAT, nullptr},
          Row<cViewOptionPage>(IDD_OPTION_VIEW),
          {IDD_OPTION_BACKGROUND, nullptr},
          {IDD_OPTION_QUICK_MASK, nullptr},
          {IDD_OPTION_SLIDESHOW, nullptr},
          {IDD_OPTION_SCREEN_CAPTURE, nullptr}};
}

void Bind(Window::cWindow& control, HWND dialog, int id, std::uint32_t extra = 0) {
  if (HWND child = GetDlgItem(dialog, id)) control.Subclass(child, extra);
}

}  // namespace

cOptionHost& OptionHost() {
  static cOptionHost host;
  return host;
}

std::vector<cOptionPageRow>& OptionPageTable() {
  static std::vector<cOptionPageRow> table = StartTable();
  return table;
}

bool SetOptionPageMaker(std::int32_t templateId, std::function<std::unique_ptr<Window::cOptionPanel>()> make) {
  for (cOptionPageRow& row : OptionPageTable()) {
    if (row.templateId != templateId) continue;
    row.make = std::move(make);
    return true;
  }
  return false;
}

void ResetOptionPageTable() { OptionPageTable() = StartTable(); }

// --- the dialog ---

cMvOptionDialog::cMvOptionDialog() {
  for (const cOptionPageRow& row : OptionPageTable()) {
    if (!row.make) continue;
    if (std::unique_ptr<Window::cOptionPanel> page = row.make()) m_owned.push_back({row.templateId, std::move(page)});
  }
  m_accountPage = std::make_unique<cSNSOptionPage>();
}

// The pages go in the reverse order of their making.
cMvOptionDialog::~cMvOptionDialog() {
  m_accountPage.reset();
  while (!m_owned.empty()) m_owned.pop_back();
}

Window::cOptionPanel* cMvOptionDialog::FindPage(std::int32_t templateId) {
  for (const cOwnedPage& owned : m_owned) {
    if (owned.templateId != templateId) continue;
    MakePage(owned.page.get());
    return owned.page.get();
  }
  if (templateId == IDD_OPTION_SNS) return m_accountPage.get();
  return nullptr;
}

std::vector<Window::cOptionPanel*> cMvOptionDialog::ListedPages() const {
  std::vector<Window::cOptionPanel*> pages;
  for (const cPageEntry& entry : m_pages) pages.push_back(entry.page);
  return pages;
}

std::int64_t cMvOptionDialog::SelectedIndex() const {
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    auto* item = static_cast<Window::cTreeItem*>(m_pages[i].item);
    if (item != nullptr && item->IsSelected()) return std::int64_t(i);
  }
  return -1;
}

bool cMvOptionDialog::OnInitDialog() {
  // The template's page list is a placeholder; the tree window takes its place and id.
  if (HWND placeholder = GetDlgItem(m_handle, IDC_MENU)) {
    RECT r{};
    GetWindowRect(placeholder, &r);
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
    const DWORD style = DWORD(GetWindowLongW(placeholder, GWL_STYLE)) & (WS_TABSTOP | WS_BORDER);
    HWND after = GetWindow(placeholder, GW_HWNDPREV);
    DestroyWindow(placeholder);
    if (m_tree.Create(0, u"", WS_CHILD | WS_VISIBLE | style, cRect(r.left, r.top, r.right, r.bottom), m_handle,
                      IDC_MENU, nullptr))
      SetWindowPos(m_tree.GetHandle(), after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SetPageTree(m_tree.GetHandle() ? &m_tree : nullptr);
  Bind(GetPlaceholder(), m_handle, IDC_PANEL);
  Bind(GetApplyButton(), m_handle, IDC_APPLY);
  const bool answer = cOptionDialog::OnInitDialog();

  std::int64_t forced = -1;
  for (const cOwnedPage& owned : m_owned) {
    if (AddPageLater(owned.page.get(), owned.templateId) == nullptr) continue;
    if (owned.templateId == forcedPageTemplate) forced = std::int64_t(m_pages.size()) - 1;
  }
  if (!m_pages.empty()) {
    const cProgramSettings* settings = OptionHost().settings;
    const std::int64_t stored = settings ? settings->currentPage : 0;
    SelectPage(m_pages[OptionModel::ChooseStartPage(m_pages.size(), stored, forced)].page);
    MakePagesWhenIdle();
  }
  // Centred on the owner, as the other modal dialogs are.
  if (HWND owner = GetWindow(m_handle, GW_OWNER)) {
    RECT box{}, area{};
    GetWindowRect(m_handle, &box);
    GetWindowRect(owner, &area);
    SetWindowPos(m_handle, nullptr, (area.left + area.right - (box.right - box.left)) / 2,
                 (area.top + area.bottom - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  return answer;
}

void cMvOptionDialog::OnDestroy() {
  if (cProgramSettings* settings = OptionHost().settings) settings->currentPage = SelectedIndex();
  cOptionDialog::OnDestroy();
}

std::intptr_t RunOptionDialog(Window::cWindow* owner, std::int32_t startPage) {
  if (OptionHost().settings == nullptr) return -1;
  cMvOptionDialog dialog;
  dialog.forcedPageTemplate = startPage;
  return std::intptr_t(dialog.DoModal(IDD_OPTION, owner));
}
