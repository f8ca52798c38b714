/*
 * Runs two style pages, one for a texture and one for a gradation fill, which also serves the
 * gradation of an outline. On the way in, UpdateFromStyleItem tests the item's type and copies its
 * values to the controls while m_quiet is set. On the way out, OnPageCommand turns control reports
 * into a cStyleChange and hands it to Send. The texture page sends plain values and writes to the
 * selected item itself just when a picture is loaded. The gradation page writes into the selected
 * item's block first and then sends pointers to that block.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/styles/fill_items.h"
#include "editor/doc_host.h"
#include "fileformats/pictures/picture_file.h"
#include "panels/colour/colour_model.h"
#include "panels/styles/style_page_model.h"
#include "panels/styles/style_pages.h"
#include "toolkit/core/ui_text.h"

using Style::cStyle;
using StylePageModel::Clamp;
namespace K = StyleChangeKind;

namespace {

constexpr std::uint32_t kEditChange = EN_CHANGE;

// A button whose window has not been made counts as unchecked.
bool Checked(Window::cButton& b) {
  return b.GetHandle() && SendMessageW(b.GetHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BM_SETCHECK raises no BN_CLICKED, so a button set here does not come back through OnPageCommand
// as a click. It does not clear the other buttons of a radio group either, which is why both
// halves of a pair are set when an item is shown.
void Check(Window::cButton& b, bool on) {
  if (b.GetHandle()) SendMessageW(b.GetHandle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// FALSE skips erasing the background, which avoids a flash while the dial or the preview is
// redrawn.
void Repaint(Window::cWindow& w) {
  if (w.GetHandle()) InvalidateRect(w.GetHandle(), nullptr, FALSE);
}

// The blend mode of a row: Normal (0) when no row is current.
std::int32_t BlendOf(cBlendModeProperty& row) {
  return ColourModel::SelectedBlendMode(row.combo.GetHandle() ? row.combo.GetCurSel() : -1);
}

}  // namespace

// ---------------- texture ----------------

cStyleTexturePanel::cStyleTexturePanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_TEXTURE, list) {}

// The browse window is a separate modeless window, made on demand, so it may not exist when the
// page goes.
cStyleTexturePanel::~cStyleTexturePanel() {
  if (browse.GetHandle()) browse.Destroy();
}

void cStyleTexturePanel::CreateRows() {
  image.Create(this);
  repeat.Create(IDS_TYPE_, IDC_TYPE_REPEAT, WS_GROUP | WS_TABSTOP, this);
  resize.Create(0, IDC_TYPE_RESIZE, 0, this);
  xScale.Create(IDS_X_SCALE_, kXScaleBox, 0, Window::kNumberSpin, this);
  yScale.Create(IDS_Y_SCALE_, kYScaleBox, 0, Window::kNumberSpin, this);
  keepAspect.Create(0, IDC_KEEP_ASPECT, 0, this);
  CreateBlendModeRow(blend, 0, this);
  opacity.Create(IDS_OPACITY_, kOpacityBox, 0, Window::kNumberSpin, this);
  invert.Create(0, IDC_INVERT, 0, this);
  flipVertical.Create(0, IDC_FLIP_VER, 0, this);
  flipHorizontal.Create(0, IDC_FLIP_HOR, 0, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// The scale boxes hold whole percents from 10 to 1000 and start at 100, which SendScale turns into
// a factor of 1.0. The one-pixel white picture gives ShowPreview something to copy before a
// texture is known.
void cStyleTexturePanel::InitValues() {
  Check(repeat.button, true);
  for (Window::cNumberProperty* row : {&xScale, &yScale}) {
    Window::cNumberFormat format;
    format.decimals = 0;
    format.unit = u"";
    row->box.SetFormat(format);
    row->box.SetRangeAndValueFloat(10.0f, 1000.0f, 100.0f);
  }
  if (blend.combo.GetHandle()) blend.combo.SetCurSel(0);
  opacity.box.SetRangeAndValue(0, 255, 255);
  m_preview.Create32(1, 1);
  m_preview.Fill(0xFFFFFFFFu);
  browse.ownerPage = this;
}

// True means the window exists, not that it can be seen: it is left hidden and the picture row's
// command shows it. After a failure the next request tries again.
bool cStyleTexturePanel::MakeBrowseWindow() {
  // Made when first asked for: a top-level window made hidden at start-up would be
  // one more window for every session that never picks a texture.
  if (browse.GetHandle()) return true;
  if (!browse.CreateModeless(IDD_TOOL_BROWSE_PANEL, m_handle)) return false;
  SetWindowTextW(browse.GetHandle(), reinterpret_cast<const wchar_t*>(GetUITextOrEmpty(IDS_CHOOSE_TEXTURE)));
  ShowWindow(browse.GetHandle(), SW_HIDE);
  return true;
}

void cStyleTexturePanel::RecalcLayout() {
  cStyleItemPanel::RecalcLayout();
  // The view's canvas is remade at each size: the preview goes back into it.
  ShowPreview(false);
}

// With changed false, a canvas that already has the size of m_preview is left alone. With changed
// true the copy is made whatever the sizes, since a new picture can be as large as the old one.
// Before the view has a window nothing is drawn, but m_preview keeps the picture for a later call.
void cStyleTexturePanel::ShowPreview(bool changed) {
  if (!image.picture.GetHandle()) return;
  Painter::cPicture& canvas = image.picture.GetCanvas();
  // A resize remakes the canvas at the view's size; otherwise it still holds the preview.
  if (!changed && canvas.width == m_preview.width && canvas.height == m_preview.height) return;
  canvas.CreateCopy(m_preview);
  Repaint(image.picture);
}

// Returns false with the page untouched when the item is null or not a texture.
bool cStyleTexturePanel::UpdateFromStyleItem(cStyle::cItem* item) {
  auto* t = dynamic_cast<cStyle::cTexture*>(item);
  if (!t) return false;
  if (browse.GetHandle())
    SetWindowTextW(browse.GetHandle(), reinterpret_cast<const wchar_t*>(GetUITextOrEmpty(IDS_CHOOSE_TEXTURE)));
  if (t->texture.width > 0 && t->texture.height > 0) {
    m_preview.CreateCopy(t->texture);
  } else {
    m_preview.Create32(1, 1);
    m_preview.Fill(0xFFFFFFFFu);
  }
  ShowPreview();
  // Setting the boxes can raise EN_CHANGE. The scale and opacity cases of OnPageCommand drop such
  // reports while the page is quiet; otherwise showing an item would send its own values back as
  // changes.
  m_quiet = true;
  if (blend.combo.GetHandle()) SelectBlendMode(blend.combo, t->blendMode);
  // A fitMode of 1 is repeat and any other value shows as resize, in step with the 1 or 0 the two
  // buttons send.
  Check(repeat.button, t->fitMode == 1);
  Check(resize.button, t->fitMode != 1);
  // The item stores factors and the boxes show percent: a scaleX of 0.5 appears as 50.
  if (xScale.box.GetHandle()) xScale.box.SetValueFloat(t->scaleX * 100.0f, false);
  if (yScale.box.GetHandle()) yScale.box.SetValueFloat(t->scaleY * 100.0f, false);
  if (opacity.box.GetHandle()) opacity.box.SetValue(Clamp(t->opacity, 0, 255), false);
  Check(invert.check, (t->flags & cStyle::cTexture::Invert) != 0);
  Check(flipVertical.check, (t->flags & cStyle::cTexture::FlipVertical) != 0);
  Check(flipHorizontal.check, (t->flags & cStyle::cTexture::FlipHorizontal) != 0);
  m_quiet = false;
  return true;
}

// Reads into a local picture first, so a missing path, a failed read or an empty picture returns
// false with the preview and the item unchanged. Once the read succeeds the preview changes even
// when no texture item is selected; true therefore means the picture was loaded, not that an item
// took it.
bool cStyleTexturePanel::LoadTexture(const char16_t* path) {
  if (!path || !*path) return false;
  cMvDocHost* host = GetDocHost();
  if (!host) return false;
  Painter::cPicture loaded;
  if (!host->GetPictureFileFactory().LoadPicture(loaded, path) || loaded.width <= 0 || loaded.height <= 0)
    return false;
  m_preview.CreateCopy(loaded);
  ShowPreview();
  auto* t = m_list ? dynamic_cast<cStyle::cTexture*>(m_list->GetSelectedStyle()) : nullptr;
  if (t) {
    t->SetTexturePicture(loaded);
    t->textureName = path;
    cStyleChange change;
    change.kind = K::kTexturePicture;
    // This points at the local picture, so the pointer is valid only until LoadTexture returns.
    change.texture = &loaded;
    Send(change);
  }
  return true;
}

void cStyleTexturePanel::ChooseTextureFromFiles() {
  cMvDocHost* host = GetDocHost();
  if (!host) return;
  cMvOpenDialogRequest request;
  request.filter = GetUITextOrEmpty(IDS_FILE_OPEN_FILTER);
  request.defaultExtension = GetUITextOrEmpty(IDS_MORLAVEN_DOCUMENT_EXTENT);
  request.flags = 0x880006;  // overwrite prompt, no read-only box, explorer, sizing
  request.bufferSize = 260;
  std::vector<std::u16string> paths;
  if (!host->AskOpenFiles(request, paths)) return;
  // Each path replaces the one before it, so with several files the last one that loads stays.
  for (const std::u16string& path : paths) LoadTexture(path.c_str());
}

void cStyleTexturePanel::Close() {
  OnCancel();
  if (browse.GetHandle()) CloseWindow(browse.GetHandle());
}

// Packs the three boxes into one number, with invert as 1, flip vertical as 2 and flip horizontal
// as 4. Invert together with flip horizontal gives 5.
std::int32_t cStyleTexturePanel::Flags() {
  return (Checked(flipHorizontal.check) ? 4 : 0) + (Checked(flipVertical.check) ? 2 : 0) + (Checked(invert.check) ? 1 : 0);
}

// Sends both factors whichever box was edited, so boxes at 150 and 80 give x 1.5 and y 0.8.
void cStyleTexturePanel::SendScale() {
  cStyleChange change;
  change.kind = K::kTextureScale;
  change.x = double(xScale.box.floatValue) / 100.0;
  change.y = double(yScale.box.floatValue) / 100.0;
  Send(change);
}

bool cStyleTexturePanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case Window::kRowIdPicture:
      if (code == 0 && MakeBrowseWindow()) ShowWindow(browse.GetHandle(), SW_SHOW);
      return code == 0;
    case Window::kRowIdChoose:
      if (code == 0) ChooseTextureFromFiles();
      return code == 0;
    case IDC_TYPE_REPEAT:
    case IDC_TYPE_RESIZE:
      if (code == 0) SendValue(K::kTextureFit, id == IDC_TYPE_REPEAT ? 1 : 0);
      return false;
    case kXScaleBox:
    case kYScaleBox:
      if (code != kEditChange || Quiet()) return true;
      // Keeping the aspect means equal percents here, not a kept ratio: with x at 50 and y at 100,
      // typing 60 into x makes both 60. The quiet flag covers the second box, so one edit leads to
      // one SendScale.
      if (Checked(keepAspect.check)) {
        m_quiet = true;
        if (id == kXScaleBox)
          yScale.box.SetValueFloat(xScale.box.floatValue, false);
        else
          xScale.box.SetValueFloat(yScale.box.floatValue, false);
        m_quiet = false;
      }
      SendScale();
      return true;
    case IDC_KEEP_ASPECT:
      return code == 0;
    case IDC_BLEND:
      if (code == 0 && !Quiet()) SendValue(K::kTextureBlend, BlendOf(blend));
      return true;
    case kOpacityBox:
      if (code == kEditChange && !Quiet()) SendValue(K::kTextureOpacity, opacity.box.intValue);
      return true;
    case IDC_INVERT:
    case IDC_FLIP_VER:
    case IDC_FLIP_HOR:
      // A click on one box sends the state of all three, so the receiver gets the full set of
      // bits. No quiet test is needed because Check raises no click.
      if (code == 0) SendValue(K::kTextureFlags, Flags());
      return true;
    default:
      return false;
  }
}

// ---------------- gradation fill ----------------

cGradationFillStyleDialog::~cGradationFillStyleDialog() = default;

// The row takes no room until the embedded panel has a window, which is why InitValues lays the
// page out again after making it.
std::int32_t cEmbeddedPanelProperty::GetRowHeight() const {
  return panel && panel->GetHandle() ? panel->ContentHeight() : 0;
}

// Takes the place and width from the row but the height from the panel's own content, as
// GetRowHeight does.
void cEmbeddedPanelProperty::Layout(const cRect& rect) {
  if (!panel || !panel->GetHandle()) return;
  HWND h = panel->GetHandle();
  RECT now{};
  GetWindowRect(h, &now);
  // GetWindowRect answers in screen coordinates while MoveWindow wants the parent's, so both
  // corners are mapped before they are compared.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&now), 2);
  const int height = panel->ContentHeight();
  // A panel already in place is not moved, which spares a repaint of it at each layout.
  if (now.left == rect.left && now.top == rect.top && now.right - now.left == rect.Width() &&
      now.bottom - now.top == height)
    return;
  MoveWindow(h, rect.left, rect.top, rect.Width(), height, TRUE);
}

cStyleGradationFillPanel::cStyleGradationFillPanel(cStyleListPanel* list)
    : cStyleItemPanel(IDD_STYLE_GRADATION_FILL, list) {}

cStyleGradationFillPanel::~cStyleGradationFillPanel() = default;

void cStyleGradationFillPanel::CreateRows() {
  embeddedRow.panel = &m_embedded;
  embeddedRow.AddToPanel(this);
  fill.Create(IDS_TYPE_, IDC_RADIO_FILL, WS_GROUP | WS_TABSTOP, this);
  transparent.Create(0, IDC_RADIO_TRANSPARENT, 0, this);
  longAxis.Create(IDS_CRITERION_, IDC_RADIO_LONG_AXIS, WS_GROUP | WS_TABSTOP, this);
  shortAxis.Create(0, IDC_RADIO_SHORT_AXIS, 0, this);
  x.Create(IDS_X_, kXBox, 0, Window::kNumberSpin, this);
  y.Create(IDS_Y_, kYBox, 0, Window::kNumberSpin, this);
  scale.Create(IDS_SCALE_, kScaleBox, 0, Window::kNumberSpin, this);
  angle.Create(IDS_ANGLE_, IDC_ANGLE, IDC_PREVIEW, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// The window is made once, so a second run only sets the values again. The quiet flag covers the
// ranges, whose start values would otherwise be reported as edits.
void cStyleGradationFillPanel::InitValues() {
  // The embedded panel is a child of the page: its reports come here.
  if (!m_embedded.GetHandle()) m_embedded.Create(IDD_TOOL_GRADATION_FILL, this, WS_CHILD | WS_VISIBLE | 0x400, 0);
  angle.view.kind = 1;
  angle.view.angle = 0;
  m_quiet = true;
  x.box.SetRangeAndValue(-100, 200, 50);
  y.box.SetRangeAndValue(-100, 200, 50);
  scale.box.SetRangeAndValue(10, 500, 100);
  angle.box.SetRangeAndValue(0, 360, 0);
  m_quiet = false;
  Check(fill.button, true);
  Check(longAxis.button, true);
  RecalcLayout();
}

// Accepts a gradation fill item, or an outline whose fillKind is 1, for which the outline's own
// gradation block is shown. For other items it returns false and leaves the page as it was.
bool cStyleGradationFillPanel::UpdateFromStyleItem(cStyle::cItem* item) {
  if (auto* g = dynamic_cast<cStyle::cGradationFillStyle*>(item)) {
    UpdateValues(*g);
    return true;
  }
  auto* o = dynamic_cast<cStyle::cOutline*>(item);
  if (!o || o->fillKind != 1) return false;
  UpdateValues(o->gradationFill);
  return true;
}

// Keeps the address of the item in m_item and gives the embedded panel the address of the item's
// gradation, so the item must outlive its use by the page.
void cStyleGradationFillPanel::UpdateValues(cStyle::cGradationFillStyle& item) {
  m_item = &item;
  m_quiet = true;
  if (m_embedded.GetHandle()) {
    if (m_embedded.blend.combo.GetHandle()) SelectBlendMode(m_embedded.blend.combo, item.blendMode);
    if (m_embedded.fillOpacity.box.GetHandle())
      m_embedded.fillOpacity.box.SetValue(Clamp(item.opacity, 1, 255), false);
    m_embedded.SetFill(&item.gradationFill);
  }
  if (angle.box.GetHandle()) angle.box.SetValue(Clamp(item.angle, 0, 360), false);
  angle.view.angle = Clamp(item.angle, 0, 360);
  Repaint(angle.view);
  ShowNumber(scale, item.scale);
  m_quiet = true;
  // The values 0 and 1 are matched exactly, so any other value leaves both buttons of the pair
  // unchecked.
  Check(fill.button, item.transparent == 0);
  Check(transparent.button, item.transparent == 1);
  Check(longAxis.button, item.shortAxis == 0);
  Check(shortAxis.button, item.shortAxis == 1);
  ShowNumber(x, item.centerX);
  ShowNumber(y, item.centerY);
  m_quiet = false;
}

// Finds the block to edit from the list's present selection rather than from m_item. The code
// tells the receiver whether the block belongs to a fill item or to an outline; it is left unset
// when null is returned.
cStyle::cGradationFillStyle* cStyleGradationFillPanel::SelectedBlock(std::int32_t& code) {
  cStyle::cItem* item = m_list ? m_list->GetSelectedStyle() : nullptr;
  if (auto* g = dynamic_cast<cStyle::cGradationFillStyle*>(item)) {
    code = K::kGradationFillGradation;
    return g;
  }
  if (auto* o = dynamic_cast<cStyle::cOutline*>(item)) {
    code = K::kOutlineGradation;
    return &o->gradationFill;
  }
  return nullptr;
}

// The block already holds the new values when this runs; the change carries pointers to it and to
// its gradation, not copies.
void cStyleGradationFillPanel::SendBlock(cStyle::cGradationFillStyle& block, std::int32_t code) {
  cStyleChange change;
  change.kind = code;
  change.gradationBlock = &block;
  change.gradation = &block.gradationFill;
  Send(change);
}

// Reports pass through filters in order: unknown ids and embedded codes above 3 return false,
// quiet reports are swallowed, a dial drag only updates the box, and the remaining events that
// carry no edit end with true. What is left changes one part of the selected block and sends it.
bool cStyleGradationFillPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  const bool embedded = id == std::uint32_t(IDD_TOOL_GRADATION_FILL);
  const bool known = embedded || id == IDC_RADIO_FILL || id == IDC_RADIO_TRANSPARENT || id == IDC_RADIO_LONG_AXIS ||
                     id == IDC_RADIO_SHORT_AXIS || id == kXBox || id == kYBox || id == kScaleBox ||
                     id == IDC_ANGLE || id == IDC_PREVIEW;
  if (!known) return false;
  if (embedded && code > 3) return false;
  if (Quiet()) return true;
  // The dial dragged: the box follows without a change.
  if (id == IDC_PREVIEW && code == 1) {
    // Without the quiet flag the box's EN_CHANGE would count as an edit of the angle, and each
    // step of a drag would send a change.
    m_quiet = true;
    angle.box.SetValue(Clamp(angle.view.angle, 0, 360), false);
    m_quiet = false;
    return true;
  }
  const bool buttonClick = (id == IDC_RADIO_FILL || id == IDC_RADIO_TRANSPARENT || id == IDC_RADIO_LONG_AXIS ||
                            id == IDC_RADIO_SHORT_AXIS) && code == 0;
  const bool boxChange = (id == kXBox || id == kYBox || id == kScaleBox || id == IDC_ANGLE) && code == kEditChange;
  const bool dialReleased = id == IDC_PREVIEW && code == 2;
  if (!embedded && !buttonClick && !boxChange && !dialReleased) return true;
  std::int32_t kind = 0;
  cStyle::cGradationFillStyle* block = SelectedBlock(kind);
  // The released angle goes into the box before the switch, because the shared angle case reads
  // the box and not the dial.
  if (dialReleased) {
    m_quiet = true;
    angle.box.SetValue(Clamp(angle.view.angle, 0, 360), false);
    m_quiet = false;
  }
  if (!block) return true;
  switch (id) {
    case IDD_TOOL_GRADATION_FILL:
      // Blend mode, opacity and type are all copied whichever embedded control reported. Opacity
      // starts at 1 here, while the texture page allows 0.
      block->blendMode = BlendOf(m_embedded.blend);
      block->opacity = Clamp(m_embedded.fillOpacity.box.intValue, 1, 255);
      block->gradationFill.Type = m_embedded.GetType();
      break;
    case IDC_RADIO_FILL: block->transparent = 0; break;
    case IDC_RADIO_TRANSPARENT: block->transparent = 1; break;
    case IDC_RADIO_LONG_AXIS: block->shortAxis = 0; break;
    case IDC_RADIO_SHORT_AXIS: block->shortAxis = 1; break;
    case kXBox: block->centerX = x.box.intValue; break;
    case kYBox: block->centerY = y.box.intValue; break;
    case kScaleBox: block->scale = scale.box.intValue; break;
    default:  // the angle box or the dial's release
      block->angle = angle.box.intValue;
      // After typing, the dial has to follow the box; after a release the two already agree and
      // this changes nothing.
      angle.view.angle = angle.box.intValue;
      Repaint(angle.view);
      break;
  }
  SendBlock(*block, kind);
  return true;
}
