/*
 * Builds the option dialog's pages and moves values between the program settings, the controls and
 * the host callbacks held by OptionHost(). A page binds its controls to the template and fills
 * them from the settings in OnInitDialog, notes edits through OnCommand and SetChanged, and in
 * Apply stores the values before calling the host to put them into effect. The skin page edits
 * four working colours and shows them on a private skin in a child dialog, while the view page
 * edits its colours directly in the settings. On both pages m_updating keeps commands sent while
 * the controls are being filled from counting as edits. Host callbacks are optional and are tested
 * before use.
 */
#include <windows.h>

#include <algorithm>

#include "dialogs/option_controls_win.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_model.h"
#include "dialogs/option_pages.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"

namespace {

using OptionControls::Bind;

// May be null; the pages then open without stored values and their Apply writes nothing.
cProgramSettings* Settings() { return OptionHost().settings; }

// The host's message callback, when set, takes the place of the Windows message box. Without an
// application object the title is empty, and without an owner the box has no parent window.
void ShowMessage(Window::cWindow* owner, const char16_t* text) {
  const char16_t* title = Application::g_app ? Application::g_app->GetProductKeyName().c_str() : u"";
  if (OptionHost().showMessage) {
    OptionHost().showMessage(owner, text, title);
    return;
  }
  MessageBoxW(owner ? owner->GetHandle() : nullptr, AsWchar(text), AsWchar(title), MB_OK);
}

// The item's text of a combo box; false for none.
bool CurrentText(Window::cComboBox& box, Container::cWideString& text) {
  // A negative index means no row is selected; the text is then left untouched, so callers must
  // test the result before using it.
  const std::int64_t index = box.GetCurSel();
  return index >= 0 && box.GetItemText(index, text);
}

// Null when the page's parent object is missing or is not an option dialog, so callers test the
// result.
Window::cOptionDialog* DialogOf(Window::cWindow& page) {
  return dynamic_cast<Window::cOptionDialog*>(page.GetParentObject());
}

// The skin recoloured from four colours, or from the system's.
void Recolour(Skin::cSkin& skin, const Skin::cSkinBaseColors* base) {
  // With a running application the skin recolours itself through it and keeps its own picture id.
  // Otherwise the colours are derived here from the default set, a null base standing for the
  // system colours.
  if (Application::g_app) {
    skin.ApplyColor(*Application::g_app, base, skin.PictureId);
    return;
  }
  Skin::cSkinColorSet set = Skin::DefaultSkinColors();
  Skin::DeriveSkinColors(set, base ? *base : Skin::SystemSkinBaseColors());
  skin.SetColors(&set);
}

}  // namespace

// --- colour box and picture combo box ---

// It paints as the toolkit's colour box does: a page may draw it with its plain controls.
const bool g_plainOptionColorBox = (Window::AddPlainPaintingClass(typeid(cOptionColorBox)), true);

// The host edits a local copy, so a cancelled colour dialog leaves the box's colour as it was and
// sends no command.
void cOptionColorBox::NotifyEdit() {
  std::uint32_t chosen = color;
  if (!OptionHost().editColor || !OptionHost().editColor(chosen, this)) return;
  // The colour has to be in place before code 2 goes out, because the pages answer that command by
  // reading the box's color field.
  SetColor(chosen);
  if (Window::cWindow* parent = GetParentObject()) parent->SendCommand(2, this);
}

// Each row must fit the taller of text and picture, with the row 2 pixels higher than the area
// inside it. For a 16 pixel picture and a 13 pixel text line the area is max(15, 18) = 18 and the
// row max(17, 20) = 20.
void cPictureComboList::SetPictureSize(cPoint size) {
  const std::int32_t line = LineHeight();
  m_reportImageSize = size.x;
  m_reportAreaHeight = std::max(line + 2, size.y + 2);
  m_reportRowHeight = std::max(line + 4, size.y + 4);
}

