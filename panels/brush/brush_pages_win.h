#pragma once
// The brush pages of the tool panel and the preview panel above them: the sample
// view (cBrushView) with its background menu and size/softness drags, the colour and
// region readouts, the basic brush page, the advanced options list with the five
// dynamics pages, and the picture tips page. The pages write straight into the tools
// the program hands over through BrushPagesHost(); the arithmetic lives in
// stroke_preview.h and brush_pages_model.h.
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panels/brush/brush_pages_model.h"
#include "panels/brush/ex_list_tree.h"
#include "panels/brush/stroke_preview.h"
#include "panels/colour/colour_box.h"
#include "panels/tool/tool_page.h"
#include "panels/tool/tool_panel.h"
#include "presets/preset_combo_win.h"
#include "raster/picture.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/edit_box.h"
#include "toolkit/frames/property_rows.h"

class cMvDoc;
class cRegionTool;
namespace PictureFile {
class cPictureFileFactory;
}

// What the pages reach of the program; empty hooks are parts not there (tests fill
// their own). Main thread only.
struct cBrushPagesHost {
  std::function<BrushPages::cBrushTargets()> targets;
  // The tools and document objects the sample reads (the skin's part is added here).
  std::function<void(BrushPreview::cPreviewSources&)> fillSources;
  // The frame's blending mode of the brush and shape tools: read and set (sender).
  std::function<std::int32_t()> blendMode;
  std::function<void(std::int32_t mode, const void* sender)> setBlendMode;
  // cMainFrame::SetCurrentColor from a page.
  std::function<void(std::uint32_t colour, bool press, Window::cWindow* source)> setCurrentColor;
  std::function<cMvDoc*()> activeDocument;
  std::function<cRegionTool*()> regionTool;
  // The open dialog over the main window with multiple selection; false on Cancel.
  std::function<bool(std::vector<std::u16string>& paths)> askOpenFiles;
  std::function<PictureFile::cPictureFileFactory*()> pictureFactory;
  // The tool panel and the bar lay out again for the current tool.
  std::function<void()> relayout;
  // The image picker over the page (the list's double click); empty: none.
  std::function<void()> openImagePicker;
};
cBrushPagesHost& BrushPagesHost();

class cPreviewPanel;
class cBrushToolDialog;
class cBrushToolExListDialog;
class cBrushToolImageDialog;
class cBrushToolRotationDialog;
// The live instances; each sets its slot when made and clears it when it goes.
struct cBrushPageSet {
  cPreviewPanel* preview = nullptr;
  cBrushToolDialog* basic = nullptr;
  cBrushToolExListDialog* exList = nullptr;
  cBrushToolImageDialog* image = nullptr;
  cBrushToolRotationDialog* rotation = nullptr;
};
cBrushPageSet& BrushPageSet();
// cPreviewPanel::Refresh of the live preview panel; nothing without one.
void RefreshPreviewPanel();

// ---------------- the sample view ----------------
class cBrushView : public Window::cPictureStatic {
 public:
  ~cBrushView() override;
  // The whole client takes the mouse (a plain static lets it through).
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;

  // Renders the picture for the current tool now, clears the stale flag and
  // invalidates the view.
  void RenderStrokePreview();
  void MarkStale();
  bool IsStale() const { return m_stale; }
  Painter::cPicture& GetPicture() { return m_canvas; }
  std::int32_t GetDragValue() const { return drag.value; }

  std::int32_t backgroundMode = BrushPreview::kGrid;
  BrushPreview::cViewDrag drag;
  std::uint32_t renders = 0;  // counts renders (tests)

 private:
  void ButtonDown(tagPOINT* point, std::int32_t mode);
  void ButtonUp(tagPOINT* point);
  bool m_stale = true;
};

// Renders the view's sample at once (shape pages after a blending change, preset
// dialogs after a preset was applied). Null does nothing.
void RenderStrokePreview(cBrushView* view);
// The same for the live preview panel's view.
void RenderStrokePreviewNow();

// ---------------- the preview panels ----------------
class cColorView : public Window::cPictureStatic {
 public:
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;
  void Render();
  bool stale = true;
  std::uint32_t color = 0xFFFFFFFFu;
};

class cPreviewImagePanel : public Window::cDialog {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnInitDialog() override;
  cBrushView view;
};

class cPreviewColorPanel : public Window::cDialog {
 public:
  static constexpr std::int32_t kEditIds[5] = {1318, 1754, 1638, 1343, 1643};
  static constexpr std::int32_t kLabelIds[5] = {1329, 1881, 1877, 1871, 1878};
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnInitDialog() override;
  void SetColor(std::uint32_t colour);
  cColorView swatch;
  std::array<Window::cEditBox, 5> edits;
  std::array<Window::cStatic, 5> labels;
  std::uint32_t color = 0;
  bool updating = false;
};

class cRegionInfoPanel : public Window::cDialog {
 public:
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnInitDialog() override;
  void UpdateValues();
  Window::cNumberEditBox x, y, width, height;
  Window::cGroupBox group;
  BrushPages::cRegionInfo shown;

 private:
  // The four columns (labels, numbers, labels, numbers) as the template placed them,
  // each control with its template rectangle: the width the panel gives is shared out
  // from these.
  struct cPlaced {
    HWND__* window = nullptr;
    int column = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  std::vector<cPlaced> placed;
};

class cPreviewPanel : public Window::cDialog, public cToolPreviewPart {
 public:
  static constexpr std::int32_t kRegionTemplate = 2114;
  cPreviewPanel();
  ~cPreviewPanel() override;
  void Redraw();
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;
  bool OnInitDialog() override;
  // Marks the sample stale and repaints the three sub-panels, then the region numbers.
  void Refresh();

