// The main frame's platform-free parts: the accelerator arrays, the command table
// with its routing order and disable rule, the frame's state rows, the arithmetic and
// decisions, and the library folder move on a scratch tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/mainframe/core/frame_model.h"
#include "app/mainframe/core/library_move.h"
#include "app/mainframe/core/main_frame_keys.h"
#include "frame/command_table.h"
#include "frame/frame_states.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint8_t S = kAccelShift, C = kAccelControl, A = kAccelAlt;

// Records what the state table does to one id.
struct cRecorder : Window::cControlModifier {
  // -1 means the call was not made, so a test can tell an untouched control from one set to false,
  // which stores 0.
  int enabled = -1, checked = -1, radio = -1;
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  void CheckRadio(bool on) override { radio = on; }
};

}  // namespace

TEST(MainFrameKeys, ArraysHoldTheirKeysInOrder) {
  using namespace MainFrameKeys;
  // The counts are fixed on purpose: adding or removing a key means changing them here and in the
  // shortcut table's sum below.
  EXPECT_EQ(MainArray().count, 11u);
  EXPECT_EQ(FrameBaseArray().count, 25u);
  EXPECT_EQ(EditingArray().count, 71u);
  EXPECT_EQ(ExtraArray().count, 10u);
  // A command of 0 stands for no match. The modifiers must match exactly, which is how 'C' leads
  // to three different commands with Shift, with Control and Alt, and with Alt alone.
  struct Case {
    cAccelArray array;
    std::uint8_t modifiers;
    std::uint16_t key;
    std::uint16_t command;
  } cases[] = {
      {MainArray(), 0, 0x70, ID_ONLINE_MANUAL},
      {MainArray(), C, 0x70, ID_APP_ABOUT},
      {MainArray(), S, 0x70, ID_QUICK_START_GUIDE},
      {MainArray(), C | S, 0x09, ID_WINDOW_SWITCH},
      {MainArray(), C | S, 'V', ID_FILE_OPEN_CLIPBOARD},
      {MainArray(), C, 'V', 0},  // paste belongs to the frame base
      {FrameBaseArray(), C, 'W', ID_FILE_CLOSE},
      {FrameBaseArray(), C | S, 'W', ID_FILE_CLOSE_ALL},
      {FrameBaseArray(), A, 0x08, ID_EDIT_UNDO},
      {FrameBaseArray(), S, 0x2E, ID_EDIT_CUT},
      {FrameBaseArray(), 0, 0xBF, ID_VIEW_ZOOM_FIT},
      {FrameBaseArray(), C, 0x6B, ID_VIEW_ZOOM_IN},
      {FrameBaseArray(), C, 0xBB, ID_VIEW_ZOOM_IN},
      {FrameBaseArray(), C, 0xBD, ID_VIEW_ZOOM_OUT},
      // Z: the first of the two entries wins.
      {EditingArray(), 0, 'Z', ID_EDIT_DEFAULTCOLOR},
      {EditingArray(), S, 'B', 33257},
      {EditingArray(), S, 'C', ID_TOOL_FILL_CIRCLE},
      {EditingArray(), C | A, 'C', ID_IMAGE_CANVAS_SIZE},
      {EditingArray(), A, 'C', ID_ALIGN_CENTER},
      {EditingArray(), C, 'J', ID_OBJECT_DUPLICATE},
      {EditingArray(), C | S, 0xDD, ID_BRUSH_INCREASE},
      {EditingArray(), 0, 0xDB, ID_BRUSH_DECREASE},
      {EditingArray(), 0, 'W', 0},
      {ExtraArray(), C | A, 'R', ID_IMAGE_RESIZE},
      {ExtraArray(), 0, 'B', 0},  // no tool letters in views without editing
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindCommand(c.array, c.modifiers, c.key), c.command) << c.key << " " << int(c.modifiers);

  // The shortcut table finds the main array's key for a command first.
  cAcceleratorTable table;
  FillShortcutTable(table);
  // The shortcut table takes the main, frame base and editing arrays, 107 entries in total; the
  // ten of ExtraArray are not in it.
  EXPECT_EQ(table.entries.size(), 11u + 25u + 71u);
  ASSERT_NE(table.FindByCommand(ID_TOOL_ZOOM), nullptr);
  EXPECT_EQ(table.FindByCommand(ID_TOOL_ZOOM)->key, 'Z');
  // Masking leaves just the Control and Alt bits, so other flags on the entry do not disturb the
  // comparison.
  EXPECT_EQ(table.FindByCommand(ID_IMAGE_RESIZE)->flags & (C | A), C | A);
}

