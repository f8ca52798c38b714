/*
 * Paints two kinds of fill into the document's stroke picture and commits it over the whole
 * canvas. The flood fill does all its work at the press. The gradation fill keeps a drag in
 * m_drag: the press sets its start, moves and the Shift key set its end through SetEnd, and only
 * the release paints. Both blank the stroke picture first, commit it as a named action and then
 * tell the views. The settings functions keep the options between sessions in the tool block they
 * are given.
 */
#include "editor/tools/fill_tools.h"

#include <cstdlib>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

// Shift comes as a key code in key messages but as a flag bit in mouse messages, hence a constant
// for each.
constexpr std::uint32_t kKeyShift = 16;
constexpr std::uint32_t kMkShift = 0x4, kMkControl = 0x8;
constexpr std::uint32_t kHintsPainted = MvHint::kPixels | MvHint::kContent;  // 0x404

// Without a language table the action's name is empty, and the fill is still committed.
const char16_t* Text(std::int32_t id) { return g_language ? GetUIText(id) : u""; }

// The whole canvas, which both fills merge.
cRect CanvasRect(cMvDoc& document) {
  return {0, 0, document.GetScene().width, document.GetScene().height};
}

}  // namespace

std::uint32_t CurrentPaintColor(const cMvDoc& document) {
  const cToolColors& colors = ToolColors();
  return document.IsQuickMaskMode() ? colors.quickMask[0] : colors.color[0];
}

// --- flood fill ---

std::int32_t cFloodFillTool::GetCommandId() const { return ID_TOOL_FLOOD_FILL; }

bool cFloodFillTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !CanPaintCurrentImage()) return true;
  if (cMvDocHost* host = GetDocHost()) host->BeginWaitCursor();
  Morlaven::cMvPicture* target = m_doc->GetPaintTarget(true);
  if (target) {
    cPoint seed = point;
    // The target's picture is filled in canvas terms, so the client point is mapped first; without
    // a view it is taken as a canvas point already.
    if (m_view) m_view->GetToolMapping().MapPoint(seed, point, false);
    Painter::cPicture& stroke = m_doc->GetStrokePicture();
    if (!stroke.IsEmpty()) {
      // The commit covers the whole canvas, so anything left in the shared picture by earlier work
      // would be merged along with the fill.
      stroke.Fill(0);
      stroke.FloodFill(target->transform.position, target->picture, seed, CurrentPaintColor(*m_doc), m_tolerance);
      if (m_view) m_view->InvalidateToolWindow(nullptr, false);
      m_doc->CommitStroke(CanvasRect(*m_doc), Text(IDS_ACTION_FLOOD_FILL), m_blendMode, 255, true);
      m_doc->UpdateAllViews(nullptr, kHintsPainted, nullptr);
    }
  }
  if (cMvDocHost* host = GetDocHost()) host->EndWaitCursor();
  return true;
}

bool cFloodFillTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(kCursor);
  return true;
}

// --- gradation fill ---

std::int32_t cGradationFillTool::GetCommandId() const { return ID_TOOL_GRADATION_FILL; }

bool cGradationFillTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(kCursor);
  return true;
}

// Shift compares the two distances. An offset of (30, 100) has 30 below half of 100, so dx becomes
// 0 and the line is vertical; (60, 100) is past the half, so dx grows to 100 and the line is
// diagonal. The longer side and the signs are kept, and equal sides are a diagonal already.
void cGradationFillTool::SetEnd(cPoint pointer, bool constrain) {
  std::int32_t dx = pointer.x - m_drag.start.x, dy = pointer.y - m_drag.start.y;
  if (constrain) {
    const std::int32_t ax = std::abs(dx), ay = std::abs(dy);
    if (ax < ay) dx = ax < ay / 2 ? 0 : (dx < 0 ? -ay : ay);
    else if (ay < ax) dy = ay < ax / 2 ? 0 : (dy < 0 ? -ax : ax);
  }
  const cPoint old = m_drag.current;
  m_drag.current = {m_drag.start.x + dx, m_drag.start.y + dy};
  // The rectangle spans the start, the previous end and the new one, so a single invalidation both
  // erases the old line and shows the new.
  cRect area{std::min({m_drag.start.x, old.x, m_drag.current.x}), std::min({m_drag.start.y, old.y, m_drag.current.y}),
             std::max({m_drag.start.x, old.x, m_drag.current.x}), std::max({m_drag.start.y, old.y, m_drag.current.y})};
  if (m_view) InvalidateRects(area, {}, false);
}

cPoint cGradationFillTool::MapAndSnap(const cPoint& client, std::uint32_t keys) const {
  cPoint p = client;
  if (!m_view) return p;
  m_view->GetToolMapping().MapPoint(p, client, true);
  // Ctrl holds the point where the pointer is.
  return (keys & kMkControl) ? p : m_view->SnapToolPoint(p);
}

