/*
 * Fills a two-column tree with a picture's size and Exif data and opens a map link when its row is
 * clicked. SetPictureInfo does the rebuilding: it keeps a copy of the data, notes which groups are
 * open, deletes the rows, adds them again and fits the columns. A hidden tree can put this off
 * until its next paint, and a language change runs it again on the kept copy. The dialog creates
 * the tree and its header, keeps the tree as large as itself and handles the clicks.
 */
#include "dialogs/image_info_dialog.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "dialogs/exif_format.h"
#include "dialogs/web_link.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/core/header_window.h"
#include "toolkit/core/skin/skin.h"

namespace {

// The text is plain ASCII, so each char widens directly to UTF-16. The longest value, -2147483648,
// needs 14 characters with its unit and fits the buffer.
std::u16string PixelsText(std::int32_t value) {
  char line[32];
  std::snprintf(line, sizeof line, "%d px", value);
  std::u16string out;
  for (const char* c = line; *c; ++c) out += char16_t(*c);
  return out;
}

bool HasText(const char16_t* text) { return text && *text; }

}  // namespace

// The group number is the index into m_expanded, so it has to stay the same for a kind of group
// from picture to picture and below that array's size.
Window::cTreeWindow::cItem* cImageInfoTree::AddGroup(const char16_t* name, std::int32_t group) {
  cItem* item = AddItem(name, -1, nullptr);
  if (item) m_groups.push_back({item, group});
  return item;
}

std::int32_t cImageInfoTree::GroupOf(const cItem* item) const {
  for (const auto& [known, group] : m_groups)
    if (known == item) return group;
  return -1;
}

// The pointer leads into m_links and is good only until the next SetPictureInfo, which clears that
// list.
const std::u16string* cImageInfoTree::LinkOf(const cItem* item) const {
  for (const auto& [known, link] : m_links)
    if (known == item) return &link;
  return nullptr;
}

// Leaves out the tag `skip`, tags without a known name and values that cannot be formatted. GPS
// tags have a numbering of their own that overlaps the other tags, so `gps` picks the name table.
void cImageInfoTree::AddTags(cItem* parent, const PictureFile::cExifTagList& list, std::uint16_t skip, bool gps) {
  for (const PictureFile::cExifTag& tag : list.tags) {
    if (tag.tag == skip) continue;
    const char16_t* name = gps ? ExifGpsTagName(tag.tag) : ExifTagName(tag.tag);
    if (!HasText(name)) continue;
    const std::optional<std::u16string> value = FormatExifValue(list, tag);
    if (!value) continue;
    cItem* item = AddItem(name, -1, parent);
    if (item) item->SetColumnText(value->c_str());
  }
}

// A visible tree is filled at once. For a hidden one the newest fill replaces an earlier one, so
// passing through many pictures costs one rebuild. An empty fill is ignored and leaves a waiting
// one in place.
void cImageInfoTree::SetPictureInfoWhenShown(std::function<void(cImageInfoTree&)> fill) {
  if (!fill) return;
  if (m_handle && IsWindowVisible(m_handle)) {
    fill(*this);
    return;
  }
  m_pendingFill = std::move(fill);
}

bool cImageInfoTree::OnPaint() {
  // A tree hidden while the pictures changed rebuilds once, with the picture of now.
  if (m_pendingFill) {
    // Moved to a local first, because SetPictureInfo, which the fill calls, clears m_pendingFill
    // and would otherwise destroy the function while it runs.
    const auto fill = std::move(m_pendingFill);
    m_pendingFill = nullptr;
    fill(*this);
  }
  return Window::cTreeWindow::OnPaint();
}

// Passes the kept size and Exif record back into SetPictureInfo, which recognises its own pointers
// and does not copy them again.
void cImageInfoTree::UpdateTexts() {
  Window::cTreeWindow::UpdateTexts();
  // A fill still waiting for the tree to show writes its rows in the new language then.
  if (!m_pendingFill && m_handle) SetPictureInfo(m_size ? &*m_size : nullptr, m_exif.get());
}