// The picture is chosen by the item's imageIndex, not by the row passed in, and a missing list,
// item or out-of-range index draws nothing.
void cPictureComboList::DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& rect) {
  const Painter::cPicture* picture =
      (pictureList && item && item->imageIndex >= 0 && std::size_t(item->imageIndex) < pictureList->size())
          ? (*pictureList)[std::size_t(item->imageIndex)]
          : nullptr;
  if (picture == nullptr || picture->width <= 0) return;
  // The rectangle is square; the picture keeps its own size, centred on its height.
  const cPoint origin{rect.left - m_paintOrigin.x, (rect.top + rect.bottom - picture->height) / 2 - m_paintOrigin.y};
  // The origin was shifted by m_paintOrigin because the target picture may cover only part of the
  // list. A row from 40 to 60 with a 16 pixel picture gives (100 - 16) / 2 = 42 before the shift,
  // 2 pixels below the row's top.
  Painter::cCanvas canvas(dc.picture);
  canvas.DrawPictureScaled(cRect(origin.x, origin.y, origin.x + picture->width, origin.y + picture->height), *picture,
                           cRect(0, 0, picture->width, picture->height), true);
}

// The list part must be a cPictureComboList, since SetPictures casts to that type without a check.
cPictureComboBox::cPictureComboBox() : Window::cComboBox(new cPictureComboList) {}

// Both the closed box and its list keep this pointer, so the vector and its pictures must outlive
// their use by the control.
void cPictureComboBox::SetPictures(std::vector<Painter::cPicture*>* pictures, cPoint size) {
  m_pictures = pictures;
  GetList().pictureList = pictures;
  static_cast<cPictureComboList&>(GetList()).SetPictureSize(size);
}

// Paints the closed box. An index of -1 means the current selection; if there is none, or no
// picture for it, or the target is not a picture context, the base class draws the item as plain
// text.
void cPictureComboBox::DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) {
  if (index == -1) index = GetCurSel();
  auto* target = dynamic_cast<GDI::cPictureDC*>(&dc);
  // Here the row number itself selects the picture, while the drop-down list uses imageIndex. The
  // two agree only as long as item i carries imageIndex i.
  const Painter::cPicture* picture =
      (m_pictures && target && index >= 0 && std::size_t(index) < m_pictures->size()) ? (*m_pictures)[std::size_t(index)]
                                                                                       : nullptr;
  if (picture == nullptr || picture->width <= 0) {
    Window::cComboBox::DrawItem(dc, index, rect, flags);
    return;
  }
  // The control's own skin comes before the current one. With neither, the picture is still drawn
  // but the text is left out.
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const std::int32_t x = rect.left + 2;
  const std::int32_t y = rect.top + (rect.Height() - picture->height) / 2;
  Painter::cCanvas canvas(target->picture);
  canvas.DrawPictureScaled(cRect(x, y, x + picture->width, y + picture->height), *picture,
                           cRect(0, 0, picture->width, picture->height), true);
  // The text starts 4 pixels after the picture: with rect.left at 0 and a 32 pixel picture, the
  // picture covers 2 to 34 and the text begins at 38.
  Container::cWideString text;
  GetItemText(index, text);
  if (skin)
    dc.DrawTextInRect(text.c_str(), cRect(x + picture->width + 4, rect.top, rect.right, rect.bottom),
                      skin->GetColor((GetWindowLongW(m_handle, GWL_STYLE) & WS_DISABLED) ? Skin::DisabledTextColor
                                                                                        : Skin::FaceTextColor));
}

// --- program page ---

