#pragma once
// The self-drawn basic controls: text statics, link statics, picture statics, the
// group box and the push button, check box and radio button. Each paints through a
// 32-bit picture DC of its size and one skin slot, then copies the result to the
// screen in one transfer. Dialogs attach them to the plain controls of their
// templates; other windows create them directly.
//
// Notifications (BN_CLICKED, STN_CLICKED) reach the parent through its object's
// SendCommand. A button whose parent window has no object sends the plain WM_COMMAND
// a system button would; a static then sends nothing.
#include <cstdint>

#include "foundation/wide_string.h"
#include "raster/picture.h"
#include "toolkit/core/static_text.h"
#include "toolkit/core/window.h"

namespace Window {

class cIconInfoSet;

class cStatic : public cWindow {
 public:
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // Takes over the font the system control was given before it was attached.
  void OnAttach(std::uint32_t extraStyle) override;
  // A sunken client-edge child paints its own two-pixel frame; others as any window.
  void OnNcPaint(void* region) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  // A static never keeps the focus: it goes on to the next sibling, except while its
  // dialog places the focus on it for its access key (HoldLabelFocus).
  void OnSetFocus(cWindow* previous) override;
  // DLGC_STATIC as the system's static answers, so the dialog manager finds its access
  // key; nothing for SS_NOPREFIX, whose '&' is shown as it stands.
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnEnable(bool enabled) override;
  // SS_NOTIFY: STN_CLICKED to the parent object.
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;

  // The picture from the language resource module, else the program; false (the
  // picture unchanged) when neither has the bitmap.
  bool LoadBitmap(std::int32_t number);

  Painter::cPicture& GetPicture() { return m_picture; }
  void SetVerticalPlacement(std::int32_t placement) { m_verticalPlacement = placement; }
  void SetParentBackground(bool on) { m_parentBackground = on ? 1 : 0; }

 protected:
  // STN_CLICKED (0) to the parent object; nothing without one.
  void NotifyParentClicked();

  Painter::cPicture m_picture;
  std::int32_t m_verticalPlacement = StaticPlaceByStyle;
  std::uint8_t m_parentBackground = 0;
};

// The dialog manager answers a label's access key by focusing the label and then moving
// to the next tab stop after the focus; a label passing the focus on at once made that
// move skip the box after it. While one of these lives, a static keeps the focus.
class cHoldLabelFocus {
 public:
  cHoldLabelFocus();
  ~cHoldLabelFocus();
  cHoldLabelFocus(const cHoldLabelFocus&) = delete;
  cHoldLabelFocus& operator=(const cHoldLabelFocus&) = delete;
};

class cLabelStatic : public cStatic {
 public:
  bool OnPaint() override;
};

// Whether labels on this parent draw at twice the skin's base font height (tablet mode
// on a property panel); the application and the property tree answer it. Null (the
// start) never enlarges.
using LabelEnlargeQuery = bool (*)(cWindow* parent);
void SetLabelEnlargeQuery(LabelEnlargeQuery query);

// Where an activated link goes: the shell by default; tests put their own in.
using LinkOpener = void (*)(const char16_t* target);
// Null restores the shell.
void SetLinkOpener(LinkOpener opener);

class cLinkStatic : public cStatic {
 public:
  ~cLinkStatic() override = default;
  // Adds SS_NOTIFY and the extra bits.
  void OnAttach(std::uint32_t extraStyle) override;
  bool OnPaint() override;
  // The hand over the text, the arrow elsewhere (client hits only).
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  // Space activates the link.
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  // Opens a web or mail target (other targets are refused and logged); with no
  // target tells the parent (STN_CLICKED) when the style has SS_NOTIFY.
  void Activate();
  // The text's box in the client area, measured with the skin's normal font.
  cRect GetTextBox();

  void SetTarget(const char16_t* target) { m_target.Assign(target ? target : u""); }
  const Container::cWideString& GetTarget() const { return m_target; }

 private:
  bool IsInsideText(const tagPOINT* point);

  Container::cWideString m_target;
};

class cPictureStatic : public cStatic {
 public:
  ~cPictureStatic() override = default;
  // A transparent canvas of the client size (width rounded up to 4); no extra bits.
  void OnAttach(std::uint32_t extraStyle) override;
  // The canvas is made anew at the new size; its content is the owner's to draw.
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;

  Painter::cPicture& GetCanvas() { return m_canvas; }
  void SetTint(bool on) { m_tint = on ? 1 : 0; }

 protected:
  void MakeCanvas(int width, int height);

  Painter::cPicture m_canvas;
  std::uint8_t m_tint = 0;
};

class cResizedPictureStatic : public cPictureStatic {
 public:
  ~cResizedPictureStatic() override = default;
  bool OnPaint() override;
  // Passed to the skin: non-zero puts a checkerboard behind the picture.
  void SetFitMode(std::int32_t mode) { m_fitMode = mode; }

 private:
  std::int32_t m_fitMode = 0;
};

// A system group box painted by the skin.
class cGroupBox : public cCommonControl {
 public:
  const char16_t* GetClassName() const override { return u"Button"; }
  bool OnPaint() override;
};

class cButton : public cWindow {
 public:
  ~cButton() override = default;
  const char16_t* GetClassName() const override { return u"MvButton"; }
  // Check and visual state start clear; no extra bits.
  void OnAttach(std::uint32_t extraStyle) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnEnable(bool enabled) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  // "MvButton" with the shared procedure; the atom or GetLastError's value.
  static std::uint32_t RegisterClass();
  // A button labelled with the id's UI text (empty when missing), the id as control id.
  bool CreateWithText(std::uint32_t style, const cRect& rect, cWindow* parent, std::int32_t textId);
  // Stores the state; a radio button carries WS_TABSTOP only while checked.
  void SetCheck(std::int32_t state);
  std::int32_t GetCheck() const { return m_check; }
  // Checks this radio button and clears every other radio button of its group.
  void SelectRadio();
  // The icon of the set's entry for the control id, nearest the button's size (shared,
  // not owned); none with no set. The caption is hidden from then on.
  void SetIconFromList(const cIconInfoSet* icons);
  // False once a picture has taken the caption's place.
  bool ShowsText() const { return m_showText != 0; }

  std::int32_t GetVisualState() const { return m_state; }
  void SetParentBackground(bool on) { m_parentBackground = on ? 1 : 0; }

 protected:
  std::uint32_t Kind() const;
  void Repaint();
  // An automatic radio selects, an automatic check box toggles.
  void PerformClick();
  void NotifyParentClicked();
  bool IsInside(const tagPOINT* point) const;

  Painter::cPicture m_icon;
  std::uint8_t m_parentBackground = 0;
  std::int32_t m_check = 0;
  std::int32_t m_state = 0;
  std::uint8_t m_hot = 0;
  std::uint8_t m_tracking = 0;
  std::uint8_t m_showText = 1;
};

}  // namespace Window
