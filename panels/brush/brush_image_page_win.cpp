/*
 * Edits the tip images of the brush tool's brush through a thumbnail list with four buttons, some
 * check boxes and an angle. Commands and notifications write to the brush, then call Changed() to
 * rebuild the tool's tips and refresh the preview. The brush's tip vector is the real state and
 * the list only mirrors it by index, so a change in the number or order of tips must be followed
 * by RefillImageList(). The brush is looked up afresh through the page host and may be null.
 */
#include <windows.h>

#include "panels/brush/brush_pages_win.h"

#include <algorithm>

#include "document/image_brush.h"
#include "editor/tools/paint_tools.h"
#include "fileformats/pictures/picture_file.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

using namespace BrushPages;

namespace {

// The code the angle box's command must carry before OnPageCommand takes over its value.
constexpr std::uint32_t kChange = 768;

// The result is above zero even without a skin, so the row, button and thumbnail sizes derived
// from it are too.
std::int32_t FontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 13;
}

// The button's text up to the first "|" with its access key.
Container::cWideString ButtonText(std::int32_t id) {
  Container::cWideString text(GetUITextOrEmpty(id));
  const char16_t* s = text.c_str();
  // Stops at the bar or at the end of the text, so "Add|Add a picture" gives three characters and
  // a text without a bar is kept whole.
  std::size_t n = 0;
  while (s[n] && s[n] != u'|') ++n;
  Container::cWideString cut;
  cut.AssignChars(s, n);
  return cut;
}

}  // namespace

// ---------------- cBrushImageListProperty ----------------

cBrushImageListProperty::~cBrushImageListProperty() = default;

// Reports only whether the list was created. With a font height of 13 the row is 104 high and a
// button 17.
bool cBrushImageListProperty::Create(Window::cWindow* panel) {
  const std::int32_t f = FontHeight();
  rowHeight = 8 * f;
  buttonHeight = f + 4;
  AddToPanel(panel);
  // The window class has to be registered before a window of it can be created.
  Window::cListBox::RegisterClass();
  const bool ok = list.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0xC011, {0, 0, 10, 10},
                              panel->GetHandle(), kList, nullptr);
  // Paired by position with the buttons below; the id is also the command id that OnPageCommand
  // switches on.
  const std::int32_t ids[4] = {IDC_ADD___, IDC_DELETE, IDC_MOVE_UP, IDC_MOVE_DOWN};
  Window::cButton* buttons[4] = {&add, &remove, &up, &down};
  for (std::size_t i = 0; i < 4; ++i)
    buttons[i]->CreateControl(0, ButtonText(ids[i]).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              {0, 0, 10, 10}, panel, std::uint32_t(ids[i]), true);
  return ok;
}

// Gives the list two thirds of the width and the buttons one third. For a row from 0 to 308, w is
// 300: the list ends at 204, and the buttons run from 208 to 308.
void cBrushImageListProperty::Layout(const cRect& r) {
  const std::int32_t w = r.right - r.left - 8;
  if (list.GetHandle()) list.MoveTo({r.left, r.top, r.left + (2 * (r.right - r.left) - 16) / 3 + 4, r.bottom});
  const std::int32_t x = r.left + 2 * w / 3 + 8;
  const std::int32_t h = buttonHeight;
  // Two buttons hang from the top and two stand on the bottom. With a height of 104 and buttons of
  // 17 the tops are 0, 21, 66 and 87; a row lower than 4 * h + 8 would make the pairs overlap.
  const std::int32_t tops[4] = {r.top, r.top + h + 4, r.bottom - 2 * h - 4, r.bottom - h};
  Window::cButton* buttons[4] = {&add, &remove, &up, &down};
  for (std::size_t i = 0; i < 4; ++i)
    if (buttons[i]->GetHandle()) buttons[i]->MoveTo({x, tops[i], x + w / 3, tops[i] + h});
}

// ---------------- cBrushToolImageDialog ----------------

cBrushToolImageDialog::cBrushToolImageDialog() : cToolPage(IDD_TOOL_BRUSH_IMAGE) { BrushPageSet().image = this; }
// Clears the shared pointer only if it still names this page, so a page registered later is not
// dropped.
cBrushToolImageDialog::~cBrushToolImageDialog() {
  if (BrushPageSet().image == this) BrushPageSet().image = nullptr;
}

// Asks the host on each call instead of keeping a pointer. The result is null when the host
// supplies no targets or no brush tool, so callers must test it.
Morlaven::cImageBrush* cBrushToolImageDialog::Brush() const {
  // The page edits the brush tool's brush throughout.
  const cBrushTargets t = BrushPagesHost().targets ? BrushPagesHost().targets() : cBrushTargets{};
  return t.brush ? &t.brush->Brush() : nullptr;
}

