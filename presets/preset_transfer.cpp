/*
 * Carries settings between the preset lists and whatever the user is working with. Each transfer
 * class handles one kind of preset in three directions: adding copies the current tool's or
 * selection's settings into a new preset, replacing overwrites an existing one, and applying sends
 * a preset back to the tool settings, the selected style item or the selected objects. What can be
 * read or changed depends on the current tool, which is asked of the host at each call. Where an
 * undo backup is recorded it is created before the first change, and the host or the document's
 * views are told once the change is done.
 */
#include "presets/preset_transfer.h"

#include <memory>

#include "document/path.h"
#include "document/styles/fill_items.h"
#include "editor/actions/object_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "settings/brush_settings.h"

using Container::cWideString;
using Morlaven::cImageBrush;
using Morlaven::cMvPath;
using Morlaven::cMvShape;
using Morlaven::cMvStockShape;

namespace PresetTransfer {

// Copies the whole style and then puts the target's colour and width back, so a field added to the
// stroke style later is carried over without a change here. A red outline 3 wide that takes a blue
// preset 10 wide stays red and 3 wide but gets the preset's joins and caps.
void CopyOutlinePart(Painter::cStrokeStyle& to, const Painter::cStrokeStyle& from) {
  const std::uint32_t color = to.color;
  const float width = to.width;
  to = from;
  to.color = color;
  to.width = width;
}

namespace {

// The tools for which the host is asked for a brush when a preset is added or replaced.
bool IsBrushTool(std::int32_t tool) {
  return tool == ID_TOOL_BRUSH || tool == ID_TOOL_CLONE_BRUSH || tool == ID_TOOL_ERASER;
}

// A shape takes "Stroked" and the outline part; a path also "Filled" (the fill's
// settings but its colour: a solid fill has no other).
void TakeOutline(cMvShape& shape, const cMvShape& preset, bool filled) {
  shape.strokeEnabled = preset.strokeEnabled;
  CopyOutlinePart(shape.stroke, preset.stroke);
  // The caller decides about the fill flag. It is passed as true for paths, and by cShapeTransfer
  // for stock shapes too; the fill's colour stays the shape's own in either case.
  if (filled) shape.fillEnabled = preset.fillEnabled;
}

// Rebuilds a changed shape and puts its old and new bounds, limited to the canvas, into
// the dirty rectangle.
void Rebuild(cMvDoc& document, cMvShape& shape, const cRect& before) {
  // The caller must have taken the old bounds before changing the shape, as they cannot be found
  // afterwards. The new ones are measured only after the outline and the picture have been
  // rebuilt.
  shape.BuildOutline();
  shape.RenderShape();
  const cRect after = shape.GetBounds(true);
  const cPoint canvas{document.GetScene().width, document.GetScene().height};
  // Both rectangles are needed: the old one clears what the shape no longer covers, the new one
  // draws what it now does. On a canvas 800 wide, a span of -20..100 becomes 0..100, while
  // 810..900 becomes 810..800, which is empty and is dropped.
  for (cRect r : {before, after}) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, canvas.x);
    r.bottom = std::min(r.bottom, canvas.y);
    if (r.right > r.left && r.bottom > r.top) document.AddDirtyRect(r);
  }
}

cMvShape* LastSelectedShape(cMvDoc* document) {
  // Only the last selected object counts. If it is not a shape the result is null, even when
  // shapes were selected before it. A non-null result also proves that the document exists, which
  // the callers rely on.
  if (!document || document->GetSelection().empty()) return nullptr;
  return dynamic_cast<cMvShape*>(document->GetSelection().back());
}

// ---- brushes

