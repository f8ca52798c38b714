#include "foundation/document.h"

#include <algorithm>

#include "foundation/path.h"

namespace Pattern {

cDocument::cDocument() {
  m_title.Assign(u"");
  m_path.Assign(u"");
}

void cDocument::SetPath(const char16_t* path) {
  m_path.Assign(path ? path : u"");
  m_title = PathGetFileName(m_path.c_str());
}

void cDocument::AddView(cView* view) {
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void cDocument::RemoveView(cView* view) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void cDocument::UpdateAllViews(cView* sender, std::uint32_t hint, void* data) {
  // A view may add or remove views while it handles the notice: walk a copy,
  // and skip a view that has left the list in the meantime.
  const std::vector<cView*> views = m_views;
  for (cView* view : views) {
    if (view == sender) continue;
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
    view->OnUpdate(sender, hint, data);
  }
}

}  // namespace Pattern
