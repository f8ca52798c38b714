// The whole-image commands: Image Size, Canvas Size, crop to a rectangle or
// the region, and Remove EXIF.
#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/image_commands.h"
#include "editor/update_hints.h"
#include "fileformats/exif/exif_info.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint16_t kTagResolutionUnit = 296;
constexpr std::uint16_t kUnitNone = 1;
constexpr std::uint16_t kUnitInches = 2;
constexpr std::uint16_t kUnitCentimetres = 3;

// Null until hooks are registered; each use below tests it first, and without hooks neither size
// dialog runs, so both size commands end early.
cMvImageCommandHooks* g_hooks = nullptr;

struct cOwnSettings {
  cMvResizeSettings resize;
  cMvCanvasSizeSettings canvas;
};
// Holds the settings while no hooks are registered. The static lives as long as the process, so
// what one command writes is there for the next.
cOwnSettings& OwnSettings() {
  static cOwnSettings own;
  return own;
}
// Hands the changed settings blocks to the program on every way out.
struct cStoreSettingsOnReturn {
  ~cStoreSettingsOnReturn() {
    if (g_hooks) g_hooks->StoreSettings();
  }
};

cMvResizeSettings& ResizeSettings() { return g_hooks ? g_hooks->GetResizeSettings() : OwnSettings().resize; }
cMvCanvasSizeSettings& CanvasSettings() { return g_hooks ? g_hooks->GetCanvasSizeSettings() : OwnSettings().canvas; }

// Keeps the host found at construction, so the begin and end calls reach the same host even if
// another is registered in between, and every early return ends the wait.
class cWaitCursor {
 public:
  cWaitCursor() : m_host(GetDocHost()) {
    if (m_host) m_host->BeginWaitCursor();
  }
  ~cWaitCursor() {
    if (m_host) m_host->EndWaitCursor();
  }
  cWaitCursor(const cWaitCursor&) = delete;
  cWaitCursor& operator=(const cWaitCursor&) = delete;

 private:
  cMvDocHost* m_host;
};

cMvDocTool* CurrentTool() {
  cMvDocHost* host = GetDocHost();
  return host ? host->GetCurrentTool() : nullptr;
}

// The transform tool hands over to the tool that was current before it.
void LeaveTransformTool() {
  cMvDocTool* tool = CurrentTool();
  if (!tool) return;
  // An id of 0 means there is no tool to return to, and nothing changes. A non-null tool came from
  // the host, so the host needs no second check here.
  if (const std::int32_t previous = tool->GetReturnToolId()) GetDocHost()->ChangeTool(previous);
}

// Makes the record hold exactly one SHORT unit value. An existing tag is rewritten whole, because
// its old type, count, data or leftover value bytes could otherwise contradict the new number.
void SetResolutionUnit(PictureFile::cExifInfo& record, std::uint16_t unit) {
  PictureFile::cExifTag* tag = record.ifd0.Find(kTagResolutionUnit);
  if (!tag) {
    record.ifd0.tags.push_back({});
    tag = &record.ifd0.tags.back();
    tag->tag = kTagResolutionUnit;
  }
  tag->type = 3;  // SHORT
  tag->count = 1;
  tag->data.clear();
  std::fill(std::begin(tag->value), std::end(tag->value), std::uint8_t{0});
  tag->SetValue32(unit);
}

}  // namespace

bool cMvImageCommandHooks::AskImageSize(cMvImageSizeRequest& request) { return RunImageResizeDialog(request, nullptr); }
bool cMvImageCommandHooks::AskCanvasSize(cMvCanvasSizeRequest& request) { return RunCanvasSizeDialog(request, nullptr); }

void SetImageCommandHooks(cMvImageCommandHooks* hooks) { g_hooks = hooks; }
cMvImageCommandHooks* GetImageCommandHooks() { return g_hooks; }

// Reads the horizontal resolution as whole pixels per inch, at least 1, or answers the fallback. A
// missing unit tag counts as inches. Centimetre values are rounded by adding a half: 118 gives
// 299.72 + 0.5 = 300.22, so 300. Inch values are cut instead: 72.9 gives 72.
std::int32_t ExifResolutionPerInch(const PictureFile::cExifInfo& record, std::int32_t fallback) {
  const float value = record.GetXResolution();
  // Written as a negated comparison so that NaN takes the fallback too, along with zero and
  // negative values.
  if (!(value > 0.0f)) return fallback;
  const PictureFile::cExifTag* unit = record.ifd0.Find(kTagResolutionUnit);
  // Without an absolute unit the two numbers only say the pixels' aspect (often 1 and 1):
  // no resolution at all, so the scene's own stands.
  if (unit && (unit->Value32() & 0xFFFF) == kUnitNone) return fallback;
  // Pixels per centimetre times 2.54 gives pixels per inch.
  const double perInch = unit && (unit->Value32() & 0xFFFF) == kUnitCentimetres ? double(value) * 2.54 + 0.5
                                                                                   : double(value);
  // Keeps the cast below within the 32-bit range; infinity also ends here.
  if (!(perInch < 2147483647.0)) return fallback;
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(perInch));
}

// Unit 1 stores pixels per centimetre, any other value pixels per inch, and both axes get the same
// number. 300 per inch becomes 118.11 + 0.5, floored to 118, which ExifResolutionPerInch reads
// back as 300.
void StoreExifResolution(PictureFile::cExifInfo& record, std::int32_t pixelsPerInch, std::int32_t unit) {
  std::uint32_t value;
  if (unit == 1) {
    SetResolutionUnit(record, kUnitCentimetres);
    // The lower bound of 0 comes before the cast because a negative double has no defined
    // conversion to unsigned.
    value = static_cast<std::uint32_t>(std::max(0.0, std::floor(double(pixelsPerInch) / 2.54 + 0.5)));
  } else {
    SetResolutionUnit(record, kUnitInches);
    value = static_cast<std::uint32_t>(std::max(pixelsPerInch, 1));
  }
  // A small input can round to 0 in centimetres (1 / 2.54 + 0.5 is 0.89, floored to 0), which
  // ExifResolutionPerInch would treat as no resolution.
  value = std::max<std::uint32_t>(value, 1);
  record.SetXResolution(value);
  record.SetYResolution(value);
}

