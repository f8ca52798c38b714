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
namespace PictureFile {
class cExifInfo;
}
struct cPoint;
void ShowPictureInHistogram(const Painter::cPicture* picture);
void ShowInfoInImageInfoPanel(const cPoint* size, const PictureFile::cExifInfo* record);
