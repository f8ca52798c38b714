/*
 * Joins two trees of typefaces to one character grid: selecting a face in the installed tree, or
 * double-clicking a favourite, calls SetFontFace on the grid, which refills itself. The outer
 * panel creates both child dialogs first and only then gives the trees the grid's address and the
 * favourite set, so the trees check for a null grid. Commands reach the outer panel, which passes
 * most of them to the tree panel, and that acts on the focused item of the tree concerned.
 * Switching trees also asks the main window to refresh its command states. A drag from the grid
 * carries the texts of the selected cells.
 */
#include <windows.h>

#include "presets/font_browse.h"

#include "browser/favorite_tree_view.h"
#include "dialogs/rename_confirm_dialog.h"
#include "foundation/application.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/drag_drop_win.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

using Container::cWideString;

namespace {

constexpr std::int32_t kToolTipRequest = -530;

// Reads the window's own WS_VISIBLE bit, unlike IsWindowVisible, so a panel still counts as shown
// while one of its parents is hidden.
bool IsShown(const Window::cWindow& window) {
  return window.GetHandle() && (GetWindowLongW(window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

COLORREF TextColorOf(const Skin::cSkin* skin, bool selected) {
  if (!skin) return selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const Painter::Color c = skin->GetColor(selected ? Skin::SelectedTextColor : Skin::WindowTextColor);
  // The skin colour keeps red in bits 16 to 23, while a COLORREF keeps it in the low byte, so the
  // channels are taken apart and repacked: 0xFF8000 becomes RGB(255, 128, 0).
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The fallback of 16 keeps the layout usable without a skin: the tab strip is then first estimated
// at 16 * 3 / 2 = 24 pixels.
std::int32_t SkinTextHeight() {
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
}

// The face at the height (and width 0: the face's own proportions).
HFONT MakeFaceFont(const char16_t* face, int height) {
  LOGFONTW lf = {};
  // A negative height asks GDI for the character height instead of the cell height, which would
  // include the internal leading.
  lf.lfHeight = -height;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = ANTIALIASED_QUALITY;
  // Copies at most 31 characters and always terminates, since the field holds LF_FACESIZE units.
  // The font returned belongs to the caller, who must delete it.
  lstrcpynW(lf.lfFaceName, AsWchar(face), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

// Text centred in the rectangle in the font, clipped to the rectangle.
void DrawCentredIn(HDC dc, const wchar_t* text, int length, const cRect& rect, HFONT font, COLORREF color) {
  // RestoreDC undoes the clipping, colour and font selection together. The caller may therefore
  // delete the font right after the call, as it is no longer selected into the DC.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  RECT r{rect.left, rect.top, rect.right, rect.bottom};
  // DT_NOPREFIX matters for the grid: without it the character '&' (code 38) would be taken as an
  // underline mark and not drawn.
  DrawTextW(dc, text, length, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RestoreDC(dc, saved);
}

// Makes and deletes a font for each call, because in the typeface tree each row has a different
// face. The grid, with one face for all cells, keeps its font and calls DrawCentredIn directly.
void DrawCentred(HDC dc, const wchar_t* text, int length, const cRect& rect, const char16_t* face, int height,
                 COLORREF color) {
  HFONT font = MakeFaceFont(face, height);
  if (!font) return;
  DrawCentredIn(dc, text, length, rect, font, color);
  DeleteObject(font);
}

void RefreshMainCommandStates() {
  if (!Application::g_app) return;
  if (Window::cWindow* main = Application::g_app->GetMainWindow()) main->UpdateControlStates(main);
}

// The name goes in as the proposal and comes back as the answer; it is assigned only when the
// dialog is confirmed.
bool AskName(Window::cWindow* owner, std::int32_t captionId, std::u16string& name) {
  cRenameConfirmDialog dialog(captionId, IDS_FAVORITE_ADD_NAME_, name);
  if (!dialog.Run(owner)) return false;
  name = dialog.GetName();
  return true;
}

int CALLBACK EnumFace(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD fontType, LPARAM context) {
  // The cast relies on LOGFONTW being the first member of the structure that the enumeration
  // passes; the full name lies behind it.
  const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(logFont);
  reinterpret_cast<cFontTreeWindow*>(context)->AddInstalledFont(*logFont, full->elfFullName, fontType);
  // A nonzero result keeps the enumeration going; zero would stop it at this face.
  return 1;
}

}  // namespace

bool FontBrowse::AcceptsFace(std::uint32_t fontType, const char16_t* fullName) {
  if (fontType & RASTER_FONTTYPE) return false;
  if (!(fontType & TRUETYPE_FONTTYPE)) return false;
  // A missing full name does not exclude the face; only a leading "@" does.
  return !(fullName && fullName[0] == u'@');
}

// The function is empty until someone assigns it, and DragSelectedCharacters then runs the real
// OLE drag.
cCharacterDragRunner& CharacterDragHook() {
  static cCharacterDragRunner hook;
  return hook;
}

// ---- the character grid

cFontList::cFontList() : m_face(u"Wingdings") { font.Size = 50.0f; }

cFontList::~cFontList() { DropCellFont(); }

void cFontList::DropCellFont() {
  if (m_cellFont) DeleteObject(m_cellFont);
  m_cellFont = nullptr;
  m_cellFontHeight = 0;
}

void cFontList::OnAttach(std::uint32_t extraStyle) {
  cListBox::OnAttach(extraStyle | 0x18);
  SetViewStyle(0);
  SetItemLayout({32, 32}, {36, 36}, {40, 40});
  // Its own begin-drag notification reaches it.
  SetNotifyTarget(this);
}

// May be called before the window exists: the items are added either way, and only layout and
// repaint wait for a handle. A null face is stored as an empty name.
void cFontList::SetFontFace(const char16_t* face) {
  m_face = face ? face : u"";
  font.Typeface = m_face;
  // DrawItemImage compares only the height of the kept font, so without this a new face at the
  // same cell size would still be drawn in the old one.
  DropCellFont();
  RemoveAllItems();
  // The counter is wider than eight bits, so it can step from 255 to 256 and end the loop; a byte
  // would wrap to 0 and never finish.
  for (char16_t code = FontBrowse::kFirstCharacter; code <= FontBrowse::kLastCharacter; ++code) {
    const char16_t text[2] = {code, 0};
    cItem* item = AddItem(text);
    // The code itself is stored in the pointer value. Nothing is allocated, so nothing needs
    // freeing, and the pointer must never be dereferenced.
    item->userData = reinterpret_cast<void*>(std::uintptr_t(code));
  }
  if (m_handle) {
    RecalcLayout();
    InvalidateRect(m_handle, nullptr, FALSE);
  }
}

void cFontList::DrawItemImage(GDI::cPictureDC& dc, std::int64_t, cItem* item, const cRect& image) {
  if (!item) return;
  const bool selected = (item->state & kSelected) != 0;
  const COLORREF color = TextColorOf(m_skin, selected);
  HBRUSH frame = CreateSolidBrush(color);
  RECT outline{image.left, image.top, image.right, image.bottom};
  FrameRect(dc.hdc, &outline, frame);
  DeleteObject(frame);
  // The two-pixel inset keeps the character off the frame. An image 32 pixels high leaves 28, and
  // 28 * 4 / 5 gives a character height of 22.
  const cRect inner{image.left + 2, image.top + 2, image.right - 2, image.bottom - 2};
  if (inner.right <= inner.left || inner.bottom <= inner.top) return;
  // Every cell has the same height: one font serves the whole paint and the next ones.
  const int height = FontBrowse::SampleHeight(inner.bottom - inner.top);
  if (!m_cellFont || m_cellFontHeight != height) {
    DropCellFont();
    m_cellFont = MakeFaceFont(m_face.c_str(), height);
    // A failed creation leaves the cache empty, so the next cell painted tries again; this cell
    // shows only its frame.
    if (!m_cellFont) return;
    m_cellFontHeight = height;
  }
  DrawCentredIn(dc.hdc, AsWchar(item->text.c_str()), int(item->text.GetLength()), inner, m_cellFont, color);
}

// Handles the grid's own notifications apart from those of other windows, which go to the base
// class. Of its own, only the tooltip request is passed on; apart from that and the begin-drag,
// they are reported as unhandled without asking the base class.
bool cFontList::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->hwndFrom != m_handle) return cListBox::OnNotify(header, result);
  if (header->code == kNotifyBeginDrag) {
    DragSelectedCharacters();
    if (result) *result = 0;
    return true;
  }
  // The code field is unsigned, so it is cast back to signed before being compared with the
  // negative constant.
  if (std::int32_t(header->code) == kToolTipRequest) return cListBox::OnNotify(header, result);
  return false;
}

// Walks the selection from GetFirstSelected until the index turns negative. The two COM objects
// are created with a reference held here, and each way out gives it up; a drop target that keeps
// the data longer holds its own reference.
void cFontList::DragSelectedCharacters() {
  auto* data = new Window::cFilesDataObject;
  auto* source = new Window::cDropSource;
  for (std::int64_t i = GetFirstSelected(); i >= 0; i = GetNextSelected(i))
    data->AddFile(GetItem(i)->text.c_str());
  // With nothing selected no drag starts, but both objects still have to be released.
  if (data->GetFiles().empty()) {
    data->Release();
    source->Release();
    return;
  }
  // Copy only: the entries are bare characters a file manager would read as file names.
  if (CharacterDragHook()) {
    // The hook only borrows the pointers: they are released below, so a hook that keeps one must
    // add a reference.
    CharacterDragHook()(data, source, DROPEFFECT_COPY);
  } else {
    DWORD effect = DROPEFFECT_NONE;
    // Blocks until the drop or the cancel, so the releases below come after the drag has ended.
    // The resulting effect is not read, because a copy leaves the source nothing to remove.
    DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  }
  data->Release();
  source->Release();
}

// ---- the typeface tree

cFontTreeWindow::~cFontTreeWindow() {
  // The focus points to an item of this tree, so it is cleared before the items are deleted.
  m_focus = nullptr;
  m_root.DeleteChildren(nullptr);
}

// Both OnAttach and OnCreate fill the tree. Fill starts from an empty tree each time, so running
// it twice adds no duplicates.
void cFontTreeWindow::OnAttach(std::uint32_t extraStyle) {
  cTreeWindow::OnAttach(extraStyle);
  Fill();
}

Window::LResult cFontTreeWindow::OnCreate(tagCREATESTRUCTW* create) {
  const Window::LResult result = cTreeWindow::OnCreate(create);
  Fill();
  return result;
}

// Rebuilds everything in a fixed order: the categories must exist before the enumeration, because
// AddInstalledFont looks for a matching one and drops the face when there is none.
void cFontTreeWindow::Fill() {
  if (!m_handle) return;
  m_focus = nullptr;
  // The categories hold plain pointers to items deleted here, so the list is cleared along with
  // the tree.
  DeleteChildren(&m_root);
  categories.clear();
  for (const auto& [textId, charset] : {std::pair{IDS_ANSI_CHARSET, 0}, std::pair{IDS_SYMBOL_CHARSET, 2}}) {
    cCategory category;
    category.name = GetUITextOrEmpty(textId);
    category.charset = charset;
    category.item = AddItem(category.name.c_str(), -1, &m_root);
    // Marks the row as a category even when no face ends up under it; OnUpdateControl relies on
    // this flag to tell an empty category from a face.
    category.item->state |= Window::kItemHasChildren;
    categories.push_back(category);
  }
  // The sample is drawn in the image place of every face row: an empty picture list
  // gives the rows that place.
  SetPictureList(&m_noPictures);
  SetRowMetrics({102, 24}, 28);
  // An information context is enough because nothing is drawn. If it cannot be made, the tree
  // keeps its two categories without faces.
  HDC ic = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  if (ic) {
    LOGFONTW any = {};
    // With this character set and no face name, the enumeration covers all faces in all their
    // character sets, so one face can be reported several times.
    any.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(ic, &any, EnumFace, reinterpret_cast<LPARAM>(this), 0);
    DeleteDC(ic);
  }
  m_filled = true;
  RecalcContentSize();
  Repaint();
}

void cFontTreeWindow::AddInstalledFont(const LOGFONTW& logFont, const wchar_t* fullName, std::uint32_t fontType) {
  if (!FontBrowse::AcceptsFace(fontType, reinterpret_cast<const char16_t*>(fullName))) return;
  const auto* face = reinterpret_cast<const char16_t*>(logFont.lfFaceName);
  // AcceptsFace looks at the full name; the face name is a separate field and is tested for the
  // vertical mark as well.
  if (face[0] == u'@') return;
  // A face reported for both sets is listed under both, while one reported only for another set,
  // such as 161, goes nowhere. FindFace keeps repeated reports from adding a second row.
  for (cCategory& category : categories)
    if (category.charset == std::int32_t(logFont.lfCharSet) && !FindFace(category.charset, face))
      AddItem(face, 0, category.item);
}

// Searches one level down in the matching category. The tree owns the item returned, which is
// valid only until the next Fill.
Window::cTreeItem* cFontTreeWindow::FindFace(std::int32_t charset, const char16_t* face) {
  for (const cCategory& category : categories)
    if (category.charset == charset && category.item)
      for (const auto& child : category.item->children)
        if (child->text == face) return child.get();
  return nullptr;
}

void cFontTreeWindow::DrawItemImage(GDI::cDC& dc, cItem* item, const cItemWalk& walk, const cRect& imageRect) {
  // Category rows have no sample and are left to the base class.
  if (!item || item->IsParent()) {
    cTreeWindow::DrawItemImage(dc, item, walk, imageRect);
    return;
  }
  // Integer division rounds down: an image 24 pixels high gives 96 / 5 = 19.
  const int height = FontBrowse::SampleHeight(imageRect.bottom - imageRect.top);
  DrawCentred(dc.hdc, L"ABCabc123", 9, imageRect, item->text.c_str(), height,
              TextColorOf(m_skin, item->IsSelected()));
}

bool cFontTreeWindow::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->hwndFrom != m_handle) return cTreeWindow::OnNotify(header, result);
  if (header->code == kNotifyDoubleClick) {
    if (result) *result = 0;
    return true;
  }
  if (header->code == kNotifySelection) {
    auto* notify = reinterpret_cast<cNotify*>(header);
    // Categories and items reported while not selected leave the grid as it is, so it keeps
    // showing the last face chosen.
    if (notify->item && notify->item->IsSelected() && !notify->item->IsParent() && grid)
      grid->SetFontFace(notify->item->text.c_str());
    return false;
  }
  return cTreeWindow::OnNotify(header, result);
}

// ---- the favourite typefaces

cFontFavoriteTreeWindow::~cFontFavoriteTreeWindow() {
  m_focus = nullptr;
  m_root.DeleteChildren(nullptr);
}

void cFontFavoriteTreeWindow::OnAttach(std::uint32_t extraStyle) {
  cTreeWindow::OnAttach(extraStyle);
  SetRowMetrics({230, 45}, 49);
}

Window::LResult cFontFavoriteTreeWindow::OnCreate(tagCREATESTRUCTW* create) {
  const Window::LResult result = cTreeWindow::OnCreate(create);
  SetRowMetrics({230, 45}, 49);
  return result;
}

// The row shows the user's name for the favourite, while secondText carries the typeface. The two
// can differ after a rename, so code that needs the face must read secondText.
cFavoriteTreeItem* cFontFavoriteTreeWindow::MakeFavoriteItem(::cFavoriteItem& entry) {
  auto* item = new cFavoriteTreeItem;
  item->SetText(entry.name.c_str());
  item->secondText = entry.second;
  item->imageIndex = 0;
  return item;
}

void cFontFavoriteTreeWindow::FavoritesChanged() {
  if (!m_handle) return;
  RecalcContentSize();
  Repaint();
}

// Searches the rows of the tree and not the favourite set, so the answer covers only favourites
// that already have a row. Rows without an entry are passed over.
bool cFontFavoriteTreeWindow::HasTypeface(const cWideString& typeface) const {
  for (const auto& child : m_root.children) {
    const auto* item = static_cast<const cFavoriteTreeItem*>(child.get());
    if (item->entry && item->entry->second == typeface) return true;
  }
  return false;
}

bool cFontFavoriteTreeWindow::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->hwndFrom != m_handle) return cTreeWindow::OnNotify(header, result);
  if (header->code == kNotifyDoubleClick) {
    auto* notify = reinterpret_cast<cNotify*>(header);
    // Uses the typeface and not the row's label, which may be any name the user typed.
    if (notify->item && grid) grid->SetFontFace(notify->item->secondText.c_str());
    return false;
  }
  return cTreeWindow::OnNotify(header, result);
}

// ---- the tree panel

bool cFontBrowseTreePanel::OnInitDialog() {
  RECT client{};
  GetClientRect(m_handle, &client);
  const std::int32_t stripHeight = SkinTextHeight() * 3 / 2;
  tabs.Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE, {0, 0, client.right, stripHeight}, m_handle, FontBrowse::kTabId,
              nullptr);
  // When the client area is shorter than the strip, the bottom is raised to the top, giving an
  // empty rectangle instead of an inverted one.
  const cRect below{0, stripHeight, client.right, std::max<LONG>(client.bottom, stripHeight)};
  fontTree.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | Window::kTreeSingleSelection |
                      Window::kTreeExpandButtons,
                  below, m_handle, FontBrowse::kTypefaceTreeId, nullptr);
  // Created without WS_VISIBLE, so only the typeface tree shows until ShowFavorites swaps them.
  favoriteTree.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | Window::kTreeSingleSelection, below,
                      m_handle, FontBrowse::kFavoriteTreeId, nullptr);
  const bool result = Window::cDialog::OnInitDialog();
  tabs.options |= 0x80;
  tabs.InsertTab(0, GetUITextOrEmpty(IDS_FOLDER));
  tabs.InsertTab(1, GetUITextOrEmpty(IDS_FAVORITE));
  for (std::int32_t i = 0; i < 2; ++i) {
    tabs.SetTabData(i, reinterpret_cast<void*>(std::intptr_t(i)));
    if (Window::cTabWindow::cItem* item = tabs.GetItem(i)) item->textId = i == 0 ? IDS_FOLDER : IDS_FAVORITE;
  }
  // No tab is current at first. ShowFavorites and ShowFontTree compare against the current index,
  // so whichever runs first marks its own tab.
  tabs.SetCurrentQuietly(-1);
  if (Skin::cSkin* skin = Skin::GetCurrentSkin()) {
    const WPARAM font = WPARAM(skin->GetFont(Skin::FontNormal));
    for (Window::cWindow* w : std::initializer_list<Window::cWindow*>{&tabs, &fontTree, &favoriteTree})
      if (w->GetHandle()) SendMessageW(w->GetHandle(), WM_SETFONT, font, FALSE);
  }
  RecalcLayout();
  return result;
}

void cFontBrowseTreePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  std::int32_t stripHeight = SkinTextHeight() * 3 / 2;
  if (tabs.GetHandle()) {
    // Asks the tab control where its page would begin inside a trial rectangle four times the
    // estimated height, 96 for an estimate of 24. The page's top is the real strip height; a
    // result outside that range is ignored and the estimate stays.
    const cRect page = tabs.AdjustRect(false, {0, 0, client.right, stripHeight * 4});
    if (page.top > 0 && page.top < stripHeight * 4) stripHeight = page.top;
    tabs.MoveTo({0, 0, client.right, stripHeight});
  }
  const cRect below{0, stripHeight, client.right, std::max<LONG>(client.bottom, stripHeight)};
  // Both trees get the same rectangle, even the hidden one, so switching between them needs no new
  // layout.
  if (fontTree.GetHandle()) fontTree.MoveTo(below);
  if (favoriteTree.GetHandle()) favoriteTree.MoveTo(below);
}

bool cFontBrowseTreePanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  if (header->idFrom == FontBrowse::kTabId && header->code == 0) {
    // The control has already changed its selection here, so the Show methods find their index
    // current and do not set the tab again.
    if (tabs.GetCurSel() == 1)
      ShowFavorites();
    else if (tabs.GetCurSel() == 0)
      ShowFontTree();
  } else if ((header->idFrom == FontBrowse::kTypefaceTreeId || header->idFrom == FontBrowse::kFavoriteTreeId) &&
             (header->code == 3 || header->code == 4 || header->code == 6 || header->code == 8)) {
    RefreshMainCommandStates();
  }
  return false;
}

