/*
 * Decides what the list shows and allows, from plain values handed in, without calling the shell
 * or a window. Summarise condenses the items and their selection into a few flags, and
 * CommandState turns these and the other facts into the state of one command, so the summary must
 * come from the same facts. For the context menu, BuildProgramMenu gives a flat list of entries,
 * and FilterMenu then drops unwanted shell entries and the separators left over. The only state
 * kept between calls is the constant column table.
 */
#include "browser/browse_list_model.h"

#include <algorithm>
#include <string_view>

#include "foundation/path.h"
#include "resources/resource_ids.h"

namespace BrowseList {

namespace {

// Folds A to Z only, so the result does not depend on the user's locale; other letters stay as
// they are.
char16_t Fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

// A null path gives an empty extension, which matches none of the JPEG tests.
std::u16string FoldedExtension(const char16_t* path) {
  std::u16string out;
  if (!path) return out;
  const Container::cWideString ext = PathGetExtension(path);
  for (char16_t c : ext.View()) out.push_back(Fold(c));
  return out;
}

}  // namespace

// The order matters: a real folder is accepted before the path is looked at, so virtual folders
// stay in. A zip (folder and stream) goes on to the file rules and drops out under imagesOnly
// unless it is supported.
bool IncludeItem(bool folder, bool stream, bool hasPath, bool imagesOnly, bool supported) {
  if (folder && !stream) return true;
  if (!hasPath) return false;
  return !imagesOnly || supported;
}

bool ExtensionContainsJpeg(const char16_t* path) {
  // "jpeg" holds no "jpg", so both are looked for.
  const std::u16string ext = FoldedExtension(path);
  return ext.find(u"jpg") != std::u16string::npos || ext.find(u"jpeg") != std::u16string::npos;
}

// Compares the whole extension, so "pjpeg" fails here though it passes ExtensionContainsJpeg, and
// "jpe" passes only here.
bool IsJpegExtension(const char16_t* path) {
  const std::u16string ext = FoldedExtension(path);
  return ext == u"jpg" || ext == u"jpe" || ext == u"jpeg";
}

// The "every" flags start true and one failing item clears them; the "any" flags start false and
// one matching item sets them.
cSelectionSummary Summarise(const cListFacts& facts) {
  cSelectionSummary s;
  const std::size_t n = facts.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    const cItemFacts& item = facts.items[i];
    // Comes before the selection test because it is about the whole list; the slide show depends
    // on it.
    if (!item.folder && item.supported) s.listHasSupportedFile = true;
    // A selected vector shorter than the items is allowed: items beyond its end count as not
    // selected.
    if (i >= facts.selected.size() || !facts.selected[i]) continue;
    ++s.selected;
    // A folder and a supported picture selected together leave this flag true but clear the next
    // one, so they can be added to a batch but not opened with ID_BROWSE_OPEN.
    if (!item.exists || !(item.folder || item.supported)) s.everySelectedFolderOrSupported = false;
    if (item.folder || !item.supported) s.selectionFilesOnlySupported = false;
    if (item.supported) s.anySelectedSupported = true;
    // A selected item without a path counts as no JPEG and so clears everySelectedJpeg.
    const bool jpeg = !item.path.IsEmpty() && ExtensionContainsJpeg(item.path.c_str());
    if (jpeg) s.anySelectedJpeg = true;
    else s.everySelectedJpeg = false;
    if (item.attributes & 0x40) s.anySelectedUndeletable = true;
  }
  // With nothing selected no item could clear the "every" flags, and their commands would be
  // enabled for an empty selection.
  if (s.selected == 0) {
    s.everySelectedFolderOrSupported = false;
    s.selectionFilesOnlySupported = false;
    s.everySelectedJpeg = false;
  }
  return s;
}