class cBrushTransfer : public tPresetTransfer<cImageBrush> {
 public:
  explicit cBrushTransfer(cPresetTransferHost& host) : m_host(host) {}

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    // Without a brush tool in hand there is nothing to copy, and the list stays unchanged.
    const std::int32_t tool = m_host.CurrentTool();
    cImageBrush* source = IsBrushTool(tool) ? m_host.ToolBrush(tool) : nullptr;
    if (!source) return false;
    auto preset = std::make_unique<cImageBrush>();
    CopyBrushSettings(*preset, *source);
    preset->BrushName = name;
    items.push_back(std::move(preset));
    return true;
  }
  // With another tool in hand this only renames the preset and still succeeds; the brush settings
  // are replaced only when a brush tool supplies them.
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<cImageBrush>& item, const cWideString& name) override {
    if (!item) return false;
    item->BrushName = name;
    const std::int32_t tool = m_host.CurrentTool();
    if (cImageBrush* source = IsBrushTool(tool) ? m_host.ToolBrush(tool) : nullptr) {
      CopyBrushSettings(*item, *source);
      // Set again after the copy, so the given name holds whatever the copied settings brought
      // with them.
      item->BrushName = name;
    }
    return true;
  }
  bool ApplyToCurrentTool(cPresetSetCore&, cImageBrush& preset) override {
    const std::int32_t current = m_host.CurrentTool();
    // The clone brush and the eraser take the preset themselves. With any other tool it goes to
    // the ordinary brush, even if that is not the tool in hand.
    const std::int32_t tool =
        current == ID_TOOL_CLONE_BRUSH || current == ID_TOOL_ERASER ? current : ID_TOOL_BRUSH;
    cImageBrush* brush = m_host.ToolBrush(tool);
    if (!brush) return false;
    if (tool == ID_TOOL_CLONE_BRUSH) {
      CopyBrushSettings(*brush, preset);
    } else {
      // Brush and eraser keep their own colour and diameter, so choosing a preset changes the
      // character of the stroke but not its size: a brush of 40 stays at 40 under a preset of 200.
      // The clone brush above takes the copied settings as they are.
      const std::uint32_t color = brush->Color;
      const std::int32_t diameter = brush->Diameter;
      CopyBrushSettings(*brush, preset);
      brush->Color = color;
      brush->Diameter = diameter;
      if (tool == ID_TOOL_ERASER) {
        // The eraser ends with both flags off, whatever the preset holds.
        brush->ColorEnable = 0;
        brush->KeepColor = 0;
      }
    }
    // Passes the tool whose brush was changed, which may differ from the current one.
    m_host.BrushChanged(tool);
    return true;
  }

 private:
  // Held by reference and not owned: the host must outlive the transfer. The same goes for the
  // other transfer classes.
  cPresetTransferHost& m_host;
};

// ---- gradations

class cGradationTransfer : public tPresetTransfer<Painter::cGradationFill> {
 public:
  explicit cGradationTransfer(cPresetTransferHost& host) : m_host(host) {}

  // The gradation of a gradation-fill item or of an outline's gradation fill (kind 1).
  static Painter::cGradationFill* GradationOf(Style::cStyle::cItem* item, bool& outline) {
    // Set first, so the flag is valid on each way out. A null item is allowed, since dynamic_cast
    // of a null pointer gives null, and ends in the null result. The returned gradation lies
    // inside the item, so changing it changes the item, and it must not be kept longer than the
    // item.
    outline = false;
    if (auto* fill = dynamic_cast<Style::cStyle::cGradationFillStyle*>(item)) return &fill->gradationFill;
    if (auto* line = dynamic_cast<Style::cStyle::cOutline*>(item); line && line->fillKind == 1) {
      outline = true;
      return &line->gradationFill.gradationFill;
    }
    return nullptr;
  }

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    const std::int32_t tool = m_host.CurrentTool();
    const Painter::cGradationFill* source = nullptr;
    // The gradation tool supplies its own settings. The select and style tools supply the selected
    // style item's gradation, but only while the style list is visible. In other cases there is no
    // source and nothing is added.
    if (tool == ID_TOOL_GRADATION_FILL) {
      source = m_host.GradationFillSettings();
    } else if ((tool == ID_TOOL_SELECT || tool == ID_TOOL_STYLE) && m_host.StyleListVisible()) {
      bool outline = false;
      source = GradationOf(m_host.SelectedStyleItem(), outline);
    }
    if (!source) return false;
    auto preset = std::make_unique<Painter::cGradationFill>();
    preset->Assign(*source);
    preset->Name = name;
    items.push_back(std::move(preset));
    return true;
  }
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<Painter::cGradationFill>& item, const cWideString& name) override {
    // Narrower than adding: only the gradation tool's settings can replace a preset, not a
    // selected style item.
    if (!item || m_host.CurrentTool() != ID_TOOL_GRADATION_FILL) return false;
    const Painter::cGradationFill* settings = m_host.GradationFillSettings();
    if (!settings) return false;
    item->gradation = settings->gradation;  // stops only: type and geometry stay
    item->Name = name;
    return true;
  }
  bool ApplyToCurrentTool(cPresetSetCore&, Painter::cGradationFill& preset) override {
    const std::int32_t tool = m_host.CurrentTool();
    // The tool in hand decides the target: the gradation tool's settings, the gradient map while
    // the filter list is the tool, or else the selected style item.
    if (tool == ID_TOOL_GRADATION_FILL) {
      m_host.SetGradationFillPreset(preset);
      return true;
    }
    if (tool == ID_FILTER_LIST) return m_host.SetGradientMapGradation(preset);
    Style::cStyle::cItem* item = m_host.SelectedStyleItem();
    bool outline = false;
    Painter::cGradationFill* target = GradationOf(item, outline);
    if (!target) return false;
    // Type is kept across the assignment, which would otherwise overwrite it: the item takes the
    // preset's other settings but stays the type of gradation it was.
    const std::int32_t type = target->Type;
    target->Assign(preset);
    target->Type = type;
    // The item is not null here, because GradationOf finds a target only inside a real item. The
    // code names the outline when the gradation belongs to one.
    m_host.ApplyStyleItemChange(*item, outline ? kOutlineCode : kGradationFillCode);
    return true;
  }

 private:
  cPresetTransferHost& m_host;
};

