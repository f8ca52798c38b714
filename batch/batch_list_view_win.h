#pragma once
// The batch window's file list: one report row per file with its path, name,
// extension, result and new name. Files come from the Add dialog, dropped files
// and the browser, folders walked recursively; the worker's results come back
// through cBatchListPoster on the list's own thread.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/batch_thread.h"
#include "toolkit/controls/list_box.h"

namespace Window {
class cDropTarget;
}

namespace Morlaven {

// Where the list shows its status messages (the main window's status bar); the
// program fills it at start-up.
std::function<void(const char16_t* text)>& BatchStatusTextHook();

class cBatchListView : public Window::cListBox {
 public:
  static constexpr std::int32_t kColumnWidths[5] = {300, 120, 45, 60, 120};
  // Posted to the list by cBatchListPoster; lParam holds a result record.
  static constexpr std::uint32_t kResultMessage = 0x8000 + 91;  // WM_APP + 91
  static constexpr std::int32_t kContextMenuId = 142;

  cBatchListView();
  ~cBatchListView() override;

  // A row for the file, unless one with exactly this path exists (then the
  // status message "The selected files are already added."). True when added.
  bool AddFile(const char16_t* path);
  // A folder: every picture or document file below it, hidden entries and
  // folder links skipped; a file: added as it is. Relayouts once at the end.
  void AddPathRecursive(const char16_t* path);
  // Several paths as AddPathRecursive takes one, with one relayout at the end: a drop
  // or an Add of thousands of files costs the rows, not a relayout each.
  void AddPaths(const std::vector<std::u16string>& paths);
  // The row of exactly this path gets the result and the new name.
  void SetResult(const char16_t* path, const char16_t* result, const char16_t* newName);
  void RemoveSelected();
  // The row of the path, -1 without one.
  std::int64_t FindPath(const char16_t* path) const;
  // The paths in list order (what a run processes).
  std::vector<std::u16string> GetPaths() const;
  // Told after rows were added or removed (the owner's file count follows).
  std::function<void()> onRowsChanged;

  // --- overridden slots ---
  void OnAttach(std::uint32_t extraStyle) override;
  void OnDestroy() override;
  void OnFilesDropped(Container::cStringList* names, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  // The file commands at the cursor, or from the keyboard at the current row: the first
  // pop-up of menu kContextMenuId, its states and its command the main window's.
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void GetToolTipText(void* toolTipRecord) override;

  // The OLE drop target registered for the window (null without one).
  Window::cDropTarget* DropTargetObject() const { return m_dropTarget; }
  // The extension is the document's or one of the picture extensions.
  static bool IsListedExtension(const char16_t* path);

 private:
  void AddFolder(const std::u16string& folder, int depth);
  // A folder walked or a file added as a row, without the relayout.
  void AddPathRows(const std::u16string& path);
  bool AddRow(const char16_t* path);
  void BuildColumns();
  // The new-name column widened to show the name whole (a run's names are read there).
  void FitNewNameColumn(const char16_t* newName);
  // The text's width in the list's font.
  std::int32_t TextWidth(const char16_t* text);
  // The column captions in the language loaded now.
  void UpdateTexts() override;

  std::unordered_map<std::u16string, cItem*> m_rows;  // path -> row
  Window::cDropTarget* m_dropTarget = nullptr;
};

// The worker's owner on the window side: every report is posted to the list's
// window and applied there (SetResult), so the worker never touches a window.
class cBatchListPoster : public cBatchOwner {
 public:
  explicit cBatchListPoster(cBatchListView& list) : m_list(list) {}
  void BatchFileDone(std::uint64_t index, const Container::cWideString& path, bool ok,
                     const Container::cWideString& newName) override;
  void BatchFileReported(std::uint64_t index, const Container::cWideString& path, bool ok,
                         const Container::cWideString& newName, const cBatchFailure& failure) override;
  void BatchFinished() override;
  // The files of the run told so far, and of them those that failed (list's thread).
  std::uint64_t Told() const { return m_told; }
  std::uint64_t Failed() const { return m_failed; }
  void ClearCounts() { m_told = m_failed = 0; }
  void Count(bool ok) {
    ++m_told;
    if (!ok) ++m_failed;
  }
  // Told on the list's thread after the last file.
  std::function<void()> onFinished;
  // Progress on the list's thread: files handled so far.
  std::function<void(std::uint64_t done)> onProgress;

 private:
  cBatchListView& m_list;
  std::uint64_t m_told = 0, m_failed = 0;
};

// Why a file failed, in words of the language shown now: the reader's answer for a file
// that could not be read, the system's for a result that could not be written.
Container::cWideString BatchFailureText(const cBatchFailure& failure);

}  // namespace Morlaven
