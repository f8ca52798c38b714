/*
 * Drives four option pages between their controls and the shared program settings. On each page
 * OnInitDialog binds the controls and fills them from the settings, OnCommand reacts to edits, and
 * Apply, where a page has one, stores what is left and runs a host hook. The pages differ in when
 * they write: the format page stores each edit at once, the document and quick mask pages wait for
 * Apply, and the background page does some of both. The m_updating flag keeps the filling of
 * controls from being taken for user edits.
 */
#include <windows.h>

#include <algorithm>

#include "dialogs/more_option_pages.h"
#include "dialogs/option_controls_win.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_page_tables.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

using OptionControls::Bind;
using OptionControls::CheckRadio;
using OptionControls::IndexOf;
using OptionControls::kJpegFormatIds;
using OptionControls::kPaletteIds;
using OptionControls::kScanIds;
using OptionControls::kSubsamplingIds;

// Can be null, so the pages test it before using it; without settings a page still opens, with its
// controls bound but not filled.
cProgramSettings* Settings() { return OptionHost().settings; }

// Calling an empty std::function throws, so a hook the host left unset is skipped here.
void Run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

// ------------------------------------------------------------------ save options

bool cFormatOptionPage::OnInitDialog() {
  // While this is set OnCommand hands everything to the base class, so notifications raised by
  // filling the controls never write back into the settings. Every return path has to clear it,
  // the early one without settings included.
  m_updating = true;
  Bind(quality, m_handle, kQuality, Window::kNumberSpin | Window::kNumberSlider);
  for (int i = 0; i < 3; ++i) {
    Bind(jpegFormat[i], m_handle, kJpegFormatIds[i]);
    Bind(subsampling[i], m_handle, kSubsamplingIds[i]);
  }
  Bind(jpegConfirm, m_handle, IDC_CHECK_ALWAYS_CONFIRM_JPEG);
  Bind(colorsList, m_handle, kColorsList);
  for (int i = 0; i < 2; ++i) {
    Bind(gifPalette[i], m_handle, kPaletteIds[i]);
    Bind(pngScan[i], m_handle, kScanIds[i]);
  }
  Bind(diffusion, m_handle, IDC_CHECK_DIFFUSION);
  Bind(transparency, m_handle, IDC_CHECK_TRANSPARENCY);
  Bind(matchColor, m_handle, IDC_COLOR);
  Bind(gifConfirm, m_handle, IDC_CHECK_ALWAYS_CONFIRM_GIF);
  Bind(pngConfirm, m_handle, IDC_CHECK_ALWAYS_CONFIRM_PNG);
  Bind(preferredList, m_handle, kPreferredList);
  cOptionPanel::OnInitDialog();
  const cProgramSettings* s = Settings();
  if (s == nullptr) {
    m_updating = false;
    return true;
  }
  const cMvSaveSettings& save = s->save;
  quality.SetRangeAndValue(0, 100, save.jpeg.quality);
  CheckRadio(jpegFormat, save.jpeg.formatOption);
  CheckRadio(subsampling, save.jpeg.subsampling);
  jpegConfirm.SetCheck(save.jpeg.alwaysConfirm ? 1 : 0);
  // Items are added in table order because OnCommand uses the selected index directly as an index
  // into kGifColorCounts. Sorting or filtering the list would store the wrong count.
  for (std::int32_t count : OptionModel::kGifColorCounts) {
    Container::cWideString text;
    text.Format(u"%d", count);
    colorsList.AddItem(text.c_str());
  }
  colorsList.SetCurSel(std::int64_t(OptionModel::GifColorIndex(save.gif.colors)));
  // Same rule as the colour counts: item n stands for kPreferredFormats[n]. Formats without a text
  // id show their literal name instead.
  for (const OptionModel::cPreferredFormat& format : OptionModel::kPreferredFormats) {
    if (format.textId)
      preferredList.GetList().AddItemByTextId(format.textId);
    else
      preferredList.AddItem(format.name);
  }
  preferredList.SetCurSel(std::int64_t(OptionModel::PreferredFormatIndex(save.preferredFormat)));
  diffusion.SetCheck(save.gif.diffusion ? 1 : 0);
  transparency.SetCheck(save.gif.transparency ? 1 : 0);
  CheckRadio(gifPalette, save.gif.formatOption);
  gifConfirm.SetCheck(save.gif.alwaysConfirm ? 1 : 0);
  CheckRadio(pngScan, save.png.formatOption);
  pngConfirm.SetCheck(save.png.alwaysConfirm ? 1 : 0);
  matchColor.SetColor(std::uint32_t(save.gif.transparentColor));
  m_updating = false;
  return true;
}

