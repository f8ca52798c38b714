#pragma once
// The merge test of the merging add: a change arriving in a run (style edits,
// nudges, stock-shape edits) needs no new history entry when it repeats the
// newest one, since that entry already restores the state before the run.
#include "foundation/action.h"

// An action class with a merge test. Classes without one never merge.
class cMvMergeableAction {
 public:
  virtual ~cMvMergeableAction() = default;
  // newest is of the same class as this action (the caller checks).
  virtual bool IsMergeableWith(const Pattern::cAction& newest) const = 0;
};

// True when added is of exactly newest's class, has a merge test and it holds.
bool ActionRepeats(const Pattern::cAction& newest, const Pattern::cAction& added);
