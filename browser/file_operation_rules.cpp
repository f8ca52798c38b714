/*
 * Decides file operation questions by text alone, without touching the disk: how a typed name
 * becomes a rename target, how much of a name to preselect, how new folders are named and what the
 * views do after a shell verb. Paths are split at the last separator of either kind, and
 * comparisons ignore case for ASCII letters only.
 */
#include "browser/file_operation_rules.h"

#include <string_view>

namespace Browser {

namespace {

// Letters outside A to Z stay as they are, so accented letters that differ in case count as
// different.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool SameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = *a >= 'A' && *a <= 'Z' ? char(*a + 32) : *a;
    const char y = *b >= 'A' && *b <= 'Z' ? char(*b + 32) : *b;
    // Also catches unequal lengths, since the shorter text's terminator meets a character. Neither
    // pointer may be null.
    if (x != y) return false;
    if (!x) return true;
  }
}

std::size_t LastSeparator(const std::u16string& path) {
  const std::size_t back = path.find_last_of(u'\\');
  const std::size_t slash = path.find_last_of(u'/');
  // npos is the largest value, so a plain maximum would choose a missing separator over a real
  // one.
  if (back == std::u16string::npos) return slash;
  if (slash == std::u16string::npos) return back;
  return back > slash ? back : slash;
}

}  // namespace

bool SamePathNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::u16string FileNameExtension(const std::u16string& path) {
  const std::size_t separator = LastSeparator(path);
  const std::size_t nameStart = separator == std::u16string::npos ? 0 : separator + 1;
  const std::size_t dot = path.find_last_of(u'.');
  // A dot before the name belongs to a folder: in C:\a.b\file the last dot is at 4 and the name
  // starts at 7, so there is no extension.
  if (dot == std::u16string::npos || dot < nameStart) return {};
  return path.substr(dot + 1);
}

bool HasForbiddenNameCharacter(const std::u16string& name) {
  for (char16_t c : name)
    if (c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return true;
  return false;
}

cRenamePlan PlanRename(const std::u16string& source, const std::u16string& displayName,
                       const std::u16string& typed) {
  cRenamePlan plan;
  if (typed.empty() || source.empty() || source.size() >= kShellPathLimit) return plan;
  // Separators are among the forbidden characters, so a typed name cannot lead into another
  // folder.
  if (HasForbiddenNameCharacter(typed)) {
    plan.decision = RenameDecision::kInvalidName;
    return plan;
  }
  const std::size_t separator = LastSeparator(source);
  const std::u16string folder = separator == std::u16string::npos ? std::u16string() : source.substr(0, separator);
  const std::u16string sourceExtension = FileNameExtension(source);
  const bool sameExtension = SamePathNoCase(sourceExtension, FileNameExtension(displayName));
  std::u16string target = folder + u"\\" + typed;
  // An extension the display name did not show is put back: for C:\p\a.jpg shown as "a", typing
  // "b" gives C:\p\b.jpg. If "a.jpg" was shown, "b" is taken as typed and the extension goes.
  if (!sameExtension && !sourceExtension.empty()) target += u"." + sourceExtension;
  if (target.size() >= kShellPathLimit) return plan;
  // The comparison is exact, so a change of case alone is still applied.
  plan.decision = target == source ? RenameDecision::kUnchanged : RenameDecision::kApply;
  plan.target = std::move(target);
  return plan;
}

std::size_t RenameChosenLength(const std::u16string& shown, const std::u16string& source, bool folder) {
  const std::size_t dot = shown.find_last_of(u'.');
  if (folder || dot == std::u16string::npos || dot == 0) return shown.size();
  const std::u16string extension = FileNameExtension(source);
  // The dot ends the selection only if the file's real extension follows it. "a.b.jpg" selects 3
  // characters, while "v1.2" standing for v1.2.jpg is selected whole.
  return !extension.empty() && SamePathNoCase(extension, shown.substr(dot + 1)) ? dot : shown.size();
}

std::u16string NewFolderName(const std::u16string& folder, int attempt, const std::u16string& base) {
  std::u16string name = folder + u"\\" + base;
  if (attempt > 0) {
    name += u' ';
    // Yields a single digit, so attempt must not exceed 9. Attempt 0 gives the bare name, attempt
    // 2 the name followed by " 2".
    name += char16_t(u'0' + attempt);
  }
  return name;
}

std::u16string JoinShellPaths(const std::vector<std::u16string>& paths) {
  std::u16string buffer;
  for (const std::u16string& path : paths) {
    // An empty entry would put two terminators side by side and end the list early.
    if (path.empty()) continue;
    buffer += path;
    buffer += u'\0';
  }
  // The second terminator closes the list: "a" and "b" give 5 characters, three of them null. With
  // no paths the result stays empty.
  if (!buffer.empty()) buffer += u'\0';
  return buffer;
}

ListVerbFollowUp ListAfterVerb(const char* verb) {
  // An unknown verb may have changed anything, so the list is refreshed; only the verbs named
  // below are exempt.
  if (!verb) return ListVerbFollowUp::kRefresh;
  if (SameNoCase(verb, "delete")) return ListVerbFollowUp::kRemoveSelected;
  static const char* const kQuiet[] = {"copy", "preview", "setdesktopwallpaper", "edit", "print",
                                       "properties", "cut", "open", "openas"};
  for (const char* quiet : kQuiet) {
    if (SameNoCase(verb, quiet)) return ListVerbFollowUp::kNothing;
  }
  return ListVerbFollowUp::kRefresh;
}

TreeVerbFollowUp TreeAfterVerb(const char* verb) {
  // The tree's default is the opposite of the list's: a missing or unlisted verb leaves it as it
  // is.
  if (!verb) return TreeVerbFollowUp::kNothing;
  if (SameNoCase(verb, "delete")) return TreeVerbFollowUp::kSelectParent;
  if (SameNoCase(verb, "paste")) return TreeVerbFollowUp::kRebuildAndSync;
  return TreeVerbFollowUp::kNothing;
}

}  // namespace Browser
