#pragma once
// The smallest document-view split: a document with its title, path and
// modified flag that broadcasts change notices to the views showing it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/wide_string.h"

namespace Pattern {

class cView;

class cDocument {
 public:
  cDocument();
  virtual ~cDocument() = default;
  cDocument(const cDocument&) = delete;
  cDocument& operator=(const cDocument&) = delete;

  // Derived documents extend it to mark their frames.
  virtual void SetModified(bool modified) { m_modified = modified; }
  bool IsModified() const { return m_modified; }

  // Stores the path and takes its file-name part as the title.
  void SetPath(const char16_t* path);
  const Container::cWideString& GetPath() const { return m_path; }
  const Container::cWideString& GetTitle() const { return m_title; }
  void SetTitle(const char16_t* title) { m_title.Assign(title); }

  // Image index on the document's window tab; -1 for none.
  std::int32_t GetTabImage() const { return m_tabImage; }

  // The views are not owned; whoever creates and destroys them keeps the list.
  void AddView(cView* view);
  void RemoveView(cView* view);
  std::size_t GetViewCount() const { return m_views.size(); }
  cView* GetView(std::size_t i) const { return m_views[i]; }

  // Tells every view but the sender (which may be null) about a change. The
  // hint's bits are the views' to define; data passes through untouched.
  void UpdateAllViews(cView* sender, std::uint32_t hint, void* data);

 private:
  Container::cWideString m_title;
  Container::cWideString m_path;
  std::int32_t m_tabImage = -1;
  bool m_modified = false;
  std::vector<cView*> m_views;
};

// What a view offers to its document.
class cView {
 public:
  cView() = default;
  virtual ~cView() = default;

  virtual void SetDocument(cDocument* document) { m_document = document; }
  cDocument* GetDocument() const { return m_document; }
  virtual void OnUpdate(cView* sender, std::uint32_t hint, void* data) {}

 private:
  cDocument* m_document = nullptr;
};

}  // namespace Pattern
