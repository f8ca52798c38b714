#pragma once
// Thumbnails from the shell's image extractor (IExtractImage), Windows only. Each routine
// runs on any thread with COM initialised and returns a new 32-bit picture owned by the
// caller, or null.
#include <memory>

#include "browser/shell_item.h"
#include "browser/thumbnail_loader.h"

// The folder's extractor for the child, fitted into the box without the grid. Null when
// the folder offers no extractor, it asks to wait (E_PENDING) or fails.
std::unique_ptr<Painter::cPicture> ExtractShellThumbnail(IShellFolder* folder, const ItemIdList* child, cPoint box,
                                                         const cThumbnailGrid* grid);
// The desktop parses the path and its parent folder extracts; a first-level item (a child
// of the desktop) and a path of 260 units or more get none.
std::unique_ptr<Painter::cPicture> LoadShellThumbnailByPath(const char16_t* path, cPoint box,
                                                            const cThumbnailGrid* grid);

// The extractor of one folder for the loader's workers; holds one reference.
class cShellFolderThumbnailSource : public cThumbnailSource {
 public:
  explicit cShellFolderThumbnailSource(IShellFolder* folder);
  ~cShellFolderThumbnailSource() override;
  std::unique_ptr<Painter::cPicture> Extract(const ItemIdList* child, cPoint box,
                                             const cThumbnailGrid* grid) override;

 private:
  IShellFolder* m_folder = nullptr;
};
