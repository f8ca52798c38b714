#pragma once
// What the document commands check before they change anything, and what a failed
// open says, kept beside cMvDoc (editor/doc_objects.cpp, editor/doc_files.cpp).
#include "fileformats/pictures/picture_file.h"
#include "foundation/wide_string.h"
#include "foundation/write_error.h"

class cMvDoc;

// Whether the group Group would make (and the groups it takes in) stays within
// Morlaven::kMaxGroupNesting; Group does nothing past it.
bool CanGroupSelection(const cMvDoc& document);
// The same for the empty group New Group puts beside the current object.
bool CanAddEmptyGroup(const cMvDoc& document);

// "Failed to open the document.", the path in quotes and the reason, each on a line.
Container::cWideString OpenFailureMessage(const char16_t* path, const Container::cWideString& reason);
// Why the last cMvDoc::Open that failed could not open its file: one line (unknown
// format, cut short, too large, cannot be read, ...); empty after a success.
const Container::cWideString& LastOpenFailure();
// Why a picture file could not be read, as one line (the reader's error in words).
Container::cWideString PictureOpenFailure(PictureFile::PictureError error);
// Why a save failed, in one line: the system's answer to the write (`error`, as the
// thread that wrote read it), else what can be told afterwards of the path (a read-only
// file, a folder that is gone, a type no writer takes); empty when not known.
Container::cWideString SaveFailureReason(const Storage::cWriteError& error, const char16_t* path);
// While one lives, cMvDoc::Open leaves its message to the caller (LastOpenFailure).
class cQuietOpen {
 public:
  cQuietOpen();
  ~cQuietOpen();
  cQuietOpen(const cQuietOpen&) = delete;
  cQuietOpen& operator=(const cQuietOpen&) = delete;

 private:
  bool m_before;
};
