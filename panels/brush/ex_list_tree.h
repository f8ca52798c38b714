#pragma once
// The advanced options list's tree, behind a small interface: the toolkit's tree
// window header cannot share a translation unit with the property panels'.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/rect.h"

struct tagNMHDR;
namespace Window {
class cWindow;
}

class cExListTree {
 public:
  static std::unique_ptr<cExListTree> Make();
  virtual ~cExListTree() = default;
  // A child tree with check boxes, full-row selection and one selected item.
  virtual bool Create(Window::cWindow* parent, std::int32_t id, const cRect& rect) = 0;
  virtual Window::cWindow& GetWindow() = 0;
  virtual void SetRowHeight(std::int32_t height) = 0;
  virtual void Clear() = 0;
  virtual void Add(const char16_t* text) = 0;
  virtual void SetText(std::size_t index, const char16_t* text) = 0;
  virtual std::size_t Count() = 0;
  virtual void SetChecked(std::size_t index, bool checked) = 0;
  virtual bool IsChecked(std::size_t index) = 0;
  virtual bool IsSelected(std::size_t index) = 0;
  // Selects the item as a click would (notification 3 follows).
  virtual void Select(std::size_t index) = 0;
  // The item of a tree notification (-1 for none).
  virtual std::int32_t NotifiedItem(tagNMHDR* header) = 0;
  // The content size measured again, then a repaint.
  virtual void Repaint() = 0;
};
