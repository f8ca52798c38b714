// The application's own commands: new pictures (with and without the dialog, from
// the clipboard, from scanner pages), the batch project, the photo upload, the help
// links, the about and option dialogs, the update notice and the Exif software tag.
#include <windows.h>

#include <shellapi.h>

#include "app/app_commands.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mv_app.h"
#include "app/online_services.h"
#include "app/photo_upload.h"
#include "dialogs/about_dialog.h"
#include "dialogs/about_texts.h"
#include "document/picture_object.h"
#include "editor/clipboard.h"
#include "editor/clipboard_blocks.h"
#include "editor/doc.h"
#include "editor/image_new_dialog.h"
#include "editor/scene_frame.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/bmp_file.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "settings/app_commands_model.h"
#include "settings/program_settings.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/ui_text.h"

namespace {

constexpr std::uint32_t kAllViews = 0xFFFFFFFFu;
constexpr std::uint32_t kAlphaFormatBit = 0x10000;

// An id without text gives an empty string instead of null, so callers can take c_str() or join
// the result without a check.
std::u16string Text(std::int32_t id) {
  const char16_t* text = GetUIText(id);
  return text ? std::u16string(text) : std::u16string();
}

// An empty format falls back to the bare number: n = 3 then gives "3".
std::u16string Format(const std::u16string& format, std::int32_t n) {
  Container::cWideString out;
  out.Format(format.empty() ? u"%d" : format.c_str(), int(n));
  return out.c_str();
}

// Splits the file version into its four 16-bit parts, high word first: an MS value of 0x00020005
// gives 2 and 5. The resource module is asked first and the executable only if that fails. On
// false the array is left unset, so the result must be checked before reading it.
bool ReadVersion(std::int32_t version[4]) {
  cMvApp* app = GetMvApp();
  if (!app) return false;
  tagVS_FIXEDFILEINFO info{};
  if (!app->GetResourceModule().GetVersionInfo(info) && !app->GetExecutableModule().GetVersionInfo(info)) return false;
  version[0] = HIWORD(info.dwFileVersionMS);
  version[1] = LOWORD(info.dwFileVersionMS);
  version[2] = HIWORD(info.dwFileVersionLS);
  version[3] = LOWORD(info.dwFileVersionLS);
  return true;
}

// The frame's window text: the title's first 20 units.
void TitleFrame(cMvSceneFrame* frame, const cMvDoc& document) {
  // Callers pass null when there is no main window or no frame was opened.
  if (!frame || !frame->GetHandle()) return;
  const std::u16string title = AppCommands::FrameTitle(document.GetTitle().c_str());
  SetWindowTextW(frame->GetHandle(), AsWchar(title.c_str()));
}

std::intptr_t ShellOpen(const std::u16string& target) {
  // A filled seam replaces the shell call entirely. Both paths give a result on the same scale, so
  // callers can test either one against 32.
  if (AppCommandSeams().shellOpen) return AppCommandSeams().shellOpen(target);
  return std::intptr_t(ShellExecuteW(nullptr, L"open", AsWchar(target.c_str()), nullptr, nullptr, SW_SHOWNORMAL));
}

}  // namespace

cAppCommandSeams& AppCommandSeams() {
  // Built on the first call, so a subsystem can fill its seam at any point of the start-up, and
  // everyone shares this one instance.
  static cAppCommandSeams seams;
  return seams;
}

// ---------------------------------------------------------------- new pictures

void cMvApp::NewEmptyPicture() {
  // Raised before the name is made: a counter at 0 gives a name ending in 1.
  ++m_untitledCounter;
  Container::cWideString name;
  name.Format(u"%s %d", Text(IDS_UNTITLE).c_str(), int(m_untitledCounter));
  NewPicture(name);
}