// ---- layer styles

class cStyleTransfer : public tPresetTransfer<Style::cStyle> {
 public:
  explicit cStyleTransfer(cPresetTransferHost& host) : m_host(host) {}

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    auto preset = std::make_unique<Style::cStyle>();
    // Without a style to copy, the preset is added as a default-constructed style, so adding a
    // style always succeeds.
    if (const Style::cStyle* source = m_host.StyleListStyle()) preset->Assign(*source);
    preset->previewPicture.Free();
    preset->name = name;
    items.push_back(std::move(preset));
    return true;
  }
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<Style::cStyle>& item, const cWideString& name) override {
    if (!item) return false;
    if (const Style::cStyle* source = m_host.StyleListStyle()) item->Assign(*source);
    // Freed whether or not a style was copied. A picture kept here could show a look the preset no
    // longer has.
    item->previewPicture.Free();
    item->name = name;
    return true;
  }
  bool ApplyToCurrentTool(cPresetSetCore& set, Style::cStyle& preset) override {
    cMvDoc* document = m_host.ActiveDocument();
    if (!document) return false;
    const char16_t* label = GetUIText(IDS_ACTION_STYLE);
    // An empty selection means the scene's own style is the target; otherwise the preset goes to
    // each selected graphic.
    if (document->GetSelection().empty()) {
      // Built before the assignment because it is given only the document: whatever it reads from
      // there has to be the old style still.
      document->AddActionMerged(std::make_unique<cMvSceneStyleBackupAction>(*document), label);
      document->GetScene().sceneStyle.Assign(preset);
      document->SetDirtyToCanvas();
      m_host.ShowSceneStyle();
    } else {
      // One action covers the whole selection, so it must be added before the loop changes the
      // first object.
      document->AddActionMerged(std::make_unique<cMvObjectStyleBackupAction>(*document, document->GetSelection()),
                                label);
      for (Morlaven::cMvObject* object : document->GetSelection()) {
        auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object);
        // Selected objects that are not graphics have no layer style and are passed over.
        if (!graphic) continue;
        // The bounds can change with the style, so they are marked before and after. The first
        // call covers what the old style painted, the second what the new one will.
        document->AddDirtyRect(graphic->GetBounds(true));
        // Emptied first, so that no item of the old style can remain beside the preset's.
        graphic->layerStyle.items.clear();
        graphic->layerStyle.Assign(preset);
        graphic->MarkStyleDirty();
        document->AddDirtyRect(graphic->GetBounds(true));
      }
    }
    document->UpdateAllViews(reinterpret_cast<Pattern::cView*>(set.window), kStyleHint, nullptr);
    return true;
  }

 private:
  cPresetTransferHost& m_host;
};

