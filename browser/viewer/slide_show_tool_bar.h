#pragma once
// The slide show's floating tool bar (template 2053): flat buttons for the show's
// commands, a zoom box, the navigator switch and an Always Show box. It fades in and
// out in steps of 5 every 15 ms (timer 100), the navigator with it, can be dragged
// anywhere inside the show, and keeps its position and the Always Show choice in
// the settings.
#include <cstdint>

#include "toolkit/controls/number_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/tool_tip.h"
#include "resources/resource_ids.h"

class cSlideShowWindow;
struct HWND__;

class cSlideShowToolBar : public Window::cDialog {
 public:
  static constexpr std::int32_t kTemplateId = IDD_SLIDE_SHOW;
  static constexpr std::int32_t kZoomBox = 1950;
  static constexpr std::int32_t kAlwaysShow = 1331;
  static constexpr std::int32_t kThumbnail = 1901;
  static constexpr std::int32_t kPlay = 1188;
  static constexpr std::int32_t kStop = 33225;
  static constexpr std::uint32_t kFadeTimer = 100;
  static constexpr std::uint32_t kFadePeriodMs = 15;
  static constexpr std::int32_t kFlatButtons[16] = {1189, 1186, 1265, 1264, 1125, 1126, 1250, 1248,
                                                    1263, 1262, 1190, 1191, 1184, 1183, 1185, 1187};

  cSlideShowToolBar();
  ~cSlideShowToolBar() override;

  // Modeless over the show.
  bool Create(cSlideShowWindow* show);

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void OnDestroy() override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  // Pop-up: Esc and Enter never end the tool bar.
  void OnOK() override {}
  void OnCancel() override {}

  void UpdatePlayButton(bool playing);
  // Starts fading out (true) or in (false): timer 100 every 15 ms.
  void StartFade(bool out);
  // The zoom box shows the percentage (clamped to 1..3200).
  void ShowZoom(std::int32_t percent);
  // The layered alpha (255 when not layered).
  std::int32_t GetAlpha() const;
  bool IsAlwaysShow() const;
  bool IsFadingOut() const { return m_fadingOut; }

  Window::cNumberEditBox& GetZoomBox() { return m_zoomBox; }
  Window::cButton& GetPlayButton() { return m_play; }
  Window::cToolTip& GetToolTip() { return m_toolTip; }

  // The command whose icon and tip a button shows: its own, or for the four numbered
  // buttons that name no command (previous, next, delete, options) the command they do.
  static std::int32_t StandInCommand(std::int32_t id);
  // The number of the text those four buttons and menu items are captioned with (the
  // show's own words for them, so that no caption stays in the template's English);
  // any other id's own.
  static std::int32_t CaptionNumber(std::int32_t id);

 private:
  void SetTip(HWND__* button, std::int32_t id);

  Window::cNumberEditBox m_zoomBox;
  Window::cToolTip m_toolTip;
  Window::cButton m_alwaysShow;
  Window::cButton m_play;
  Window::cButton m_thumbnail;
  bool m_fadingOut = false;
  cPoint m_grab;
  Window::cButton m_buttons[16];
  cSlideShowWindow* m_show = nullptr;
};
