#pragma once
// Start-up of the window toolkit and its Win32-only seams.
#include <windows.h>

#include <vector>

#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"

namespace Container {
class cStringList;
}

namespace Window {

// Once, before any toolkit window: common controls, the current skin, the window
// classes ("MvWindow" first, then the added registrations), then the skin's colours
// (its defaults when null) and picture (language resource module first). False when a
// registration answered 0 (it failed); the others are registered all the same.
bool InitWindowToolkit(Application::cWinApp& app, Skin::cSkin* skin, const Skin::cSkinColorSet* colors,
                       std::int32_t pictureId);

// Registers a class of the caller's description with the shared window procedure, for
// windows whose class is their own (the main frame); the atom or GetLastError's value.
std::uint32_t RegisterToolkitClass(WNDCLASSEXW& windowClass);

// The shared window procedure, for classes registered by hand.
LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Where WM_GESTURE's handle is read, closed and passed on. The system's calls unless a
// test installs its own (gestures never arrive under Wine); null restores them.
struct cGestureSource {
  bool (*read)(HGESTUREINFO gesture, GESTUREINFO* info);
  void (*close)(HGESTUREINFO gesture);
  // The message to the system: DefWindowProcW (window, WM_GESTURE, 0, handle).
  LRESULT (*passOn)(HWND window, HGESTUREINFO gesture);
};
void SetGestureSource(const cGestureSource* source);

// The window's children in Z order up to the first without an object, that one included
// (last), visible or not. Kept from one call to the next while every child has an object:
// under Wine each step of a walk by GetWindow is a round trip to the server.
std::vector<HWND> ChildrenToFirstWithoutObject(HWND parent);
// The visible children of the window that have an object, in Z order, up to the first
// child without one (the children a state or a command is offered to). Read once per
// window while a cStateRefreshScope is open; false when none is open (the caller walks
// the windows itself).
bool StateRefreshChildren(HWND parent, std::vector<HWND>& children);
// While a cStateRefreshScope is open, a number that stays the same until the refresh
// ends or a window of ours changes (as for the children above), so a value read under
// it may be reused; 0 when none is open.
std::uint64_t StateRefreshGeneration();
// What a window procedure outside the shared one (the dialogs') tells the refresh of
// each message, so a change to the windows makes it read them again.
void NoteStateRefreshChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same for a window about to show (or gone) that keeps its texts for its show
// (UpdateTreeTexts): they are set now, before its handlers see the message.
void NoteShowing(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The dropped file names into the list; false when there are none.
bool GetDropFileNames(DropHandle drop, Container::cStringList& names);

}  // namespace Window
