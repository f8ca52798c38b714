#pragma once
// The window that holds a scene view with a horizontal ruler above it, a vertical
// ruler to its left and the corner box where they meet. The rulers take the view's
// mapping as their scale and the scene's guide lists as their markers; dragging a
// marker shows it as a guide in the view and releasing it records the new list as
// one "Guide" action. Win32 only.
#include <cstdint>
#include <vector>

#include "editor/view/scene_view.h"
#include "toolkit/controls/ruler.h"
#include "toolkit/core/window.h"

class cMvSceneViewPanel : public Window::cWindow {
 public:
  cMvSceneViewPanel();
  ~cMvSceneViewPanel() override;

  const char16_t* GetClassName() const override { return u"MvWindow"; }
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override;
  void OnSetFocus(cWindow* previous) override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;

  // Both rulers take the view's mapping and, with a document, the scene's guides.
  void UpdateRulers();
  void ShowRulers(bool show);
  bool AreRulersShown() const { return m_rulersShown; }
  // Rulers at the top and left (when shown), the view in the rest.
  void Layout();
  void CommitTopRulerGuides();
  void CommitLeftRulerGuides();

  cMvSceneView& GetView() { return m_view; }
  Window::cRulerEditWnd& GetTopRuler() { return m_top; }
  Window::cRulerEditWnd& GetLeftRuler() { return m_left; }
  // The skin font height x 3 / 2, shared by all panels.
  static std::int32_t RulerThickness();

 private:
  void RulerDragged(int axis, std::uint32_t code);
  void Commit(int axis);

  cMvSceneView m_view;
  bool m_rulersShown = false;
  Window::cRulerEditWnd m_top;
  Window::cRulerEditWnd m_left;
  // The dragged ruler's markers as guide entries, shown by the view while dragging.
  std::vector<Morlaven::cMvGuide> m_dragged[2];
};
