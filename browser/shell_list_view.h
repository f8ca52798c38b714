#pragma once
// The browser's file list: a Window::cListBox showing the children of one shell folder
// (file-system or virtual, addressed by id lists) in four views, with detail columns
// filled when a row is first drawn, thumbnails from a cache and background workers, a
// folder watcher that keeps the list current, keys, sorting and the navigation the shell
// trees follow.
//
// File operations, drag and drop and the shell context menus come from the file-operations
// layer through cShellListOperations (SetShellListOperations); without it those keys and
// menus do nothing and Enter activates the item through the base list.
//
// Threads: the list and its items live on the interface thread. The loader's workers
// only exchange requests and results under the loader's locks and post
// kThumbnailsReadyMessage; the watcher only posts kFolderChangedMessage.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "browser/shell_item.h"
#include "browser/thumbnail_cache.h"
#include "browser/thumbnail_loader.h"
#include "foundation/thread.h"
#include "foundation/wide_string.h"
#include "toolkit/controls/list_box.h"

struct IContextMenu;
struct IContextMenu2;
struct IDropTarget;

namespace PictureFile {
class cPictureFileFactory;
}

class cShellListView;

// A folder tree that follows the list's navigation (the shell tree view implements it).
class cShellTreeTarget {
 public:
  virtual ~cShellTreeTarget() = default;
  // Whether the tree's window is shown (only shown trees follow).
  virtual bool IsTreeVisible() = 0;
  // Selects the folder of the absolute list without telling the lists back.
  virtual void SelectPidlFromList(const ItemIdList* absolute) = 0;
};

// The file operations, drag and drop and context menus of the list, installed by the
// layer that builds them. Every call runs on the interface thread.
class cShellListOperations {
 public:
  virtual ~cShellListOperations() = default;
  // Runs the default verb on the current or selected items; true when it ran.
  virtual bool InvokeDefaultVerb(cShellListView& list) = 0;
  // Runs a verb of a context menu on the selection; true when it ran.
  virtual bool InvokeVerb(cShellListView& list, IContextMenu* menu, const std::vector<std::int64_t>& selection,
                          const char* verb) = 0;
  virtual void DeleteSelection(cShellListView& list) = 0;
  virtual void BeginRenameSelection(cShellListView& list) = 0;
  // The in-place rename ended: commits it.
  virtual void CommitRename(cShellListView& list) = 0;
  // A drag began with the left (right false) or right button.
  virtual void BeginDrag(cShellListView& list, bool right) = 0;
  // Shows the context menu; false leaves the message to default processing.
  virtual bool ShowContextMenu(cShellListView& list, Window::cWindow* window, tagPOINT* point) = 0;
  virtual void OnFilesDropped(cShellListView& list, Container::cStringList* names, tagPOINT* point) = 0;
  // A new drop target for the list (one reference), or null.
  virtual IDropTarget* CreateDropTarget(cShellListView& list) = 0;
};
// Process-wide, not owned; null removes them.
void SetShellListOperations(cShellListOperations* operations);
cShellListOperations* GetShellListOperations();

// The system image lists (large and small icons), fetched once per process and shared by
// every shell list and tree; null when the shell gives none.
_IMAGELIST* ShellSystemImageList(bool small);

// The size in kilobytes as the list shows it: 0 gives "0 KB", otherwise size / 1024 + 1
// in the user's number format without decimals, then " KB".
Container::cWideString FormatFileSizeKB(std::uint64_t size);
// The last-write time (FILETIME, UTC) as local date and time in the user's formats; a
// date that cannot be formatted leaves its part empty, a time that cannot is left out.
// `zone` (a TIME_ZONE_INFORMATION) stands for the user's time zone when given.
Container::cWideString FormatFileDateTime(std::uint64_t fileTime, const void* zone = nullptr);

class cShellListView : public Window::cListBox {
 public:
  // Item state bits of this list (bit 0 is the base's selection).
  static constexpr std::uint32_t kNeedsData = 0x04;            // columns and icon not filled yet
  static constexpr std::uint32_t kShowsThumbnail = kHasPicture;  // 0x20: picture owned by the cache
  static constexpr std::uint32_t kGhosted = kDimmed;             // 0x80: SFGAO_GHOSTED

  // Posted by the loader's workers (WM_USER+100) and by the folder watcher (WM_USER+101).
  static constexpr std::uint32_t kThumbnailsReadyMessage = 0x0400 + 100;
  static constexpr std::uint32_t kFolderChangedMessage = 0x0400 + 101;
  // Posted to itself to open the rename box again (RetryRename).
  static constexpr std::uint32_t kRetryRenameMessage = 0x0400 + 102;
  // Looks again while changes are suppressed whether a change seen then is still to read.
  static constexpr std::uint32_t kMissedChangeTimer = 59;
  static constexpr std::uint32_t kMissedChangeMs = 200;
  // Each thumbnail read is held to this much memory: a photo of any common size shows,
  // and a picture that would take gigabytes to read gets a stand-in instead.
  static constexpr std::uint64_t kThumbnailLoadBudget = std::uint64_t(1) << 30;

