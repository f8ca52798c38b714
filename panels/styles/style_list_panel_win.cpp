/*
 * Builds the layer-style list page and turns its clicks, menu choices and tree notifications into
 * edits on the model's copy of a style. The model reaches the document and the tool panel through
 * the seams bound in the page's constructor. Tree and model each hold a selection, so handlers
 * first read the tree's selection into the model, then edit, and where names, order or count may
 * have changed they rebuild the rows from the model. CreateRows has to come before InitValues,
 * which sets metrics on the created tree and leaves the controls disabled until a style is shown.
 */
#include <algorithm>
#include <windows.h>

#include "panels/styles/style_pages.h"

#include "document/picture_object.h"
#include "editor/doc.h"
#include "panels/tool/tool_panel.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

std::int32_t FontHeightOf(Window::cWindow* panel) { return Window::PropertyLineHeight(panel); }

void DestroyButton(Window::cButton& b) {
  if (b.GetHandle()) DestroyWindow(b.GetHandle());
}

}  // namespace

// ---------------- the list row ----------------

cStyleListProperty::~cStyleListProperty() {
  // Only the buttons are destroyed here; the tree's window goes with the list member's own
  // destructor.
  for (Window::cButton* b : {&add, &remove, &up, &down}) DestroyButton(*b);
}

std::int32_t cStyleListProperty::GetRowHeight() const { return rowHeight; }

bool cStyleListProperty::Create(Window::cWindow* panel) {
  const std::int32_t f = FontHeightOf(panel);
  // Eight property lines: with a line height of 16 the row is 128 high, the value GetRowHeight
  // then reports.
  rowHeight = 8 * f;
  AddToPanel(panel);
  bool ok = list.Create(panel, IDC_LIST);
  const std::int32_t ids[4] = {IDC_ADD___, IDC_DELETE, IDC_MOVE_UP, IDC_MOVE_DOWN};
  Window::cButton* buttons[4] = {&add, &remove, &up, &down};
  for (int i = 0; i < 4; ++i) {
    // The 10 by 10 size is a placeholder, since Layout gives the buttons their real places.
    HWND h = CreateWindowExW(0, L"Button", reinterpret_cast<LPCWSTR>(GetUITextOrEmpty(ids[i])),
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10, panel->GetHandle(),
                             reinterpret_cast<HMENU>(INT_PTR(ids[i])), GetModuleHandleW(nullptr), nullptr);
    ok = ok && h && buttons[i]->Subclass(h, 0);
    if (h)
      if (Skin::cSkin* skin = Skin::GetCurrentSkin())
        SendMessageW(h, WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), FALSE);
  }
  return ok;
}

void cStyleListProperty::Layout(const cRect& rect) {
  const std::int32_t w = rect.Width();
  Window::cWindow* tree = list.GetWindow();
  // With a line height of 16 a button is 20 high.
  const std::int32_t bh = FontHeightOf(tree->GetParentObject()) + 4;
  Window::cButton* buttons[4] = {&add, &remove, &up, &down};
  // A third of the row for the buttons, or as much as their longest caption needs (up to
  // half); the list takes the rest. The caption is measured as the skin lays it out (GDI+
  // may take a wider font for Hangul than GDI measures), with the face's edges and a
  // margin inside each.
  std::int32_t bw = (w - 8) / 3;
  if (Skin::cSkin* skin = Skin::GetCurrentSkin()) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, skin->GetFont(Skin::FontNormal));
    for (Window::cButton* b : buttons) {
      wchar_t text[128] = {};
      const int length = b->GetHandle() ? GetWindowTextW(b->GetHandle(), text, 128) : 0;
      if (length <= 0) continue;
      const std::int32_t caption = skin->TabCaptionWidth(dc, reinterpret_cast<const char16_t*>(text), length);
      // The caption's width plus 12: 4 for the face's edges and 4 of margin on either side. A
      // width of 200 starts at 64, and a caption of 70 raises that to 82.
      bw = std::max<std::int32_t>(bw, caption + 4 + 2 * 4);
    }
    // The earlier font goes back into the DC before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  // The cap keeps at least half the row for the list, however long a caption is.
  bw = std::min<std::int32_t>(bw, w / 2);
  const std::int32_t x = rect.left + w - bw;
  if (tree->GetHandle()) tree->MoveTo({rect.left, rect.top, x - 4, rect.bottom});
  // Add and Delete hang from the top, the move buttons stand on the bottom. For a row from 0 to
  // 128 and a button height of 20, the tops are 0, 24, 84 and 108.
  const std::int32_t tops[4] = {rect.top, rect.top + bh + 4, rect.bottom - 2 * bh - 4, rect.bottom - bh};
  for (int i = 0; i < 4; ++i)
    if (buttons[i]->GetHandle()) buttons[i]->MoveTo({x, tops[i], x + bw, tops[i] + bh});
}