TEST(MainFrameCommands, ChainOrderRefreshAndDisableRule) {
  std::vector<std::string> calls;
  int refreshes = 0;
  bool childTakes = false, frameTakes = false, appTakes = false;
  cCommandChain chain;
  // The handlers capture the flags by reference, so flipping a flag later changes how the same
  // chain answers.
  chain.child = [&](std::uint32_t, std::uint32_t, Window::cWindow*) { calls.push_back("child"); return childTakes; };
  chain.frame = [&](std::uint32_t, std::uint32_t, Window::cWindow*) { calls.push_back("frame"); return frameTakes; };
  chain.app = [&](std::uint32_t, std::uint32_t, Window::cWindow*) { calls.push_back("app"); return appTakes; };
  chain.refresh = [&] { ++refreshes; };

  // With no taker the command passes through the three handlers in order, the result is false and
  // nothing is refreshed.
  EXPECT_FALSE(RouteCommand(chain, 40000, 0, nullptr));
  EXPECT_EQ(calls, (std::vector<std::string>{"child", "frame", "app"}));
  EXPECT_EQ(refreshes, 0);

  calls.clear();
  frameTakes = true;
  EXPECT_TRUE(RouteCommand(chain, ID_TOOL_OPTIONS, 0, nullptr));
  // The first handler to return true ends the chain, so the application is not asked, and the
  // taken command causes one refresh.
  EXPECT_EQ(calls, (std::vector<std::string>{"child", "frame"}));
  EXPECT_EQ(refreshes, 1);

  calls.clear();
  // frameTakes is still true here, so the single call also shows that the child comes before the
  // frame.
  childTakes = true;
  EXPECT_TRUE(RouteCommand(chain, ID_APP_EXIT, 0, nullptr));
  EXPECT_EQ(calls, (std::vector<std::string>{"child"}));
  EXPECT_EQ(refreshes, 1);  // none after exit

  // states.runs stays unset for the first loop, so routing has to work without it.
  cStateChain states;
  std::vector<std::string> asked;
  states.base = [&](Window::cControlModifier&) { asked.push_back("base"); return false; };
  states.frame = [&](Window::cControlModifier&) { asked.push_back("frame"); return false; };
  states.app = [&](Window::cControlModifier&) { asked.push_back("app"); return false; };
  struct Case {
    // Nobody answers for these ids. Those below 0xD000 are then disabled, while 0xD000 and above
    // are left untouched: 0xCFFF gives 0, 0xD000 stays at -1.
    std::int32_t id;
    int enabled;
  } cases[] = {{ID_FILE_SAVE, 0}, {0xCFFF, 0}, {0xD000, -1}, {0xD105, -1}};
  for (const Case& c : cases) {
    cRecorder m;
    m.id = c.id;
    asked.clear();
    // The result tells whether a handler answered, so it is false even where the disable rule has
    // set the control to grey.
    EXPECT_FALSE(RouteState(states, m));
    EXPECT_EQ(asked, (std::vector<std::string>{"base", "frame", "app"}));
    EXPECT_EQ(m.enabled, c.enabled) << c.id;
  }

  // An enabled state from the frame or the application for an id nobody carries out
  // goes grey; the child's own answer is its own.
  states.frame = [&](Window::cControlModifier& m) { return m.id == ID_APP_ABOUT && StateEnabled(m); };
  // The && limits each handler to a single id: StateEnabled runs, and enables the control, just
  // for that one.
  states.app = [&](Window::cControlModifier& m) { return m.id == ID_FILE_OPEN && StateEnabled(m); };
  states.base = [&](Window::cControlModifier& m) { return m.id == ID_FILE_SAVE && StateEnabled(m); };
  for (const bool carried : {false, true}) {
    // Says whether some handler would carry out the command. With false, the frame's and the
    // application's enabled answers are turned to 0, yet RouteState still returns true because the
    // state was answered.
    states.runs = [&](std::uint32_t) { return carried; };
    for (std::int32_t id : {ID_APP_ABOUT, ID_FILE_OPEN}) {
      cRecorder m;
      m.id = id;
      EXPECT_TRUE(RouteState(states, m));
      EXPECT_EQ(m.enabled, carried ? 1 : 0) << id;
    }
    cRecorder m;
    m.id = ID_FILE_SAVE;
    EXPECT_TRUE(RouteState(states, m));
    // The base handler's answer stays at 1 for both values of carried.
    EXPECT_EQ(m.enabled, 1);
  }
}

