#pragma once
// What the make-clip, make-brush and make-frame dialogs do apart from their windows:
// the clip document made from selected objects, the proposed clip names and the name
// rules, the picture brush made from a picture and the frame name test.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/image_brush.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace Morlaven {
class cMvObject;
}

// The union of the objects' bounds with their styles, leaving out empty rectangles.
cRect ClipBounds(const std::vector<Morlaven::cMvObject*>& objects);

enum class ClipResult : std::int32_t {
  kWritten = 0,
  kEmpty,        // no visible bounds: nothing written
  kNoCanvas,     // the canvas could not be made: nothing written
  kWriteFailed,  // the write failed; a file already there is left as it was
};

// Writes clones of the objects, in their order, as a native document as large as their
// union with the objects placed as they lay within it.
ClipResult MakeClip(const char16_t* path, const std::vector<Morlaven::cMvObject*>& objects);
inline bool MakeClipFromSelection(const char16_t* path, const std::vector<Morlaven::cMvObject*>& objects) {
  return MakeClip(path, objects) == ClipResult::kWritten;
}

// The process's next proposed clip name, "My Clip %d", starting at 1 with every process.
Container::cWideString NextClipName();
// Back to 1 (tests).
void ResetClipCounter();

// A clip name becomes the file name "<name>.tmv": refused when nothing but blanks is
// left, or when it holds a character a file name cannot (control characters and
// \ / : * ? " < > |), or it is a name the file system keeps for devices or ends in
// a dot or a blank.
bool IsValidClipName(const std::u16string& name);
// Brush and frame names: refused only when empty after removing blanks.
bool IsValidPresetName(const std::u16string& name);

// The picture brush a make-brush dialog adds: the name unchanged, type 1, a 32-bit copy
// of the picture as its one brush image and tip, the diameter the picture's width.
// An empty picture gives a brush without a tip.
std::unique_ptr<Morlaven::cImageBrush> MakePictureBrush(const Painter::cPicture& picture,
                                                        const Container::cWideString& name);

// True when one of the names equals the name with ASCII letters folded.
bool IsNameTaken(const std::vector<Container::cWideString>& names, const Container::cWideString& name);
