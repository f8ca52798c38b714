// The program's version: the version resource, the about box and the update check
// all take it from here. Plain #defines so the resource compiler can read it.
#ifndef MV_APP_VERSION_H
#define MV_APP_VERSION_H

#define MV_VERSION_MAJOR 1
#define MV_VERSION_MINOR 0
#define MV_VERSION_PATCH 0
#define MV_VERSION_BUILD 1
#define MV_VERSION_TEXT "1.0.0.1"

#endif