// Call this after writing to the brush. The tips are rebuilt first so that the preview is
// refreshed with the new values in place.
void cBrushToolImageDialog::Changed() {
  const cBrushTargets t = BrushPagesHost().targets ? BrushPagesHost().targets() : cBrushTargets{};
  if (t.brush) t.brush->RebuildTips();
  RefreshPreviewPanel();
}

void cBrushToolImageDialog::CreateRows() {
  tips.Create(this);
  options.Create(IDS_IMAGE_OPTIONS, this);
  keepColor.Create(0, IDC_KEEP_COLOR, BS_AUTOCHECKBOX, this);
  antiAlias.Create(0, IDC_ANTIALIAS, BS_AUTOCHECKBOX, this);
  flipX.Create(0, IDC_FLIP_HOR, BS_AUTOCHECKBOX, this);
  flipY.Create(0, IDC_FLIP_VER, BS_AUTOCHECKBOX, this);
  angle.Create(IDS_ANGLE_, IDC_ANGLE, kAngleView, this);
  // Keeps the page's own painting from drawing over its child controls.
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// The range is set first because the refill at the end clamps the brush's angle to the box's
// limits.
void cBrushToolImageDialog::InitValues() {
  angle.box.SetRange(0, 360);
  angle.box.SetValue(0, false);
  // The format is copied, changed and set back, so only the unit differs.
  Window::cNumberFormat f = angle.box.format;
  f.unit = u"\u00B0";
  angle.box.SetFormat(f);
  // The view's angle is a plain field, so setting it draws nothing; the window has to be
  // invalidated by hand.
  angle.view.angle = 0;
  if (angle.view.GetHandle()) InvalidateRect(angle.view.GetHandle(), nullptr, FALSE);
  RefillImageList();
}

// Callers count on ascending order: MoveUpTarget takes the first entry as the topmost tip and
// MoveDownTarget the last as the lowest.
std::vector<std::int32_t> cBrushToolImageDialog::SelectedIndices() const {
  std::vector<std::int32_t> out;
  auto& list = const_cast<Window::cListBox&>(tips.list);
  for (std::int64_t i = list.GetFirstSelected(); i >= 0; i = list.GetNextSelected(i)) out.push_back(std::int32_t(i));
  return out;
}

// Rebuilds the list and the option rows from the brush. The selection is carried over by index,
// not by picture, so a caller that moves or deletes tips must correct the list's selection before
// calling.
void cBrushToolImageDialog::RefillImageList() {
  if (!tips.list.GetHandle()) return;
  Morlaven::cImageBrush* brush = Brush();
  // Has to be read before the items that hold the selection are removed.
  const std::vector<std::int32_t> keep = SelectedIndices();
  tips.list.RemoveAllItems();
  // A font height of 13 gives square thumbnails of 34 pixels.
  const std::int32_t a = 8 * FontHeight() / 3;
  tips.list.SetItemLayout({a, a}, {a + 4, a + 4}, {a + 8, a + 8});
  thumbnails.clear();
  thumbnailList.clear();
  const std::size_t n = brush ? brush->brushImages.size() : 0;
  // Sized once, up front. thumbnailList later takes the addresses of these elements, and growing
  // the vector after that would leave them dangling.
  thumbnails.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Morlaven::cTipRecord& tip = brush->brushImages[i];
    Container::cWideString text;
    text.Format(u"%d", int(i));
    Window::cListBox::cItem* item = tips.list.AddItem(text.c_str());
    if (!item) continue;
    // Items carry the tip's index, never a pointer into the tip vector.
    item->userData = reinterpret_cast<void*>(std::intptr_t(i));
    if (tip.enabled) item->state |= Window::cListBox::kChecked;
    Painter::cPicture& thumb = thumbnails[i];
    // If the bitmap cannot be created its place stays in the vector, so the later image indexes
    // still match their tips.
    if (thumb.Create32(a, a)) {
      thumb.Fill(0);
      if (!tip.picture.IsEmpty()) {
        Painter::cCanvas canvas(thumb);
        // The tip is stretched to the square whatever its proportions: one of 100 by 50 is drawn
        // 34 by 34.
        canvas.DrawPictureScaled({0, 0, a, a}, tip.picture, {0, 0, tip.picture.width, tip.picture.height}, true);
      }
    }
    item->imageIndex = std::int64_t(i);
  }
  for (Painter::cPicture& p : thumbnails) thumbnailList.push_back(&p);
  tips.list.pictureList = &thumbnailList;
  // Indexes beyond the new number of tips are dropped.
  for (std::int32_t i : keep)
    if (i < std::int32_t(n)) tips.list.SelectItem(i, true, false);
  tips.list.RecalcContentSize();
  InvalidateRect(tips.list.GetHandle(), nullptr, FALSE);
  // Without a brush the list ends up empty and the option rows keep what they last showed.
  if (!brush) return;
  keepColor.button.SetCheck(brush->KeepColor ? BST_CHECKED : BST_UNCHECKED);
  antiAlias.button.SetCheck(brush->smoothScaling ? BST_CHECKED : BST_UNCHECKED);
  flipX.button.SetCheck(brush->FlipX ? BST_CHECKED : BST_UNCHECKED);
  flipY.button.SetCheck(brush->FlipY ? BST_CHECKED : BST_UNCHECKED);
  // Clamped for display only; the refill does not write to the brush.
  angle.box.SetValue(std::clamp(brush->Angle, angle.box.intMin, angle.box.intMax), false);
  angle.view.angle = brush->Angle;
  if (angle.view.GetHandle()) InvalidateRect(angle.view.GetHandle(), nullptr, FALSE);
  SetChecked(brush->BrushType == 1, false);
  InvalidateRect(m_handle, nullptr, FALSE);
}

