#pragma once
// The main tool bar with its zoom box and the edit tool bar with the tools' buttons
// and the palette panel beside them.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/mainframe/core/tool_bars_model.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/tool_bar.h"

class cMainFrame;

// The zoom of the active picture and the preset zooms (19 rows, an item index is a
// row index). Its control id is ID_VIEW_ZOOM_RATE.
class cMvZoomComboBox : public Window::cComboBox {
 public:
  void OnAttach(std::uint32_t extraStyle) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // Shows the factor as the box's text (no change notification).
  void SetZoom(float factor);
  // Runs the row as a choice from the list: the active view's zoom, or the row's
  // command to the main window.
  void ChooseRow(std::int64_t row);
  // Return in the edit part: the typed percentage becomes the active view's zoom; a
  // text that is no percentage gives way to the view's zoom again.
  void ApplyTypedZoom();

 private:
  // Shows the active view's zoom and hands the keys back to that view.
  void BackToView(bool showZoom);
};

class cMainToolBar : public Window::cToolBar {
 public:
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  cMvZoomComboBox& GetZoomBox() { return m_zoomBox; }

 private:
  cMvZoomComboBox m_zoomBox;
};

// The palette panel beside the edit tool bar's buttons. The palette's subsystem fills
// the maker (EditBarPaletteMaker); without one the bar reserves no room for it.
class cEditBarPalette {
 public:
  virtual ~cEditBarPalette() = default;
  virtual bool Create(Window::cWindow& bar) = 0;
  virtual ToolBarsModel::cPaletteExtents Extents() const = 0;
  // Moves the panel's top-left corner there and lays it out in the orientation.
  virtual void Place(cPoint topLeft, bool vertical) = 0;
  virtual void Show(bool shown) = 0;
  // The command states (the quick-mask check) from the active document.
  virtual void RefreshStates() {}
};
using EditBarPaletteMaker = std::function<std::unique_ptr<cEditBarPalette>()>;
EditBarPaletteMaker& EditBarPaletteFactory();

class cEditToolBar : public Window::cToolBar {
 public:
  static constexpr std::int32_t kBitmap = 2134;
  ~cEditToolBar() override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  cPoint CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) override;
  void RecalcLayout() override;
  void Float(const cRect* rect) override;
  void UpdateControlStates(Window::cWindow* target) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  // The caption's option button switches between one and two rows.
  void OnOptionButton() override { ToggleRowCount(); }
  void ToggleRowCount();
  // The user's count; a short vertical bar may lay out more (GetColumnCount).
  std::int32_t GetRowCount() const { return m_rowCount; }
  std::int32_t GetColumnCount() const { return m_tools.crossCount; }
  void SetRowCount(std::int32_t rows);
  cEditBarPalette* GetPalette() const { return m_palette.get(); }
  // The tool window's buttons as the last layout placed them (tests read them).
  const ToolBarsModel::cEditBarLayout& GetLastLayout() const { return m_layout; }

 private:
  ToolBarsModel::cPaletteExtents Extents() const;
  // Docked vertically, takes the columns that keep the palette inside the client
  // height; true when their count changed.
  bool FitColumns(std::int32_t clientHeight);
  // The frame lays the bar's row out again at the bar's new extent.
  void RelayoutRow();
  std::unique_ptr<cEditBarPalette> m_palette;
  std::int32_t m_rowCount = 1;
  bool m_refitting = false;
  bool m_refitPosted = false;
  ToolBarsModel::cEditBarLayout m_layout;
  cRect m_placed{-1, -1, -1, -1};
};

// The edit tool bar's button set: 31 entries on bitmap 2134 with the group strips.
const Window::cToolWindow::cButtonSet& EditToolBarButtons();
// Makes the frame's main tool bar and edit tool bar of these classes, fills the zoom
// box hook of the views and the edit bar's hooks of the tool switch.
void InstallToolBars(cMainFrame& frame);
// After the main window's creation: the edit bar takes its stored row count.
void ConnectToolBars(cMainFrame& frame);