// ---------------- the list page ----------------

const std::int32_t cStyleListPanel::kAddMenu[17] = {
    ID_STYLE_OUTLINE,          ID_STYLE_BORDER,       ID_STYLE_ROUND,       0, ID_STYLE_DROP_SHADOW,
    ID_STYLE_INNER_SHADOW,     ID_STYLE_OUTER_GLOW,   ID_STYLE_INNER_GLOW,  0, ID_STYLE_BEVEL_AND_EMBOSS,
    ID_STYLE_GLASS_SHADOW,     ID_STYLE_FRAME,        0,                    ID_STYLE_TEXTURE, ID_STYLE_COLOR_FILL,
    ID_STYLE_GRADATION_FILL,   -1};

cStyleListPanel::cStyleListPanel(cToolPanel* toolPanel) : cToolPage(IDD_STYLE), m_toolPanel(toolPanel) {
  // The hooks are looked up on each call, so a hook installed after this page was built still
  // takes effect.
  model.seams.activeDocument = [] { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; };
  // Without an applyStyleChange hook the change goes straight to the active document, with no
  // sender. These lambdas hold this page's address, so the model must not be used after the page
  // is gone.
  model.seams.applyToSelection = [this](const cStyleChange& change) {
    if (ToolPanelHooks().applyStyleChange)
      ToolPanelHooks().applyStyleChange(change, Sender());
    else
      ApplyStyleChangeToDocument(ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr, change,
                                 nullptr);
  };
  model.seams.showItem = [this](Style::cStyle::cItem* item) {
    if (m_toolPanel) m_toolPanel->ShowStyleItem(item);
  };
  model.seams.refreshNavigator = [] {
    if (ToolPanelHooks().refreshNavigator) ToolPanelHooks().refreshNavigator();
  };
  model.seams.relayout = [this] {
    if (m_toolPanel) m_toolPanel->UpdateForTool(false);
  };
}

cStyleListPanel::~cStyleListPanel() = default;

void cStyleListPanel::CreateRows() {
  preset.Create(this);
  listRow.Create(this);
  // Keeps the page's own painting from drawing over its child windows.
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cStyleListPanel::InitValues() {
  const std::int32_t f = FontHeightOf(this);
  listRow.list.SetRowMetrics(f, f + 4);
  // Layout runs after the row metrics are set, and the page stays disabled until SetObject or
  // SetStyleSet enables it.
  RecalcLayout();
  EnableControls(false);
}

void cStyleListPanel::EnableControls(bool enable) {
  for (Window::cWindow* w : {listRow.list.GetWindow(), static_cast<Window::cWindow*>(&listRow.add),
                             static_cast<Window::cWindow*>(&listRow.remove), static_cast<Window::cWindow*>(&listRow.up),
                             static_cast<Window::cWindow*>(&listRow.down), static_cast<Window::cWindow*>(this)})
    if (w->GetHandle()) EnableWindow(w->GetHandle(), enable ? TRUE : FALSE);
}

void cStyleListPanel::RefillRows() {
  // Adding and selecting rows can raise tree notifications; while this flag is set OnNotify
  // swallows them, so a rebuild cannot be taken for a user's edit.
  m_refilling = true;
  cStyleTree& list = listRow.list;
  list.Clear();
  const Style::cStyle& copy = model.Copy();
  for (std::size_t i = 0; i < copy.items.size(); ++i) {
    const std::u16string name = StyleListModel::DisplayName(copy.items[i].get());
    // The selection vector may be shorter than the item list; items past its end count as
    // unselected.
    list.AddRow(name.c_str(), copy.items[i]->enabled != 0, i < model.Selected().size() && model.Selected()[i],
                i == model.CurrentRow());
  }
  list.Finish();
  SetChecked(model.Copy().enabled != 0, false);
  m_refilling = false;
}

void cStyleListPanel::ReadSelection() {
  // Rows and items correspond by index only, so when the counts differ the model keeps the
  // selection it has.
  if (listRow.list.RowCount() == model.RowCount()) model.SetSelection(listRow.list.SelectedRows());
}

void cStyleListPanel::SetObject(Morlaven::cMvObject* object) {
  model.SetObject(object);
  EnableControls(model.Enabled());
  RefillRows();
}

void cStyleListPanel::SetStyleSet(const Style::cStyle& style) {
  model.SetStyleSet(style);
  EnableControls(true);
  RefillRows();
}

Style::cStyle::cItem* cStyleListPanel::GetSelectedStyle() {
  ReadSelection();
  return model.GetSelectedStyle();
}

void cStyleListPanel::ApplyStyleChange(cStyleChange& change, bool recordUndo, std::uint64_t itemIndex) {
  ReadSelection();
  model.ApplyStyleChange(change, recordUndo, itemIndex);
}

void cStyleListPanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  // Passes when any of the bits 0x400, 0x20 or 0x10 is set: 0x20 refreshes the page, 0x0F does
  // nothing.
  if (!(flags & 0x430)) return;
  if (!document) {
    SetObject(nullptr);
  } else {
    model.Reload();
    EnableControls(model.Enabled());
    RefillRows();
  }
  if (!m_toolPanel) return;
  // The selected item's page is shown; with no selected item the tool panel falls back to its own
  // choice of page.
  if (Style::cStyle::cItem* item = model.GetSelectedStyle())
    m_toolPanel->ShowStyleItem(item);
  else
    m_toolPanel->UpdateForTool(false);
}