  // View modes (the low three bits of the style).
  enum : std::uint32_t { kViewThumbnails = 0, kViewLargeIcons = 1, kViewSmallIcons = 2, kViewReport = 3 };
  // Report columns.
  enum : std::int32_t { kColumnName = 0, kColumnSize = 1, kColumnType = 2, kColumnDate = 3 };

  class cShellItem : public Window::cListBox::cItem, public cShellItemInfo {
   public:
    // The file-system path, asked of the shell once (empty for virtual items).
    const Container::cWideString& GetCachedPath();
    // Size, time and attributes of the file, read once per sort; false when unreadable.
    bool ReadFileData();

    // A thumbnail request of this item is queued; rows scrolled away withdraw theirs.
    bool requestPending = false;
    // A folder as the list shows it, first (a compressed folder counts as a file).
    bool listedFolder = false;
    bool pathRead = false;
    Container::cWideString path;
    // Of ReadFileData: 0 not read, 1 read, 2 unreadable.
    std::uint8_t fileDataState = 0;
    std::uint32_t fileAttributes = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t lastWriteTime = 0;
    // The shell's type name, read once per sort by type.
    bool typeNameRead = false;
    Container::cWideString typeName;
  };

  class cDirectoryChangeWatchThread : public Thread::cThread {
   public:
    cDirectoryChangeWatchThread();
    // Stops the thread through its event and waits for it.
    ~cDirectoryChangeWatchThread() override;
    // False when a thread runs already or cannot be made.
    bool Start(const char16_t* path, Window::WindowHandle window);
    // Sets the stop event and joins the thread; true when one was stopped.
    bool Stop();
    // Whether the path lies on a drive C to Z that is fixed, removable or a RAM disk.
    static bool IsWatchablePath(const char16_t* path);
    // The list has taken the posted change from its queue: a change from now on posts
    // again, also one that comes while the list re-reads the folder.
    void ChangeTaken();
    // The list re-read the folder in `milliseconds`.
    void ChangeHandled(std::uint32_t milliseconds);
    // The pause after a posted change: a folder that changes all the time and takes
    // long to read must still leave the window most of its time.
    static std::uint32_t PauseAfterRefresh(std::uint32_t refreshMilliseconds);

   protected:
    std::uint32_t ThreadProc() override;
    // Posts the change message; false when the queue did not take it. A subclass that
    // replaces it stops the thread before it goes.
    virtual bool PostChange();

   private:
    Container::cWideString m_path;
    Window::WindowHandle m_window = nullptr;
    std::uint32_t m_message = kFolderChangedMessage;
    void* m_stopEvent = nullptr;  // manual-reset event
    std::atomic<bool> m_posted{false};  // a change message waits in the queue
    std::atomic<std::uint32_t> m_refreshMilliseconds{0};
  };

  cShellListView();
  ~cShellListView() override;

  // --- navigation ---
  // Shows the folder the information describes (null: reads the bound folder again).
  // The HRESULT of binding or enumerating; E_FAIL with nothing given and nothing bound.
  virtual std::int32_t BrowsePidl(const cShellItemInfo* info, bool notifyTrees);
  // E_FAIL when the shell cannot parse the path (or it is too long).
  virtual std::int32_t BrowsePath(const char16_t* path, bool notifyTrees);
  // To the parent folder, selecting the folder left; E_FAIL at the desktop root.
  virtual std::int32_t Up(bool notifyTrees);
  // Empties the loader and reads the bound folder again.
  virtual void Refresh();
  // Runs the default verb (file operations); false without them.
  virtual bool InvokeDefaultVerb();
  // Subclass hook to open a file itself; false here.
  virtual bool OpenItem(std::int64_t index) { return false; }
  virtual void Sort(std::int32_t column, bool descending);
  virtual bool InvokeVerb(IContextMenu* menu, const std::vector<std::int64_t>& selection, const char* verb);
  // Subclass filter of listed children; true here.
  virtual bool AcceptItem(IShellFolder* folder, const ItemIdList* relative, const ItemIdList* absolute) {
    return true;
  }
  // Subclass hook after items went or were renamed, the folder was read again or another
  // was browsed: the current item may be another one now (or none); nothing here.
  virtual void OnItemsChanged() {}
  // The special folder of a CSIDL (16 desktop directory, 5 documents, 39 pictures), with
  // tree notification; nothing when the shell gives no location or no path.
  void BrowseSpecialFolder(int csidl);
  // Refresh that selects again the names selected before. While changes are suppressed
  // it waits: the list reads the folder once they no longer are.
  void RefreshKeepSelection();