void cFontBrowseTreePanel::OnContextMenu(Window::cWindow* window, tagPOINT* point) {
  const bool onFonts = window == &fontTree;
  const bool onFavorites = window == &favoriteTree;
  if (!onFonts && !onFavorites) return Window::cDialog::OnContextMenu(window, point);
  Window::cTreeWindow& tree = onFonts ? static_cast<Window::cTreeWindow&>(fontTree) : favoriteTree;
  POINT at = point ? *point : POINT{-1, -1};
  Window::cTreeItem* item = nullptr;
  // Windows sends -1, -1 when the menu is called from the keyboard, and a missing point is treated
  // alike. The menu then opens at the lower left corner of the focused row, converted from content
  // to client to screen coordinates.
  if (at.x == -1 && at.y == -1) {
    item = tree.GetFocusItem();
    if (!item) return;
    const cRect row = tree.GetItemRect(item);
    const cPoint client = tree.ClientFromContent(cPoint{row.left, row.bottom});
    at = {client.x, client.y};
    ClientToScreen(tree.GetHandle(), &at);
  } else {
    // The mouse case converts the other way, from screen to client to content, because HitTest
    // works on the scrolled content.
    POINT client = at;
    ScreenToClient(tree.GetHandle(), &client);
    item = tree.HitTest(tree.ContentFromClient(cPoint{client.x, client.y})).item;
  }
  if (!item || (onFonts && item->IsParent())) return;
  // The commands act on the focused item and not on the place clicked, so the item under the mouse
  // has to become the focus before the menu runs.
  tree.SelectItem(item, false, false);
  tree.SetFocusItem(item);
  Window::cMenu menu(CreatePopupMenu(), true);
  if (!menu.handle) return;
  if (IsShown(*this)) {
    if (onFonts) {
      menu.InsertItem(0, MF_STRING, ID_ADD_TO_FAVORITES, nullptr);
    } else {
      menu.InsertItem(0, MF_STRING, ID_RENAME_FAVORITE, nullptr);
      menu.InsertItem(1, MF_STRING, ID_DELETE_FAVORITE, nullptr);
    }
  }
  if (GetMenuItemCount(menu.handle) <= 0) return;
  // With TPM_RETURNCMD the choice comes back as the result, and 0 means the menu was dismissed.
  // The command is then run directly on this panel.
  const std::int32_t command = Window::TrackMenu(menu.handle, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_handle);
  if (command > 0) OnCommand(std::uint32_t(command), 0, nullptr);
}

