#pragma once
// The skinned edit box over the system "Edit" control and the in-place rename box.
// The system keeps the editing; the edit box adds the skin's frame and font, Return
// as OK, editing shortcuts ahead of the application's accelerators and silent
// programmatic updates.
#include <cstdint>

#include "toolkit/core/window.h"

namespace Window {

class cEditBox : public cCommonControl {
 public:
  const char16_t* GetClassName() const override { return u"Edit"; }
  // The extra style bits, then the skin's normal font (redrawn).
  void OnAttach(std::uint32_t extraStyle) override;
  // Ctrl with Insert, A, C, V, X, Y or Z, and Shift with Insert or Delete, are
  // translated and dispatched here at once; other Ctrl or Alt keys are left to the
  // caller; a pop-up edit box takes every other key itself.
  bool PreTranslateMessage(tagMSG* message) override;
  // Swallows EN_CHANGE and EN_UPDATE while the program sets the text.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  // A child without border, dialog frame or scroll bars paints its own skin frame.
  void OnNcPaint(void* region) override;
  bool OnEraseBackground(GDI::cDC* dc) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnEnable(bool enabled) override;
  // Return, unless the control wants all keys, sends IDOK to the parent window.
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;

  // The value as "%d", without EN_CHANGE or EN_UPDATE reaching the parent.
  bool SetInt(std::int32_t value);
  // ParseEditInt of the text.
  std::int32_t GetInt() const;

 protected:
  bool WantsReturn();

  std::uint8_t m_settingText = 0;
};

// The rename box of lists and trees: Return hides it, Escape marks it cancelled and
// hides it, losing the focus hides it; the owner then reads the text and the flag.
class cPopupNameEditBox : public cEditBox {
 public:
  // DLGC_WANTALLKEYS: dialogs pass it Return and Escape.
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;

  bool cancelled = false;
};

// Whether a window is a spin button whose buddy is the edit box. The spin button
// control registers it; without it no edit box has a spin buddy.
using SpinBuddyTest = bool (*)(cWindow* window, const cEditBox* edit);
void SetSpinBuddyTest(SpinBuddyTest test);

}  // namespace Window
