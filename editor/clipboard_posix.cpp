#include "editor/clipboard.h"

// No system clipboard natively: nothing is put and nothing can be pasted.
std::uint32_t RegisterPrivateClipboardFormat() { return 0; }
bool PutPictureOnClipboard(const cMvCopyPicture&, bool, std::uint32_t) { return false; }
bool CopyPictureToSystemClipboard(const cMvCopyPicture&, bool, std::uint32_t) { return false; }
void RenderClipboardFormatsNow() {}
bool GetClipboardPictureInfo(cPoint&) { return false; }
bool GetClipboardPicture(cMvCopyPicture&) { return false; }