bool cProgramOptionPage::OnInitDialog() {
  Bind(systemLanguageCheck, m_handle, IDC_USE_SYSTEM_LANGUAGE);
  Bind(languageList, m_handle, kLanguageList);
  Bind(startupGroup, m_handle, IDS_STARTUP);
  Bind(initialScreenLabel, m_handle, IDS_INITIAL_SCREEN_);
  Bind(initialScreenList, m_handle, kInitialScreenList);
  cOptionPanel::OnInitDialog();
  const cProgramSettings* s = Settings();
  if (s == nullptr) return true;

  Container::cStringList names;
  if (OptionHost().listLanguages) OptionHost().listLanguages(names);
  // Sorting comes before both the filling and the lookup below, so an index found in names is also
  // the row in the list.
  OptionModel::SortLanguageNames(names);
  for (std::size_t i = 0; i < names.GetCount(); ++i) languageList.AddItem(names[i].c_str());
  // The box shows the language the program runs in: a command line's choice is not stored.
  m_commandLineLanguage.Assign(u"");
  if (OptionHost().commandLineLanguage) {
    Container::cWideString running;
    // The callback must both succeed and give a non-empty name; otherwise the stored setting
    // decides what the page shows.
    if (OptionHost().commandLineLanguage(running) && running.GetLength() != 0) m_commandLineLanguage = running;
  }
  const bool fromCommandLine = m_commandLineLanguage.GetLength() != 0;
  // A language from the command line shows the box unticked even when the stored setting follows
  // the system.
  systemLanguageCheck.SetCheck(!fromCommandLine && s->useSystemDisplayLanguage ? 1 : 0);
  const std::int64_t current = OptionModel::StoredLanguageIndex(
      names, fromCommandLine ? m_commandLineLanguage.c_str() : s->displayLanguageFileName.c_str());
  // A language missing from the list leaves the list unselected, and Apply then passes null for
  // the name.
  if (current >= 0) languageList.SetCurSel(current);

  // Named by text id, so a language applied while the dialog is open renames them.
  for (std::int32_t id : {IDS_HOME, IDS_BROWSE, IDS_TITLE_BATCH}) initialScreenList.GetList().AddItemByTextId(id);
  // The stored number is the row in the order added above: 0 home, 1 browse, 2 batch. Changing
  // that order would change the meaning of stored settings. Other values select nothing.
  if (s->initialScreen >= 0 && s->initialScreen < 3) initialScreenList.SetCurSel(s->initialScreen);
  return true;
}

bool cProgramOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (code == 0) {
    switch (id) {
      case IDC_CHECK_GRAMMAR:
        CheckGrammar();
        return true;
      case kLanguageList:
        // Picking a language by hand and following the system exclude each other, so the pick
        // unticks the box.
        systemLanguageCheck.SetCheck(0);
        SetChanged(true);
        return true;
      case IDC_USE_SYSTEM_LANGUAGE:
      case kInitialScreenList:
        SetChanged(true);
        return true;
      default:
        break;
    }
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

// Checks the language selected in the list, which need not be the one running. With no selection,
// or when the host cannot supply the text, it ends without a message.
void cProgramOptionPage::CheckGrammar() {
  Container::cWideString name, text;
  if (!CurrentText(languageList, name)) return;
  if (!OptionHost().readLanguageText || !OptionHost().readLanguageText(name.c_str(), text)) return;
  // Serves as an empty name map while no language is loaded.
  static const cLanguage::NameMap kNoNames;
  const Container::cWideString report =
      OptionModel::GrammarReport(g_language ? g_language->GetNameMap() : kNoNames, text.c_str(), GetUIText(IDS_OK));
  ShowMessage(this, report.c_str());
}

void cProgramOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    Container::cWideString name;
    const bool chosen = CurrentText(languageList, name);
    const std::int64_t screen = initialScreenList.GetCurSel();
    const bool useSystem = systemLanguageCheck.GetCheck() == 1;
    // With no row selected the stored start screen is kept, so an unknown value is not overwritten
    // by -1.
    const std::int32_t start = screen >= 0 ? std::int32_t(screen) : s->initialScreen;
    // While a command-line language is running, the choice has to be weighed against it as well as
    // against the stored one. Either function updates the settings and tells whether a language
    // must be loaded.
    const bool load = m_commandLineLanguage.GetLength() != 0
                          ? OptionModel::ApplyProgramChoiceOverRunning(*s, chosen ? name.c_str() : nullptr, useSystem,
                                                                       start, m_commandLineLanguage.c_str())
                          : OptionModel::ApplyProgramChoice(*s, chosen ? name.c_str() : nullptr, useSystem, start);
    if (load) {
      // The stored language runs from now on.
      m_commandLineLanguage.Assign(u"");
      // The language is loaded before the page names are updated, so that the dialog takes them
      // from the new texts.
      if (OptionHost().loadLanguage) OptionHost().loadLanguage(useSystem, name.c_str());
      if (Window::cOptionDialog* dialog = DialogOf(*this)) dialog->UpdatePageNames();
    }
  }
  SetChanged(false);
}

// --- skin preview ---