void cMvApp::NewPictureWithDialog() {
  cProgramSettings& s = GetSettings();
  const std::u16string untitled = Text(IDS_UNTITLE);
  cImageNewDialog dialog;
  dialog.name = AppCommands::ProposedPictureName(untitled, m_untitledCounter);
  dialog.width = s.newSize.x;
  dialog.height = s.newSize.y;
  dialog.ppi = s.newPixelsPerInch;
  dialog.keepAspect = s.newKeepAspect ? 1 : 0;
  dialog.background = s.newBackground;
  dialog.resolutionUnit = s.newResolutionUnit;
  cPoint clip;
  // A picture on the clipboard overrides the remembered size, so that it would fit the new picture
  // exactly. The remaining fields keep the remembered values.
  if (GetClipboardPictureInfo(clip) && clip.x > 0 && clip.y > 0) {
    dialog.width = clip.x;
    dialog.height = clip.y;
  }
  // A cancel leaves here, before any remembered setting is changed.
  if (dialog.DoModal(IDD_IMAGE_NEW, g_mainFrame) != IDOK) return;
  // These must be stored before NewPicture is called: it takes only the name as a parameter and
  // reads size, resolution and background back from the settings.
  s.newSize = cPoint{dialog.width, dialog.height};
  s.newKeepAspect = dialog.keepAspect != 0;
  s.newBackground = dialog.background;
  s.newPixelsPerInch = dialog.ppi;
  s.newResolutionUnit = dialog.resolutionUnit;
  const std::u16string name = AppCommands::ResolvePictureName(dialog.name, untitled, m_untitledCounter);
  NewPicture(Container::cWideString(name.c_str()));
}

// Makes a document with a single layer from the stored new-picture settings. The layer is filled,
// put into the scene and rendered before a frame is opened on it, and the views are refreshed
// last.
void cMvApp::NewPicture(const Container::cWideString& name) {
  const cProgramSettings& s = GetSettings();
  cMvDoc* document = CreateEmptyDocument(s.newSize);
  if (!document) {
    MessageBoxW(g_mainFrame ? g_mainFrame->GetHandle() : nullptr, AsWchar(Text(IDS_FAILED_TO_CREATE_THE_NEW_IMAGE).c_str()),
                AsWchar(GetProductKeyName().c_str()), MB_OK | MB_ICONERROR);
    return;
  }
  document->SetTitle(name.c_str());
  Morlaven::cMvScene& scene = document->GetScene();
  scene.resolution = s.newPixelsPerInch;
  const std::uint32_t color = s.newBackground;
  std::unique_ptr<Morlaven::cMvImage> layer;
  // The background color decides the kind of layer: a background with a fixed name, or an ordinary
  // image layer whose name carries a number.
  if (AppCommands::LayerFor(color) == AppCommands::NewLayer::Background) {
    layer = std::make_unique<Morlaven::cMvBackground>();
    layer->name.Assign(Text(IDS_BACKGROUND).c_str());
  } else {
    layer = std::make_unique<Morlaven::cMvImage>();
    // Counted with the new layer as the sample (it is not in the scene yet).
    layer->name.Assign(Format(Text(IDS_TMP_IMAGE), std::int32_t(scene.CountObjects(layer.get()))).c_str());
  }
  // Short-circuit order matters: Fill runs only once Create32 has made the pixels. When the color
  // asks for no pixels, the layer still joins the scene, just without a picture.
  if (AppCommands::LayerHasPixels(color) && s.newSize.x > 0 && s.newSize.y > 0 &&
      layer->picture.Create32(s.newSize.x, s.newSize.y))
    layer->picture.Fill(color);
  layer->parent = &scene.root;
  layer->UpdateMatrix();
  // The move below empties the unique_ptr and gives the layer to the scene, so the plain pointer
  // is kept for the selection.
  Morlaven::cMvObject* raw = layer.get();
  scene.root.AddChild(std::move(layer));
  scene.Render();
  document->AddToSelection(raw);
  cMvSceneFrame* frame = g_mainFrame ? g_mainFrame->OpenEditingFrame(*document) : nullptr;
  TitleFrame(frame, *document);
  // A new picture is there to be edited, so the batch tool gives way to the selection tool.
  if (g_mainFrame && g_mainFrame->GetCurrentToolId() == ID_BATCH_PROCESS) g_mainFrame->SelectTool(ID_TOOL_SELECT);
  document->UpdateAllViews(nullptr, kAllViews, nullptr);
}

