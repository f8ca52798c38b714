/*
 * Keeps the one registered host pointer and supplies two of the host's defaults: the program's
 * rotation dialog and a plain picture-file factory built on first use.
 */
#include "editor/doc_host.h"

#include "editor/image_rotation_dialog.h"
#include "fileformats/pictures/picture_file.h"

namespace {
cMvDocHost* g_host = nullptr;
}

void SetDocHost(cMvDocHost* host) { g_host = host; }
cMvDocHost* GetDocHost() { return g_host; }

bool cMvDocHost::AskRotation(float& angle, bool& right) { return RunImageRotationDialog(angle, right, nullptr); }

PictureFile::cPictureFileFactory& cMvDocHost::GetPictureFileFactory() {
  static PictureFile::cPictureFileFactory factory;
  return factory;
}
