// The font and character browser over the prefix's own fonts (Wine ships Tahoma and
// Wingdings): the typeface tree's categories, the grid a face fills, the favourite
// typefaces with their refusals, the character drag, the tab switch and the split point.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "browser/favorite_tree_view.h"
#include "dialogs/rename_confirm_dialog.h"
#include "foundation/text_table.h"
#include "presets/favorite_sets.h"
#include "presets/font_browse.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/drag_drop_win.h"

namespace {

// Builds a live character browse panel in a popup host window for each fixture test and drives it
// through its trees, its grid and window messages, then compares what the controls, the favourite
// set and the settings hold. Choosing a face in the typeface tree sets the face of the grid, and
// the same choice is what adding a favourite works on. Name questions, refusals and drags end in
// process-wide hooks that answer or record them, so a test installs its hook before it acts and
// the fixture clears them afterwards. The panel keeps pointers to the fixture's settings and
// favourites, which must outlive it.
class cHost : public Window::cWindow {};

// Stands in for a menu item or button when the panel is asked for a command's state. The flag
// starts false, so a handler that never calls Enable reads as disabled.
struct cStateProbe : Window::cControlModifier {
  void Enable(bool on) override { enabled = on; }
  bool enabled = false;
};

// The type is a set of bits, so combinations count: TrueType with the device bit still passes,
// while the raster bit rejects a face even with the TrueType bit beside it. A leading '@' is how
// Windows marks the variant of a font for vertical writing.
TEST(FontBrowseRules, FacesOfTheEnumerationThatAreListed) {
  struct Case {
    std::uint32_t type;
    const char16_t* name;
    bool listed;
  } cases[] = {
      {TRUETYPE_FONTTYPE, u"Tahoma", true},
      {TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, u"Tahoma", true},
      {TRUETYPE_FONTTYPE, u"@Vertical", false},
      {RASTER_FONTTYPE, u"System", false},
      {RASTER_FONTTYPE | TRUETYPE_FONTTYPE, u"Odd", false},
      {0, u"Vector", false},  // neither raster nor TrueType
  };
  for (const Case& c : cases) EXPECT_EQ(FontBrowse::AcceptsFace(c.type, c.name), c.listed) << c.type;
}

class FontBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    Window::cTreeWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    // The host has to be visible: IsWindowVisible is true only when every parent is visible too,
    // and the tab test relies on it.
    ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 600, 480}, nullptr, 0, nullptr));
    // Both pointers are set before the panel is created, so anything it does during creation
    // already finds them.
    panel.settings = &settings;
    panel.favorites = &favorites;
    ASSERT_TRUE(panel.CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 600, 480}, &host, -1));
    // The lambda holds the fixture's address, so the hook has to be emptied before the fixture
    // goes.
    FavoriteRefusalHook() = [this](cFavoriteTreeBase::Refusal why) { refusals.push_back(why); };
  }
  // The hooks go first, so nothing that happens while the windows are destroyed calls into a test
  // that has ended. The panel goes before its host, since destroying a parent window also destroys
  // its children. The language pointer is cleared last because it refers to a member.
  void TearDown() override {
    cRenameConfirmDialog::Answer() = nullptr;
    FavoriteRefusalHook() = nullptr;
    CharacterDragHook() = nullptr;
    if (panel.GetHandle()) panel.Destroy();
    if (host.GetHandle()) host.Destroy();
    g_language = nullptr;
  }
  cFontTreeWindow& Tree() { return panel.treePanel.fontTree; }
  cFontFavoriteTreeWindow& Favorites() { return panel.treePanel.favoriteTree; }
  cFontListView& Grid() { return panel.listPanel.grid; }
  // Returns a reference, so a miss needs something to refer to: it records a failure and gives the
  // first category. That needs a list with at least one entry.
  const cFontTreeWindow::cCategory& Category(std::int32_t charset) {
    for (const auto& c : Tree().categories)
      if (c.charset == charset) return c;
    ADD_FAILURE() << "no category " << charset;
    return Tree().categories.front();
  }
  bool Listed(std::int32_t charset, const char16_t* face) { return Tree().FindFace(charset, face) != nullptr; }
  // Sets both the selection and the focus item, since the command states are read after moving the
  // focus alone. A face that is not found ends only this helper, not the calling test, and is
  // recorded as a failure.
  void ChooseFace(std::int32_t charset, const char16_t* face) {
    Window::cTreeItem* item = Tree().FindFace(charset, face);
    ASSERT_NE(item, nullptr);
    Tree().SelectItem(item, false, false);
    Tree().SetFocusItem(item);
  }
  // Answers the name questions in turn and cancels once the answers run out, which ends a loop
  // that asks again after a refusal. Script({u"Again"}) answers the first question and cancels the
  // second; Script({}) cancels the first. Each name proposed is kept in offered, cancelled
  // questions included.
  void Script(std::vector<std::u16string> answers) {
    // A lambda's captures are constant inside its call and std::function may copy it, so the list
    // and the position sit behind shared pointers.
    auto shared = std::make_shared<std::vector<std::u16string>>(std::move(answers));
    auto next = std::make_shared<std::size_t>(0);
    offered.clear();
    cRenameConfirmDialog::Answer() = [this, shared, next](const cRenameConfirmDialog&, std::u16string& name) {
      offered.push_back(name);
      if (*next >= shared->size()) return false;
      name = (*shared)[(*next)++];
      return true;
    };
  }
  std::vector<std::u16string> FavoriteNames() {
    std::vector<std::u16string> out;
    for (const auto& child : Favorites().GetRoot()->children) out.emplace_back(child->text.c_str());
    return out;
  }

  cLanguage language;
  cHost host;
  cProgramSettings settings;
  cFontFavoriteSet favorites;
  // Declared after the settings and favourites it points to: members are destroyed in reverse
  // order, so the panel goes first.
  cCharacterBrowsePanel panel;
  std::vector<cFavoriteTreeBase::Refusal> refusals;
  std::vector<std::u16string> offered;
};