bool cFontBrowseTreePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // Only code 0 is taken as a command; other codes are control notifications and go to the base
  // class even if their id matches.
  if (code == 0) switch (id) {
      case ID_ADD_TO_FAVORITES: AddFavorite(); return true;
      case ID_DELETE_FAVORITE: DeleteFavorite(); return true;
      case ID_RENAME_FAVORITE: RenameFavorite(); return true;
      case ID_SHOW_FAVORITE: ShowFavorites(); return true;
      case ID_SHOW_FONT_TREE: ShowFontTree(); return true;
      default: break;
    }
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cFontBrowseTreePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  switch (modifier->id) {
    case ID_ADD_TO_FAVORITES: {
      const Window::cTreeItem* item = fontTree.GetFocusItem();
      // A category without faces has no children either, so the flag set in Fill is needed to keep
      // it from being offered as a favourite.
      modifier->Enable(item && item->children.empty() && !(item->state & Window::kItemHasChildren));
      return true;
    }
    case ID_DELETE_FAVORITE:
    case ID_RENAME_FAVORITE: modifier->Enable(favoriteTree.AsFavorite(favoriteTree.GetFocusItem()) != nullptr); return true;
    case ID_SHOW_FAVORITE:
    case ID_SHOW_FONT_TREE: modifier->Enable(true); return true;
    default: return Window::cDialog::OnUpdateControl(modifier);
  }
}

