/*
 * COM counts apartment entry per thread, so each thread pairs the two calls.
 */
#include <windows.h>
#include <objbase.h>

#include "browser/thumbnail_loader.h"

void ThumbnailThreadEnter() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
void ThumbnailThreadLeave() { CoUninitialize(); }