  // --- set-up ---
  void SetViewMode(std::uint32_t mode);
  std::uint32_t GetViewMode() const { return GetStyle() & kViewMask; }
  // The factory decides which files get thumbnails and reads them; also sets the cache
  // limit and the item layout.
  void SetFactory(PictureFile::cPictureFileFactory* factory);
  void SetThumbnailLoadSize(std::int32_t width, std::int32_t height);
  void SetThumbnailGrid(const cThumbnailGrid& grid);

  // --- queries ---
  cShellItem* GetShellItem(std::int64_t index) const { return static_cast<cShellItem*>(GetItem(index)); }
  cShellItem* GetCurrentItem() const { return GetShellItem(GetCurrentIndex()); }
  bool GetItemPath(Container::cWideString& out, std::int64_t index) const;
  bool GetFolderPath(Container::cWideString& out) const;
  std::int64_t FindItemByPath(const char16_t* path) const;
  std::int64_t FindItemByPidl(const ItemIdList* absolute) const;
  // Gives the item a new picture (the cache's) or takes it away (null); redraws it.
  void SetItemThumbnail(std::int64_t index, std::unique_ptr<Painter::cPicture> picture);
  IShellFolder* GetFolder() const { return m_folder; }
  const ItemIdList* GetCurrentPidl() const { return m_currentPidl.Get(); }
  bool IsDesktop() const { return m_desktop; }

  // --- file operations (forwarded to the installed operations) ---
  void DeleteSelection();
  void BeginRenameSelection();
  void BeginDrag(bool right);
  // A typed name no file may have: once the rename box has closed, the user is told
  // and the box opens again on the current item with the typed text.
  void RetryRename(const std::u16string& typed);

  // --- overridden slots ---
  void Redraw(bool children) override;
  void OnFilesDropped(Container::cStringList* names, tagPOINT* point) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects) override;
  // The in-place rename ended (commits it through the file operations).
  void OnRenameEnd() override;
  // Runs InvokeDefaultVerb instead of the activation notification.
  Window::LResult NotifyItem(std::int64_t index, bool activate, std::int32_t value) override;

  // --- members the file operations and the hosts use ---
  // Trees that follow this list (not owned); filled by the host.
  std::vector<cShellTreeTarget*> attachedTrees;
  // SHCONTF_ flags of the enumeration (folders and non-folders).
  std::uint32_t enumFlags = 0x60;
  // 0: the context menu falls back to default processing.
  bool shellMenus = true;
  // The shell menu shown, and one more slot for subclasses' menus; while either is set no
  // new context menu opens.
  IContextMenu2* contextMenu = nullptr;
  IContextMenu2* contextMenu2 = nullptr;
  // While set, folder changes wait (a clipboard paste, the list's own file operations);
  // a change seen then is read once it is cleared.
  bool suppressChanges = false;
  // The registered drop target (one reference), and the first file of the drag under way.
  IDropTarget* dropTarget = nullptr;
  Container::cWideString draggedFile;

  // --- the thumbnail side, for tests ---
  cThumbnailLoadThread& GetLoader() { return *m_loader; }
  cThumbnailCache& GetCache() { return m_cache; }
  std::uint64_t GetCacheLimit() const { return m_cacheLimit; }
  cDirectoryChangeWatchThread& GetWatcher() { return m_watcher; }
  // Takes every finished thumbnail (kThumbnailsReadyMessage).
  void OnThumbnailsReady();
  // Fills the columns and icon of an item (the base list's notification 4).
  void FillItemData(std::int64_t index);
  // The text of a column of an item (0 name, 1 size, 2 type, 3 date).
  Container::cWideString GetColumnText(const cShellItem& item, std::int32_t column) const;
  static int CompareItems(cItem* a, cItem* b, std::int64_t column);

 protected:
  std::int32_t OpenFolder(const cShellItemInfo& info);
  void CloseFolder();
  std::int32_t EnumerateFolder();
  void SetUpShell();
  // Cache check, then a request when the factory accepts the path.
  void RequestThumbnail(std::int64_t index, cShellItem* item);
  // Clears every item's pointer to the picture before the cache deletes it.
  void ReleasePicture(const Painter::cPicture* picture);

  IShellFolder* m_folder = nullptr;
  bool m_desktop = false;
  cShellItemInfo m_top;
  cPidl m_currentPidl;
  PictureFile::cPictureFileFactory* m_factory = nullptr;
  cPoint m_loadSize{192, 192};
  cPoint m_displaySize{96, 96};
  std::unique_ptr<cThumbnailLoadThread> m_loader;
  cThumbnailCache m_cache;
  std::uint64_t m_cacheLimit = 1;
  cDirectoryChangeWatchThread m_watcher;
  cThumbnailGrid m_grid;
  bool m_gridSet = false;
  std::u16string m_retryName;
  bool m_changeMissed = false;  // a change came while changes were suppressed
};