TEST_F(FontBrowser, TypefacesGoUnderTheCategoryOfTheirCharacterSet) {
  // The exact count ties this test to the installed fonts. 0 and 2 below are the Windows values
  // ANSI_CHARSET and SYMBOL_CHARSET.
  ASSERT_EQ(Tree().categories.size(), 2u);
  EXPECT_EQ(Tree().categories[0].name, u"ANSI char-set");
  EXPECT_EQ(Tree().categories[0].charset, 0);
  EXPECT_EQ(Tree().categories[1].name, u"Symbol char-set");
  EXPECT_EQ(Tree().categories[1].charset, 2);
  EXPECT_TRUE(Listed(0, u"Tahoma"));
  EXPECT_FALSE(Listed(2, u"Tahoma"));
  EXPECT_TRUE(Listed(2, u"Wingdings"));
  EXPECT_FALSE(Listed(0, u"Wingdings"));
  for (const auto& category : Tree().categories)
    for (const auto& face : category.item->children) {
      EXPECT_NE(face->text[0], u'@');
      EXPECT_FALSE(face->IsParent());
    }
}

TEST_F(FontBrowser, AChosenFaceFillsTheGridWithTheCharacters32To255) {
  EXPECT_EQ(Grid().GetItemCount(), 0);
  ChooseFace(0, u"Tahoma");
  EXPECT_EQ(Grid().GetFontFace(), u"Tahoma");
  // 255 - 32 + 1 = 224 characters. Index i holds code 32 + i, so index 33 is 65, 'A'.
  ASSERT_EQ(Grid().GetItemCount(), 224);
  for (std::int64_t i = 0; i < 224; ++i) {
    const auto* item = Grid().GetItem(i);
    ASSERT_EQ(item->text.GetLength(), 1u);
    EXPECT_EQ(item->text[0], char16_t(32 + i));
    // The item's user data is the character code itself, stored in the pointer's bits; it must not
    // be dereferenced.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(item->userData), std::uintptr_t(32 + i));
  }
  // A category row drives nothing.
  Tree().SelectItem(Category(2).item, false, false);
  EXPECT_EQ(Grid().GetFontFace(), u"Tahoma");
}