// ---- frames

class cFrameTransfer : public tPresetTransfer<Style::cStyle::cFrame> {
 public:
  explicit cFrameTransfer(cPresetTransferHost& host) : m_host(host) {}

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    if (m_host.CurrentTool() != ID_TOOL_STYLE) return false;
    const Style::cStyle::cFrame* source = m_host.StyleToolFrame();
    // A frame without a source picture is not worth a preset and is refused like a missing one.
    if (!source || source->source.IsEmpty()) return false;
    auto preset = std::make_unique<Style::cStyle::cFrame>();
    preset->Assign(*source);
    preset->name = name;
    items.push_back(std::move(preset));
    return true;
  }
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<Style::cStyle::cFrame>& item, const cWideString& name) override {
    if (!item || m_host.CurrentTool() != ID_TOOL_STYLE) return false;
    const Style::cStyle::cFrame* source = m_host.StyleToolFrame();
    if (!source) return false;
    // The whole frame is copied, its name included, so the given name must be set after this line.
    item->Assign(*source);
    item->name = name;
    return true;
  }
  bool ApplyToCurrentTool(cPresetSetCore&, Style::cStyle::cFrame& preset) override {
    const std::int32_t tool = m_host.CurrentTool();
    // Frames can be applied with the select and style tools only. With either of them the result
    // is true, even when no frame item is selected and nothing changes.
    if (tool != ID_TOOL_SELECT && tool != ID_TOOL_STYLE) return false;
    Style::cStyle::cFrame frame;
    // Works on a copy, so neither the document opened from it nor the style item is handed the
    // preset itself.
    frame.Assign(preset);
    if (tool == ID_TOOL_STYLE) {
      if (m_host.StyleToolMode() == 1) {
        m_host.OpenTempFrameDocument(frame);
      } else if (auto* item = dynamic_cast<Style::cStyle::cFrame*>(m_host.SelectedStyleItem())) {
        item->Assign(frame);
        m_host.ApplyStyleItemChange(*item, kFrameCode);
      }
    }
    if (auto* item = dynamic_cast<Style::cStyle::cFrame*>(m_host.SelectedStyleItem())) {
      item->Assign(frame);
      m_host.FrameItemChanged(*item);
      m_host.ApplyStyleItemChange(*item, kFrameCode);
    }
    return true;
  }

 private:
  cPresetTransferHost& m_host;
};

// ---- paths and shapes

// Replace over a path or shape preset: the shape settings go into a stock shape; a slot
// holding a path gets a new stock shape under the same name, never stock-shape fields
// written into the path.
bool ReplaceFromShapeSettings(cPresetTransferHost& host, std::unique_ptr<cMvShape>& item, const cWideString& name) {
  const cMvStockShape* settings = host.ShapeSettings();
  // Checked before anything is touched, so on failure the slot keeps its old preset.
  if (!item || !settings) return false;
  if (auto* stock = dynamic_cast<cMvStockShape*>(item.get())) {
    *stock = *settings;
    // The assignment above copied the settings' own name as well, so the preset's name is set
    // after it.
    stock->name = name;
    return true;
  }
  auto replacement = std::make_unique<cMvStockShape>(*settings);
  replacement->name = name;
  // Destroys the path that was in the slot. Raw pointers to the old preset are invalid from here
  // on, whereas the branch above keeps the object and its address.
  item = std::move(replacement);
  return true;
}