TEST(MainFrameCommands, TableRegistrationReplacesAndRanges) {
  cCommandTable table;
  int ran = 0;
  // Running an id that was not registered returns false and does nothing.
  EXPECT_FALSE(table.Run(ID_FILE_OPEN, 0, nullptr));
  table.Register(ID_FILE_OPEN, [&](std::uint32_t, std::uint32_t, Window::cWindow*) { ++ran; return true; }, nullptr);
  EXPECT_TRUE(table.Run(ID_FILE_OPEN, 0, nullptr));
  EXPECT_EQ(ran, 1);
  // A state-less entry does not answer the state, so the disable rule still applies.
  cRecorder m;
  m.id = ID_FILE_OPEN;
  EXPECT_FALSE(table.UpdateState(m));
  // The state registered apart keeps the command.
  table.Register(ID_FILE_OPEN, nullptr, [](Window::cControlModifier& mm) { return StateEnabled(mm); });
  EXPECT_TRUE(table.UpdateState(m));
  // The second Register passed null for the command, and the first handler still runs: ran goes
  // from 1 to 2.
  EXPECT_TRUE(table.Run(ID_FILE_OPEN, 0, nullptr));
  EXPECT_EQ(ran, 2);
  // Both ends belong to the range: 0xD1FF runs and 0xD200 does not. The handler receives the
  // actual id, so one function can serve the whole range.
  table.RegisterRange(0xD100, 0xD1FF, [&](std::uint32_t id, std::uint32_t, Window::cWindow*) { ran = int(id); return true; },
                      [](Window::cControlModifier& mm) { return StateEnabled(mm); });
  EXPECT_TRUE(table.Run(0xD1FF, 0, nullptr));
  EXPECT_EQ(ran, 0xD1FF);
  EXPECT_FALSE(table.Run(0xD200, 0, nullptr));
  table.Unregister(ID_FILE_OPEN);
  EXPECT_FALSE(table.HasCommand(ID_FILE_OPEN));
}

namespace {

// A state source whose answers are plain fields. The registered states read it at the time of each
// query, so a test changes a field and asks again without registering anew; the frame therefore
// has to outlive its use by the table.
struct cFakeFrame : cFrameStateSource {
  std::int32_t tool = -1;
  cToolModes modes;
  std::int32_t page = -1;
  bool document = false, region = false, caption = true, tablet = false, systemLanguage = true, picture = false;
  ChildKind child = ChildKind::None;
  std::int64_t layout = -1;
  std::size_t layouts = 0;
  std::int32_t language = -1;
  std::int32_t CurrentToolId() const override { return tool; }
  cToolModes ToolModes() const override { return modes; }
  std::int32_t ToolAttrPageKind() const override { return page; }
  bool HasActiveDocument() const override { return document; }
  bool ActiveDocumentHasRegion() const override { return region; }
  ChildKind ActiveChildKind() const override { return child; }
  bool HasCaption() const override { return caption; }
  bool TabletMode() const override { return tablet; }
  std::int64_t CurrentLayout() const override { return layout; }
  std::size_t StoredLayoutCount() const override { return layouts; }
  bool UseSystemLanguage() const override { return systemLanguage; }
  std::int32_t LanguageFileIndex() const override { return language; }
  bool BrowsedFileIsPicture() const override { return picture; }
  cChildCounts ChildCounts() const override { return children; }
  cChildCounts children;
};

// Starts from a fresh recorder for each query, so marks from an earlier id cannot leak in. Pass
// answered to tell an id without a state from one whose state left the control alone.
cRecorder Ask(const cCommandTable& table, std::int32_t id, bool* answered = nullptr) {
  cRecorder m;
  m.id = id;
  const bool a = table.UpdateState(m);
  if (answered) *answered = a;
  return m;
}

}  // namespace