void cMvApp::NewDocumentFromClipboard() {
  cMvCopyPicture copy;
  // The size is checked as well as the result, so an empty picture ends with the status text and
  // no document is made.
  if (!GetClipboardPicture(copy) || copy.picture.width <= 0 || copy.picture.height <= 0) {
    if (g_mainFrame) g_mainFrame->SetStatusText(GetUIText(IDS_NO_CLIPBOARD_IMAGE));
    return;
  }
  const cPoint size{copy.picture.width, copy.picture.height};
  cMvDoc* document = CreateEmptyDocument(size);
  if (!document) return;
  auto image = std::make_unique<Morlaven::cMvImage>();
  image->name.Assign(Text(IDS_CLIPBOARD).c_str());
  // The document already exists at this point, so a failed allocation or copy has to close it
  // again; otherwise an empty one would stay behind.
  if (!image->picture.Create32(size.x, size.y) || !image->picture.CopyPixels(copy.picture)) {
    CloseDocument(document);
    return;
  }
  image->parent = &document->GetScene().root;
  image->UpdateMatrix();
  Morlaven::cMvObject* raw = image.get();
  document->GetScene().root.AddChild(std::move(image));
  document->GetScene().Render();
  document->AddToSelection(raw);
  // The picture has no file behind it, so the document starts out as modified.
  document->SetModified(true);
  Container::cWideString title;
  title.Format(u"%s %d", Text(IDS_CLIPBOARD).c_str(), int(m_untitledCounter + 1));
  // The counter is the one the untitled pictures use, so numbers run on across both: with the
  // counter at 2 this title ends in 3 and the next new picture gets 4.
  ++m_untitledCounter;
  document->SetTitle(title.c_str());
  cMvSceneFrame* frame = g_mainFrame ? g_mainFrame->OpenEditingFrame(*document) : nullptr;
  TitleFrame(frame, *document);
  document->UpdateAllViews(nullptr, kAllViews, nullptr);
}

std::int32_t cMvApp::AcquireFromScannerOrCamera() {
  std::vector<std::vector<std::uint8_t>> pages;
  // An empty seam and a transfer without pages both end here with 0.
  if (!AppCommandSeams().acquirePages || !AppCommandSeams().acquirePages(pages)) return 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Painter::cPicture picture;
    PictureFile::cBitmapFile reader;
    // Pages stand on their own: one that can't be read, or whose document or layer can't be made,
    // is skipped and the loop goes on with the next.
    if (pages[i].empty() || !reader.LoadFromMemory(picture, pages[i].data(), pages[i].size())) continue;
    const cPoint size{picture.width, picture.height};
    cMvDoc* document = CreateEmptyDocument(size);
    if (!document) continue;
    std::unique_ptr<Morlaven::cMvImage> layer;
    // A page with the alpha bit in its format becomes an ordinary image layer; one without it
    // becomes a background.
    if (static_cast<std::uint32_t>(picture.format) & kAlphaFormatBit)
      layer = std::make_unique<Morlaven::cMvImage>();
    else
      layer = std::make_unique<Morlaven::cMvBackground>();
    layer->name.Assign(Text(IDS_BACKGROUND).c_str());
    if (!layer->picture.Create32(size.x, size.y) || !layer->picture.CopyPixels(picture)) {
      CloseDocument(document);
      continue;
    }
    // The number is the page's zero-based index, so a skipped page leaves a gap: if page 1 of
    // three fails, the titles carry 0 and 2.
    document->SetTitle(Format(Text(IDS_TMP_IMAGE), std::int32_t(i)).c_str());
    layer->parent = &document->GetScene().root;
    layer->UpdateMatrix();
    Morlaven::cMvObject* raw = layer.get();
    document->GetScene().root.AddChild(std::move(layer));
    document->Select(raw, false, false);
    document->GetScene().Render();
    cMvSceneFrame* frame = g_mainFrame ? g_mainFrame->OpenEditingFrame(*document) : nullptr;
    // Without a frame the user could neither see nor close the document, so it is removed again.
    if (!frame) {
      CloseDocument(document);
      continue;
    }
    TitleFrame(frame, *document);
    document->UpdateAllViews(nullptr, kAllViews, nullptr);
  }
  return std::int32_t(pages.size());
}