// The pixels of the cell of "A" drawn by the grid in a square of the side.
std::string DrawnCell(cFontList& grid, std::int32_t side) {
  GDI::cPictureDC dc;
  // An empty string tells the caller that no bitmap could be made; the test asserts on it, so two
  // failed drawings cannot pass as equal.
  if (!dc.Create(SIZE{side, side})) return {};
  // The index is the code less the first code listed: 65 - 32 = 33.
  const std::int64_t a = u'A' - FontBrowse::kFirstCharacter;
  // On white: the characters are drawn in the list's text colour.
  PatBlt(dc.hdc, 0, 0, side, side, WHITENESS);
  grid.DrawItemImage(dc, a, grid.GetItem(a), cRect(0, 0, side, side));
  // GDI may hold drawing calls back in a batch, so they are flushed before the pixels are read
  // from the picture.
  GdiFlush();
  std::string out;
  for (std::int32_t y = 0; y < side; ++y)
    for (std::int32_t x = 0; x < side; ++x) {
      const std::uint32_t c = dc.picture.GetPixel(x, y);
      // Four raw bytes a pixel: a side of 40 gives 40 * 40 * 4 = 6400 bytes, so drawings of
      // different sizes differ in length as well.
      out.append(reinterpret_cast<const char*>(&c), 4);
    }
  return out;
}

TEST_F(FontBrowser, EveryCellIsDrawnInTheFaceAndCellHeightOfTheMoment) {
  // One grid goes through the faces and cell sizes in turn; each drawing must be what
  // a grid that never drew before draws for the same face and size.
  struct Step {
    const char16_t* face;
    // The order changes the face at one size, then the size at one face, then goes back on both,
    // so a font kept from an earlier step shows up.
    std::int32_t side;
  } steps[] = {{u"Tahoma", 40}, {u"Wingdings", 40}, {u"Wingdings", 60}, {u"Wingdings", 40}, {u"Tahoma", 40}};
  cFontListView used;
  std::map<std::pair<std::u16string, std::int32_t>, std::string> fresh;
  for (const Step& step : steps) {
    // The face is chosen only when it changes; a new cell size alone must be followed too.
    if (used.GetFontFace() != step.face) used.SetFontFace(step.face);
    cFontListView first;
    first.SetFontFace(step.face);
    const std::string expected = DrawnCell(first, step.side);
    ASSERT_FALSE(expected.empty());
    // The label takes the first five characters, "Tahom" or "Wingd", which fits both names and
    // tells them apart.
    EXPECT_EQ(DrawnCell(used, step.side), expected) << std::string(step.face, step.face + 5) << " " << step.side;
    fresh[{step.face, step.side}] = expected;
  }
  // The faces draw differently, so a drawing in a stale face shows.
  EXPECT_NE((fresh[{u"Tahoma", 40}]), (fresh[{u"Wingdings", 40}]));
}