void cImageInfoTree::SetPictureInfo(const cPoint* size, const PictureFile::cExifInfo* exif) {
  m_pendingFill = nullptr;
  if (size != (m_size ? &*m_size : nullptr)) m_size = size ? std::optional<cPoint>(*size) : std::nullopt;
  // When the caller passes the kept record itself, replacing it would free the object that the
  // rows below are built from. The size above is compared for the same reason.
  if (exif != m_exif.get()) m_exif = exif ? exif->Clone() : nullptr;
  // Has to come before DeleteChildren, while the items can still be asked. Groups missing from the
  // old tree keep their last state: a closed GPS group is still closed after a picture without GPS
  // data.
  for (const auto& [item, group] : m_groups)
    if (group >= 0 && group < std::int32_t(m_expanded.size())) m_expanded[std::size_t(group)] = item->IsExpanded();
  // Both lists hold plain item pointers, so they are emptied before the items are deleted.
  m_groups.clear();
  m_links.clear();
  DeleteChildren(GetRoot());
  // Without a size, or with 0 x 0, the tree stays empty even if an Exif record is given.
  if (size && (size->x != 0 || size->y != 0)) {
    cItem* picture = AddGroup(GetUIText(IDS_PICTURE), 0);
    if (cItem* w = AddItem(GetUIText(IDS_WIDTH), -1, picture)) w->SetColumnText(PixelsText(size->x).c_str());
    if (cItem* h = AddItem(GetUIText(IDS_HEIGHT), -1, picture)) h->SetColumnText(PixelsText(size->y).c_str());
    if (exif) {
      // The GPS pointer is left out as it merely says where the GPS directory lies; that directory
      // gets its own group below.
      AddTags(picture, exif->ifd0, PictureFile::cExifInfo::kTagGpsPointer, false);
      cItem* group = AddGroup(u"EXIF", 1);
      AddTags(group, exif->exifIfd, PictureFile::cExifInfo::kTagMakerNote, false);
      if (!exif->gpsIfd.tags.empty()) {
        cItem* gps = AddGroup(ExifTagName(PictureFile::cExifInfo::kTagGpsPointer), 2);
        PictureFile::cGpsPosition position;
        // The map link needs a position that can be decoded. Without one the group still lists its
        // GPS tags, but has no link.
        if (gps && exif->DecodeGpsPosition(position)) {
          const std::u16string link = PictureFile::cExifInfo::GetMapLink(position);
          // Only a web address made from the configured map service is offered.
          if (IsWebLink(link)) {
            gps->SetColumnText(GetUIText(IDS_SHOW_ON_MAP));
            // Column 1 is the second column, where the link text was just set; OnNotify checks
            // this number before opening the link.
            gps->linkColumn = 1;
            m_links.push_back({gps, link});
          }
        }
        // 0xFFFF stands for no tag to leave out.
        AddTags(gps, exif->gpsIfd, 0xFFFF, true);
      }
      if (!exif->ifd1.tags.empty()) AddTags(AddGroup(GetUIText(IDS_THUMBNAIL), 5), exif->ifd1, 0xFFFF, false);
      if (!exif->comment.empty()) {
        cItem* comment = AddGroup(GetUIText(IDS_COMMENT), 6);
        if (cItem* content = AddItem(GetUIText(IDS_TEXT_CONTENT), -1, comment))
          content->SetColumnText(Utf8ToUtf16(exif->comment).c_str());
      }
    }
  }
  // Done once the rows are in place, so that a group already has its children when it is opened.
  for (const auto& [item, group] : m_groups) ExpandItem(item, m_expanded[std::size_t(group)]);
  FitColumnsToTexts();
  RecalcContentSize();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cImageInfoTree::FitColumnsToTexts() {
  Window::cHeaderWindow* header = GetHeaderWindow();
  // Also called while the dialog is being laid out, when the header or its two columns may not
  // exist yet.
  if (!m_handle || !header || header->columns.size() < 2) return;
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  // The unit follows the skin's font height, or is 12 without one, which makes the smallest widths
  // 96 and 240.
  const std::int32_t unit = skin && skin->FontHeight > 0 ? skin->FontHeight : 12;
  LOGFONTW base = {};
  if (skin) base = skin->BaseLogFont;
  else Skin::FallbackLogFont(base);
  HDC dc = GetDC(m_handle);
  HFONT font = CreateFontIndirectW(&base);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  auto width = [dc](const Container::cWideString& text) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.GetLength()), &size);
    return std::int32_t(size.cx);
  };
  // A name or a value is never cut by its column: the columns grow to the widest text
  // shown (the tree scrolls sideways when they pass the panel), never below their first
  // widths of 8 and 20 units.
  std::int32_t names = 8 * unit, values = 20 * unit;
  cItemWalk walk;
  std::vector<cItem*> shown;
  for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); Window::NextItemWalk(walk)) shown.push_back(walk.Current());
  for (cItem* item : shown) {
    const cItemLayout layout = GetItemLayout(item);
    // The text's left edge includes the indent, so deeper rows ask for more room. An edge at 40
    // and a text 90 wide need 40 + 90 + 8 = 138, which is more than the 96 that a unit of 12
    // starts from.
    names = std::max(names, layout.text.left + width(item->text) + 8);
    if (!item->columnTexts.empty()) values = std::max(values, width(item->columnTexts[0]) + 10);
  }
  // The former font is selected back before the new one is deleted, as GDI objects must not be
  // deleted while in use.
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  ReleaseDC(m_handle, dc);
  // Unchanged widths end it here, which saves a repaint each time the panel is resized.
  if (header->columns[0]->width == names && header->columns[1]->width == values) return;
  header->columns[0]->width = names;
  header->columns[1]->width = values;
  InvalidateRect(header->GetHandle(), nullptr, FALSE);
  RecalcContentSize();
  InvalidateRect(m_handle, nullptr, FALSE);
}