bool cSkinPreviewDialog::OnInitDialog() {
  Bind(group, m_handle, IDS_GROUP);
  Bind(static1, m_handle, IDS_STATIC_1_);
  Bind(static2, m_handle, IDS_STATIC_2_);
  Bind(editCombo, m_handle, 1487);
  Bind(listCombo, m_handle, 1488);
  Bind(number, m_handle, 1520, Window::kNumberSpin);
  Bind(progress, m_handle, 1747);
  Bind(check, m_handle, IDC_CHECK1);
  Bind(radio1, m_handle, IDC_RADIO1);
  Bind(radio2, m_handle, IDC_RADIO2);
  Bind(button, m_handle, IDC_BUTTON1);
  Bind(vertical, m_handle, 1844);
  Bind(horizontal, m_handle, 1843);
  cDialog::OnInitDialog();
  for (Window::cComboBox* box : {&editCombo, &listCombo}) {
    for (const char16_t* item : {u"123", u"456", u"789"}) box->AddItem(item);
    box->SetCurSel(0);
  }
  // The number box and the bar both stand at 50 of 0 to 100, so the skin's colours show on a
  // half-filled control.
  number.SetRangeAndValue(0, 100, 50);
  progress.minimum = 0;
  progress.maximum = 100;
  progress.SetPos(50);
  radio1.SetCheck(1);
  for (Window::cScrollBar* bar : {&vertical, &horizontal}) {
    if (!bar->GetHandle()) continue;
    // The mask covers only range and position, so just the range 0 to 10 and the position 0 take
    // effect; the page size field is ignored.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, 10, 0, 0, 0};
    SendMessageW(bar->GetHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  }
  return true;
}

std::int32_t cSkinPreviewDialog::ControlTextId(std::int32_t controlId) const {
  if (controlId == IDC_RADIO1) return IDS_SAMPLE_RADIO1;
  if (controlId == IDC_RADIO2) return IDS_SAMPLE_RADIO2;
  return controlId;
}

// The skin is passed as a bare pointer and is not owned here, so it must outlive the preview's use
// of it.
void cSkinPreviewDialog::SetSkin(Skin::cSkin* skin) {
  Window::cWindow::SetSkin(skin);
  Window::cWindow* controls[] = {&group,  &static1, &static2, &progress, &check,    &radio1,
                                 &radio2, &button,  &vertical, &horizontal};
  for (Window::cWindow* control : controls) control->SetSkin(skin);
  editCombo.SetSkin(skin);
  listCombo.SetSkin(skin);
  number.SetSkin(skin);
  // RDW_UPDATENOW repaints the dialog and its children before the call returns, so a colour change
  // shows at once. Before the window exists there is nothing to redraw.
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool cSkinPreviewDialog::OnPaint() {
  if (!m_paintControls) return cDialog::OnPaint();
  // The request holds for one paint and is cleared first, so the next paint takes the dialog's
  // ordinary path.
  m_paintControls = false;
  return Window::PaintWithPlainChildren(this);
}

// --- skin page ---

cSkinOptionPage::cSkinOptionPage() {
  // The working colours are read when the page object is made, not when its window opens, so the
  // host's settings must be set by then. Without them the four colours stay 0.
  if (const cProgramSettings* s = Settings()) {
    face = s->face;
    selectedBox = s->selectedBack;
    caption = s->caption;
    controlLine = s->controlLine;
  }
}

cSkinOptionPage::~cSkinOptionPage() = default;

bool cSkinOptionPage::OnPaint() {
  // The preview is a child dialog that paints after the page: with it the page's
  // showing costs one paint for the preview's plain controls instead of one each.
  if (m_paintControls) preview.PaintControlsWithPreview();
  return cOptionPanel::OnPaint();
}

bool cSkinOptionPage::OnInitDialog() {
  // Selecting rows and setting colours below may send commands; with this set, OnCommand hands
  // them to the base class instead of marking the page changed.
  m_updating = true;
  Bind(presetList, m_handle, IDC_PRESET);
  Bind(systemColorCheck, m_handle, IDC_SYS_COLOR_CHECK);
  Bind(faceBox, m_handle, IDC_CP_WINDOW);
  Bind(selectedBox_, m_handle, IDC_CP_SBOX);
  Bind(captionBox, m_handle, IDC_CP_CAPTION);
  Bind(controlLineBox, m_handle, kControlLineBox);
  Bind(previewGroup, m_handle, IDS_PREVIEW);
  cOptionPanel::OnInitDialog();

  // Recolouring works on a clone so that the application's skin stays as it is until Apply.
  // Without a current skin there is no clone, and RecolourPreview does nothing.
  if (const Skin::cSkin* current = Skin::GetCurrentSkin()) privateSkin.reset(current->Clone());
  if (preview.CreateModeless(IDD_OPTION_SKIN_PREIVEW, m_handle)) {
    RECT group{};
    if (previewGroup.GetHandle()) {
      GetWindowRect(previewGroup.GetHandle(), &group);
      // The group's rectangle arrives in screen coordinates and its two corners are converted to
      // the page's, which placing a child window needs. Without the group the rectangle stays zero
      // and the preview lands at 20, 15.
      MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&group), 2);
    }
    SetWindowPos(preview.GetHandle(), nullptr, group.left + 20, group.top + 15, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(preview.GetHandle(), SW_SHOWNA);
  }

  const auto& presets = OptionModel::SkinPresetTable();
  for (const OptionModel::cSkinPreset& preset : presets) {
    auto picture = std::make_unique<Painter::cPicture>();
    OptionModel::MakePresetPicture(*picture, preset);
    // The plain pointer is taken before the move empties the local owner. It stays valid
    // afterwards because moving a unique_ptr, or growing the vector of them, does not move the
    // picture itself.
    m_presetPictureList.push_back(picture.get());
    m_presetPictures.push_back(std::move(picture));
  }
  // The combo box keeps the address of the list member, so the pictures live as long as the page
  // does.
  presetList.SetPictures(&m_presetPictureList, cPoint{32, 16});
  for (std::size_t i = 0; i < presets.size(); ++i)
    presetList.GetList().AddItemByTextId(presets[i].textId)->imageIndex = std::int64_t(i);
  // A preset matches on the four working colours together. When none does, the list stays
  // unselected and the colour boxes alone show the state.
  const std::int64_t match = OptionModel::FindSkinPreset(face, selectedBox, caption, controlLine);
  if (match >= 0) presetList.SetCurSel(match);

  faceBox.SetColor(face);
  selectedBox_.SetColor(selectedBox);
  captionBox.SetColor(caption);
  controlLineBox.SetColor(controlLine);
  const cProgramSettings* s = Settings();
  systemColorCheck.SetCheck(s && s->useSysColor ? 1 : 0);
  m_updating = false;
  return true;
}

void cSkinOptionPage::OnDestroy() {
  // The preview is a child of the page, so it is destroyed while the page's own teardown has not
  // yet begun. It has no handle if its creation failed.
  if (preview.GetHandle()) preview.Destroy();
  cOptionPanel::OnDestroy();
}

// Shows either the system colours or the four working colours on the private skin. The working
// colours are not changed, so ticking the system box does not lose them.
void cSkinOptionPage::RecolourPreview(bool systemColors) {
  if (!privateSkin) return;
  Skin::cSkinBaseColors base;
  base.Face = face;
  base.Caption = caption;
  base.SelectedBack = selectedBox;
  base.ControlLine = controlLine;
  Recolour(*privateSkin, systemColors ? nullptr : &base);
  preview.SetSkin(privateSkin.get());
}

void cSkinOptionPage::ApplyPreset() {
  const std::int64_t index = presetList.GetCurSel();
  const auto& presets = OptionModel::SkinPresetTable();
  // No preset current (the page opened on colours of none): the four working colours.
  if (index >= 0 && std::size_t(index) < presets.size()) {
    const OptionModel::cSkinPreset& p = presets[std::size_t(index)];
    face = p.face;
    selectedBox = p.selectedBox;
    caption = p.caption;
    controlLine = p.controlLine;
  }
  // A preset means explicit colours, so the system choice is withdrawn before the boxes and the
  // preview take the new values.
  systemColorCheck.SetCheck(0);
  faceBox.SetColor(face);
  selectedBox_.SetColor(selectedBox);
  captionBox.SetColor(caption);
  controlLineBox.SetColor(controlLine);
  RecolourPreview(false);
  SetChanged(true);
}

// Copies only the box named by the id into its working colour, then recolours the preview from the
// four together. An unknown id returns before the page is marked changed.
void cSkinOptionPage::OnColorBoxChanged(std::int32_t id) {
  systemColorCheck.SetCheck(0);
  switch (id) {
    case IDC_CP_WINDOW: face = faceBox.color; break;
    case IDC_CP_SBOX: selectedBox = selectedBox_.color; break;
    case IDC_CP_CAPTION: caption = captionBox.color; break;
    case kControlLineBox: controlLine = controlLineBox.color; break;
    default: return;
  }
  RecolourPreview(false);
  SetChanged(true);
}

bool cSkinOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating) return cOptionPanel::OnCommand(id, code, sender);
  if (id == IDC_PRESET && code == 0) {
    ApplyPreset();
    return true;
  }
  if (id == IDC_SYS_COLOR_CHECK && code == 0) {
    if (systemColorCheck.GetCheck() == 1) {
      RecolourPreview(true);
      SetChanged(true);
    } else {
      // Unticking returns to explicit colours: those of the preset selected in the list or, with
      // none selected, the working ones.
      ApplyPreset();
    }
    return true;
  }
  // Code 2 is what cOptionColorBox sends after a colour was taken, so other notifications from the
  // boxes fall through to the base class.
  if (code == 2 && (id == IDC_CP_WINDOW || id == IDC_CP_SBOX || id == IDC_CP_CAPTION || id == kControlLineBox)) {
    OnColorBoxChanged(std::int32_t(id));
    return true;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

void cSkinOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    s->useSysColor = systemColorCheck.GetCheck() == 1;
    // The four colours are stored even when the system box is ticked, so they are still there once
    // it is unticked later.
    s->face = face;
    s->selectedBack = selectedBox;
    s->caption = caption;
    s->controlLine = controlLine;
    // The callback takes no arguments, so the settings above must be complete before it is called.
    if (OptionHost().applySkin) OptionHost().applySkin();
  }
  // The whole dialog is invalidated, not just this page, since the new skin affects its other
  // controls too. Painting follows with the normal messages.
  if (Window::cWindow* dialog = GetParentObject(); dialog && dialog->GetHandle())
    RedrawWindow(dialog->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  SetChanged(false);
}

