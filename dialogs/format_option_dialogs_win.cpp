/*
 * Runs three modal dialogs that ask for JPEG, GIF and PNG options at a save. Each dialog starts
 * with working values copied from the stored block, and OnInitDialog binds the controls and shows
 * those values. OnCommand then keeps the working values in step with the user's clicks and edits.
 * The Ask functions at the end build a dialog over the stored block, run it and, on OK, copy its
 * working values into the save's own settings. The stored block is shared through m_block, so it
 * must outlive the dialog.
 */
#include <windows.h>

#include "dialogs/format_option_dialogs.h"
#include "dialogs/option_page_tables.h"
#include "dialogs/option_controls_win.h"
#include "resources/resource_ids.h"

namespace {

using OptionControls::Bind;
using OptionControls::CheckRadio;
using OptionControls::IndexOf;
using OptionControls::kJpegFormatIds;
using OptionControls::kPaletteIds;
using OptionControls::kScanIds;
using OptionControls::kSubsamplingIds;

// The two check boxes every format dialog has: "always confirm", stored at once, and
// "make these the defaults", which OK applies.
void BindConfirmChecks(Window::cButton& alwaysConfirm, Window::cButton& defaults, HWND dialog) {
  Bind(alwaysConfirm, dialog, IDC_CHECK_ALWAYS_CONFIRM);
  Bind(defaults, dialog, IDC_CHECK_DEFAULT_OPTIONS);
}

void ShowConfirmChecks(Window::cButton& alwaysConfirm, Window::cButton& defaults, bool confirm) {
  // The confirm box shows the stored flag, while the defaults box starts clear to match
  // changeDefaults, which is false in a new dialog.
  alwaysConfirm.SetCheck(confirm ? 1 : 0);
  defaults.SetCheck(0);
}

// True when the click was on one of the two.
bool ConfirmCheckClicked(std::uint32_t id, Window::cButton& alwaysConfirm, Window::cButton& defaults, bool& confirm,
                         bool& changeDefaults) {
  switch (id) {
    case IDC_CHECK_ALWAYS_CONFIRM:
      // The confirm flag comes in by reference and callers pass the stored block's field, so this
      // write stays even if the dialog is then cancelled. The defaults click below only sets a
      // member of the dialog.
      confirm = alwaysConfirm.GetCheck() == 1;
      return true;
    case IDC_CHECK_DEFAULT_OPTIONS:
      changeDefaults = defaults.GetCheck() == 1;
      return true;
    default:
      return false;
  }
}

// What a dialog chose, into the stored defaults (OK with "defaults") or the save's own.
void CopyChoices(const cJPEGOptionDialog& dialog, cMvJpegFormatSettings& to) {
  // alwaysConfirm is not among the copied fields in any of the three overloads, so the target
  // keeps its own flag.
  to.quality = dialog.quality;
  to.formatOption = dialog.formatOption;
  to.subsampling = dialog.subsampling;
}

void CopyChoices(const cGIFOptionDialog& dialog, cMvGifFormatSettings& to) {
  to.formatOption = dialog.paletteOption;
  to.colors = dialog.colors;
  to.diffusion = dialog.diffusion;
  to.transparency = dialog.transparency;
  // The block holds the colour as a signed number and the dialog as an unsigned one; the cast
  // keeps the bits, so 0xFF000000 is stored as -16777216 and reads back unchanged.
  to.transparentColor = std::int32_t(dialog.transparentColor);
}

void CopyChoices(const cPNGOptionDialog& dialog, cMvPngFormatSettings& to) { to.formatOption = dialog.interlace; }

}  // namespace

// ------------------------------------------------------------------ JPEG

cJPEGOptionDialog::cJPEGOptionDialog(cMvJpegFormatSettings* block)
    : quality(block->quality), formatOption(block->formatOption), subsampling(block->subsampling), m_block(block) {}