TEST(MainFrameCommands, FrameStateRows) {
  cFakeFrame frame;
  cCommandTable table;
  // Registered once for the whole test; the changes to frame below are seen through the reference.
  // Fields keep their values from step to step, so the order of the checks matters.
  RegisterFrameStates(table, frame);

  bool answered = false;
  EXPECT_EQ(Ask(table, ID_ONLINE_MANUAL).enabled, 1);
  Ask(table, ID_FILE_SAVE, &answered);
  EXPECT_FALSE(answered);  // a document command: not the frame's

  frame.tool = ID_TOOL_BRUSH;
  EXPECT_EQ(Ask(table, ID_TOOL_BRUSH).radio, 1);
  EXPECT_EQ(Ask(table, ID_TOOL_ERASER).radio, 0);
  EXPECT_EQ(Ask(table, ID_TOOL_BRUSH_DRAW).radio, 1);
  // The draw and curve commands share one radio mark: stroke mode 2 takes it from draw and gives
  // it to curve.
  frame.modes.brushStrokeMode = 2;
  EXPECT_EQ(Ask(table, ID_TOOL_BRUSH_DRAW).radio, 0);
  EXPECT_EQ(Ask(table, ID_TOOL_BRUSH_CURVE).radio, 1);

  frame.tool = ID_TOOL_SELECT;
  EXPECT_EQ(Ask(table, ID_TOOL_SELECT).radio, 1);
  frame.page = 3;  // the browse page hides the select tool's mark
  EXPECT_EQ(Ask(table, ID_TOOL_SELECT).radio, 0);
  EXPECT_EQ(Ask(table, ID_TOOL_BROWSE).radio, 1);

  // Transform: unanswered without a document, enabled only with a region.
  Ask(table, ID_TOOL_TRANSFORM, &answered);
  EXPECT_FALSE(answered);
  // A document without a region makes the state answered but disabled, which differs from the
  // unanswered case above.
  frame.document = true;
  EXPECT_EQ(Ask(table, ID_TOOL_TRANSFORM).enabled, 0);
  frame.region = true;
  EXPECT_EQ(Ask(table, ID_TOOL_TRANSFORM).enabled, 1);

  frame.tool = ID_TOOL_SHAPE;
  // Shape kinds are reported with a check, not a radio mark; kind 4 marks the star and leaves the
  // rectangle clear.
  frame.modes.shapeKind = 4;
  EXPECT_EQ(Ask(table, ID_TOOL_STAR).checked, 1);
  EXPECT_EQ(Ask(table, ID_TOOL_RECT).checked, 0);
  frame.tool = ID_TOOL_LINE;
  frame.modes.pathMode = 3;
  // The line tool keeps its own radio mark while the path mode moves the check among its variants,
  // here to the curve.
  EXPECT_EQ(Ask(table, ID_TOOL_LINE).radio, 1);
  EXPECT_EQ(Ask(table, ID_TOOL_CURVE).checked, 1);
  EXPECT_EQ(Ask(table, ID_TOOL_LINE_SEGMENT).checked, 0);

  // No child is active yet, so there is no window to switch to; an editing child enables the
  // command.
  EXPECT_EQ(Ask(table, ID_WINDOW_SWITCH).enabled, 0);
  frame.child = ChildKind::Editing;
  EXPECT_EQ(Ask(table, ID_WINDOW_SWITCH).enabled, 1);
  EXPECT_EQ(Ask(table, ID_WINDOW_EDIT).checked, 1);
  EXPECT_EQ(Ask(table, ID_WINDOW_VIEW).checked, 0);
  EXPECT_EQ(Ask(table, ID_WINDOW_NEW).enabled, 1);

  // Fifteen stored layouts are the limit: with 14 one more may be added, with 15 the command is
  // disabled.
  frame.layouts = 14;
  EXPECT_EQ(Ask(table, ID_WINDOW_NEW_LAYOUT).enabled, 1);
  frame.layouts = 15;
  EXPECT_EQ(Ask(table, ID_WINDOW_NEW_LAYOUT).enabled, 0);
  // The layout is still -1, which marks the default one.
  EXPECT_EQ(Ask(table, ID_WINDOW_DEFAULT_LAYOUT).radio, 1);
  frame.layout = 2;
  // Layout index 2 is marked at 33313, two past 33311, which stays clear.
  EXPECT_EQ(Ask(table, 33313).radio, 1);
  EXPECT_EQ(Ask(table, 33311).radio, 0);

  frame.language = 1;
  // Language file index 1 marks 32801 and leaves 32800 clear. 32799 is checked with systemLanguage
  // still true.
  EXPECT_EQ(Ask(table, 32801).radio, 1);
  EXPECT_EQ(Ask(table, 32800).radio, 0);
  EXPECT_EQ(Ask(table, 32799).checked, 1);

  frame.caption = false;
  EXPECT_EQ(Ask(table, ID_VIEW_FULLSCREEN).checked, 1);
  frame.tablet = true;
  EXPECT_EQ(Ask(table, ID_WINDOW_MODE_TABLET).radio, 1);
  EXPECT_EQ(Ask(table, ID_WINDOW_MODE_DESKTOP).radio, 0);

  // The document set for the transform checks is cleared, so that the browsed file decides: the
  // wallpaper command is enabled once that file is a picture.
  frame.document = false;
  frame.child = ChildKind::Browse;
  EXPECT_EQ(Ask(table, ID_SETWALLPAPER_TILE).enabled, 0);
  frame.picture = true;
  EXPECT_EQ(Ask(table, ID_SETWALLPAPER_TILE).enabled, 1);

  // 0xD0FE is the last id the frame answers here; the next one, 0xD0FF, has no state.
  EXPECT_EQ(Ask(table, 0xD0FE).enabled, 1);
  Ask(table, 0xD0FF, &answered);
  EXPECT_FALSE(answered);

  // The window commands need children to act on: the home frame is never closed, and
  // "all but this" needs another closable child than the active one.
  struct cWindowCase {
    // In the rows below the first number counts the children, the second those that can be closed
    // and the third the minimised ones; the flag tells whether the active child can be closed.
    cChildCounts children;
    // Cascade and tile need a child, arrange a minimised one. "All but this" needs a closable
    // child left over: one document that is active leaves 1 - 1 = 0 and stays disabled, two leave
    // 2 - 1 = 1.
    int cascade, arrange, close, closeAll, allButThis;
  } windowCases[] = {
      {{0, 0, 0, false}, 0, 0, 0, 0, 0},
      {{1, 0, 0, false}, 1, 0, 0, 0, 0},  // the home frame alone
      {{1, 1, 0, true}, 1, 0, 1, 1, 0},   // one document
      {{2, 1, 1, false}, 1, 1, 0, 1, 1},  // home active, a minimised document
      {{2, 2, 0, true}, 1, 0, 1, 1, 1},
  };
  for (const cWindowCase& c : windowCases) {
    frame.children = c.children;
    const int all = c.children.all;
    for (std::int32_t id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT})
      EXPECT_EQ(Ask(table, id).enabled, c.cascade) << id << " children " << all;
    EXPECT_EQ(Ask(table, ID_WINDOW_ARRANGE).enabled, c.arrange) << all;
    EXPECT_EQ(Ask(table, ID_WINDOW_CLOSE).enabled, c.close) << all;
    EXPECT_EQ(Ask(table, ID_WINDOW_CLOSE_ALL).enabled, c.closeAll) << all;
    EXPECT_EQ(Ask(table, ID_WINDOW_CLOSE_ALL_BUT_THIS).enabled, c.allButThis) << all;
  }
}