// --- view page ---

namespace {

struct cColorRowIds {
  std::int32_t list, box, reset;
};
// Indexed by the Row enumeration, so the entries must stay in the order outside, grid, guide,
// thumbnail.
constexpr cColorRowIds kRowIds[cViewOptionPage::kRows] = {
    {IDC_COLOR_OUTSIDE, IDC_USER_COLOR_OUTSIDE, IDC_COLOR_OUTSIDE_DEFAULT},
    {IDC_COLOR_GRID, IDC_USER_COLOR_GRID, IDC_COLOR_GRID_DEFAULT},
    {IDC_COLOR_GUIDE, IDC_USER_COLOR_GUIDE, IDC_COLOR_GUIDE_DEFAULT},
    {IDC_COLOR_THUMBNAIL, IDC_USER_COLOR_THUMBNAIL, IDC_COLOR_THUMBNAIL_DEFAULT}};

}  // namespace

cViewOptionPage::cViewOptionPage() = default;
cViewOptionPage::~cViewOptionPage() = default;

// Returns a reference into the settings, so assigning to it changes the stored colour at once. The
// settings must not be null; callers check that first. Any row other than the first three gives
// the thumbnail colour.
std::uint32_t& cViewOptionPage::Stored(int row) {
  cProgramSettings& s = *Settings();
  switch (row) {
    case Outside: return s.outsideColor;
    case Grid: return s.gridColor;
    case Guide: return s.guideColor;
    default: return s.thumbnailColor;
  }
}

