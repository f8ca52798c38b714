#include "panels/tool/brush_image_pick.h"

#include <utility>

#include "document/image_brush.h"
#include "fileformats/pictures/picture_file.h"

bool AddBrushImageFromFile(const char16_t* path, PictureFile::cPictureFileFactory& factory,
                           Morlaven::cImageBrush& brush, Container::cWideString& currentName) {
  if (!path || !*path) return false;
  Painter::cPicture loaded;
  if (!factory.LoadPicture(loaded, path) || !loaded.pixels || loaded.width <= 0 || loaded.height <= 0) return false;
  Morlaven::cTipRecord record;
  if (loaded.format == Painter::Argb32) {
    record.picture = std::move(loaded);
  } else if (!record.picture.Create32(loaded.width, loaded.height) || !record.picture.CopyPixels(loaded)) {
    return false;
  }
  record.enabled = 1;
  // The brush is changed on a copy first, so a failed rebuild leaves it as it was.
  Morlaven::cImageBrush changed(brush);
  changed.brushImages.push_back(std::move(record));
  changed.BrushType = 1;
  if (!changed.RebuildTips()) return false;
  brush = std::move(changed);
  // The name is the file's own, without its folder.
  const char16_t* name = path;
  for (const char16_t* p = path; *p; ++p)
    if (*p == u'\\' || *p == u'/') name = p + 1;
  currentName.Assign(name);
  return true;
}