// Returning true marks the notification as handled; whatever matches no branch goes to the base
// class. The code tells the kinds of event apart: EN_CHANGE for number boxes, 0 for a list
// selection, 2 for the colour box and BN_CLICKED for buttons.
bool cFormatOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cProgramSettings* s = Settings();
  if (m_updating || s == nullptr) return cOptionPanel::OnCommand(id, code, sender);
  cMvSaveSettings& save = s->save;
  // Every control writes its field at once and none marks the page changed.
  if (id == std::uint32_t(kQuality) && code == EN_CHANGE) {
    // When the box holds no number, the last stored quality stays and the notification still
    // counts as handled.
    if (OptionControls::HoldsNumber(quality)) save.jpeg.quality = quality.intValue;
    return true;
  }
  if (id == std::uint32_t(kColorsList) && code == 0) {
    const std::int64_t index = colorsList.GetCurSel();
    // A negative index, as with no selection, or one past the table leaves the stored count alone.
    if (index >= 0 && std::size_t(index) < OptionModel::kGifColorCounts.size())
      save.gif.colors = OptionModel::kGifColorCounts[std::size_t(index)];
    return true;
  }
  if (id == std::uint32_t(kPreferredList) && code == 0) {
    const std::int64_t index = preferredList.GetCurSel();
    if (index >= 0 && std::size_t(index) < OptionModel::kPreferredFormats.size())
      save.preferredFormat = OptionModel::kPreferredFormats[std::size_t(index)].value;
    return true;
  }
  if (id == IDC_COLOR && code == 2) {
    // The adjusted colour goes back into the box as well, so the box shows exactly what was
    // stored.
    const std::uint32_t color = OptionModel::OpaqueMatchColor(matchColor.color);
    save.gif.transparentColor = std::int32_t(color);
    matchColor.SetColor(color);
    return true;
  }
  if (code == BN_CLICKED) {
    // The button's position in its id table is the stored value, and OnInitDialog passes that
    // value to CheckRadio with the matching buttons. Reordering an id table would therefore change
    // the meaning of saved settings. A negative index means the id belongs to another group.
    if (const std::int32_t i = IndexOf(kJpegFormatIds, id); i >= 0) {
      save.jpeg.formatOption = i;
      return true;
    }
    if (const std::int32_t i = IndexOf(kSubsamplingIds, id); i >= 0) {
      save.jpeg.subsampling = i;
      return true;
    }
    if (const std::int32_t i = IndexOf(kPaletteIds, id); i >= 0) {
      save.gif.formatOption = i;
      return true;
    }
    if (const std::int32_t i = IndexOf(kScanIds, id); i >= 0) {
      save.png.formatOption = i;
      return true;
    }
    switch (id) {
      case IDC_CHECK_ALWAYS_CONFIRM_JPEG:
        // Only state 1 counts as on; any other check state is stored as false.
        save.jpeg.alwaysConfirm = jpegConfirm.GetCheck() == 1;
        return true;
      case IDC_CHECK_ALWAYS_CONFIRM_GIF:
        save.gif.alwaysConfirm = gifConfirm.GetCheck() == 1;
        return true;
      case IDC_CHECK_ALWAYS_CONFIRM_PNG:
        save.png.alwaysConfirm = pngConfirm.GetCheck() == 1;
        return true;
      case IDC_CHECK_DIFFUSION:
        save.gif.diffusion = diffusion.GetCheck() == 1;
        return true;
      case IDC_CHECK_TRANSPARENCY:
        save.gif.transparency = transparency.GetCheck() == 1;
        // The match colour matters only with transparency, so its box is enabled and disabled
        // along with the check box.
        if (matchColor.GetHandle()) EnableWindow(matchColor.GetHandle(), save.gif.transparency ? TRUE : FALSE);
        return true;
      default:
        break;
    }
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

// ------------------------------------------------------------------ document

bool cDocumentOptionPage::OnInitDialog() {
  m_updating = true;
  Bind(openLast, m_handle, IDC_OPEN_LAST_DOCUMENT);
  Bind(undoLevel, m_handle, kUndoLevel, Window::kNumberSpin | Window::kNumberSlider);
  Bind(recentSize, m_handle, kRecentSize, Window::kNumberSpin | Window::kNumberSlider);
  Bind(clearRecent, m_handle, IDC_CLEAR_RECENT);
  Bind(reloadFonts, m_handle, IDC_RELOAD_FONTS);
  cOptionPanel::OnInitDialog();
  if (const cProgramSettings* s = Settings()) {
    openLast.SetCheck(s->openLastDocument ? 1 : 0);
    // The minimum is taken in 64 bits before narrowing. A stored 4,294,967,297 becomes 64 this
    // way, while narrowing first would turn it into 1.
    undoLevel.SetRangeAndValue(1, 64, std::int32_t(std::min<std::uint64_t>(s->maxUndoLevel, 64)));
    recentSize.SetRangeAndValue(1, 32, std::int32_t(std::min<std::uint64_t>(s->maxRecentFile, 32)));
  }
  m_updating = false;
  return true;
}

// The two buttons act at once through host hooks and leave the page's changed state alone. The
// check box and the two numbers only mark the page changed; their values are read in Apply.
bool cDocumentOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating || Settings() == nullptr) return cOptionPanel::OnCommand(id, code, sender);
  switch (id) {
    case IDC_CLEAR_RECENT:
      if (code != 0) break;
      Run(OptionHost().clearRecentFiles);
      return true;
    case IDC_RELOAD_FONTS:
      if (code != 0) break;
      Run(OptionHost().reloadFonts);
      return true;
    case IDC_OPEN_LAST_DOCUMENT:
      if (code != 0) break;
      SetChanged(true);
      return true;
    case kUndoLevel:
    case kRecentSize:
      if (code != EN_CHANGE) break;
      SetChanged(true);
      return true;
    default:
      break;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

void cDocumentOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    s->openLastDocument = openLast.GetCheck() == 1;
    // The second argument is the stored level capped at 64, the same number OnInitDialog put into
    // the box. The recent file count below works alike with its cap of 32.
    s->maxUndoLevel = std::uint64_t(OptionControls::NumberOrKept(undoLevel, std::int32_t(std::min<std::uint64_t>(s->maxUndoLevel, 64))));
    s->maxRecentFile = std::uint64_t(OptionControls::NumberOrKept(recentSize, std::int32_t(std::min<std::uint64_t>(s->maxRecentFile, 32))));
    // The hook takes no arguments, so the settings have to be complete before it runs.
    Run(OptionHost().applyDocument);
  }
  // Cleared even without settings, when there was nothing to store.
  SetChanged(false);
}

