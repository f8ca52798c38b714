#pragma once
// The base of every dialog, panel and property page: a dialog template (from the
// language resource module first, then the program) or one built in memory, shown
// through the system's dialog manager while every message still reaches the
// toolkit's handlers. It gives the caption and the statics and buttons their UI
// texts, registers tool tips, attaches skinned objects to the plain statics and
// buttons, ends on OK / Cancel / Yes / No, lays its children out and routes commands
// and command states into child dialogs.
//
// The dialog procedure answers TRUE or FALSE; FALSE leaves the message to the dialog
// manager, so DefaultProc answers 0.
#include <cstdint>
#include <vector>

#include "toolkit/core/dialog_template.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/layout.h"
#include "toolkit/core/window.h"

struct tagRAWINPUT;

namespace Window {

// The window class a dialog with m_ownDropLists makes its drop-down combo boxes of (one
// with an edit part makes it, id 1001, where the system's combo box would).
inline constexpr char16_t kDropListClass[] = u"MvDropList";
// Registers it (once); false when it cannot be.
bool RegisterDropListClass();

class cDialog : public cWindow {
 public:
  using cModifier = cDialogModifier;

  cDialog();
  ~cDialog() override;

  void UpdateTexts() override;
  // Hidden, a dialog sets its texts, caption included, when shown: a language change
  // skips the many pages nobody sees (setting a caption costs a server call each).
  bool UpdateTextsWhenShown() override;
  void RecalcLayout() override;
  bool PreTranslateMessage(tagMSG* message) override;
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override { return 0; }
  void UpdateControlStates(cWindow* target) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(cControlModifier* modifier) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void OnDestroy() override {}
  void OnClose() override { OnCancel(); }
  void OnEndSession(bool ending, std::int32_t lParam) override;
  void OnShowWindow(bool shown, std::uint32_t status) override {}
  void OnSize(std::uint32_t type, int width, int height) override { RecalcLayout(); }
  bool OnEraseBackground(GDI::cDC* dc) override { return false; }
  bool OnPaint() override { return false; }
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override { return false; }
  bool OnTimer(std::uint32_t id, LParam lParam) override { return false; }
  // Closes the open drop-down of a focused combo box first.
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;

  // --- the dialog's own slots ---
  // Keeps the tool tip and registers the controls with it.
  virtual void SetToolTip(cToolTip* toolTip);
  // Pop-up dialogs end with IDOK, IDCANCEL, IDYES, IDNO; child panels do nothing.
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnYes();
  virtual void OnNo();
  virtual void OnRawInput(tagRAWINPUT* input) {}
  // Caption text, tool tips and skinned children; derived dialogs call it first.
  virtual bool OnInitDialog();
  // For a page that fills a panel bar: the least client height, at this width, at which
  // nothing it must show is cut. The bar keeps it as its minimum, so the bars before it
  // in a short column give up their height first; -1 leaves the bar's minimum alone.
  virtual std::int32_t MinimumHeight(std::int32_t width) const { return -1; }

  // Runs the template modally: the EndDialog value, or -1 when it cannot be shown.
  LResult DoModal(std::int32_t templateId, cWindow* owner);
  // The template modeless; false when no window was made.
  bool CreateModeless(std::int32_t templateId, WindowHandle parent);
  // True when the language module or the program holds the dialog template.
  static bool HasTemplate(std::int32_t templateId);
  // A dialog from a template built in memory (no controls), moved to the pixel rect.
  // Inside another dialog without WS_POPUP it joins the parent's Tab order.
  bool CreateFromTemplate(std::uint32_t exStyle, const char16_t* caption, std::uint32_t style, const cRect& rect,
                          cWindow* parent, std::int32_t templateId);

  // Plain statics, buttons and group boxes get skinned objects (deleted with them).
  void AttachChildControls();
  // The caption and every static's and button's text from the UI text table.
  void SetControlTexts();
  // False for a child that shows no text of the language (a picture named by its tool tip):
  // SetControlTexts leaves it alone, so a language switch does not paint it.
  virtual bool ShowsLanguageText(WindowHandle) const { return true; }
  // Registers the buttons, combo boxes and statics with the kept tool tip.
  void AddToolTips();

  std::int32_t GetTemplateId() const { return m_templateId; }
  cLayout& GetLayout() { return m_layout; }
  cToolTip* GetToolTip() const { return m_toolTip; }
  bool IsModal() const { return m_modal != 0; }

 protected:
  // The text table's number of a control's text: its own id, unless the dialog's
  // controls share their ids with others that show other texts.
  virtual std::int32_t ControlTextId(std::int32_t controlId) const { return controlId; }
  void SetCaptionText();
  // A control of the template left out at opening (m_leaveOut), made now as the template
  // gives it, hidden, with the dialog's font and placed after `after` in Z order (at the
  // bottom when null); null when it was not left out or cannot be made.
  WindowHandle MakeLeftOutControl(std::uint32_t id, WindowHandle after);
  // Where a left-out control stands, in the dialog's client pixels; false when not left out.
  bool LeftOutRect(std::uint32_t id, cRect& rect) const;

  // The ids of the template's controls the dialog makes itself when it needs them (a
  // window Wine makes costs a few server calls); set before DoModal or CreateModeless.
  std::vector<std::uint32_t> m_leaveOut;
  // The template's plain drop-down combo boxes are made of kDropListClass, which takes
  // the size the system's combo box would and makes no list window (a toolkit combo box
  // binds them and draws its own drop-down); set before the creation call.
  bool m_ownDropLists = false;
  // The language's texts of the caption, statics and buttons are written into the
  // template, so the controls are made with them instead of set again after (each set a
  // server call, and a page in another language than the template's sets dozens). For a
  // dialog whose ShowsLanguageText is true for all; set before the creation call.
  bool m_textsInTemplate = false;
  // The window was made with the language's texts: WM_INITDIALOG's text walk is skipped.
  bool m_madeWithTexts = false;
  std::int32_t m_templateId = -1;
  cToolTip* m_toolTip = nullptr;
  cLayout m_layout;
  std::uint8_t m_modal = 0;

 private:
  // The template with the controls of m_leaveOut left out, the drop-down class and the
  // language's texts, for the creation calls; empty when nothing changes or the template
  // is not of the extended form.
  bool PrepareTemplate(std::int32_t templateId);
  std::vector<std::uint8_t> m_keptTemplate;
  std::vector<cTemplateControl> m_leftOut;
};

// What the controls layer tells dialogs about its controls, whose classes the core
// does not know: the scroll bar, spin button, number edit box and combo box.
struct cDialogControlHooks {
  // The window a control's WM_HSCROLL / WM_VSCROLL goes to instead of the dialog (a
  // scroll bar's linked owner, a spin button's buddy); null keeps it in the dialog.
  WindowHandle (*scrollTarget)(cWindow* control) = nullptr;
  // A spin button whose buddy is a number edit box: the edit box, whose OnVScroll
  // takes the spin button's vertical scrolling directly; null otherwise.
  cWindow* (*numberEditOfSpin)(cWindow* control) = nullptr;
  // Closes the drop-down list of a focused combo box when it is open.
  void (*closeDropDown)(cWindow* focus) = nullptr;
};
// Copied; null clears them.
void SetDialogControlHooks(const cDialogControlHooks* hooks);

}  // namespace Window
