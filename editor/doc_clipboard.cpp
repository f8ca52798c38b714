// Copy, Cut, Paste and Delete, and the copy picture they work from.
#include <algorithm>
#include <new>

#include "document/group.h"
#include "document/picture_object.h"
#include "editor/clipboard.h"
#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;

namespace {

// Picks one source for a copy in a fixed order, crop rectangle, floating pixels, region, then
// selected objects, and hands the rendered picture to the host for the system clipboard. When the
// selected objects were the source, clones of them are also kept in the internal clipboard, which
// Paste turns to only if the host reports no picture. Cut is Copy followed by DeleteCommand, which
// makes its own choice between floating pixels, objects and region pixels. The current tool is
// looked up afresh through the host, and its text handlers are tried before any picture or object
// is copied, pasted or deleted.
cMvDocTool* CurrentTool() {
  cMvDocHost* host = GetDocHost();
  return host ? host->GetCurrentTool() : nullptr;
}

bool IsCurrentTool(std::int32_t id) {
  cMvDocTool* tool = CurrentTool();
  return tool && tool->GetCommandId() == id;
}

bool IsRegionTool() {
  cMvDocTool* tool = CurrentTool();
  if (!tool) return false;
  switch (tool->GetCommandId()) {
    case ID_TOOL_REGION_AUTO:
    case ID_TOOL_REGION_CIRCLE:
    case ID_TOOL_REGION_FREE:
    case ID_TOOL_REGION_POLYGON:
    case ID_TOOL_REGION_RECT:
    case ID_TOOL_REGION_LASSO:
    case ID_TOOL_REGION_SHAPE:
      return true;
    default:
      return false;
  }
}

// A return id of 0 leaves the tool as it is. Callers that need the tool afterwards must look it up
// again, since ChangeTool may have replaced it.
void LeaveTransformTool() {
  cMvDocHost* host = GetDocHost();
  cMvDocTool* tool = host ? host->GetCurrentTool() : nullptr;
  if (!tool) return;
  if (const std::int32_t previous = tool->GetReturnToolId()) host->ChangeTool(previous);
}

cInternalClipboard& InternalClipboard() {
  static cInternalClipboard own;
  cMvDocHost* host = GetDocHost();
  return host ? host->GetInternalClipboard() : own;
}

// The right and bottom edges are exclusive, so {10, 0, 10, 5} is empty, and so is a rectangle
// whose edges crossed when it was clipped.
bool EmptyRect(const cRect& r) { return r.left >= r.right || r.top >= r.bottom; }

constexpr std::uint32_t kMessageOkExclamation = 0x30;  // MB_OK | MB_ICONEXCLAMATION

}  // namespace

// Returns false both when there is nothing to copy and when memory runs out. Each branch builds a
// local picture and moves it into out only once it is complete, so a failure leaves out unchanged.
bool cMvDoc::RenderCopyPicture(cMvCopyPicture& out) {
  cMvDocHost* host = GetDocHost();
  SettlePendingRender(*this);
  const cRect canvas{0, 0, m_scene->width, m_scene->height};
  try {
    if (IsCurrentTool(ID_TOOL_CROP)) {
      // The host cannot be null here, because IsCurrentTool is false without one.
      cRect r = host->GetCropToolBounds();
      if (EmptyRect(r)) {
        r = canvas;
      } else {
        // Clipping can empty a rectangle that was not empty before, hence the second test below:
        // on a canvas 100 wide, a crop from 120 to 150 becomes left 120, right 100.
        r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, canvas.right),
             std::min(r.bottom, canvas.bottom)};
      }
      if (EmptyRect(r) || m_scene->composite.IsEmpty()) return false;
      Painter::cPicture picture;
      if (!picture.Create32(r.right - r.left, r.bottom - r.top)) return false;
      picture.CopyRect({0, 0}, m_scene->composite, r);
      out.picture.TransferFrom(picture);
      // The last two values are a width and a height, not edges: a crop from (10, 20) to (60, 50)
      // gives {10, 20, 50, 30}.
      out.placement = {r.left, r.top, r.right - r.left, r.bottom - r.top};
      return true;
    }
    if (!m_floating.IsEmpty()) {
      Painter::cPicture picture;
      // The floating pixels stay in the document, so a copy is made and only that copy is handed
      // over.
      if (!picture.CreateCopy(m_floating)) return false;
      out.picture.TransferFrom(picture);
      out.placement = m_floatingPlacement;
      return true;
    }
    if (!m_region.empty) {
      cRect placement;
      Painter::cPicture picture;
      if (!CopyRegionPicture(picture, placement)) return false;
      out.picture.TransferFrom(picture);
      out.placement = placement;
      return true;
    }
    if (m_selection.empty()) return false;
    tObjectList ordered;
    GetSelectionInTreeOrder(ordered);
    cRect r;
    bool any = false;
    for (cMvObject* object : ordered) {
      const cRect b = object->GetBounds(true);
      if (EmptyRect(b)) continue;
      // The first non-empty bounds seed the union, so the starting value of r never enters it.
      // {10, 10, 30, 30} and {20, 5, 50, 25} give {10, 5, 50, 30}.
      if (!any) {
        r = b;
        any = true;
      } else {
        r = {std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right),
             std::max(r.bottom, b.bottom)};
      }
    }
    r = {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, canvas.right), std::min(r.bottom, canvas.bottom)};
    if (!any || EmptyRect(r)) return false;
    Painter::cPicture picture;
    if (!picture.Create32(r.right - r.left, r.bottom - r.top)) return false;
    picture.Fill(0);
    {
      // The inner block ends the canvas before the picture it draws on is transferred.
      Painter::cCanvas target(picture);
      // Shifts the corner of r to the picture's origin: with r.left at 30, an object at x 40 is
      // drawn at 10.
      const cMatrix3 move = cMatrix3::Translation(float(-r.left), float(-r.top));
      for (cMvObject* object : ordered) object->Draw(target, move);
    }
    out.picture.TransferFrom(picture);
    out.placement = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// True means text was copied or the host wrote the picture, and Cut deletes only on that answer.