bool cJPEGOptionDialog::OnInitDialog() {
  // Filling the controls can send commands to OnCommand; while this flag is set they go straight
  // to the base class and leave the working values alone.
  m_updating = true;
  Bind(qualityEdit, m_handle, kQuality, Window::kNumberSpin | Window::kNumberSlider);
  for (int i = 0; i < 3; ++i) {
    Bind(format[i], m_handle, kJpegFormatIds[i]);
    Bind(sampling[i], m_handle, kSubsamplingIds[i]);
  }
  BindConfirmChecks(alwaysConfirm, defaults, m_handle);
  cDialog::OnInitDialog();
  qualityEdit.SetRangeAndValue(0, 100, m_block->quality);
  CheckRadio(format, m_block->formatOption);
  CheckRadio(sampling, m_block->subsampling);
  ShowConfirmChecks(alwaysConfirm, defaults, m_block->alwaysConfirm);
  m_updating = false;
  return true;
}

bool cJPEGOptionDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating) return cDialog::OnCommand(id, code, sender);
  if (id == std::uint32_t(kQuality) && code == EN_CHANGE) {
    quality = qualityEdit.intValue;
    return true;
  }
  if (code == BN_CLICKED) {
    if (const std::int32_t i = IndexOf(kJpegFormatIds, id); i >= 0) {
      // The position of the id in the table is the option value itself: a click on
      // kJpegFormatIds[2] gives formatOption 2. OnInitDialog binds format[] in the same order, so
      // reordering the table would change what stored numbers mean.
      formatOption = i;
      return true;
    }
    if (const std::int32_t i = IndexOf(kSubsamplingIds, id); i >= 0) {
      subsampling = i;
      return true;
    }
    if (ConfirmCheckClicked(id, alwaysConfirm, defaults, m_block->alwaysConfirm, changeDefaults)) return true;
    // There is no return here: the stored block is updated first, and the OK click still has to
    // reach the base class below. Without the defaults tick, only the Ask function's copy takes
    // the choices.
    if (id == IDOK && changeDefaults) CopyChoices(*this, *m_block);
  }
  return cDialog::OnCommand(id, code, sender);
}

// ------------------------------------------------------------------ GIF

cGIFOptionDialog::cGIFOptionDialog(cMvGifFormatSettings* block)
    : paletteOption(block->formatOption),
      colors(block->colors),
      diffusion(block->diffusion),
      transparency(block->transparency),
      transparentColor(std::uint32_t(block->transparentColor)),
      m_block(block) {}

bool cGIFOptionDialog::OnInitDialog() {
  m_updating = true;
  Bind(colorsList, m_handle, kColorsList);
  for (int i = 0; i < 2; ++i) Bind(palette[i], m_handle, kPaletteIds[i]);
  Bind(diffusionCheck, m_handle, IDC_CHECK_DIFFUSION);
  Bind(transparencyCheck, m_handle, IDC_CHECK_TRANSPARENCY);
  Bind(matchColor, m_handle, IDC_COLOR);
  BindConfirmChecks(alwaysConfirm, defaults, m_handle);
  cDialog::OnInitDialog();
  for (std::int32_t count : OptionModel::kGifColorCounts) {
    Container::cWideString text;
    text.Format(u"%d", count);
    colorsList.AddItem(text.c_str());
  }
  // The list is filled from kGifColorCounts in order, so a row number is also an index into that
  // table, which OnCommand relies on to turn the selection back into a count.
  colorsList.SetCurSel(std::int64_t(OptionModel::GifColorIndex(colors)));
  diffusionCheck.SetCheck(diffusion ? 1 : 0);
  transparencyCheck.SetCheck(transparency ? 1 : 0);
  CheckRadio(palette, m_block->formatOption);
  ShowConfirmChecks(alwaysConfirm, defaults, m_block->alwaysConfirm);
  matchColor.SetColor(std::uint32_t(m_block->transparentColor));
  m_updating = false;
  return true;
}

