/*
 * Connects document commands to the main frame's tools, the application object and the Windows
 * shell. CanRun decides which commands are enabled, while the methods that run them look up their
 * tool, document or panel again and do nothing when it is missing. The dialog settings make a
 * round trip: a getter copies the program settings into a member block and hands that out by
 * reference, and StoreSettings copies the blocks back. Path point methods work on the current
 * tool, whereas crop and brightness commands fetch their tool by kind, so that tool need not be
 * current.
 */
#include "app/mainframe/program_command_hooks.h"

#include <windows.h>

#include <shellapi.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "editor/doc.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/path_tool.h"
#include "editor/tools/region_tool.h"
#include "filterui/filter_table.h"
#include "foundation/utf.h"
#include "panels/tool/crop_page.h"
#include "panels/tool/tool_attr_bar.h"
#include "presets/make_preset_dialogs_win.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

ShellLauncher g_launcher;

// Null while there is no application object, so each caller tests the result before using it.
cProgramSettings* ProgramSettings() {
  cMvApp* app = GetMvApp();
  return app ? &app->GetSettings() : nullptr;
}

// The command ids as the document's table knows them.
constexpr std::int32_t kOpenToView = 3068;
constexpr std::int32_t kOpenFileLocation = 3069;
constexpr std::int32_t kDuplicateImage = 1119;
constexpr std::int32_t kSelectBrightness = 1156;

}  // namespace

void SetShellLauncher(ShellLauncher launcher) { g_launcher = std::move(launcher); }

// An installed launcher replaces the shell call completely, and its own result is returned
// unchanged.
bool LaunchThroughShell(const char16_t* program, const char16_t* parameters) {
  if (g_launcher) return g_launcher(program, parameters);
  // Above 32 is success.
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", AsWchar(program),
                                                               AsWchar(parameters), nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a number in the form of a handle, hence the cast: 2 (file not found)
  // gives false, 33 gives true.
  return result > 32;
}

// The quotes keep a path with spaces or commas together as one argument: C:\My Pics\a.png becomes
// /select,"C:\My Pics\a.png". A null path is treated as an empty one, because building a string
// from null is undefined.
std::u16string ExplorerSelectParameters(const char16_t* path) {
  return u"/select,\"" + std::u16string(path ? path : u"") + u"\"";
}

// ---- the whole-image dialogs

cMvResizeSettings& cProgramImageCommandHooks::GetResizeSettings() {
  // The block is refilled on each call, so edits not yet passed to StoreSettings are overwritten
  // here. Without an application it keeps the values it last had.
  if (const cProgramSettings* s = ProgramSettings()) {
    m_resize.keepAspect = s->resizeKeepAspect;
    m_resize.widthUnit = s->resizeWidthUnit;
    m_resize.heightUnit = s->resizeHeightUnit;
    m_resize.pixelsPerInch = s->resizePixelsPerInch;
    m_resize.resolutionUnit = s->resizeResolutionUnit;
    m_resize.samplingFilter = s->resizeSamplingFilter;
  }
  return m_resize;
}

cMvCanvasSizeSettings& cProgramImageCommandHooks::GetCanvasSizeSettings() {
  if (const cProgramSettings* s = ProgramSettings()) {
    m_canvas.keepAspect = s->canvasKeepAspect;
    m_canvas.anchorIndex = s->canvasAnchorIndex;
  }
  return m_canvas;
}

// The reverse of the two getters. Without an application the values stay in the member blocks and
// nothing else changes.
void cProgramImageCommandHooks::StoreSettings() {
  cProgramSettings* s = ProgramSettings();
  if (!s) return;
  s->resizeKeepAspect = m_resize.keepAspect;
  s->resizeWidthUnit = m_resize.widthUnit;
  s->resizeHeightUnit = m_resize.heightUnit;
  s->resizePixelsPerInch = m_resize.pixelsPerInch;
  s->resizeResolutionUnit = m_resize.resolutionUnit;
  s->resizeSamplingFilter = m_resize.samplingFilter;
  s->canvasKeepAspect = m_canvas.keepAspect;
  s->canvasAnchorIndex = m_canvas.anchorIndex;
}

bool cProgramImageCommandHooks::AskImageSize(cMvImageSizeRequest& request) {
  return RunImageResizeDialog(request, &m_frame);
}

bool cProgramImageCommandHooks::AskCanvasSize(cMvCanvasSizeRequest& request) {
  return RunCanvasSizeDialog(request, &m_frame);
}

// ---- the main frame's parts

bool cProgramDocCommandHooks::CanRun(std::int32_t commandId) {
  switch (commandId) {
    case kDuplicateImage:
    case kOpenFileLocation:
      return true;
    case kOpenToView:
      // Only with a view frame to show the file in.
      return m_frame.GetSingleFrame(ChildKind::View) != nullptr ||
             (cMainFrame::FrameFactories().view && cMainFrame::FrameFactories().openInViewFrame);
    case ID_OBJECT_PATH_POINT_LINEAR:
    case ID_OBJECT_PATH_POINT_SMOOTH:
    case ID_OBJECT_PATH_CLOSED:
      // These commands change the points of the tool in use, so the path tool has to be the
      // current one; that it exists is not enough.
      return dynamic_cast<cPathTool*>(m_frame.GetCurrentTool()) != nullptr;
    case kCropMenuReset:
    case kCropMenuCrop:
    case kCropMenuDuplicate:
      // Here the tool only has to exist, because CropPageCommand fetches it by kind.
      return m_frame.GetTool(ToolKind::Crop) != nullptr;
    case kSelectBrightness:
      return m_frame.GetTool(ToolKind::Region) != nullptr;
    case ID_OBJECT_MAKE_CLIP:
      return true;
    case ID_OBJECT_MAKE_BRUSH:
      // The brush goes into the tool panel's brush set dialog.
      return PresetSetLinks().Brushes() != nullptr;
    case ID_VIEW_SLIDE_SHOW:
      // The seam is a function object that may be empty; RunSlideShow tests it again before
      // calling it.
      return bool(cMvApp::Seams().runSlideShow);
    default:
      // The slide show comes with its subsystem.
      return false;
  }
}