// ------------------------------------------------------------------ background

cBackgroundOptionPage::cBackgroundOptionPage() = default;
cBackgroundOptionPage::~cBackgroundOptionPage() = default;

bool cBackgroundOptionPage::OnInitDialog() {
  m_updating = true;
  Bind(presetList, m_handle, IDC_COLOR_SET);
  Bind(color1Box, m_handle, IDC_USER_COLOR1);
  Bind(color2Box, m_handle, IDC_USER_COLOR2);
  Bind(gridSize, m_handle, kGridSize, Window::kNumberSpin | Window::kNumberSlider);
  Bind(preview, m_handle, IDC_PREVIEW);
  Bind(cropColor, m_handle, IDC_CROP_COLOR, Window::cColorBox::kStyleAlphaSlider);
  Bind(cropDefault, m_handle, IDC_CROP_DEFAULT);
  cOptionPanel::OnInitDialog();
  const cProgramSettings* s = Settings();
  if (s == nullptr) {
    m_updating = false;
    return true;
  }
  gridSize.SetRangeAndValue(1, 100, s->gridSize);
  const auto& presets = OptionModel::GridPresetTable();
  for (const OptionModel::cGridPreset& preset : presets) {
    // m_pictures owns the pictures and m_pictureList holds bare pointers to them in the same
    // order. Moving the unique_ptr does not move the picture, so the pointer taken a line earlier
    // stays good.
    auto picture = std::make_unique<Painter::cPicture>();
    OptionModel::MakeGridPresetPicture(*picture, preset);
    m_pictureList.push_back(picture.get());
    m_pictures.push_back(std::move(picture));
  }
  // The list is given the address of m_pictureList, so that member must not be replaced or cleared
  // while the control may still draw from it.
  presetList.SetPictures(&m_pictureList, cPoint{16, 16});
  for (std::size_t i = 0; i < presets.size(); ++i)
    presetList.GetList().AddItemByTextId(presets[i].textId)->imageIndex = std::int64_t(i);
  // Colours that match no preset give a negative index, and no preset is then selected.
  const std::int64_t match = OptionModel::FindGridPreset(s->color1, s->color2);
  if (match >= 0) presetList.SetCurSel(match);
  color1Box.SetColor(s->color1);
  color2Box.SetColor(s->color2);
  cropColor.SetColor(s->cropColor);
  cropOpacity.SetRangeAndValue(10, 255, s->cropOpacity);
  RefreshPreview();
  m_updating = false;
  return true;
}

