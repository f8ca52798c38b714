#pragma once
// The leaf dialogs reach the main window: the histogram and image information
// panels follow the active document, several files open with a progress
// dialog, and Help > About shows the About dialog.
class cMainFrame;

void InstallLeafDialogs(cMainFrame& frame);

// The browser's current file: the histogram shows its picture, the information panel its
// size and record (null: cleared).
namespace Painter {
class cPicture;
}
namespace Histogram {
class cHistogramCounts;
}
namespace PictureFile {
class cExifInfo;
}
struct cPoint;
// Counts given are the picture's, made already (null: counted here).
void ShowPictureInHistogram(const Painter::cPicture* picture, const Histogram::cHistogramCounts* counts = nullptr);
// Counts made already for a browsed file (null: an empty histogram while they are made).
void ShowCountsInHistogram(const Histogram::cHistogramCounts* counts);
void ShowInfoInImageInfoPanel(const cPoint* size, const PictureFile::cExifInfo* record);
// The active document takes the panel back where the browser's file took its place;
// a panel that kept the document is not counted or filled again.
void ShowActiveDocumentInHistogram(cMainFrame& frame);
void ShowActiveDocumentInImageInfoPanel(cMainFrame& frame);
