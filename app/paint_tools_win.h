#pragma once
// The painting tools of the program: their makers for the main frame, the
// frame's pen record they share, tablet input and the hooks they ask the frame
// through.

namespace Morlaven {
class cImageBrush;
}

// Registers the brush, eraser, clone, enhance, restore, spray and shape tools,
// the last-used brush set and the tools' settings; the tablet context opens
// with the frame's tools and closes with them (the application loads and frees
// the tablet library).
void InstallPaintTools();
// The brush the brush options refer to: the current brush-type tool's (the
// eraser's while the pen's eraser end is down), else the brush tool's.
Morlaven::cImageBrush* GetCurrentToolBrush();
