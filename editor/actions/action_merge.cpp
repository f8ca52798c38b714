/*
 * Compares the exact dynamic types before asking the added action itself, so a derived class does
 * not merge with its base.
 */
#include "editor/actions/action_merge.h"

#include <typeinfo>

bool ActionRepeats(const Pattern::cAction& newest, const Pattern::cAction& added) {
  if (typeid(newest) != typeid(added)) return false;
  const auto* mergeable = dynamic_cast<const cMvMergeableAction*>(&added);
  return mergeable && mergeable->IsMergeableWith(newest);
}