cImageInfoDialog::cImageInfoDialog() = default;
cImageInfoDialog::~cImageInfoDialog() = default;

bool cImageInfoDialog::OnInitDialog() {
  Window::cDialog::OnInitDialog();
  RECT client{};
  GetClientRect(m_handle, &client);
  // The tree is created in code over the whole client area, and IDC_TREE is the id by which
  // OnNotify knows its messages.
  if (m_tree.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | Window::kTreeReport | Window::kTreeExpandButtons,
                    cRect(0, 0, client.right, client.bottom), m_handle, IDC_TREE, nullptr)) {
    m_tree.CreateHeader();
    if (Window::cHeaderWindow* header = m_tree.GetHeaderWindow()) {
      const Skin::cSkin* skin = Skin::GetCurrentSkin();
      const std::int32_t unit = skin && skin->FontHeight > 0 ? skin->FontHeight : 12;
      // These widths equal the smallest ones FitColumnsToTexts uses, so the columns start at their
      // lower limit and grow from there.
      header->InsertColumn(0, GetUIText(IDS_NAME), 0, 8 * unit, 0);
      header->InsertColumn(1, GetUIText(IDS_INFO), 0, 20 * unit, 0);
    }
    m_tree.RecalcLayout();
  }
  RecalcLayout();
  return true;
}

void cImageInfoDialog::UpdateTexts() {
  Window::cDialog::UpdateTexts();
  // The check for two columns covers a language change that comes before OnInitDialog has inserted
  // them.
  if (Window::cHeaderWindow* header = m_tree.GetHeaderWindow(); header && header->columns.size() >= 2) {
    header->columns[0]->caption = GetUIText(IDS_NAME);
    header->columns[1]->caption = GetUIText(IDS_INFO);
    if (header->GetHandle()) InvalidateRect(header->GetHandle(), nullptr, FALSE);
  }
}

void cImageInfoDialog::RecalcLayout() {
  // Does nothing until both the dialog and the tree have windows, so an early call does no harm.
  if (!m_handle || !m_tree.GetHandle()) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  MoveWindow(m_tree.GetHandle(), 0, 0, client.right, client.bottom, TRUE);
  // The names' share follows the panel's width.
  m_tree.FitColumnsToTexts();
}

bool cImageInfoDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Other controls and other tree messages go to the base class. The cast below relies on this
  // test, since the click message is the one read as a cNotify.
  if (header->idFrom != IDC_TREE || header->code != Window::cTreeWindow::kNotifyClick)
    return Window::cDialog::OnNotify(header, result);
  const auto* notify = reinterpret_cast<const Window::cTreeWindow::cNotify*>(header);
  const std::u16string* link = notify->item ? m_tree.LinkOf(notify->item) : nullptr;
  // The address is tested again right before use, because the shell would also open files and
  // programs, not just web pages.
  if (link && notify->item->linkColumn >= 0 && notify->item->linkColumn < 2 && IsWebLink(*link)) {
    if (openLink)
      openLink(*link);
    else
      ShellExecuteW(m_handle, L"open", reinterpret_cast<const wchar_t*>(link->c_str()), nullptr, nullptr, SW_SHOWNORMAL);
  }
  // A click on the tree counts as handled even when the row has no link.
  return true;
}
