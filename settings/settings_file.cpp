/*
 * Moves the settings record between memory and its tree-shaped document, in both directions. One
 * routine, Exchange, names the blocks and keys, and the accessor's mode decides whether each value
 * is read or written, so the two directions share one list. What the accessor does not carry is
 * copied on the document nodes afterwards: the layouts' "Docks" blocks, the tools' values and
 * blocks the record does not own. That second pass depends on the first, because reading must have
 * created the layouts and writing must have created the blocks to fill. Loading ends by mending
 * ranges and keeping the tools and foreign blocks aside for the next save.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <variant>

#include "foundation/data_accessor.h"
#include "foundation/path.h"
#include "settings/capture_formats.h"
#include "settings/update_schedule.h"

namespace {

using S = cProgramSettings;
using Node = cDataAccessor::cNode;
using AslNode = AS::cLanguage::cNode;

// Counts kept in 64 bits, stored in 32; damaged ones become 1.
struct tCount {
  // Wrapped in a struct of its own so that the variant can tell it from the opacity, which has the
  // same member type. In memory 5000000000 is written as 2147483647; a stored 0 or -5 is read as
  // 1.
  std::uint64_t S::* field;
};
// Opacities: stored as integers, kept within 0-255.
struct tOpacity64 {
  // A stored 300 is read as 255 and a stored -1 as 0; the same limits apply to the value before it
  // is written.
  std::uint64_t S::* field;
};
struct tOpacity8 {
  std::uint8_t S::* field;
};
// A 64-bit index stored in 32 bits with its sign.
struct tIndex64 {
  // The default layout index -1 goes out as -1 and comes back as -1; a count's lower limit of 1
  // would lose it.
  std::int64_t S::* field;
};

using Field = std::variant<bool S::*, std::int32_t S::*, std::uint32_t S::*, Container::cWideString S::*,
                           cPoint S::*, cRect S::*, tCount, tOpacity64, tOpacity8, tIndex64>;

// One row of a block's table: the key's name and the member it belongs to. The alternative held by
// the variant selects the conversion, so the 64-bit and 8-bit members must be wrapped in one of
// the structs above; they have no plain alternative.
struct cKey {
  const char16_t* name;
  Field field;
};

// Takes 64-bit input so that the limits are applied before the value is narrowed. The limits
// themselves must fit 32 bits and lo must not exceed hi.
std::int32_t ClampInt(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// Visits the key's member pointer and picks the exchange call for its type at compile time. Plain
// types go straight into the record without a range check; SanitizeSettings mends some of them
// after a load. Wrapped types go through a 32-bit local, which is copied back only when the
// exchange succeeds while reading, so a failed read leaves the member as it was and a write does
// not change it.
void ExchangeKey(Node& node, S& s, const cKey& key) {
  std::visit(
      [&](auto f) {
        using F = decltype(f);
        // A new variant alternative needs its own branch here: the chain has no final else, so a
        // type without one would compile and exchange nothing.
        if constexpr (std::is_same_v<F, bool S::*>) {
          node.ExchangeBool(key.name, s.*f);
        } else if constexpr (std::is_same_v<F, std::int32_t S::*>) {
          node.ExchangeInt(key.name, s.*f);
        } else if constexpr (std::is_same_v<F, std::uint32_t S::*>) {
          node.ExchangeUInt(key.name, s.*f);
        } else if constexpr (std::is_same_v<F, Container::cWideString S::*>) {
          node.ExchangeString(key.name, s.*f);
        } else if constexpr (std::is_same_v<F, cPoint S::*>) {
          node.ExchangePoint(key.name, s.*f);
        } else if constexpr (std::is_same_v<F, cRect S::*>) {
          node.ExchangeRect(key.name, s.*f);
        } else if constexpr (std::is_same_v<F, tCount>) {
          std::int32_t v = ClampInt(static_cast<std::int64_t>(s.*f.field), 1, INT32_MAX);
          // The limit is applied again after the read, since the value now comes from the file and
          // not from the clamped member.
          if (node.ExchangeInt(key.name, v) && node.IsReading()) s.*f.field = static_cast<std::uint64_t>(std::max(v, 1));
        } else if constexpr (std::is_same_v<F, tOpacity64>) {
          std::int32_t v = ClampInt(static_cast<std::int64_t>(s.*f.field), 0, 255);
          if (node.ExchangeInt(key.name, v) && node.IsReading()) s.*f.field = static_cast<std::uint64_t>(ClampInt(v, 0, 255));
        } else if constexpr (std::is_same_v<F, tOpacity8>) {
          std::int32_t v = s.*f.field;
          if (node.ExchangeInt(key.name, v) && node.IsReading()) s.*f.field = static_cast<std::uint8_t>(ClampInt(v, 0, 255));
        } else if constexpr (std::is_same_v<F, tIndex64>) {
          std::int32_t v = ClampInt(s.*f.field, INT32_MIN, INT32_MAX);
          if (node.ExchangeInt(key.name, v) && node.IsReading()) s.*f.field = v;
        }
      },
      key.field);
}

// Exchanges a table in its row order. Key names need to be unique only within their block:
// "KeepAspect" stands for three different members under NewImage, Resize and CanvasSize.
template <std::size_t N>
void ExchangeKeys(Node& node, S& s, const cKey (&keys)[N]) {
  for (const cKey& key : keys) ExchangeKey(node, s, key);
}

const cKey kMainFrame[] = {{u"ShowCmd", &S::showCmd},
                           {u"Rect", &S::rect},
                           {u"ThumbnailSize", &S::thumbnailSize},
                           {u"MDIMaximize", &S::mdiMaximize}};
const cKey kProgram[] = {{u"UseSystemDisplayLanguage", &S::useSystemDisplayLanguage},
                         {u"DisplayLanguageFileName", &S::displayLanguageFileName},
                         {u"InitialScreen", &S::initialScreen}};
// "RulerShow" comes first; the smoothing flag is cleared right after it.
const cKey kView[] = {{u"MouseRelative", &S::viewMouseRelative},
                      {u"OutsideColor", &S::outsideColor},
                      {u"GridShow", &S::gridShow},
                      {u"GridColor", &S::gridColor},
                      {u"GuideColor", &S::guideColor},
                      {u"GridSizeNew", &S::gridSizeNew},
                      {u"GridDivision", &S::gridDivision},
                      {u"GridSnap", &S::gridSnap},
                      {u"GuideShow", &S::guideShow},
                      {u"GuideReverseColor", &S::guideReverseColor},
                      {u"GuideSnap", &S::guideSnap},
                      {u"ThumbnailColor", &S::thumbnailColor},
                      {u"ThumbnailReverseColor", &S::thumbnailReverseColor},
                      {u"ZoomWheel", &S::zoomWheel},
                      {u"FilterUseLayerPreview", &S::filterUseLayerPreview}};
// The slideshow keys are split in two tables because the toolbar position, which has a form of its
// own, is exchanged between them.
const cKey kSlideshowHead[] = {{u"BackgroundColor", &S::backgroundColor},
                               {u"SoftScale", &S::softScale},
                               {u"MouseRelative", &S::slideMouseRelative},
                               {u"ToolBarAlwaysShow", &S::toolBarAlwaysShow},
                               {u"ToolBarOpacity", tOpacity64{&S::toolBarOpacity}}};
const cKey kSlideshowTail[] = {{u"StaticDuration", &S::staticDuration},
                               {u"Transition", &S::transition},
                               {u"TransitionDuration", &S::transitionDuration},
                               {u"Loop", &S::loop}};
const cKey kBackground[] = {{u"GridSize", &S::gridSize},
                            {u"Color1", &S::color1},
                            {u"Color2", &S::color2},
                            {u"CropColor", &S::cropColor},
                            {u"CropOpacity", tOpacity8{&S::cropOpacity}}};
const cKey kSkin[] = {{u"Face", &S::face},
                      {u"SelectedBack", &S::selectedBack},
                      {u"Caption", &S::caption},
                      {u"ControlLine", &S::controlLine},
                      {u"UseSysColor", &S::useSysColor}};
// Split for the same reason: the last Save a Copy path and filter index live in the save record,
// not directly in cProgramSettings, so a table row cannot reach them.
const cKey kDocumentHead[] = {{u"OpenLastDocument", &S::openLastDocument}, {u"LastDocument", &S::lastDocument}};
const cKey kDocumentTail[] = {{u"MaxUndoLevel", tCount{&S::maxUndoLevel}}, {u"MaxRecentFile", tCount{&S::maxRecentFile}}};
const cKey kQuickMask[] = {{u"IndicateColor", &S::indicateColor},
                           {u"IndicateSelectedAreas", &S::indicateSelectedAreas}};
const cKey kNewImage[] = {{u"KeepAspect", &S::newKeepAspect},       {u"Background", &S::newBackground},
                          {u"Size", &S::newSize},                   {u"WidthUnit", &S::newWidthUnit},
                          {u"HeightUnit", &S::newHeightUnit},       {u"PixelsPerInch", &S::newPixelsPerInch},
                          {u"ResolutionUnit", &S::newResolutionUnit}};
const cKey kResize[] = {{u"KeepAspect", &S::resizeKeepAspect},       {u"SamplingFilter", &S::resizeSamplingFilter},
                        {u"WidthUnit", &S::resizeWidthUnit},         {u"HeightUnit", &S::resizeHeightUnit},
                        {u"PixelsPerInch", &S::resizePixelsPerInch}, {u"ResolutionUnit", &S::resizeResolutionUnit}};
const cKey kCanvasSize[] = {{u"KeepAspect", &S::canvasKeepAspect}, {u"AnchorIndex", &S::canvasAnchorIndex}};
const cKey kOption[] = {{u"CurrentPage", tIndex64{&S::currentPage}},
                        {u"CurrentLayout", tIndex64{&S::currentLayout}}};

// Blocks the record owns; any other block of the file is kept as read.
constexpr const char16_t* kOwnedBlocks[] = {
    u"MainFrame",   u"Program",      u"View",      u"Slideshow",  u"Background",    u"Skin",
    u"Document",    u"QuickMask",    u"ScreenCapture", u"JPEGFormat", u"GIFFormat", u"PNGFormat",
    u"FormatOption", u"NewImage",    u"Resize",    u"CanvasSize", u"Option",        u"Layout7",
    u"TabletLayout", u"Layouts",     u"TabletLayouts", u"Tool",   u"Browse",        u"FullBrowser",
    u"Update",       u"Services"};

// Compares the whole name with the list. A block newly added to Exchange must also be added to the
// list; otherwise LoadFrom keeps a copy of it as foreign and SaveTo appends that copy beside the
// block Exchange has just written.
bool IsOwnedBlock(const Container::cWideString& name) {
  for (const char16_t* owned : kOwnedBlocks)
    if (name == owned) return true;
  return false;
}

// Bridges a std::u16string member to the accessor's string type through a temporary. The member is
// assigned only after a successful read, so a missing key keeps the old text.
void ExchangeWide(Node& node, const char16_t* name, std::u16string& value) {
  Container::cWideString text(value.c_str());
  if (node.ExchangeString(name, text) && node.IsReading()) value.assign(text.View());
}

// The save record's blocks: the keys of the JPEG, GIF, PNG and preferred-format nodes.
void ExchangeJpeg(Node& node, cMvJpegFormatSettings& b) {
  node.ExchangeBool(u"AlwaysConfirm", b.alwaysConfirm);
  node.ExchangeInt(u"FormatOption", b.formatOption);
  node.ExchangeInt(u"Quality", b.quality);
  node.ExchangeInt(u"Subsampling", b.subsampling);
}

void ExchangeGif(Node& node, cMvGifFormatSettings& b) {
  node.ExchangeBool(u"AlwaysConfirm", b.alwaysConfirm);
  node.ExchangeInt(u"FormatOption", b.formatOption);
  node.ExchangeInt(u"Colors", b.colors);
  node.ExchangeBool(u"Diffusion", b.diffusion);
  node.ExchangeBool(u"Transparency", b.transparency);
  // The colour is signed in the record but exchanged as unsigned, with the bit pattern kept: -1 is
  // exchanged as 0xFFFFFFFF and becomes -1 again on reading.
  std::uint32_t color = std::uint32_t(b.transparentColor);
  if (node.ExchangeUInt(u"TransparentColor", color) && node.IsReading()) b.transparentColor = std::int32_t(color);
}

void ExchangePng(Node& node, cMvPngFormatSettings& b) {
  node.ExchangeBool(u"AlwaysConfirm", b.alwaysConfirm);
  node.ExchangeInt(u"FormatOption", b.formatOption);
}

// Moves the values as they are. The folder, the program path and the format are checked by
// Exchange once the whole block has been read, because those checks need the hooks.
void ExchangeCapture(Node& node, cCaptureSettings& c) {
  node.ExchangeBool(u"CheckedSaveFile", c.checkedSaveFile);
  node.ExchangeBool(u"CheckedCopyClipboard", c.checkedCopyClipboard);
  node.ExchangeBool(u"CheckedAssociatedProgram", c.checkedAssociatedProgram);
  node.ExchangeString(u"SaveFileFormat", c.saveFileFormat);
  node.ExchangeString(u"SaveFilePath", c.saveFilePath);
  node.ExchangeBool(u"CheckedSameFileName", c.checkedSameFileName);
  node.ExchangeInt(u"AssociatedProgram", c.associatedProgram);
  node.ExchangeString(u"AssociatedProgramPath", c.associatedProgramPath);
  node.ExchangeString(u"AssociatedProgramPathForUser", c.associatedProgramPathForUser);
  node.ExchangeBool(u"CheckedAssistance", c.checkedAssistance);
  node.ExchangeBool(u"ConfirmSaving", c.confirmSaving);
  // The prefix of capture files, so that the one the page applied survives a restart.
  node.ExchangeString(u"CaptureFileName", c.fileName);
}

// A layout's keys; a named layout has "Name" first and no tool-attribute widths.
void ExchangeLayout(Node& node, cLayoutSettings& l, bool named) {
  if (named) node.ExchangeString(u"Name", l.name);
  node.ExchangePoint(u"FullBrowserSplitPoint", l.fullBrowserSplitPoint);
  node.ExchangePoint(u"BrowseSplitPoint", l.browseSplitPoint);
  node.ExchangePoint(u"BrushBrowserSplitPoint", l.brushBrowserSplitPoint);
  node.ExchangePoint(u"BatchSplitPoint", l.batchSplitPoint);
  node.ExchangePoint(u"FilterSplitPoint", l.filterSplitPoint);
  node.ExchangeInt(u"EditToolRowCount", l.editToolRowCount);
  if (!named) {
    node.ExchangePoint(u"ToolAttrWidthForBrowseAndView", l.toolAttrWidthForBrowseAndView);
    node.ExchangePoint(u"ToolAttrWidthForEdit", l.toolAttrWidthForEdit);
    node.ExchangePoint(u"ToolAttrWidthForBatch", l.toolAttrWidthForBatch);
  }
  // "Docks" itself is moved by LoadDocks / SaveDocks on the document.
  if (!node.IsReading() && l.docks) node.GetChild(u"Docks");
}

// A null list means the block was not found, and the layouts stay as they are. Reading appends one
// new layout for a child node, whatever that node is called, and does not clear the vector first.
void ExchangeLayoutList(Node* list, std::vector<std::unique_ptr<cLayoutSettings>>& layouts) {
  if (!list) return;
  if (list->IsReading()) {
    const std::size_t count = list->GetChildCount();
    for (std::size_t i = 0; i < count; ++i) {
      Node* child = list->GetChildAt(i);
      if (!child) continue;
      auto layout = std::make_unique<cLayoutSettings>();
      ExchangeLayout(*child, *layout, true);
      layouts.push_back(std::move(layout));
    }
  } else {
    // Children are named by position, "Layout0", "Layout1" and so on, in the vector's order.
    // MoveAllDocks pairs nodes and layouts by that same order, so it must not change between the
    // two steps.
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      Container::cWideString name;
      name.Format(u"Layout%d", static_cast<int>(i));
      if (Node* child = list->GetChild(name.c_str())) ExchangeLayout(*child, *layouts[i], true);
    }
  }
}

// The "Docks" blocks of the layouts, moved between the record and the document nodes.
void MoveDocks(const AslNode* layoutNode, cLayoutSettings& layout, bool reading) {
  // A null node stands for a layout block the document does not have; nothing is moved then.
  if (!layoutNode) return;
  AslNode* docks = layoutNode->FindChild(u"Docks");
  if (!docks && reading) {
    // Files written before the block kept its name hold it as the layout's one unnamed
    // block; it is read as the docks it is.
    for (std::size_t i = 0; i < layoutNode->GetChildCount() && !docks; ++i) {
      // Only an unnamed child that has children of its own qualifies, and the loop stops at the
      // first such child.
      AslNode* child = layoutNode->GetChild(i);
      if (child && child->GetName().IsEmpty() && child->GetChildCount() > 0) docks = child;
    }
  }
  if (!docks) return;
  if (reading) {
    // The block is copied into a document owned by the layout, so it outlives the document being
    // loaded. A layout without the block keeps the docks pointer it had, which is null for a newly
    // read one.
    layout.docks = std::make_shared<AS::cLanguage>();
    CopyNode(*docks, layout.docks->GetRoot());
  } else if (layout.docks) {
    // The bars' state comes with a root of its own name (none when the frame made it):
    // the block keeps the name it is found by.
    CopyNode(layout.docks->GetRoot(), *docks);
    docks->SetName(u"Docks");
  }
}

// Must run after Exchange in both directions: reading needs the layouts that ExchangeLayoutList
// appended, and writing needs the "Docks" nodes that ExchangeLayout requested.
void MoveAllDocks(const AslNode& root, cProgramSettings& s, bool reading) {
  MoveDocks(root.FindChild(u"Layout7"), s.layout7, reading);
  MoveDocks(root.FindChild(u"TabletLayout"), s.tabletLayout, reading);
  const std::pair<const char16_t*, std::vector<std::unique_ptr<cLayoutSettings>>*> lists[] = {
      {u"Layouts", &s.layouts}, {u"TabletLayouts", &s.tabletLayouts}};
  for (const auto& [name, list] : lists) {
    const AslNode* node = root.FindChild(name);
    if (!node) continue;
    // Reading appended one layout per child, in the children's order, to a list that
    // may have held layouts before.
    const std::size_t count = std::min(node->GetChildCount(), list->size());
    // Counts from the end of the vector. With 2 layouts held before and 3 children read, the list
    // has 5 entries, count is 3 and first is 2, so child 0 goes to entry 2. When writing, nodes
    // and entries are equal in number and first is 0.
    const std::size_t first = list->size() - count;
    for (std::size_t i = 0; i < count; ++i) MoveDocks(node->GetChild(i), *(*list)[first + i], reading);
  }
}

}  // namespace

// Copies name, value and children recursively. The name replaces the one the target had, while
// children are appended to those already there, so the target should be a fresh node if an exact
// copy is wanted.
void CopyNode(const AslNode& from, AslNode& to) {
  to.SetName(from.GetName().c_str());
  switch (from.GetType()) {
    case AslNode::Integer:
      to.SetInteger(from.GetInteger());
      break;
    case AslNode::Real:
      to.SetReal(from.GetReal());
      break;
    case AslNode::Boolean:
      to.SetBool(from.GetBool());
      break;
    case AslNode::String:
      to.SetString(from.GetString());
      break;
    // Other node types have no value to carry over here; their name and children are still copied.
    default:
      break;
  }
  // Depth is bounded by what the reader accepts.
  for (std::size_t i = 0; i < from.GetChildCount(); ++i) CopyNode(*from.GetChild(i), *to.AddChild());
}

// Works on the height first, because the width may be taken from it. Height -12 without a width
// gives 40 and 40; height 24 with width -1 gives 24 and 24; height -12 with width 8 gives 40 and
// 8. Zero is left as it is.
void MendFontSize(float& height, float& width, bool widthFound) {
  if (height < 0.0f) height = 40.0f;
  if (!widthFound || width < 0.0f) width = height;
}

// Brings loaded values into the ranges the program expects. It runs on the whole record at the end
// of a load, so it also covers members whose keys were absent. The two grid numbers are read as
// plain integers, and this is where their lower limit of 1 is applied.
void SanitizeSettings(cProgramSettings& s) {
  if (s.showCmd != 1 && s.showCmd != 3) s.showCmd = 1;
  // A rectangle without a positive width and height, such as left 100 and right 100, becomes all
  // zeros, the same as the default.
  if (!(s.rect.right > s.rect.left && s.rect.bottom > s.rect.top)) s.rect = cRect{0, 0, 0, 0};
  s.gridSizeNew = std::max(s.gridSizeNew, 1);
  s.gridDivision = std::max(s.gridDivision, 1);
  s.maxRecentFile = std::max<std::uint64_t>(s.maxRecentFile, 1);
  s.maxUndoLevel = std::max<std::uint64_t>(s.maxUndoLevel, 1);
  s.toolBarOpacity = std::min<std::uint64_t>(s.toolBarOpacity, 255);
}

// Derives the program path from the selected choice, so for 0, 1 and 2 the path read from the file
// is replaced. Choice 2 asks the callback and falls back to the user's own path when the callback
// is empty or returns false. For other choices the stored path stands.
void InitCaptureProgramPath(cCaptureSettings& capture,
                            const std::function<bool(Container::cWideString&)>& systemPaintProgram) {
  switch (capture.associatedProgram) {
    case 0:
    case 1:
      capture.associatedProgramPath.Assign(u"");
      break;
    case 2: {
      Container::cWideString paint;
      if (systemPaintProgram && systemPaintProgram(paint))
        capture.associatedProgramPath = paint;
      else
        capture.associatedProgramPath = capture.associatedProgramPathForUser;
      break;
    }
    default:
      break;
  }
}

// Walks the blocks in the order in which they are written. A block that GetChild does not deliver
// is skipped, so its members keep their present values, which are the defaults on a first load.
// Steps that apply to one direction only test the reading flag; anything else added here runs on
// saves as well as loads.
void cSettingsStore::Exchange(cDataAccessor& accessor) {
  cProgramSettings& s = settings;
  Node* root = accessor.GetRoot();
  if (!root) return;
  const bool reading = accessor.IsReading();

  if (Node* n = root->GetChild(u"MainFrame")) ExchangeKeys(*n, s, kMainFrame);
  if (Node* n = root->GetChild(u"Program")) ExchangeKeys(*n, s, kProgram);
  if (Node* n = root->GetChild(u"View")) {
    n->ExchangeBool(u"RulerShow", s.rulerShow);
    s.smoothing = false;
    ExchangeKeys(*n, s, kView);
  }
  if (Node* n = root->GetChild(u"Slideshow")) {
    ExchangeKeys(*n, s, kSlideshowHead);
    // The position goes twice: a block with "x" and "y", then a pair of the same name.
    if (Node* pos = n->GetChild(u"ToolBarPos")) {
      // When both forms are present on reading, the pair is exchanged last and its value stands;
      // with only one of them, that one supplies the position.
      pos->ExchangeInt(u"x", s.toolBarPos.x);
      pos->ExchangeInt(u"y", s.toolBarPos.y);
    }
    n->ExchangePoint(u"ToolBarPos", s.toolBarPos);
    ExchangeKeys(*n, s, kSlideshowTail);
  }
  if (Node* n = root->GetChild(u"Background")) ExchangeKeys(*n, s, kBackground);
  if (Node* n = root->GetChild(u"Skin")) ExchangeKeys(*n, s, kSkin);
  if (Node* n = root->GetChild(u"Document")) {
    ExchangeKeys(*n, s, kDocumentHead);
    ExchangeWide(*n, u"LastSaveACopyFilePath", s.save.lastSaveACopyFilePath);
    n->ExchangeInt(u"LastSaveACopyFileFilterIndex", s.save.lastSaveACopyFileFilterIndex);
    ExchangeKeys(*n, s, kDocumentTail);
  }
  if (Node* n = root->GetChild(u"QuickMask")) ExchangeKeys(*n, s, kQuickMask);
  if (Node* n = root->GetChild(u"ScreenCapture")) ExchangeCapture(*n, s.capture);
  // These checks must follow the ScreenCapture exchange because they judge the values just read.
  // They also run when the block was missing, so the default empty folder gets the desktop too.
  if (reading) {
    const bool found = s.capture.saveFilePath.GetLength() != 0 && hooks.folderExists &&
                       hooks.folderExists(s.capture.saveFilePath);
    Container::cWideString desktop;
    // The desktop replaces an empty or missing folder only if the hook delivers one; otherwise the
    // stored path stays, even though it was not found.
    if (!found && hooks.desktopFolder && hooks.desktopFolder(desktop)) s.capture.saveFilePath = desktop;
    InitCaptureProgramPath(s.capture, hooks.systemPaintProgram);
    // A format without a writer would lose every automatic capture.
    if (FindCaptureFileFormat(s.capture.saveFileFormat) < 0) s.capture.saveFileFormat.Assign(u"png");
  }
  if (Node* n = root->GetChild(u"JPEGFormat")) ExchangeJpeg(*n, s.save.jpeg);
  if (Node* n = root->GetChild(u"GIFFormat")) ExchangeGif(*n, s.save.gif);
  if (Node* n = root->GetChild(u"PNGFormat")) ExchangePng(*n, s.save.png);
  if (Node* n = root->GetChild(u"FormatOption")) n->ExchangeInt(u"PreferredFormat", s.save.preferredFormat);
  if (Node* n = root->GetChild(u"NewImage")) ExchangeKeys(*n, s, kNewImage);
  if (Node* n = root->GetChild(u"Resize")) ExchangeKeys(*n, s, kResize);
  if (Node* n = root->GetChild(u"CanvasSize")) ExchangeKeys(*n, s, kCanvasSize);
  if (Node* n = root->GetChild(u"Option")) ExchangeKeys(*n, s, kOption);
  if (Node* n = root->GetChild(u"Layout7")) ExchangeLayout(*n, s.layout7, false);
  if (Node* n = root->GetChild(u"TabletLayout")) ExchangeLayout(*n, s.tabletLayout, false);
  ExchangeLayoutList(root->GetChild(u"Layouts"), s.layouts);
  ExchangeLayoutList(root->GetChild(u"TabletLayouts"), s.tabletLayouts);
  if (Node* n = root->GetChild(u"Tool")) n->ExchangeInt(u"id", s.toolId);
  if (Node* n = root->GetChild(u"Browse")) {
    n->ExchangeInt(u"ListViewMode", s.browser.viewMode);
    n->ExchangeBool(u"ShowImageFilesOnly", s.browser.showImageFilesOnly);
    if (reading) {
      n->ExchangeString(u"LastDisplayPath", s.browser.folderPath);
    } else {
      // The saved path is the folder selected in the browser at this moment, or the remembered one
      // without the hook. It is changed in a local copy, so saving leaves the record's folderPath
      // alone. A non-empty path gets a closing backslash: "C:\Pics" is written as "C:\Pics\".
      Container::cWideString path = hooks.browserSelectedPath ? hooks.browserSelectedPath() : s.browser.folderPath;
      if (path.GetLength() != 0 && !path.View().ends_with(u'\\')) path.Append(u"\\");
      n->ExchangeString(u"LastDisplayPath", path);
    }
  }
  if (Node* n = root->GetChild(u"FullBrowser")) n->ExchangeInt(u"ListViewMode", s.fullBrowser.viewMode);
  if (Node* n = root->GetChild(u"Update")) {
    n->ExchangeInt(u"LastUpdateDays", update.lastUpdateDays);
    n->ExchangeBool(u"IsPossibleToUpdate", update.isPossibleToUpdate);
    // The text starts as the current version, which is what a save writes. On reading it is parsed
    // only if the key was found, so a missing key does not touch the version.
    Container::cWideString text = FormatVersionText(update.version);
    if (n->ExchangeString(u"VersionText", text) && reading) ParseVersionText(text.c_str(), update.version);
  }
  // Where the help links go; empty (no link) unless the user sets a site.
  if (Node* n = root->GetChild(u"Services")) {
    n->ExchangeString(u"Site", s.serviceSite);
    n->ExchangeString(u"SisterSite", s.serviceSisterSite);
    n->ExchangeString(u"UpdateServer", s.updateServer);
    n->ExchangeString(u"NoticeServer", s.noticeServer);
    n->ExchangeString(u"HomePage", s.homePage);
    n->ExchangeString(u"PhotoWebHost", s.photoWebHost);
    n->ExchangeString(u"PhotoApiHost", s.photoApiHost);
    n->ExchangeString(u"PhotoClientId", s.photoClientId);
    n->ExchangeString(u"PhotoClientSecret", s.photoClientSecret);
  }
}

// Fills the record from a parsed document and sets aside what the record does not hold. Exchange
// comes first, then the docks, which need the layouts it creates, and the range checks last.
void cSettingsStore::LoadFrom(const AS::cLanguage& document) {
  cLanguageAccessor accessor;
  accessor.Bind(const_cast<AS::cLanguage&>(document));
  accessor.SetMode(cDataAccessor::Read);
  Exchange(accessor);
  const AslNode& root = document.GetRoot();
  MoveAllDocks(root, settings, true);
  SanitizeSettings(settings);

  // The tool values, kept as read until their tools take them.
  m_tools = std::make_unique<AS::cLanguage>();
  m_others = std::make_unique<AS::cLanguage>();
  m_haveTools = false;
  if (const AslNode* tool = root.FindChild(u"Tool")) {
    m_haveTools = true;
    AslNode& kept = m_tools->GetRoot();
    kept.SetName(u"Tool");
    for (std::size_t i = 0; i < tool->GetChildCount(); ++i) {
      const AslNode* child = tool->GetChild(i);
      // The id is already in the record as toolId and Exchange writes it from there; keeping it
      // here as well would put it into the saved block twice.
      if (child->GetName() == u"id") continue;
      CopyNode(*child, *kept.AddChild());
    }
    // The text tool's size rule, applied to the kept values.
    if (AslNode* text = kept.FindChild(u"Text"))
      if (AslNode* font = text->FindChild(u"Font"))
        if (AslNode* h = font->FindChild(u"FontHeight")) {
          // Applied only when a height is stored. A missing width is passed as not found, so it
          // takes the mended height, and the node for it is added below: height 24 alone is kept
          // as 24 and 24.
          float height = h->GetReal();
          AslNode* w = font->FindChild(u"FontWidth");
          float width = w ? w->GetReal() : 0.0f;
          MendFontSize(height, width, w != nullptr);
          h->SetReal(height);
          if (!w) w = font->AddNamedChild(u"FontWidth");
          w->SetReal(width);
        }
  }
  // Top-level blocks with unlisted names are copied whole, so that SaveTo can write them back.
  for (std::size_t i = 0; i < root.GetChildCount(); ++i) {
    const AslNode* block = root.GetChild(i);
    if (!IsOwnedBlock(block->GetName())) CopyNode(*block, *m_others->GetRoot().AddChild());
  }
}

// Gives callers the kept tool values to change; SaveTo writes whatever they leave there. Without a
// "Tool" block from the file it starts one with an empty "Browse" child, the same content SaveTo
// would write by itself, and sets the flag so that the kept tree is used from then on. The
// reference is good until the next LoadFrom, which replaces the document.
AS::cLanguage& cSettingsStore::GetKeptToolsForUpdate() {
  if (!m_haveTools) {
    m_tools = std::make_unique<AS::cLanguage>();
    m_tools->GetRoot().SetName(u"Tool");
    m_tools->GetRoot().AddNamedChild(u"Browse");
    m_haveTools = true;
  }
  return *m_tools;
}

// LoadFrom runs whatever the state is, so the hooks, the range checks and the kept documents are
// set up even when no file was loaded. The result tells only whether the file was.
bool cSettingsStore::Load(const char16_t* path) {
  AS::cLanguage document;
  const SettingsFileState state = LoadSettingsDocument(document, path);
  LoadFrom(document);
  return state == SettingsFileState::Loaded;
}

// Builds the document in the order the steps need: Exchange creates the blocks, then the docks and
// the tool values are put into them, and foreign blocks follow at the end. Pass an empty document,
// since the copies are appended to what is there.
void cSettingsStore::SaveTo(AS::cLanguage& document, const char16_t* rootName) {
  document.GetRoot().SetName(rootName);
  {
    cLanguageAccessor accessor;
    accessor.Bind(document);
    accessor.SetMode(cDataAccessor::Write);
    Exchange(accessor);
  }
  AslNode& root = document.GetRoot();
  MoveAllDocks(root, settings, false);
  // Exchange has already put the id into this block; the kept values are added after it. With none
  // kept, an empty "Browse" child is written in their place.
  if (AslNode* tool = root.FindChild(u"Tool")) {
    if (m_haveTools) {
      const AslNode& kept = m_tools->GetRoot();
      for (std::size_t i = 0; i < kept.GetChildCount(); ++i) CopyNode(*kept.GetChild(i), *tool->AddChild());
    } else {
      tool->AddNamedChild(u"Browse");
    }
  }
  const AslNode& others = m_others->GetRoot();
  for (std::size_t i = 0; i < others.GetChildCount(); ++i) CopyNode(*others.GetChild(i), *root.AddChild());
}

// The target's folder is requested before writing, so that a first save does not depend on it
// being there. The result is that of writing the document.
bool cSettingsStore::Save(const char16_t* path, const char16_t* rootName) {
  AS::cLanguage document;
  SaveTo(document, rootName);
  CreateDirectoryPath(PathGetDirectory(path).c_str(), false);
  return document.Save(path);
}

// Finds the layout by its address, not its name, so two layouts with equal names are told apart.
// Erasing destroys the layout, and the caller's pointer must not be used after true is returned.
bool DeleteNamedLayout(std::vector<std::unique_ptr<cLayoutSettings>>& list, const cLayoutSettings* layout) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == layout) {
      list.erase(it);
      return true;
    }
  return false;
}
