#pragma once
// The style list's tree window behind a narrow face: the toolkit's tree and the
// property panels each define a Window::cTreeMetrics, so no file may include both;
// the list page reaches its tree only through this.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct tagNMHDR;
namespace Window {
class cWindow;
class cTreeWindow;
}

class cStyleTree {
 public:
  static constexpr std::size_t kNone = ~std::size_t(0);
  cStyleTree();
  ~cStyleTree();

  bool Create(Window::cWindow* parent, std::int32_t id);
  Window::cWindow* GetWindow();
  void SetRowMetrics(std::int32_t imageSide, std::int32_t rowHeight);
  void Clear();
  void AddRow(const char16_t* text, bool checked, bool selected, bool focus);
  void Finish();
  std::size_t RowCount() const;
  std::vector<bool> SelectedRows() const;
  // A client point in the row's text or check box (tests click there); (-1, -1) for none.
  void RowPoint(std::size_t row, bool checkBox, std::int32_t& x, std::int32_t& y);

  // A tree notification in the rows' terms.
  struct cNotice {
    std::uint32_t code = 0;
    std::size_t row = kNone;  // kNone: no row of the list
    bool checked = false;
    bool selected = false;
    std::vector<std::size_t> dropped;  // notification 11
    std::size_t target = kNone;        // 11: before this row; kNone: the end
  };
  cNotice Decode(const tagNMHDR* header) const;

 private:
  std::unique_ptr<Window::cTreeWindow> m_tree;
};
