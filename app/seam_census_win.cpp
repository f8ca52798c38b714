// The "seams" step of the test build: a line for every seam and every tool kind's
// maker, filled or empty, as the program stands once it is up.
#ifdef MV_TEST_HOOK
#include "app/seam_census.h"

#include <windows.h>

#include <string>

#include "editor/tools/tool_registry.h"
#include "foundation/wide_string.h"

void DumpSeams(Container::cWideString& log) {
  std::vector<cSeamState> seams;
  ListSeams(seams);
  log.Append(u"seams\r\n");
  Container::cWideString line;
  for (const cSeamState& seam : seams) {
    std::u16string name(seam.filled ? u"filled " : u"empty ");
    for (const char* c = seam.name; *c; ++c) name += char16_t(*c);
    name += u"\r\n";
    line.Assign(name.c_str());
    log.Append(line);
  }
  for (std::int32_t kind = 0; kind < std::int32_t(ToolKind::Count); ++kind) {
    line.Format(u"%s tool-maker-%d\r\n", FindToolMaker(ToolKind(kind)) ? u"filled" : u"empty", int(kind));
    log.Append(line);
  }
  log.Append(u"end\r\n");
}
#endif
