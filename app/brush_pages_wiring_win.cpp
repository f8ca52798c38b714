#include <windows.h>

#include <memory>

#include "app/brush_pages_wiring.h"

#include "app/mainframe/core/tool_panels.h"
#include "app/mainframe/main_frame.h"
#include "app/tool_panels.h"
#include "document/text/text.h"
#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/fill_tools.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/region_tool.h"
#include "editor/update_hints.h"
#include "fileformats/native/document_picture.h"
#include "panels/brush/brush_pages_win.h"
#include "panels/brush/stroke_preview.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/tool/tool_tree_parts.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

namespace {

template <class T>
T* Tool(cMainFrame& frame, ToolKind kind) {
  return dynamic_cast<T*>(frame.GetTool(kind));
}

Morlaven::cMvPictureFileFactory& Factory() {
  static Morlaven::cMvPictureFileFactory factory;
  return factory;
}

}  // namespace

void RegisterBrushPanelPages() { RegisterBrushPages(); }

void InstallBrushPages(cMainFrame& frame) {
  cBrushPagesHost& h = BrushPagesHost();
  h.targets = [&frame] {
    BrushPages::cBrushTargets t;
    t.tool = frame.GetCurrentToolId();
    const cPaintToolHooks& paint = PaintToolHooks();
    t.erasing = paint.pen && PenEraser(*paint.pen);
    t.brush = Tool<cBrushTool>(frame, ToolKind::Brush);
    t.eraser = Tool<cBrushTool>(frame, ToolKind::Eraser);
    t.clone = Tool<cCloneBrushTool>(frame, ToolKind::CloneBrush);
    t.enhance = Tool<cEnhanceTool>(frame, ToolKind::Enhance);
    t.restore = Tool<cRestoreTool>(frame, ToolKind::Restore);
    t.spray = Tool<cSprayTool>(frame, ToolKind::Spray);
    if (t.enhance) t.enhanceMode = t.enhance->mode;
    return t;
  };
  h.fillSources = [&frame](BrushPreview::cPreviewSources& s) {
    const BrushPages::cBrushTargets t = BrushPagesHost().targets();
    s.tool = t.tool;
    s.brushErasing = t.erasing;
    if (t.brush) s.brush = &t.brush->Brush();
    if (t.eraser) {
      s.eraser = &t.eraser->Brush();
      s.backgroundColor = t.eraser->Brush().Color;
    }
    if (t.clone) s.clone = &t.clone->Brush();
    if (t.enhance) s.enhance = &t.enhance->Brush();
    if (t.restore) s.restore = &t.restore->Brush();
    if (t.spray) s.spray = &t.spray->spray;
    if (auto* shape = Tool<cShapeTool>(frame, ToolKind::Shape)) {
      s.shape = &shape->shapeTemplate;
      // The rectangle and circle tools draw with the shape tool's template.
      s.filled = shape->shapeTemplate.fillEnabled != 0;
    }
    s.lineMode = ToolVariants().lastLineMode;
    if (auto* fill = Tool<cGradationFillTool>(frame, ToolKind::GradationFill)) {
      s.gradation = &fill->m_fill;
      s.gradationOpacity = fill->m_opacity;
    }
    // The text tool's sample: the program's name in the text tool's character attributes.
    s.drawText = [](Painter::cCanvas& canvas, std::int32_t x, std::int32_t y) {
      const char16_t* name = GetUITextOrEmpty(IDS_MORLAVEN);
      if (!name || !*name) return;
      Morlaven::cMvText text;
      text.AppendDefaultParagraph();
      text.paragraphs.front()->alignment = TextToolStyle().alignment;
      text.SetFirstParagraphAttr(TextToolStyle().font);
      text.InsertText(0, name, &TextToolStyle().font);
      text.SetPosition(x, y);
      text.Invalidate();
      text.Draw(canvas, cMatrix3::Identity());
    };
    s.floatingPicture = [&frame]() -> const Painter::cPicture* {
      cMvDoc* doc = frame.GetActiveDocument();
      return doc ? &doc->GetFloatingPicture() : nullptr;
    };
    s.editTarget = [&frame]() -> Morlaven::cMvObject* {
      cMvDoc* doc = frame.GetActiveDocument();
      return doc ? doc->GetEditTarget() : nullptr;
    };
  };
  h.blendMode = [&frame] {
    auto* brush = Tool<cBrushTool>(frame, ToolKind::Brush);
    return brush ? brush->blendMode : 0;
  };
  h.setBlendMode = [&frame](std::int32_t mode, const void* sender) { frame.SetCurrentBlendMode(mode, sender); };
  h.setCurrentColor = [&frame](std::uint32_t colour, bool press, Window::cWindow* source) {
    frame.SetCurrentColor(colour, press, source, false, false);
  };
  h.activeDocument = [&frame] { return frame.GetActiveDocument(); };
  h.regionTool = [&frame] { return Tool<cRegionTool>(frame, ToolKind::Region); };
  h.askOpenFiles = [](std::vector<std::u16string>& paths) {
    cMvDocHost* host = GetDocHost();
    if (!host) return false;
    cMvOpenDialogRequest request;
    request.flags = 0x880206;  // sizing, explorer, multiple selection, no read-only box
    request.filter = GetUITextOrEmpty(IDS_FILE_OPEN_FILTER);
    request.defaultExtension = GetUITextOrEmpty(IDS_MORLAVEN_DOCUMENT_EXTENT);
    request.bufferSize = 32768;
    request.filterIndex = 1;
    return host->AskOpenFiles(request, paths);
  };
  h.pictureFactory = []() -> PictureFile::cPictureFileFactory* { return &Factory(); };
  h.relayout = [] {
    if (cToolAttrBar* bar = GetToolAttrBar()) {
      bar->GetToolPanel().UpdateForTool(false);
      bar->RecalcLayout();
    }
  };

  // The frame's refreshes of the preview panel.
  cToolPanels& panels = cMainFrame::ToolPanels();
  panels.previewRefresh = [] { RefreshPreviewPanel(); };
  panels.regionPreviewColor = [](std::uint32_t colour) {
    if (cPreviewPanel* p = BrushPageSet().preview) p->colour.SetColor(colour);
  };
  // The measure tool's dropper shows its colour there and reads it back.
  MeasureToolHooks().previewColor = [](std::uint32_t& argb) {
    cPreviewPanel* p = BrushPageSet().preview;
    if (!p || !p->colour.GetHandle()) return false;
    argb = p->colour.color;
    return true;
  };
  cMainFrame::cDocumentPanels& documents = cMainFrame::DocumentPanels();
  // A filter or an Image command changes the layer the select tool's sample shows
  // without changing the selection: the sample's rule looks at every update.
  documents.preview = [&frame, previous = documents.preview](cMvDoc* document, std::uint32_t flags) {
    if (previous) previous(document, flags);
    if (BrushPreview::DocumentChangeStalesSample(frame.GetCurrentToolId(), flags)) RefreshPreviewPanel();
    // Select All, Deselect, Undo and the region commands change the selection without a
    // move of the pointer: the region information follows them at once.
    else if (flags & MvHint::kRegion)
      if (cPreviewPanel* p = BrushPageSet().preview) p->region.UpdateValues();
  };
  RegionToolHooks().updateInfo = [previous = RegionToolHooks().updateInfo] {
    if (previous) previous();
    if (cPreviewPanel* p = BrushPageSet().preview) p->region.UpdateValues();
  };

  // The image picker's brush side: the brush tool's brush and the page's refill.
  cImagePickerHooks& picker = ImagePickerHooks();
  picker.currentBrush = [&frame]() -> Morlaven::cImageBrush* {
    auto* brush = Tool<cBrushTool>(frame, ToolKind::Brush);
    return brush ? &brush->Brush() : nullptr;
  };
  picker.pictureFactory = []() -> PictureFile::cPictureFileFactory* { return &Factory(); };
  picker.refillBrushImagePage = [] {
    if (cBrushToolImageDialog* page = BrushPageSet().image) page->RefillImageList();
    RefreshPreviewPanel();
  };
  // The tip list's double click: "Select Image" over the main window, made when first
  // asked for and hidden again by OK or Cancel; a picked file becomes a tip of the brush
  // tool's brush. No restore path: Cancel leaves the brush as it is.
  h.openImagePicker = [&frame] {
    static std::unique_ptr<cCustomBrowseDialog> dialog;
    if (!dialog || !dialog->GetHandle()) {
      dialog = std::make_unique<cCustomBrowseDialog>();
      if (!dialog->CreateModeless(IDD_TOOL_BROWSE_PANEL, frame.GetHandle())) {
        dialog.reset();
        return;
      }
    }
    dialog->restorePath.Empty();
    ShowWindow(dialog->GetHandle(), SW_SHOW);
    SetForegroundWindow(dialog->GetHandle());
  };
}
