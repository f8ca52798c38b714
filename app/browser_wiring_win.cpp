#include "app/browser_wiring.h"

#include "browser/shell_list_operations_win.h"

void InstallShellFileOperations() {
  static cShellListFileOperations operations;
  SetShellListOperations(&operations);
}