TEST_F(FontBrowser, DraggingSelectedCharactersOffersThemAsACopyOnly) {
  ChooseFace(2, u"Wingdings");
  for (std::int64_t index : {1, 33, 200}) Grid().SelectItem(index, true, false);  // '!', 'A', 0xE8
  std::vector<std::u16string> entries;
  DWORD allowed = 0;
  // Takes the place of the real drag, so no modal drag loop waits for a mouse. The locals captured
  // by reference are still alive because the message below is sent, not posted.
  CharacterDragHook() = [&](IDataObject* data, IDropSource*, DWORD effects) {
    // The cast holds only while the grid drags a cFilesDataObject; its entries here are single
    // characters, not paths.
    entries = static_cast<Window::cFilesDataObject*>(data)->GetFiles();
    allowed = effects;
    // What a drop target reads: a drop list of three entries.
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    EXPECT_EQ(data->GetData(&format, &medium), S_OK);
    // Index 0xFFFFFFFF makes DragQueryFileW return the number of entries instead of a name.
    EXPECT_EQ(DragQueryFileW(static_cast<HDROP>(medium.hGlobal), 0xFFFFFFFF, nullptr, 0), 3u);
    ReleaseStgMedium(&medium);
    return S_OK;
  };
  // The list's own begin-drag notification starts it.
  Window::cListBox::cNotify notify;
  notify.window = Grid().GetHandle();
  notify.id = FontBrowse::kCharacterGridId;
  notify.code = Window::cListBox::kNotifyBeginDrag;
  SendMessageW(Grid().GetHandle(), WM_NOTIFY, notify.id, reinterpret_cast<LPARAM>(&notify));
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"!", u"A", std::u16string(1, char16_t(0xE8))}));
  EXPECT_EQ(allowed, DWORD(DROPEFFECT_COPY));
}

TEST_F(FontBrowser, FavouriteTypefacesRefuseTheSameFaceAndTakenNames) {
  auto& tree = panel.treePanel;
  ChooseFace(0, u"Tahoma");
  Script({u"Body"});
  tree.AddFavorite();
  // The proposed name is the face's own, while the name typed may differ from it.
  EXPECT_EQ(offered, std::vector<std::u16string>{u"Tahoma"});
  ASSERT_EQ(favorites.categories.size(), 1u);
  // The stored pair has the typeface as its second part, not the typed name "Body".
  EXPECT_EQ(favorites.categories.begin()->second[0]->second, u"Tahoma");
  EXPECT_TRUE(Favorites().HasTypeface(u"Tahoma"));
  // Typefaces are compared with their case.
  EXPECT_FALSE(Favorites().HasTypeface(u"tahoma"));

  // Tahoma again: the same face, whatever the name, until cancelled.
  Script({u"Again"});
  tree.AddFavorite();
  // One refusal only: "Again" is turned down, then the script has run out and the next question is
  // cancelled.
  EXPECT_EQ(refusals, std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSamePath});

  // Wingdings under the taken name, then a free one.
  refusals.clear();
  ChooseFace(2, u"Wingdings");
  Script({u"Body", u"body"});
  tree.AddFavorite();
  // "Body" is refused and "body" taken, so names are compared with their case as well.
  EXPECT_EQ(refusals, std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSameName});
  // "Body" and "body" fold alike: the set's order stays.
  EXPECT_EQ(FavoriteNames(), (std::vector<std::u16string>{u"Body", u"body"}));

  // Renaming to its own name is refused.
  refusals.clear();
  tree.ShowFavorites();
  Favorites().SetSelectedItem(Favorites().GetRoot()->children[0].get());
  Script({u"Body"});
  tree.RenameFavorite();
  // The renamed favourite is not left out of the search for taken names, so its own name counts as
  // taken.
  EXPECT_EQ(refusals, std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSameName});
  EXPECT_EQ(FavoriteNames(), (std::vector<std::u16string>{u"Body", u"body"}));

  // A double click on a favourite sets the grid's face to its typeface.
  Window::cTreeWindow::cNotify notify{};
  notify.header.hwndFrom = Favorites().GetHandle();
  notify.header.idFrom = FontBrowse::kFavoriteTreeId;
  notify.header.code = Window::cTreeWindow::kNotifyDoubleClick;
  notify.item = Favorites().GetRoot()->children[0].get();
  SendMessageW(tree.GetHandle(), WM_NOTIFY, notify.header.idFrom, reinterpret_cast<LPARAM>(&notify));
  // The grid last showed Wingdings, so Tahoma here can only come from the double click.
  EXPECT_EQ(Grid().GetFontFace(), u"Tahoma");

  // Delete asks nothing.
  Script({});
  tree.DeleteFavorite();
  EXPECT_TRUE(offered.empty());
  // The first favourite, "Body", is still the selected one, so it is the one deleted.
  EXPECT_EQ(FavoriteNames(), std::vector<std::u16string>{u"body"});
}

