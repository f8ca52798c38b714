#pragma once
// Ellipses for the overlays: one that misses the graphics' visible area is not
// drawn, one near the origin goes to GDI+ as a curve, and any other as a polygon
// of its own corners (ellipse_outline.h says why). The status of the call made,
// Ok when none was needed.
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

Gdiplus::Status DrawOverlayEllipse(Gdiplus::GpGraphics* graphics, Gdiplus::GpPen* pen, float x, float y, float width,
                                   float height);
Gdiplus::Status FillOverlayEllipse(Gdiplus::GpGraphics* graphics, Gdiplus::GpBrush* brush, float x, float y,
                                   float width, float height);
