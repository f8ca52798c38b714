#pragma once
// The navigator: a small pop-up holding one thumbnail box (1901) that shows the
// picture with a frame around the part the linked view shows; dragging in it scrolls
// the view. Its close button only hides it.
#include "raster/picture.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/thumbnail_box.h"
#include "resources/resource_ids.h"

class cThumbnailDialog : public Window::cDialog {
 public:
  static constexpr std::int32_t kBoxId = IDC_THUMBNAIL;
  static constexpr std::int32_t kTemplateId = IDD_THUMBNAIL;

  cThumbnailDialog();
  ~cThumbnailDialog() override;

  bool OnInitDialog() override;
  void OnClose() override;
  // The box fills the dialog.
  void OnSize(std::uint32_t type, int width, int height) override;

  Window::cThumbnailBox& GetBox() { return m_box; }

 private:
  Window::cThumbnailBox m_box;
  Painter::cPicture m_picture;
};
