#pragma once
// The option dialog's Program, Skin and View pages, the skin preview and the account
// page. The Program and Skin pages write the settings only in Apply; the View page
// writes its colours (and the reverse flags) at once, so they survive Cancel.
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/picture.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/option_dialog.h"

namespace Skin {
class cSkin;
}

// The option pages' colour box: an edit request runs the colour dialog through the
// option host; a colour taken from it is shown and reported with code 2.
class cOptionColorBox : public Window::cColorBox {
 public:
  void NotifyEdit() override;
  void NotifyQuickPick() override { NotifyEdit(); }
};

// The drop-down part of a picture combo box: item i's picture at its own size before
// the text.
class cPictureComboList : public Window::cComboListBox {
 public:
  void DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& rect) override;
  // Room for pictures of the size in every row (after the list window exists).
  void SetPictureSize(cPoint size);
};

// A drop-down list whose items carry pictures, in the list and in the closed box.
class cPictureComboBox : public Window::cComboBox {
 public:
  cPictureComboBox();
  void DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) override;
  // Not owned; item i shows picture i.
  void SetPictures(std::vector<Painter::cPicture*>* pictures, cPoint size);

 private:
  std::vector<Painter::cPicture*>* m_pictures = nullptr;
};

class cProgramOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kLanguageList = 1516;
  static constexpr std::int32_t kInitialScreenList = 4000;

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;
  // Parses the current language's text and tells the parser's errors, or "OK".
  void CheckGrammar();

  Window::cButton systemLanguageCheck;
  Window::cComboBox languageList;
  Window::cGroupBox startupGroup;
  Window::cStatic initialScreenLabel;
  Window::cComboBox initialScreenList;

 private:
  // The language the command line started the program in, shown in place of the stored
  // one; empty when the stored setting chose the running language.
  Container::cWideString m_commandLineLanguage;
};

// The sample controls the skin page recolours.
class cSkinPreviewDialog : public Window::cDialog {
 public:
  cSkinPreviewDialog() {
    m_ownDropLists = true;
    m_textsInTemplate = true;
  }
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t, std::uint32_t, Window::cWindow*) override { return true; }
  // Every sample control takes the skin and repaints.
  void SetSkin(Skin::cSkin* skin);
  // The first paint after its page was shown draws the preview and its plain sample
  // controls at once, as the page does its own; any other paint is the dialog's own.
  bool OnPaint() override;
  void PaintControlsWithPreview() { m_paintControls = true; }

  Window::cGroupBox group;
  Window::cStatic static1, static2;
  Window::cComboBox editCombo, listCombo;
  Window::cNumberEditBox number;
  Window::cProgressCtrl progress;
  Window::cButton check, radio1, radio2, button;
  Window::cScrollBar vertical, horizontal;

 protected:
  // The radio buttons' ids name no text (blank anchor radios elsewhere share them):
  // theirs come by their own numbers.
  std::int32_t ControlTextId(std::int32_t controlId) const override;

 private:
  bool m_paintControls = false;
};

class cSkinOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kControlLineBox = 1005;

  cSkinOptionPage();
  ~cSkinOptionPage() override;

  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // The page's paint after it was shown; the preview then draws its controls likewise.
  bool OnPaint() override;
  void OnDestroy() override;
  void Apply() override;
  // The preset list's current preset becomes the working colours and the preview's.
  void ApplyPreset();
  // A colour box the user changed becomes its working colour.
  void OnColorBoxChanged(std::int32_t id);

  // Face, selected box, caption, control line.
  std::uint32_t face = 0, selectedBox = 0, caption = 0, controlLine = 0;
  Window::cButton systemColorCheck;
  cPictureComboBox presetList;
  cOptionColorBox faceBox, selectedBox_, captionBox, controlLineBox;
  Window::cGroupBox previewGroup;
  cSkinPreviewDialog preview;
  // The preview's own skin, a copy of the application's; null until the page opens.
  std::unique_ptr<Skin::cSkin> privateSkin;

 private:
  void RecolourPreview(bool systemColors);
  std::vector<std::unique_ptr<Painter::cPicture>> m_presetPictures;
  std::vector<Painter::cPicture*> m_presetPictureList;
  bool m_updating = false;
};

class cViewOptionPage : public Window::cOptionPanel {
 public:
  static constexpr std::int32_t kGridSize = 1642;
  static constexpr std::int32_t kGridDivision = 1641;
  static constexpr std::int32_t kChangedCommand = 41198;
  // The four colour rows: outside, grid, guide, thumbnail border.
  enum Row { Outside, Grid, Guide, Thumbnail, kRows };

  cViewOptionPage();
  ~cViewOptionPage() override;

  bool OnInitDialog() override;
  void UpdateTexts() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override;
  // Each list selects the last table entry of its stored colour ("Custom" for none).
  void SyncColorLists();

  Window::cButton softMagnification, mouseRelative, zoomWheel, gridSnap, guideSnap;
  cPictureComboBox colorLists[kRows];
  cOptionColorBox colorBoxes[kRows];
  Window::cNumberEditBox gridSize, gridDivision;

 private:
  std::uint32_t& Stored(int row);
  void OnColorList(int row);
  bool m_updating = false;
  std::vector<std::unique_ptr<Painter::cPicture>> m_swatches;
  std::vector<Painter::cPicture*> m_swatchList;
};

// The photo-sharing account page: made with the other pages and never listed.
class cSNSOptionPage : public Window::cOptionPanel {
 public:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void Apply() override { SetChanged(false); }
  Window::cButton manage;
};
