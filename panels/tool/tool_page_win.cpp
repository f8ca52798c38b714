/*
 * Creates a page's child window and wraps the page's own steps around the property panel's: rows
 * before its initialisation, values after it, and commands offered to the page first.
 */
#include <windows.h>

#include "panels/tool/tool_page.h"

bool cToolPage::CreatePage(Window::cWindow* tree, bool headerCheck) {
  return Create(m_templateId, tree, WS_CHILD | WS_VISIBLE, headerCheck ? Window::kPanelHasCheck : 0);
}

bool cToolPage::OnInitDialog() {
  CreateRows();
  const bool result = Window::cPropertyPanel::OnInitDialog();
  InitValues();
  // InitValues has run whatever the base answered; the base's answer is still the one returned.
  return result;
}

bool cToolPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (OnPageCommand(id, code)) return true;
  return Window::cPropertyPanel::OnCommand(id, code, sender);
}

void cToolPage::UpdateTexts() {
  Window::cPropertyPanel::UpdateTexts();
  RefillTextLists();
}
