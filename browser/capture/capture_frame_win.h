#pragma once
// The screen-capture tab: the capture dialog centred in the frame and the capture box
// beside it, with the keyboard registered for raw input so that Print Screen reaches
// the dialog while another program is in front.
#include <cstdint>

#include "browser/capture/capture_box_win.h"
#include "browser/capture/capture_dialog_win.h"
#include "toolkit/frames/mdi_frame.h"

class cCaptureFrame : public Window::cMDIChildForm {
 public:
  static constexpr const char16_t* kClassName = u"MvCaptureFrame";
  cCaptureFrame();
  ~cCaptureFrame() override;

  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return kClassName; }
  void RecalcLayout() override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  bool OnPaint() override;
  void OnSetFocus(Window::cWindow* previous) override;
  void OnMDIActivate(Window::cWindow* deactivated, Window::cWindow* activated) override;
  const Painter::cPicture* GetTabIcon() override;

  cCaptureDialog& GetDialog() { return m_dialog; }
  cCaptureBoxWindow& GetBox() { return m_box; }
  bool IsRawInputRegistered() const { return m_rawInput; }

 private:
  cCaptureDialog m_dialog;
  cCaptureBoxWindow m_box;
  bool m_rawInput = false;
};