TEST_F(FontBrowser, TabsSwitchTheTreesAndStatesFollowTheCurrentItems) {
  auto& tree = panel.treePanel;
  ASSERT_TRUE(IsWindowVisible(Tree().GetHandle()));
  ASSERT_FALSE(IsWindowVisible(Favorites().GetHandle()));
  tree.tabs.SetCurSel(1);  // the tab strip's change notification
  EXPECT_TRUE(IsWindowVisible(Favorites().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(Tree().GetHandle()));
  tree.tabs.SetCurSel(0);
  EXPECT_TRUE(IsWindowVisible(Tree().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(Favorites().GetHandle()));

  auto states = [&] {
    std::map<std::int32_t, bool> out;
    for (std::int32_t id : {ID_ADD_TO_FAVORITES, ID_DELETE_FAVORITE, ID_RENAME_FAVORITE, ID_SHOW_FAVORITE,
                            ID_SHOW_FONT_TREE}) {
      cStateProbe probe;
      probe.id = id;
      // The result tells whether the panel knows the command at all, apart from whether it enables
      // it.
      EXPECT_TRUE(panel.OnUpdateControl(&probe)) << id;
      out[id] = probe.enabled;
    }
    return out;
  };
  using States = std::map<std::int32_t, bool>;
  Tree().SetFocusItem(Category(0).item);
  // A category row is no typeface, so it cannot be added, and with no favourite yet there is
  // nothing to delete or rename.
  EXPECT_EQ(states(), (States{{ID_ADD_TO_FAVORITES, false}, {ID_DELETE_FAVORITE, false}, {ID_RENAME_FAVORITE, false},
                              {ID_SHOW_FAVORITE, true}, {ID_SHOW_FONT_TREE, true}}));
  ChooseFace(0, u"Tahoma");
  Script({u"T"});
  tree.AddFavorite();
  Favorites().SetSelectedItem(Favorites().GetRoot()->children[0].get());
  EXPECT_EQ(states(), (States{{ID_ADD_TO_FAVORITES, true}, {ID_DELETE_FAVORITE, true}, {ID_RENAME_FAVORITE, true},
                              {ID_SHOW_FAVORITE, true}, {ID_SHOW_FONT_TREE, true}}));
}

TEST_F(FontBrowser, AMovedSplitIsStoredInTheLayoutOfTheCurrentMode) {
  // Copied before the first move, to show that the other mode's layout stays as it was.
  const cPoint tablet = settings.tabletLayout.browseSplitPoint;
  panel.split.split = {123, 77};
  // Setting the field moves nothing by itself; this command stands for the notice the split
  // control gives its parent.
  SendMessageW(panel.GetHandle(), WM_COMMAND, MAKEWPARAM(cCharacterBrowsePanel::kSplitId, 0), 0);
  EXPECT_EQ(settings.layout7.browseSplitPoint.x, 123);
  EXPECT_EQ(settings.layout7.browseSplitPoint.y, 77);
  EXPECT_EQ(settings.tabletLayout.browseSplitPoint.x, tablet.x);
  panel.tabletLayout = true;
  panel.split.split = {50, 60};
  SendMessageW(panel.GetHandle(), WM_COMMAND, MAKEWPARAM(cCharacterBrowsePanel::kSplitId, 0), 0);
  EXPECT_EQ(settings.tabletLayout.browseSplitPoint.x, 50);
  // The second move went to the tablet layout only: the value 123 from the first is still there.
  EXPECT_EQ(settings.layout7.browseSplitPoint.x, 123);
}

}  // namespace