void cMvApp::OpenBatchFiles() {
  if (!AppCommandSeams().openBatchProject) return;
  // The text table separates the filter's parts with '|', because a zero would end the string
  // there. The file dialog expects zeros between them, so they are swapped in this local copy.
  std::u16string filter = Text(IDS_BATCH_FILE_FILTER);
  for (char16_t& c : filter)
    if (c == u'|') c = 0;
  // The flags are those of the picture open dialog without OFN_ALLOWMULTISELECT, so the path read
  // below is that of a single project.
  Window::cFileDialog dialog(true, u"", u"batch", nullptr, 0x880006, filter.c_str(), 1);
  if (dialog.DoModal(g_mainFrame) != IDOK) return;
  AppCommandSeams().openBatchProject(dialog.GetPath());
}

void cMvApp::StartPhotoUpload() {
  // The same two conditions the menu state tests, repeated for calls that come another way.
  if (!AppCommandSeams().uploadPhoto || !PhotoUploadConfigured(GetSettings())) return;
  // The picture as it is now, written as the upload file; without a document, the file
  // selected in the browser as it is on disk.
  std::u16string path;
  // If a document is active but its upload file can't be prepared, nothing is uploaded: the
  // browser's selection stands in only when no document is active.
  if (PreparePhotoUploadFile(*this, path)) {
    AppCommandSeams().uploadPhoto(path);
  } else if (!(g_mainFrame && g_mainFrame->GetActiveDocument()) && AppCommandSeams().browsedFile) {
    path = AppCommandSeams().browsedFile();
    if (!path.empty()) AppCommandSeams().uploadPhoto(path);
  }
}

void cMvApp::ShowAboutDialog() { RunAboutDialog(g_mainFrame); }

void cMvApp::ShowOptionDialog() {
  if (AppCommandSeams().optionDialog) AppCommandSeams().optionDialog();
}

// ---------------------------------------------------------------- links and the update notice

std::string cMvApp::WebLinkAddress(std::int32_t link) const {
  // Collects the values an address can contain and leaves the assembly to WebAddress. An empty
  // result means the link has no address; OpenWebLink and HasWebLink both rely on that.
  AppCommands::cLinkValues v;
  const cProgramSettings& s = const_cast<cMvApp*>(this)->GetSettings();
  v.site = s.serviceSite.c_str();
  v.sisterSite = s.serviceSisterSite.c_str();
  v.name = const_cast<cMvApp*>(this)->GetProductKeyName().c_str();
  v.version = AppCommands::LinkVersionText(const_cast<cMvApp*>(this)->GetVersionText().c_str());
  v.languageTag = Text(IDS_LANG_TAG);
  v.locale = GetUserDefaultLCID();
  return AppCommands::WebAddress(AppCommands::WebLink(link), v);
}

bool cMvApp::OpenWebLink(std::int32_t link) {
  // The guide is looked for beside the executable first, and the web address is the fallback.
  if (link == std::int32_t(AppCommands::WebLink::QuickStartGuide)) {
    Container::cWideString local;
    local.Format(u"%s\\Docs\\QuickStartGuide\\index.html", GetExecutableFolder().c_str());
    if (GetFileAttributesW(AsWchar(local.c_str())) != INVALID_FILE_ATTRIBUTES) {
      const std::intptr_t result = ShellOpen(local.c_str());
      // Only "file not found" (2) goes on to the web address. A result of 5 returns false at once,
      // and 42 returns true.
      if (result != ERROR_FILE_NOT_FOUND) return result > 32;
    }
  }
  const std::string address = WebLinkAddress(link);
  if (address.empty()) return false;
  // The address is plain ASCII: every value in it is percent-encoded.
  std::u16string wide(address.begin(), address.end());
  return ShellOpen(wide) > 32;
}

