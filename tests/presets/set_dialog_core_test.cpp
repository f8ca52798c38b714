// The preset set dialogs' working part: the category list, library conversion, what is
// saved where, the preset index arithmetic, the category file commands and the previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fileformats/native/mv_file.h"
#include "presets/preset_folders.h"
#include "foundation/text_table.h"
#include "presets/set_kinds.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

using Container::cWideString;
namespace fs = std::filesystem;

// Only the name and the diameter are set; the rest keeps what the constructor gives. The tests
// tell presets apart by name, so the diameter is never checked.
std::unique_ptr<Morlaven::cImageBrush> Brush(const char16_t* name, std::int32_t diameter = 10) {
  auto b = std::make_unique<Morlaven::cImageBrush>();
  b->BrushName = name;
  b->Diameter = diameter;
  return b;
}

// Brushes whose remembered name the tests may set.
struct cBrushes : cBrushSetCore {
  using cPresetSetCore::m_rememberedName;
};

// The questions of the dialogs, answered from a script; every question is recorded.
struct cPrompts {
  // One question of the name dialog. `offered` is the text the dialog would have opened with,
  // copied before the scripted answer overwrites it.
  struct cAsked {
    std::int32_t caption;
    std::u16string offered;
  };
  std::vector<std::u16string> names;  // answers of the name dialog in order; none left: Cancel
  std::vector<cAsked> asked;
  std::vector<std::u16string> messages;
  // Given to boxes of the yes/no warning style, which ask before replacing a file or deleting a
  // category. It starts as No, so a test must set Yes before such a step goes through.
  std::int32_t replaceAnswer = kPromptNo;
  // Given to boxes of every other style, plain notices as well as the question before a reset.
  std::int32_t okAnswer = kPromptOK;
  // An empty list stands for Cancel in the open dialog, as an empty `saveAnswer` does in the save
  // dialog.
  std::vector<cWideString> openAnswer;
  cWideString saveAnswer;
  std::vector<std::u16string> status;
  cLanguage language;

  // The hooks capture `this` and the global language points at a member, so the object must stay
  // where it was built. The hooks are shared by the whole process, so only one of these may live
  // at a time.
  cPrompts() {
    // The messages are told apart by their English texts.
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    cPresetPrompts& p = PresetPrompts();
    // `name` goes in as the suggestion and comes out as the answer, so it has to be recorded
    // first. A question that ends in Cancel is recorded too: `asked` counts questions, not names
    // given.
    p.askName = [this](Window::cWindow*, std::int32_t caption, std::int32_t, cWideString& name) {
      asked.push_back({caption, std::u16string(name.View())});
      if (names.empty()) return false;
      name = names.front().c_str();
      names.erase(names.begin());
      return true;
    };
    // The style alone picks the answer, so one test can refuse a replacement and still confirm
    // other boxes. The text is kept for comparison with the English table loaded above.
    p.messageBox = [this](Window::cWindow*, const cWideString& text, const cWideString&, std::uint32_t style) {
      messages.push_back(std::u16string(text.View()));
      return style == kPromptStyleYesNoWarning ? replaceAnswer : okAnswer;
    };
    p.openFiles = [this](Window::cWindow*, const cWideString&, const cWideString&, const cWideString&,
                         std::vector<cWideString>& paths) {
      paths = openAnswer;
      return !paths.empty();
    };
    p.saveFile = [this](Window::cWindow*, const cWideString&, const cWideString&, const cWideString&,
                        const cWideString&, cWideString& path) {
      path = saveAnswer;
      return !path.IsEmpty();
    };
    PresetHost().statusText = [this](const cWideString& text) { status.push_back(std::u16string(text.View())); };
  }
  // Everything installed above refers to this object, so it is taken out again before the next
  // fixture runs. Resetting the whole structs also drops a hook that a test added itself, such as
  // `openFolder`.
  ~cPrompts() {
    g_language = nullptr;
    PresetPrompts() = cPresetPrompts{};
    PresetHost() = cPresetHost{};
  }
};

// A transfer that adds and replaces named brushes, as a tool would give them.
struct cBrushTransfer : tPresetTransfer<Morlaven::cImageBrush> {
  // Appends under the name it is given, so the name in the list shows what the set passed on after
  // its dialog.
  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    items.push_back(Brush(name.c_str(), 7));
    return true;
  }
  // Marks the name, so that a replaced preset shows in the file.
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<Morlaven::cImageBrush>& item, const cWideString& name) override {
    // A preset named "two" becomes "two+". An unchanged name in the file would mean that the
    // replacement never reached it.
    item = Brush((std::u16string(name.View()) + u"+").c_str(), 7);
    return true;
  }
  bool ApplyToCurrentTool(cPresetSetCore&, Morlaven::cImageBrush& item) override {
    applied.push_back(std::u16string(item.BrushName.View()));
    return true;
  }
  // Names in the order they were applied.
  std::vector<std::u16string> applied;
};

