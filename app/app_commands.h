#pragma once
// The application commands' outside services, behind seams the subsystems that
// bring them fill (an empty seam keeps its command grey): scanner and camera pages,
// the batch project and the photo upload, the option dialog, and the shell that opens
// web addresses (tests put a recorder there).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cMainFrame;
class cMvApp;

struct cAppCommandSeams {
  // The pages of one scanner or camera transfer, each a packed BMP in memory; false
  // when no page came (the device choice or the transfer failed or was cancelled).
  std::function<bool(std::vector<std::vector<std::uint8_t>>& pages)> acquirePages;
  // Opens a batch project file in the batch panel.
  std::function<bool(const std::u16string& path)> openBatchProject;
  // Uploads a picture file; false when it did not start.
  std::function<bool(const std::u16string& path)> uploadPhoto;
  // The picture file selected in the active browser window; empty when the browser is not
  // active or no file is selected.
  std::function<std::u16string()> browsedFile;
  // The option dialog, modal over the main window.
  std::function<void()> optionDialog;
  // Opens an address (or a local file) with the shell's "open" verb; the shell's
  // result (above 32: success).
  std::function<std::intptr_t(const std::u16string& target)> shellOpen;
};
cAppCommandSeams& AppCommandSeams();

// Registers the application's commands and states and the hosts' hooks they fill
// (recent files, blend marks, Exif stamp, zoom box).
void InstallAppCommands(cMvApp& app, cMainFrame& frame);