// The internal clipboard is cleared after the picture has rendered, so a copy that finds nothing
// keeps the earlier objects.
bool cMvDoc::Copy() {
  cMvDocHost* host = GetDocHost();
  if (cMvDocTool* tool = CurrentTool()) {
    if (tool->CopyText()) return true;
  }
  cMvCopyPicture copy;
  if (!RenderCopyPicture(copy)) return false;
  cInternalClipboard& internal = InternalClipboard();
  internal.Clear();
  bool objects = false;
  // Repeats the conditions that lead RenderCopyPicture to its last branch, so objects are stored
  // only when the picture was drawn from them.
  if (!IsCurrentTool(ID_TOOL_CROP) && m_floating.IsEmpty() && m_region.empty && !m_selection.empty()) {
    tObjectList ordered;
    GetSelectionInTreeOrder(ordered);
    try {
      for (cMvObject* object : ordered) internal.objects.push_back(object->Clone());
    } catch (const std::bad_alloc&) {
      // A partly cloned selection is dropped, and kind is set only after the last clone succeeds.
      internal.Clear();
      return false;
    }
    internal.kind = cInternalClipboard::kObjects;
    objects = true;
  }
  if (!host) return false;
  return host->WriteClipboardPicture(copy, objects);
}

void cMvDoc::Cut() {
  if (IsCurrentTool(ID_TOOL_CROP)) return;
  LeaveTransformTool();
  // Nothing is deleted unless it safely reached the clipboard.
  if (Copy()) DeleteCommand();
}

