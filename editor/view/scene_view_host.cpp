/*
 * Keeps the one host pointer that scene views reach the program through, with a lazily built
 * default standing in while it is null.
 */
#include "editor/view/scene_view_host.h"

#include "editor/doc.h"

namespace {

class cDefaultSceneViewHost : public cMvSceneViewHost {
 public:
  cSceneViewSettings& Settings() override { return m_settings; }

 private:
  cSceneViewSettings m_settings;
};

cMvSceneViewHost* g_host = nullptr;

}  // namespace

// Not owned: the host must outlive its registration, so pass null before destroying it.
void SetSceneViewHost(cMvSceneViewHost* host) { g_host = host; }

cMvSceneViewHost& GetSceneViewHost() {
  static cDefaultSceneViewHost fallback;
  return g_host ? *g_host : fallback;
}

const std::vector<cSnapLine>* cMvSceneViewHost::GetSnapLines(const cMvDoc& document) {
  return &document.GetSnapLines();
}
