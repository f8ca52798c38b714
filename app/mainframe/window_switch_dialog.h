#pragma once
// The window switcher: a top-most pop-up listing the open MDI children as
// thumbnails in window order. Ctrl+Tab opens it on the window before the active
// one, further Tabs move the choice, releasing Ctrl activates it.
#include <cstdint>
#include <vector>

#include "raster/picture_list.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/dialog.h"

namespace Window {
class cMDIFrameWnd;
}
class cWindowSwitchDialog;

// The switcher's list; remembers whether releasing Ctrl activates the choice.
class cWindowListWindow : public Window::cListBox {
 public:
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"WindowList"; }
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSetFocus(Window::cWindow* previous) override;
  void OnKillFocus(Window::cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;

  // Moves the choice one step cyclically; true when it changed.
  bool Step(bool backwards);
  bool activateOnCtrlRelease = false;
  cWindowSwitchDialog* owner = nullptr;
};

class cWindowSwitchDialog : public Window::cDialog {
 public:
  static constexpr std::int32_t kMaxRows = 3;

  // Made modeless from its template over the frame's window; false when it cannot be.
  bool Create(Window::cWindow* parent);
  void Open(Window::cMDIFrameWnd* frame);
  void Advance(bool backwards);
  bool IsShown() const;

  bool OnInitDialog() override;
  void UpdateTexts() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(Window::cWindow* previous) override;
  void OnOK() override;
  void OnCancel() override;

  cWindowListWindow& GetList() { return m_list; }
  // The caption shown for an item.
  std::u16string ItemCaption(std::int64_t index);
  // Makes the item's thumbnail (notification 4).
  void MakeThumbnail(std::int64_t index);

 private:
  void ShowChoiceCaption();
  cWindowListWindow m_list;
  Painter::cPictureList m_thumbnails;
  std::vector<Painter::cPicture*> m_thumbnailRefs;
  Window::cMDIFrameWnd* m_frame = nullptr;
  std::int32_t m_baseHeight = 0;
  // The list's whole cell height (t): a further row needs at least that much.
  std::int32_t m_cellHeight = 0;
};