// Works in two steps: the first switch answers whatever has the focus, the second only while the
// list has it. A default result has answered false, which tells the caller that the list has no
// say on this id.
cCommandState CommandState(std::uint32_t id, const cListFacts& f, const cSelectionSummary& s) {
  auto on = [](bool enabled, bool checked = false) { return cCommandState{true, enabled, checked}; };
  const bool selection = s.selected > 0;
  switch (id) {
    case ID_BROWSE_BATCH_ADD: return on(s.everySelectedFolderOrSupported);
    case ID_BROWSE_FIND_CURRENT_FILE: return on(f.activeDocumentHasPath);
    case ID_BROWSE_NEW_FOLDER: return on(f.folderIsFileSystem);
    case ID_BROWSE_OPEN: return on(s.selectionFilesOnlySupported);
    case ID_BROWSE_RENAME:
    case ID_FILE_DELETE:
    case ID_FILE_OPEN_TO_EDIT:
    case ID_FILE_OPEN_TO_VIEW:
    case ID_BROWSE_SHOW_IN_EXPLORER: return on(selection);
    case ID_BROWSE_UP: return on(f.canGoUp);
    case ID_BROWSE_MYDESKTOP:
    case ID_BROWSE_MYDOCUMENT:
    case ID_BROWSE_MYPICTURE:
    case ID_BROWSE_REFRESH:
    case ID_BROWSE_SPECIAL_FOLDER: return on(true);
    case ID_BROWSE_VIEW_ICON: return on(true, f.viewMode == 1);
    case ID_BROWSE_VIEW_LIST: return on(true, f.viewMode == 3);
    case ID_BROWSE_VIEW_SMALL_ICON: return on(true, f.viewMode == 2);
    case ID_BROWSE_VIEW_THUMBNAIL: return on(true, f.viewMode == 0);
    // Left unanswered on purpose of the first switch, so the focus makes no difference to them.
    case ID_FILE_NEXT:
    case ID_FILE_PREV: return cCommandState{false, false, false};
    case ID_IMAGE_FLIP_HORZ:
    case ID_IMAGE_FLIP_VERT:
    case ID_IMAGE_RESIZE:
    case ID_IMAGE_ROTATE_180:
    case ID_IMAGE_ROTATE_LEFT_90:
    case ID_IMAGE_ROTATE_RIGHT_90: return on(s.anySelectedSupported);
    case ID_VIEW_SLIDE_SHOW: return on(s.listHasSupportedFile);
    case ID_BROWSE_SHOW_IMAGE_FILES_ONLY: return on(true, f.imagesOnly);
    case ID_IMAGE_REMOVE_EXIF: return on(s.anySelectedJpeg);
    case ID_IMAGE_ROTATION_FROM_EXIF: return on(s.everySelectedJpeg);
    default: break;
  }
  // Without the focus, commands such as copy, paste and select all are not the list's, since they
  // may be meant for a text box.
  if (!f.listHasFocus) return {};
  switch (id) {
    case ID_BROWSE_DELETE:
    case ID_EDIT_DELETE: return on(selection && !s.anySelectedUndeletable);
    case ID_DESELECT:
    case ID_SELECT_ALL:
    case ID_SELECT_INVERT: return on(!f.items.empty());
    case ID_EDIT_COPY:
    case ID_EDIT_CUT: return on(selection);
    case ID_EDIT_PASTE: return on(f.clipboardHasFiles);
    case 1262: return on(true, f.thumbnailAtConfiguredSize);
    case 1263: return on(true, false);
    case 1264:
    case 1265: return on(true);
    default: return {};
  }
}

const std::vector<cReportColumn>& ReportColumns() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<cReportColumn> columns{{IDS_BATCH_LIST_COL_NAME, 200, false},
                                                  {IDS_SIZE, 60, true},
                                                  {IDS_TYPE, 100, false},
                                                  {IDS_DATE_MODIFIED, 100, false}};
  return columns;
}

// The commands 1264 and 1265 move the height by 8 within 16 to 256, and the width follows from the
// configured proportions.
cPoint ThumbnailSizeFor(std::uint32_t command, cPoint current, cPoint configured) {
  std::int32_t height = current.y;
  switch (command) {
    case 1262:
    case 1263: return configured;
    case 1264:
      // At the limit the size comes back untouched, width included. Below it the step is clamped:
      // 250 gives 256, not 258.
      if (height > 255) return current;
      height = std::min(height + 8, 256);
      break;
    case 1265:
      // The same at the lower end: 20 gives 16, not 12.
      if (height < 17) return current;
      height = std::max(height - 8, 16);
      break;
    default: return current;
  }
  // Taken from the configured size and not the current one, so rounding does not add up over many
  // steps. For 160 x 120 and a height of 128 it is 20480 / 120 = 170. The product is 64-bit
  // against overflow, and a configured height of zero gives a square.
  const std::int64_t width = configured.y > 0 ? std::int64_t(height) * configured.x / configured.y : height;
  return cPoint{std::int32_t(width), height};
}

// A file with the separator ", " reduced to one comma reads: "a.png" PNG,Size:5 KB,Date:today. A
// folder or volume ends after its type. Null labels are taken as empty.
Container::cWideString ComposeItemText(const cItemText& item, char16_t separator, const char16_t* sizeLabel,
                                       const char16_t* dateLabel) {
  Container::cWideString text(u"\"");
  text += item.displayName;
  text += u"\" ";
  text += item.typeName;
  if (!item.folderOrVolume) {
    text += separator;
    text += sizeLabel ? sizeLabel : u"";
    text += u":";
    text += item.sizeText;
    text += separator;
    text += dateLabel ? dateLabel : u"";
    text += u":";
    text += item.dateText;
  }
  return text;
}

Container::cWideString ComposeHoverText(const cItemText& item, const char16_t* sizeLabel, const char16_t* dateLabel) {
  Container::cWideString text = ComposeItemText(item, u'\n', sizeLabel, dateLabel);
  // The tool tip's buffer holds 80 units with the terminator.
  if (text.GetLength() > 79) text = Container::cWideString(std::u16string(text.View().substr(0, 79)).c_str());
  return text;
}

// Without a '|' find gives npos, and substr then returns the whole text.
std::u16string MenuLabel(std::u16string_view text) { return std::u16string(text.substr(0, text.find(u'|'))); }

