#pragma once
// The main frame's current tool and the program side of the tools: a plain tool
// until the tool switch brings the others, the keys, cursors, context menus and
// tool switch the tools ask for, and the frame's hooks the tool fills (its key
// pre-translation and its document notices).
class cMainFrame;
class cTool;

// The current tool; null outside ConnectFrameTools / DisconnectFrameTools.
cTool* GetFrameCurrentTool();
void ConnectFrameTools(cMainFrame& frame);
void DisconnectFrameTools();
