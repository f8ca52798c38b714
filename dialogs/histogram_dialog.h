#pragma once
// The histogram panel: the histogram window over a small tool bar choosing the
// channel display and the waveform.
#include <functional>
#include <memory>

#include "dialogs/histogram.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

namespace Window {
class cIconInfoSet;
}

class cHistogramWnd : public Window::cStatic {
 public:
  cHistogramWnd();
  ~cHistogramWnd() override;

  // Counts the picture (null: every count 0), renders and repaints.
  void SetPicture(const Painter::cPicture* picture);
  // Counts made elsewhere (a worker) for the picture shown; renders and repaints.
  void SetCounts(const Histogram::cHistogramCounts& counts);
  // SetPicture with the picture the source gives when the window next paints: a hidden
  // panel does not count every picture a document shows. SetPicture and SetCounts
  // drop it.
  void SetPictureWhenShown(std::function<const Painter::cPicture*()> source);
  // Draws the counts into the display picture for the mode and the waveform flag.
  void Render();
  void Redraw(bool children) override;

  void OnAttach(std::uint32_t extraStyle) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;

  const Histogram::cHistogramCounts& Counts() const { return m_counts; }
  const Painter::cPicture& DisplayPicture() const { return m_display; }

  std::int32_t mode = Histogram::kModeRgb;
  std::int32_t clicks = 1;
  bool waveform = false;

 private:
  Histogram::cHistogramCounts m_counts;
  Painter::cPicture m_display;
  std::function<const Painter::cPicture*()> m_pendingSource;
};

class cHistogramDialog : public Window::cDialog {
 public:
  cHistogramDialog();
  ~cHistogramDialog() override;

  void RecalcLayout() override;
  // The button row in the rows it flows into at this width, over a graph as tall as it.
  std::int32_t MinimumHeight(std::int32_t width) const override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnInitDialog() override;

  cHistogramWnd& Histogram() { return m_histogram; }
  Window::cToolWindow& Tools() { return m_tools; }

  // The command icons of the main window; set before the dialog is made.
  Window::cIconInfoSet* icons = nullptr;
  // Asks the main window to refresh its command states; may be empty.
  std::function<void()> refreshCommandStates;

 private:
  std::int32_t ButtonRowHeight(std::int32_t width) const;
  Window::cToolWindow m_tools;
  cHistogramWnd m_histogram;
};