class cPathTransfer : public tPresetTransfer<cMvShape> {
 public:
  explicit cPathTransfer(cPresetTransferHost& host) : m_host(host) {}

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    const std::int32_t tool = m_host.CurrentTool();
    // Only the path and line tools supply settings. With other tools nothing is added and the
    // result is still true, so the result does not tell whether the list grew.
    if (tool == ID_TOOL_PATH || tool == ID_TOOL_LINE)
      if (const cMvStockShape* settings = m_host.ShapeSettings()) {
        auto preset = std::make_unique<cMvStockShape>(*settings);
        preset->name = name;
        items.push_back(std::move(preset));
      }
    return true;
  }
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<cMvShape>& item, const cWideString& name) override {
    const std::int32_t tool = m_host.CurrentTool();
    // The tools must match those that can add a path preset; with any other the slot is left
    // alone.
    if (tool != ID_TOOL_PATH && tool != ID_TOOL_LINE) return false;
    return ReplaceFromShapeSettings(m_host, item, name);
  }
  bool ApplyToCurrentTool(cPresetSetCore&, cMvShape& item) override {
    // Only a stock shape can be applied from this set. A path held in the list is refused.
    auto* preset = dynamic_cast<cMvStockShape*>(&item);
    if (!preset) return false;
    const std::int32_t tool = m_host.CurrentTool();
    cMvDoc* document = m_host.ActiveDocument();
    if (tool == ID_TOOL_SELECT) {
      if (!document) return false;
      const char16_t* label = GetUIText(IDS_ACTION_SHAPE);
      // Two backups are taken, both before the loop: one of the attributes shapes have in common
      // and one of those of stock shapes. They share a label and the same selection.
      document->AddActionMerged(
          std::make_unique<cMvShapeAttrBackupAction>(*document, document->GetSelection(), kStockShapeAttrKind), label);
      document->AddAction(
          std::make_unique<cMvStockShapeAttrBackupAction>(*document, document->GetSelection(), kStockShapeAttrKind),
          label);
      document->SetModified(true);
      for (Morlaven::cMvObject* object : document->GetSelection()) {
        auto* shape = dynamic_cast<cMvShape*>(object);
        if (!shape) continue;
        // Taken before the change, because Rebuild has to repaint the area the old outline
        // covered.
        const cRect before = shape->GetBounds(true);
        // The cast is tested for each object, so in a mixed selection a path also takes the fill
        // flag while a stock shape takes only the outline part.
        TakeOutline(*shape, *preset, dynamic_cast<cMvPath*>(shape) != nullptr);
        Rebuild(*document, *shape, before);
      }
      document->UpdateAllViews(nullptr, kShapeHint, nullptr);
      return true;
    }
    // May be null. A selected shape can still be changed then, so each use below tests it.
    cMvStockShape* settings = m_host.ShapeSettings();
    bool changed = false;
    if (tool == ID_TOOL_LINE || tool == ID_TOOL_PATH) {
      if (settings) {
        // The tool's settings take the outline style but keep their colour and width, so the next
        // line or path follows the preset in the user's own colour.
        CopyOutlinePart(settings->stroke, preset->stroke);
      }
      if (tool == ID_TOOL_PATH)
        if (auto* path = dynamic_cast<cMvPath*>(LastSelectedShape(document))) {
          // The document is not tested here: LastSelectedShape gives null without one, so reaching
          // this line proves it exists.
          const cRect before = path->GetBounds(true);
          TakeOutline(*path, *preset, true);
          Rebuild(*document, *path, before);
          document->UpdateAllViews(nullptr, kShapeHint, nullptr);
          changed = true;
        }
    } else if (tool == ID_TOOL_SHAPE) {
      if (settings) CopyOutlinePart(settings->stroke, preset->stroke);
      // With the shape tool any kind of shape will do, not just a path, and its fill flag is left
      // as it is.
      if (cMvShape* shape = LastSelectedShape(document)) {
        const cRect before = shape->GetBounds(true);
        TakeOutline(*shape, *preset, false);
        Rebuild(*document, *shape, before);
        document->UpdateAllViews(nullptr, kShapeHint, nullptr);
        changed = true;
      }
    } else {
      return false;
    }
    // If a shape was changed, the update sent to the views has already announced it. If only the
    // settings changed, no view was told, so the stroke panel is refreshed directly.
    if (!changed) m_host.RefreshStrokePanel(kShapeHint);
    return true;
  }

 private:
  cPresetTransferHost& m_host;
};

