#pragma once
// What the object command files share.
#include "editor/doc.h"

// BackupScene that keeps the order the objects were selected in (and so the
// current object): the backup alone leaves the selection in tree order.
void BackupSceneKeepingOrder(cMvDoc& document, const char16_t* label);