// A preset set working on the scratch folders of the base class, with scripted prompts and a
// recording transfer. `Names` and `Entries` read the set's memory while `FileNames` and `Bytes`
// read the disk; comparing the two sides shows when something is saved.
class cSetFixture : public cPresetFolders {
 public:
  cSetFixture() {
    // The roots must be in place before the first reload, since the user and default folders are
    // found through them.
    set.roots = Roots();
    set.fontHeight = 14;
    // Text requests are collected instead of drawn, so no font is needed.
    set.drawText = [this](Painter::cPicture&, const cPresetSetCore::cTextRequest& r) { texts.push_back(r); };
    transfer = std::make_shared<cBrushTransfer>();
    set.transfer = transfer;
  }
  // Paths handed to the set keep the program's backslashes; `Native` turns them round for
  // `std::filesystem`.
  std::u16string UserFile(const std::u16string& name) const {
    return ProgramPath(u"docs\\Library\\User\\Brushes\\" + name);
  }
  std::u16string DefaultFile(const std::u16string& name) const {
    return ProgramPath(u"program\\Library\\Default\\Brushes\\" + name);
  }
  // A brush category file holding brushes of these names.
  void BrushFile(const std::u16string& path, std::vector<const char16_t*> names) const {
    std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
    for (const char16_t* n : names) brushes.push_back(Brush(n));
    // The parent folder is made through the native path, because outside Windows a backslash is an
    // ordinary character of a name and not a separator.
    fs::create_directories(fs::path(Native(path)).parent_path());
    Morlaven::cMvFile file;
    // `ASSERT_TRUE` needs a function returning void and leaves only this helper: the calling test
    // runs on after a failure here.
    ASSERT_TRUE(file.SaveBrushSet(brushes, path.c_str()));
  }
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> out;
    // `Items` is not const, hence the cast; nothing is changed through it.
    for (const auto& b : const_cast<cBrushes&>(set).Items()) out.push_back(std::u16string(b->BrushName.View()));
    return out;
  }
  std::vector<std::u16string> FileNames(const std::u16string& path) const {
    std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
    Morlaven::cMvFile file;
    // Reads the file afresh with its own reader, independent of what the set holds. `EXPECT_TRUE`
    // is used because `ASSERT_TRUE` cannot return from a function with a result; a failed load is
    // recorded and the test goes on.
    EXPECT_TRUE(file.LoadBrushSet(brushes, path.c_str()));
    std::vector<std::u16string> out;
    for (const auto& b : brushes) out.push_back(std::u16string(b->BrushName.View()));
    return out;
  }
  std::vector<std::u16string> Entries() const {
    std::vector<std::u16string> out;
    // Only default files get the star. A user file and a library folder of the same name both come
    // out as plain "Basic", so their order in the list has to tell them apart.
    for (const auto& e : set.Categories())
      out.push_back(std::u16string(e.text.View()) + (e.kind == cPresetCategoryEntry::kDefault ? u"*" : u""));
    return out;
  }
  std::int64_t IndexOf(const std::u16string& entry) const {
    const auto e = Entries();
    // The first exact match, case included; a default entry needs its star, as in "Basic*". With
    // two entries of the same text the earlier one is found, and a missing one gives -1.
    const auto it = std::find(e.begin(), e.end(), entry);
    return it == e.end() ? -1 : std::int64_t(it - e.begin());
  }
  std::string Bytes(const std::u16string& path) const { return ReadBytes(path); }
  fs::path Native(const std::u16string& programPath) const {
    std::u16string p = programPath;
    std::replace(p.begin(), p.end(), u'\\', u'/');
    return fs::path(p);
  }

  // Declared before `set`, so the language and the hooks exist when the set is built and are still
  // there when it is destroyed.
  cPrompts prompts;
  cBrushes set;
  std::shared_ptr<cBrushTransfer> transfer;
  std::vector<cPresetSetCore::cTextRequest> texts;
};

// ---- category list

TEST(PresetSetCategories, UserFilesThenLibraryThenDefaultsWithTheSeparatorUnderTheLastUserEntry) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Basic.mvb"), {u"a"});
  f.BrushFile(f.UserFile(u"mine.mvb"), {u"m"});
  // The list goes by the folder and the file of the same name in it; even an empty file is enough
  // to be listed.
  f.Write("docs/Library/User/Brushes/Basic/Basic.asl", "");
  f.Write("docs/Library/User/Brushes/Lib/Lib.asl", "");
  f.BrushFile(f.DefaultFile(u"Basic.mvb"), {u"d"});
  f.BrushFile(f.DefaultFile(u"Extra.mvb"), {u"e"});
  // Files of a longer extension the search pattern also matches are not the kind's.
  f.Write("docs/Library/User/Brushes/Other.mvbx", "x");
  // Written in another case than the file's "mine", so the check at the end also shows that the
  // remembered name is matched without regard to case.
  f.set.m_rememberedName = u"MINE";
  f.set.RefillCategories();

  std::vector<std::u16string> e = f.Entries();
  // Two user files, two library folders and two defaults; "Other.mvbx" would make a seventh.
  ASSERT_EQ(e.size(), 6u);
  // The search order of the files is the file system's; within each group it is kept.
  std::vector<std::u16string> files(e.begin(), e.begin() + 2), defaults(e.begin() + 4, e.end());
  std::sort(files.begin(), files.end());
  std::sort(defaults.begin(), defaults.end());
  EXPECT_EQ(files, (std::vector<std::u16string>{u"Basic", u"mine"}));
  EXPECT_EQ(e[2], u"Basic");
  EXPECT_EQ(e[3], u"Lib");
  EXPECT_EQ(defaults, (std::vector<std::u16string>{u"Basic*", u"Extra*"}));
  // The user files take indices 0 and 1 and the library folders 2 and 3, so the last user entry,
  // "Lib", is 3 and the defaults start at 4.
  EXPECT_EQ(f.set.SeparatorIndex(), 3);
  EXPECT_EQ(f.set.CurrentCategory(), f.IndexOf(u"mine"));
}

TEST(PresetSetCategories, AKindWithNothingOffersNewLoadAndOpenAndAddMakesTheDefaultCategory) {
  cSetFixture f;
  // No category of the kind exists under any root, so the list stays empty and there is no entry
  // to put a separator under.
  f.set.Reload(true);
  EXPECT_TRUE(f.set.Categories().empty());
  EXPECT_EQ(f.set.SeparatorIndex(), -1);
  // The zeros stand between the groups. Renaming, deleting and saving are left out because there
  // is no category they could work on.
  EXPECT_EQ(f.set.CategoryMenuItems(), (std::vector<std::int32_t>{ID_LIBRARY_CATEGORY_NEW, 0, ID_LIBRARY_CATEGORY_LOAD,
                                                                  0, ID_LIBRARY_CATEGORY_OPEN}));
  bool enabled = false;
  ASSERT_TRUE(f.set.IsCommandEnabled(IDC_ADD, enabled));
  EXPECT_TRUE(enabled);
  // Add first makes "My Presets", then asks for the preset's name as always.
  f.prompts.names = {u"x"};
  f.set.OnCommand(IDC_ADD, 0);
  EXPECT_EQ(f.Entries(), (std::vector<std::u16string>{u"My Presets"}));
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u"My Presets");
  // One question only, the one for the preset: the category was made without asking for its name.
  ASSERT_EQ(f.prompts.asked.size(), 1u);
  EXPECT_EQ(f.prompts.asked[0].caption, ID_ADD_TO_FAVORITES);
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"x"}));
  EXPECT_TRUE(f.prompts.messages.empty());
  // The next switch or close writes it to the new file.
  f.set.SaveLoadedUserCategory();
  EXPECT_EQ(f.FileNames(f.UserFile(u"My Presets.mvb")), (std::vector<std::u16string>{u"x"}));
}

