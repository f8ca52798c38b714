#pragma once
// The platform-free rules of the file list's and folder tree's file operations: the
// target of an in-place rename, the names a new folder tries, the buffer of paths the
// shell's file operation takes, and what the views do after a shell verb ran.
// Paths follow Windows rules: '\' and '/' separate, a path has at most 259 units.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Browser {

// Paths of this many units or more do not fit the shell's path buffers.
constexpr std::size_t kShellPathLimit = 260;

enum class RenameDecision {
  // Rename source to target.
  kApply,
  // The typed name is the item's name exactly: nothing to do.
  kUnchanged,
  // Source or target would not fit the shell's buffers, or the typed name is empty:
  // the item keeps its name.
  kRefused,
  // The typed name holds a character no file name may hold (\ / : * ? " < > | or a
  // control character): the user is told and may type again.
  kInvalidName,
};

struct cRenamePlan {
  RenameDecision decision = RenameDecision::kRefused;
  std::u16string target;
};

// The extension of a path's file-name part (after its last '.'), empty without one.
std::u16string FileNameExtension(const std::u16string& path);

// The target of renaming the file at source, shown under displayName, to the typed
// text: in the source's folder, the typed text alone when the source's extension and
// the display name's are the same (ASCII case ignored), else the typed text with the
// source's extension when it has one (so a name typed where the display hides the
// extension keeps it), else the typed text alone. A target equal to the source unit
// for unit is unchanged; a change of letter case alone is applied.
// True when the name holds a character that no file name may hold.
bool HasForbiddenNameCharacter(const std::u16string& name);

cRenamePlan PlanRename(const std::u16string& source, const std::u16string& displayName,
                       const std::u16string& typed);

// How many leading units of the name shown in the rename box for the file or folder at
// source start chosen: up to the last '.' when the shown name ends in the file's own
// extension (ASCII case ignored), so that a name typed over it keeps the extension; the
// whole text for a folder, a name without extension, one whose only '.' leads it, and a
// name shown without its extension (the rename adds it back).
std::size_t RenameChosenLength(const std::u16string& shown, const std::u16string& source, bool folder);

// The names a new folder in a folder tries, in order: the base name ("New Folder", or its
// translation), then the base name with " 1" to " 8".
constexpr int kNewFolderAttempts = 9;
std::u16string NewFolderName(const std::u16string& folder, int attempt, const std::u16string& base = u"New Folder");

// Paths joined for the shell's file operation: each with its NUL, then one more NUL.
// Empty paths are left out; an empty list gives an empty buffer.
std::u16string JoinShellPaths(const std::vector<std::u16string>& paths);

// What the file list does after a verb ran on its selection (verbs compared without
// ASCII case).
enum class ListVerbFollowUp { kRemoveSelected, kNothing, kRefresh };
ListVerbFollowUp ListAfterVerb(const char* verb);

// What the folder tree does after a verb ran on its current folder.
enum class TreeVerbFollowUp { kSelectParent, kRebuildAndSync, kNothing };
TreeVerbFollowUp TreeAfterVerb(const char* verb);

// Whether two paths are the same but for ASCII letter case.
bool SamePathNoCase(const std::u16string& a, const std::u16string& b);

}  // namespace Browser