// Separators are placed freely here, even where an optional entry may be missing after them;
// FilterMenu has to run afterwards to remove the doubled ones.
std::vector<cMenuEntry> BuildProgramMenu(bool hasSelection, bool hasWallpaperText, bool clipboardHasFiles) {
  std::vector<cMenuEntry> m;
  auto cmd = [&m](std::uint32_t id) { m.push_back({EntryKind::Command, id, {}}); };
  auto sep = [&m] { m.push_back({EntryKind::Separator, 0, {}}); };
  // A submenu is a begin and an end entry with the same text id around its commands, so the flat
  // list keeps the nesting.
  auto sub = [&m](std::uint32_t textId, std::initializer_list<std::uint32_t> ids) {
    m.push_back({EntryKind::SubmenuBegin, textId, {}});
    for (std::uint32_t id : ids) m.push_back({EntryKind::Command, id, {}});
    m.push_back({EntryKind::SubmenuEnd, textId, {}});
  };
  auto view = [&] {
    sub(ID_VIEW, {ID_BROWSE_VIEW_THUMBNAIL, ID_BROWSE_VIEW_ICON, ID_BROWSE_VIEW_SMALL_ICON, ID_BROWSE_VIEW_LIST});
  };
  auto goTo = [&] { sub(ID_GO_TO_FOLDER, {ID_BROWSE_MYDESKTOP, ID_BROWSE_MYDOCUMENT, ID_BROWSE_MYPICTURE}); };
  sep();
  if (hasSelection) {
    cmd(ID_FILE_OPEN_TO_VIEW);
    cmd(ID_FILE_OPEN_TO_EDIT);
    sep();
    view();
    sep();
    goTo();
    sep();
    cmd(ID_BROWSE_SHOW_IMAGE_FILES_ONLY);
    sep();
    cmd(ID_BROWSE_RENAME);
    sep();
    cmd(ID_IMAGE_ROTATE_LEFT_90);
    cmd(ID_IMAGE_ROTATE_RIGHT_90);
    cmd(ID_IMAGE_ROTATE_180);
    sep();
    cmd(ID_IMAGE_FLIP_HORZ);
    cmd(ID_IMAGE_FLIP_VERT);
    sep();
    cmd(ID_IMAGE_REMOVE_EXIF);
    sep();
    // Left out, this puts the separator above directly before the closing one, and FilterMenu
    // removes the first of the two.
    if (hasWallpaperText) sub(ID_SETWALLPAPER, {ID_SETWALLPAPER_CENTER, ID_SETWALLPAPER_STRETCH, ID_SETWALLPAPER_TILE});
  } else {
    view();
    sep();
    goTo();
    sep();
    cmd(ID_BROWSE_SHOW_IMAGE_FILES_ONLY);
    sep();
    cmd(ID_ADD_TO_FAVORITES);
    cmd(ID_VIEW_SLIDE_SHOW);
    sep();
    cmd(ID_BROWSE_REFRESH);
    sep();
    cmd(ID_BROWSE_NEW_FOLDER);
    // Paste is left out, not greyed, when the clipboard holds no files.
    if (clipboardHasFiles) cmd(ID_EDIT_PASTE);
  }
  sep();
  cmd(ID_BROWSE_SHOW_IN_EXPLORER);
  sep();
  return m;
}

// Case is folded first, so "Cut" and "cut" are the same. An entry with an empty verb matches
// nothing and is dropped.
bool KeepShellVerb(const std::string& verb, bool hasSelection) {
  if (!hasSelection) return false;
  // No "rename": the program's own Rename (an edit in place) is in the menu already.
  static constexpr std::string_view kKept[] = {"cut", "copy", "paste", "delete", "link", "properties", "openas"};
  std::string folded;
  for (char c : verb) folded.push_back((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c);
  return std::find(std::begin(kKept), std::end(kKept), folded) != std::end(kKept);
}

void FilterMenu(std::vector<cMenuEntry>& entries, bool hasSelection) {
  // Shell entries go before the separators are looked at, because removing them can bring two
  // separators together.
  std::erase_if(entries, [hasSelection](const cMenuEntry& e) {
    return e.kind == EntryKind::Shell && !KeepShellVerb(e.verb, hasSelection);
  });
  // From the end backwards: a separator that ends its level (the end of the menu or of a
  // submenu) or stands right before another separator goes.
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (entries[i].kind != EntryKind::Separator) continue;
    const bool last = i + 1 == entries.size() || entries[i + 1].kind == EntryKind::SubmenuEnd;
    // The test of last comes first and keeps the index inside the vector.
    const bool beforeSeparator = !last && entries[i + 1].kind == EntryKind::Separator;
    if (last || beforeSeparator) entries.erase(entries.begin() + std::ptrdiff_t(i));
  }
}

// The upper bound is exclusive, so the range holds 255 ids and kShellLast is not one of them.
bool IsShellCommand(std::uint32_t id) { return id >= kShellFirst && id < kShellLast; }

// Compares the verb as it is, without folding, so it must come in lower case. "cut" is not among
// them.
bool VerbRefreshesList(const std::string& verb) {
  return verb == "delete" || verb == "rename" || verb == "paste" || verb == "link";
}

}  // namespace BrowseList
