#pragma once
// The system clipboard's pictures and the application's internal clipboard of
// copied objects and styles.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/object.h"
#include "editor/clipboard_blocks.h"
#include "document/styles/style.h"

// What Copy put aside inside the program: kind 0 empty, 2 objects, 5 styles.
class cInternalClipboard {
 public:
  static constexpr std::int32_t kEmpty = 0;
  static constexpr std::int32_t kObjects = 2;
  static constexpr std::int32_t kStyles = 5;
  ~cInternalClipboard() { Clear(); }
  // Deletes the objects and the style's items; the kind becomes 0.
  void Clear();

  std::int32_t kind = kEmpty;
  std::vector<std::unique_ptr<Morlaven::cMvObject>> objects;  // tree order
  Style::cStyle style;
};

// A copy of the internal clipboard's style (Paste Style).
Style::cStyle& GetClipboardStyleList(const cInternalClipboard& clipboard, Style::cStyle& out);

// Registers "Morlaven Clip" once; answers its format number (0 natively).
std::uint32_t RegisterPrivateClipboardFormat();

// On a clipboard the caller opened and emptied: CF_DIB of the picture over the
// opaque background colour, CF_DIBV5 with alpha, and the private block. True
// when the private block was set.
bool PutPictureOnClipboard(const cMvCopyPicture& copy, bool objects, std::uint32_t backgroundColor);
// Opens, empties, puts the picture (when it has pixels) and closes. False when
// the clipboard could not be opened or the picture not put. The three formats
// are rendered when a reader first asks for each (the copy's picture is kept,
// shared, until then), so a copy adds no picture of its own.
bool CopyPictureToSystemClipboard(const cMvCopyPicture& copy, bool objects, std::uint32_t backgroundColor);
// Renders the formats still left to render, so they outlive the program, and ends the
// clipboard owner: at exit only, after which the program puts nothing more on the clipboard.
void RenderClipboardFormatsNow();
// A picture that can be pasted (a private block without the objects flag, a
// DIB that decodes, or a bitmap) and its size.
bool GetClipboardPictureInfo(cPoint& size);
// The best picture on the clipboard with its placement (0, 0 but from the
// private block). False when there is none or it is refused.
bool GetClipboardPicture(cMvCopyPicture& out);
