#pragma once
// Shell item id lists and the shell part of the browser's tree and list items.
//
// An id list is a run of items, each led by its unsigned 16-bit size (which counts the
// size field itself), ended by a 16-bit zero; the terminator alone is the desktop root.
// Every list made here comes from the shell's task allocator (CoTaskMemAlloc; malloc in
// the native build, which has no shell) and is freed by its owner with ShellPidlFree or
// through a cPidl. The arithmetic works on the bytes alone and is the same in both builds;
// the calls that ask the shell are Windows-only (shell_item_win.cpp).
//
// Lists handed in are trusted to be well formed (the shell made them). Bytes from outside
// (a drop, a file) go through ShellPidlCheckedSize first.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "foundation/wide_string.h"

struct _ITEMIDLIST;
struct IShellFolder;

using ItemIdList = _ITEMIDLIST;

// --- allocation ---
// Task-allocator memory; null when it fails (or for 0 bytes).
void* ShellPidlAlloc(std::size_t bytes);
// Frees a list of the task allocator; null is fine.
void ShellPidlFree(const ItemIdList* pidl);

// Owns one id list and frees it once.
class cPidl {
 public:
  cPidl() = default;
  explicit cPidl(ItemIdList* pidl) : m_pidl(pidl) {}
  cPidl(const cPidl&) = delete;
  cPidl& operator=(const cPidl&) = delete;
  cPidl(cPidl&& other) noexcept : m_pidl(std::exchange(other.m_pidl, nullptr)) {}
  cPidl& operator=(cPidl&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.m_pidl, nullptr));
    return *this;
  }
  ~cPidl() { ShellPidlFree(m_pidl); }

  ItemIdList* Get() const { return m_pidl; }
  explicit operator bool() const { return m_pidl != nullptr; }
  ItemIdList* Release() { return std::exchange(m_pidl, nullptr); }
  void Reset(ItemIdList* pidl = nullptr) {
    if (pidl != m_pidl) ShellPidlFree(m_pidl);
    m_pidl = pidl;
  }
  // For out parameters: frees what is held and gives the slot.
  ItemIdList** Out() {
    Reset();
    return &m_pidl;
  }

 private:
  ItemIdList* m_pidl = nullptr;
};

// --- arithmetic on the bytes ---
// Bytes of the list including its terminator; 0 for null.
std::size_t ShellPidlSize(const ItemIdList* pidl);
// Items before the terminator; 0 for null or the empty list.
std::size_t ShellPidlItemCount(const ItemIdList* pidl);
// The size the bytes' list takes (terminator included) when the whole of it, every
// item at least its 2-byte size field, lies within `available`; 0 otherwise.
std::size_t ShellPidlCheckedSize(const std::uint8_t* bytes, std::size_t available);
// A new list of the parent's items (terminator dropped) followed by the child's and one
// terminator; the parent may be null (then a copy of the child). Null when memory fails.
ItemIdList* ShellPidlConcat(const ItemIdList* parent, const ItemIdList* child);
// A new list of the same items; null for null or when memory fails.
ItemIdList* ShellPidlCopy(const ItemIdList* pidl);
// A new empty list (the desktop root); null when memory fails.
ItemIdList* ShellPidlMakeEmpty();
// By the number n of items: n = 0 (null or empty) gives parent = a copy (null for null),
// child = a copy of that, result -1; n = 1 gives the desktop's list and a copy of the
// item, result 0; otherwise the first n - 1 items and a copy of the last, result n - 1.
// `child` may be null when only the parent is wanted. Both outputs belong to the caller.
int ShellPidlSplit(const ItemIdList* pidl, ItemIdList** parent, ItemIdList** child);
// Whether the list holds no item (null counts as empty).
inline bool ShellPidlIsEmpty(const ItemIdList* pidl) { return ShellPidlItemCount(pidl) == 0; }

// --- the drop-effect rule of the shell tree and list ---
inline constexpr std::uint32_t kDropEffectNone = 0;
inline constexpr std::uint32_t kDropEffectCopy = 1;
inline constexpr std::uint32_t kDropEffectMove = 2;
inline constexpr std::uint32_t kDropKeyShift = 0x04;    // MK_SHIFT
inline constexpr std::uint32_t kDropKeyControl = 0x08;  // MK_CONTROL
// The first character of the path that is not white space, upper-cased; 0 for an empty
// or missing path.
char16_t ShellDriveLetter(const char16_t* path);
// Ctrl asks for a copy and Shift for a move when the source allows it; otherwise a move
// on the same drive and a copy across drives, when allowed; else none.
std::uint32_t ShellDropEffect(const char16_t* targetFolder, const char16_t* firstFile,
                              std::uint32_t keyState, std::uint32_t allowedEffects);
// True when the file lies directly in the folder: its path up to the last separator names
// the folder, with or without a closing separator, ignoring the case of A-Z. A drop there
// would move or copy the file onto itself.
bool ShellFileIsInFolder(const char16_t* folder, const char16_t* file);

// Longest path (in UTF-16 units, without the terminator) the shell calls here take; a
// longer one is refused rather than cut, since the cut path may name another folder.
inline constexpr std::size_t kShellMaxPath = 259;

// --- calls to the shell (Windows only) ---
// The desktop folder parses the path; null when it cannot, or the path is too long.
ItemIdList* ShellPidlFromPath(const char16_t* path);
// Same pointer 0; null or empty a -1; null or empty b 1; else the desktop folder's
// CompareIDs (-1, 0, 1), 0 when the shell fails.
int ShellPidlCompare(const ItemIdList* a, const ItemIdList* b);
// The shell's display name; empty on failure.
Container::cWideString ShellDisplayName(const ItemIdList* absolute);
// The system small-icon index, open or closed form; -1 on failure.
int ShellSmallIconIndex(const ItemIdList* absolute, bool open);
// Copies or moves the files into the folder through the shell (confirmations, progress,
// renamed copies on collision and errors are the shell's, with undo). True when the shell
// answers 0; false when it fails, the list is empty or holds an empty path, or the target
// is too long. The source buffer and the shell's name mappings are freed here.
bool ShellCopyOrMoveFiles(const char16_t* targetFolder, const Container::cStringList& files, bool move);

// The shell part of a tree or list item, also a free-standing description of a folder to
// browse. Owns both lists and one reference to the parent folder (null: the desktop).
class cShellItemInfo {
 public:
  cShellItemInfo() = default;
  cShellItemInfo(const cShellItemInfo&) = delete;
  cShellItemInfo& operator=(const cShellItemInfo&) = delete;
  // Frees both lists, releases the folder.
  virtual ~cShellItemInfo();

  // The file-system path: false and empty without an absolute list or a file-system path.
  bool GetPath(Container::cWideString& out) const;
  Container::cWideString GetPathString() const;
  // SFGAO_ bits of the absolute list; 0 when the shell fails.
  std::uint32_t GetAttributes() const;
  // SFGAO_FOLDER of the same bits.
  bool IsFolder() const;

  // Takes the lists and one more reference to the folder (AddRef); what was held goes.
  void Assign(ItemIdList* absolute, ItemIdList* relative, IShellFolder* parent);
  // Frees what is held.
  void Reset();

  ItemIdList* absoluteIdList = nullptr;
  ItemIdList* relativeIdList = nullptr;
  IShellFolder* parentFolder = nullptr;
};
