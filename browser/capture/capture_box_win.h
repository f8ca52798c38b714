#pragma once
// The capture box: a borderless, topmost pop-up whose inside is see-through and
// click-through, framed by an opaque margin, with eight translucent sizing handles,
// a translucent move area and up to four corner magnifiers. Its geometry is in
// capture_geometry.h.
#include <array>
#include <cstdint>
#include <memory>

#include "raster/picture.h"
#include "toolkit/core/dialog.h"

class cCaptureDialog;

class cCaptureBoxWindow : public Window::cDialog {
 public:
  static constexpr std::int32_t kTemplateId = 4012;
  static constexpr std::uint32_t kFrameColor = 0x006BADF6u;  // RGB(107,173,246) as 0x00RRGGBB
  static constexpr std::uint32_t kMoveColor = 0x0028B4FFu;   // RGB(40,180,255)
  static constexpr std::uint32_t kKeyColor = 0x0000FF00u;    // RGB(0,255,0)
  static constexpr std::uint32_t kHoverTimer = 0, kSampleTimer = 1, kIdleTimer = 2;

  class cMoveWindow : public Window::cWindow {
   public:
    explicit cMoveWindow(cCaptureBoxWindow& box) : m_box(box) {}
    bool OnPaint() override;
    bool OnEraseBackground(GDI::cDC*) override { return true; }
    void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;

   private:
    cCaptureBoxWindow& m_box;
  };
  class cResizeWindow : public Window::cWindow {
   public:
    cResizeWindow(cCaptureBoxWindow& box, std::int32_t zone) : m_box(box), m_zone(zone) {}
    bool OnPaint() override;
    bool OnEraseBackground(GDI::cDC*) override { return true; }
    bool OnSetCursor(Window::cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
    void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
    void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
    std::int32_t GetZone() const { return m_zone; }

   private:
    cCaptureBoxWindow& m_box;
    std::int32_t m_zone;
  };
  class cCornerZoomWindow : public Window::cWindow {
   public:
    cCornerZoomWindow(cCaptureBoxWindow& box, std::int32_t corner) : m_box(box), m_corner(corner) {}
    bool OnPaint() override;
    bool OnEraseBackground(GDI::cDC*) override { return true; }
    Painter::cPicture& GetSample() { return m_sample; }

   private:
    cCaptureBoxWindow& m_box;
    std::int32_t m_corner;
    Painter::cPicture m_sample;
  };

  cCaptureBoxWindow();
  ~cCaptureBoxWindow() override;

  // Creates the window from its template, hidden, without a parent.
  bool CreateBox();
  void SetOwnerDialog(cCaptureDialog* dialog) { m_owner = dialog; }

  bool PreTranslateMessage(tagMSG* message) override;
  void OnDestroy() override;
  void OnMove(tagPOINT* position) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  bool OnInitDialog() override;

  // Hands the capture rectangle (screen) to the dialog.
  void CaptureBox();
  void HideBox();
  // Shows the box without activating it, above every window, the active one included.
  void RaiseAndShow();
  void PrepareForCapture();
  void EndCapture();
  void PlaceHandles();
  void PlaceMoveArea();
  void PlaceMagnifiers();
  void ShowMagnifiers(bool show);
  void RefreshMagnifiers();
  // The window rectangle and the capture rectangle in screen coordinates.
  cRect GetWindowRect() const;
  cRect GetCaptureRect() const;
  // Moves the box to a window rectangle and repaints it.
  void MoveBoxTo(const cRect& window);
  bool IsCapturing() const { return m_capturing != 0; }
  bool IsDragging() const { return m_dragging; }
  // A drag begun on the move area (zone -1) or a handle, at a screen point.
  void BeginChildDrag(std::int32_t zone, cPoint screen);
  cMoveWindow& GetMoveArea() { return m_move; }
  cResizeWindow& GetSizeHandle(std::int32_t zone) { return *m_handles[std::size_t(zone)]; }
  cCornerZoomWindow& GetMagnifier(std::int32_t corner) { return *m_magnifiers[std::size_t(corner)]; }
  // One hover tick (timer 0), for tests.
  void HoverTick();
  // Gives the dialog the keyboard focus and keeps the box above the main window.
  void FocusDialog();

 private:
  bool Assistance() const;
  cRect VirtualScreen() const;
  void HideChildren();
  void DragTo(cPoint client);

  cCaptureDialog* m_owner = nullptr;
  std::uint32_t m_frameColor = kFrameColor;
  std::int32_t m_margin = 8;
  std::int32_t m_band = 8;
  std::int32_t m_zone = -1;
  bool m_resizing = false;
  std::uint32_t m_keyColor = kKeyColor;
  cMoveWindow m_move{*this};
  bool m_dragging = false;
  cPoint m_start{0, 0}, m_last{0, 0};
  bool m_moved = false;
  std::uint8_t m_capturing = 0;
  bool m_magnifiersShown = false;
  std::array<std::unique_ptr<cCornerZoomWindow>, 4> m_magnifiers;
  cRect m_lastSampled{0, 0, 0, 0};
  std::int32_t m_magnifierSize = 80;
  std::array<std::unique_ptr<cResizeWindow>, 8> m_handles;
};
