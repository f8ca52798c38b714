// The document's command table: OnCommand runs a command, OnUpdateCommandUI
// sets its enabled, checked and radio states.
#include <algorithm>

#include "editor/clipboard.h"
#include "editor/doc.h"
#include "editor/doc_limits.h"
#include "editor/doc_command_hooks.h"
#include "editor/doc_host.h"
#include "editor/image_commands.h"
#include "editor/update_hints.h"
#include "toolkit/core/control_modifier.h"

using Morlaven::cMvGraphic;
using Morlaven::cMvGroup;
using Morlaven::cMvObject;

// Maps menu command ids to document operations and to the state their menu items show. OnCommand
// tries a fixed switch, then the blend commands, then the filter records, and returns false when
// none claims the id; OnUpdateCommandUI searches in the same order. The two switches are separate,
// so a change to what a command needs usually has to be made in both. Most commands run as cMvDoc
// methods, while filters, frame parts and the crop page go through the hook object, which is null
// until SetDocCommandHooks is called.
const cMvBlendCommand kBlendCommandTable[23] = {
    {0, 1038, 1},                                                  // Normal
    {7, 1029, 0},  {14, 1036, 0}, {3, 1025, 0},  {4, 1027, 1},     // Darken .. Color Burn
    {1, 511, 0},   {2, 1020, 1},                                   // Add, Average
    {13, 1035, 0}, {19, 1042, 0}, {6, 1028, 0},  {9, 1031, 1},     // Lighten .. Dodge
    {16, 1039, 0}, {20, 1043, 0}, {11, 1033, 0}, {17, 1040, 1},    // Overlay .. Pin Light
    {21, 1044, 0}, {15, 1037, 0}, {8, 1030, 0},  {10, 1032, 1},    // Subtract .. Exclusion
    {12, 1034, 0}, {18, 1041, 0}, {5, 1026, 0},  {22, 1045, 0},    // Hue .. Value
};

namespace {

// Kept apart from the table: BlendModeOfCommand answers for this id before it searches the
// entries.
constexpr std::int32_t kContourCommand = 32782;
constexpr std::int32_t kContourMode = 27;
constexpr std::int32_t kClipboardBitmapCommand = 33180;
constexpr std::int32_t kCropToolCommand = 1209;

// Not owned: nothing here deletes it, so the object must stay alive until it is replaced or set to
// null.
cMvDocCommandHooks* g_commandHooks = nullptr;

// With a host this is the same clipboard that Copy fills. The fallback without a host is local to
// this function.
cInternalClipboard& InternalClipboard() {
  static cInternalClipboard own;
  cMvDocHost* host = GetDocHost();
  return host ? host->GetInternalClipboard() : own;
}

// A null object gives false, as dynamic_cast of null yields null. False therefore does not prove
// that an object exists.
bool IsBackgroundObject(const cMvObject* o) { return dynamic_cast<const Morlaven::cMvBackground*>(o) != nullptr; }

// The hooks are there and the part behind the command too.
bool CanRun(std::int32_t id) { return g_commandHooks && g_commandHooks->CanRun(id); }

// Returns 0 without a host or tool, which differs from the crop tool's id, so Cut and Delete stay
// enabled then.
std::int32_t CurrentToolCommand() {
  cMvDocHost* host = GetDocHost();
  cMvDocTool* tool = host ? host->GetCurrentTool() : nullptr;
  return tool ? tool->GetCommandId() : 0;
}

}  // namespace

void SetDocCommandHooks(cMvDocCommandHooks* hooks) { g_commandHooks = hooks; }
cMvDocCommandHooks* GetDocCommandHooks() { return g_commandHooks; }

// Mode 0 is a real mode (id 1038), so callers must test for >= 0 and not for non-zero. Id 1025,
// for example, gives mode 3.
std::int32_t BlendModeOfCommand(std::int32_t commandId) {
  if (commandId == kContourCommand) return kContourMode;
  for (const cMvBlendCommand& entry : kBlendCommandTable)
    if (entry.commandId == commandId) return entry.mode;
  return -1;
}