TEST(MainFrameModel, Arithmetic) {
  // Handle sizes 7, 10, 70 for font heights 9, 15, 200.
  EXPECT_EQ(MainFrameModel::TabletHandleSize(9), 7);
  EXPECT_EQ(MainFrameModel::TabletHandleSize(15), 10);
  EXPECT_EQ(MainFrameModel::TabletHandleSize(200), 70);
  EXPECT_EQ(MainFrameModel::ToolAttrWidth(15), 263);
  // max(3/2 h, ((h + 14) / 8) * 8): 15 -> max(22, 24) = 24; 20 -> max(30, 32); 40 -> max(60, 48).
  EXPECT_EQ(MainFrameModel::NavigationStripHeight(15, false), 24);
  EXPECT_EQ(MainFrameModel::NavigationStripHeight(20, false), 32);
  EXPECT_EQ(MainFrameModel::NavigationStripHeight(40, false), 60);
  // The flag raises the strip for the same font height from 24 to 36.
  EXPECT_EQ(MainFrameModel::NavigationStripHeight(15, true), 36);
}

TEST(MainFrameModel, SettingChangeComparesWholeStrings) {
  using MainFrameModel::SettingChange;
  // Both a shortened name such as "User" and a lengthened one such as "UserInteractionModeX" must
  // give None, which rules out comparing prefixes. Null is a permitted argument.
  struct Case {
    const char16_t* text;
    SettingChange change;
  } cases[] = {
      {u"ConvertibleSlateMode", SettingChange::LeaveTablet},
      {u"SystemDockMode", SettingChange::LeaveTablet},
      {u"UserInteractionMode", SettingChange::PollTabletMode},
      {u"", SettingChange::None},
      {u"Convertible", SettingChange::None},
      {u"User", SettingChange::None},
      {u"UserInteractionModeX", SettingChange::None},
      {nullptr, SettingChange::None},
  };
  for (const Case& c : cases) EXPECT_EQ(MainFrameModel::ClassifySettingChange(c.text), c.change);
}

