#pragma once
// The font and character browser of the tool panel: a tree of the installed TrueType
// typefaces grouped by character set (each drawn with a sample of its letters) or of
// the favourite typefaces, beside a grid of the characters 32 to 255 of the chosen face.
// Characters drag out of the grid as a file-list data object whose entries are the
// characters themselves (the scene view reads them as text); the drag offers a copy
// only, so a file manager never moves a same-named file.
#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "browser/favorite_tree.h"
#include "presets/favorite_sets.h"
#include "raster/font_style.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/split_window.h"
#include "resources/resource_ids.h"

struct cProgramSettings;

namespace FontBrowse {
constexpr std::uint32_t kTabId = IDC_TAB;
constexpr std::uint32_t kTypefaceTreeId = 40991;
constexpr std::uint32_t kFavoriteTreeId = 40990;
constexpr std::uint32_t kCharacterGridId = 41172;
constexpr std::int32_t kTreePanelTemplate = IDD_BROWSE_FONT;
constexpr std::int32_t kGridPanelTemplate = 36867;
constexpr char16_t kFirstCharacter = 32;
constexpr char16_t kLastCharacter = 255;
// Whether the enumeration's face goes into the tree: TrueType, not a raster font, and
// not a vertical face (full name starting with "@").
bool AcceptsFace(std::uint32_t fontType, const char16_t* fullName);
// The grid's character height for a cell's inner height, and the tree's sample height
// for an image rectangle's height: 4/5 in integer arithmetic.
inline std::int32_t SampleHeight(std::int32_t height) { return height * 4 / 5; }
}  // namespace FontBrowse

// The character grid: one item per character 32..255 of the face, text the character,
// value (user data) the code.
class cFontList : public Window::cListBox {
 public:
  cFontList();
  ~cFontList() override;
  // Sets the face, empties the list, adds the 224 characters, relays out and repaints.
  void SetFontFace(const char16_t* face);
  const Container::cWideString& GetFontFace() const { return m_face; }

  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  void DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& image) override;

  // Drags the selected characters (list order) out, copy only.
  void DragSelectedCharacters();

  // The description the characters are drawn with (height field 50).
  cFontStyle font;

 private:
  void DropCellFont();
  Container::cWideString m_face;
  // The face at the cells' character height, made at the first cell drawn.
  HFONT m_cellFont = nullptr;
  std::int32_t m_cellFontHeight = 0;
};

// The grid the panels use.
class cFontListView : public cFontList {};

// DoDragDrop of the grid; tests record the data object and the allowed effects instead.
using cCharacterDragRunner = std::function<HRESULT(IDataObject* data, IDropSource* source, DWORD allowed)>;
cCharacterDragRunner& CharacterDragHook();

class cFontTreeWindow : public Window::cTreeWindow {
 public:
  struct cCategory {
    Container::cWideString name;
    std::int32_t charset = 0;
    cItem* item = nullptr;
  };

  ~cFontTreeWindow() override;
  // The two categories (ANSI 0, Symbol 2), the row sizes, then every accepted face of
  // the display under each category of its character set.
  void Fill();
  // The enumeration's work for one face.
  void AddInstalledFont(const LOGFONTW& logFont, const wchar_t* fullName, std::uint32_t fontType);
  // The item of a face under the category of the set; null when not listed.
  cItem* FindFace(std::int32_t charset, const char16_t* face);

  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void DrawItemImage(GDI::cDC& dc, cItem* item, const cItemWalk& walk, const cRect& imageRect) override;

  std::vector<cCategory> categories;
  cFontList* grid = nullptr;

 private:
  bool m_filled = false;
  std::vector<Painter::cPicture*> m_noPictures;
};

class cFontFavoriteTreeWindow : public Window::cTreeWindow, public cFavoriteTreeBase {
 public:
  ~cFontFavoriteTreeWindow() override;
  // Whether a favourite has exactly this typeface.
  bool HasTypeface(const Container::cWideString& typeface) const;

  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;

  cFontList* grid = nullptr;

 protected:
  Window::cTreeItem& FavoriteRoot() override { return m_root; }
  Window::cTreeItemHost* FavoriteHost() override { return this; }
  cFavoriteTreeItem* MakeFavoriteItem(::cFavoriteItem& entry) override;
  void SetFavoriteFocus(Window::cTreeItem* item) override { m_focus = item; }
  void FavoritesChanged() override;
};

class cFontBrowseTreePanel : public Window::cDialog {
 public:
  bool OnInitDialog() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;

  // 113: the current typeface, asked a name for, becomes a favourite.
  void AddFavorite();
  // 1167, 1069: the current favourite is renamed or removed (no question).
  void RenameFavorite();
  void DeleteFavorite();
  // 1180 / 1182: one tree shown, the other hidden.
  void ShowFavorites();
  void ShowFontTree();

  Window::cTabWindow tabs;
  cFontTreeWindow fontTree;
  cFontFavoriteTreeWindow favoriteTree;
  // Told that favourites are now shown or not (the tool panel keeps it).
  std::function<void(bool favorites)> favoritesShown;
};

class cCharacterBrowseListPanel : public Window::cDialog {
 public:
  bool OnInitDialog() override;
  bool PreTranslateMessage(tagMSG* message) override;
  void OnOK() override {}
  cFontListView grid;
};

class cCharacterBrowsePanel : public Window::cDialog {
 public:
  static constexpr std::uint32_t kSplitId = 33226;

  bool OnInitDialog() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool PreTranslateMessage(tagMSG* message) override;
  void OnDestroy() override;
  void OnOK() override {}
  void OnCancel() override {}

  // Given by the creator before the window: the settings record (split points, the
  // browser's list view mode), the tablet layout flag, the favourite typefaces.
  cProgramSettings* settings = nullptr;
  bool tabletLayout = false;
  cFavoriteSet* favorites = nullptr;

  std::int32_t orientation = 1;
  std::uint8_t flags = 0;
  Container::cWideString text;
  cFontBrowseTreePanel treePanel;
  Window::cSplitWindow split;
  cCharacterBrowseListPanel listPanel;
  // The grid's view mode as last stored at destruction (not saved anywhere).
  std::int32_t storedViewMode = 0;
};
