// The style half of the attribute changes: the style pages' records reach the
// active document here.
#include "app/mainframe/main_frame.h"

bool cMainFrame::ApplyStyleChange(const cStyleChange& change, Style::cStyle& style) {
  return ::ApplyStyleChange(change, style);
}

void cMainFrame::ApplyStyleChangeToSelection(const cStyleChange& change, const void*) {
  cMvDoc* document = GetActiveDocument();
  if (!document) return;
  ApplyStyleChangeToDocument(document, change, nullptr);
  if (ToolPanels().previewRefresh) ToolPanels().previewRefresh();
}
