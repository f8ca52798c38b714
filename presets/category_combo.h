#pragma once
// The category chooser of the preset set dialogs: a drop-down list of categories, each
// marked with the icon of its kind (0 a user category, 1 a default one), with a line
// under the last user category in the open list. The closed box shows the current
// entry the same way, never the line.
//
// Entries are the list's items; an entry's kind is its image index (the icon it shows),
// set by the set dialog. A missing icon strip (bitmap 164) leaves the entries without
// icons; texts still start 18 pixels in, where they start with icons.
#include <cstdint>

#include "raster/picture_list.h"
#include "toolkit/controls/combo_box.h"

class cCategoryComboBox;

// The drop-down list: every entry's icon and text come from the owning combo, so the
// list and the closed box look the same.
class cCategoryComboListBox : public Window::cComboListBox {
 public:
  void DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects,
                    bool selected) override;
  cCategoryComboBox* owner = nullptr;
};

class cCategoryComboBox : public Window::cComboBox {
 public:
  static constexpr int kIconBitmap = 164;
  static constexpr std::int32_t kIconSize = 16;
  static constexpr std::int32_t kTextIndent = 18;
  static constexpr std::int64_t kUserCategory = 0;
  static constexpr std::int64_t kDefaultCategory = 1;

  // Loads the two icons (bitmap 164, 32 x 16, from the language module, else the
  // program); no separator.
  cCategoryComboBox();

  // The list is owner-drawn, so every entry reaches DrawListItem.
  void OnAttach(std::uint32_t extraStyle) override;
  // Code 11 from the own list draws the entry (DrawListItem); the rest goes to the box.
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  // An index that is no entry is the closed box, showing the current entry (nothing
  // without one). flags: for a list entry, 1 when it is selected.
  void DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) override;
  // The list's own drawing of the entry, then a one-pixel line on its last row when it
  // is the separator entry.
  void DrawListItem(GDI::cPictureDC& dc, std::int64_t index, Window::cListBox::cItem* item,
                    const Window::cListBox::cItemRects& rects);

  // Appends an entry of a kind (a text id above 0 takes the text from the UI table);
  // its index, or -1.
  std::int64_t AddCategory(const char16_t* text, std::int64_t kind, std::int32_t textId = 0);

  // The entry under which the line is drawn (the last user category); -1 none.
  std::int64_t separatorIndex = -1;
  // Icon 0 user category, 1 default category; empty when the bitmap is missing.
  Painter::cPictureList icons;

 private:
  void DrawIcon(GDI::cDC& dc, const Painter::cPicture& icon, cPoint at);
};