TEST(PresetSetCategories, AddWithNoCategoryWhereNoneCanBeMadeSaysWhereAndAddsNothing) {
  cSetFixture f;
  // A file where the kind's user folder would be: no category file can go there.
  f.Write("docs/Library/User/Brushes", "x");
  f.set.Reload(true);
  // An answer is ready, so an empty `asked` below shows that Add stopped before the name dialog
  // and not that the dialog was cancelled.
  f.prompts.names = {u"x"};
  f.set.OnCommand(IDC_ADD, 0);
  ASSERT_EQ(f.prompts.messages.size(), 1u);
  // The message has to name the folder that cannot be used.
  EXPECT_NE(f.prompts.messages[0].find(u"Library\\User\\Brushes"), std::u16string::npos);
  EXPECT_TRUE(f.prompts.asked.empty());
  EXPECT_TRUE(f.set.Categories().empty());
  EXPECT_EQ(f.set.ItemCount(), 0);
}

TEST(PresetSetConversion, AShippedLibraryCategoryShowsItsPresetsAndBecomesTheUsersFileListedOnce) {
  cSetFixture f;
  // Both categories are shipped as library folders and there is no user file. The reload opens the
  // first one, "Basic", which is what converts it; "Soft" is never opened and stays as it is.
  f.Text("program/Library/Default/Brushes/Basic/Basic.asl",
         "{ Name = \"Basic\", Brushes = { { BrushName = \"One\", Diameter = 7 }, { BrushName = \"Two\", Diameter = 9 } } };");
  f.Text("program/Library/Default/Brushes/Soft/Soft.asl", "{ Name = \"Soft\", Brushes = { { BrushName = \"S\" } } };");
  f.set.Reload(true);
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"One", u"Two"}));
  EXPECT_EQ(f.FileNames(f.UserFile(u"Basic.mvb")), (std::vector<std::u16string>{u"One", u"Two"}));
  // The shipped folder stays; the category is listed once, as the user's file, and the
  // other shipped category is still offered beside it.
  EXPECT_TRUE(f.Has("program/Library/Default/Brushes/Basic/Basic.asl"));
  f.set.Reload(true);
  // "Basic" has no star, so it is the user's file now and the shipped folder is not listed beside
  // it. "Soft" is still the shipped folder, listed as a kind other than `kDefault`.
  EXPECT_EQ(f.Entries(), (std::vector<std::u16string>{u"Basic", u"Soft"}));
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"One", u"Two"}));
}

TEST(PresetSetCategories, MenuAndButtonsOfUserAndDefaultCategories) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Mine.mvb"), {u"a", u"b"});
  f.BrushFile(f.DefaultFile(u"Basic.mvb"), {u"d"});
  f.set.Reload(true);
  ASSERT_EQ(f.Entries(), (std::vector<std::u16string>{u"Mine", u"Basic*"}));
  // `category` indexes the entries asserted above, `current` is the preset row with -1 for none,
  // and an empty `menu` means the menu is not compared again for that row. Add needs just a user
  // category, Replace and Delete also a current preset, and a default category allows none of the
  // three.
  struct cRow {
    std::int64_t category;
    std::int64_t current;
    bool add, replace, del;
    std::vector<std::int32_t> menu;
  } rows[] = {
      {0, -1, true, false, false,
       {ID_LIBRARY_CATEGORY_NEW, ID_LIBRARY_CATEGORY_MODIFY, ID_LIBRARY_CATEGORY_DELETE, 0, ID_LIBRARY_CATEGORY_LOAD,
        ID_LIBRARY_CATEGORY_SAVE, 0, ID_LIBRARY_CATEGORY_OPEN}},
      {0, 1, true, true, true, {}},
      {1, 0, false, false, false,
       {ID_LIBRARY_CATEGORY_NEW, 0, ID_LIBRARY_CATEGORY_LOAD, ID_LIBRARY_CATEGORY_SAVE, 0, ID_LIBRARY_CATEGORY_OPEN}},
  };
  for (const cRow& r : rows) {
    // The category comes first: choosing it loads its presets, and the row index refers to those.
    f.set.SetCurrentCategory(r.category);
    f.set.ListSetCurrent(r.current);
    bool add = false, replace = false, del = false;
    f.set.IsCommandEnabled(IDC_ADD, add);
    f.set.IsCommandEnabled(IDC_REPLACE, replace);
    f.set.IsCommandEnabled(IDC_DELETE, del);
    EXPECT_EQ(add, r.add) << r.category << " " << r.current;
    EXPECT_EQ(replace, r.replace) << r.category << " " << r.current;
    EXPECT_EQ(del, r.del) << r.category << " " << r.current;
    if (!r.menu.empty()) {
      EXPECT_EQ(f.set.CategoryMenuItems(), r.menu) << r.category;
    }
  }
  // Without a transfer Add and Replace are grey.
  f.set.SetCurrentCategory(0);
  f.set.ListSetCurrent(0);
  f.set.transfer.reset();
  bool add = true, replace = true;
  f.set.IsCommandEnabled(IDC_ADD, add);
  f.set.IsCommandEnabled(IDC_REPLACE, replace);
  EXPECT_FALSE(add);
  EXPECT_FALSE(replace);
  f.set.transfer = f.transfer;
  // A default category's presets still apply.
  f.set.SetCurrentCategory(1);
  f.set.ListSetCurrent(0);
  // The transfer is called although Replace is grey here: applying reads the preset and changes no
  // file.
  f.set.ApplyCurrentPreset();
  EXPECT_EQ(f.transfer->applied, (std::vector<std::u16string>{u"d"}));
}

// ---- conversion of library categories

void WriteLibraryCategory(cSetFixture& f, const char16_t* category, std::vector<const char16_t*> names) {
  // The folder is written by the library's own set class, so the conversion tests start from what
  // that class really saves and not from text made up for them.
  cBrushSet library;
  library.roots = f.Roots();
  auto& list = library.categories[category];
  for (const char16_t* n : names) list.push_back(Brush(n));
  // The list was filled directly, so the set is marked as changed by hand before saving.
  library.changed = true;
  ASSERT_TRUE(library.SaveChanged());
}

