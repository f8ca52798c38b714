#pragma once
// The seam census of the test build: every hook a subsystem offers to a later one
// (listed from the headers at build time) and whether the program filled it.
#include <vector>

struct cSeamState {
  const char* name;
  bool filled;
};
// Every seam in a fixed order (the generated list).
void ListSeams(std::vector<cSeamState>& out);
