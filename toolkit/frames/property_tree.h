#pragma once
// Property panels (a child dialog stacking its visible rows and sizing itself to them),
// the property tree (a scrolling column of collapsible panels with headers it paints)
// and the tree panel (a tree with its scroll bars).
#include <cstdint>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/property_model.h"
#include "toolkit/frames/property_rows.h"
#include "toolkit/frames/scroll_wnd.h"

namespace Window {

// Enter and Escape in a panel or tree hand the focus to the main window through this
// hook, which the main window fills; null does nothing.
using PropertyFocusHook = void (*)();
void SetPropertyFocusHook(PropertyFocusHook hook);
void RunPropertyFocusHook();
// Enter or Escape in a control of a page that takes them (TakesEnterAndEscape) runs the
// page's OnOK or OnCancel before the bars' dialog handling would; true when it ran.
bool OfferEnterOrEscapeToPage(tagMSG* message);

class cPropertyTree;

class cPropertyPanel : public cDialog {
 public:
  cPropertyPanel();
  ~cPropertyPanel() override;

  bool Create(std::int32_t captionId, cWindow* parent, std::uint32_t style, std::int32_t extraState);
  void SetExpanded(bool expanded);
  void SetChecked(bool checked, bool notify);
  void SetShown(bool shown);
  bool ChangeShown(bool shown);

  // The tree draws the header of a shown section from its caption, its window shown or
  // not (collapsed): set at once; a section not shown takes it when next shown.
  bool UpdateTextsWhenShown() override;
  void RecalcLayout() override;
  void OnDestroy() override;
  void OnOK() override { RunPropertyFocusHook(); }
  void OnCancel() override { RunPropertyFocusHook(); }
  // Whether Enter and Escape in the page's controls reach its OnOK and OnCancel; otherwise
  // the page's hosts give the focus back to the main window.
  virtual bool TakesEnterAndEscape() const { return false; }
  bool OnInitDialog() override;
  // The first paint after the panel is shown draws it and its plain controls at once
  // (PaintWithPlainChildren); any other paint is the dialog's own.
  bool OnPaint() override;
  virtual void BeforeLayout() {}
  virtual void OnHeaderCheck(bool checked) {}

  // Total of the visible rows (each plus 4), or the root's height without rows.
  std::int32_t ContentHeight() const;
  cPropertyTree* GetTree() const;

  cRootProperty root;
  std::int32_t state = kPanelHasHeader | kPanelExpanded;

 private:
  void RepaintHeader();
  std::uint8_t m_paintControls = 0;
  // Its caption waits for the section to be shown (UpdateTextsWhenShown).
  std::uint8_t m_captionLater = 0;
};

class cPropertyTree : public cScrollWnd {
 public:
  cPropertyTree();
  ~cPropertyTree() override;

  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvPropertyTree"; }

  struct cHit {
    std::int32_t code = kSectionHitNothing;
    cPropertyPanel* panel = nullptr;
  };

  void UpdateScrollArea();
  // While held, the layouts asked for wait and the last hold's end runs one: a tool
  // switch resizes the tree, shows and hides pages and sizes them, each asking for one.
  void HoldLayout() { ++m_layoutHolds; }
  void ReleaseLayout();
  cPoint GetContentSize();
  cSectionGeometry GetPanelRect(cPropertyPanel* panel);
  cHit HitTest(cPoint point);

  void UpdateTexts() override;
  void RecalcLayout() override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // A child made or taken away: the kept list is read again.
  void ForgetChildList() { m_childListKept = false; }
  // Counts the reads of the children's list, one system call a child (tests).
  std::int32_t childWalks = 0;

  cRootProperty root;
  cSectionTreeMetrics metrics;
  std::int32_t spacingX = 0;  // kept; only the vertical spacing is used

 private:
  std::vector<cTreeChild> Children(std::vector<cWindow*>* windows);
  std::int32_t LineHeight() const;
  std::int32_t m_layoutHolds = 0;
  bool m_layoutWaiting = false;
  // The children's list is read once (a call to the system for each child under Wine)
  // and kept until a child is made or destroyed; outside a hold each use asks the system
  // for the first and last child, within one the first use only.
  std::vector<WindowHandle> m_childList;
  bool m_childListKept = false;
  bool m_childListChecked = false;
  // The client and content sizes the bars were last set for while held: a second pass
  // over the same sizes asks and tells the bars nothing new.
  cRect m_heldArea;
  std::int32_t m_heldContent = -1;
};

class cPropertyTreePanel : public cWindow {
 public:
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvPropertyTreePanel"; }
  void RecalcLayout() override { tree.RecalcLayout(); }
  bool PreTranslateMessage(tagMSG* message) override { return tree.PreTranslateMessage(message); }
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;

  cPropertyTree tree;
  cScrollBar vertical;
  cScrollBar horizontal;
  cRect margins;
};

}  // namespace Window