TEST(PresetSetConversion, ALibraryCategoryBesideItsFileBecomesBasic0ListedAndSelected) {
  cSetFixture f;
  // The file and the folder share the name "Basic" but hold different presets, so each list of
  // names below shows which of the two it came from.
  f.BrushFile(f.UserFile(u"Basic.mvb"), {u"file"});
  WriteLibraryCategory(f, u"Basic", {u"lib1", u"lib2"});
  // A picture beside the category's own file, to show that the conversion removes the whole folder
  // and not just the file it read.
  f.Png("docs/Library/User/Brushes/Basic/tip.png", 4, 4, 0xFF000000u);
  // Opening Basic finds the library's folder at its base path and converts it.
  f.set.Reload(true);

  EXPECT_FALSE(f.Has("docs/Library/User/Brushes/Basic"));
  // "Basic.mvb" is taken, so the converted file gets a 0 after the name and the existing file
  // keeps its preset.
  EXPECT_EQ(f.FileNames(f.UserFile(u"Basic0.mvb")), (std::vector<std::u16string>{u"lib1", u"lib2"}));
  EXPECT_EQ(f.FileNames(f.UserFile(u"Basic.mvb")), (std::vector<std::u16string>{u"file"}));
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u"Basic0");
  // The list changes during the conversion, as the folder's entry goes and a file entry comes. The
  // loaded index must be brought in line with it, or a later save could go by the wrong entry.
  EXPECT_EQ(f.set.LoadedIndex(), f.set.CurrentCategory());
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"lib1", u"lib2"}));
  EXPECT_EQ(f.IndexOf(u"Basic"), 0);  // the file's entry; the library's is gone
}

TEST(PresetSetConversion, AnUnwritableTargetKeepsTheFolderAndItsPicturesAndReportsOnce) {
  cSetFixture f;
  WriteLibraryCategory(f, u"Basic", {u"lib1"});
  f.Png("docs/Library/User/Brushes/Basic/tip.png", 4, 4, 0xFF000000u);
  // A folder where the converted file would go: nothing can be written there.
  fs::create_directories(f.Path() / "docs/Library/User/Brushes/Basic.mvb");
  f.set.Reload(true);
  // The second reload meets the same folder and fails again, yet the count below stays at one: the
  // failure is not repeated in the status bar each time the category is opened.
  f.set.Reload(true);
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/Basic/Basic.asl"));
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/Basic/tip.png"));
  EXPECT_EQ(std::count(f.prompts.status.begin(), f.prompts.status.end(),
                       std::u16string(GetUIText(IDS_PRESET_CONVERSION_FAILED))),
            1);
  // The presets show, and nothing remembers a file to save them to.
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"lib1"}));
  // With no path remembered, a later switch or close has no file to write these presets to.
  EXPECT_TRUE(f.set.GetCategoryPath().IsEmpty());
}

// ---- what is saved where

// Add, Replace and Delete write the user file at once (nothing waits for a switch that a
// crash may never reach); the switch after them writes the same presets again.
TEST(PresetSetSaving, AddReplaceAndDeleteRewriteTheUserFileAtOnce) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"A.mvb"), {u"one"});
  // An empty second category, there only to be switched to at the end.
  f.BrushFile(f.UserFile(u"B.mvb"), {});
  f.set.Reload(true);
  f.set.SelectCategoryByName(u"A");
  f.prompts.names = {u"two"};
  f.set.AddPreset();
  EXPECT_EQ(f.FileNames(f.UserFile(u"A.mvb")), (std::vector<std::u16string>{u"one", u"two"}));
  // Row 1 is the added "two". No scripted name is left, so the replacement runs under the preset's
  // present name and the transfer makes it "two+".
  f.set.ListSetCurrent(1);
  f.set.ReplacePreset();
  EXPECT_EQ(f.FileNames(f.UserFile(u"A.mvb")), (std::vector<std::u16string>{u"one", u"two+"}));
  f.set.ListSetCurrent(0);
  // With nothing selected, Delete falls back to the current row, here 0, which is "one".
  f.set.ListSelect({});
  f.set.DeletePresets();
  EXPECT_EQ(f.FileNames(f.UserFile(u"A.mvb")), (std::vector<std::u16string>{u"two+"}));
  f.set.SelectCategoryByName(u"B");
  EXPECT_EQ(f.FileNames(f.UserFile(u"A.mvb")), (std::vector<std::u16string>{u"two+"}));
}

// A category file that exists but does not read (cut short, or a picture under the kind's
// extension): the status bar says so, Add says so in a box and adds nothing, and no switch,
// add or close writes over the file. The next readable category works as before.
TEST(PresetSetSaving, AnUnreadableFileIsReportedKeptAndGetsNoPresets) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Good.mvb"), {u"g"});
  f.BrushFile(f.UserFile(u"Cut.mvb"), {u"a", u"b"});
  // The bytes on disk (a program path's backslashes made the native separators).
  auto bytes = [&f](const std::u16string& path) { return cScratchFolder::ReadBytes(f.Native(path).u16string()); };
  // The cut version is made from a real file of the writer. Being over 40 bytes long, it leaves at
  // least 20 after halving, so the reader is given a beginning and not an almost empty file.
  const std::string whole = bytes(f.UserFile(u"Cut.mvb"));
  ASSERT_GT(whole.size(), 40u);
  static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0";
  // The length is passed because the bytes contain zeros, at the first of which a plain conversion
  // would stop; minus one drops the literal's own terminator.
  const std::string png(kPng, sizeof kPng - 1);
  const struct {
    const char16_t* name;
    std::string bytes;
  } files[] = {{u"Cut", whole.substr(0, whole.size() / 2)}, {u"Foreign", png}};
  for (const auto& file : files) {
    const std::u16string path = f.UserFile(std::u16string(file.name) + u".mvb");
    cScratchFolder::WriteBytes(f.Native(path).u16string(), file.bytes);
    ASSERT_EQ(bytes(path), file.bytes);
    // The folder's search order decides whether the reload or the choice loads it.
    f.prompts.status.clear();
    f.set.Reload(true);
    f.set.SelectCategoryByName(file.name);
    // Without this check, a selection that failed and stayed on "Good" would make the following
    // checks speak of the wrong category.
    ASSERT_EQ(std::u16string(f.set.GetCurrentCategoryName().View()), file.name);
    EXPECT_TRUE(f.set.IsCategoryUnreadable());
    EXPECT_TRUE(f.Names().empty());
    ASSERT_FALSE(f.prompts.status.empty());
    EXPECT_NE(f.prompts.status.back().find(path), std::u16string::npos) << "the message names the file";
    // A name is ready but must stay unused, so an empty `asked` proves that Add refuses before it
    // opens the dialog.
    f.prompts.names = {u"new"};
    f.prompts.asked.clear();
    f.prompts.messages.clear();
    f.set.AddPreset();
    EXPECT_TRUE(f.prompts.asked.empty()) << "Add asked for a name it could not keep";
    // The box repeats the status bar's text, so it names the file as well.
    EXPECT_EQ(f.prompts.messages, (std::vector<std::u16string>{f.prompts.status.back()}));
    EXPECT_TRUE(f.Names().empty());
    // Switching away and then saving as on close are the two moments at which loaded presets are
    // written; the unreadable file must come through both byte for byte.
    f.set.SelectCategoryByName(u"Good");
    f.set.SaveLoadedUserCategory();
    EXPECT_EQ(bytes(path), file.bytes);
    EXPECT_FALSE(f.set.IsCategoryUnreadable());
    ASSERT_FALSE(f.Names().empty());
    // The first name is compared because in the second round "Good" also holds "after Cut" from
    // the round before.
    EXPECT_EQ(f.Names().front(), u"g");
    const std::u16string added = u"after " + std::u16string(file.name);
    // Assigned and not appended, since the unused "new" is still waiting in the script.
    f.prompts.names = {added};
    f.set.AddPreset();
    EXPECT_EQ(f.Names().back(), added);
  }
}