class cShapeTransfer : public tPresetTransfer<cMvShape> {
 public:
  explicit cShapeTransfer(cPresetTransferHost& host) : m_host(host) {}

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    const std::int32_t tool = m_host.CurrentTool();
    std::unique_ptr<cMvShape> preset;
    if (tool == ID_TOOL_SHAPE) {
      if (const cMvStockShape* settings = m_host.ShapeSettings()) preset = std::make_unique<cMvStockShape>(*settings);
    } else if (tool == ID_TOOL_SELECT) {
      // Stock shapes and paths are copied as their own type, so a path stays a path in the list.
      // The pointer may be null: both casts then fail and nothing is added.
      cMvShape* last = LastSelectedShape(m_host.ActiveDocument());
      if (auto* stock = dynamic_cast<cMvStockShape*>(last))
        preset = std::make_unique<cMvStockShape>(*stock);
      else if (auto* path = dynamic_cast<cMvPath*>(last))
        preset = std::make_unique<cMvPath>(*path);
    }
    if (preset) {
      // The copy carries its source's name until this line replaces it.
      preset->name = name;
      items.push_back(std::move(preset));
    }
    return true;
  }
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<cMvShape>& item, const cWideString& name) override {
    // A selected shape can be added as a preset but cannot replace one; replacing works only from
    // the shape tool's settings.
    if (m_host.CurrentTool() != ID_TOOL_SHAPE) return false;
    return ReplaceFromShapeSettings(m_host, item, name);
  }
  bool ApplyToCurrentTool(cPresetSetCore&, cMvShape& item) override {
    const std::int32_t tool = m_host.CurrentTool();
    cMvDoc* document = m_host.ActiveDocument();
    // The type of the preset decides the way. A path preset changes only the selected paths and
    // never the tool's settings, which are those of a stock shape, so it is refused while the
    // shape tool is in hand.
    if (auto* pathPreset = dynamic_cast<cMvPath*>(&item)) {
      if (tool == ID_TOOL_SHAPE || !document) return false;
      document->AddActionMerged(
          std::make_unique<cMvShapeAttrBackupAction>(*document, document->GetSelection(), kStockShapeAttrKind),
          GetUIText(IDS_ACTION_PATH));
      // Stock shapes in the selection are skipped. The paths take flags and outline style only;
      // their points are not touched.
      for (Morlaven::cMvObject* object : document->GetSelection())
        if (auto* path = dynamic_cast<cMvPath*>(object)) {
          const cRect before = path->GetBounds(true);
          TakeOutline(*path, *pathPreset, true);
          Rebuild(*document, *path, before);
        }
      document->UpdateAllViews(nullptr, kShapeHint, nullptr);
      return true;
    }
    auto* preset = dynamic_cast<cMvStockShape*>(&item);
    if (!preset) return false;
    // With the shape tool in hand the selection is left alone and only the settings below change.
    // With another tool both change, or only the settings when no document is open.
    if (tool != ID_TOOL_SHAPE && document) {
      const char16_t* label = GetUIText(IDS_ACTION_SHAPE);
      document->AddActionMerged(
          std::make_unique<cMvShapeAttrBackupAction>(*document, document->GetSelection(), kStockShapeAttrKind), label);
      document->AddAction(
          std::make_unique<cMvStockShapeAttrBackupAction>(*document, document->GetSelection(), kStockShapeAttrKind),
          label);
      document->SetModified(true);
      for (Morlaven::cMvObject* object : document->GetSelection())
        if (auto* stock = dynamic_cast<cMvStockShape*>(object)) {
          const cRect before = stock->GetBounds(true);
          // These three values turn the shape into the preset's figure. The corner radius is not
          // copied, and colours and outline width stay the shape's own: a square made into a star
          // keeps its colour.
          stock->shapeKind = preset->shapeKind;
          stock->cornerCount = preset->cornerCount;
          stock->innerRatio = preset->innerRatio;
          TakeOutline(*stock, *preset, true);
          Rebuild(*document, *stock, before);
        }
      document->UpdateAllViews(nullptr, kShapeHint, nullptr);
    }
    // Takes the same values as the selected shapes, so settings and selection agree afterwards.
    // Nothing is rebuilt or marked for redrawing here; the host is told of the change instead.
    if (cMvStockShape* settings = m_host.ShapeSettings()) {
      settings->shapeKind = preset->shapeKind;
      settings->cornerCount = preset->cornerCount;
      settings->innerRatio = preset->innerRatio;
      TakeOutline(*settings, *preset, true);
      m_host.ShapeSettingsChanged(kFillHint);
    }
    return true;
  }

 private:
  cPresetTransferHost& m_host;
};

// ---- text formats

