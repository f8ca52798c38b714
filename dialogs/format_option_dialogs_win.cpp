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

}  // namespace

// ------------------------------------------------------------------ JPEG

cJPEGOptionDialog::cJPEGOptionDialog(cMvJpegFormatSettings* block)
    : quality(block->quality), formatOption(block->formatOption), subsampling(block->subsampling), m_block(block) {}

bool cJPEGOptionDialog::OnInitDialog() {
  m_updating = true;
  Bind(qualityEdit, m_handle, kQuality, Window::kNumberSpin | Window::kNumberSlider);
  for (int i = 0; i < 3; ++i) {
    Bind(format[i], m_handle, kJpegFormatIds[i]);
    Bind(sampling[i], m_handle, kSubsamplingIds[i]);
  }
  Bind(alwaysConfirm, m_handle, IDC_CHECK_ALWAYS_CONFIRM);
  Bind(defaults, m_handle, IDC_CHECK_DEFAULT_OPTIONS);
  cDialog::OnInitDialog();
  qualityEdit.SetRangeAndValue(0, 100, m_block->quality);
  CheckRadio(format, m_block->formatOption);
  CheckRadio(sampling, m_block->subsampling);
  alwaysConfirm.SetCheck(m_block->alwaysConfirm ? 1 : 0);
  defaults.SetCheck(0);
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
      formatOption = i;
      return true;
    }
    if (const std::int32_t i = IndexOf(kSubsamplingIds, id); i >= 0) {
      subsampling = i;
      return true;
    }
    switch (id) {
      case IDC_CHECK_ALWAYS_CONFIRM:
        m_block->alwaysConfirm = alwaysConfirm.GetCheck() == 1;
        return true;
      case IDC_CHECK_DEFAULT_OPTIONS:
        changeDefaults = defaults.GetCheck() == 1;
        return true;
      case IDOK:
        if (changeDefaults) {
          m_block->quality = quality;
          m_block->formatOption = formatOption;
          m_block->subsampling = subsampling;
        }
        break;
      default:
        break;
    }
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
  Bind(alwaysConfirm, m_handle, IDC_CHECK_ALWAYS_CONFIRM);
  Bind(defaults, m_handle, IDC_CHECK_DEFAULT_OPTIONS);
  cDialog::OnInitDialog();
  for (std::int32_t count : OptionModel::kGifColorCounts) {
    Container::cWideString text;
    text.Format(u"%d", count);
    colorsList.AddItem(text.c_str());
  }
  colorsList.SetCurSel(std::int64_t(OptionModel::GifColorIndex(colors)));
  diffusionCheck.SetCheck(diffusion ? 1 : 0);
  transparencyCheck.SetCheck(transparency ? 1 : 0);
  CheckRadio(palette, m_block->formatOption);
  alwaysConfirm.SetCheck(m_block->alwaysConfirm ? 1 : 0);
  defaults.SetCheck(0);
  matchColor.SetColor(std::uint32_t(m_block->transparentColor));
  m_updating = false;
  return true;
}

bool cGIFOptionDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_updating) return cDialog::OnCommand(id, code, sender);
  if (id == std::uint32_t(kColorsList) && code == 0) {
    const std::int64_t index = colorsList.GetCurSel();
    if (index >= 0 && std::size_t(index) < OptionModel::kGifColorCounts.size())
      colors = OptionModel::kGifColorCounts[std::size_t(index)];
    return true;
  }
  if (id == IDC_COLOR && code == 2) {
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
        if (matchColor.GetHandle()) EnableWindow(matchColor.GetHandle(), transparency ? TRUE : FALSE);
        return true;
      case IDC_CHECK_ALWAYS_CONFIRM:
        m_block->alwaysConfirm = alwaysConfirm.GetCheck() == 1;
        return true;
      case IDC_CHECK_DEFAULT_OPTIONS:
        changeDefaults = defaults.GetCheck() == 1;
        return true;
      case IDOK:
        if (changeDefaults) {
          m_block->formatOption = paletteOption;
          m_block->colors = colors;
          m_block->diffusion = diffusion;
          m_block->transparency = transparency;
          m_block->transparentColor = std::int32_t(transparentColor);
        }
        break;
      default:
        break;
    }
  }
  return cDialog::OnCommand(id, code, sender);
}

// ------------------------------------------------------------------ PNG

cPNGOptionDialog::cPNGOptionDialog(cMvPngFormatSettings* block) : interlace(block->formatOption), m_block(block) {}

bool cPNGOptionDialog::OnInitDialog() {
  for (int i = 0; i < 2; ++i) Bind(scan[i], m_handle, kScanIds[i]);
  Bind(alwaysConfirm, m_handle, IDC_CHECK_ALWAYS_CONFIRM);
  Bind(defaults, m_handle, IDC_CHECK_DEFAULT_OPTIONS);
  cDialog::OnInitDialog();
  CheckRadio(scan, m_block->formatOption);
  alwaysConfirm.SetCheck(m_block->alwaysConfirm ? 1 : 0);
  defaults.SetCheck(0);
  return true;
}

bool cPNGOptionDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (code == BN_CLICKED) {
    if (const std::int32_t i = IndexOf(kScanIds, id); i >= 0) {
      interlace = i;
      return true;
    }
    switch (id) {
      case IDC_CHECK_ALWAYS_CONFIRM:
        m_block->alwaysConfirm = alwaysConfirm.GetCheck() == 1;
        return true;
      case IDC_CHECK_DEFAULT_OPTIONS:
        changeDefaults = defaults.GetCheck() == 1;
        return true;
      case IDOK:
        if (changeDefaults) m_block->formatOption = interlace;
        break;
      default:
        break;
    }
  }
  return cDialog::OnCommand(id, code, sender);
}

// ------------------------------------------------------------------ the save path's questions

bool AskJpegSaveOptions(cMvJpegFormatSettings& stored, cMvJpegFormatSettings& work, Window::cWindow* owner) {
  cJPEGOptionDialog dialog(&stored);
  if (dialog.DoModal(IDD_IMAGE_SAVE_OPTION, owner) != IDOK) return false;
  work.quality = dialog.quality;
  work.formatOption = dialog.formatOption;
  work.subsampling = dialog.subsampling;
  return true;
}

bool AskGifSaveOptions(cMvGifFormatSettings& stored, cMvGifFormatSettings& work, Window::cWindow* owner) {
  cGIFOptionDialog dialog(&stored);
  if (dialog.DoModal(IDD_IMAGE_GIF_OPTION, owner) != IDOK) return false;
  work.formatOption = dialog.paletteOption;
  work.colors = dialog.colors;
  work.diffusion = dialog.diffusion;
  work.transparency = dialog.transparency;
  work.transparentColor = std::int32_t(dialog.transparentColor);
  return true;
}

bool AskPngSaveOptions(cMvPngFormatSettings& stored, cMvPngFormatSettings& work, Window::cWindow* owner) {
  cPNGOptionDialog dialog(&stored);
  if (dialog.DoModal(IDD_IMAGE_PNG_OPTION, owner) != IDOK) return false;
  work.formatOption = dialog.interlace;
  return true;
}