TEST(PresetSetSaving, NoSwitchSaveOrCloseChangesADefaultFile) {
  cSetFixture f;
  f.BrushFile(f.DefaultFile(u"Basic.mvb"), {u"d1", u"d2"});
  f.BrushFile(f.UserFile(u"Mine.mvb"), {});
  // The comparison is by bytes: even a rewrite with the same presets could change the file
  // unnoticed if only the names were compared.
  const std::string before = f.Bytes(f.DefaultFile(u"Basic.mvb"));
  f.set.Reload(true);
  f.set.SelectCategoryByName(u"Basic");
  ASSERT_TRUE(f.set.IsDefaultCategory());
  // Whatever happens to the loaded presets in memory stays there.
  f.set.Items().push_back(Brush(u"stray"));
  // Leaving a category writes its loaded presets if it is the user's; here the stray brush must be
  // dropped instead.
  f.set.SelectCategoryByName(u"Mine");
  f.set.SelectCategoryByName(u"Basic");
  f.set.Items().push_back(Brush(u"stray"));
  f.prompts.saveAnswer = f.ProgramPath(u"copy.mvb").c_str();
  // For a default category this copies the file as it is on disk, so the second stray brush must
  // not be in the copy.
  f.set.SaveCategoryAs();
  f.set.SaveLoadedUserCategory();  // what closing the dialog does
  EXPECT_EQ(f.Bytes(f.DefaultFile(u"Basic.mvb")), before);
  EXPECT_EQ(f.Bytes(f.ProgramPath(u"copy.mvb")), before);
  // Nor may the changed presets turn up as a new user file of the same name.
  EXPECT_FALSE(f.Has("docs/Library/User/Brushes/Basic.mvb"));
}

TEST(PresetSetSaving, SaveAsWritesTheLoadedPresetsThenCopiesAndReportsAFailure) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Mine.mvb"), {u"a"});
  f.set.Reload(true);
  // "b" exists only in memory. It reaches the copy because the loaded presets are first written to
  // the user file, which is then copied.
  f.set.Items().push_back(Brush(u"b"));
  f.prompts.saveAnswer = f.ProgramPath(u"out.mvb").c_str();
  f.set.SaveCategoryAs();
  EXPECT_EQ(f.FileNames(f.ProgramPath(u"out.mvb")), (std::vector<std::u16string>{u"a", u"b"}));
  ASSERT_FALSE(f.prompts.status.empty());
  EXPECT_NE(f.prompts.status.back().find(f.ProgramPath(u"out.mvb")), std::u16string::npos);
  // A target that cannot be written: the status bar and a message box say so.
  fs::create_directories(f.Path() / "dir.mvb");
  f.prompts.saveAnswer = f.ProgramPath(u"dir.mvb").c_str();
  f.set.SaveCategoryAs();
  EXPECT_EQ(f.prompts.status.back(), std::u16string(GetUIText(IDS_STATUS_SAVE_FAIL)));
  EXPECT_EQ(f.prompts.messages.back(), std::u16string(GetUIText(IDS_FAILED_TO_SAVE_DOCUMENT)));
}

TEST(PresetSetSaving, ResetInPortableModeLandsInTheProgramFolderAndShows) {
  cSetFixture f;
  // With both roots the same, the user folder lies beside the default one in the program folder.
  // The roots have to be changed before the first reload builds the list.
  f.set.roots.documents = f.set.roots.program;
  f.BrushFile(f.DefaultFile(u"Basic.mvb"), {u"d"});
  f.set.Reload(true);
  f.set.ResetCategories();
  EXPECT_TRUE(f.Has("program/Library/User/Brushes/Basic.mvb"));
  // The reset file is listed as the user's, and the default it came from is still offered under
  // the same name.
  EXPECT_EQ(f.Entries(), (std::vector<std::u16string>{u"Basic", u"Basic*"}));
}

