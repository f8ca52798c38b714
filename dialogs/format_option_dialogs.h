#pragma once
// The JPEG, GIF and PNG options asked at a save. Each dialog keeps working values
// taken from its stored block: the caller reads them after OK for this save. "Always
// confirm before saving" changes the stored block at once; "Change the default
// options" copies the working values into it at OK.
#include <cstdint>

#include "dialogs/option_pages.h"
#include "editor/save_settings.h"
#include "toolkit/core/dialog.h"

class cJPEGOptionDialog : public Window::cDialog {
 public:
  static constexpr std::int32_t kQuality = 1489;
  explicit cJPEGOptionDialog(cMvJpegFormatSettings* block);
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  std::int32_t quality, formatOption, subsampling;
  bool changeDefaults = false;
  Window::cNumberEditBox qualityEdit;
  Window::cButton format[3], sampling[3], alwaysConfirm, defaults;

 private:
  cMvJpegFormatSettings* m_block;
  bool m_updating = false;
};

class cGIFOptionDialog : public Window::cDialog {
 public:
  static constexpr std::int32_t kColorsList = 1486;
  explicit cGIFOptionDialog(cMvGifFormatSettings* block);
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  std::int32_t paletteOption, colors;
  bool diffusion, transparency;
  std::uint32_t transparentColor;
  bool changeDefaults = false;
  Window::cComboBox colorsList;
  Window::cButton palette[2], diffusionCheck, transparencyCheck, alwaysConfirm, defaults;
  cOptionColorBox matchColor;

 private:
  cMvGifFormatSettings* m_block;
  bool m_updating = false;
};

class cPNGOptionDialog : public Window::cDialog {
 public:
  explicit cPNGOptionDialog(cMvPngFormatSettings* block);
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  std::int32_t interlace;
  bool changeDefaults = false;
  Window::cButton scan[2], alwaysConfirm, defaults;

 private:
  cMvPngFormatSettings* m_block;
};

// The dialog of each format over the stored block, owned by the owner window; true on
// OK with this save's values in the working copy.
bool AskJpegSaveOptions(cMvJpegFormatSettings& stored, cMvJpegFormatSettings& work, Window::cWindow* owner);
bool AskGifSaveOptions(cMvGifFormatSettings& stored, cMvGifFormatSettings& work, Window::cWindow* owner);
bool AskPngSaveOptions(cMvPngFormatSettings& stored, cMvPngFormatSettings& work, Window::cWindow* owner);
