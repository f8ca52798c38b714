#include "editor/doc_host.h"

namespace {
cMvDocHost* g_host = nullptr;
}

void SetDocHost(cMvDocHost* host) { g_host = host; }
cMvDocHost* GetDocHost() { return g_host; }
