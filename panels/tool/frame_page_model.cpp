/*
 * Turns the frame page's choices into a frame item and passes it to a callback from the caller.
 * MakeFrame runs the checks first and builds the item only when they pass, so a refused choice
 * never touches the document's render. FillFrameItem can also be called alone and does no checking
 * of the crop insets.
 */
#include "panels/tool/frame_page_model.h"

#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

#include <memory>

namespace {
constexpr std::uint32_t kMessageOk = 0;  // MB_OK
}  // namespace

namespace FramePage {

void FillFrameItem(Style::cStyle::cFrame& item, const cChoice& choice, const cMvDoc& document) {
  item.frameKind = choice.type != 0 ? 1 : 0;
  item.stretchEdges = choice.stretch ? 1 : 0;
  item.useAsMask = choice.invertTransparent ? 1 : 0;
  const cFrameInsets& c = choice.crop;
  const cFrameInsets& p = choice.padding;
  const std::int32_t margins[4] = {c.left, c.top, c.right, c.bottom};
  const std::int32_t extents[4] = {p.left, p.top, p.right, p.bottom};
  for (int i = 0; i < 4; ++i) {
    item.margins[i] = margins[i];
    item.extents[i] = extents[i];
  }
  // Freed first, so an item filled before does not keep its old picture when the composite is
  // empty.
  item.source.Free();
  // Must come before the composite is read, or the copy could miss a render still pending.
  SettlePendingRender(const_cast<cMvDoc&>(document));
  const Painter::cPicture& composite = const_cast<cMvDoc&>(document).GetScene().composite;
  if (!composite.IsEmpty() && item.source.Create32(composite.width, composite.height))
    item.source.CopyPixels(composite);
}

Made MakeFrame(cMvDoc* document, const cChoice& choice,
               const std::function<void(Style::cStyle::cFrame& item)>& dialog) {
  if (!document) return Made::Nothing;
  const cFrameInsets& c = choice.crop;
  if (choice.type != 0 && c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
    if (cMvDocHost* host = GetDocHost())
      host->ShowMessageBox(GetUIText(IDS_FAILED_TO_MAKE_FRAME_INCORRECT_CROP_RECT), kMessageOk);
    return Made::Refused;
  }
  auto item = std::make_unique<Style::cStyle::cFrame>();
  FillFrameItem(*item, choice, *document);
  // The item dies on return, so the callback must take or copy what it keeps.
  if (dialog) dialog(*item);
  return Made::Dialog;
}

}  // namespace FramePage