// Copies the picture into a 32-bit one owned by the tip, so the caller's may go away afterwards.
// An empty picture, or a bitmap that cannot be created, still adds an enabled tip, with a blank
// thumbnail.
void cBrushToolImageDialog::AddTipPicture(const Painter::cPicture& picture) {
  Morlaven::cImageBrush* brush = Brush();
  if (!brush) return;
  Morlaven::cTipRecord tip;
  tip.enabled = 1;
  if (!picture.IsEmpty() && tip.picture.Create32(picture.width, picture.height)) tip.picture.CopyPixels(picture);
  brush->brushImages.push_back(std::move(tip));
  Changed();
  RefillImageList();
}

// Returns false if the host cannot ask for files, the request yields none, there is no picture
// factory or no file could be read. Each readable file goes through AddTipPicture, so the list is
// refilled once per file.
bool cBrushToolImageDialog::AddTipsFromFiles() {
  const cBrushPagesHost& h = BrushPagesHost();
  std::vector<std::u16string> paths;
  if (!h.askOpenFiles || !h.askOpenFiles(paths)) return false;
  PictureFile::cPictureFileFactory* factory = h.pictureFactory ? h.pictureFactory() : nullptr;
  if (!factory) return false;
  bool any = false;
  for (const std::u16string& path : paths) {
    Painter::cPicture picture;
    // A file that cannot be read is skipped without a message.
    if (!factory->LoadPicture(picture, path.c_str()) || picture.IsEmpty()) continue;
    AddTipPicture(picture);
    any = true;
  }
  RefreshPreviewPanel();
  return any;
}

void cBrushToolImageDialog::DeleteSelectedTips() {
  Morlaven::cImageBrush* brush = Brush();
  if (!brush) return;
  const std::vector<std::int32_t> selected = SelectedIndices();
  if (selected.empty()) return;
  DeleteTips(brush->brushImages, selected);
  Changed();
  // Otherwise the refill would select the old indexes again, which now belong to other tips.
  tips.list.ClearSelection();
  RefillImageList();
  // Deleting 1 and 3 out of five tips leaves three, so the current item becomes 2, the last one.
  const std::int32_t current = CurrentAfterDelete(selected, std::int32_t(brush->brushImages.size()));
  if (current >= 0) tips.list.SetCurrentItem(current);
}

// The target is a position in the order before the move; the selected tips land in front of the
// tip that stands there.
void cBrushToolImageDialog::MoveSelectedTips(std::int32_t target) {
  Morlaven::cImageBrush* brush = Brush();
  if (!brush) return;
  std::vector<std::int32_t> selected = SelectedIndices();
  if (selected.empty()) return;
  // Also rewrites selected to the tips' new positions, which the loop below relies on.
  MoveTips(brush->brushImages, selected, target);
  Changed();
  tips.list.ClearSelection();
  // Selected before the refill, because the refill carries over whatever the list has selected at
  // that moment.
  for (std::int32_t i : selected) tips.list.SelectItem(i, true, false);
  RefillImageList();
}

