#pragma once
// The toolkit's self-drawn tab strip: captions, optional close buttons, an add button,
// scroll buttons when the tabs do not fit, a menu button listing every tab, and
// reordering by dragging. It shows and reports; the owner keeps the pages. The
// geometry is in tab_layout.h.
#include <cstdint>
#include <vector>

#include "foundation/wide_string.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/window.h"

namespace Painter {
class cPicture;
}

namespace Window {

// The record of every notification: tab index filled for codes 1 and 5.
struct cTabNotify {
  std::uintptr_t hwndFrom = 0;
  std::uintptr_t idFrom = 0;
  std::uint32_t code = 0;
  std::int64_t tab = 0;
};

class cTabWindow : public cWindow {
 public:
  class cItem {
   public:
    virtual ~cItem() = default;
    std::int32_t textId = 0;
    std::int32_t imageIndex = -1;
    void* data = nullptr;
    bool closable = true;
    void* smallIcon = nullptr;
    const Painter::cPicture* picture = nullptr;
    Container::cWideString caption;
  };

  cTabWindow();
  ~cTabWindow() override;

  std::int32_t InsertTab(std::int32_t index, const char16_t* caption);
  std::int32_t InsertTabItem(std::int32_t index, cItem* item);
  void SetTabData(std::int32_t index, void* data);
  std::int32_t FindTabByData(const void* data) const;
  std::int32_t TabFromPoint(cPoint point);
  cRect GetTabRect(std::int32_t index, cTabParts* parts = nullptr);
  cPoint CalcTabsExtent();
  cTabStripLayout GetStripParts();
  // Where tabs are drawn: the tab area, less what a tab only partly there would take.
  cRect GetShownTabArea();
  bool IsTabVisible(std::int32_t index);
  void ScrollTabIntoView(std::int32_t index);
  // Moves the tab at from to to; the current and hot tabs stay on their tabs.
  void MoveTab(std::int32_t to, std::int32_t from);
  void DeleteTab(std::int32_t index);
  void DeleteAllTabs();
  cRect AdjustRect(bool larger, const cRect& rect);
  void ShowTabMenu();
  virtual void SetCurSel(std::int32_t index);
  // The current tab without a notification (-1 for none), brought whole into view; a
  // window list follows its active child this way.
  void SetCurrentQuietly(std::int32_t index) {
    m_current = index;
    KeepTabsInView();
  }
  // After the tabs' room or widths changed (a resize, an inset, a removed tab, another
  // language): no room is left after the last tab while they fit, no tab shows without
  // its start, and the current tab shows whole.
  void KeepTabsInView();
  void ClearHotTab() { m_hot = -1; }

  std::int32_t GetCurSel() const { return m_current; }
  std::int32_t GetTabCount() const { return std::int32_t(m_tabs.size()); }
  cItem* GetItem(std::int32_t index) const;
  // The caption the tab shows (cut when long).
  Container::cWideString GetShownCaption(std::int32_t index) const;
  cPoint GetScrollOffset() const { return m_offset; }
  std::int32_t GetHotTab() const { return m_hot; }

  // --- overridden slots ---
  // Tabs with a text id draw and measure it in the language now loaded.
  void UpdateTexts() override { KeepTabsInView(); }
  void OnAttach(std::uint32_t extraStyle) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  std::int32_t options = 0;
  cPoint imageSize{16, 16};
  std::int32_t leftInset = 0;
  std::int32_t rightInset = 0;
  cWindow* notifyWindow = nullptr;
  bool transparent = false;
  bool ownBackground = false;
  std::uint32_t backgroundColor = 0;
  void* imageList = nullptr;
  void* pictureList = nullptr;
  std::int32_t marginX = 4;
  std::int32_t marginY = 3;

 private:
  cTabMetrics Metrics() const;
  // The tabs' measures and the strip's parts, taken once for a whole paint or search:
  // each tab's rectangle asked alone measures every caption again.
  struct cGeometry {
    cTabMetrics metrics;
    std::vector<cTabWidthInput> inputs;
    std::vector<std::int32_t> widths;
    cTabStripLayout strip;
  };
  cGeometry Geometry();
  cRect TabRectIn(const cGeometry& geometry, std::int32_t index, cTabParts* parts = nullptr) const;
  cRect ShownAreaIn(const cGeometry& geometry) const;
  // No tab is left with its start under the strip's left edge.
  void SnapOffsetToTabStart();
  std::vector<cTabWidthInput> WidthInputs();
  std::vector<std::int32_t> Widths(const std::vector<cTabWidthInput>& inputs) const;
  void Notify(std::uint32_t code, std::int64_t tab);
  bool ParentIsToolkitWindow() const;
  void Repaint();

  std::vector<cItem*> m_tabs;
  cDragRecord m_drag;
  std::int32_t m_interaction = 0;
  std::int32_t m_pressed = -1;
  std::int32_t m_drop = -1;
  std::int32_t m_addPressed = 0;
  std::int32_t m_current = -1;
  std::int32_t m_hot = -1;
  std::int32_t m_closed = -1;
  cPoint m_offset;
  cPoint m_pressPoint;
  bool m_tracking = false;
};

}  // namespace Window
