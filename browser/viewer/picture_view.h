#pragma once
// The program's picture viewer window: a zooming, scrolling picture view that shows
// one file of a folder's list at a time through the application's picture cache,
// steps through the list (skipping files that do not load), loads the neighbour
// ahead, and carries the zoom and fit commands, the quarter turn, saving, saving
// under a new name and deleting the shown file. Win32 only; the decisions are in
// slide_show_model.h.
#include <cstdint>

#include "browser/viewer/slide_show_model.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/wide_string.h"
#include "toolkit/frames/picture_view.h"

struct cProgramSettings;

class cMvPictureView : public Window::cPictureView {
 public:
  cMvPictureView();
  ~cMvPictureView() override;

  // "cMvPictureView"; the atom, or 0 when it cannot be registered.
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"cMvPictureView"; }

  // The picture of the path through the cache into the view; false for an empty path
  // or a file the cache cannot give.
  bool LoadFile(const Container::cWideString& path);
  bool MoveToFirst();
  bool MoveToLast();
  bool MoveBy(bool backward, bool wrap);
  // The cache loads the file MoveBy would try first.
  void PrefetchNeighbour(bool backward, bool wrap);
  // Under the wait cursor, with the settings' Loop; repainted at once on success.
  bool ShowNeighbour(bool backward);
  bool ShowFirst();
  bool ShowLast();

  // Steps on, then sends the file that was shown to the recycle bin.
  void DeleteCurrentFile();
  // The shown picture to the path with the picture-file layer's default options.
  bool SaveCurrentPicture(const char16_t* path);
  // The save dialog, then SaveCurrentPicture; a failure is reported. False on Cancel
  // or failure.
  bool SaveCurrentPictureAs();
  bool RotateCurrentPicture(bool right);

  virtual bool OnZoomCommand(std::int32_t command);
  void SetZoomPercent(std::int32_t percent);

  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;

  cFolderFileList& GetFileList() { return m_files; }
  const Container::cWideString& GetCurrentPath() const { return m_currentPath; }
  const Window::cPictureZoom& GetZoom() const { return m_zoom; }
  Painter::cPicture& CurrentPicture() { return m_picture; }
  // The cache the view loads through: the program's, else its own.
  PictureFile::cPictureManager& Cache();

 protected:
  // A child view's notification to its parent (1 double click, 2 file or zoom changed).
  void NotifyParent(std::uint32_t code);
  void RepaintNow();
  // The failed-save message box: the file and why the last save of it failed.
  void ReportSaveFailure(const char16_t* path);

  cFolderFileList m_files;
  Container::cWideString m_currentPath;
  PictureFile::cPictureManager m_ownCache;
};
