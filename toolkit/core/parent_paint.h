#pragma once
// A dialog page's paint that draws its plain controls itself (basic_controls_win.cpp).
#include <typeinfo>

#include "toolkit/core/window.h"

struct HDC__;

namespace Window {

// The paint of a window that draws nothing of its own over its background (a dialog
// page), for when it and all its children are to be painted (just shown). When its
// whole client area is to be painted, its plain children (the basic controls cStatic,
// cLabelStatic, cLinkStatic, cPictureStatic, cResizedPictureStatic, cGroupBox and
// cButton, not classes derived from them) are drawn onto its DC as their own paints
// would draw them, in the system's order, and are then valid; the other children
// paint themselves as usual. Under Wine a child's own paint costs about ten
// server calls. False for no window; the paint is ended in any case.
bool PaintWithPlainChildren(cWindow* window);

// After the window and all its children were invalidated whole, takes back the
// invalidation of each shown window in it (itself included) whose client area lies
// wholly under its shown children: their own paints draw every pixel of it, so its
// paint and erase would draw nothing that stays. Children that are transparent or
// shaped by a window region do not hide it. Under Wine each paint skipped saves its
// server calls. `levels` windows deep are looked at, the root being the first (a
// window's children are listed one call each under Wine).
void SkipPaintsHiddenByChildren(WindowHandle root, int levels);

// Another class whose paint draws its whole window (it has no frame and no children)
// and honours ParentPaintTarget joins the plain ones; classes derived from it do not.
void AddPlainPaintingClass(const std::type_info& type);
// While its parent draws the child, the parent's DC (and the child's place on it) that
// its paint draws on instead of a paint of its own; null otherwise.
HDC__* ParentPaintTarget(WindowHandle child, tagPOINT* at);

}  // namespace Window
