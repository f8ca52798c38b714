/*
 * Empties the internal clipboard, or copies its style out for the caller.
 */
#include "editor/clipboard.h"

void cInternalClipboard::Clear() {
  objects.clear();
  style.items.clear();
  kind = kEmpty;
}

Style::cStyle& GetClipboardStyleList(const cInternalClipboard& clipboard, Style::cStyle& out) {
  out.Assign(clipboard.style);
  return out;
}
