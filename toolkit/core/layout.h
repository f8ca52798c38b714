#pragma once
// Box layout: a tree of nodes placing child windows in rows or columns, with fixed
// members and members that share the free length. Deleting a node deletes its children.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace Window {

class cWindow;

// The windows of a number edit box that a control row places: its edit window, and its
// spin button and slider, each of which takes part only when it has a window.
struct cControlRowWindows {
  cWindow* edit = nullptr;
  cWindow* spinButton = nullptr;
  cWindow* slider = nullptr;
};

class cLayout {
 public:
  static constexpr std::int32_t kHorizontal = 1;
  static constexpr std::int32_t kStretch = 2;

  // An empty node; with a parent it is measured and appended to the parent's children.
  cLayout(cLayout* parent, std::int32_t flags);
  cLayout(const cLayout&) = delete;
  cLayout& operator=(const cLayout&) = delete;
  virtual ~cLayout();

  // A leaf for the window, sized as the window stands now.
  static cLayout* AddWindow(cLayout* layout, cWindow* window, std::int32_t flags);
  // A horizontal stretching row holding the edit window, then the spin button and the
  // slider when they have windows; the slider stretches, 2 pixels after its neighbour.
  // The row is appended to the parent and returned.
  static cLayout* AddControlRow(cLayout* parent, const cControlRowWindows& box);
  // Sizes bottom-up; nodes that already have a size keep it.
  static void Measure(cLayout* node);
  // Places the windows inside rect; spacing 0 takes the node's own.
  static void Arrange(cLayout* node, const cRect& rect, std::int32_t spacing);

  std::int32_t spacing = 0;
  cWindow* window = nullptr;
  std::int32_t flags = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<cLayout*> children;
};

}  // namespace Window
