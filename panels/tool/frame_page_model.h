#pragma once
// The frame page's choices and its Make Frame apart from the window: which controls a
// frame type enables, the frame item made from the page, and when the item goes to
// the make-frame dialog or the refusal is shown.
#include <cstdint>
#include <functional>

#include "document/styles/frame_item.h"
#include "editor/tools/style_tool.h"

class cMvDoc;

namespace FramePage {

// What the page shows: the type (0 resize, else slice) and its check boxes.
struct cChoice {
  std::int32_t type = 0;
  bool stretch = false;
  bool invertTransparent = false;
  cFrameInsets crop, padding;
};

// Slice enables the eleven box controls (four padding boxes, their reset, four crop
// boxes, their reset, Stretch); Resize enables only Invert transparent.
inline bool BoxControlsEnabled(std::int32_t type) { return type != 0; }
inline bool InvertEnabled(std::int32_t type) { return type == 0; }

// The item: slice -> frameKind 1 (resize 0), stretch -> stretchEdges, invert
// transparent -> useAsMask, crop insets -> margins, padding insets -> extents, and a
// 32-bit copy of the document's composite (empty when it holds no pixels) -> source.
void FillFrameItem(Style::cStyle::cFrame& item, const cChoice& choice, const cMvDoc& document);

enum class Made : std::int32_t { Nothing, Refused, Dialog };
// Without a document nothing; slice with every crop inset 0 shows the refusal through
// the document host's message box; otherwise the item goes to the dialog.
Made MakeFrame(cMvDoc* document, const cChoice& choice,
               const std::function<void(Style::cStyle::cFrame& item)>& dialog);

}  // namespace FramePage