TEST(PresetSetSaving, ResetKeepsOwnCategoriesReplacesSameNamesAndAddsTheRest) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Basic.mvb"), {u"mine"});
  f.BrushFile(f.UserFile(u"Mine.mvb"), {u"m"});
  f.BrushFile(f.DefaultFile(u"Basic.mvb"), {u"d1", u"d2"});
  f.BrushFile(f.DefaultFile(u"Extra.mvb"), {u"e"});
  f.set.Reload(true);
  f.set.SelectCategoryByName(u"Basic");
  // Two entries are called "Basic". Selecting by name must find the user's file, which comes first
  // in the list, or the rest of the test would work on the default.
  ASSERT_FALSE(f.set.IsDefaultCategory());
  f.set.Items().push_back(Brush(u"unsaved"));
  // Cancel changes nothing.
  f.prompts.okAnswer = kPromptCancel;
  f.set.ResetCategories();
  // The unsaved brush is missing too: a cancelled reset does not even write the loaded presets.
  EXPECT_EQ(f.FileNames(f.UserFile(u"Basic.mvb")), (std::vector<std::u16string>{u"mine"}));
  f.prompts.okAnswer = kPromptOK;
  f.set.ResetCategories();
  // The file of the same name is replaced as a whole, "mine" and the unsaved brush included; it is
  // not merged with the default.
  EXPECT_EQ(f.FileNames(f.UserFile(u"Basic.mvb")), (std::vector<std::u16string>{u"d1", u"d2"}));
  EXPECT_EQ(f.FileNames(f.UserFile(u"Mine.mvb")), (std::vector<std::u16string>{u"m"}));
  EXPECT_EQ(f.FileNames(f.UserFile(u"Extra.mvb")), (std::vector<std::u16string>{u"e"}));
  // A later switch does not write the dropped presets over the reset file.
  f.set.SelectCategoryByName(u"Mine");
  f.set.SelectCategoryByName(u"Extra");
  EXPECT_EQ(f.FileNames(f.UserFile(u"Basic.mvb")), (std::vector<std::u16string>{u"d1", u"d2"}));
}

// ---- preset indices

TEST(PresetSetIndices, DeletingRowsLeavesTheCurrentIndexAtTheHighestDeletedClampedToTheRest) {
  // `after` is the highest deleted index, clamped to the last row left. Deleting 1 and 3 of five
  // leaves three rows, so 3 becomes 2; deleting 1 and 2 of four leaves two, so 2 becomes 1.
  // Without a selection the current row is deleted, and with neither nothing happens and -1 stays.
  struct cRow {
    std::vector<const char16_t*> presets;
    std::vector<std::int64_t> selected;
    std::int64_t current;
    std::vector<std::u16string> left;
    std::int64_t after;
  } rows[] = {
      {{u"a", u"b", u"c"}, {2}, 2, {u"a", u"b"}, 1},
      {{u"a", u"b", u"c"}, {0, 1, 2}, 2, {}, 0},
      {{u"a", u"b", u"c", u"d"}, {1, 2}, 2, {u"a", u"d"}, 1},
      {{u"a", u"b", u"c", u"d", u"e"}, {1, 3}, 0, {u"a", u"c", u"e"}, 2},
      {{u"a", u"b", u"c"}, {}, 0, {u"b", u"c"}, 0},
      {{u"a", u"b", u"c"}, {}, -1, {u"a", u"b", u"c"}, -1},
  };
  for (const cRow& r : rows) {
    // A fresh fixture for each row, so every row starts from its own folders and a new script.
    cSetFixture f;
    f.BrushFile(f.UserFile(u"Mine.mvb"), r.presets);
    f.set.Reload(true);
    f.set.ListSetCurrent(r.current);
    f.set.ListSelect(r.selected);
    f.set.DeletePresets();
    EXPECT_EQ(f.Names(), r.left) << r.selected.size();
    // Where 0 is expected a negative index passes as well, since a list that has been emptied has
    // no row left to be current.
    EXPECT_EQ(f.set.ListCurrent() < 0 && r.after == 0 ? 0 : f.set.ListCurrent(), r.after) << r.selected.size();
    // The previews run parallel to the presets and have to shrink with them.
    EXPECT_EQ(f.set.Previews().size(), r.left.size());
  }
  // The same arithmetic on its own: with 2 as the highest deleted row and two left the result is
  // 1, and with none left it is 0 and not -1.
  EXPECT_EQ(CurrentAfterDelete(2, 2), 1);
  EXPECT_EQ(CurrentAfterDelete(2, 0), 0);
}

TEST(PresetSetIndices, AddSuggestsTheNextNumberAndRefusesADuplicateInAnyCase) {
  cSetFixture f;
  std::vector<std::u16string> names;
  // Gives "bb" to "bm", twelve names of which the last is then replaced by "Stroke". None looks
  // like a suggested name, so the number offered later cannot come from them.
  for (int i = 1; i <= 12; ++i) names.push_back(u"b" + std::u16string(1, char16_t(u'a' + i)));
  names.back() = u"Stroke";
  std::vector<const char16_t*> raw;
  // These point into the strings of `names`, which must not be changed from here until the file is
  // written.
  for (const auto& n : names) raw.push_back(n.c_str());
  f.BrushFile(f.UserFile(u"Mine.mvb"), raw);
  f.set.Reload(true);
  // "STROKE" differs from an existing name only in case and must be refused; "Fresh" answers the
  // question that follows.
  f.prompts.names = {u"STROKE", u"Fresh"};
  f.set.AddPreset();
  ASSERT_EQ(f.prompts.asked.size(), 2u);
  EXPECT_EQ(f.prompts.asked[0].caption, ID_ADD_TO_FAVORITES);
  EXPECT_EQ(f.prompts.asked[0].offered, u"Brushes13");
  // Twelve presets make the first suggestion 13. The refused answer added nothing, yet the next
  // one is 14: the number moves on with each question and not with the count.
  EXPECT_EQ(f.prompts.asked[1].offered, u"Brushes14");
  EXPECT_EQ(f.prompts.messages, (std::vector<std::u16string>{std::u16string(GetUIText(IDD_FAVORITE_ALREADY_ADDED_NAME))}));
  EXPECT_EQ(f.Names().back(), u"Fresh");
  EXPECT_EQ(f.set.ItemCount(), 13);
}

// ---- category file commands