void cFontBrowseTreePanel::ShowFavorites() {
  favoriteTree.Show(true);
  fontTree.Show(false);
  // The rows are built anew each time the favourites are shown, which picks up changes made while
  // they were hidden.
  favoriteTree.RebuildSorted();
  if (tabs.GetHandle() && tabs.GetCurSel() != 1) tabs.SetCurrentQuietly(1);
  if (favoritesShown) favoritesShown(true);
  RefreshMainCommandStates();
}

void cFontBrowseTreePanel::ShowFontTree() {
  fontTree.Show(true);
  favoriteTree.Show(false);
  if (tabs.GetHandle() && tabs.GetCurSel() != 0) tabs.SetCurrentQuietly(0);
  if (favoritesShown) favoritesShown(false);
  RefreshMainCommandStates();
}

void cFontBrowseTreePanel::AddFavorite() {
  const Window::cTreeItem* item = fontTree.GetFocusItem();
  if (!item || item->IsParent()) return;
  // A copy, so that the face does not depend on the tree item while the name dialog is open.
  const cWideString face = item->text;
  favoriteTree.RunAddFavorite(
      std::u16string(face.c_str()), face, favoriteTree.HasTypeface(face),
      [this](std::u16string& name) { return AskName(this, IDD_TOOL_FAVORITE, name); }, &ShowFavoriteRefusal);
}