constexpr std::uint32_t kFontFields = cFontStyle::kFieldTypeface | cFontStyle::kFieldSize | cFontStyle::kFieldWidth |
                                      cFontStyle::kFieldStyle | cFontStyle::kFieldKerning |
                                      cFontStyle::kFieldTracking | cFontStyle::kFieldLeading;

class cFontTransfer : public tPresetTransfer<cFontStyle> {
 public:
  explicit cFontTransfer(cPresetTransferHost& host) : m_host(host) {}

  bool AddFromCurrentTool(cPresetSetCore&, cItems& items, const cWideString& name) override {
    // Adding and replacing need the text tool in hand, while applying below asks only for the text
    // settings.
    const cFontStyle* settings = m_host.CurrentTool() == ID_TOOL_TEXT ? m_host.TextSettings() : nullptr;
    if (!settings) return false;
    auto preset = std::make_unique<cFontStyle>();
    // The field mask leaves out the colour, so the new preset keeps the default colour and not
    // that of the text being edited.
    preset->AssignFields(*settings, kFontFields);
    preset->Name = name;
    items.push_back(std::move(preset));
    return true;
  }
  bool ReplaceItem(cPresetSetCore&, std::unique_ptr<cFontStyle>& item, const cWideString& name) override {
    const cFontStyle* settings = m_host.CurrentTool() == ID_TOOL_TEXT ? m_host.TextSettings() : nullptr;
    if (!item || !settings) return false;
    item->AssignFields(*settings, kFontFields);
    // The mask names no field for the name, so it is set separately.
    item->Name = name;
    return true;
  }
  bool ApplyToCurrentTool(cPresetSetCore& set, cFontStyle& preset) override {
    cFontStyle* settings = m_host.TextSettings();
    if (!settings) return false;
    // The same mask as for adding, so that what a preset takes from the settings is also what it
    // gives back.
    settings->AssignFields(preset, kFontFields);  // and the name, never the colour
    // The set's window goes along with the call, after the settings are complete, so the host
    // works with the new values.
    m_host.ApplyFontChoice(set.window);
    return true;
  }

 private:
  cPresetTransferHost& m_host;
};

}  // namespace

// This and the functions below hand out the transfers under their interface type, so the classes
// can stay local to this file. Each call makes a new object that refers to the given host.
std::shared_ptr<tPresetTransfer<cImageBrush>> MakeBrushTransfer(cPresetTransferHost& host) {
  return std::make_shared<cBrushTransfer>(host);
}
std::shared_ptr<tPresetTransfer<Painter::cGradationFill>> MakeGradationTransfer(cPresetTransferHost& host) {
  return std::make_shared<cGradationTransfer>(host);
}
std::shared_ptr<tPresetTransfer<Style::cStyle>> MakeStyleTransfer(cPresetTransferHost& host) {
  return std::make_shared<cStyleTransfer>(host);
}
std::shared_ptr<tPresetTransfer<Style::cStyle::cFrame>> MakeFrameTransfer(cPresetTransferHost& host) {
  return std::make_shared<cFrameTransfer>(host);
}
std::shared_ptr<tPresetTransfer<cMvShape>> MakePathTransfer(cPresetTransferHost& host) {
  return std::make_shared<cPathTransfer>(host);
}
std::shared_ptr<tPresetTransfer<cMvShape>> MakeShapeTransfer(cPresetTransferHost& host) {
  return std::make_shared<cShapeTransfer>(host);
}
std::shared_ptr<tPresetTransfer<cFontStyle>> MakeFontTransfer(cPresetTransferHost& host) {
  return std::make_shared<cFontTransfer>(host);
}

// Fills the shared table the preset sets use, one entry for each kind of preset. Calling it again
// replaces the entries, but a shared pointer taken earlier keeps its old transfer alive, and with
// it the reference to the old host.
void Install(cPresetTransferHost& host) {
  cPresetTransfers& t = PresetTransfers();
  t.brush = MakeBrushTransfer(host);
  t.gradation = MakeGradationTransfer(host);
  t.style = MakeStyleTransfer(host);
  t.frame = MakeFrameTransfer(host);
  t.path = MakePathTransfer(host);
  t.shape = MakeShapeTransfer(host);
  t.font = MakeFontTransfer(host);
}

}  // namespace PresetTransfer
