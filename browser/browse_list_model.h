#pragma once
// The image browser list's decisions without a window: which shell items it lists, the
// states of its commands for a selection, the thumbnail size steps, the status and hover
// texts and the merged context menu. The list (browse_list_view.h) gathers the facts
// from the shell and the settings and applies the answers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace BrowseList {

// --- listing ---
// A folder that is not a stream is always listed (a zip folder counts as a file); an
// item without a file-system path never; with imagesOnly only supported files.
bool IncludeItem(bool folder, bool stream, bool hasPath, bool imagesOnly, bool supported);

// The extension holds "jpg" or "jpeg" (ASCII case folded, so "DSC0001.JPG" counts).
bool ExtensionContainsJpeg(const char16_t* path);
// The extension is "jpg", "jpe" or "jpeg" (ASCII case folded): files Remove Exif takes.
bool IsJpegExtension(const char16_t* path);

// --- command states ---
struct cItemFacts {
  Container::cWideString path;  // file-system path (empty for virtual items)
  bool folder = false;
  bool exists = true;      // the item can be found
  bool supported = false;  // a file with an extension the program opens
  std::uint32_t attributes = 0;  // the file's attributes (FILE_ATTRIBUTE_ bits)
};

struct cListFacts {
  std::vector<cItemFacts> items;
  std::vector<bool> selected;  // per item
  bool activeDocumentHasPath = false;
  bool folderIsFileSystem = false;  // the shown folder exists as a folder or device
  bool canGoUp = false;
  std::uint32_t viewMode = 0;
  bool imagesOnly = false;
  bool listHasFocus = false;
  bool clipboardHasFiles = false;
  bool thumbnailAtConfiguredSize = true;
};

struct cCommandState {
  bool answered = false;
  bool enabled = false;
  bool checked = false;
};

// One pass over the items; what every command's state needs.
struct cSelectionSummary {
  std::int64_t selected = 0;
  bool everySelectedFolderOrSupported = true;  // and can be found
  bool selectionFilesOnlySupported = true;
  bool anySelectedSupported = false;
  bool anySelectedJpeg = false;
  bool everySelectedJpeg = true;
  bool anySelectedUndeletable = false;  // file attribute 0x40 (a device)
  bool listHasSupportedFile = false;
};
cSelectionSummary Summarise(const cListFacts& facts);

cCommandState CommandState(std::uint32_t id, const cListFacts& facts, const cSelectionSummary& summary);

// --- report view ---
struct cReportColumn {
  std::int32_t textId = 0;
  std::int32_t width = 0;
  bool rightAligned = false;
};
// Name, size, type and date modified, in the order of the shell list's column texts.
const std::vector<cReportColumn>& ReportColumns();

// --- thumbnail size (1262 to 1265) ---
// The new image size; the current one when nothing changes.
cPoint ThumbnailSizeFor(std::uint32_t command, cPoint current, cPoint configured);

// --- texts ---
struct cItemText {
  Container::cWideString displayName, typeName, sizeText, dateText;
  bool folderOrVolume = false;
};
// "\"name\" type", then for files the size and date pieces, joined by `separator`.
Container::cWideString ComposeItemText(const cItemText& item, char16_t separator, const char16_t* sizeLabel,
                                       const char16_t* dateLabel);
// The hover text: joined with a line feed and cut to 79 units.
Container::cWideString ComposeHoverText(const cItemText& item, const char16_t* sizeLabel, const char16_t* dateLabel);
// A command's text as a menu item shows it: the part before the first '|' (the rest is
// its status text and tip).
std::u16string MenuLabel(std::u16string_view text);

// --- context menu ---
enum class EntryKind { Command, Separator, SubmenuBegin, SubmenuEnd, Shell };
struct cMenuEntry {
  EntryKind kind = EntryKind::Command;
  std::uint32_t id = 0;     // command, submenu text id, or the shell's command id
  std::string verb;         // shell entries: the canonical verb (may be empty)
  friend bool operator==(const cMenuEntry&, const cMenuEntry&) = default;
};
constexpr std::uint32_t kShellFirst = 0xC000;
constexpr std::uint32_t kShellLast = 0xC0FF;
// The program's part of the menu (after the leading separator), for a selection or the
// background. The wallpaper submenu only with its text.
std::vector<cMenuEntry> BuildProgramMenu(bool hasSelection, bool hasWallpaperText, bool clipboardHasFiles);
// Shell items are kept by canonical verb: with a selection cut, copy, paste, delete,
// rename, link, properties and openas; without one none.
bool KeepShellVerb(const std::string& verb, bool hasSelection);
// Removes the shell entries not kept, then from the end backwards a separator that ends
// its menu level or stands directly before another separator.
void FilterMenu(std::vector<cMenuEntry>& entries, bool hasSelection);
// A chosen command id of the shell's range (0xC000 to 0xC0FE).
bool IsShellCommand(std::uint32_t id);
// After these verbs the list reads its folder again.
bool VerbRefreshesList(const std::string& verb);

}  // namespace BrowseList
