#pragma once
// The number edit box: a subclassed "Edit" holding an integer and a float value with
// their ranges, printed by a small format with a unit suffix drawn in its frame, taking
// only number characters, stepping with the arrow keys and the wheel, with an optional
// spin button and slider beside it that it creates and keeps in step. It reports with
// the edit control's own EN_CHANGE. The number combo box is a combo box with the same
// buddies and an integer range.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/wide_string.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/number_format.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/spin_button.h"
#include "toolkit/core/edit_box.h"

namespace Window {

// Attach flags of both number boxes.
constexpr std::uint32_t kNumberSpin = 1;
constexpr std::uint32_t kNumberSlider = 2;
constexpr std::uint32_t kNumberSquareLaw = 4;
constexpr std::uint32_t kNumberOwnerPlacesSlider = 0x10;

// The process-wide large-rows (tablet) mode is the list's (SetTabletMode).

class cNumberEditBox : public cEditBox {
 public:
  cNumberEditBox();
  ~cNumberEditBox() override;

  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  void OnAttach(std::uint32_t flags) override;
  LResult OnNcCalcSize(bool calcValidRects, LParam lParam) override;
  void OnNcPaint(void* region) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnWindowPosChanged(tagWINDOWPOS* position) override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnEnable(bool enabled) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  // Every message the system edit gets passes here: what may change its text or font
  // drops what the box keeps of them (see m_kept).
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override;

  void SetRange(std::int32_t min, std::int32_t max);
  void SetRangeFloat(float min, float max);
  void SetRangeAndValue(std::int32_t min, std::int32_t max, std::int32_t value);
  // Float values set by the program stay inside the float range.
  void SetRangeAndValueFloat(float min, float max, float value);
  void SetValue(std::int32_t value, bool notify);
  void SetValueFloat(float value, bool notify);
  void SetFormat(const cNumberFormat& format);
  void ShowValue(bool notify);
  // ShowWindow on the buddies and the box; whether the box was visible.
  bool Show(int showCommand);
  void SetSkin(Skin::cSkin* skin);
  std::int32_t ParseInt(const char16_t* text) const;
  float ParseFloat(const char16_t* text) const;

  // The pixels the box lacks to show its text, and the widest value of its range, whole
  // inside its formatting rectangle; 0 when they fit or the box has no window. Given a
  // window width, as the box lacks them at that width: -1 when the box has not been
  // that wide (with its font and frame) since it last measured, and the owner has to
  // place it there to know.
  std::int32_t MissingWidth(std::int32_t windowWidth = -1) const;

  bool IsFloatBox() const { return format.decimals != 0; }
  // True while the box handles a key typed into it: a change heard then is typing, which
  // goes on until the box is left or Enter is pressed.
  bool IsTyping() const { return m_typing; }
  cSpinButton& GetSpin() { return m_spin; }
  cSlider& GetSlider() { return m_slider; }
  cSlider* GetSliderLink() const { return m_sliderLink; }

  std::uint32_t attachFlags = 0;
  std::int32_t intValue = 0;
  float floatValue = 0;
  std::int32_t intMin = INT32_MIN, intMax = INT32_MAX;
  float floatMin = 0, floatMax = 0;
  cNumberFormat format;
  float step = 0;

 private:
  // The spin and slider position of the current value.
  std::int32_t BuddyPosition() const;
  void MoveSliderTo(std::int32_t position);
  void RepaintBuddies();
  // The edit's text and font as the system would answer: kept where the box knows them,
  // else read (and kept till something may change them).
  const std::u16string& ShownText() const;
  FontHandle ShownFont() const;

  cSpinButton m_spin;
  cSlider m_slider;
  cSlider* m_sliderLink = nullptr;
  bool m_creating = false;
  bool m_typing = false;
  // The texts last measured, in which font, and the widest of them: a layout measures
  // again only when a text or the font changed (each measure is a device context).
  // The room inside at one window width, with what else it hangs on (the font, the
  // styles, the unit drawn in the frame).
  struct cMeasured {
    std::vector<std::u16string> texts;
    std::vector<unsigned char> font;
    long widest = 0;
    std::int32_t windowWidth = -1;
    long roomWidth = 0;
    std::uint32_t style = 0, exStyle = 0;
    std::u16string unit;
  };
  mutable cMeasured m_measured;
  // The edit's text and font, known without asking it: set by the WM_SETTEXT and
  // WM_SETFONT that reach the edit, or read from it. Any other message that reaches the
  // edit and is not known to leave both alone (typing, pasting, undo, a replaced
  // selection, creation) drops them; so does a set with another change nested in it (a
  // parent answering EN_CHANGE). Counted changes tell a set whether one was nested.
  struct cKept {
    std::u16string text;
    FontHandle font = nullptr;
    bool hasText = false, hasFont = false;
    std::uint32_t textChanges = 0, fontChanges = 0;
  };
  mutable cKept m_kept;
};

class cNumberComboBox : public cComboBox {
 public:
  cNumberComboBox();
  ~cNumberComboBox() override;

  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  void OnAttach(std::uint32_t flags) override;
  void OnWindowPosChanged(tagWINDOWPOS* position) override;

  // "%d", range 1..1000, the slider at 20 (also its reset value), the value 20.
  void SetIntegerFormat();
  void SetWholeRange(std::int32_t min, std::int32_t max);
  void SetIntValue(std::int32_t value);
  void SetFloatValue(float value);
  std::int32_t ParseInt(const char16_t* text) const;

  cSpinButton& GetSpin() { return m_spin; }
  cSlider& GetSlider() { return m_slider; }

  std::uint32_t attachFlags = 0;
  std::int32_t intMin = INT32_MIN, intMax = INT32_MAX;
  Container::cWideString formatText;

 private:
  void SetShownText(const Container::cWideString& text);

  bool m_showingValue = false;
  cSpinButton m_spin;
  cSlider m_slider;
  cSlider* m_sliderLink = nullptr;
  bool m_creating = false;
};

// Any window's text read as a whole number clamped to 0..max (colour component fields).
std::int32_t GetWindowIntClamped(WindowHandle window, std::int32_t max);

// Tells dialogs, edit boxes and the frames' wheel routing about the spin button, the
// number edit box, the combo box and the scroll bar (their hooks in the core). Each
// control installs it when it is attached; calling it again changes nothing.
void InstallValueControlHooks();

}  // namespace Window