bool cViewOptionPage::OnInitDialog() {
  m_updating = true;
  Bind(softMagnification, m_handle, IDC_MAGFILTER_LINEAR);
  Bind(mouseRelative, m_handle, IDC_RELATIVE_MOUSE);
  Bind(zoomWheel, m_handle, IDC_ZOOM_WHEEL);
  Bind(gridSnap, m_handle, IDC_ENABLE_SNAP_GRID);
  Bind(guideSnap, m_handle, IDC_ENABLE_SNAP_GUIDE);
  for (int row = 0; row < kRows; ++row) {
    Bind(colorLists[row], m_handle, kRowIds[row].list);
    Bind(colorBoxes[row], m_handle, kRowIds[row].box);
  }
  Bind(gridSize, m_handle, kGridSize, Window::kNumberSpin | Window::kNumberSlider);
  Bind(gridDivision, m_handle, kGridDivision, Window::kNumberSpin | Window::kNumberSlider);
  cOptionPanel::OnInitDialog();
  cProgramSettings* s = Settings();
  if (s == nullptr) return true;

  softMagnification.SetCheck(s->smoothing ? 1 : 0);
  mouseRelative.SetCheck(s->viewMouseRelative ? 1 : 0);

  // Swatch i belongs to table entry i, and the four lists share the one set of pictures.
  const auto& table = OptionModel::NamedColorTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    auto swatch = std::make_unique<Painter::cPicture>();
    OptionModel::MakeColorSwatch(*swatch, i);
    m_swatchList.push_back(swatch.get());
    m_swatches.push_back(std::move(swatch));
  }
  for (cPictureComboBox& list : colorLists) {
    list.SetPictures(&m_swatchList, cPoint{16, 16});
    // Appended without a layout pass each: 143 items in four lists.
    for (std::size_t i = 0; i < table.size(); ++i) {
      Window::cListBox::cItem* item = list.GetList().AddItem(OptionModel::NamedColorDisplayName(i).c_str());
      item->imageIndex = std::int64_t(i);
      // The colour value itself is packed into the pointer field; it is not an address and must
      // not be dereferenced or freed.
      item->userData = reinterpret_cast<void*>(std::uintptr_t(table[i].color));
    }
  }
  // The lists are selected only after they are filled, as the index found for a colour refers to
  // rows that must already exist.
  SyncColorLists();
  for (int row = 0; row < kRows; ++row) colorBoxes[row].SetColor(Stored(row));

  // The grid size is limited to 1 to 1024 and the division to 1 to 100, so zero is outside both
  // ranges.
  gridSize.SetRangeAndValue(1, 1024, s->gridSizeNew);
  gridDivision.SetRangeAndValue(1, 100, s->gridDivision);
  gridSnap.SetCheck(s->gridSnap ? 1 : 0);
  guideSnap.SetCheck(s->guideSnap ? 1 : 0);
  zoomWheel.SetCheck(s->zoomWheel ? 1 : 0);
  // The box shows its stored state but cannot be clicked; Apply still writes that state back.
  if (mouseRelative.GetHandle()) EnableWindow(mouseRelative.GetHandle(), FALSE);
  m_updating = false;
  return true;
}