void cStyleListPanel::OnHeaderCheck(bool checked) {
  model.Copy().enabled = checked ? 1 : 0;
  model.SetStyleEnabled(checked);
}

void cStyleListPanel::ShowAddMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (std::int32_t id : kAddMenu) {
    // A negative entry ends the table and 0 makes a separator.
    if (id < 0) break;
    if (id == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    Container::cWideString text;
    GetUIText(id, text);
    AppendMenuW(menu, MF_STRING, UINT_PTR(id), reinterpret_cast<LPCWSTR>(text.c_str()));
  }
  RECT r{};
  GetWindowRect(listRow.add.GetHandle(), &r);
  // TPM_RETURNCMD makes the menu hand back the chosen id instead of posting a command, so it is
  // passed to OnPageCommand by hand. Dismissing the menu gives 0 and adds nothing.
  const std::int32_t chosen = Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, r.left, r.bottom,
                                                m_handle);
  DestroyMenu(menu);
  if (chosen > 0) OnPageCommand(std::uint32_t(chosen), 0);
}

bool cStyleListPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  // Add commands are recognised first, whatever their code; a non-zero kind means the id names a
  // style item. ShowAddMenu comes back through here with its choice.
  if (const std::int32_t kind = StyleListModel::KindOfCommand(std::int32_t(id))) {
    ReadSelection();
    model.Add(kind);
    RefillRows();
    return true;
  }
  switch (id) {
    case IDC_ADD___:
      if (code == 0) ShowAddMenu();
      return true;
    case IDC_DELETE:
      // Code 0 is a button click; other button notifications are reported as handled without
      // effect.
      if (code == 0) {
        ReadSelection();
        model.Delete();
        RefillRows();
        // The deleted item's page may be on screen, so the panel is given whatever is selected
        // now, which may be null.
        if (m_toolPanel) m_toolPanel->ShowStyleItem(model.GetSelectedStyle());
      }
      return true;
    case IDC_MOVE_UP:
    case IDC_MOVE_DOWN:
      if (code == 0) {
        ReadSelection();
        id == IDC_MOVE_UP ? model.MoveUp() : model.MoveDown();
        RefillRows();
      }
      return true;
    default:
      return false;
  }
}

bool cStyleListPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->idFrom != UINT_PTR(IDC_LIST)) return cToolPage::OnNotify(header, result);
  // Clear and AddRow in RefillRows land here while the tree and the model disagree.
  if (m_refilling) return true;
  const cStyleTree::cNotice n = listRow.list.Decode(header);
  switch (n.code) {
    case 1:  // double click
      if (m_toolPanel) m_toolPanel->UpdateForTool(false);
      return true;
    case 2:  // a row's check box
      if (n.row == cStyleTree::kNone) return true;
      // The rows are not refilled, because the new check state came from the tree itself.
      ReadSelection();
      model.Toggle(n.row, n.checked);
      return true;
    case 3:  // a row became selected
      // The notice for a row losing its selection is ignored; only the row gaining it becomes
      // current.
      if (n.row == cStyleTree::kNone || !n.selected) return true;
      ReadSelection();
      model.SelectRow(n.row);
      return true;
    case 11:  // rows dropped
      ReadSelection();
      // A target of kNone means the end: with four rows it becomes 4, one past the last.
      model.MoveRows(n.dropped, n.target == cStyleTree::kNone ? model.RowCount() : n.target);
      RefillRows();
      return true;
    default:
      return true;
  }
}
