#pragma once
// Levels (histogram over a three-handle input slider and a two-handle output
// slider with number boxes), Curves (the point editor with presets, channel,
// Input and Output boxes and the input range) and their controls.
#include <cstdint>
#include <memory>

#include "dialogs/histogram_dialog.h"
#include "filterui/dialogs/curves_edit.h"
#include "filterui/dialogs/dialog_rows.h"
#include "filterui/dialogs/level_slider.h"
#include "filters/levels_curves_filters.h"
#include "toolkit/frames/property_rows.h"

struct _IMAGELIST;

// The slider of two or three handles; tells its parent 0, 1 or 2 as a handle moves.
class cLevelCtrl : public Window::cWindow {
 public:
  ~cLevelCtrl() override;
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  std::int32_t GetBlackValue() const { return model.GetBlackValue(); }
  std::int32_t GetWhiteValue() const { return model.GetWhiteValue(); }
  void SetBlackValue(std::int32_t value);
  void SetWhiteValue(std::int32_t value);
  void UpdateGammaHandle();
  void SetThreeHandles(bool flag);
  void Repaint();

  LevelSlider::cModel model;

 private:
  void Send(const std::vector<int>& codes);
  _IMAGELIST* m_images = nullptr;  // owned
};

// A black-to-white (or channel colour to white) bar; vertical runs white at the top.
class cLevelOutputView : public Window::cPictureStatic {
 public:
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void SetChannel(std::int32_t c);
  void Draw();

  std::int32_t channel = 3;
  bool vertical = false;
};

class cInputLevelProperty : public Window::cProperty {
 public:
  ~cInputLevelProperty() override;
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;

  cHistogramWnd histogram;
  cLevelCtrl control;
  Window::cNumberEditBox black, gamma, white;
};

class cOutputLevelProperty : public Window::cProperty {
 public:
  ~cOutputLevelProperty() override;
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;

  cLevelOutputView bar;
  cLevelCtrl control;
  Window::cNumberEditBox black, white;
};

class cLevelDialog : public cFilterDialog {
 public:
  cLevelDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnPreviewShown() override { UpdateHistogram(); }
  void OnPictureChanged() override;

  void ShowChannel();
  // Counts the document's composite again and shows the channel's histogram of it.
  void CountPicture();
  void UpdateHistogram();
  void ApplyControls();
  void ApplyBoxes();

  struct cRows {
    FilterRows::cComboRow channel;
    Window::cLabelProperty inputLabel;
    cInputLevelProperty input;
    Window::cLabelProperty outputLabel;
    cOutputLevelProperty output;
  };
  std::unique_ptr<cRows> rows;

 private:
  Morlaven::cLevelFilter* Typed() const;
  Morlaven::cLevelFilter::cChannel* Current();
  std::int32_t Position() const;
};

// The square point editor over the curves filter.
class cCurvesCtrl : public Window::cPictureStatic {
 public:
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;

  void Redraw();
  void DeleteSelected();
  void SetSelectedX(std::int32_t value);
  void SetSelectedY(std::int32_t value);
  void SetFilter(Morlaven::cCurvesFilter* f) { model.filter = f; }

  CurvesEdit::cModel model;

 private:
  void Send(const std::vector<int>& codes);
};

class cCurvesProperty : public Window::cProperty {
 public:
  ~cCurvesProperty() override;
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;

  cCurvesCtrl control;
  cLevelOutputView outputBar, inputBar;
  cLevelCtrl slider;
};

class cInputRangeProperty : public Window::cNumbersProperty {
 public:
  ~cInputRangeProperty() override;
  // Two lines: the label over the whole row's width, the boxes below it in the
  // columns of the rows above (the label is wider than the first column).
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  Window::cNumberEditBox& Low() { return *boxes[0]; }
  Window::cNumberEditBox& High() { return *boxes[1]; }
};

class cCurvesDialog : public cFilterDialog {
 public:
  cCurvesDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;

  // Makes the rows (the template's initialisation calls it).
  void CreateRows();

  struct cRows {
    FilterRows::cComboRow preset;
    FilterRows::cComboRow channel;
    Window::cBoolProperty overlay;
    Window::cWholeRowButtonsProperty buttons;
    cCurvesProperty curves;
    Window::cNumberProperty input;
    Window::cNumberProperty output;
    cInputRangeProperty range;
  };
  std::unique_ptr<cRows> rows;

 private:
  Morlaven::cCurvesFilter* Typed() const;
  void ChannelChanged();
  void ShowActive(bool enable);
  void AfterSlider();
};
