#pragma once
// The home page: the MDI child frame start-up opens first and the user cannot close,
// with the start commands and the recent pictures with their thumbnails.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fileformats/pictures/picture_manager.h"
#include "raster/picture_list.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/mdi_frame.h"

// The home page's picture cache: reduced copies of recent files (at most 128 x 128),
// kept while they fit in 2 MiB and no list uses them. The copies are made off the
// interface thread, one at a time, each within kLoadBudget bytes (a larger file gets a
// placeholder; a document is reduced a layer at a time, so only a layer too large gets
// one), which keeps each one's peak under 64 MB. A progressive JPEG keeps its
// whole frame's coefficients at any scale (72 MB for a 24-megapixel photo as the program
// saves it): it may take kWholeFrameLoadBudget.
class cThumbnailPictureManager : public PictureFile::cPictureManager {
 public:
  static constexpr std::uint64_t kByteLimit = 0x200000;
  static constexpr std::int32_t kLoadSide = 128;
  static constexpr std::uint64_t kLoadBudget = std::uint64_t(48) << 20;
  static constexpr std::uint64_t kWholeFrameLoadBudget = std::uint64_t(256) << 20;
  cThumbnailPictureManager() { byteLimit = kByteLimit; }
  // What a file was when its thumbnail was made: a file saved since (its size, its
  // time of writing or, replaced whole, its identity changed) is read again.
  struct cStamp {
    std::uint64_t size = 0, written = 0, identity = 0;
    friend bool operator==(const cStamp&, const cStamp&) = default;
  };
  // The cached thumbnail of the path made from the file as the stamp tells (uses + 1);
  // null when none is cached, and an older one is forgotten.
  Painter::cPicture* FindPicture(const char16_t* path, const cStamp& stamp);
  // Caches a thumbnail made for the path (uses 0, then Trim).
  void AddPicture(const char16_t* path, Painter::cPicture&& picture, const cStamp& stamp);

 private:
  std::vector<std::pair<std::u16string, cStamp>> m_stamps;
};

namespace Online {
class cNoticeList;
class cNoticeChecker;
}  // namespace Online

class cThumbnailLoadThread;

class cHomeDialog : public Window::cDialog {
 public:
  cHomeDialog();
  ~cHomeDialog() override;
  static constexpr std::int32_t kChildId = 36876;
  // The notice list, shown while a notice server is set, and the command by which the
  // checker's worker says its items are ready.
  static constexpr std::int32_t kNoticeListId = 33201;
  static constexpr std::uint32_t kNoticesReadyCommand = 41367;
  static constexpr std::uint32_t kRefreshTimer = 100;
  static constexpr std::int32_t kRecentListId = 33062;
  // Posted by the thumbnail loader's workers when a recent file's thumbnail is ready.
  static constexpr std::uint32_t kThumbnailsReadyCommand = 41368;

  void FillStartList();
  // The start list's items given the loaded language's texts in place; false (nothing
  // changed) when its commands are no longer the ones it holds.
  bool RetextStartList();
  void RefreshRecentFiles();
  void RemoveSelectedRecentFiles();

  bool OnInitDialog() override;
  // The language changed: the title, the label and the start list take its texts.
  void UpdateTexts() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  bool OnEraseBackground(GDI::cDC* dc) override;
  bool DrawChildBackground(GDI::cDC* dc, Window::cWindow* child) override;
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void OnOK() override;
  void OnCancel() override {}

  Window::cListBox& GetStartList() { return m_start; }
  Window::cListBox& GetRecentList() { return m_recent; }
  // The full path of a recent-list item; empty for none.
  void FitRecentCellsToNames();
  std::u16string RecentPath(std::int64_t index) const;
  cThumbnailPictureManager& GetThumbnails() { return m_thumbnails; }
  // Null while no notice server is set.
  Online::cNoticeList* GetNoticeList() { return m_notices.get(); }

 private:
  // The start list's commands, by the frames open now.
  std::vector<std::int32_t> StartCommands() const;
  void PaintBackground(GDI::cDC& dc, const cRect& area, cPoint origin);
  void RunStartItem(std::int64_t index);
  void ViewRecent(std::int64_t index);
  // Takes the loader's finished thumbnails into the cache; true when any came.
  bool TakeThumbnails();

  cThumbnailPictureManager m_thumbnails;
  std::unique_ptr<cThumbnailLoadThread> m_loader;
  // Paths asked of the loader and not answered yet, and those that gave no picture,
  // with the file as it was when asked.
  std::vector<std::pair<std::u16string, cThumbnailPictureManager::cStamp>> m_pendingThumbnails, m_failedThumbnails;
  Window::cStatic m_logo;
  Window::cStatic m_title;
  Window::cListBox m_start;
  Window::cStatic m_label;
  Window::cListBox m_recent;
  Painter::cPictureList m_recentPictures;
  std::vector<Painter::cPicture*> m_recentPictureRefs;
  std::vector<std::u16string> m_recentPaths;
  Painter::cPictureList m_logoPictures;
  Painter::cPictureList m_startPictures;
  std::vector<Painter::cPicture*> m_startPictureRefs;
  cPoint m_thumbSize{90, 60};
  std::unique_ptr<Online::cNoticeList> m_notices;
  std::unique_ptr<Online::cNoticeChecker> m_noticeChecker;
};

class cHomeFrame : public Window::cMDIChildFrame {
 public:
  static constexpr const char16_t* kClassName = u"MvHomeFrame";
  cHomeFrame();
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return kClassName; }
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(Window::cWindow* previous) override;
  const Painter::cPicture* GetTabIcon() override;
  void OnMDIActivate(Window::cWindow* deactivated, Window::cWindow* activated) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  cHomeDialog& GetDialog() { return m_dialog; }

 private:
  cHomeDialog m_dialog;
};

// Registers the home frame's maker with the main frame and the start-up's home
// seam, and keeps the home page's recent list in step with the recent-file list.
class cMainFrame;
class cMvApp;
void InstallHomePage(cMvApp& app, cMainFrame& frame);
// The home page of the main frame; null when there is none.
cHomeFrame* FindHomeFrame();
void RefreshHomeRecentFiles();