TEST(MainFrameModel, PickedColors) {
  MainFrameModel::cPickedColors picked;
  // A colour whose alpha byte is zero is refused, and Push says so by returning false.
  EXPECT_FALSE(picked.Push(0x00FF0000));
  // Nine colours go into eight places: 1 falls out and 2 to 9 remain, so place i holds i + 2.
  for (std::uint32_t i = 1; i <= 9; ++i) EXPECT_TRUE(picked.Push(0xFF000000 | i));
  // The ninth pushed the first out; oldest first.
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(picked.Colors()[i], 0xFF000000 | (i + 2));
  EXPECT_TRUE(picked.Push(0xFF000009));  // a repeat still drops the oldest
  // After the repeat the row is 3 to 9 followed by 9 again: 2 was dropped although no new colour
  // came in.
  EXPECT_EQ(picked.Colors()[0], 0xFF000003u);
  EXPECT_EQ(picked.Colors()[7], 0xFF000009u);
}

TEST(MainFrameModel, MenuBarAndToolBarPerChild) {
  using namespace MainFrameModel;
  // Reduces a menu bar to its positions, so that one comparison covers which menus appear and in
  // what order.
  auto positions = [](ChildKind kind) {
    std::vector<std::int32_t> out;
    for (const cMenuBarItem& item : MenuBarFor(kind)) out.push_back(item.position);
    return out;
  };
  EXPECT_EQ(positions(ChildKind::Editing), (std::vector<std::int32_t>{0, 5, 13, 8, 10, 11, 18, 19}));
  EXPECT_EQ(positions(ChildKind::Home), (std::vector<std::int32_t>{1, 14, 18, 19}));
  EXPECT_EQ(positions(ChildKind::Capture), (std::vector<std::int32_t>{1, 14, 18, 19}));
  EXPECT_EQ(positions(ChildKind::View), (std::vector<std::int32_t>{0, 6, 16, 9, 18, 19}));
  EXPECT_EQ(positions(ChildKind::Browse), (std::vector<std::int32_t>{3, 6, 15, 9, 18, 19}));
  EXPECT_EQ(positions(ChildKind::Batch), (std::vector<std::int32_t>{4, 7, 17, 12, 18, 19}));
  EXPECT_EQ(positions(ChildKind::None), (std::vector<std::int32_t>{2, 18, 19}));
  // Other gives an empty bar, unlike None, which still shows three menus.
  EXPECT_TRUE(positions(ChildKind::Other).empty());
  EXPECT_EQ(MenuBarFor(ChildKind::Batch)[3].captionId, std::uint32_t(ID_BATCH_PROCESS));

  EXPECT_TRUE(MainToolBarFor(ChildKind::None, -1, false).empty());
  // The select tool's object groups come and go with the tool.
  const auto select = MainToolBarFor(ChildKind::Editing, ID_TOOL_SELECT, false);
  const auto brush = MainToolBarFor(ChildKind::Editing, ID_TOOL_BRUSH, false);
  // Five entries depend on the select tool being current; elsewhere the indices used below shift
  // with them.
  EXPECT_EQ(select.size(), brush.size() + 5);
  EXPECT_EQ(select[8].command, ID_OBJECT_FLIP_HORZ);
  EXPECT_EQ(select[8].group.size(), 5u);
  EXPECT_TRUE(brush[9].zoomBox);
  EXPECT_EQ(brush.back().command, ID_VIEW_ZOOM_100);
  const auto home = MainToolBarFor(ChildKind::Home, -1, false);
  const auto capture = MainToolBarFor(ChildKind::Capture, -1, false);
  EXPECT_EQ(home.size(), capture.size() + 1);
  EXPECT_EQ(home[5].command, IDS_DISPLAY_LANGUAGE);
  const auto view = MainToolBarFor(ChildKind::View, -1, false);
  EXPECT_EQ(view[8].command, ID_VIEW_SLIDE_SHOW);
  EXPECT_EQ(view[8].widthInFontHeights, 4);
}