bool cGIFOptionDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating) return cDialog::OnCommand(id, code, sender);
  if (id == std::uint32_t(kColorsList) && code == 0) {
    const std::int64_t index = colorsList.GetCurSel();
    // A negative or too large row leaves colors at its last value; the sign is tested first
    // because the cast would turn -1 into a huge index.
    if (index >= 0 && std::size_t(index) < OptionModel::kGifColorCounts.size())
      colors = OptionModel::kGifColorCounts[std::size_t(index)];
    return true;
  }
  if (id == IDC_COLOR && code == 2) {
    // The picked colour passes through OpaqueMatchColor, and the result is put back into the box
    // so that it shows the value that will be saved.
    transparentColor = OptionModel::OpaqueMatchColor(matchColor.color);
    matchColor.SetColor(transparentColor);
    return true;
  }
  if (code == BN_CLICKED) {
    if (const std::int32_t i = IndexOf(kPaletteIds, id); i >= 0) {
      paletteOption = i;
      return true;
    }
    switch (id) {
      case IDC_CHECK_DIFFUSION:
        diffusion = diffusionCheck.GetCheck() == 1;
        return true;
      case IDC_CHECK_TRANSPARENCY:
        transparency = transparencyCheck.GetCheck() == 1;
        // The match colour can be edited only while transparency is ticked; its value is kept when
        // the box is disabled.
        if (matchColor.GetHandle()) EnableWindow(matchColor.GetHandle(), transparency ? TRUE : FALSE);
        return true;
      default:
        break;
    }
    if (ConfirmCheckClicked(id, alwaysConfirm, defaults, m_block->alwaysConfirm, changeDefaults)) return true;
    if (id == IDOK && changeDefaults) CopyChoices(*this, *m_block);
  }
  return cDialog::OnCommand(id, code, sender);
}

// ------------------------------------------------------------------ PNG

cPNGOptionDialog::cPNGOptionDialog(cMvPngFormatSettings* block) : interlace(block->formatOption), m_block(block) {}

bool cPNGOptionDialog::OnInitDialog() {
  for (int i = 0; i < 2; ++i) Bind(scan[i], m_handle, kScanIds[i]);
  BindConfirmChecks(alwaysConfirm, defaults, m_handle);
  cDialog::OnInitDialog();
  CheckRadio(scan, m_block->formatOption);
  ShowConfirmChecks(alwaysConfirm, defaults, m_block->alwaysConfirm);
  return true;
}

bool cPNGOptionDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (code == BN_CLICKED) {
    if (const std::int32_t i = IndexOf(kScanIds, id); i >= 0) {
      // The scan button's index becomes interlace, which CopyChoices writes to the block's
      // formatOption.
      interlace = i;
      return true;
    }
    if (ConfirmCheckClicked(id, alwaysConfirm, defaults, m_block->alwaysConfirm, changeDefaults)) return true;
    if (id == IDOK && changeDefaults) CopyChoices(*this, *m_block);
  }
  return cDialog::OnCommand(id, code, sender);
}

// ------------------------------------------------------------------ the save path's questions

bool AskJpegSaveOptions(cMvJpegFormatSettings& stored, cMvJpegFormatSettings& work, Window::cWindow* owner) {
  cJPEGOptionDialog dialog(&stored);
  // Any result but OK leaves work untouched, though a click on "always confirm" has already
  // reached stored.
  if (dialog.DoModal(IDD_IMAGE_SAVE_OPTION, owner) != IDOK) return false;
  // The choices sit in plain members of the dialog, so they can be read after it has closed. With
  // a stored quality of 80 and 95 entered, work gets 95 and stored stays at 80 unless the defaults
  // box was ticked.
  CopyChoices(dialog, work);
  return true;
}

bool AskGifSaveOptions(cMvGifFormatSettings& stored, cMvGifFormatSettings& work, Window::cWindow* owner) {
  cGIFOptionDialog dialog(&stored);
  if (dialog.DoModal(IDD_IMAGE_GIF_OPTION, owner) != IDOK) return false;
  CopyChoices(dialog, work);
  return true;
}

bool AskPngSaveOptions(cMvPngFormatSettings& stored, cMvPngFormatSettings& work, Window::cWindow* owner) {
  cPNGOptionDialog dialog(&stored);
  if (dialog.DoModal(IDD_IMAGE_PNG_OPTION, owner) != IDOK) return false;
  // Only formatOption changes in work; its other fields stay as the caller set them.
  CopyChoices(dialog, work);
  return true;
}