// Dereferences the settings without a test, so it may be called only once they are known to exist,
// as both callers make sure. The preview reads the stored colours and grid size, not the controls,
// so edits have to be stored before it runs.
void cBackgroundOptionPage::RefreshPreview() {
  const cProgramSettings& s = *Settings();
  preview.ownCheckerColors = true;
  // Keeps the checker size at 1 or more even if the settings hold 0 or a negative size.
  preview.checkerSize = std::max(1, s.gridSize);
  preview.checkerColors[0] = s.color1;
  preview.checkerColors[1] = s.color2;
  preview.SetColor(0x00000000);
  if (preview.GetHandle()) InvalidateRect(preview.GetHandle(), nullptr, FALSE);
}

// Colours and grid size go straight into the settings, because RefreshPreview draws from there.
// Leaving the switch with break reaches the shared end, which marks the page changed and redraws
// the preview; returning inside a case skips both.
bool cBackgroundOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cProgramSettings* s = Settings();
  if (m_updating || s == nullptr) return cOptionPanel::OnCommand(id, code, sender);
  switch (id) {
    case IDC_COLOR_SET: {
      const std::int64_t index = presetList.GetCurSel();
      if (code != 0 || index < 0 || std::size_t(index) >= OptionModel::kGridPresetCount) break;
      const OptionModel::cGridPreset& preset = OptionModel::GridPresetTable()[std::size_t(index)];
      s->color1 = preset.a;
      s->color2 = preset.b;
      // Storing a preset also updates both colour boxes, which would otherwise keep showing the
      // previous pair.
      color1Box.SetColor(preset.a);
      color2Box.SetColor(preset.b);
      break;
    }
    case IDC_USER_COLOR1:
      if (code != 2) return cOptionPanel::OnCommand(id, code, sender);
      s->color1 = color1Box.color;
      break;
    case IDC_USER_COLOR2:
      if (code != 2) return cOptionPanel::OnCommand(id, code, sender);
      s->color2 = color2Box.color;
      break;
    case kGridSize:
      if (code != EN_CHANGE) return cOptionPanel::OnCommand(id, code, sender);
      // With no number in the box the size, the preview and the changed state all stay as they
      // are.
      if (!OptionControls::HoldsNumber(gridSize)) return true;
      s->gridSize = gridSize.intValue;
      break;
    case IDC_CROP_COLOR:
      if (code != 2) return cOptionPanel::OnCommand(id, code, sender);
      s->cropColor = cropColor.color;
      break;
    case IDC_CROP_DEFAULT:
      if (code != 0) return cOptionPanel::OnCommand(id, code, sender);
      // Only the controls change here; Apply stores them. The preview shows just the grid, so it
      // needs no redraw.
      cropOpacity.SetValue(OptionModel::kCropDefaultOpacity, false);
      cropColor.SetColor(OptionModel::kCropDefaultColor);
      SetChanged(true);
      return true;
    default:
      return cOptionPanel::OnCommand(id, code, sender);
  }
  SetChanged(true);
  RefreshPreview();
  return true;
}