bool cMvApp::HasWebLink(std::int32_t link) const {
  // The guide may exist as a local file even without a web address, so this answer doesn't settle
  // it; the menu state in InstallAppCommands checks the disk as well.
  if (link == std::int32_t(AppCommands::WebLink::QuickStartGuide)) return true;
  return !WebLinkAddress(link).empty();
}

void cMvApp::OnUpdateAvailable() {
  if (g_mainFrame) g_mainFrame->AddNewVersionMenu();
  // Asked to stop and given a moment; a thread still running is left to end by itself
  // (with its record) rather than cut off while it may hold a lock.
  if (m_updateThread && m_updateThread->HasThread()) StopUpdateCheckThread(m_updateThread, 100);
  // The version the ended check found is kept, so later starts the same day announce it.
  if (!m_updateThread || !m_updateThread->HasThread()) {
    // Reached only when no thread is running any more, so the result is final when it is taken. If
    // the thread outlasts the wait above, the stored version stays as it was.
    const std::u16string found = TakeFoundUpdateVersion();
    if (!found.empty()) {
      ParseVersionText(found.c_str(), m_store->update.version);
      m_store->update.isPossibleToUpdate = true;
    }
  }
}

bool cMvApp::StampExifSoftwareTag(PictureFile::cExifInfo& record) {
  std::int32_t version[4];
  const bool known = ReadVersion(version);
  // An unreadable version is passed on as null, so the unset array is never read.
  return AppCommands::StampExifSoftwareTag(record, known ? version : nullptr);
}

// ---------------------------------------------------------------- installation