TEST(PresetSetCommands, NewCategoryKeepsBlanksAndRefusesBadOrTakenNamesKeepingTheText) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Taken.mvb"), {});
  f.set.Reload(true);
  // One name for each reason to refuse: blanks only, already taken, a character no file name can
  // have, and a dot at the end. The last is accepted with its outer blanks untouched.
  f.prompts.names = {u"   ", u"Taken", u"a/b", u"end.", u" A b "};
  cWideString made;
  EXPECT_TRUE(f.set.NewCategory(&made));
  EXPECT_EQ(made, u" A b ");
  ASSERT_EQ(f.prompts.asked.size(), 5u);
  // The first question starts empty and each later one offers the text just refused, so the user
  // can correct it instead of typing it again.
  const std::vector<std::u16string> offered{u"", u"   ", u"Taken", u"a/b", u"end."};
  for (std::size_t i = 0; i < offered.size(); ++i) EXPECT_EQ(f.prompts.asked[i].offered, offered[i]) << i;
  EXPECT_EQ(f.prompts.messages,
            (std::vector<std::u16string>{GetUIText(IDS_PRESET_CATEGORY_NAME_INVALID),
                                         GetUIText(IDS_LIBRARY_NAME_DUPLICATED_MESSAGE),
                                         GetUIText(IDS_PRESET_CATEGORY_NAME_INVALID),
                                         GetUIText(IDS_PRESET_CATEGORY_NAME_INVALID)}));
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/ A b .mvb"));
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u" A b ");
  // The empty file equals what the writer makes of no brushes.
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> none;
  Morlaven::cMvFile file;
  ASSERT_TRUE(file.SaveBrushSet(none, f.ProgramPath(u"empty.mvb").c_str()));
  EXPECT_EQ(f.Bytes(f.UserFile(u" A b .mvb")), f.Bytes(f.ProgramPath(u"empty.mvb")));
  // Cancel makes nothing.
  EXPECT_FALSE(f.set.NewCategory());
}

TEST(PresetSetCommands, RenameRefusesItsOwnNameAndTheNextSaveWritesTheNewFile) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Old.mvb"), {u"a"});
  f.set.Reload(true);
  f.prompts.names = {u"Old", u"New"};
  f.set.RenameCategory();
  // The category's own name counts as taken, so confirming the dialog unchanged is refused with
  // the same message as any duplicate.
  EXPECT_EQ(f.prompts.messages, (std::vector<std::u16string>{std::u16string(GetUIText(IDS_LIBRARY_NAME_DUPLICATED_MESSAGE))}));
  EXPECT_EQ(f.prompts.asked[1].offered, u"Old");
  EXPECT_FALSE(f.Has("docs/Library/User/Brushes/Old.mvb"));
  EXPECT_EQ(f.Entries(), (std::vector<std::u16string>{u"New"}));
  // A change made after the rename shows where the set now saves. Had it kept the old path, the
  // save would bring "Old.mvb" back and leave "New.mvb" without "b".
  f.set.Items().push_back(Brush(u"b"));
  f.set.SaveLoadedUserCategory();
  EXPECT_EQ(f.FileNames(f.UserFile(u"New.mvb")), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_FALSE(f.Has("docs/Library/User/Brushes/Old.mvb"));
}

TEST(PresetSetCommands, DeleteAsksFirstAndNoKeepsTheCategory) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"A.mvb"), {u"a"});
  f.BrushFile(f.UserFile(u"B.mvb"), {u"b"});
  f.set.Reload(true);
  f.set.SelectCategoryByName(u"B");
  f.prompts.replaceAnswer = kPromptNo;
  f.set.DeleteCategory();
  ASSERT_EQ(f.prompts.messages.size(), 1u);
  EXPECT_NE(f.prompts.messages[0].find(u"\"B\""), std::u16string::npos) << "the question names the category";
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/B.mvb"));
  // After No the list and the selection must be as before, not just the file.
  EXPECT_EQ(f.Entries().size(), 2u);
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u"B");
}

TEST(PresetSetCommands, DeleteSelectsTheFirstAndWritesNothingToTheOldPath) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"A.mvb"), {u"a"});
  f.BrushFile(f.UserFile(u"B.mvb"), {u"b"});
  f.set.Reload(true);
  // The order of the files is the file system's, so the last entry may be either one. Taking the
  // last makes sure that the selection has to move to index 0.
  const std::u16string doomed = f.Entries().back();
  f.set.SelectCategoryByName(doomed.c_str());
  // Deleting moves on to another category, and a change of category normally saves the old one. If
  // that happened here, the deleted file would be created again.
  f.set.Items().push_back(Brush(u"unsaved"));
  f.prompts.replaceAnswer = kPromptYes;
  f.set.DeleteCategory();
  EXPECT_FALSE(f.Has("docs/Library/User/Brushes/" + std::string(doomed.begin(), doomed.end()) + ".mvb"));
  EXPECT_EQ(f.set.CurrentCategory(), 0);
  EXPECT_EQ(f.Entries().size(), 1u);
  // Whichever category is left holds one brush, so its presets have been loaded in place of the
  // two that were in memory.
  EXPECT_EQ(f.Names().size(), 1u);
}

TEST(PresetSetCommands, DroppingCopiesTheKindsFilesAndTheLastDecidesTheCategory) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"Mine.mvb"), {u"m"});
  f.BrushFile(f.ProgramPath(u"in\\a.mvb"), {u"x"});
  f.Write("in/b.txt", "text");
  f.BrushFile(f.ProgramPath(u"in\\C.MVB"), {u"c"});
  f.set.Reload(true);
  // "a.mvb" is copied, but the last file dropped is not of the kind, so the current category stays
  // "Mine".
  f.set.OnFilesDropped({f.ProgramPath(u"in\\a.mvb").c_str(), f.ProgramPath(u"in\\b.txt").c_str()});
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/a.mvb"));
  EXPECT_FALSE(f.Has("docs/Library/User/Brushes/b.txt"));
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u"Mine");
  // The extension is compared without regard to case.
  EXPECT_TRUE(f.set.CopyFileIn(f.ProgramPath(u"in\\C.MVB").c_str()));
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/C.MVB"));
  // A drop whose last file is copied shows that file's category.
  f.BrushFile(f.ProgramPath(u"in\\d.mvb"), {u"dd"});
  f.set.OnFilesDropped({f.ProgramPath(u"in\\b.txt").c_str(), f.ProgramPath(u"in\\d.mvb").c_str()});
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u"d");
  EXPECT_EQ(f.Names(), (std::vector<std::u16string>{u"dd"}));
}

