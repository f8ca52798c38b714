#pragma once
// The docked panel with a small picture of the active document and a frame around
// the part its view shows; a click or drag there scrolls the view. Without a view
// it shows a plain picture of its own (the browser's selected file) and keeps it
// across resizes. Win32 only.
#include <cstdint>
#include <memory>

#include "raster/picture.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/thumbnail_box.h"

class cMvSceneView;

// The box follows its linked scene view's document when it is resized.
class cMvThumbnailBox : public Window::cThumbnailBox {
 public:
  static constexpr std::int32_t kId = 1901;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;
  void SetSceneView(cMvSceneView* view);
  cMvSceneView* GetSceneView() const { return m_sceneView; }
  const cRect& GetShownRect() const { return m_shown; }
  // Whether the frame is drawn: not when it covers the whole picture.
  bool ShowsFrame() const;
  void SetBackgroundColor(Painter::Color color) { m_background = color; }

 private:
  cMvSceneView* m_sceneView = nullptr;
};

// The panel is the dialog IDD_THUMBNAIL, whose one child 1901 becomes the box.
class cThumbnailPanel : public Window::cDialog {
 public:
  struct cLook {
    bool reverseFrame = true;
    Painter::Color frameColor = 0xFF2E2E2E;
    Painter::Color outsideColor = 0xFF2E2E2E;
  };
  cThumbnailPanel();
  ~cThumbnailPanel() override;

  // The template IDD_THUMBNAIL as a child of parent; false when it cannot be made.
  bool Create(Window::WindowHandle parent);
  bool OnInitDialog() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  // Enough picture to tell the document and the frame on it in a crowded column.
  std::int32_t MinimumHeight(std::int32_t width) const override;
  // The box is a picture that draws no text: a language switch leaves it unpainted.
  bool ShowsLanguageText(Window::WindowHandle child) const override;

  // With a linked view the box shows p (the view's canvas picture); without one a copy
  // of p, kept for resizes; null shows nothing.
  void SetPicture(const Painter::cPicture* p);
  // The same with a shared picture, kept without a copy (it is never changed).
  void SetSharedPicture(std::shared_ptr<const Painter::cPicture> p);
  void SetLook(const cLook& look) { m_look = look; }
  cMvThumbnailBox& GetBox() { return m_box; }
  const Painter::cPicture& GetOwnPicture() const;
  // Linked to a view, the box shows something other than the view's document (the
  // browser's file while the user browses in the editing frame).
  bool ShowsOtherPicture() const { return m_box.GetSceneView() && m_showsOther; }

 private:
  cMvThumbnailBox m_box;
  std::shared_ptr<const Painter::cPicture> m_picture;
  cLook m_look;
  bool m_showsOther = false;
};
