/*
 * One set of exchange functions serves loading and saving, with the direction set by the
 * accessor's mode. Values mostly pass through local copies, so that a number out of range can be
 * clamped or dropped before it reaches a tool. Reading binds the accessor to the kept block
 * itself; writing fills an empty document first and then merges it over the kept block. Some shape
 * values also live in the shared ToolVariants and have to be set in both places.
 */
#include "editor/tools/paint_tool_settings.h"

#include <algorithm>
#include <cmath>

#include "editor/tools/paint_tools.h"

namespace {

using Node = cDataAccessor::cNode;
using AslNode = AS::cLanguage::cNode;

// The brush keys' ranges are the frame's own "[" / "]" limits.
constexpr std::int32_t kMinSize = 1, kMaxSize = 1000, kMaxSoftness = 100;
constexpr std::int32_t kEnhanceDistance = 25;

// The node works on a copy, and the tool's value changes only after a successful read, clamped: a
// stored Diameter of 5000 arrives as 1000. A write leaves the tool's value untouched.
void Int(Node& node, const char16_t* name, std::int32_t& value, std::int32_t low, std::int32_t high) {
  std::int32_t v = value;
  if (node.ExchangeInt(name, v) && node.IsReading()) value = std::clamp(v, low, high);
}

// Every 32-bit value is a possible colour, so there is no range to check.
void Color(Node& node, const char16_t* name, std::uint32_t& value) { node.ExchangeUInt(name, value); }

// Colour, diameter and softness of a brush.
void BrushKeys(Node& node, Morlaven::cImageBrush& brush) {
  Color(node, u"Color", brush.Color);
  Int(node, u"Diameter", brush.Diameter, kMinSize, kMaxSize);
  Int(node, u"SoftnessPercent", brush.SoftnessPercent, 0, kMaxSoftness);
}

void Spray(Node& node, cSprayTool& tool) {
  Color(node, u"Color", tool.spray.color);
  Int(node, u"Diameter", tool.spray.size, kMinSize, kMaxSize);
  Int(node, u"SoftnessPercent", tool.spray.softness, 0, kMaxSoftness);
  // The tool keeps this flag as a number, so it travels as a bool and comes back as 0 or 1.
  bool subPixel = tool.spray.subPixel != 0;
  if (node.ExchangeBool(u"Antialiasing", subPixel)) tool.spray.subPixel = subPixel ? 1 : 0;
}

void Clone(Node& node, cCloneBrushTool& tool) {
  node.ExchangeBool(u"Advanced", tool.advanced);
  BrushKeys(node, tool.Brush());
  Int(node, u"Distance", tool.Brush().Distance, kMinSize, kMaxSize);
}

// Accepted caps form two runs with a gap from 4 to 15, so a clamp could not do this check.
bool IsCap(std::int32_t cap) { return (cap >= 0 && cap <= 3) || (cap >= 16 && cap <= 22); }

void Shape(Node& node, cShapeTool& tool) {
  Morlaven::cMvStockShape& shape = tool.shapeTemplate;
  cToolVariants& variants = ToolVariants();
  node.ExchangeBool(u"ObjectMode", tool.objectMode);
  std::int32_t kind = variants.shapeKind;
  // An unknown kind is dropped, not clamped, since the nearest number would be a different shape.
  // A good one goes to the template and the shared variants together, which keeps the two in step.
  if (node.ExchangeInt(u"Shape", kind) && node.IsReading() && kind >= 0 && kind <= 5)
    variants.shapeKind = shape.shapeKind = kind;
  bool stroked = shape.strokeEnabled != 0, filled = shape.fillEnabled != 0;
  if (node.ExchangeBool(u"Stroked", stroked)) shape.strokeEnabled = stroked ? 1 : 0;
  if (node.ExchangeBool(u"Filled", filled)) shape.fillEnabled = filled ? 1 : 0;
  if (Node* rect = node.GetChild(u"Rect")) {
    cPointF roundness = shape.cornerRadius;
    // The pair is taken or dropped as a whole, so one bad coordinate keeps both old radii.
    // Infinity would pass the test against 0, hence the check for finite values.
    if (rect->ExchangePoint(u"Roundness", roundness) && std::isfinite(roundness.x) && std::isfinite(roundness.y) &&
        roundness.x >= 0 && roundness.y >= 0)
      shape.cornerRadius = roundness;
  }
  if (Node* polygon = node.GetChild(u"Polygon")) {
    std::int32_t corners = tool.polygonSides;
    // The count is clamped to 3 to 1000, so a stored 2 becomes a triangle, and it is set in the
    // tool and the shared variants alike.
    if (polygon->ExchangeInt(u"CornerCount", corners) && polygon->IsReading())
      tool.polygonSides = variants.polygonCorners = std::clamp(corners, 3, kMaxSize);
    float spoke = shape.innerRatio;
    // A rate outside 0 to 1 keeps the old one; NaN fails both comparisons and is dropped as well.
    if (polygon->ExchangeFloat(u"SpokeRate", spoke) && spoke >= 0.0f && spoke <= 1.0f) shape.innerRatio = spoke;
  }
  if (Node* fill = node.GetChild(u"Fill")) Color(*fill, u"Color", shape.fill.color);
  if (Node* stroke = node.GetChild(u"Stroke")) {
    Color(*stroke, u"Color", shape.stroke.color);
    float width = shape.stroke.width;
    if (stroke->ExchangeFloat(u"Width", width) && width >= 0.0f && width <= float(kMaxSize))
      shape.stroke.width = width;
    std::int32_t join = shape.stroke.join, cap = shape.stroke.startCap;
    if (stroke->ExchangeInt(u"Join", join) && join >= 0 && join <= 2) shape.stroke.join = join;
    // One key stands for both ends of the stroke: the start cap is the value offered to the node,
    // and an accepted cap is set on both.
    if (stroke->ExchangeInt(u"Cap", cap) && IsCap(cap)) shape.stroke.startCap = shape.stroke.endCap = cap;
  }
}

// Leaves of from go over the same-named nodes of to; sub-blocks are merged.
void MergeInto(const AslNode& from, AslNode& to) {
  // A kept block with Diameter 7 and Other 1, merged with a written Diameter 9, ends up with
  // Diameter 9 and Other 1. Nothing is ever removed from the target.
  for (std::size_t i = 0; i < from.GetChildCount(); ++i) {
    const AslNode& child = *from.GetChild(i);
    AslNode* target = to.FindChild(child.GetName().c_str());
    if (!target) target = to.AddNamedChild(child.GetName().c_str());
    switch (child.GetType()) {
      case AslNode::Integer: target->SetInteger(child.GetInteger()); break;
      case AslNode::Real: target->SetReal(child.GetReal()); break;
      case AslNode::Boolean: target->SetBool(child.GetBool()); break;
      case AslNode::String: target->SetString(child.GetString()); break;
      // A node of another type, such as a sub-block, has no value copied here; its children are
      // carried over by the recursive call below.
      default: break;
    }
    MergeInto(child, *target);
  }
}

}  // namespace

