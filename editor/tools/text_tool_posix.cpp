#include "editor/tools/text_tool.h"

// Natively there is no IME, no clipboard, no window to focus or draw on.
cTextImeFacade& PlatformTextImeFacade() {
  static cTextImeFacade none;
  return none;
}

cTextClipboard& PlatformTextClipboard() {
  static cTextClipboard none;
  return none;
}

void* cTextTool::ViewWindow() const { return nullptr; }

bool cTextTool::ViewHasFocus() const { return m_hasFocus != 0; }

// The view's focus handling starts the caret.
void cTextTool::FocusView() {
  if (!m_hasFocus) OnSetFocus(nullptr);
}

void cTextTool::DrawCaretLine() {}

void cTextTool::DrawOverlay(void*, const cCoordMapping&) {}
