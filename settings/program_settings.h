#pragma once
// The program's settings record: every option and remembered choice, created with its
// defaults at start-up, read once from the settings file and written back at exit.
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/save_settings.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace AS {
class cLanguage;
}

// The screen-capture options (the capture frame's record).
struct cCaptureSettings {
  bool checkedSaveFile = true;
  bool checkedCopyClipboard = true;
  bool checkedAssociatedProgram = true;
  Container::cWideString fileName{u"Tollivar"};  // not stored
  Container::cWideString saveFileFormat{u"png"};
  Container::cWideString saveFilePath;
  bool checkedSameFileName = false;
  std::int32_t associatedProgram = 0;
  Container::cWideString associatedProgramPath;
  Container::cWideString associatedProgramPathForUser;
  bool checkedAssistance = false;
  bool confirmSaving = false;
};

// One remembered list view: the full browser's, the browser's and the browse panels'.
struct cListViewState {
  std::int32_t viewMode = 0;
  std::int32_t reserved = 0;
  std::int32_t itemSize = 32;
  bool showImageFilesOnly = true;
  Container::cWideString folderPath;
};

// A bar arrangement of the main frame. The dock records belong to the docking layer,
// which is not part of the program yet: until it is, a layout keeps its "Docks" block
// as read so that saving writes it back unchanged.
struct cLayoutSettings {
  cPoint fullBrowserSplitPoint{300, 0};
  cPoint browseSplitPoint{0, 300};
  cPoint brushBrowserSplitPoint{300, 0};
  cPoint batchSplitPoint{0, 150};
  cPoint filterSplitPoint{0, 300};
  std::int32_t editToolRowCount = 2;
  cPoint toolAttrWidthForBrowseAndView{0, 0};
  cPoint toolAttrWidthForEdit{0, 0};
  cPoint toolAttrWidthForBatch{0, 0};
  Container::cWideString name;
  std::uint8_t flag = 0;  // not stored
  // The "Docks" block as read (a document whose root is that block); null when none.
  std::shared_ptr<AS::cLanguage> docks;
};

struct cProgramSettings {
  // Program
  bool useSystemDisplayLanguage = true;
  Container::cWideString displayLanguageFileName;
  std::int32_t initialScreen = 0;
  // View
  bool smoothing = false;  // run-time only, cleared by every load
  bool rulerShow = false;
  bool gridShow = false;
  std::uint32_t gridColor = 0xFFCCCCCC;
  std::uint32_t defaultGridColor = 0xFFCCCCCC;
  std::int32_t gridSizeNew = 100;
  std::int32_t gridDivision = 10;
  bool gridSnap = false;
  bool guideShow = true;
  std::uint32_t guideColor = 0xFFFFFF00;
  std::uint32_t defaultGuideColor = 0xFFFFFF00;
  bool guideSnap = false;
  bool viewMouseRelative = true;
  std::uint32_t outsideColor = 0xFF2E2E2E;
  std::uint32_t defaultOutsideColor = 0xFF2E2E2E;
  std::uint32_t thumbnailColor = 0xFF2E2E2E;
  std::uint32_t defaultThumbnailColor = 0xFF2E2E2E;
  bool thumbnailReverseColor = true;
  bool guideReverseColor = true;
  bool zoomWheel = false;
  bool filterUseLayerPreview = true;
  // Document
  bool openLastDocument = false;
  Container::cWideString lastDocument;
  std::uint64_t maxUndoLevel = 64;
  std::uint64_t undoMemoryLimit = 0x10000000;  // not stored
  std::uint64_t maxRecentFile = 16;
  // Slideshow
  bool softScale = false;
  std::uint32_t backgroundColor = 0xFF2E2E2E;
  std::uint32_t defaultBackgroundColor = 0xFF2E2E2E;
  bool slideMouseRelative = true;
  std::uint64_t toolBarOpacity = 200;
  bool toolBarAlwaysShow = true;
  cPoint toolBarPos{-1, -1};
  std::int32_t staticDuration = 300;
  std::int32_t transition = 0;
  std::int32_t transitionDuration = 200;
  bool loop = false;
  // MainFrame
  cRect rect{0, 0, 0, 0};
  std::int32_t showCmd = 1;
  cPoint thumbnailSize{32, 32};
  bool mdiMaximize = true;
  // Background
  std::int32_t gridSize = 8;
  std::uint32_t color1 = 0xFFFFFFFF;
  std::uint32_t color2 = 0xFFCCCCCC;
  std::uint32_t cropColor = 0xFF808080;
  std::uint8_t cropOpacity = 200;
  // Skin
  bool useSysColor = false;
  std::uint32_t face = 0xFFEAEAEA;
  std::uint32_t selectedBack = 0xFFA1BCD6;
  std::uint32_t caption = 0xFF4682B4;
  std::uint32_t controlLine = 0xFF0066CC;
  // Resize
  bool resizeKeepAspect = true;
  std::int32_t resizeWidthUnit = 0;
  std::int32_t resizeHeightUnit = 0;
  std::int32_t resizePixelsPerInch = 96;
  std::int32_t resizeResolutionUnit = 0;
  std::int32_t resizeSamplingFilter = 2;
  // Services: the maker's site and the sister site the help links go to
  // ("http(s)://host[:port]"); empty: those links are grey.
  Container::cWideString serviceSite;
  Container::cWideString serviceSisterSite;
  // The online services' servers ("http(s)://host[:port]"); empty: that service is off,
  // nothing connects and its commands are grey. The home page is the address the photo
  // upload names; the client id is the photo service's for the sign-in.
  Container::cWideString updateServer;
  Container::cWideString noticeServer;
  Container::cWideString homePage;
  Container::cWideString photoWebHost;
  Container::cWideString photoApiHost;
  Container::cWideString photoClientId;
  // Only where a deployment insists on a client secret: protected for the user (DPAPI),
  // as base64; empty: the public-client sign-in alone.
  Container::cWideString photoClientSecret;
  // NewImage
  bool newKeepAspect = false;
  std::uint32_t newBackground = 0xFFFFFFFF;
  cPoint newSize{1024, 768};
  std::int32_t newWidthUnit = 0;
  std::int32_t newHeightUnit = 0;
  std::int32_t newPixelsPerInch = 96;
  std::int32_t newResolutionUnit = 0;
  // CanvasSize
  bool canvasKeepAspect = false;
  std::int32_t canvasAnchorIndex = 4;
  // FullBrowser, Browse and the browse panels
  cListViewState fullBrowser;
  cListViewState browser;
  cListViewState browsePanels;
  // JPEGFormat, GIFFormat, PNGFormat, FormatOption and the Document block's last Save a
  // Copy path: one record shared by the option page, the format dialogs and every save
  // (its lastJpegQuality is the session's JPEG quality, not stored).
  cMvSaveSettings save;
  // QuickMask
  std::uint32_t indicateColor = 0x80FF0000;
  bool indicateSelectedAreas = false;
  // ScreenCapture
  cCaptureSettings capture;
  // Layouts
  cLayoutSettings layout7;
  cLayoutSettings tabletLayout;
  std::vector<std::unique_ptr<cLayoutSettings>> layouts;
  std::vector<std::unique_ptr<cLayoutSettings>> tabletLayouts;
  // Tool
  std::int32_t toolId = 33275;  // ID_TOOL_REGION
  // Option
  std::int64_t currentPage = 0;
  std::int64_t currentLayout = -1;
};

// Removes one named layout of a list (the layout manager's delete); false when absent.
bool DeleteNamedLayout(std::vector<std::unique_ptr<cLayoutSettings>>& list, const cLayoutSettings* layout);