  // The tool panel's seam.
  bool CreatePart(Window::cWindow* panel) override;
  Window::cWindow& PartWindow() override { return *this; }
  std::int32_t PartHeight() override;
  void ShowViewForTool(std::int32_t tool) override;
  void RefreshPart() override { Refresh(); }

  cRegionInfoPanel region;
  cPreviewImagePanel image;
  cPreviewColorPanel colour;
};

// ---------------- the basic brush page ----------------
class cBrushToolDialog : public cToolPage {
 public:
  static constexpr std::int32_t kSize = 41284, kSoftness = 41273, kDistance = 41272, kOpacity = 1703,
                                kFlow = 41302;
  cBrushToolDialog();
  ~cBrushToolDialog() override;
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override { UpdateValues(true, true); }
  // The tool panel's switch lays the page out and refreshes the preview itself after it.
  void UpdateValues(bool layout, bool refreshPreview);
  // Stores a size for the current tool and refreshes the preview.
  void ApplyBrushSize(std::int32_t size);
  // Stores the softness box's value for the current tool and refreshes the preview.
  void OnSoftnessChanged();

  cMvPresetComboBoxProperty preset;
  Window::cNumberProperty size, softness, distance, opacity, flow;
  Window::cBoolProperty antiAlias;
  cBlendModeProperty blend;
  cMvColorBoxProperty color;

 private:
  void ShowRows();
};

// ---------------- the dynamics pages ----------------
class cBrushToolExListDialog : public cToolPage {
 public:
  cBrushToolExListDialog();
  ~cBrushToolExListDialog() override;
  void UpdateTexts() override;
  void RecalcLayout() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  bool OnInitDialog() override;
  void OnHeaderCheck(bool checked) override;
  void UpdateValues() override;
  void SyncChecks();
  // The tool panel's question: which dynamics pages are checked (image, rotation,
  // scaling, scattering, colour effects, opacity) and selected in the list.
  std::array<bool, 6> SelectedPages() const;

  std::unique_ptr<cExListTree> tree = cExListTree::Make();
  std::vector<std::int32_t> itemIds;

 private:
  void CheckItem(std::int32_t index, bool checked);
};

// Opacity, rotation and scaling: a method combo and one value row.
class cBrushMethodPage : public cToolPage {
 public:
  cBrushMethodPage(std::int32_t templateId, BrushPages::DynamicsPage kind, std::int32_t comboId,
                   std::int32_t valueLabel, std::int32_t valueId, std::vector<std::int32_t> methodTexts,
                   const char16_t* unit);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void OnHeaderCheck(bool checked) override;
  void UpdateValues() override;
  void RefillTextLists() override;

  Window::cComboProperty method;
  Window::cNumberProperty value;

 protected:
  BrushPages::DynamicsPage m_kind;
  std::int32_t m_comboId, m_valueLabel, m_valueId;
  std::vector<std::int32_t> m_methodTexts;
  const char16_t* m_unit;
};

class cBrushToolOpacityDialog : public cBrushMethodPage {
 public:
  cBrushToolOpacityDialog();
};
class cBrushToolRotationDialog : public cBrushMethodPage {
 public:
  cBrushToolRotationDialog();
  ~cBrushToolRotationDialog() override;
};
class cBrushToolScalingDialog : public cBrushMethodPage {
 public:
  cBrushToolScalingDialog();
  void InitValues() override;
};

class cBrushToolScatteringDialog : public cToolPage {
 public:
  cBrushToolScatteringDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void OnHeaderCheck(bool checked) override;
  void UpdateValues() override;
  void RefillTextLists() override;
  Window::cComboProperty method;
  Window::cNumberProperty distance, count;
};

class cBrushToolColorEffectsDialog : public cToolPage {
 public:
  cBrushToolColorEffectsDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void OnHeaderCheck(bool checked) override;
  void UpdateValues() override;
  Window::cNumberProperty hue, saturation, brightness;
};

// ---------------- the picture tips page ----------------
class cBrushImageListProperty : public Window::cProperty {
 public:
  static constexpr std::int32_t kList = 41283;
  ~cBrushImageListProperty() override;
  bool IsVisible() const override { return true; }
  void Show(bool) override {}
  void Layout(const cRect& rect) override;
  bool Create(Window::cWindow* panel);
  Window::cListBox list;
  Window::cButton add, remove, up, down;
  std::int32_t buttonHeight = 20;
};

class cBrushToolImageDialog : public cToolPage {
 public:
  static constexpr std::int32_t kAngleView = 41257;
  cBrushToolImageDialog();
  ~cBrushToolImageDialog() override;
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnHeaderCheck(bool checked) override;
  void UpdateValues() override { RefillImageList(); }

  void RefillImageList();
  void AddTipPicture(const Painter::cPicture& picture);
  // Add: the open dialog, each readable file a new tip; whether any was added.
  bool AddTipsFromFiles();
  void DeleteSelectedTips();
  // Moves the selected tips before the tip at target (list order before the move).
  void MoveSelectedTips(std::int32_t target);
  std::vector<std::int32_t> SelectedIndices() const;

  cBrushImageListProperty tips;
  Window::cLabelProperty options;
  Window::cButtonProperty keepColor, antiAlias, flipX, flipY;
  Window::cAngleProperty angle;
  std::vector<Painter::cPicture> thumbnails;
  std::vector<Painter::cPicture*> thumbnailList;

 private:
  Morlaven::cImageBrush* Brush() const;
  void Changed();
};

// Registers the pages' makers in the tool panel's table and the preview panel's maker.
void RegisterBrushPages();
