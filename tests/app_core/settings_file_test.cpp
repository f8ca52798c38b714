/*
 * Checks how cSettingsStore turns its settings record into a named tree of nodes and back, and
 * what it mends on the way. Tests mostly set a few fields, call SaveTo to fill an AS::cLanguage
 * document, then walk that tree or load it into a second store and compare. Others start from a
 * settings text, which LoadText parses and hands to LoadFrom. One test goes through real files
 * with Save and Load. Stores are local to each test, and folder lookups are replaced through the
 * store's hooks, set before the load or save that uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/file.h"
#include "foundation/scratch_folder.h"
#include "settings/settings_file.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Node = AS::cLanguage::cNode;

// EXPECT is used here because googletest allows its fatal ASSERT macros only in functions that
// return void. A failed write is therefore recorded and the function still returns whatever text
// it has. The result is copied into its own string, so it does not depend on the local buffer
// after the return.
std::u16string Written(AS::cLanguage& doc) {
  Container::cWideString text;
  EXPECT_TRUE(doc.Write(text));
  return std::u16string(text.View());
}

// Loads a store from a settings text.
void LoadText(cSettingsStore& store, const std::u16string& text) {
  AS::cLanguage doc;
  // A failed ASSERT leaves this helper but not the test that called it. After a parse error the
  // test carries on with a store that was not loaded, so later failures in the same test may just
  // follow from this one.
  ASSERT_TRUE(doc.Parse(text.data(), text.size())) << std::string(doc.GetError().View().begin(), doc.GetError().View().end());
  store.LoadFrom(doc);
}

// Goes down one level per name and gives up with null at the first name that is missing. An empty
// path gives the root itself. When siblings share a name, the step takes whichever one FindChild
// returns, which matters for "ToolBarPos". The pointer leads into the caller's tree, so the
// document must outlive it.
const Node* Find(const Node& root, std::initializer_list<const char16_t*> path) {
  const Node* node = &root;
  for (const char16_t* name : path) {
    node = node->FindChild(name);
    if (!node) return nullptr;
  }
  return node;
}

}  // namespace

// Every block and key the record owns, in the file's order, with its default.
TEST(SettingsFile, NoFileWritesEveryBlockWithDefaults) {
  cSettingsStore store;
  AS::cLanguage doc;
  // Nothing was loaded before this save, so the tree shows the defaults of a new store. The second
  // argument becomes the name of the root node.
  store.SaveTo(doc, u"MorlavenPro");
  const Node& root = doc.GetRoot();
  EXPECT_EQ(root.GetName(), u"MorlavenPro");
  const char16_t* blocks[] = {u"MainFrame",  u"Program",   u"View",          u"Slideshow", u"Background",
                              u"Skin",       u"Document",  u"QuickMask",     u"ScreenCapture", u"JPEGFormat",
                              u"GIFFormat",  u"PNGFormat", u"FormatOption",  u"NewImage",  u"Resize",
                              u"CanvasSize", u"Option",    u"Layout7",       u"TabletLayout", u"Layouts",
                              u"TabletLayouts", u"Tool",   u"Browse",        u"FullBrowser", u"Update",
                              u"Services"};
  // The count must match before the loop runs, because the loop dereferences GetChild(i) for each
  // expected name. Comparing by index also makes the order part of the check: a new block has to
  // be added to the list at the place where SaveTo writes it.
  ASSERT_EQ(root.GetChildCount(), std::size(blocks));
  for (std::size_t i = 0; i < std::size(blocks); ++i) EXPECT_EQ(root.GetChild(i)->GetName(), blocks[i]) << i;

  // Colours are cast to a signed 32-bit value first because that is how the node returns them.
  // GuideColor 0xFFFFFF00, for example, is expected as -256; without the cast the 64-bit field
  // would hold 4294967040 and the comparison would fail.
  struct IntCase {
    std::initializer_list<const char16_t*> path;
    std::int64_t value;
  } ints[] = {
      {{u"MainFrame", u"ShowCmd"}, 1},
      {{u"Program", u"InitialScreen"}, 0},
      {{u"View", u"OutsideColor"}, static_cast<std::int32_t>(0xFF2E2E2E)},
      {{u"View", u"GridColor"}, static_cast<std::int32_t>(0xFFCCCCCC)},
      {{u"View", u"GuideColor"}, static_cast<std::int32_t>(0xFFFFFF00)},
      {{u"View", u"GridSizeNew"}, 100},
      {{u"View", u"GridDivision"}, 10},
      {{u"Slideshow", u"ToolBarOpacity"}, 200},
      {{u"Slideshow", u"ToolBarPos", u"x"}, -1},
      {{u"Slideshow", u"StaticDuration"}, 300},
      {{u"Slideshow", u"TransitionDuration"}, 200},
      {{u"Background", u"GridSize"}, 8},
      {{u"Background", u"CropColor"}, static_cast<std::int32_t>(0xFF808080)},
      {{u"Background", u"CropOpacity"}, 200},
      {{u"Skin", u"Face"}, static_cast<std::int32_t>(0xFFEAEAEA)},
      {{u"Skin", u"SelectedBack"}, static_cast<std::int32_t>(0xFFA1BCD6)},
      {{u"Skin", u"Caption"}, static_cast<std::int32_t>(0xFF4682B4)},
      {{u"Skin", u"ControlLine"}, static_cast<std::int32_t>(0xFF0066CC)},
      {{u"Document", u"MaxUndoLevel"}, 64},
      {{u"Document", u"MaxRecentFile"}, 16},
      {{u"QuickMask", u"IndicateColor"}, static_cast<std::int32_t>(0x80FF0000)},
      {{u"ScreenCapture", u"AssociatedProgram"}, 0},
      {{u"JPEGFormat", u"Quality"}, 90},
      {{u"JPEGFormat", u"Subsampling"}, 1},
      {{u"GIFFormat", u"FormatOption"}, 1},
      {{u"GIFFormat", u"Colors"}, 256},
      {{u"GIFFormat", u"TransparentColor"}, -1},
      {{u"NewImage", u"PixelsPerInch"}, 96},
      {{u"Resize", u"SamplingFilter"}, 2},
      {{u"CanvasSize", u"AnchorIndex"}, 4},
      {{u"Option", u"CurrentPage"}, 0},
      {{u"Option", u"CurrentLayout"}, -1},
      {{u"Layout7", u"EditToolRowCount"}, 2},
      {{u"Tool", u"id"}, 33275},
      {{u"Browse", u"ListViewMode"}, 0},
      {{u"FullBrowser", u"ListViewMode"}, 0},
      {{u"Update", u"LastUpdateDays"}, 0},
  };
  for (const IntCase& c : ints) {
    // The node is asserted before use, since a key that was not written makes Find return null.
    const Node* node = Find(root, c.path);
    ASSERT_NE(node, nullptr) << std::string(std::u16string(*(c.path.end() - 1)).begin(), std::u16string(*(c.path.end() - 1)).end());
    EXPECT_EQ(node->GetType(), Node::Integer);
    EXPECT_EQ(node->GetInteger(), c.value);
  }
  struct TextCase {
    std::initializer_list<const char16_t*> path;
    const char16_t* value;
  } texts[] = {
      {{u"MainFrame", u"Rect"}, u"0,0,0,0"},
      {{u"MainFrame", u"ThumbnailSize"}, u"32,32"},
      {{u"Slideshow", u"ToolBarPos"}, u"-1,-1"},  // the first child of that name is the block
      {{u"ScreenCapture", u"SaveFileFormat"}, u"png"},
      {{u"NewImage", u"Size"}, u"1024,768"},
      {{u"Layout7", u"FullBrowserSplitPoint"}, u"300,0"},
      {{u"Layout7", u"BatchSplitPoint"}, u"0,150"},
      {{u"Browse", u"LastDisplayPath"}, u""},
      {{u"Update", u"VersionText"}, u"0.0.0.0"},
  };
  for (const TextCase& c : texts) {
    const Node* node = Find(root, c.path);
    ASSERT_NE(node, nullptr);
    if (node->GetType() == Node::None) {  // "ToolBarPos": the pair follows the block
      const Node* slideshow = root.FindChild(u"Slideshow");
      // Clearing the pointer makes the assertion after the loop fail when no string node of that
      // name exists. Otherwise the block found earlier would be taken for the pair.
      node = nullptr;
      for (std::size_t i = 0; i < slideshow->GetChildCount(); ++i)
        if (slideshow->GetChild(i)->GetName() == u"ToolBarPos" && slideshow->GetChild(i)->GetType() == Node::String)
          node = slideshow->GetChild(i);
      ASSERT_NE(node, nullptr);
    }
    EXPECT_EQ(node->GetString(), c.value);
  }
  struct BoolCase {
    std::initializer_list<const char16_t*> path;
    bool value;
  } bools[] = {
      {{u"MainFrame", u"MDIMaximize"}, true},   {{u"Program", u"UseSystemDisplayLanguage"}, true},
      {{u"View", u"RulerShow"}, false},         {{u"View", u"GuideShow"}, true},
      {{u"View", u"FilterUseLayerPreview"}, true}, {{u"Slideshow", u"ToolBarAlwaysShow"}, true},
      {{u"Skin", u"UseSysColor"}, false},       {{u"ScreenCapture", u"CheckedSaveFile"}, true},
      {{u"GIFFormat", u"Diffusion"}, true},     {{u"Resize", u"KeepAspect"}, true},
      {{u"Browse", u"ShowImageFilesOnly"}, true}, {{u"Update", u"IsPossibleToUpdate"}, false},
  };
  for (const BoolCase& c : bools) {
    const Node* node = Find(root, c.path);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetType(), Node::Boolean);
    EXPECT_EQ(node->GetBool(), c.value);
  }
  // The View block starts with "RulerShow"; named layouts have no tool-attribute widths.
  EXPECT_EQ(root.FindChild(u"View")->GetChild(0)->GetName(), u"RulerShow");
  // The Tool block already has a Browse child although this store has read no tool values from a
  // file.
  EXPECT_NE(Find(root, {u"Tool", u"Browse"}), nullptr);
}

TEST(SettingsFile, ValuesRoundTripAndMissingBlocksKeepValues) {
  cSettingsStore first;
  // The values differ from the defaults, such as 37 against a grid size of 100, so a key that was
  // lost on the way would show up as the default in the second store.
  first.settings.gridSizeNew = 37;
  first.settings.displayLanguageFileName = u"Deutsch";
  first.settings.rect = cRect{10, 20, 830, 640};
  // 3 is a value that loading accepts. The clamping test shows that 0, 2 and 7 come back as 1, so
  // they could not be used to prove a round trip.
  first.settings.showCmd = 3;
  first.settings.currentLayout = 2;
  // First and last elements of the version are set, and the last one is checked after loading, so
  // a version cut short on the way would be noticed.
  first.update.version[0] = 3;
  first.update.version[3] = 77;
  AS::cLanguage doc;
  first.SaveTo(doc, u"MorlavenPro");

  cSettingsStore second;
  second.LoadFrom(doc);
  EXPECT_EQ(second.settings.gridSizeNew, 37);
  EXPECT_EQ(second.settings.displayLanguageFileName, u"Deutsch");
  EXPECT_EQ(second.settings.rect, (cRect{10, 20, 830, 640}));
  EXPECT_EQ(second.settings.showCmd, 3);
  EXPECT_EQ(second.settings.currentLayout, 2);
  EXPECT_EQ(second.update.version[3], 77);

  // A file without the View block and without "GridSnap" keeps what the record holds.
  cSettingsStore third;
  // Both fields are moved off their defaults before the load. 55 must stay, which shows that a
  // missing View block does not reset the grid size to 100, while 17 must give way to the 64 in
  // the text.
  third.settings.gridSizeNew = 55;
  third.settings.save.gif.colors = 17;
  LoadText(third, u"MorlavenPro = { GIFFormat = { Colors = 64 }, Program = { InitialScreen = 2 } }");
  EXPECT_EQ(third.settings.gridSizeNew, 55);
  EXPECT_EQ(third.settings.save.gif.colors, 64);
  EXPECT_EQ(third.settings.initialScreen, 2);
  // Here the Program block is present but lacks this key, and the default of true is still there
  // after the load.
  EXPECT_TRUE(third.settings.useSystemDisplayLanguage);
}

// The online services are off unless the settings name their servers: every key is
// written, empty, and a filled one is read back.
TEST(SettingsFile, ServiceServersAreEmptyUntilSet) {
  cSettingsStore store;
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  for (const char16_t* key :
       {u"UpdateServer", u"NoticeServer", u"HomePage", u"PhotoWebHost", u"PhotoApiHost", u"PhotoClientId"}) {
    const Node* node = Find(doc.GetRoot(), {u"Services", key});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetString(), u"");
  }
  cSettingsStore loaded;
  LoadText(loaded, u"MorlavenPro = { Services = { UpdateServer = \"http://127.0.0.1:8080\", "
                   u"PhotoClientId = \"42\" } }");
  EXPECT_EQ(loaded.settings.updateServer, u"http://127.0.0.1:8080");
  EXPECT_EQ(loaded.settings.photoClientId, u"42");
  // The Services block was read, but it has no NoticeServer key, so this field keeps its empty
  // default.
  EXPECT_EQ(loaded.settings.noticeServer, u"");
}

TEST(SettingsFile, SpecialRules) {
  cSettingsStore store;
  store.settings.smoothing = true;
  // This layout is in the store before the load. It keeps index 0, so the three layouts from the
  // text land at 1 to 3 and the total is 4.
  store.settings.layouts.push_back(std::make_unique<cLayoutSettings>());
  LoadText(store,
           u"MorlavenPro = { View = { RulerShow = true },"
           u" Slideshow = { ToolBarPos = { x = 5, y = 6 } },"
           u" Layouts = { Mine = { Name = \"a\", EditToolRowCount = 3 }, Other = { Name = \"b\" },"
           u"   Layout0 = { Name = \"c\", Docks = { Dock0 = { DockDir = 2 } } } },"
           u" Tool = { id = 33100, Text = { Font = { FontHeight = -5.0 } } } }");
  // The field was true before the load and no key in the text names it, yet loading leaves it
  // false. It does not follow the rule seen with gridSizeNew, which keeps its value when its block
  // is missing.
  EXPECT_FALSE(store.settings.smoothing);
  EXPECT_TRUE(store.settings.rulerShow);
  // The text holds the position as a block with x and y and has no "x,y" string, so the block form
  // is enough to set the point.
  EXPECT_EQ(store.settings.toolBarPos, (cPoint{5, 6}));
  EXPECT_EQ(store.settings.toolId, 33100);
  // Loading appends a layout per child, whatever its name, in file order.
  ASSERT_EQ(store.settings.layouts.size(), 4u);
  EXPECT_EQ(store.settings.layouts[1]->name, u"a");
  EXPECT_EQ(store.settings.layouts[1]->editToolRowCount, 3);
  EXPECT_EQ(store.settings.layouts[2]->name, u"b");
  EXPECT_EQ(store.settings.layouts[3]->name, u"c");
  // Layout "b" has no split point in the text, so the appended layout starts from the default of
  // 300,0 and not from zeros.
  EXPECT_EQ(store.settings.layouts[2]->fullBrowserSplitPoint, (cPoint{300, 0}));
  // The text tool's font: height -5 becomes 40, the missing width follows it.
  const Node* font = Find(store.GetKeptTools().GetRoot(), {u"Text", u"Font"});
  // The path starts at Text and not at Tool, because the root of the kept tree stands for the Tool
  // block itself.
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->FindChild(u"FontHeight")->GetReal(), 40.0f);
  EXPECT_EQ(font->FindChild(u"FontWidth")->GetReal(), 40.0f);

  store.settings.browser.folderPath = u"C:\\Pictures";
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  const Node& root = doc.GetRoot();
  // "ToolBarPos" twice: the block, then the pair.
  const Node* slideshow = root.FindChild(u"Slideshow");
  int blocks = 0, pairs = 0;
  for (std::size_t i = 0; i < slideshow->GetChildCount(); ++i) {
    const Node* c = slideshow->GetChild(i);
    if (c->GetName() != u"ToolBarPos") continue;
    if (c->GetType() == Node::String) {
      EXPECT_EQ(c->GetString(), u"5,6");
      // The block must have been counted by the time the pair is met, which checks the order of
      // the two nodes and not just that both exist.
      EXPECT_EQ(blocks, 1);
      ++pairs;
    } else {
      EXPECT_EQ(c->FindChild(u"x")->GetInteger(), 5);
      ++blocks;
    }
  }
  EXPECT_EQ(blocks, 1);
  EXPECT_EQ(pairs, 1);
  // Layouts come back as "Layout0".. in order; a "Docks" block read is written back.
  const Node* layouts = root.FindChild(u"Layouts");
  ASSERT_EQ(layouts->GetChildCount(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // Names are built from the position, so "Mine" and "Other" are not written back and the layout
    // read from "Layout0" is now "Layout3". Adding the index to the character '0' gives a single
    // digit, which suits the four layouts here.
    EXPECT_EQ(layouts->GetChild(i)->GetName().View(), std::u16string(u"Layout") + char16_t(u'0' + i));
    EXPECT_EQ(layouts->GetChild(i)->FindChild(u"ToolAttrWidthForEdit"), nullptr);
  }
  EXPECT_EQ(Find(*layouts->GetChild(3), {u"Docks", u"Dock0", u"DockDir"})->GetInteger(), 2);
  // Layout "a" had no Docks block in the text, and saving does not make up an empty one.
  EXPECT_EQ(layouts->GetChild(1)->FindChild(u"Docks"), nullptr);
  // "LastDisplayPath" ends in a backslash.
  EXPECT_EQ(Find(root, {u"Browse", u"LastDisplayPath"})->GetString(), u"C:\\Pictures\\");
  // The tool values are written back after "id".
  EXPECT_EQ(root.FindChild(u"Tool")->GetChild(0)->GetName(), u"id");
  // The mended size is what gets saved, so the -5 from the text does not return to the file.
  EXPECT_EQ(Find(root, {u"Tool", u"Text", u"Font", u"FontWidth"})->GetReal(), 40.0f);

  // The browser's folder tree, when there is one, gives the path; an empty one stays empty.
  store.hooks.browserSelectedPath = [] { return Container::cWideString(); };
  AS::cLanguage doc2;
  store.SaveTo(doc2, u"MorlavenPro");
  // folderPath still holds C:\Pictures from the save before, so an empty result shows that the
  // hook's answer takes its place. It also shows that no backslash is added to an empty path.
  EXPECT_EQ(Find(doc2.GetRoot(), {u"Browse", u"LastDisplayPath"})->GetString(), u"");
}

// A height below zero becomes 40, and then a width that is negative or was not found takes the
// height. The height has to be mended first: with -5 and no width, the width must end as 40 and
// not -5. A valid width is left alone, as in -5 with 12, which gives 40 and 12. Zero is not
// negative, so a found 0 by 0 stays as it is.
TEST(SettingsFile, FontSizeRule) {
  struct Case {
    float height, width;
    bool widthFound;
    float wantHeight, wantWidth;
  } cases[] = {
      {-5, 0, false, 40, 40}, {-5, 12, true, 40, 12}, {20, -1, true, 20, 20},
      {20, 0, false, 20, 20}, {20, 30, true, 20, 30}, {0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    // MendFontSize changes its first two arguments in place, so it works on copies and the case
    // table stays constant.
    float h = c.height, w = c.width;
    MendFontSize(h, w, c.widthFound);
    EXPECT_EQ(h, c.wantHeight);
    EXPECT_EQ(w, c.wantWidth);
  }
}

TEST(SettingsFile, ScreenCaptureFolderAndProgram) {
  cSettingsStore store;
  // The hooks stand in for the real file system. Just C:\Shots counts as existing, so C:\Gone must
  // be replaced by the desktop folder while C:\Shots is kept.
  store.hooks.folderExists = [](const Container::cWideString& path) { return path == u"C:\\Shots"; };
  store.hooks.desktopFolder = [](Container::cWideString& out) {
    out = u"C:\\Users\\me\\Desktop";
    return true;
  };
  // The backslash is escaped twice, once for C++ and once for the settings text. Four in the
  // source become two in the text, and the parser reads those as one.
  LoadText(store, u"MorlavenPro = { ScreenCapture = { SaveFilePath = \"C:\\\\Gone\" } }");
  EXPECT_EQ(store.settings.capture.saveFilePath, u"C:\\Users\\me\\Desktop");
  LoadText(store, u"MorlavenPro = { ScreenCapture = { SaveFilePath = \"C:\\\\Shots\" } }");
  EXPECT_EQ(store.settings.capture.saveFilePath, u"C:\\Shots");
  // Also without the block at all.
  cSettingsStore fresh;
  fresh.hooks = store.hooks;
  LoadText(fresh, u"MorlavenPro = { }");
  EXPECT_EQ(fresh.settings.capture.saveFilePath, u"C:\\Users\\me\\Desktop");

  // Programs 0 and 1 clear the path. Program 2 takes the path that the lookup finds and falls back
  // to the user's own program when the lookup returns false. Program 5 leaves the stored path
  // untouched.
  struct Case {
    std::int32_t program;
    bool paintExists;
    const char16_t* want;
  } cases[] = {
      {0, true, u""},
      {1, true, u""},
      {2, true, u"C:\\windows\\system32\\mspaint.exe"},
      {2, false, u"D:\\user.exe"},
      {5, true, u"stored"},
  };
  for (const Case& c : cases) {
    cCaptureSettings capture;
    capture.associatedProgram = c.program;
    capture.associatedProgramPath = u"stored";
    capture.associatedProgramPathForUser = u"D:\\user.exe";
    // The lookup reports success through its return value and fills its argument only then, so the
    // false case leaves it unwritten.
    InitCaptureProgramPath(capture, [&](Container::cWideString& out) {
      if (!c.paintExists) return false;
      out = u"C:\\windows\\system32\\mspaint.exe";
      return true;
    });
    EXPECT_EQ(capture.associatedProgramPath, c.want) << c.program;
  }
}

TEST(SettingsFile, CaptureNameIsKeptAndAFormatWithoutWriterFallsBackToPng) {
  cSettingsStore first;
  first.settings.capture.fileName = u"Shot";
  first.settings.capture.saveFileFormat = u"tga";
  AS::cLanguage doc;
  first.SaveTo(doc, u"MorlavenPro");
  cSettingsStore second;
  second.LoadFrom(doc);
  EXPECT_EQ(second.settings.capture.fileName, u"Shot");
  EXPECT_EQ(second.settings.capture.saveFileFormat, u"tga");
  // Without the key the factory prefix stays.
  cSettingsStore fresh;
  LoadText(fresh, u"MorlavenPro = { ScreenCapture = { SaveFileFormat = \"ska\" } }");
  EXPECT_EQ(fresh.settings.capture.fileName, u"Tollivar");

  // "wmf", "emf" and an empty text load as "png". The other formats are kept letter for letter, so
  // "JPG" stays in capitals.
  struct Case {
    const char16_t* stored;
    const char16_t* loaded;
  } cases[] = {{u"wmf", u"png"}, {u"emf", u"png"}, {u"", u"png"}, {u"JPG", u"JPG"}, {u"tmv", u"tmv"}, {u"pgm", u"pgm"}};
  for (const Case& c : cases) {
    cSettingsStore store;
    std::u16string text = u"MorlavenPro = { ScreenCapture = { SaveFileFormat = \"";
    text += c.stored;
    text += u"\" } }";
    LoadText(store, text);
    EXPECT_EQ(store.settings.capture.saveFileFormat, c.loaded);
  }
}

TEST(SettingsFile, SaveRecordKeepsTheFormatKeys) {
  cSettingsStore first;
  // The values are, in order, alwaysConfirm, quality, the format option and subsampling. The
  // checks below expect 75, 2 and 0 under their keys, so reordering the members of the struct
  // would break this line.
  first.settings.save.jpeg = {true, 75, 2, 0};
  first.settings.save.gif.colors = 16;
  first.settings.save.gif.transparency = true;
  first.settings.save.gif.transparentColor = std::int32_t(0xFF102030u);
  first.settings.save.png.formatOption = 1;
  first.settings.save.preferredFormat = 5;
  first.settings.save.lastSaveACopyFilePath = u"C:\\copy.png";
  first.settings.save.lastSaveACopyFileFilterIndex = 4;
  // 33 is chosen to differ from the default of 90, so a session value that reached the document
  // would show in the second store.
  first.settings.save.lastJpegQuality = 33;
  AS::cLanguage doc;
  first.SaveTo(doc, u"MorlavenPro");
  const AS::cLanguage::cNode& root = doc.GetRoot();
  struct Key {
    std::initializer_list<const char16_t*> path;
    std::int64_t value;
  } keys[] = {{{u"JPEGFormat", u"Quality"}, 75},          {{u"JPEGFormat", u"FormatOption"}, 2},
              {{u"JPEGFormat", u"Subsampling"}, 0},       {{u"GIFFormat", u"Colors"}, 16},
              {{u"GIFFormat", u"TransparentColor"}, 0xFF102030}, {{u"PNGFormat", u"FormatOption"}, 1},
              {{u"FormatOption", u"PreferredFormat"}, 5}, {{u"Document", u"LastSaveACopyFileFilterIndex"}, 4}};
  for (const Key& k : keys) {
    const AS::cLanguage::cNode* node = Find(root, k.path);
    ASSERT_NE(node, nullptr) << k.value;
    // Both sides are cut to 32 unsigned bits because the colour has two forms: the table holds
    // 0xFF102030 as 4279246896, while the record holds the same bits as -15720400.
    EXPECT_EQ(std::uint32_t(node->GetInteger()), std::uint32_t(k.value));
  }
  cSettingsStore second;
  second.LoadFrom(doc);
  EXPECT_TRUE(second.settings.save.jpeg.alwaysConfirm);
  EXPECT_EQ(second.settings.save.jpeg.quality, 75);
  EXPECT_EQ(second.settings.save.gif.transparentColor, std::int32_t(0xFF102030u));
  EXPECT_EQ(second.settings.save.lastSaveACopyFilePath, u"C:\\copy.png");
  EXPECT_EQ(second.settings.save.lastJpegQuality, 90) << "the session quality is not stored";
}

TEST(SettingsFile, UnknownBlocksSurviveUnchanged) {
  // The block mixes an escaped string, a negative integer, a real, a boolean and a list of values
  // without names, so each of these kinds has to survive the load and save.
  const std::u16string unknown =
      u"Plugins = {\r\n\tName = \"x\\\\y\",\r\n\tLevel = -3,\r\n\tRatio = 0.125000,\r\n\tOn = true,\r\n\tList = {\r\n"
      u"\t\t1,\r\n\t\t2\r\n\t}\r\n}";
  cSettingsStore store;
  LoadText(store, u"MorlavenPro = { View = { GridShow = true }, " + unknown +
                      u", Tool = { id = 5, Spray = { Diameter = 9 } } }");
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  AS::cLanguage original;
  // The bare block gets a root named R around it, so that after parsing Plugins is a child, as it
  // is in a settings file.
  const std::u16string wrapped = u"R = { " + unknown + u" }";
  ASSERT_TRUE(original.Parse(wrapped.data(), wrapped.size()));
  AS::cLanguage a, b;
  // Both versions of the block are copied to the root of a document of their own before they are
  // written. The saved one sits inside a larger tree, and this way the two texts are compared from
  // the same depth and without their neighbours.
  CopyNode(*original.GetRoot().FindChild(u"Plugins"), a.GetRoot());
  const Node* saved = doc.GetRoot().FindChild(u"Plugins");
  ASSERT_NE(saved, nullptr);
  CopyNode(*saved, b.GetRoot());
  EXPECT_EQ(Written(a), Written(b));
  // Spray is a tool block with no field in the record that this test reads, yet its value comes
  // back next to the id, which is a field.
  EXPECT_EQ(Find(doc.GetRoot(), {u"Tool", u"Spray", u"Diameter"})->GetInteger(), 9);
  EXPECT_EQ(Find(doc.GetRoot(), {u"Tool", u"id"})->GetInteger(), 5);
}

// Damaged values are brought into range when read.
TEST(SettingsFile, DamagedValuesClamp) {
  // ShowCmd 0, 2 and 7 become 1, while 3 is kept. A rectangle without positive width and height
  // becomes all zeros: 10,10,5,50 ends left of its start, but 10,10,11,11 is one by one and stays.
  // Grid, recent file and undo values have a lower limit of 1, not a return to the default, so an
  // undo level of 0 gives 1 and not 64. Opacities are held to 0 to 255.
  struct Case {
    const char16_t* text;
    std::function<bool(const cProgramSettings&)> check;
  } cases[] = {
      {u"MainFrame = { ShowCmd = 0 }", [](const cProgramSettings& s) { return s.showCmd == 1; }},
      {u"MainFrame = { ShowCmd = 2 }", [](const cProgramSettings& s) { return s.showCmd == 1; }},
      {u"MainFrame = { ShowCmd = 7 }", [](const cProgramSettings& s) { return s.showCmd == 1; }},
      {u"MainFrame = { ShowCmd = 3 }", [](const cProgramSettings& s) { return s.showCmd == 3; }},
      {u"MainFrame = { Rect = \"10,10,5,50\" }", [](const cProgramSettings& s) { return s.rect == cRect{0, 0, 0, 0}; }},
      {u"MainFrame = { Rect = \"10,10,50,10\" }", [](const cProgramSettings& s) { return s.rect == cRect{0, 0, 0, 0}; }},
      {u"MainFrame = { Rect = \"10,10,11,11\" }", [](const cProgramSettings& s) { return s.rect == cRect{10, 10, 11, 11}; }},
      {u"View = { GridSizeNew = 0, GridDivision = -4 }",
       [](const cProgramSettings& s) { return s.gridSizeNew == 1 && s.gridDivision == 1; }},
      {u"Document = { MaxRecentFile = -5, MaxUndoLevel = 0 }",
       [](const cProgramSettings& s) { return s.maxRecentFile == 1 && s.maxUndoLevel == 1; }},
      {u"Document = { MaxRecentFile = 30, MaxUndoLevel = 1 }",
       [](const cProgramSettings& s) { return s.maxRecentFile == 30 && s.maxUndoLevel == 1; }},
      {u"Slideshow = { ToolBarOpacity = 300 }, Background = { CropOpacity = 300 }",
       [](const cProgramSettings& s) { return s.toolBarOpacity == 255 && s.cropOpacity == 255; }},
      {u"Slideshow = { ToolBarOpacity = -1 }, Background = { CropOpacity = -20 }",
       [](const cProgramSettings& s) { return s.toolBarOpacity == 0 && s.cropOpacity == 0; }},
      {u"Slideshow = { ToolBarOpacity = 255 }, Background = { CropOpacity = 0 }",
       [](const cProgramSettings& s) { return s.toolBarOpacity == 255 && s.cropOpacity == 0; }},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps a value mended in one case from hiding a failure in the
    // next.
    cSettingsStore store;
    LoadText(store, std::u16string(u"MorlavenPro = { ") + c.text + u" }");
    EXPECT_TRUE(c.check(store.settings)) << std::string(std::u16string(c.text).begin(), std::u16string(c.text).end());
  }
}

TEST(SettingsFile, FileRoundTripAndFailedWriteKeepsOldFile) {
  cScratchFolder scratch;
  const std::u16string path = scratch.File("sub/deeper/MorlavenProConfig.asl");
  cSettingsStore store;
  store.settings.gridSizeNew = 44;
  // The folder is created with its parents.
  ASSERT_TRUE(store.Save(path.c_str(), u"MorlavenPro"));
  cSettingsStore back;
  EXPECT_TRUE(back.Load(path.c_str()));
  EXPECT_EQ(back.settings.gridSizeNew, 44);
  // A missing file gives the defaults.
  cSettingsStore missing;
  // Load reports the missing file with false, and the record can still be used afterwards.
  EXPECT_FALSE(missing.Load(scratch.File("none.asl").c_str()));
  EXPECT_EQ(missing.settings.gridSizeNew, 100);

  // A settings path whose folder is a file cannot be written: false, nothing created.
  std::ofstream(scratch.Path() / "blocker") << "x";
  const std::u16string blocked = scratch.File("blocker/MorlavenProConfig.asl");
  EXPECT_FALSE(store.Save(blocked.c_str(), u"MorlavenPro"));

  // A read-only folder: the old file stays as it was (the Windows run shows it under Wine).
#ifdef _WIN32
  GTEST_SKIP();
#else
  if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop the superuser";
#endif
  const auto folder = std::filesystem::path(path).parent_path();
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(in)), {});
  // The folder can still be entered and read, but names in it can no longer be created, renamed or
  // removed. POSIX would still let an existing writable file be opened and overwritten, so the
  // expected failure relies on Save needing a new name in the folder and not writing straight over
  // the old file.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  store.settings.gridSizeNew = 99;
  EXPECT_FALSE(store.Save(path.c_str(), u"MorlavenPro"));
  // Write permission is given back before anything else, because files in a folder without it
  // cannot be removed. The check above is an EXPECT, so this line runs even when that check fails.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  std::ifstream again(std::filesystem::path(path), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
}

// The bars' state, as the frame stores it (its root without a name), is written as the
// layout's "Docks" block and read back at the next start; a file written while the
// block lost its name is read too.
TEST(SettingsFile, TheBarLayoutComesBackAtTheNextStart) {
  cSettingsStore store;
  // The docks are a document of their own, held by a shared pointer that has to be set before its
  // root is used. The root is left without a name, and the save must supply "Docks".
  store.settings.layout7.docks = std::make_shared<AS::cLanguage>();
  Node* dock = store.settings.layout7.docks->GetRoot().AddChild();
  dock->SetName(u"Dock0");
  Node* side = dock->AddChild();
  side->SetName(u"DockDir");
  side->SetInteger(4);
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  const std::u16string text = Written(doc);
  ASSERT_NE(Find(doc.GetRoot(), {u"Layout7", u"Docks", u"Dock0", u"DockDir"}), nullptr) << std::string(text.begin(), text.end());

  // The same checks run on two texts: the one just saved, and a copy in which the nine characters
  // of "Docks = {" are replaced by "{". That leaves a block without a name inside Layout7, which
  // the load must still take as the docks.
  for (const std::u16string& file : {text, [&] {
         std::u16string unnamed = text;
         const std::size_t at = unnamed.find(u"Docks = {");
         if (at != std::u16string::npos) unnamed.replace(at, 9, u"{");
         return unnamed;
       }()}) {
    cSettingsStore back;
    LoadText(back, file);
    // The pointer is asserted first, since the next line dereferences it to reach the root.
    ASSERT_TRUE(back.settings.layout7.docks);
    const Node* read = Find(back.settings.layout7.docks->GetRoot(), {u"Dock0", u"DockDir"});
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetInteger(), 4);
  }
}

// The view's switches each read and write their own key: GuideSnap is not GridSnap,
// GuideShow not GridShow.
TEST(SettingsFile, ViewSwitchesKeepTheirOwnKeys) {
  // Each key is paired with a pointer to its member, so one loop can set and read the fields. A
  // new switch needs just one more row to be checked against all the others.
  const struct {
    const char16_t* key;
    bool cProgramSettings::*field;
  } cases[] = {{u"GridShow", &cProgramSettings::gridShow},   {u"GuideShow", &cProgramSettings::guideShow},
               {u"GridSnap", &cProgramSettings::gridSnap},   {u"GuideSnap", &cProgramSettings::guideSnap},
               {u"RulerShow", &cProgramSettings::rulerShow}, {u"ZoomWheel", &cProgramSettings::zoomWheel}};
  for (const auto& on : cases) {
    // Written: only the one switch is true among them.
    cSettingsStore store;
    // Some of these switches are on by default, GuideShow among them, so all are cleared before
    // the one under test is set.
    for (const auto& c : cases) store.settings.*c.field = false;
    store.settings.*on.field = true;
    AS::cLanguage doc;
    store.SaveTo(doc, u"MorlavenPro");
    for (const auto& c : cases) {
      const Node* node = Find(doc.GetRoot(), {u"View", c.key});
      ASSERT_NE(node, nullptr);
      // Both loops go over the same array by reference, so comparing addresses tells whether this
      // is the switch that was set. The difference of pointers in the message gives its index in
      // the table.
      EXPECT_EQ(node->GetBool(), &c == &on) << "writing key " << (&on - cases);
    }
    // Read: a file with only that key true sets only that field.
    cSettingsStore back;
    for (const auto& c : cases) back.settings.*c.field = false;
    std::u16string text = u"MorlavenPro = { View = { ";
    for (const auto& c : cases) {
      // The array name stands for the address of the first row, so a comma goes before each entry
      // except the first.
      if (&c != cases) text += u", ";
      text += std::u16string(c.key) + (&c == &on ? u" = true" : u" = false");
    }
    text += u" } }";
    LoadText(back, text);
    // Every listed field started as false and a single key in the text is true. A key read into
    // the wrong field therefore fails twice, once for the field that stayed false and once for the
    // one that was set instead.
    for (const auto& c : cases) EXPECT_EQ(back.settings.*c.field, &c == &on) << "reading key " << (&on - cases);
  }
}
