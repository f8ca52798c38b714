#pragma once
// The toolkit's window object: a window handle bound to an object. Only the
// handle is needed this early; the message dispatch grows on this class.
struct HWND__;

namespace Window {

using WindowHandle = HWND__*;

class cWindow {
 public:
  cWindow() = default;
  cWindow(const cWindow&) = delete;
  cWindow& operator=(const cWindow&) = delete;
  virtual ~cWindow() = default;

  WindowHandle GetHandle() const { return m_handle; }

 protected:
  WindowHandle m_handle = nullptr;
};

}  // namespace Window