// Returns true for the ids of this page even when the code or a missing brush means nothing is
// done; false leaves the command to others.
bool cBrushToolImageDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  Morlaven::cImageBrush* brush = Brush();
  // The pointer to member lets the four check boxes share one path: a click (code 0) stores 1 or 0
  // and rebuilds the tips.
  auto checkInto = [&](std::uint8_t Morlaven::cImageBrush::*field, Window::cButtonProperty& row) {
    if (code == 0 && brush) {
      brush->*field = row.button.GetCheck() == BST_CHECKED ? 1 : 0;
      Changed();
    }
    return true;
  };
  switch (id) {
    case IDC_ANGLE:
      if (code == kChange && brush) {
        angle.view.angle = angle.box.intValue;
        if (angle.view.GetHandle()) InvalidateRect(angle.view.GetHandle(), nullptr, FALSE);
        brush->Angle = angle.box.intValue;
        Changed();
      }
      return true;
    case kAngleView:
      // The other direction of the angle pair: the view's angle is brought into the box's range
      // before the box and the brush take it.
      if ((code == 1 || code == 2) && brush) {
        const std::int32_t v = std::clamp(angle.view.angle, angle.box.intMin, angle.box.intMax);
        angle.box.SetValue(v, false);
        brush->Angle = v;
        Changed();
      }
      return true;
    case IDC_ADD___:
      if (code == 0) AddTipsFromFiles();
      return true;
    case IDC_DELETE:
      if (code == 0) DeleteSelectedTips();
      return true;
    case IDC_MOVE_UP:
      if (code == 0) {
        const std::vector<std::int32_t> s = SelectedIndices();
        // Without a brush the count is 0, for which the target is kNoMove.
        const std::int32_t target = MoveUpTarget(s, brush ? std::int32_t(brush->brushImages.size()) : 0);
        if (target != kNoMove) MoveSelectedTips(target);
      }
      return true;
    case IDC_MOVE_DOWN:
      if (code == 0) {
        const std::vector<std::int32_t> s = SelectedIndices();
        const std::int32_t target = MoveDownTarget(s, brush ? std::int32_t(brush->brushImages.size()) : 0);
        if (target != kNoMove) MoveSelectedTips(target);
      }
      return true;
    case IDC_KEEP_COLOR: return checkInto(&Morlaven::cImageBrush::KeepColor, keepColor);
    case IDC_ANTIALIAS: return checkInto(&Morlaven::cImageBrush::smoothScaling, antiAlias);
    case IDC_FLIP_HOR: return checkInto(&Morlaven::cImageBrush::FlipX, flipX);
    case IDC_FLIP_VER: return checkInto(&Morlaven::cImageBrush::FlipY, flipY);
    default: return false;
  }
}

// The cast to the list's own notification type holds only for messages from the list, so other
// senders go to the base class first.
bool cBrushToolImageDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->idFrom != UINT_PTR(cBrushImageListProperty::kList)) return cToolPage::OnNotify(header, result);
  auto* n = reinterpret_cast<Window::cListBox::cNotify*>(header);
  Morlaven::cImageBrush* brush = Brush();
  switch (n->code) {
    case Window::cListBox::kNotifyChecked:
      if (brush && n->item) {
        const std::intptr_t index = reinterpret_cast<std::intptr_t>(n->item->userData);
        // The list may have been filled when the brush held more tips, so the index is checked
        // against the present vector.
        if (index >= 0 && std::size_t(index) < brush->brushImages.size()) {
          brush->brushImages[std::size_t(index)].enabled = (n->item->state & Window::cListBox::kChecked) ? 1 : 0;
          Changed();
        }
      }
      return true;
    case Window::cListBox::kNotifySelection: return true;  // the list keeps the selection
    case Window::cListBox::kNotifyDrop:
      // A drop outside the items gives an index that MovedOrder treats as the end of the list.
      MoveSelectedTips(std::int32_t(n->index));
      return true;
    case Window::cListBox::kNotifyActivate:
      // The list activates on a double click (value 1) without the click-activation
      // style: that double click asks for the image picker; other activations do nothing.
      if (n->activate && n->value == 1 && BrushPagesHost().openImagePicker) BrushPagesHost().openImagePicker();
      return true;
    case Window::cListBox::kNotifyDoubleClick:
      if (BrushPagesHost().openImagePicker) BrushPagesHost().openImagePicker();
      return true;
    default: return false;
  }
}

// The header's check box switches the brush type between 1 and 0. Other pages show the same brush,
// so the list page's checks and the rotation page's values are updated as well, if those pages
// exist.
void cBrushToolImageDialog::OnHeaderCheck(bool checked) {
  Morlaven::cImageBrush* brush = Brush();
  if (!brush) return;
  brush->BrushType = checked ? 1 : 0;
  Changed();
  if (cBrushToolExListDialog* list = BrushPageSet().exList) list->SyncChecks();
  RefillImageList();
  if (cBrushToolRotationDialog* rotation = BrushPageSet().rotation) rotation->UpdateValues();
}
