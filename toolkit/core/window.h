#pragma once
// The toolkit's window object: one object bound to each window handle, one shared
// window procedure, and every known message decoded into a virtual handler. Nothing
// handled goes to DefaultProc. Platform-free callers see only opaque handles.
#include <cstdint>

#include "foundation/rect.h"

struct HWND__;
struct HFONT__;
struct tagMSG;
struct tagNMHDR;
struct tagCREATESTRUCTW;
struct tagPOINT;
namespace Skin {
class cSkin;
}
namespace GDI {
class cDC;
}
namespace Application {
class cWinApp;
}

namespace Window {

using WindowHandle = HWND__*;
using FontHandle = HFONT__*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

class cControlModifier;  // toolkit/core/control_modifier.h

class cWindow {
 public:
  cWindow();
  cWindow(const cWindow&) = delete;
  cWindow& operator=(const cWindow&) = delete;
  // Resets the object; the window itself is left alone (owners call Destroy first).
  virtual ~cWindow();

  virtual void Destroy();
  virtual void Redraw(bool children);
  virtual void UpdateTexts() {}
  virtual void RecalcLayout() {}
  virtual bool PreTranslateMessage(tagMSG* message) { return false; }
  virtual LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam);
  virtual void UpdateControlStates(cWindow* target) {}
  virtual bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) { return false; }
  virtual bool OnUpdateControl(cControlModifier* modifier) { return false; }
  virtual bool OnNotify(tagNMHDR* header, LResult* result) { return false; }
  virtual bool DrawChildBackground(GDI::cDC* dc, cWindow* child) { return false; }
  virtual const char16_t* GetClassName() const { return u"VeltWindow"; }
  virtual void OnAttach(std::uint32_t extraStyle);
  virtual LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam);
  virtual bool OnNcCreate(tagCREATESTRUCTW* create);
  virtual void OnNcDestroy();
  virtual LResult OnNcCalcSize(bool calcValidRects, LParam lParam);
  virtual void OnNcPaint(void* region);
  virtual LResult OnNcLButtonDown(std::uint32_t hit, tagPOINT* point);
  virtual LResult OnCreate(tagCREATESTRUCTW* create);
  virtual void OnDestroy();
  virtual void OnClose();
  virtual void OnSize(std::uint32_t type, int width, int height);
  virtual bool OnEraseBackground(GDI::cDC* dc);
  virtual bool OnPaint();
  virtual FontHandle GetFont() { return m_font; }
  virtual void SetFont(FontHandle font, bool redraw);
  virtual void OnSetFocus(cWindow* previous);
  virtual void OnKillFocus(cWindow* next);
  virtual LResult OnChildSetFocus(cWindow* child, cWindow* other);
  virtual LResult OnChildKillFocus(cWindow* child, cWindow* other);
  virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnMouseMove(std::uint32_t keys, tagPOINT* point);
  virtual void OnLButtonDown(std::uint32_t keys, tagPOINT* point);
  virtual void OnLButtonUp(std::uint32_t keys, tagPOINT* point);
  virtual bool OnTimer(std::uint32_t id, LParam lParam);

  // The class "VeltWindow" with the shared procedure; the atom or GetLastError's value.
  static std::uint32_t RegisterClass();

  // A new window bound during creation, so OnNcCreate and OnCreate reach the object.
  // A right or bottom of kUseDefault leaves that extent to the system.
  static constexpr std::int32_t kUseDefault = std::int32_t(0x80000000u);
  bool Create(std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& rect,
              WindowHandle parent, std::uintptr_t menuOrId, void* param);
  // A child control bound after creation; with subclass the shared procedure is installed.
  bool CreateControl(std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& rect,
                     cWindow* parent, std::uint32_t id, bool subclass);
  // Binds the object to an existing window of this process.
  bool Subclass(WindowHandle window, std::uint32_t extraStyle);

  // The object bound to a window, or null: only windows this process bound count.
  static cWindow* FromHandle(WindowHandle window);

  cWindow* GetParentObject() const;
  cWindow* GetFocusObject() const;
  void SendCommand(std::uint32_t code, cWindow* sender);
  bool Show(bool show);
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);
  void SetSkin(Skin::cSkin* skin);

  WindowHandle GetHandle() const { return m_handle; }
  Skin::cSkin* GetSkin() const { return m_skin; }
  void SetAutoDelete(bool on) { m_autoDelete = on ? 1 : 0; }

 protected:
  WindowHandle m_handle = nullptr;
  void* m_previousProc = nullptr;
  Skin::cSkin* m_skin = nullptr;
  FontHandle m_font = nullptr;
  std::uint8_t m_autoDelete = 0;
  std::int32_t m_pressedScrollBar = 0;
  std::int32_t m_pressedScrollPart = 0;

 private:
  friend struct cWindowBinding;
};

// Wraps a window of a system class: default processing is its own class procedure.
class cCommonControl : public cWindow {
 public:
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  FontHandle GetFont() override;
  void SetFont(FontHandle font, bool redraw) override;
};

// Registers a window class of a later toolkit layer; InitWindowToolkit calls every
// registered one after "VeltWindow", in the order they were added.
using ClassRegistration = std::uint32_t (*)();
void AddClassRegistration(ClassRegistration registration);

// The object whose window is being created; tests look at it.
cWindow* GetPendingObject();
// Splitter bar thickness read by frames; 6 x 6 until SetSkin with a skin.
extern std::int32_t g_splitterWidth;
extern std::int32_t g_splitterHeight;

}  // namespace Window
