/*
 * Connects the histogram and image information panels, the progress window of a multi-file open
 * and the About command to the main frame. InstallLeafDialogs places the two panels in their bars
 * and chains itself onto the document hooks, which then send each change to ShowComposite and
 * ShowImageInfo. The browser's functions fill the same two panels with a file instead. A flag for
 * each panel records which source filled it last, so the document is put back only where a file
 * had taken its place. The frame's bars have to exist before installation.
 */
#include "app/leaf_dialogs.h"

#include <windows.h>

#include <memory>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "dialogs/about_dialog.h"
#include "dialogs/histogram_dialog.h"
#include "dialogs/image_info_dialog.h"
#include "dialogs/progress_dialog.h"
#include "editor/doc.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/control_bar.h"
#include "toolkit/frames/dock_layout.h"

namespace {

// The progress of a multi-file open over the main window.
class cOpenProgress : public cAppOpenProgress {
 public:
  cOpenProgress(std::int32_t count, HWND owner) {
    m_dialog.maximum = count;
    // A constructor cannot return failure, so a dialog that was not created leaves the handle null
    // and Made reports it.
    if (!m_dialog.CreateModeless(IDD_PROGRESS, owner)) return;
    RECT box{}, area{};
    GetWindowRect(m_dialog.GetHandle(), &box);
    GetWindowRect(owner, &area);
    // Half of the summed edges minus the dialog's width centres it: an owner from 100 to 1100 and
    // a dialog 400 wide give (1200 - 400) / 2 = 400, so the dialog spans 400 to 800.
    SetWindowPos(m_dialog.GetHandle(), nullptr, (area.left + area.right - (box.right - box.left)) / 2,
                 (area.top + area.bottom - (box.bottom - box.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(m_dialog.GetHandle(), SW_SHOW);
    // Paints the dialog at once instead of leaving it blank until messages are next pumped.
    UpdateWindow(m_dialog.GetHandle());
  }
  ~cOpenProgress() override {
    if (m_dialog.GetHandle()) DestroyWindow(m_dialog.GetHandle());
  }
  bool Made() const { return m_dialog.GetHandle() != nullptr; }
  void SetPosition(std::int32_t position) override { m_dialog.progress.SetPos(position); }
  void SetText(const char16_t* text) override { m_dialog.SetMessage(text ? text : u""); }
  // Empties the message queue without waiting, so the dialog can repaint and take a click on its
  // button while the files are being opened.
  bool PumpAndCheckCancel() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The quit message was removed from the queue here, so it is posted again for the outer
        // message loop. The open counts as cancelled, and the loop must stop or it would fetch the
        // same message again.
        PostQuitMessage(int(message.wParam));
        m_dialog.cancelled = true;
        break;
      }
      if (!IsDialogMessageW(m_dialog.GetHandle(), &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return m_dialog.cancelled;
  }

 private:
  cProgressDialog m_dialog;
};

struct cLeafPanels {
  cHistogramDialog histogram;
  cImageInfoDialog imageInfo;
  // The browser's file, not the active document, fills the panel.
  bool histogramShowsFile = false;
  bool infoShowsFile = false;
};

// Created at the first call and never deleted, so no dialog destructor runs among the static ones
// at exit.
cLeafPanels& Panels() {
  static cLeafPanels* panels = new cLeafPanels;  // lives as long as the main window's children
  return *panels;
}

void ShowComposite(cMainFrame& frame, cMvDoc* document) {
  cHistogramWnd& wnd = Panels().histogram.Histogram();
  if (!wnd.GetHandle()) return;
  Panels().histogramShowsFile = false;
  // A hidden panel counts when it shows again, the composite of the document active then
  // (it is told of every change of that document meanwhile): a step through a folder's
  // photos does not wait for every pixel to be counted for a panel nobody sees.
  if (!IsWindowVisible(wnd.GetHandle())) {
    // The document passed in is deliberately not captured: it may be closed before the panel
    // shows, while the frame's active document is looked up at that time.
    wnd.SetPictureWhenShown([&frame]() -> const Painter::cPicture* {
      cMvDoc* active = frame.GetActiveDocument();
      return active ? &active->GetScene().composite : nullptr;
    });
    return;
  }
  wnd.SetPicture(document ? &document->GetScene().composite : nullptr);
}

void ShowDocumentInfo(cImageInfoTree& tree, cMvDoc* document) {
  if (!document) {
    // Two null pointers clear the panel; without a document there is neither a size nor a record.
    tree.SetPictureInfo(nullptr, nullptr);
    return;
  }
  const auto& scene = document->GetScene();
  // A local value handed over by address, valid only until this function returns.
  const cPoint size{scene.width, scene.height};
  tree.SetPictureInfo(&size, scene.exifInfo.get());
}

void ShowImageInfo(cMainFrame& frame, cMvDoc* document) {
  cImageInfoTree& tree = Panels().imageInfo.Tree();
  if (!tree.GetHandle()) return;
  Panels().infoShowsFile = false;
  // Clearing is done at once even in a hidden panel; only filling it from a document is put off.
  if (!document || IsWindowVisible(tree.GetHandle())) {
    ShowDocumentInfo(tree, document);
    return;
  }
  // Hidden, the tree is rebuilt when it shows, for the document active then.
  tree.SetPictureInfoWhenShown(
      [&frame](cImageInfoTree& shown) { ShowDocumentInfo(shown, frame.GetActiveDocument()); });
}

// A panel dialog as the bar's only child, filling it.
bool PlaceInBar(Window::cDialog& dialog, std::int32_t templateId, Window::cControlBar* bar) {
  if (!bar || !bar->GetHandle()) return false;
  // Both tests come before any change to the bar, so a false result leaves its style and layout as
  // they were.
  if (!dialog.CreateModeless(templateId, bar->GetHandle())) return false;
  bar->ModifyStyle(0, Window::kBarFillChild);
  ShowWindow(dialog.GetHandle(), SW_SHOW);
  bar->RecalcLayout();
  return true;
}

}  // namespace

void InstallLeafDialogs(cMainFrame& frame) {
  cLeafPanels& panels = Panels();
  // The icons and the callback are set before PlaceInBar creates the window, so they are ready for
  // whatever the dialog does during creation.
  panels.histogram.icons = &frame.GetIcons();
  panels.histogram.refreshCommandStates = [&frame] { frame.UpdateCommandUI(&frame); };
  PlaceInBar(panels.histogram, IDD_HISTOGRAM, frame.GetBar(ID_VIEW_HISTOGRAM));
  PlaceInBar(panels.imageInfo, IDD_IMAGE_INFO, frame.GetBar(ID_VIEW_HIERARCHY));

  cMainFrame::cDocumentPanels& hooks = cMainFrame::DocumentPanels();
  // The earlier hook is copied and called first, so handlers installed before this one keep
  // working.
  const auto composite = hooks.composite;
  hooks.composite = [composite, &frame](cMvDoc* document) {
    if (composite) composite(document);
    ShowComposite(frame, document);
  };
  const auto imageInfo = hooks.imageInfo;
  hooks.imageInfo = [imageInfo, &frame](cMvDoc* document) {
    if (imageInfo) imageInfo(document);
    ShowImageInfo(frame, document);
  };
  // A newly active document brings its own picture and record.
  const auto bind = hooks.bindPanels;
  hooks.bindPanels = [bind, &frame](cMvDoc* document) {
    if (bind) bind(document);
    // Runs for a null document too, which empties both panels. It also clears both file flags, so
    // a later ShowActiveDocument call does no work until the browser fills a panel again.
    ShowComposite(frame, document);
    ShowImageInfo(frame, document);
  };

  if (cMvApp* app = GetMvApp()) {
    app->GetDocuments().Hooks().openProgress = [&frame](std::int32_t count) -> std::unique_ptr<cAppOpenProgress> {
      auto progress = std::make_unique<cOpenProgress>(count, frame.GetHandle());
      // Gives null rather than a progress object with no window behind it.
      if (!progress->Made()) return nullptr;
      return progress;
    };
  }
  frame.GetCommands().Register(
      ID_APP_ABOUT,
      [&frame](std::uint32_t, std::uint32_t, Window::cWindow*) {
        RunAboutDialog(&frame);
        return true;
      },
      [](Window::cControlModifier& m) {
        m.Enable(true);
        return true;
      });
}

void ShowPictureInHistogram(const Painter::cPicture* picture, const Histogram::cHistogramCounts* counts) {
  cHistogramWnd& wnd = Panels().histogram.Histogram();
  if (!wnd.GetHandle()) return;
  Panels().histogramShowsFile = true;
  // Ready counts are used only together with a picture. Without a picture they are ignored and the
  // histogram is emptied, whatever counts came along.
  if (picture && counts)
    wnd.SetCounts(*counts);
  else
    wnd.SetPicture(picture);
}

void ShowCountsInHistogram(const Histogram::cHistogramCounts* counts) {
  cHistogramWnd& wnd = Panels().histogram.Histogram();
  if (!wnd.GetHandle()) return;
  // Set even when the counts are null: the empty histogram still belongs to the browsed file, and
  // the document has to be put back afterwards.
  Panels().histogramShowsFile = true;
  if (counts)
    wnd.SetCounts(*counts);
  else
    wnd.SetPicture(nullptr);
}

void ShowInfoInImageInfoPanel(const cPoint* size, const PictureFile::cExifInfo* record) {
  cImageInfoTree& tree = Panels().imageInfo.Tree();
  if (!tree.GetHandle()) return;
  Panels().infoShowsFile = true;
  tree.SetPictureInfo(size, record);
}

void ShowActiveDocumentInHistogram(cMainFrame& frame) {
  // The active document is looked up only when a file holds the panel; otherwise the panel already
  // has its document or will fetch it when shown.
  if (Panels().histogramShowsFile) ShowComposite(frame, frame.GetActiveDocument());
}

void ShowActiveDocumentInImageInfoPanel(cMainFrame& frame) {
  if (Panels().infoShowsFile) ShowImageInfo(frame, frame.GetActiveDocument());
}
