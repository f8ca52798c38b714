#pragma once
// The whole-image dialogs and their settings blocks, reached through a hook the
// program fills; without one both commands are grey and their dialogs answer Cancel.
#include <cstdint>

#include "foundation/rect.h"

// The Resize settings block.
struct cMvResizeSettings {
  bool keepAspect = true;
  std::int32_t widthUnit = 0;
  std::int32_t heightUnit = 0;
  std::int32_t pixelsPerInch = 96;
  std::int32_t resolutionUnit = 0;  // 0 inches, 1 centimetres
  std::int32_t samplingFilter = 2;
};

// The CanvasSize settings block.
struct cMvCanvasSizeSettings {
  bool keepAspect = false;
  std::int32_t anchorIndex = 4;
};

// What the image-size dialog starts from and answers.
struct cMvImageSizeRequest {
  cPoint size;
  std::int32_t resolution = 96;
  std::int32_t resolutionUnit = 0;
  bool keepAspect = true;
  std::int32_t samplingFilter = 2;
  std::int32_t widthUnit = 0;
  std::int32_t heightUnit = 0;
};

struct cMvCanvasSizeRequest {
  cPoint size;
  bool keepAspect = false;
  std::int32_t anchorIndex = 4;
  std::uint32_t backgroundColor = 0xFFFFFFFFu;
  std::uint32_t foregroundColor = 0xFF000000u;
  std::uint32_t chosenColor = 0xFFFFFFFFu;  // the colour the new area takes
};

class cMvImageCommandHooks {
 public:
  virtual ~cMvImageCommandHooks() = default;
  virtual cMvResizeSettings& GetResizeSettings() = 0;
  virtual cMvCanvasSizeSettings& GetCanvasSizeSettings() = 0;
  // The dialogs; false on Cancel (the request then still holds what the
  // dialog's controls showed when it closed). By default the dialogs below
  // without an owner.
  virtual bool AskImageSize(cMvImageSizeRequest& request);
  virtual bool AskCanvasSize(cMvCanvasSizeRequest& request);
  // The commands changed the settings blocks; the program keeps them.
  virtual void StoreSettings() {}
};

namespace Window {
class cWindow;
}
// Run the Image Size and Canvas Size dialogs modally over the owner (null: no
// owner) from a request: true on OK with the request holding the choice. The
// canvas request keeps the dialog's anchor and keep-aspect after Cancel too.
// The native build has no dialogs: false, the request unchanged.
bool RunImageResizeDialog(cMvImageSizeRequest& request, Window::cWindow* owner);
bool RunCanvasSizeDialog(cMvCanvasSizeRequest& request, Window::cWindow* owner);

// The process-wide hooks; null restores the defaults (own settings, Cancel).
void SetImageCommandHooks(cMvImageCommandHooks* hooks);
cMvImageCommandHooks* GetImageCommandHooks();

// Pixels per inch shown for a scene: its own resolution, or from the Exif
// record when it has one (tag 282, converted from centimetres by tag 296 = 3).
namespace PictureFile {
class cExifInfo;
}
std::int32_t ExifResolutionPerInch(const PictureFile::cExifInfo& record, std::int32_t fallback);
// Stores the resolution in tags 282, 283 and 296: inches (unit 0) as given,
// at least 1; centimetres (unit 1) as pixels per inch / 2.54, rounded.
void StoreExifResolution(PictureFile::cExifInfo& record, std::int32_t pixelsPerInch, std::int32_t unit);
