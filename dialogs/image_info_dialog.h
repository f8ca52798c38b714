#pragma once
// The image information panel: a two-column tree of the picture's size and its
// Exif record, grouped as picture, Exif, GPS, thumbnail and comment.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "fileformats/exif/exif_info.h"
#include "foundation/rect.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/dialog.h"

class cImageInfoTree : public Window::cTreeWindow {
 public:
  // Rebuilds the tree; groups keep their expanded state between pictures.
  void SetPictureInfo(const cPoint* size, const PictureFile::cExifInfo* exif);
  // `fill` sets the tree's information (through SetPictureInfo) now when the tree shows,
  // else at its next paint; a later SetPictureInfo drops it.
  void SetPictureInfoWhenShown(std::function<void(cImageInfoTree&)> fill);
  bool OnPaint() override;
  // The rows in the language now loaded, for the picture shown.
  void UpdateTexts() override;
  // The group index of a top-level item, -1 for others.
  std::int32_t GroupOf(const cItem* item) const;
  // The link text of the item, empty for none.
  const std::u16string* LinkOf(const cItem* item) const;
  // The columns' widths for the texts shown and the tree's width.
  void FitColumnsToTexts();

 private:
  cItem* AddGroup(const char16_t* name, std::int32_t group);
  void AddTags(cItem* parent, const PictureFile::cExifTagList& list, std::uint16_t skip, bool gps);

  std::vector<std::pair<cItem*, std::int32_t>> m_groups;
  std::vector<std::pair<cItem*, std::u16string>> m_links;
  std::array<bool, 7> m_expanded{true, true, true, true, true, true, true};
  std::function<void(cImageInfoTree&)> m_pendingFill;
  // What the rows show, kept to write them again in another language.
  std::optional<cPoint> m_size;
  std::unique_ptr<PictureFile::cExifInfo> m_exif;
};

class cImageInfoDialog : public Window::cDialog {
 public:
  cImageInfoDialog();
  ~cImageInfoDialog() override;
  bool OnInitDialog() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void RecalcLayout() override;
  // The column captions and the rows in the language now loaded.
  void UpdateTexts() override;

  cImageInfoTree& Tree() { return m_tree; }
  // Opens a web link; the program's browser opener, the shell by default.
  std::function<void(const std::u16string&)> openLink;

 private:
  cImageInfoTree m_tree;
};
