/*
 * Keeps the registered host pointer and falls back to a do-nothing host.
 */
#include "editor/scene_frame_host.h"

namespace {
cMvSceneFrameHost* g_host = nullptr;
}

void SetSceneFrameHost(cMvSceneFrameHost* host) { g_host = host; }

cMvSceneFrameHost& GetSceneFrameHost() {
  static cMvSceneFrameHost fallback;
  return g_host ? *g_host : fallback;
}