void cMvDoc::ResizeImage() {
  Morlaven::cMvScene& scene = GetScene();
  cMvResizeSettings& settings = ResizeSettings();
  cMvImageSizeRequest request;
  request.size = {scene.width, scene.height};
  request.resolution = scene.exifInfo ? ExifResolutionPerInch(*scene.exifInfo, scene.resolution) : scene.resolution;
  request.keepAspect = settings.keepAspect;
  request.samplingFilter = settings.samplingFilter;
  request.resolutionUnit = settings.resolutionUnit;
  request.widthUnit = settings.widthUnit;
  request.heightUnit = settings.heightUnit;
  // The dialog edits the request in place, so this copy is what tells a real change from a plain
  // OK.
  const cMvImageSizeRequest before = request;
  if (!g_hooks || !g_hooks->AskImageSize(request)) return;
  // Placed after the Cancel check, so Cancel stores nothing, while an OK that changes nothing
  // still hands over the resolution and unit written just below.
  const cStoreSettingsOnReturn store;
  cWaitCursor wait;
  settings.pixelsPerInch = request.resolution;
  settings.resolutionUnit = request.resolutionUnit;
  if (request.size == before.size && request.resolution == before.resolution &&
      request.resolutionUnit == before.resolutionUnit)
    return;
  // Reached only when the size, resolution or unit changed; an OK that altered just the aspect,
  // filter or length units leaves the stored ones as they were.
  settings.keepAspect = request.keepAspect;
  settings.widthUnit = request.widthUnit;
  settings.heightUnit = request.heightUnit;
  settings.samplingFilter = request.samplingFilter;
  LeaveTransformTool();
  BackupScene(GetUIText(IDS_ACTION_RESIZE));
  Morlaven::cMvScene& resized = GetScene();  // the backup put a copy in place
  resized.ResizeImage(request.size, request.samplingFilter);
  resized.resolution = request.resolution;
  // Keeps the record in step with the scene, since the next Image Size takes its starting
  // resolution from the record when there is one.
  if (resized.exifInfo) StoreExifResolution(*resized.exifInfo, request.resolution, request.resolutionUnit);
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kAll, nullptr);
}

// Unlike ResizeImage, this keeps the aspect and anchor choices on Cancel as well, and so stores
// the settings before looking at the answer.
void cMvDoc::ResizeCanvas() {
  Morlaven::cMvScene& scene = GetScene();
  cMvCanvasSizeSettings& settings = CanvasSettings();
  cMvCanvasSizeRequest request;
  request.size = {scene.width, scene.height};
  request.keepAspect = settings.keepAspect;
  request.anchorIndex = settings.anchorIndex;
  if (cMvDocHost* host = GetDocHost()) {
    request.backgroundColor = host->GetBackgroundColor();
    request.foregroundColor = host->GetForegroundColor();
  }
  request.chosenColor = request.backgroundColor;
  const bool ok = g_hooks && g_hooks->AskCanvasSize(request);
  settings.keepAspect = request.keepAspect;
  settings.anchorIndex = request.anchorIndex;
  if (g_hooks) g_hooks->StoreSettings();
  if (!ok) return;
  // The same pointer serves both calls, so the tool that was deactivated before the scene is
  // replaced is the one activated on the new content.
  cMvDocTool* tool = CurrentTool();
  if (tool) tool->Deactivate();
  BackupScene(GetUIText(IDS_ACTION_CANVAS_RESIZE));
  // The scene is fetched only now because BackupScene puts a copy in place; a reference taken
  // earlier would miss the edit. The anchor is held to the nine positions 0 to 8.
  GetScene().ResizeCanvas(request.size, request.chosenColor, std::clamp(request.anchorIndex, 0, 8));
  if (tool) tool->Activate();
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kAll, nullptr);
}

// An empty rectangle adds no action and leaves the modified flag alone. The dirty mark and view
// update are left to the caller, as CropToRegion does them.
void cMvDoc::CropToRect(const cRect& rect) {
  if (RectIsEmpty(rect)) return;
  AddAction(std::make_unique<cMvSceneCropAction>(*this, rect), GetUIText(IDS_ACTION_CROP));
  SetModified(true);
}

void cMvDoc::CropToRegion() {
  if (GetRegion().empty) return;
  const Morlaven::cMvScene& scene = GetScene();
  // The region may reach past the canvas, so its bounds are cut to the scene and the crop never
  // enlarges the image.
  cRect rect = GetRegion().PlacedBounds();
  RectIntersectInPlace(rect, cRect{0, 0, scene.width, scene.height});
  // A region wholly outside the canvas ends as the empty rectangle, for which CropToRect does
  // nothing.
  if (RectIsEmpty(rect)) rect = {};
  LeaveTransformTool();
  CropToRect(rect);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kAll, nullptr);
}

void cMvDoc::RemoveExif() {
  Morlaven::cMvScene& scene = GetScene();
  // The action is built while the scene still holds its record; after the reset there would be
  // nothing left to back up.
  AddAction(std::make_unique<cMvSceneExifBackupAction>(scene), GetUIText(IDC_REMOVE_EXIF));
  SetModified(true);
  scene.exifInfo.reset();
  UpdateAllViews(nullptr, 0x0008u, nullptr);
}
