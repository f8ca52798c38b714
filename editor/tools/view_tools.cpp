#include "editor/tools/view_tools.h"

cViewToolHooks& ViewToolHooks() {
  static cViewToolHooks hooks;
  return hooks;
}