void cMvDoc::Paste() {
  cMvDocHost* host = GetDocHost();
  if (!host) return;
  if (cMvDocTool* tool = CurrentTool()) {
    if (tool->PasteText()) return;
  }
  cPoint size;
  // Once a picture is reported, the internal objects are not tried, even if reading or placing it
  // fails.
  if (host->ReadClipboardPictureInfo(size)) {
    // The block's header is sound, so a picture that cannot be read or placed is one
    // the memory does not allow: refused with its size, the document as it was.
    bool pasted = false;
    try {
      cMvCopyPicture copy;
      if (host->ReadClipboardPicture(copy) && !copy.picture.IsEmpty()) {
        const std::int32_t w = copy.picture.width;
        const std::int32_t h = copy.picture.height;
        cPoint position{copy.placement.left, copy.placement.top};
        // The centre in wide arithmetic: a placement near the int32 ends must not wrap.
        const std::int64_t cx = std::int64_t(position.x) + w / 2;
        const std::int64_t cy = std::int64_t(position.y) + h / 2;
        // A picture whose centre would fall off the canvas is centred instead: 200 x 100 at (900,
        // 50) on an 800 x 600 canvas has its centre at x 1000, so it moves to (300, 250).
        if (cx < 0 || cy < 0 || cx >= m_scene->width || cy >= m_scene->height)
          position = {(m_scene->width - w) / 2, (m_scene->height - h) / 2};
        pasted = PastePicture(copy, position);
      }
    } catch (const std::bad_alloc&) {
      pasted = false;
    }
    if (!pasted) {
      Container::cWideString text;
      text.Format(GetUIText(IDS_PICTURE_TOO_LARGE_TO_PASTE), int(size.x), int(size.y));
      host->ShowMessageBox(text.c_str(), kMessageOkExclamation);
    }
    return;
  }
  cInternalClipboard& internal = InternalClipboard();
  if (internal.kind != cInternalClipboard::kObjects || internal.objects.empty()) return;
  std::vector<std::unique_ptr<cMvObject>> copies;
  try {
    // The stored objects are copied again, so the same clipboard can be pasted repeatedly. All
    // copies exist before the document is touched. A background comes in as a plain image, so no
    // second background is inserted.
    for (const auto& object : internal.objects) {
      if (const auto* background = dynamic_cast<const Morlaven::cMvBackground*>(object.get()))
        copies.push_back(std::make_unique<Morlaven::cMvImage>(static_cast<const Morlaven::cMvGraphic&>(*background)));
      else
        copies.push_back(object->Clone());
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  InsertObject(GetCurrentObject(), std::move(copies), GetUIText(IDS_ACTION_OBJECT_PASTE), false);
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, 0x087C, nullptr);
}

bool cMvDoc::PastePicture(const cMvCopyPicture& pasted, cPoint position) {
  cMvDocHost* host = GetDocHost();
  // The layer first: a picture that cannot be had leaves the tool, the floating
  // pixels and the history as they were. A 32-bit picture is shared, not copied.
  auto image = std::make_unique<Morlaven::cMvImage>();
  if (pasted.picture.format == Painter::Argb32 && pasted.picture.Buffer()) {
    image->picture.Assign(pasted.picture);
    image->picture.SetInfo(nullptr);
  } else if (!image->picture.Create32(pasted.picture.width, pasted.picture.height) ||
             !image->picture.CopyPixels(pasted.picture)) {
    return false;
  }
  LeaveTransformTool();
  if (!m_floating.IsEmpty()) {
    DropFloatingPicture(true, GetUIText(IDS_ACTION_PASTE));
    m_floating.Free();
  }
  image->locked = 0;
  image->name.Format(GetUIText(IDS_TMP_LAYER), static_cast<int>(m_scene->CountObjects(image.get())));
  image->SetPosition(position.x, position.y);
  // Taken before the move below, which leaves image null; the list then owns the layer and raw is
  // used to select it.
  cMvObject* raw = image.get();
  std::vector<std::unique_ptr<cMvObject>> objects;
  objects.push_back(std::move(image));
  InsertObject(GetCurrentObject(), std::move(objects), GetUIText(IDS_ACTION_CLIP_PASTE), true);
  Select(raw, false, false);
  AddDirtyRect(raw->GetBounds(true));
  // Release and the empty flag go together, since Copy and DeleteCommand test the flag to decide
  // whether a region exists.
  m_region.Release();
  m_region.empty = true;
  if (host) host->ChangeTool(ID_TOOL_SELECT);
  UpdateAllViews(nullptr, 0x0430, nullptr);
  return true;
}

void cMvDoc::DeleteCommand() {
  if (IsCurrentTool(ID_TOOL_CROP)) return;
  m_maskEditing = false;
  LeaveTransformTool();
  // Looked up after LeaveTransformTool, which may have switched tools. If the tool deletes text or
  // points, the command ends there.
  if (cMvDocTool* tool = CurrentTool()) {
    if (tool->DeleteText() || tool->DeleteSelectedPoints()) return;
  }
  if (!m_floating.IsEmpty()) {
    const cRect& p = m_floatingPlacement;
    // Computed before Free, because the size comes from the floating picture itself: 50 x 30 at
    // (10, 20) gives {10, 20, 60, 50}.
    const cRect area{p.left, p.top, p.left + m_floating.width, p.top + m_floating.height};
    m_floating.Free();
    m_region.Release();
    m_region.empty = true;
    AddDirtyRect(area);
  } else if (!IsRegionTool() && m_region.empty) {
    // Reached only with no region and no region tool, so Delete does not remove whole objects
    // while a region tool is active.
    DeleteSelectionCommand();
  } else if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject())) {
    cMvObject* baked = BakeObjectTransform(*this, graphic);
    auto* current = dynamic_cast<Morlaven::cMvGraphic*>(baked);
    if (current && !current->picture.IsEmpty()) {
      Morlaven::cMvImage* image = nullptr;
      // The pixels are cleared on a replacement, not on the object itself. An image is replaced by
      // its copy, any other graphic by an image, as the clearing works on a cMvImage.
      if (dynamic_cast<Morlaven::cMvImage*>(current))
        image = dynamic_cast<Morlaven::cMvImage*>(ReplaceWithCopy(current, GetUIText(IDS_ACTION_DELETE_REGION)));
      else
        image = ReplaceWithImage(current, GetUIText(IDS_ACTION_DELETE_REGION));
      if (image) {
        ClearRegionPixels(image);
        SetModified(true);
      }
    }
  }
  UpdateAllViews(nullptr, 0x0424, nullptr);
}

// The static is shared by all hosts, so objects copied under one can be pasted under another.
cInternalClipboard& cMvDocHost::GetInternalClipboard() {
  static cInternalClipboard clipboard;
  return clipboard;
}

bool cMvDocHost::WriteClipboardPicture(const cMvCopyPicture& copy, bool objects) {
  return CopyPictureToSystemClipboard(copy, objects, GetBackgroundColor());
}

bool cMvDocHost::ReadClipboardPictureInfo(cPoint& size) { return GetClipboardPictureInfo(size); }

bool cMvDocHost::ReadClipboardPicture(cMvCopyPicture& out) { return GetClipboardPicture(out); }