namespace {

namespace fs = std::filesystem;

// Turns backslashes into slashes for the POSIX file calls. Each character is cut to one byte, so
// just ASCII names come through unchanged.
std::string Narrow(const Container::cWideString& path) {
  std::string out;
  for (char16_t c : path.View()) out += c == u'\\' ? '/' : char(c);
  return out;
}

Container::cWideString Wide(const std::string& text) {
  Container::cWideString out;
  for (char c : text) out += char16_t(c);
  return out;
}

// Supplies the file operations the library move works through, here on the local disk. Opening a
// folder, making, moving or removing one reports failure as false through error_code instead of
// throwing.
cLibraryFileSystem PosixFileSystem() {
  cLibraryFileSystem f;
  f.list = [](const Container::cWideString& folder, std::vector<cLibraryFileSystem::cEntry>& out) {
    std::error_code error;
    fs::directory_iterator it(Narrow(folder), error);
    if (error) return false;
    for (const auto& entry : it) out.push_back({Wide(entry.path().filename().string()), entry.is_directory()});
    return true;
  };
  f.exists = [](const Container::cWideString& path) { return fs::exists(Narrow(path)); };
  f.makeFolders = [](const Container::cWideString& folder) {
    std::error_code error;
    fs::create_directories(Narrow(folder), error);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return fs::is_directory(Narrow(folder));
  };
  f.move = [](const Container::cWideString& from, const Container::cWideString& to) {
    std::error_code error;
    // rename replaces an existing destination file without asking. Keeping files in the target
    // therefore depends on the mover picking a free name before it calls this.
    fs::rename(Narrow(from), Narrow(to), error);
    return !error;
  };
  f.removeFolder = [](const Container::cWideString& folder) {
    std::error_code error;
    // remove deletes a folder only when it is empty; otherwise it fails and the contents stay.
    return fs::remove(Narrow(folder), error);
  };
  return f;
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next step reads or moves it.
  std::ofstream(path) << text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether names that differ only in case are different files here.
bool CaseSensitive(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "probe") << "x";
  // The probe was written in lower case; finding it under the upper-case name means the file
  // system folds case.
  const bool sensitive = !fs::exists(folder / "PROBE");
  fs::remove(folder / "probe");
  return sensitive;
}

}  // namespace