void cFontBrowseTreePanel::RenameFavorite() {
  Window::cTreeItem* item = favoriteTree.AsFavorite(favoriteTree.GetFocusItem());
  if (!item) return;
  favoriteTree.RunRenameFavorite(
      item, [this](std::u16string& name) { return AskName(this, IDD_FAVORITE_MODIFY, name); }, &ShowFavoriteRefusal);
}

void cFontBrowseTreePanel::DeleteFavorite() {
  Window::cTreeItem* item = favoriteTree.AsFavorite(favoriteTree.GetFocusItem());
  if (!item) return;
  favoriteTree.RemoveFavorite(item);
  favoriteTree.RebuildSorted();
  RefreshMainCommandStates();
}

// ---- the grid panel

bool cCharacterBrowseListPanel::OnInitDialog() {
  RECT client{};
  GetClientRect(m_handle, &client);
  grid.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, {0, 0, client.right, client.bottom},
              m_handle, FontBrowse::kCharacterGridId, nullptr);
  const bool result = Window::cDialog::OnInitDialog();
  Window::cLayout::AddWindow(&m_layout, &grid, Window::cLayout::kStretch);
  RecalcLayout();
  return result;
}

// The grid gets the message first and dialog navigation last. Function keys and keys pressed with
// Ctrl or Alt are handed back before IsDialogMessageW could consume them, so they stay free for
// the caller's shortcuts.
bool cCharacterBrowseListPanel::PreTranslateMessage(tagMSG* message) {
  if (!m_handle || !IsWindowVisible(m_handle) || !message) return false;
  if (grid.PreTranslateMessage(message)) return true;
  if (message->message == WM_KEYDOWN) {
    const bool function = message->wParam >= VK_F1 && message->wParam <= VK_F24;
    const bool modified = (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000);
    if (function || modified) return false;
  }
  return IsDialogMessageW(m_handle, message) != FALSE;
}

