#pragma once
// A document's dirty rectangle rendered on a worker thread, so that the interface
// thread goes on (a drag's release whose view is shown from its own preview).
// The worker renders, without a tool's hook, over a copy of the scene whose
// pictures are shared, not copied; the document's composite takes the result in
// FinishBackgroundRender, which every cMvDoc::RenderDirtyRect calls first.
#include <cstdint>

#include "editor/doc.h"

// Hands the dirty rectangle over and clears it; a render still pending is put in
// first. False, with the dirty rectangle left as it was, when there is nothing to
// render, the scene has a style or no composite, or the copy cannot be made.
bool RenderDirtyRectInBackground(cMvDoc& document);
// Puts a finished render's composite into the scene (waiting for it with wait);
// true when none is left pending. When the scene's composite was written or made
// anew meanwhile, the rectangles go back into the dirty rectangle instead.
bool FinishBackgroundRender(cMvDoc& document, bool wait);
bool BackgroundRenderPending(const cMvDoc& document);

// While a drag rests: a worker renders, as above, the area the release would hand
// over, leaving the dirty rectangle alone; a release whose dirty area and scene
// are then those it began with takes it as its own (so a release after a rest
// finds its composite done or nearly). Any other release, move or end drops it.
bool RenderAheadInBackground(cMvDoc& document, const cMvDoc::cDirtyArea& area);
// Drops the render ahead; its worker stops at its next band and is joined later
// (with wait, now, with every other of the document's).
void DropRenderAhead(cMvDoc& document, bool wait = false);
bool RenderAheadPending(const cMvDoc& document);
// Its worker has finished (tests, benchmark).
bool RenderAheadDone(const cMvDoc& document);
// Releases that took a render ahead as theirs, in this process (tests, benchmark).
std::uint64_t RenderAheadsTaken();
// Whatever reads the composite (a save, a copy, a print, a tile) calls this first:
// a render handed to a worker is put in, waited for if need be, and what could not
// be put in is rendered here. Nobody is told.
void SettlePendingRender(cMvDoc& document);