// The grid colours and size were stored while editing, so only the crop values are read from their
// controls before the hook runs.
void cBackgroundOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    s->cropColor = cropColor.color;
    s->cropOpacity = std::uint8_t(OptionControls::NumberOrKept(cropOpacity, s->cropOpacity) & 0xFF);
    Run(OptionHost().applyBackground);
  }
  SetChanged(false);
}

// ------------------------------------------------------------------ quick mask

bool cQuickMaskOptionPage::OnInitDialog() {
  m_updating = true;
  Bind(masked, m_handle, IDC_MASK_INDICATE_MASKED_AREAS);
  Bind(selected, m_handle, IDC_MASK_INDICATE_SELECTED_AREAS);
  Bind(color, m_handle, IDC_COLOR, Window::cColorBox::kStyleButton | Window::cColorBox::kStyleAlphaSlider);
  cOptionPanel::OnInitDialog();
  if (const cProgramSettings* s = Settings()) {
    // Two radio buttons show one flag, so exactly one of them is checked after filling. Apply
    // reads only the selected button and takes the other as its opposite.
    masked.SetCheck(s->indicateSelectedAreas ? 0 : 1);
    selected.SetCheck(s->indicateSelectedAreas ? 1 : 0);
    color.SetColor(s->indicateColor);
  }
  m_updating = false;
  return true;
}

// Touches no settings and so needs no null test; edits only mark the page changed until Apply.
bool cQuickMaskOptionPage::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating) return cOptionPanel::OnCommand(id, code, sender);
  if (((id == IDC_MASK_INDICATE_MASKED_AREAS || id == IDC_MASK_INDICATE_SELECTED_AREAS) && code == 0) ||
      (id == IDC_COLOR && code == 2)) {
    SetChanged(true);
    return true;
  }
  return cOptionPanel::OnCommand(id, code, sender);
}

void cQuickMaskOptionPage::Apply() {
  if (cProgramSettings* s = Settings()) {
    s->indicateSelectedAreas = selected.GetCheck() == 1;
    s->indicateColor = color.color;
    Run(OptionHost().applyQuickMask);
  }
  SetChanged(false);
}

// ------------------------------------------------------------------ registration

namespace {
// Gives a function that builds a new page at each call and hands its ownership to the caller.
template <class Page>
std::function<std::unique_ptr<Window::cOptionPanel>()> Maker() {
  return [] { return std::unique_ptr<Window::cOptionPanel>(new Page); };
}
}  // namespace

// Ties each dialog id to a maker, so no page is built until its maker is called.
void RegisterMoreOptionPages() {
  SetOptionPageMaker(IDD_OPTION_DOCUMENT, Maker<cDocumentOptionPage>());
  SetOptionPageMaker(IDD_OPTION_FORMAT, Maker<cFormatOptionPage>());
  SetOptionPageMaker(IDD_OPTION_BACKGROUND, Maker<cBackgroundOptionPage>());
  SetOptionPageMaker(IDD_OPTION_QUICK_MASK, Maker<cQuickMaskOptionPage>());
  SetOptionPageMaker(IDD_OPTION_SLIDESHOW, Maker<cSlideshowOptionPage>());
  SetOptionPageMaker(IDD_OPTION_SCREEN_CAPTURE, Maker<cScreenCaptureOptionPage>());
}