void InstallAppCommands(cMvApp& app, cMainFrame& frame) {
  using W = Window::cWindow;
  using M = Window::cControlModifier;
  // Commands go into two tables, the application's here and the frame's further down. The handlers
  // hold app and frame by reference, so both objects must outlive the tables' use of them.
  cCommandTable& commands = app.GetCommands();
  auto always = [](M& m) { return StateEnabled(m); };
  commands.Register({ID_FILE_NEW, ID_HOME_FILE_NEW}, [&app](std::uint32_t, std::uint32_t, W*) {
    app.NewPictureWithDialog();
    return true;
  }, always);
  commands.Register(ID_FILE_OPEN_CLIPBOARD, [&app](std::uint32_t, std::uint32_t, W*) {
    app.NewDocumentFromClipboard();
    return true;
  }, [](M& m) {
    // Windows derives CF_BITMAP from other bitmap formats, so a picture placed only as CF_DIB
    // enables the command too. The check doesn't need the clipboard opened.
    m.Enable(IsClipboardFormatAvailable(CF_BITMAP) != FALSE);
    return true;
  });
  // The outside services: grey until their subsystem fills the seam.
  commands.Register(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA, [&app](std::uint32_t, std::uint32_t, W*) {
    app.AcquireFromScannerOrCamera();
    return true;
  }, [](M& m) {
    // The seam is tested at every state query, not once here, so a subsystem may fill it after
    // this function has run.
    m.Enable(bool(AppCommandSeams().acquirePages));
    return true;
  });
  commands.Register(ID_BATCH_FILE_OPEN, [&app](std::uint32_t, std::uint32_t, W*) {
    app.OpenBatchFiles();
    return true;
  }, [](M& m) {
    m.Enable(bool(AppCommandSeams().openBatchProject));
    return true;
  });
  commands.Register(ID_UPLOAD_FACEBOOK, [&app](std::uint32_t, std::uint32_t, W*) {
    app.StartPhotoUpload();
    return true;
  }, [&app, &frame](M& m) {
    // Follows the choice in StartPhotoUpload: the browser counts only while no document is active.
    // The seam is tested before it is called, since calling an empty std::function throws.
    const bool browsed = !frame.GetActiveDocument() && AppCommandSeams().browsedFile &&
                         !AppCommandSeams().browsedFile().empty();
    m.Enable(bool(AppCommandSeams().uploadPhoto) && PhotoUploadConfigured(app.GetSettings()) &&
             (frame.GetActiveDocument() || browsed));
    return true;
  });
  commands.Register(cMvApp::kUpdateAvailableCommand, [&app](std::uint32_t, std::uint32_t, W*) {
    app.OnUpdateAvailable();
    return true;
  }, nullptr);

  // The frame answers these states itself; what they do lives here.
  cCommandTable& own = frame.GetCommands();
  own.Register(ID_TOOL_OPTIONS, [&app](std::uint32_t, std::uint32_t, W*) {
    app.ShowOptionDialog();
    return true;
  }, [](M& m) {
    m.Enable(bool(AppCommandSeams().optionDialog));
    return true;
  });
  own.Register(ID_WINDOW_EDIT, [&app, &frame](std::uint32_t, std::uint32_t, W*) {
    // Returns to the last used editing frame; with none open, a new untitled picture is made so
    // there is something to edit.
    if (cMvSceneFrame* last = frame.GetLastSceneFrame())
      frame.ActivateChild(last);
    else
      app.NewEmptyPicture();
    return true;
  }, nullptr);
  using L = AppCommands::WebLink;
  // Maps menu ids to links. Several ids may share one link, as the manual and help entries do, and
  // a new link entry needs only a row here.
  const struct {
    std::uint32_t id;
    L link;
  } links[] = {{ID_ONLINE_MANUAL, L::OnlineManual},          {ID_HELP, L::OnlineManual},
               {ID_QUICK_START_GUIDE, L::QuickStartGuide},   {ID_HELP_SUPPORT, L::Support},
               {ID_HELP_DESIGN_CENTER, L::DesignCenter},     {ID_HELP_BREVANTA_BROWSER, L::SisterSite},
               {ID_HELP_VISIT_PRODUCT_HOMEPAGE, L::ProductHome}, {ID_HELP_UPDATES, L::Updates}};
  for (const auto& row : links) {
    // Copied out of the row because the handlers capture it by value: they run long after this
    // local table is gone.
    const std::int32_t link = std::int32_t(row.link);
    own.Register(row.id, [&app, link](std::uint32_t, std::uint32_t, W*) {
      app.OpenWebLink(link);
      return true;
    }, [&app, link](M& m) {
      bool can = app.HasWebLink(link);
      // HasWebLink says true for the guide in any case. With no web address left to fall back on,
      // the entry is enabled only if the local page is on disk.
      if (link == std::int32_t(L::QuickStartGuide) && app.WebLinkAddress(link).empty()) {
        Container::cWideString local;
        local.Format(u"%s\\Docs\\QuickStartGuide\\index.html", app.GetExecutableFolder().c_str());
        can = GetFileAttributesW(AsWchar(local.c_str())) != INVALID_FILE_ATTRIBUTES;
      }
      m.Enable(can);
      return true;
    });
  }
  // The about dialog's buttons and product link.
  cAboutWebLinks& about = AboutWebLinks();
  // Both are cleared first, so a repeated installation can't keep a handler whose address has
  // since gone. Unlike the menu states, these two are decided once, with the settings as they are
  // now.
  about.openUpdatesPage = nullptr;
  about.openSupportPage = nullptr;
  if (app.HasWebLink(std::int32_t(L::Updates)))
    about.openUpdatesPage = [&app] { app.OpenWebLink(std::int32_t(L::Updates)); };
  if (app.HasWebLink(std::int32_t(L::Support)))
    about.openSupportPage = [&app] { app.OpenWebLink(std::int32_t(L::Support)); };
  // Worked out at each call, so a changed site setting shows without a new installation.
  about.webAddress = [&app]() -> std::u16string {
    const std::string origin = AppCommands::SiteOrigin(app.GetSettings().serviceSite.c_str());
    return std::u16string(origin.begin(), origin.end());
  };

  // The documents' hooks and the hosts' parts that reach the menus.
  app.GetDocuments().Hooks().recentFilesChanged = [&frame] { frame.RefillRecentFileMenu(); };
  // The hook reports later changes only; this first call puts the entries already in the list into
  // the menu.
  frame.RefillRecentFileMenu();
}
