#pragma once
// The filter dialogs reach the program: their makers in the filter table's registry
// and the attribute panel in the filter list (before the main window, which builds
// the table), and the settings commands' hooks (icons, the layer preview setting,
// the documents folder).
class cMainFrame;

void InstallFilterDialogs(cMainFrame& frame);
