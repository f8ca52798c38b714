#pragma once
// The full-screen slide show: the pictures of one folder on the whole monitor nearest
// the main window, stepped by hand or on timer 100 ("StaticDuration" x 10 ms), with
// cross-fades on timer 101 when "Transition" asks, a floating tool bar, a navigator,
// a context menu (menu 146) and the viewer's keys. It runs a nested message loop while
// the main window is disabled; Esc, Exit, Edit, a double click or a close request end
// it. Win32 only; the decisions are in slide_show_model.h.
#include <cstdint>
#include <functional>
#include <vector>

#include "browser/viewer/picture_view.h"
#include "browser/viewer/slide_show_model.h"
#include "browser/viewer/slide_show_tool_bar.h"
#include "browser/viewer/thumbnail_dialog.h"
#include "toolkit/core/accelerator_table.h"
#include "resources/resource_ids.h"

class cSlideShowWindow : public cMvPictureView, private SlideShow::cPlayerHost {
 public:
  static constexpr std::int32_t kMenuId = 146;
  static constexpr std::int32_t kOptionPage = IDD_OPTION_SLIDESHOW;

  cSlideShowWindow();
  ~cSlideShowWindow() override;

  // "MvSlideShowView"; the atom, or 0 when it cannot be registered.
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvSlideShowView"; }

  // The show's window over the whole monitor nearest the owner, owned by it; false
  // (no window) when nothing can be shown from the start path.
  bool CreateShow(const Container::cWideString& startPath, Window::cWindow* owner);
  // Disables the owner and handles messages until the show ends.
  void RunModalLoop();

  void Play() { m_player.Play(); }
  void Stop() { m_player.Stop(); }
  void TogglePlay() { m_player.TogglePlay(); }
  void ToggleNavigator();
  void ShowOptions();
  // Stops and ends the loop.
  void Exit();

  bool OnZoomCommand(std::int32_t command) override;
  void RenderRect(const cRect& rect) override;
  void FitZoom(bool keepAnchor) override;

  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnClose() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnSetFocus(cWindow* previous) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  bool OnPaint() override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;

  SlideShow::cSlideShowPlayer& GetPlayer() { return m_player; }
  cSlideShowToolBar& GetToolBar() { return m_toolBar; }
  cThumbnailDialog& GetNavigator() { return m_navigator; }
  // The file Edit (1184) asked to open once the show has ended; empty otherwise.
  const Container::cWideString& GetEditPath() const { return m_editPath; }
  // Why the start path gave no picture (None when it did, or was never tried).
  PictureFile::PictureError GetStartError() const { return m_startError; }
  bool IsEnding() const { return m_ending; }
  Painter::cPicture& CurrentPicture() override { return m_picture; }
  // The clock of the fades (GetTickCount when empty).
  std::function<std::uint32_t()> clock;

 private:
  // cPlayerHost
  void StartTimer(std::uint32_t id, std::uint32_t milliseconds) override;
  void KillTimer(std::uint32_t id) override;
  std::uint32_t Now() override;
  bool StepNext() override;
  bool IsInputHeld() override;
  void PlayStateChanged(bool playing) override;
  void RepaintView() override;
  Window::cPlacement CurrentPlacement() override;

  void PlaceToolBarAndNavigator();
  // The tool bar and navigator above the show again: Wine lets an owner that takes the
  // focus (a tool bar click hands it back) cover the windows it owns.
  void RaiseToolWindows();
  void CreateNavigator();
  void UpdateToolBarStates();
  void EndLoop();

  Container::cWideString m_startPath;
  PictureFile::PictureError m_startError = PictureFile::PictureError::None;
  cAcceleratorTable m_shortcuts;
  cThumbnailDialog m_navigator;
  cRect m_navigatorFrame;
  SlideShow::cSlideShowPlayer m_player{*this};
  cSlideShowToolBar m_toolBar;
  Container::cWideString m_editPath;
  // While a menu, dialog or question of the show is up, the show stands: the first tick
  // after it has gone steps on (as after a drag).
  struct cHoldWhileUp {
    explicit cHoldWhileUp(std::int32_t& up) : count(up) { ++count; }
    ~cHoldWhileUp() { --count; }
    std::int32_t& count;
  };
  std::int32_t m_windowsUp = 0;
  bool m_loopRunning = false;
  bool m_ending = false;  // the loop ends once it sees this
};

// The show whose loop runs (the innermost); null when none.
cSlideShowWindow* RunningSlideShow();

// Creates the show from the path, runs it and destroys it; the last shown file, or
// the start path when the show could not start. The main window is the owner.
Container::cWideString RunSlideShowWindow(const Container::cWideString& startPath);