// True means the id was recognised, not that something changed: a command whose hooks are missing,
// or a Copy that found nothing, still returns true.
bool cMvDoc::OnCommand(std::int32_t id) {
  switch (id) {
    case 1098: SaveCommand(); return true;
    case 1100: SaveAsCommand(false); return true;
    case 1099: SaveAsCommand(true); return true;
    case 3008: ExportCommand(); return true;
    case 1092:
    case 1096:
      // The flag is true for 1096, the step to the previous file, as the enabling rule for that id
      // shows.
      OpenAdjacentFile(id == 1096);
      return true;
    case 33065: OpenFirstFile(); return true;
    case 33066: OpenLastFile(); return true;
    case 1089: DeleteFileCommand(); return true;
    case 3068:
      if (!GetPath().IsEmpty() && g_commandHooks) g_commandHooks->ShowFileInViewFrame(GetPath().c_str());
      return true;
    case 3069:
      if (!GetPath().IsEmpty() && g_commandHooks) g_commandHooks->OpenFileLocation(GetPath().c_str());
      return true;
    case 1254:
      // Unlike the two path commands above, an empty path here is reported as not handled.
      if (GetPath().IsEmpty()) return false;
      if (g_commandHooks) g_commandHooks->RunSlideShow(GetPath().c_str());
      return true;
    case 1119:
      if (g_commandHooks) g_commandHooks->DuplicateDocument(*this);
      return true;
    case 1156:
      if (g_commandHooks) g_commandHooks->SelectByBrightness();
      return true;
    case 3031: case 3033:
      if (g_commandHooks) g_commandHooks->SetSelectedPointKind(id == 3031 ? 0 : 1);
      return true;
    case 3035:
      // A toggle: the state is read from the hooks and its opposite written back.
      if (g_commandHooks) g_commandHooks->SetSelectedSubPathsClosed(!g_commandHooks->AreSelectedSubPathsClosed());
      return true;
    case 41110: case 41293: case 41299:
      if (g_commandHooks) g_commandHooks->CropPageCommand(id);
      return true;
    case 1085: UndoCommand(); return true;
    case 1080: RedoCommand(); return true;
    case 1073: Copy(); return true;
    case 1079: Paste(); return true;
    case 1074: Cut(); return true;
    case 1076: DeleteCommand(); return true;
    case 1169: SelectAllCommand(); return true;
    case 1070: DeselectCommand(); return true;
    case 1171: InvertSelectionCommand(); return true;
    case 1173: SoftenRegion(); return true;
    case 1157: SelectAlpha(); return true;
    case 1164:
      if (IsQuickMaskMode())
        ExitQuickMask();
      else
        EnterQuickMask();
      return true;
    case 1117: ResizeCanvas(); return true;
    case 1122: ResizeImage(); return true;
    case 1118: CropToRegion(); return true;
    case 3059: RemoveExif(); return true;
    case 1120: FlipImage(true, false); return true;
    case 1121: FlipImage(false, true); return true;
    case 1123: FlipImage(true, true); return true;
    case 1125: RotateImage90(false); return true;
    case 1126: RotateImage90(true); return true;
    case 1124: RotateByAngle(true, false); return true;
    case 1139: FlipCommand(true, false); return true;
    case 1140: FlipCommand(false, true); return true;
    case 1153: FlipCommand(true, true); return true;
    case 1154: RotateCommand90(false); return true;
    case 1155: RotateCommand90(true); return true;
    case 1158: ResetTransform(); return true;
    case 1143: NewImageLayer(); return true;
    case 1105: NewEmptyGroup(); return true;
    case 1141: NewGroup(); return true;
    case 1159:
      UngroupSelected();
      UpdateAllViews(nullptr, MvHint::kSelection | MvHint::kAttributes, nullptr);
      return true;
    case 1137: DuplicateSelection(); return true;
    case 33202:
      // Deletes the selected objects directly. DeleteCommand (1076) would first consider the
      // tool's text and points, the floating pixels and the region.
      DeleteSelectionCommand();
      m_maskEditing = false;
      UpdateAllViews(nullptr, MvHint::kContent | MvHint::kSelection | MvHint::kPixels, nullptr);
      return true;
    case 1144: InsertImageFromFile(); return true;
    case 1142: ChangeImageFromFile(); return true;
    case 1145: MakeBrush(); return true;
    case 1146: MakeClip(); return true;
    case 1134: ConvertSelectedToImage(); return true;
    case 1147: MergeCommand(); return true;
    case 1149: MergeStyles(); return true;
    case 1151: MergeVisibleCommand(); return true;
    case 1150: MergeToBackground(); return true;
    case 1138: Flatten(); return true;
    case 1148: MergeSceneStyles(); return true;
    case 1135: CopyStyles(); return true;
    case 1136: DeleteStyles(); return true;
    case 1152: {
      Style::cStyle style;
      GetClipboardStyleList(InternalClipboard(), style);
      // A clipboard without styles leaves the list empty; the command then does nothing but still
      // counts as handled.
      if (style.HasItems()) PasteStyles(style);
      return true;
    }
    case 1127: AddLayerMask(); return true;
    case 1128: ApplyLayerMask(); return true;
    case 1129: DeleteLayerMask(); return true;
    case 1130: ToggleLayerMask(); return true;
    case 1274: case 1275: case 1276: case 1277: ZOrderCommand(id); return true;
    case 203: case 208: case 209: case 214: case 215: case 217: case 303: AlignSelected(id); return true;
    case 1192: case 1193: SpaceSelected(id); return true;
    case 1131: case 1132: case 1133: MakeSameSize(id); return true;
    default: break;
  }
  // Reached only by ids the switch did not take, so a case added above hides a blend command with
  // the same id.
  if (const std::int32_t mode = BlendModeOfCommand(id); mode >= 0) {
    SetBlendMode(mode);
    return true;
  }
  if (g_commandHooks) {
    // The hooks give the record's position, with -1 for none; position 0 is valid.
    const std::int32_t index = g_commandHooks->FindFilterRecord(id);
    if (index >= 0) {
      g_commandHooks->RunFilterCommand(index);
      return true;
    }
  }
  return false;
}

