#pragma once
// A strip of icon tabs along one edge, one per category; each category's panel (a
// sibling window) shows while its tab is selected and is kept sized to the rest of
// the category window's area.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/picture.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/pane_layout.h"

class cAcceleratorTable;

namespace Window {

class cCategoryWindow : public cWindow {
 public:
  static constexpr std::uint32_t kHoverTimer = 100;
  static constexpr std::size_t kNone = ~std::size_t(0);

  class cEntry {
   public:
    std::int32_t flags = 0;  // bit 0 selected, bit 1 disabled
    std::int32_t command = 0;
    cWindow* panel = nullptr;
    std::u16string text;
    bool selected = false;
    bool IsDisabled() const { return (flags & 2) != 0; }
  };

  // What the parent receives with code 0 when a tab is chosen.
  struct cNotify {
    std::uint8_t header[24];  // NMHDR
    std::int64_t index;
  };

  cCategoryWindow();
  ~cCategoryWindow() override;

  cEntry* AddCategory(const char16_t* text, cWindow* panel, std::int32_t command);
  bool SelectEntry(cEntry* entry);
  bool SelectEntryAndNotify(cEntry* entry);
  void SelectEntryOfWindow(cWindow* panel);
  cRect GetStripRect() const;
  std::size_t HitTest(cPoint point) const;
  cRect GetTabRect(std::size_t index) const;

  bool OnNotify(tagNMHDR* header, LResult* result) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, LParam lParam) override;
  cWindow* GetCommandTarget() const override { return commandTarget; }

  std::size_t GetHotIndex() const { return m_hot; }
  std::size_t GetPressedIndex() const { return m_pressed; }
  bool IsHoverTimerRunning() const { return m_hoverTimer != 0; }

  cWindow* commandTarget = nullptr;
  cCategoryGeometry geometry;  // the strip edge, tab size, padding and margins
  std::vector<std::unique_ptr<cEntry>> entries;
  Painter::cPicture iconStrip;
  const cAcceleratorTable* accelerators = nullptr;

 private:
  cPoint ClientSize() const;
  void RepaintTab(std::size_t index);
  std::size_t IndexOf(const cEntry* entry) const;

  std::size_t m_hot = kNone;
  std::size_t m_pressed = kNone;
  std::uintptr_t m_hoverTimer = 0;
};

}  // namespace Window
