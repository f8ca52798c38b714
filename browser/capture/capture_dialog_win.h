#pragma once
// The capture panel and the owner of every capture mode: the box, the frozen still
// of a monitor, the window under the pointer and every monitor; Print Screen and
// Alt+Print Screen arrive as raw keyboard input. Each mode ends in one list of
// pictures for the after-capture actions (capture_actions.h).
#include <cstdint>
#include <memory>
#include <vector>

#include "browser/capture/capture_actions.h"
#include "browser/capture/capture_keys.h"
#include "raster/picture.h"
#include "raster/picture_list.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "resources/resource_ids.h"

struct HACCEL__;
class cCaptureBoxWindow;

class cCaptureDialog : public Window::cDialog {
 public:
  static constexpr std::int32_t kTemplateId = IDD_CAPTURE;
  static constexpr std::int32_t kButtonBitmap = 4055;
  static constexpr std::uint32_t kPickTimer = 0;
  static constexpr std::uint32_t kFileSavedMessage = 0x0400 + 1;  // WM_USER+1
  // Posted by the pick's key hook: Esc ends the pick.
  static constexpr std::uint32_t kEndPickMessage = 0x8000 + 0x41;  // WM_APP+0x41
  // Posted by the frame when its tab comes to the front, after the main window has
  // emptied the status bar for it: the last hint or result shows again.
  static constexpr std::uint32_t kStatusAgainMessage = 0x8000 + 0x42;
  enum class Mode { Idle, Box, WindowPick, Frozen };

  // A click-through pop-up that frames a rectangle in red.
  class cMarkWindow : public Window::cWindow {
   public:
    explicit cMarkWindow(std::int32_t frameWidth) : m_frameWidth(frameWidth) {}
    bool CreateMark(HWND__* owner);
    bool OnPaint() override;
    bool OnEraseBackground(GDI::cDC*) override { return true; }
    void ShowOver(const cRect& screen);

   private:
    std::int32_t m_frameWidth;
  };
  // The nearly invisible square under the pointer that takes the click ending a pick.
  class cClickWindow : public Window::cWindow {
   public:
    explicit cClickWindow(cCaptureDialog& dialog) : m_dialog(dialog) {}
    bool OnPaint() override;
    bool OnEraseBackground(GDI::cDC*) override { return true; }
    void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;

   private:
    cCaptureDialog& m_dialog;
  };
  // The frozen, lightened still of one monitor on which a rectangle is dragged.
  class cNormalCaptureWindow : public Window::cWindow {
   public:
    cNormalCaptureWindow() : m_mark(2) {}
    bool CreateOverlay(HWND__* owner);
    void SetDialog(cCaptureDialog* dialog) { m_dialog = dialog; }
    // Takes the still and covers the monitor with its lightened copy.
    void ShowFrozen(Painter::cPicture& frozen, const cRect& monitor);
    bool OnPaint() override;
    bool OnEraseBackground(GDI::cDC*) override { return true; }
    void OnSize(std::uint32_t type, int width, int height) override;
    void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
    void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
    void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnDestroy() override;
    const Painter::cPicture& GetFrozen() const { return m_frozen; }
    const Painter::cPicture& GetDimmed() const { return m_dimmed; }
    cMarkWindow& GetMark() { return m_mark; }
    // Hides the overlay and its mark.
    void HideAll();

   private:
    void RebuildDimmed();
    cMarkWindow m_mark;
    bool m_dragging = false, m_moved = false;
    cPoint m_start{0, 0}, m_current{0, 0};
    Painter::cPicture m_frozen, m_dimmed, m_selection;
    cCaptureDialog* m_dialog = nullptr;
  };

  // A flat push button that shows one picture of the strip.
  class cPictureButton : public Window::cButton {
   public:
    void SetPicture(const Painter::cPicture& picture);
  };

  cCaptureDialog();
  ~cCaptureDialog() override;

  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void OnDestroy() override;
  void OnClose() override;
  void OnSysCommand(std::uint32_t command, Window::LParam lParam) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnRawInput(tagRAWINPUT* input) override;
  bool OnInitDialog() override;
  // The controls' texts, and the hint or result the status bar shows for this tab, in
  // the language now loaded.
  void UpdateTexts() override;

  void SetBox(cCaptureBoxWindow* box) { m_box = box; }
  cCaptureBoxWindow* GetBox() const { return m_box; }
  cCaptureActions& GetActions() { return m_actions; }
  Mode GetMode() const { return m_mode; }

  // One raw keyboard record (the message and virtual key of WM_INPUT's record).
  void OnRawKey(std::uint32_t message, std::uint32_t virtualKey);
  void ShowStatus(std::int32_t id) { m_actions.ShowStatus(id); }

  void StartBoxMode();
  void CancelBoxMode();
  // An arrow key on the box (0 left, 1 up, 2 right, 3 down).
  void NudgeBox(std::int32_t arrow, bool shift, bool ctrl);
  void ResetButtons();
  void CaptureRects(const std::vector<cRect>& rects);
  void PrepareCapture();
  void EndCaptureMode();
  void CaptureAllMonitors();
  void StartWindowPick();
  void TrackWindowUnderCursor();
  void CapturePickedWindow();
  // The pick's pointer and keys as the system's low-level hooks see them, before any
  // window does; true when the event is the pick's and goes no further. Every move puts
  // the click window under the pointer and every press goes to it, so a quick click
  // never lands on the window beneath; Esc ends the pick.
  bool OnPickPointer(std::uint32_t message, cPoint screen);
  bool OnPickKey(std::uint32_t message, std::uint32_t key);
  void CaptureWindowUnderCursor();
  void StartFrozenCapture();
  void DeliverPicture(const Painter::cPicture& picture);
  // Esc in the window pick or on the frozen screen: the mode ends without a picture.
  void EndModeWithoutPicture();

  HWND__* GetPickedWindow() const { return m_picked; }
  cNormalCaptureWindow& GetOverlay() { return m_overlay; }
  cMarkWindow& GetMarkWindow() { return m_mark; }
  cClickWindow& GetClickWindow() { return m_click; }

 private:
  void ShowButton(std::int32_t id, bool show);
  cCaptureSettings* Settings() const;
  // Marks the window under the screen point and centres the click window on it.
  void TrackWindowAt(cPoint at);
  void InstallPickHooks();
  void RemovePickHooks();

  cCaptureActions m_actions;
  cNormalCaptureWindow m_overlay;
  cPictureButton m_buttons[7];
  Window::cButton m_checks[2];
  Painter::cPictureList m_pictures;
  HACCEL__* m_accelerators = nullptr;
  cCaptureKeyState m_keys;
  cCaptureBoxWindow* m_box = nullptr;
  HWND__* m_picked = nullptr;
  cMarkWindow m_mark{5};
  cClickWindow m_click{*this};
  Mode m_mode = Mode::Idle;
  // What the status bar said before the box or the pick put its hint there.
  std::int32_t m_statusBeforeMode = 0;
  bool m_closing = false;
  // A press the pick took whose release is still to come (taken too).
  bool m_pressTaken = false;
};