// True means the id is known, even when its item is disabled. An unknown id returns false with the
// modifier untouched.
bool cMvDoc::OnUpdateCommandUI(Window::cControlModifier& modifier) {
  const std::int32_t id = modifier.id;
  const std::size_t n = m_selection.size();
  cMvObject* current = GetCurrentObject();
  auto* graphic = dynamic_cast<cMvGraphic*>(current);
  // Also false when there is no current object, so the rules below pair !background with a test of
  // current, graphic or n.
  const bool background = current && IsBackgroundObject(current);
  const cFolderFileList& list = m_folderFiles;
  // A position at or past the end stands for no current entry in the list; an empty list is in
  // that state too.
  const bool atSentinel = list.position >= list.paths.size();
  // With five files, position 4 is the last, since 4 + 1 equals 5, and next is off. At position 5
  // next is off as well, while previous stays on.
  const bool nextEnabled = !atSentinel && list.position + 1 != list.paths.size();
  const bool previousEnabled = !(list.paths.empty() || list.position == 0);
  const bool hasPath = !GetPath().IsEmpty();
  // Returns true whatever the state, so a case can set a disabled item and report the id as known
  // in one statement.
  auto enable = [&](bool on) {
    modifier.Enable(on);
    return true;
  };
  switch (id) {
    case 1098: return enable(IsModified());
    case 1100: case 1099: case 3008: case 1086: case 1097: return enable(true);
    case 1092: case 33066: return enable(nextEnabled);
    case 1096: case 33065: return enable(previousEnabled);
    case 1089: return enable(hasPath);
    case 3068: case 3069: return enable(hasPath && CanRun(id));
    case 1254: return enable(CanRun(id));
    case 3031: case 3033:
      // The mark is cleared along with disabling, so a grey item does not keep the mark of an
      // earlier path.
      if (m_pathPoints.empty() || !CanRun(id)) {
        modifier.Enable(false);
        modifier.CheckRadio(false);
        return true;
      }
      modifier.Enable(true);
      // A mixed selection reports -1, which matches neither 0 nor 1, so neither item is marked.
      modifier.CheckRadio(g_commandHooks && g_commandHooks->GetSelectedPointKind() == (id == 3031 ? 0 : 1));
      return true;
    case 3035:
      if (m_pathPoints.empty() || !CanRun(id)) {
        modifier.Enable(false);
        modifier.Check(false);
        return true;
      }
      modifier.Enable(true);
      modifier.Check(g_commandHooks && g_commandHooks->AreSelectedSubPathsClosed());
      return true;
    case 41110: case 41293: case 41299: {
      // Without hooks the rectangle is all zeros, the same value that stands for no crop, so both
      // cases disable the commands.
      const cRect crop = g_commandHooks ? g_commandHooks->GetCropRect() : cRect{};
      return enable(!(crop == cRect{}) && CanRun(id));
    }
    case 1085: return enable(m_history.CanUndo());
    case 1080: return enable(m_history.GetRedoCount() != 0);
    case 1073: case 1079: return enable(true);
    // Matches Cut and DeleteCommand, which return at once under the crop tool.
    case 1074: case 1076: return enable(CurrentToolCommand() != kCropToolCommand);
    case kClipboardBitmapCommand: return enable(g_commandHooks && g_commandHooks->ClipboardHasBitmap());
    case 1169: case 1070: case 1171: return enable(true);
    // Softening has nothing to work on without a region.
    case 1173: return enable(m_region.HasData());
    case 1157: return enable(n >= 1);
    case 1156: return enable(n >= 1 && CanRun(id));
    case 1164:
      modifier.Enable(true);
      modifier.Check(IsQuickMaskMode());
      return true;
    case 1117: case 1122: return enable(GetImageCommandHooks() != nullptr);
    case 1119: return enable(CanRun(id));
    case 1118: {
      if (m_region.empty) return enable(false);
      // A region counts only where it overlaps the canvas: one starting at x 820 on an 800 wide
      // canvas leaves nothing to crop to. The clipping changes this local rectangle, not the
      // region.
      cRect rect = m_region.PlacedBounds();
      RectIntersectInPlace(rect, cRect{0, 0, m_scene->width, m_scene->height});
      return enable(!RectIsEmpty(rect));
    }
    case 3059: return enable(m_scene->exifInfo != nullptr);
    case 1120: case 1121: case 1123: case 1125: case 1126: case 1124: return enable(true);
    case 1139: case 1140: case 1153: case 1154: case 1155: {
      // The order matters: floating pixels can be turned without a current object, a region needs
      // one, and only when neither exists does the batch tool's rule apply.
      if (!m_floating.IsEmpty()) return enable(true);
      if (!m_region.empty) return enable(current != nullptr);
      if (g_commandHooks && g_commandHooks->IsBatchSelectTool()) return enable(current && !background);
      return enable(true);
    }
    case 1158: return enable(HasTransformedSelection());
    case 1143: case 1144: return enable(true);
    case 1141: return enable(n >= 1 && CanGroupSelection(*this));
    case 1105: return enable(CanAddEmptyGroup(*this));
    case 1137: case 33202: return enable(n >= 1);
    case 1159:
      // A group anywhere in the selection is enough; it need not be the current object.
      return enable(std::any_of(m_selection.begin(), m_selection.end(),
                                [](const cMvObject* o) { return dynamic_cast<const cMvGroup*>(o) != nullptr; }));
    case 1142: return enable(current && !background);
    case 1145: case 1146: {
      // The brush library and the clip folders take what they make.
      if (!current || !CanRun(id)) return enable(false);
      const cRect bounds = current->GetBounds(true);
      // An object with no width or no height has no area to make a brush or clip from.
      return enable(bounds.right != bounds.left && bounds.bottom != bounds.top);
    }
    case 1134: case 1147: case 1149: case 1151: return enable(n >= 1);
    // A single background has nothing to merge down, but two or more selected objects qualify even
    // when the background is the current one.
    case 1150: return enable(n >= 2 || (n == 1 && !background));
    case 1138: {
      const std::size_t top = m_scene->root.children.size();
      // Counts top-level objects only. A background alone is already flat, so one child is too few
      // with a background and enough without one.
      return enable(m_scene->GetBackground() ? top > 1 : top >= 1);
    }
    case 1148: return enable(m_scene->sceneStyle.HasItems());
    case 1135: case 1136: return enable(graphic && graphic->layerStyle.HasItems());
    case 1152: {
      Style::cStyle style;
      // Reads the same styles that command 1152 would paste, so the item is enabled exactly when
      // OnCommand would paste something.
      GetClipboardStyleList(InternalClipboard(), style);
      return enable(style.HasItems());
    }
    // A graphic holds at most one mask here: adding needs the mask to be absent, while the next
    // three commands need it present.
    case 1127: return enable(graphic && !graphic->layerMask && !background);
    case 1128: case 1129: return enable(graphic && graphic->layerMask);
    case 1130:
      if (!graphic || !graphic->layerMask) return enable(false);
      modifier.Enable(true);
      modifier.Check(graphic->layerMaskEnabled != 0);
      return true;
    case 1274: case 1275: case 1276: case 1277: return enable(!background && n >= 1);
    case 203: case 208: case 209: case 214: case 215: case 217: case 303: return enable(n >= 1 && !background);
    case 1192: case 1193: case 1131: case 1132: case 1133: return enable(n >= 2);
    default: break;
  }
  if (BlendModeOfCommand(id) >= 0) {
    // The mark comes from the current object alone, even with several selected, so that object
    // must be a graphic.
    if (n == 0 || !graphic) return enable(false);
    modifier.Enable(true);
    bool marked = false;
    // Both id and mode must match, so a graphic with mode 3 marks item 1025 and leaves the other
    // table items unmarked.
    for (const cMvBlendCommand& entry : kBlendCommandTable)
      if (entry.commandId == id && entry.mode == graphic->blendMode) marked = true;
    modifier.CheckRadio(marked);
    return true;
  }
  // Filters need at least one selected object. With nothing selected the id is still claimed, and
  // its item is disabled.
  if (g_commandHooks && g_commandHooks->FindFilterRecord(id) >= 0) return enable(n >= 1);
  return false;
}