void cViewOptionPage::UpdateTexts() {
  cOptionPanel::UpdateTexts();
  // The names live in one text of the language, not one per item: set them again.
  for (cPictureComboBox& list : colorLists) {
    Window::cListBox& items = list.GetList();
    // Both limits matter: the lists are empty until the page has been filled, and names exist only
    // for the table's entries.
    for (std::int64_t i = 0; i < items.GetItemCount() && std::size_t(i) < OptionModel::kNamedColorCount; ++i)
      if (Window::cListBox::cItem* item = items.GetItem(i)) item->text = OptionModel::NamedColorDisplayName(std::size_t(i)).c_str();
    // Selecting the same row again lets the closed box take up the renamed text.
    if (list.GetCurSel() >= 0) list.SetCurSel(list.GetCurSel());
  }
}

void cViewOptionPage::SyncColorLists() {
  for (int row = 0; row < kRows; ++row)
    colorLists[row].SetCurSel(std::int64_t(OptionModel::SyncedColorIndex(Stored(row))));
}

// Handles a pick from a row's list. The custom entry asks the host for a colour, starting from the
// stored one, while a named entry is stored directly from the table.
void cViewOptionPage::OnColorList(int row) {
  const std::int64_t index = colorLists[row].GetCurSel();
  if (index < 0 || std::size_t(index) >= OptionModel::kNamedColorCount) return;
  if (std::size_t(index) == OptionModel::kCustomColor) {
    std::uint32_t chosen = Stored(row);
    if (OptionHost().editColor && OptionHost().editColor(chosen, this)) {
      Stored(row) = chosen;
      colorBoxes[row].SetColor(chosen);
      // A colour chosen freely may equal a named one, in which case the lists move from the custom
      // entry to that name.
      SyncColorLists();
    }
    SetChanged(true);
    return;
  }
  const std::uint32_t color = OptionModel::NamedColorTable()[std::size_t(index)].color;
  Stored(row) = color;
  // The guide and thumbnail rows also carry a reverse flag, derived from the picked colour: 0 sets
  // it, any other value clears it.
  if (row == Guide) Settings()->guideReverseColor = color == 0;
  if (row == Thumbnail) Settings()->thumbnailReverseColor = color == 0;
  colorBoxes[row].SetColor(color);
  SetChanged(true);
}

