#pragma once
// The painting tools of the main frame: one instance of each, the frame's pen
// record they share, tablet input and the hooks they ask the frame through.
#include <cstdint>

class cMainFrame;
class cTool;

// Makes the tools and opens the tablet context for the frame's window; the
// tool switch then reaches them through GetPaintTool.
void InstallPaintTools(cMainFrame& frame);
void UninstallPaintTools();
// The painting tool for a tool command (brush, its three modes, eraser, clone,
// enhance and restore with their modes, spray, shape and its kinds), with its
// mode set from the command; null for other commands or before installing.
cTool* GetPaintTool(std::int32_t commandId);
