/*
 * Recognises a dropped entry as a file path by its first two characters alone: /x, C:\x and
 * \\server pass, while null and empty entries do not.
 */
#include "editor/doc.h"

bool IsDroppedFilePath(const char16_t* entry) {
  return entry && (entry[0] == u'/' || (entry[0] && (entry[1] == u':' || entry[1] == u'\\')));
}