bool cProgramDocCommandHooks::ClipboardHasBitmap() { return IsClipboardFormatAvailable(CF_BITMAP) != FALSE; }

void cProgramDocCommandHooks::ShowFileInViewFrame(const char16_t* path) {
  if (path && *path) m_frame.ShowFileInViewFrame(Container::cWideString(path));
}

void cProgramDocCommandHooks::OpenFileLocation(const char16_t* path) {
  if (!path || !*path) return;
  // Explorer opens the file's folder with the file selected.
  LaunchThroughShell(u"explorer.exe", ExplorerSelectParameters(path).c_str());
}

void cProgramDocCommandHooks::RunSlideShow(const char16_t* path) {
  if (path && *path && cMvApp::Seams().runSlideShow) cMvApp::Seams().runSlideShow(Container::cWideString(path));
}

// Null means no crop rectangle; the crop menu's Duplicate passes one to the same function.
void cProgramDocCommandHooks::DuplicateDocument(cMvDoc& document) {
  if (cMvApp* app = GetMvApp()) app->CreateDocumentFromScene(document, nullptr);
}

void cProgramDocCommandHooks::SelectByBrightness() {
  auto* region = dynamic_cast<cRegionTool*>(m_frame.GetTool(ToolKind::Region));
  if (!region) return;
  // The region tool is lent to the active document for this one command. Its former document is
  // remembered and put back below, so the tool's own state does not follow the command.
  cMvDoc* saved = region->GetDocument();
  region->SetDocument(m_frame.GetActiveDocument());
  // The shape applied, not the tool's chosen one: no drag has to have set it first.
  region->ApplyShape(cRegionTool::AlphaRange);
  region->SetDocument(saved);
}

void cProgramDocCommandHooks::CropPageCommand(std::int32_t commandId) {
  auto* crop = dynamic_cast<cCropTool*>(m_frame.GetTool(ToolKind::Crop));
  cMvDoc* document = m_frame.GetActiveDocument();
  if (!crop || !document) return;
  switch (commandId) {
    case kCropMenuReset:
      // While the crop page has a window, the reset goes through the page; otherwise the tool's
      // rectangle is reset directly.
      if (cCropToolPanel* page = GetCropPage(); page && page->GetHandle())
        page->ResetValues();
      else
        crop->ResetCropRect();
      break;
    case kCropMenuCrop:
      crop->ApplyCrop();
      break;
    case kCropMenuDuplicate: {
      // As with Reset, an open crop page takes the command over; the code below serves the case
      // without one.
      if (cCropToolPanel* page = GetCropPage(); page && page->GetHandle()) {
        page->CropToNewDocument();
        break;
      }
      const cRect rect = crop->GetCropRect();
      // An empty or reversed rectangle makes no document: left 10 and right 10 fail the test, left
      // 10 and right 11 pass it.
      if (cMvApp* app = GetMvApp(); app && rect.right > rect.left && rect.bottom > rect.top)
        app->CreateDocumentFromScene(*document, &rect);
      break;
    }
    default:
      break;
  }
}

// Gives an empty rectangle unless the crop tool is the current one, so a rectangle left over from
// earlier cropping is not reported while another tool is in use.
cRect cProgramDocCommandHooks::GetCropRect() {
  auto* crop = dynamic_cast<cCropTool*>(m_frame.GetTool(ToolKind::Crop));
  return crop && m_frame.GetCurrentToolId() == crop->GetCommandId() ? crop->GetCropRect() : cRect{};
}

std::int32_t cProgramDocCommandHooks::FindFilterRecord(std::int32_t commandId) {
  const cFilterTable* table = GetFilterTable();
  // The leading :: selects the free function; without it the name would find this method, which
  // takes no table. The result is -1 when there is no filter table.
  return table ? ::FindFilterRecord(*table, commandId) : -1;
}

void cProgramDocCommandHooks::RunFilterCommand(std::int32_t index) { RunProgramFilterCommand(index); }

void cProgramDocCommandHooks::UpdateToolPanel() {
  if (cToolAttrBar* bar = GetToolAttrBar()) bar->GetToolPanel().UpdateForTool(false);
}

// The result is -1 when the current tool is not the path tool.
std::int32_t cProgramDocCommandHooks::GetSelectedPointKind() {
  auto* path = dynamic_cast<cPathTool*>(m_frame.GetCurrentTool());
  return path ? path->GetSelectedPointKind() : -1;
}

void cProgramDocCommandHooks::SetSelectedPointKind(std::int32_t kind) {
  if (auto* path = dynamic_cast<cPathTool*>(m_frame.GetCurrentTool())) path->SetSelectedPointKind(kind);
}

bool cProgramDocCommandHooks::AreSelectedSubPathsClosed() {
  auto* path = dynamic_cast<cPathTool*>(m_frame.GetCurrentTool());
  return path ? path->AreSelectedSubPathsClosed() : false;
}

void cProgramDocCommandHooks::SetSelectedSubPathsClosed(bool closed) {
  if (auto* path = dynamic_cast<cPathTool*>(m_frame.GetCurrentTool())) path->SetSelectedSubPathsClosed(closed);
}

bool cProgramDocCommandHooks::IsBatchSelectTool() {
  return dynamic_cast<cBatchSelectTool*>(m_frame.GetCurrentTool()) != nullptr;
}
