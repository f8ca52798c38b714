/*
 * Makes the tool tip window, then limits its tip width, which also lets long tips wrap.
 */
#include <windows.h>
#include <commctrl.h>

#include "toolkit/core/tool_tip.h"

namespace Window {

bool cToolTip::Create(cWindow* owner) {
  if (!CreateControl(WS_EX_TOPMOST, nullptr, WS_POPUP | TTS_ALWAYSTIP, cRect(), owner, 0, true)) return false;
  SendMessageW(m_handle, TTM_SETMAXTIPWIDTH, 0, 300);
  return true;
}

}  // namespace Window