TEST(PresetSetCommands, ARefusedReplaceKeepsTheOldFileAndAnAcceptedOneIsNotOverwrittenLater) {
  cSetFixture f;
  f.BrushFile(f.UserFile(u"a.mvb"), {u"old"});
  f.BrushFile(f.UserFile(u"z.mvb"), {u"z"});
  f.BrushFile(f.ProgramPath(u"in\\a.mvb"), {u"new"});
  f.set.Reload(true);
  f.set.SelectCategoryByName(u"a");
  f.prompts.replaceAnswer = kPromptNo;
  f.set.OnFilesDropped({f.ProgramPath(u"in\\a.mvb").c_str()});
  ASSERT_EQ(f.prompts.messages.size(), 1u);
  // The question gives the file's name without folder and extension.
  EXPECT_EQ(f.prompts.messages[0], u"'a' " + std::u16string(GetUIText(IDS_FILE_ALREADY_EXIST_DO_YOU_REPLACE)));
  EXPECT_EQ(f.FileNames(f.UserFile(u"a.mvb")), (std::vector<std::u16string>{u"old"}));
  f.prompts.replaceAnswer = kPromptYes;
  f.set.OnFilesDropped({f.ProgramPath(u"in\\a.mvb").c_str()});
  // "old" was loaded from this very path when the file was replaced. The switch must not write it
  // back over the new file.
  f.set.SelectCategoryByName(u"z");
  EXPECT_EQ(f.FileNames(f.UserFile(u"a.mvb")), (std::vector<std::u16string>{u"new"}));
}

TEST(PresetSetCommands, LoadCopiesEveryChosenFileAndOpenNamesTheUserFolder) {
  cSetFixture f;
  f.BrushFile(f.ProgramPath(u"in\\p.mvb"), {u"p"});
  f.BrushFile(f.ProgramPath(u"in\\q.mvb"), {u"q"});
  f.set.Reload(true);
  // Two files chosen at once; both are copied, and the last one becomes the current category.
  f.prompts.openAnswer = {f.ProgramPath(u"in\\p.mvb").c_str(), f.ProgramPath(u"in\\q.mvb").c_str()};
  f.set.OnCommand(ID_LIBRARY_CATEGORY_LOAD, 0);
  EXPECT_TRUE(f.Has("docs/Library/User/Brushes/p.mvb"));
  EXPECT_EQ(f.set.GetCurrentCategoryName(), u"q");
  cWideString opened;
  // The fixture has no answer for this hook, so it is installed here; the fixture's destructor
  // takes it out again.
  PresetPrompts().openFolder = [&](const cWideString& folder) { opened = folder; };
  f.set.OnCommand(ID_LIBRARY_CATEGORY_OPEN, 0);
  EXPECT_EQ(opened, f.ProgramPath(u"docs\\Library\\User\\Brushes").c_str());
}

// ---- names and empty files

TEST(PresetSetNames, CategoryNamesAFileCanHold) {
  // Windows allows none of these separators, wildcards, quotes, brackets or control characters in
  // a file name and drops a dot at the end, so such a name could not be found again as written.
  // Outer blanks and a leading dot are fine, blanks alone are not.
  struct cRow {
    const char16_t* name;
    bool valid;
  } rows[] = {{u" A b ", true}, {u"Basic", true}, {u"", false},     {u"   ", false}, {u"a/b", false},
              {u"a\\b", false}, {u"a:b", false},  {u"a*", false},    {u"a?", false},  {u"\"a\"", false},
              {u"<a>", false},  {u"a|b", false},  {u"a\tb", false},  {u"end.", false}, {u".hidden", true}};
  for (const cRow& r : rows) EXPECT_EQ(IsValidCategoryName(r.name), r.valid) << std::string(cWideString(r.name).View().begin(), cWideString(r.name).View().end());
}

TEST(PresetSetNames, DirectlyWrittenEmptyFilesEqualTheWritersOutput) {
  cPresetFolders f;
  Morlaven::cMvFile file;
  // The writer's file for an empty set is the model; the "d" files below are made without going
  // through it and must match it byte for byte.
  ASSERT_TRUE(file.SaveStyleSet({}, f.ProgramPath(u"w.mvs").c_str()));
  ASSERT_TRUE(file.SaveFrameSet({}, f.ProgramPath(u"w.mvsf").c_str()));
  ASSERT_TRUE(file.SaveFontSet({}, f.ProgramPath(u"w.mvpf").c_str()));
  cStyleSetCore styles;
  cFrameSetCore frames;
  cFontSetCore fonts;
  ASSERT_TRUE(styles.CreateEmptyFile(f.ProgramPath(u"d.mvs").c_str()));
  ASSERT_TRUE(frames.CreateEmptyFile(f.ProgramPath(u"d.mvsf").c_str()));
  ASSERT_TRUE(fonts.CreateEmptyFile(f.ProgramPath(u"d.mvpf").c_str()));
  for (const char* ext : {"mvs", "mvsf", "mvpf"}) {
    const std::string w = f.Bytes("w." + std::string(ext)), d = f.Bytes("d." + std::string(ext));
    EXPECT_EQ(d, w) << ext;
    EXPECT_EQ(d.size(), 12u) << ext;
  }
  // The lengths are given because the expected bytes contain zeros, at which a plain string
  // conversion would end.
  EXPECT_EQ(f.Bytes("d.mvs").substr(0, 8), std::string("mvs\0\1\0\0\0", 8));
  EXPECT_EQ(f.Bytes("d.mvsf").substr(0, 8), std::string("mvsf\0\0\0\0", 8));
}

TEST(PresetSetNames, LoadingTakesOnlyTheKindsExtensionInAnyCase) {
  cSetFixture f;
  f.BrushFile(f.ProgramPath(u"x.MvB"), {u"a"});
  // The content is a proper brush file, so only the extension can be the reason for the refusal
  // below.
  f.BrushFile(f.ProgramPath(u"x.mvg"), {u"a"});
  EXPECT_TRUE(f.set.LoadCategoryFile(f.ProgramPath(u"x.MvB").c_str()));
  EXPECT_EQ(f.set.GetCategoryPath(), f.ProgramPath(u"x.MvB").c_str());
  EXPECT_FALSE(f.set.LoadCategoryFile(f.ProgramPath(u"x.mvg").c_str()));
  EXPECT_FALSE(f.set.LoadCategoryFile(f.ProgramPath(u"missing.mvb").c_str()));
  // Both failed loads leave the remembered path alone, so a later save still goes to the file that
  // was really loaded.
  EXPECT_EQ(f.set.GetCategoryPath(), f.ProgramPath(u"x.MvB").c_str());
}

}  // namespace
