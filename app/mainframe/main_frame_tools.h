#pragma once
// The main frame's current tool and the program side of the tools: a plain tool
// until the tool switch brings the others, the keys, cursors, context menus and
// tool switch the tools ask for, and the frame's hooks the tool fills (its key
// pre-translation and its document notices).
class cMainFrame;
class cMvSceneView;
class cTool;
class cThumbnailPanel;

// The current tool; null outside ConnectFrameTools / DisconnectFrameTools.
cTool* GetFrameCurrentTool();
void ConnectFrameTools(cMainFrame& frame);
void DisconnectFrameTools();

// The thumbnail panel in the thumbnail bar; null when the bar could not hold it.
cThumbnailPanel* GetFrameThumbnailPanel();
// The view whose visible part the thumbnail frames (null: none).
void SetNavigatorSceneView(cMvSceneView* view);
