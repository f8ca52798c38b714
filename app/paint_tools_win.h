#pragma once
// The painting tools of the program: their makers for the main frame, the
// frame's pen record they share, tablet input and the hooks they ask the frame
// through.

// Registers the brush, eraser, clone, enhance, restore, spray and shape tools
// and loads the tablet library; the tablet context opens with the frame's
// tools and closes with them.
void InstallPaintTools();
