#pragma once
// Connects the controls layer to the seams the toolkit core leaves for it, since the
// core cannot see these controls: the option dialog's page tree becomes a tree window
// and every list box gets the column header window. The program calls this once at
// start-up, before InitWindowToolkit; it also adds the tree's window class there.
#include "toolkit/core/option_dialog.h"

namespace Window {

// The option dialog's page-tree hooks over cTreeWindow: each page is a root item that
// holds the page, and the tree's own selection notice reports it.
const cOptionTreeHooks& GetTreeWindowOptionHooks();

void InstallControlLinks();

}  // namespace Window