bool cGradationFillTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !CanPaintCurrentImage()) return true;
  const cPoint p = MapAndSnap(point, keys);
  // Asked for only to learn whether there is something to paint on: with no target the drag never
  // becomes active, and the release then does nothing.
  if (!m_doc->GetPaintTarget(true)) return true;
  m_drag.active = 1;
  m_drag.start = m_drag.current = p;
  m_drag.moved = 0;
  // Runs for as long as the drag; OnLButtonUp stops it.
  if (m_view) m_view->SetToolTimer(kAutoScrollTimer, 100);
  return true;
}

bool cGradationFillTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  const cPoint p = MapAndSnap(point, keys);
  // With no drag going on, the pointer is just tracked, and nothing is invalidated.
  if (!m_drag.active) {
    if (p != m_drag.current) m_drag.moved = 1;
    m_drag.current = p;
    return true;
  }
  m_drag.moved = 1;
  SetEnd(p, keys & kMkShift);
  return true;
}

bool cGradationFillTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_drag.active || !m_doc) return true;
  if (cMvDocHost* host = GetDocHost()) host->BeginWaitCursor();
  m_fill.BeginPoint = m_drag.start;
  // The end is the one SetEnd left last, not the release's own point, so a Shift constraint in
  // force at the release holds in the painted result.
  m_fill.EndPoint = m_drag.current;
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  if (!stroke.IsEmpty()) {
    stroke.Fill(0);
    m_fill.FillPicture(stroke, 255);
    m_doc->CommitStroke(CanvasRect(*m_doc), Text(IDS_ACTION_GRADATION_FILL), m_blendMode, m_opacity, false);
    // The gradation is in the target by now; blanking the picture keeps it from lingering in the
    // shared stroke picture.
    stroke.Fill(0);
    m_doc->UpdateAllViews(nullptr, kHintsPainted, nullptr);
  }
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  m_drag.active = 0;
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
  if (cMvDocHost* host = GetDocHost()) host->EndWaitCursor();
  return true;
}

bool cGradationFillTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != kKeyShift) return cTool::OnKeyDown(key, repeat, flags);
  // Shift pressed while the mouse rests sends no move, so the end is worked out again here from
  // the cursor's position.
  if (m_drag.active && m_view) {
    cPoint p;
    m_view->GetToolMapping().MapPoint(p, m_view->GetToolCursorPos(), true);
    SetEnd(p, true);
  }
  return true;
}

bool cGradationFillTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != kKeyShift) return cTool::OnKeyUp(key, repeat, flags);
  // Letting Shift go frees the end at once, in the same way as the press of the key bound it.
  if (m_drag.active && m_view) {
    cPoint p;
    m_view->GetToolMapping().MapPoint(p, m_view->GetToolCursorPos(), true);
    SetEnd(p, false);
  }
  return true;
}

void SetGradationFillPreset(cGradationFillTool& tool, const Painter::cGradationFill& preset) {
  // The type and both points are set aside and put back, so they stay the tool's own whatever
  // Assign takes from the preset.
  const std::int32_t type = tool.m_fill.Type;
  const cPoint begin = tool.m_fill.BeginPoint, end = tool.m_fill.EndPoint;
  tool.m_fill.Assign(preset);
  tool.m_fill.Type = type;
  tool.m_fill.BeginPoint = begin;
  tool.m_fill.EndPoint = end;
}

// --- settings ---

void cFloodFillTool::ReadSettings(const ToolSettings::Node& toolBlock) {
  // The largest sum of four channel differences is 4 x 255.
  ToolSettings::ReadInt(&toolBlock, u"FloodFillTolerance", 0, 1020, m_tolerance);
}

void cFloodFillTool::WriteSettings(ToolSettings::Node& toolBlock) const {
  ToolSettings::WriteInt(toolBlock, u"FloodFillTolerance", m_tolerance);
}

void cGradationFillTool::ReadSettings(const ToolSettings::Node& toolBlock) {
  using namespace ToolSettings;
  const Node* block = toolBlock.FindChild(u"Gradation");
  // Settings without the block leave every member at its present value.
  if (!block) return;
  ReadInt(block, u"BlendingMode", 0, 30, m_blendMode);
  // Read through a 32-bit variable; the range 0 to 255 makes the narrowing back to a byte
  // lossless.
  std::int32_t opacity = m_opacity;
  if (ReadInt(block, u"Opacity", 0, 255, opacity)) m_opacity = std::uint8_t(opacity);
  std::int32_t type = m_fill.Type;
  // The enumerators Linear and Angle are used as the ends of the valid range, so a new type has to
  // lie between them to be read back.
  if (ReadInt(block, u"GradationType", Painter::cGradationFill::Linear, Painter::cGradationFill::Angle, type))
    m_fill.Type = type;
}

void cGradationFillTool::WriteSettings(ToolSettings::Node& toolBlock) const {
  using namespace ToolSettings;
  Node& block = SubBlock(toolBlock, u"Gradation");
  WriteInt(block, u"BlendingMode", m_blendMode);
  WriteInt(block, u"Opacity", m_opacity);
  WriteInt(block, u"GradationType", m_fill.Type);
}

void InstallFillTools() {
  RegisterToolMaker(ToolKind::FloodFill, [] { return std::make_unique<cFloodFillTool>(); });
  RegisterToolMaker(ToolKind::GradationFill, [] { return std::make_unique<cGradationFillTool>(); });
}