void ExchangePaintToolSettings(Node& toolBlock, const cPaintToolSet& tools) {
  const bool reading = toolBlock.IsReading();
  if (tools.spray)
    if (Node* node = toolBlock.GetChild(u"Spray")) Spray(*node, *tools.spray);
  if (tools.clone)
    if (Node* node = toolBlock.GetChild(u"Clone")) {
      Clone(*node, *tools.clone);
      if (reading) tools.clone->RebuildTips();
    }
  if (tools.restore)
    if (Node* node = toolBlock.GetChild(u"Restore")) {
      BrushKeys(*node, tools.restore->Brush());
      if (reading) tools.restore->RebuildTips();
    }
  if (tools.enhance) {
    if (Node* node = toolBlock.GetChild(u"Enhance")) {
      BrushKeys(*node, tools.enhance->Brush());
      if (reading) tools.enhance->RebuildTips();
    }
    // This stands outside the node check, so the distance is set even when the block has no
    // Enhance node.
    tools.enhance->Brush().Distance = kEnhanceDistance;
  }
  if (tools.shape)
    if (Node* node = toolBlock.GetChild(u"Shape")) Shape(*node, *tools.shape);
}

void ReadPaintToolSettings(const AS::cLanguage& toolBlock, const cPaintToolSet& tools) {
  cLanguageAccessor accessor;
  accessor.Bind(const_cast<AS::cLanguage&>(toolBlock));  // read mode never writes
  accessor.SetMode(cDataAccessor::Read);
  ExchangePaintToolSettings(*accessor.GetRoot(), tools);
}

void WritePaintToolSettings(AS::cLanguage& toolBlock, const cPaintToolSet& tools) {
  // Writing goes to an empty document first, so that only the tools' own keys are in it when it is
  // merged.
  AS::cLanguage written;
  {
    cLanguageAccessor accessor;
    accessor.Bind(written);
    accessor.SetMode(cDataAccessor::Write);
    ExchangePaintToolSettings(*accessor.GetRoot(), tools);
  }
  // The merge comes after the inner scope, when the accessor bound to the new document is gone.
  MergeInto(written.GetRoot(), toolBlock.GetRoot());
}
