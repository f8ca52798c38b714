#pragma once
// Dockable bars: a cControlBar is a child of a frame (frame_wnd.h), docked in one of the
// frame's rows or floating in its own cFloatingFrame. A bar is a panel with a caption
// (expand, drag area, close) or a tool-bar-like strip with a gripper. It hands commands,
// command states and keys to its children and tells its parent about focus and context
// menus. Geometry lives in dock_layout.h; operations that need the frame do nothing
// when the bar has none.
#include <cstdint>

#include "toolkit/core/window.h"
#include "toolkit/frames/dock_layout.h"

namespace Window {

class cControlBar;
class cFrameWnd;

// A dock target with the bar after which the dragged bar goes (null: the row's front).
struct cDockTargetRecord {
  std::int32_t kind = kDockTargetNone;
  std::size_t row = 0;
  cControlBar* bar = nullptr;
  std::int32_t side = 0;
  cRect hint;  // screen coordinates
};

// The small popup a bar floats in. WM_CLOSE only hides it; its caption drags it over
// the frame, which shows where it would dock.
class cFloatingFrame : public cWindow {
 public:
  cFloatingFrame();
  // Holds the bar, re-parents it here, fills the client area with it and copies its text.
  void AttachBar(cControlBar* bar);
  cControlBar* GetBar() const { return m_bar; }
  // Starts the own caption drag with the grab offset (cursor less the window's corner).
  void BeginDrag(cPoint grabOffset);
  bool IsDragging() const { return m_drag.active != 0; }
  const cDockTargetRecord& GetTarget() const { return m_target; }
  // Docks the bar at the stored target (nothing without bar, target or frame).
  void DockAtTarget();
  // Back into the row it floated from.
  void ReturnBar();

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnSizing(std::int32_t edge, tagRECT* rect) override;
  LResult OnNcLButtonDown(std::uint32_t hit, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;

  std::int32_t dragAlpha = 200;

 private:
  cFrameWnd* Frame() const;
  // Target at the cursor (or none with Ctrl down), alpha and hint to match.
  void TrackTarget();

  cControlBar* m_bar = nullptr;
  cDragRecord m_drag;
  cDockTargetRecord m_target;
};

// Registered for bars whose children answer the panels' command-state refresh; the
// panels fill it, the product ships without one (nothing is refreshed then).
using ChildCommandStateHook = void (*)(cWindow* child, cWindow* target);
void SetChildCommandStateHook(ChildCommandStateHook hook);

// The parent of the window is a floating frame: the bar floats.
bool IsInFloatingFrame(const cWindow* window);

class cControlBar : public cWindow {
 public:
  cControlBar();
  ~cControlBar() override;

  // Class "ControlBar"; its atom, or 0 when registration fails.
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"ControlBar"; }

  // --- slots added by the bar ---
  virtual void GetParts(cBarParts& out);
  virtual std::int32_t HitTest(cPoint point);
  virtual cPoint CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical);
  virtual cRect GetInnerRect(const cRect& rect, bool vertical);
  // Floats at the rectangle, or with none where the bar stands at its docked size.
  virtual void Float(const cRect* rect);
  virtual void OnOptionButton() {}

  // --- operations ---
  std::uint32_t GetBarStyle() const;
  void SetVisibleModes(std::uint32_t mask);
  bool IsShown() const;
  bool IsFloating() const { return IsInFloatingFrame(this); }
  bool HasDockedGripper() const;
  bool IsDockedWithoutExpandedPeer() const;
  cPoint GetDockedSize();
  void ToggleExpanded();
  // What the geometry helpers need of this bar now.
  cBarGeometry Geometry() const;
  cPoint PartsSize() const { return BarPartsSize(Geometry()); }
  // The frame when it is a frame window; null otherwise.
  cFrameWnd* GetFrameWnd() const;
  cFloatingFrame& GetFloatingFrame() { return m_floating; }
  // Starts the floating frame's drag for a bar just torn off (tests call it too).
  void BeginFloatingDrag(cPoint barClientPoint);

  // --- overridden slots ---
  // A new text repaints the caption drawn from it (and titles the floating frame).
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void RecalcLayout() override;
  bool PreTranslateMessage(tagMSG* message) override;
  void UpdateControlStates(cWindow* target) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(cControlModifier* modifier) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  LResult OnChildSetFocus(cWindow* child, cWindow* other) override;
  LResult OnChildKillFocus(cWindow* child, cWindow* other) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;

  // --- members the frame and the creators set ---
  cRect margins;
  std::int32_t lastDockSide = 0;
  std::uint32_t modes = 0xFFFFFFFFu;
  cWindow* frame = nullptr;
  cPoint nominalSize;
  cPoint dockedSize{32, 32};
  cPoint minimumSize;
  cRect floatingRect;
  std::uint8_t expanded = 1;
  std::uint8_t focused = 0;
  std::uint8_t rememberedVisibility = 0;
  std::uint32_t visibleModes = 0;
  std::int32_t gripperSize = 11;

 private:
  // The collapsed caption's length from the window text in the skin's UI font.
  std::int32_t CaptionTextLength();

  cFloatingFrame m_floating;
  cDragRecord m_press;
  std::int32_t m_pressedPart = 0;
  WindowHandle m_lastFocusedChild = nullptr;
};

}  // namespace Window