bool cViewOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // The null test protects the code below, where Stored and the reset branch use the settings
  // without checking again.
  if (m_updating || Settings() == nullptr) return cOptionPanel::OnCommand(id, code, sender);
  for (int row = 0; row < kRows; ++row) {
    const cColorRowIds& ids = kRowIds[row];
    if (std::int32_t(id) == ids.list && code == 0) {
      OnColorList(row);
      return true;
    }
    if (std::int32_t(id) == ids.box && code == 2) {
      Stored(row) = colorBoxes[row].color;
      SyncColorLists();
      SetChanged(true);
      return true;
    }
    if (std::int32_t(id) == ids.reset && code == 0) {
      const cProgramSettings& s = *Settings();
      // The factory colours are kept in the settings beside the current ones. The array follows
      // the Row order so that row can index it.
      const std::uint32_t factory[kRows] = {s.defaultOutsideColor, s.defaultGridColor, s.defaultGuideColor,
                                            s.defaultThumbnailColor};
      Stored(row) = factory[row];
      colorBoxes[row].SetColor(factory[row]);
      colorLists[row].SetCurSel(std::int64_t(OptionModel::FirstColorIndex(factory[row])));
      SetChanged(true);
      return true;
    }
  }
  switch (id) {
    case IDC_MAGFILTER_LINEAR:
    case IDC_RELATIVE_MOUSE:
    case IDC_ZOOM_WHEEL:
    case IDC_ENABLE_SNAP_GRID:
    case IDC_ENABLE_SNAP_GUIDE:
      // The check boxes only mark the page changed; their states are read in Apply, so Cancel
      // leaves those settings alone.
      if (code != 0) break;
      SetChanged(true);
      return true;
    case kGridSize:
    case kGridDivision:
      // Only a change of the number counts; other notifications, such as focus moves, go on to the
      // base class.
      if (code != EN_CHANGE) break;
      SetChanged(true);
      return true;
    // Accepted with any notification code, unlike the controls above.
    case kChangedCommand:
      SetChanged(true);
      return true;
    default:
      break;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

// Colours are absent here because they were written through Stored as they were edited.
void cViewOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    s->smoothing = softMagnification.GetCheck() == 1;
    s->viewMouseRelative = mouseRelative.GetCheck() == 1;
    // The present setting is passed along as the value to keep when the box gives no usable
    // number.
    s->gridSizeNew = OptionControls::NumberOrKept(gridSize, s->gridSizeNew);
    s->gridDivision = OptionControls::NumberOrKept(gridDivision, s->gridDivision);
    s->gridSnap = gridSnap.GetCheck() == 1;
    s->guideSnap = guideSnap.GetCheck() == 1;
    s->zoomWheel = zoomWheel.GetCheck() == 1;
    // Called last, so the host finds the new values already in the settings.
    if (OptionHost().applyView) OptionHost().applyView();
  }
  SetChanged(false);
}

// --- account page ---

bool cSNSOptionPage::OnInitDialog() {
  Bind(manage, m_handle, IDC_FACEBOOK_MANAGE);
  return cOptionPanel::OnInitDialog();
}

bool cSNSOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDC_FACEBOOK_MANAGE && code == 0) {
    // Without a host callback the click has no effect, yet the command still counts as handled.
    if (OptionHost().manageAccount) OptionHost().manageAccount();
    return true;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}
