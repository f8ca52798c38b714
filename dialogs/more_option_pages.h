#pragma once
// The option dialog's Slide Show, Screen Capture, Save Options, Document, Background
// and Quick Mask pages. Colour choices, durations, the background grid and the save
// formats are written when the control changes, so they survive Cancel; the rest waits
// for Apply.
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/option_pages.h"
#include "toolkit/core/edit_box.h"

// --- slide show ---

class cSlideshowOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kBackgroundList = 1344;
  static constexpr std::int32_t kOpacity = 1911;
  static constexpr std::int32_t kStaticDuration = 1873;
  static constexpr std::int32_t kTransitionList = 1913;
  static constexpr std::int32_t kTransitionDuration = 1914;
  static constexpr std::int32_t kDefaultBackgroundCommand = 41140;

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;

  Window::cButton softScale, mouseRelative, loop;
  Window::cComboBox backgroundList, transitionList;
  cOptionColorBox colorBox;
  Window::cNumberEditBox opacity, staticDuration, transitionDuration;

 private:
  // The list selected by the opening rule and the colour box showing the stored colour.
  void SyncBackground();
  void OnBackgroundList();
  bool m_updating = false;
};

// --- screen capture ---

class cScreenCaptureOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kFileName = 4037;
  static constexpr std::int32_t kFormatList = 4035;
  static constexpr std::int32_t kSavePath = 4030;
  static constexpr std::int32_t kProgramPath = 4031;
  static constexpr std::int32_t kDownload[2] = {4048, 4049};
  static constexpr std::int32_t kRadios[4] = {4050, 4051, 4052, 4053};

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;

  void LoadFromSettings();
  void ChooseSavePath();
  static int BrowseFolderCallback(void* window, unsigned message, std::intptr_t lParam,
                                           std::intptr_t data);
  void ChooseProgram();
  void OpenDownloadPage(int product);
  void SetDefaultSavePath();

  Window::cButton copyClipboard, sendToProgram, sameName, assistance;
  Window::cButton radios[4];
  Window::cButton download[2];
  Window::cButton choosePath, chooseProgram, saveDefault, settingDefault;
  Window::cEditBox fileName, savePath, programPath;
  Window::cComboBox formatList;

 private:
  void ShowProgramPath(bool show);
  void SetEditText(Window::cEditBox& edit, const Container::cWideString& text);
  bool m_updating = false;
};

// --- save options ---

class cFormatOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kQuality = 1489;
  static constexpr std::int32_t kColorsList = 1486;
  static constexpr std::int32_t kPreferredList = 1000;

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override { ApplyFormatPage(); }
  // Every control has written its field already; only the changed flag is left.
  void ApplyFormatPage() { SetChanged(false); }

  Window::cNumberEditBox quality;
  Window::cButton jpegFormat[3], subsampling[3], jpegConfirm;
  Window::cComboBox colorsList, preferredList;
  Window::cButton gifPalette[2], diffusion, transparency, gifConfirm;
  cOptionColorBox matchColor;
  Window::cButton pngScan[2], pngConfirm;

 private:
  bool m_updating = false;
};

// --- document ---

class cDocumentOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kUndoLevel = 1927;
  static constexpr std::int32_t kRecentSize = 1782;

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;

  Window::cButton openLast, clearRecent, reloadFonts;
  Window::cNumberEditBox undoLevel, recentSize;

 private:
  bool m_updating = false;
};

// --- background ---

class cBackgroundOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kGridSize = 1642;

  cBackgroundOptionPage();
  ~cBackgroundOptionPage() override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;

  cPictureComboBox presetList;
  cOptionColorBox color1Box, color2Box, cropColor;
  Window::cColorBox preview;
  Window::cNumberEditBox gridSize;
  // Never bound to a window: the crop opacity, 10 to 255.
  Window::cNumberEditBox cropOpacity;
  Window::cButton cropDefault;

 private:
  void RefreshPreview();
  bool m_updating = false;
  std::vector<std::unique_ptr<Painter::cPicture>> m_pictures;
  std::vector<Painter::cPicture*> m_pictureList;
};

// --- quick mask ---

class cQuickMaskOptionPage : public Window::cOptionPanel {
 public:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;

  Window::cButton masked, selected;
  cOptionColorBox color;

 private:
  bool m_updating = false;
};

// Gives the option dialog's table the makers of these six pages.
void RegisterMoreOptionPages();
