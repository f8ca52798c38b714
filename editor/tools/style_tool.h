#pragma once
// The style tool: in style mode the select tool, picking the objects the style
// list works on; in frame mode the editor of picture frames, marking the crop
// box and the padding box on the frame's picture in the working document
// "__TEMP_FRAME__". The frame page keeps the margins and makes the frame; it is
// reached through cStyleToolHooks. Platform-free.
#include <cstdint>
#include <functional>
#include <memory>

#include "document/styles/frame_item.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/transform_box.h"
#include "foundation/rect.h"

class cStyleTool;

// A box's distances from the canvas edges.
struct cFrameInsets {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend constexpr bool operator==(const cFrameInsets&, const cFrameInsets&) = default;
};

// The frame page (cFrameToolPanel) and the program's documents; an empty hook
// is a page not there yet and does nothing.
struct cStyleToolHooks {
  std::function<void(cPoint canvasSize)> setRanges;               // SetRanges: the eight margin boxes
  std::function<void(const cFrameInsets& crop)> updateValues;     // UpdateValues: the crop margins
  std::function<void(cStyleTool& tool)> makeFrame;                // MakeFrame
  std::function<void()> updateFromSettings;                       // UpdateFromSettings
  // The page's crop and padding margins; false without the page (the boxes
  // then cover the canvas).
  std::function<bool(cFrameInsets& crop, cFrameInsets& padding)> pageInsets;
  // The open working frame document, else a new empty one of the size shown in
  // an editing frame; null when none can be made.
  std::function<cMvDoc*(cPoint size)> openFrameDocument;
  // The caption of the document's editing frame.
  std::function<void(cMvDoc& document, const char16_t* caption)> setFrameCaption;
};
cStyleToolHooks& StyleToolHooks();

// The working document's name.
inline constexpr const char16_t* kTempFrameName = u"__TEMP_FRAME__";

class cStyleTool : public cSelectTool {
 public:
  static constexpr std::uint32_t kBoxFlags = 25;  // inside, resize handles, edge bands
  static constexpr std::uint32_t kCropGuideColor = 0x80FF0000u, kPaddingGuideColor = 0x80FFFF00u;
  static constexpr std::int32_t kModeStyle = 0, kModeFrame = 1;

  cStyleTool();
  ~cStyleTool() override;

  void Activate() override;
  void Deactivate() override;
  void DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) override;
  void DrawInScene(Painter::cPicture& buffer, const cRect& rect) override;
  void DrawOverlay(void* deviceContext, const cCoordMapping& mapping) override;
  bool OnLButtonDown(std::uint32_t keys, cPoint& point) override;
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonUp(std::uint32_t keys, cPoint& point) override;
  bool OnLButtonDblClk(std::uint32_t keys, cPoint& point) override;
  bool OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) override;
  bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnTimer(std::uint32_t id) override;
  std::int32_t GetCommandId() const override;

  // The boxes from four margins each (normalised in place), then a repaint.
  void SetCropBoxInsets(cFrameInsets& insets);
  void SetPaddingInsets(cFrameInsets& insets);
  cFrameInsets GetCropInsets() const;
  cFrameInsets GetPaddingInsets() const;
  // Shows the frame's picture as the one image of the working document.
  bool OpenTempFrameDocument(const Style::cStyle::cFrame& frame);

  // The mode the tool switch writes (ToolVariants().styleMode) when none is set here.
  std::int32_t GetMode() const;
  void SetMode(std::int32_t mode) { m_modeOverride = mode; }
  void SetShowGuides(bool on);
  bool GetShowGuides() const { return m_showGuides; }
  const cTransformBox& CropBox() const { return m_cropBox; }
  const cTransformBox& PaddingBox() const { return m_paddingBox; }
  const Style::cStyle::cFrame& Frame() const { return m_frame; }

 private:
  bool FrameMode() const { return GetMode() == kModeFrame; }
  cPoint CanvasSize() const;
  cPoint ToScene(const cPoint& client) const;
  void InvalidateCanvas();
  void InvalidateBoxArea(const cTransformBox& box);
  void ShowCropValues();
  void EndFrameDrag();

  std::int32_t m_modeOverride = -1;
  bool m_showGuides = true;
  cTransformBox m_cropBox;
  cTransformBox m_paddingBox;
  Style::cStyle::cFrame m_frame;
  cTransformBox m_cropCopy;
  std::int32_t m_frameConstraint = 0;
  std::int32_t m_frameKind = 0;
};

// A box made from margins on a W x H canvas: a translation to (left, top) with
// the local rectangle (0, 0, W - left - right, H - top - bottom).
void BoxFromInsets(cTransformBox& box, const cFrameInsets& insets, cPoint canvas);
// A box's margins: (bounds.left, bounds.top, W - bounds.right, H - bounds.bottom).
cFrameInsets InsetsOfBox(const cTransformBox& box, cPoint canvas);

// The program's one style tool; null when none is built.
cStyleTool* FindStyleTool();

// Registers the style tool's maker with the frame.
void InstallStyleTool();