TEST(LibraryMove, MovesOnlyLibraryFoldersAndNeverOverwrites) {
  // The process id keeps test runs that happen at the same time in separate trees; the removal
  // that follows clears what an earlier run may have left.
  const fs::path root = fs::temp_directory_path() / ("mv_library_move_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path source = root / "AppData/Library/User";
  const fs::path target = root / "Documents/MorlavenPro/Library/User";
  Write(source / "Brushes/soft.mvb", "old soft");
  Write(source / "Brushes/round.mvb", "round");
  // A case-sensitive file system holds both; on Windows "gradations" stands alone.
  const char* other = CaseSensitive(root) ? "brushes" : "gradations";
  Write(source / other / "other.mvb", "other");
  Write(source / "Styles/sub/glow.mvs", "glow");
  Write(source / "Notes/readme.txt", "notes");
  // The same name with other contents on both sides, so the texts show later which file ended up
  // where.
  Write(target / "Brushes/soft.mvb", "new soft");

  const std::size_t failed = MoveLibraryFolders(PosixFileSystem(), Wide(source.string()), Wide(target.string()));

  EXPECT_EQ(Read(target / "Brushes/soft.mvb"), "new soft");
  // The file already in the target keeps its name, and the incoming one takes the first free
  // number, 2.
  EXPECT_EQ(Read(target / "Brushes/soft (2).mvb"), "old soft");
  EXPECT_EQ(Read(target / "Brushes/round.mvb"), "round");
  // A folder is matched with its exact case: "Brushes" is moved, while "brushes" or "gradations"
  // stays where it was.
  EXPECT_EQ(Read(source / other / "other.mvb"), "other");
  if (std::string(other) == "brushes") {
    EXPECT_FALSE(fs::exists(source / "Brushes"));  // emptied and removed
  }
  EXPECT_FALSE(fs::exists(target / other / "other.mvb"));
  // Styles did not exist in the target, and its subfolder arrives with it.
  EXPECT_EQ(Read(target / "Styles/sub/glow.mvs"), "glow");
  // Notes is not one of the library's folders, so it stays in the source and does not count as a
  // failure.
  EXPECT_TRUE(fs::exists(source / "Notes/readme.txt"));
  EXPECT_FALSE(fs::exists(target / "Notes"));
  EXPECT_EQ(failed, 0u);

  // A missing source does nothing.
  EXPECT_EQ(MoveLibraryFolders(PosixFileSystem(), Wide((root / "none").string()), Wide(target.string())), 0u);
  fs::remove_all(root);
}

TEST(LibraryMove, OverLongPathIsSkippedNotCut) {
  const fs::path root = fs::temp_directory_path() / ("mv_library_long_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path source = root / "a/Library/User";
  const fs::path target = root / "b/Library/User";
  // The destination already has "Paths", so the file must move on its own; its new
  // path passes 259 characters while its old one (shorter root) fits.
  const std::size_t base = (target / "Paths/").string().size();
  // The name fills the destination path to base + (260 - base) = 260 characters, one past the
  // limit. base has to be below 260, since the subtraction is unsigned.
  const std::string name = std::string(260 - base, 'x');
  Write(target / "Paths/keep.mvp", "keep");
  Write(source / "Paths" / name, "long");
  ASSERT_LE((source / "Paths" / name).string().size(), 259u + 0u + 1u);
  const std::size_t failed = MoveLibraryFolders(PosixFileSystem(), Wide(source.string()), Wide(target.string()));
  // The skipped file counts as one failure, which is how the caller learns that something stayed
  // behind.
  EXPECT_EQ(failed, 1u);
  EXPECT_EQ(Read(source / "Paths" / name), "long");  // left in place
  EXPECT_EQ(Read(target / "Paths/keep.mvp"), "keep");
  // Nothing was written under a cut name.
  std::size_t count = 0;
  // The bool adds 0 or 1. Only keep.mvp should be there; a file written under a shortened name
  // would make it 2.
  for (const auto& entry : fs::directory_iterator(target / "Paths")) count += entry.is_regular_file();
  EXPECT_EQ(count, 1u);
  fs::remove_all(root);
}

TEST(LibraryMove, NumberedNames) {
  // The number goes before the last dot, so "a.b.c" becomes "a.b (3).c". A name without a dot, or
  // with just a leading one, has no extension and takes the number at its end.
  EXPECT_EQ(NumberedName(Container::cWideString(u"soft.mvb"), 2, false).View(), std::u16string_view(u"soft (2).mvb"));
  EXPECT_EQ(NumberedName(Container::cWideString(u"a.b.c"), 3, false).View(), std::u16string_view(u"a.b (3).c"));
  EXPECT_EQ(NumberedName(Container::cWideString(u"README"), 2, false).View(), std::u16string_view(u"README (2)"));
  EXPECT_EQ(NumberedName(Container::cWideString(u".hidden"), 2, false).View(), std::u16string_view(u".hidden (2)"));
}
