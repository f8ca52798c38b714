/*
 * The worker threads' enter and leave hooks are empty here, so callers need no platform test.
 */
#include "browser/thumbnail_loader.h"

void ThumbnailThreadEnter() {}
void ThumbnailThreadLeave() {}