// ---- the whole browser

bool cCharacterBrowsePanel::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  RECT client{};
  GetClientRect(m_handle, &client);
  const cRect all{0, 0, client.right, client.bottom};
  treePanel.CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, all, this, FontBrowse::kTreePanelTemplate);
  listPanel.CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, all, this, FontBrowse::kGridPanelTemplate);
  // Both trees drive the same grid. This must follow the creation of the panels and precede any
  // use of the trees, which ignore a choice while the pointer is null.
  treePanel.fontTree.grid = &listPanel.grid;
  treePanel.favoriteTree.grid = &listPanel.grid;
  treePanel.favoriteTree.SetFavoriteSet(favorites);
  cPoint splitPoint{300, 0};
  // The tablet and the normal layout each keep their own split point; without settings the default
  // of 300 stands.
  if (settings) splitPoint = (tabletLayout ? settings->tabletLayout : settings->layout7).browseSplitPoint;
  split.Create(this, orientation == 1 ? 0u : Window::cSplitWindow::kVertical, &treePanel, &listPanel, splitPoint);
  if (settings) listPanel.grid.SetViewStyle(std::uint32_t(settings->browser.viewMode) & Window::cListBox::kViewMask);
  RecalcLayout();
  return result;
}

void cCharacterBrowsePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const cRect all{0, 0, client.right, client.bottom};
  // The splitter is used only while the grid panel is still a child of this window. If it has been
  // given another parent, the tree panel takes the whole area.
  if (listPanel.GetHandle() && GetParent(listPanel.GetHandle()) == m_handle && split.GetHandle()) {
    split.area = all;
    split.RecalcLayout();
  } else if (treePanel.GetHandle()) {
    treePanel.MoveTo(all);
  }
}

