#pragma once
// The readout strip inside the main window's status bar: the status text or a
// progress bar, the pointer position, the current object's and the selection's
// rectangles, the picture size, a file's place in its folder, laid out by the
// workspace's mode (status_readout.h). One exists, made by the main frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/filter_progress.h"
#include "editor/view/status_readout.h"
#include "raster/picture_list.h"
#include "toolkit/core/dialog.h"

namespace GDI {
class cPictureDC;
}

class cStatusDialog : public Window::cDialog {
 public:
  // Count (33227) and index (33228) offered to command targets; set-value stores
  // the value and repaints.
  class cModifier : public Window::cControlModifier {
   public:
    explicit cModifier(cStatusDialog& dialog) : Window::cControlModifier(&dialog), m_dialog(dialog) {}
    void SetValue(std::int32_t value) override;
    void CheckRadio(bool checked) override { Window::cControlModifier::Check(checked); }

   private:
    cStatusDialog& m_dialog;
  };

  cStatusDialog();
  ~cStatusDialog() override;

  // Makes the window from IDD_STATUS inside the parent (the status bar).
  bool Create(Window::cWindow& parent);
  bool OnInitDialog() override;
  bool OnPaint() override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  void OnSize(std::uint32_t type, int width, int height) override;
  void UpdateControlStates(Window::cWindow* target) override;

  void Layout();
  void SetMode(std::int32_t mode);
  void SetStatusText(const char16_t* text);
  void SetFileName(const char16_t* name);
  void SetPosition(cPoint position);
  void SetSelection(const cRect& rect);
  void SetPictureSize(cPoint size);
  void SetIndex(std::int32_t index);
  void SetCount(std::int32_t count);
  void SetRulerDrag(std::int32_t ruler) { m_fields.rulerDrag = ruler; }
  // Any thread: the values are stored and the window invalidated, never painted here.
  void SetProgressRange(std::int32_t range);
  void SetProgressPos(std::int32_t position);
  // Invalidates the cells whose text differs from what the last paint drew there (all of
  // the strip after a relayout or while the progress bar shows).
  void Repaint();

  // The fields as they stand (progress as last stored).
  cStatusFields Fields() const;
  const std::vector<cStatusCell>& Cells() const { return m_cells; }
  // The text a cell shows now.
  std::u16string CellText(std::int32_t id) const;

 private:
  cStatusFields m_fields;
  std::atomic<std::int32_t> m_progressPos{0}, m_progressRange{0};
  std::vector<cStatusCell> m_cells;
  cPoint m_spacing{2, 2};
  Painter::cPictureList m_icons;
  // The paint's memory picture, kept while the strip keeps its size.
  std::unique_ptr<GDI::cPictureDC> m_memory;
  cPoint m_memorySize;
  // Each cell's text as drawn on the screen by the paints; unknown entries never match.
  std::vector<std::optional<std::u16string>> m_drawn;
};

// The one status dialog of the program; null before the main frame makes it.
cStatusDialog* GetStatusDialog();
void SetStatusDialog(cStatusDialog* dialog);

// The filter progress shown in the status dialog's bar.
class cStatusProgressDisplay : public cMvFilterProgressDisplay {
 public:
  void SetStatusRange(std::int32_t total) override;
  void SetStatusPos(std::int32_t position) override;
};
