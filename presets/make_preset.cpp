/*
 * Builds clips, brushes and names for the make dialogs without touching a window. MakeClip
 * measures the objects with ClipBounds, clones them into a blank document of that size, centres
 * the clones as one group, measures them again to correct the last pixel, then renders and saves.
 * It moves clones, so the caller's objects stay where they are. The clip name rule builds on the
 * preset one, and the clip counter is the one state kept between calls.
 */
#include "presets/make_preset.h"

#include <atomic>

#include "document/image_brush.h"
#include "document/object.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "fileformats/pictures/picture_file.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;

namespace {

// Atomic, so that callers on different threads never draw the same number.
std::atomic<std::int32_t> g_clipCounter{1};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// Cuts blanks at both ends only. When all are blanks, first reaches last, the second loop does not
// run and the result is empty.
std::u16string Trimmed(const std::u16string& name) {
  std::size_t first = 0, last = name.size();
  while (first < last && IsBlank(name[first])) ++first;
  while (last > first && IsBlank(name[last - 1])) --last;
  return name.substr(first, last - first);
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool IsReservedDeviceName(const std::u16string& name) {
  // The part before the first dot decides: "con.tmv" is the console too.
  std::u16string stem = name.substr(0, name.find(u'.'));
  while (!stem.empty() && IsBlank(stem.back())) stem.pop_back();
  for (char16_t& c : stem) c = AsciiLower(c);
  for (const char16_t* reserved : {u"con", u"prn", u"aux", u"nul"})
    if (stem == reserved) return true;
  // Only four-unit stems with a digit from 1 to 9 match: "LPT3 .old" gives the stem "lpt3" and is
  // reserved, "com0" and "com10" are not.
  if (stem.size() == 4 && (stem.compare(0, 3, u"com") == 0 || stem.compare(0, 3, u"lpt") == 0))
    return stem[3] >= u'1' && stem[3] <= u'9';
  return false;
}

}  // namespace

cRect ClipBounds(const std::vector<cMvObject*>& objects) {
  cRect united;
  bool any = false;
  for (cMvObject* object : objects) {
    if (!object) continue;
    const cRect b = object->GetBounds(true);
    if (b.right <= b.left || b.bottom <= b.top) continue;
    // The first rectangle with an area starts the union, so the default one is never merged in.
    // Bounds (10,10,50,40) and (30,0,60,20) unite to (10,0,60,40).
    if (!any) {
      united = b;
      any = true;
      continue;
    }
    united.left = std::min(united.left, b.left);
    united.top = std::min(united.top, b.top);
    united.right = std::max(united.right, b.right);
    united.bottom = std::max(united.bottom, b.bottom);
  }
  return united;
}

ClipResult MakeClip(const char16_t* path, const std::vector<cMvObject*>& objects) {
  const cRect united = ClipBounds(objects);
  // Subtracted in 64 bits, so that edges far apart cannot overflow the size tested below.
  const std::int64_t width = std::int64_t(united.right) - united.left;
  const std::int64_t height = std::int64_t(united.bottom) - united.top;
  if (width <= 0 || height <= 0) return ClipResult::kEmpty;
  if (!path || !*path) return ClipResult::kWriteFailed;
  if (width > 32767 || height > 32767) return ClipResult::kNoCanvas;

  cMvDoc document;
  if (!document.NewBlank({std::int32_t(width), std::int32_t(height)})) return ClipResult::kNoCanvas;
  Morlaven::cMvScene& scene = document.GetScene();
  for (const cMvObject* object : objects) {
    if (!object) continue;
    std::unique_ptr<cMvObject> copy = object->Clone();
    if (!copy) return ClipResult::kNoCanvas;
    // The parent is set before UpdateMatrix, so that the matrix is computed under the new root.
    copy->parent = &scene.root;
    copy->UpdateMatrix();
    scene.root.children.push_back(std::move(copy));
  }
  scene.root.UpdateBounds();

  cMvDoc::tObjectList& selection = document.SelectionVector();
  selection.clear();
  for (auto& child : scene.root.children)
    if (!dynamic_cast<Morlaven::cMvBackground*>(child.get())) selection.push_back(child.get());
  // Grouped, the objects are aligned as one block and keep their distances; ungrouping leaves them
  // as separate objects again.
  document.GroupSelected();
  document.AlignSelected(ID_ALIGN_CENTER);
  document.UngroupSelected();

  // Centring halves a sum that may be negative and odd, which the division rounds
  // toward zero: the objects would then sit one pixel off the canvas.
  // The history's backups may have swapped the scene.
  Morlaven::cMvScene& placedScene = document.GetScene();
  std::vector<cMvObject*> placed;
  for (auto& child : placedScene.root.children)
    if (!dynamic_cast<Morlaven::cMvBackground*>(child.get())) placed.push_back(child.get());
  const cRect after = ClipBounds(placed);
  if (after.left != 0 || after.top != 0) {
    for (cMvObject* object : placed) {
      // All objects shift by the same amount: with after.left at -1, an object at x 20 goes to 21.
      const cPoint p = object->transform.position;
      object->SetPosition(p.x - after.left, p.y - after.top);
    }
    placedScene.root.UpdateBounds();
  }

  placedScene.Render();
  if (!document.Save(path, PictureFile::cPictureSaveOptions{})) return ClipResult::kWriteFailed;
  return ClipResult::kWritten;
}

Container::cWideString NextClipName() {
  Container::cWideString name;
  // fetch_add returns the value before the addition, so the first name is "My Clip 1". A number is
  // used up even when the name is not.
  name.Format(u"My Clip %d", int(g_clipCounter.fetch_add(1)));
  return name;
}

void ResetClipCounter() { g_clipCounter = 1; }

bool IsValidPresetName(const std::u16string& name) { return !Trimmed(name).empty(); }

bool IsValidClipName(const std::u16string& name) {
  if (!IsValidPresetName(name)) return false;
  for (char16_t c : name) {
    if (c < 0x20) return false;
    switch (c) {
      case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
        return false;
      default:
        break;
    }
  }
  return !IsReservedDeviceName(name);
}

std::unique_ptr<Morlaven::cImageBrush> MakePictureBrush(const Painter::cPicture& picture,
                                                        const Container::cWideString& name) {
  auto brush = std::make_unique<Morlaven::cImageBrush>();
  brush->BrushName = name;
  brush->BrushType = 1;
  if (!picture.IsEmpty()) {
    Morlaven::cTipRecord image;
    image.enabled = 1;
    if (image.picture.CreateCopy(picture)) {
      // The tip takes its picture before the record is moved into the list; afterwards the local
      // record no longer owns it.
      brush->tip.Assign(image.picture);
      brush->brushImages.push_back(std::move(image));
    }
  }
  brush->Diameter = picture.width;
  brush->RebuildTips();
  return brush;
}

bool IsNameTaken(const std::vector<Container::cWideString>& names, const Container::cWideString& name) {
  for (const Container::cWideString& taken : names)
    if (taken.CompareNoCase(name) == 0) return true;
  return false;
}