bool cCharacterBrowsePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    // The file commands belong to the main window and are sent on to it. They count as handled
    // even without one, so no other handler here sees them.
    case ID_FILE_DELETE:
    case ID_FILE_NEXT:
    case ID_FILE_PREV:
      if (Application::g_app)
        if (Window::cWindow* main = Application::g_app->GetMainWindow())
          SendMessageW(main->GetHandle(), WM_COMMAND, WPARAM(id), 0);
      return true;
    case kSplitId:
      // The position is stored as soon as the splitter reports it, in the record that OnInitDialog
      // reads for the same layout.
      if (settings) (tabletLayout ? settings->tabletLayout : settings->layout7).browseSplitPoint = split.split;
      return true;
    default: break;
  }
  if (treePanel.GetHandle() && treePanel.OnCommand(id, code, sender)) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cCharacterBrowsePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (IsShown(treePanel) && treePanel.OnUpdateControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

bool cCharacterBrowsePanel::PreTranslateMessage(tagMSG* message) {
  if (IsShown(treePanel) && treePanel.PreTranslateMessage(message)) return true;
  return listPanel.GetHandle() && listPanel.PreTranslateMessage(message);
}

void cCharacterBrowsePanel::OnDestroy() {
  // The style has to be read while the grid's window still exists, so this comes before the base
  // class's work.
  if (listPanel.grid.GetHandle()) storedViewMode = std::int32_t(listPanel.grid.GetStyle() & 7);
  Window::cDialog::OnDestroy();
}
