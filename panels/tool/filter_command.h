#pragma once
// The filter menu commands: a filter with a dialog is chosen in the filter list, any
// other runs at once on the edit target of the active document as one undo step.
#include <cstdint>

class cMvDoc;
namespace Morlaven {
class cFilter;
}

// What RunFilterCommand needs of the application's filter table and the bar; the
// program fills it, tests put a double in.
class cFilterCommandSite {
 public:
  struct cEntry {
    Morlaven::cFilter* filter = nullptr;
    std::int32_t textId = 0;  // the filter's name
    bool hasDialog = false;
  };
  virtual ~cFilterCommandSite() = default;
  // The table's entry at the factory index; false when the table has none.
  virtual bool GetEntry(std::int32_t index, cEntry& entry) = 0;
  virtual void SelectInFilterList(std::int32_t index) = 0;
  virtual bool FilterListVisible() = 0;
  virtual void ChangeTool(std::int32_t toolId) = 0;
  // The keyboard focus goes to the filter list, from where Tab reaches the page.
  virtual void FocusFilterList() {}
};

// Index 0..67 is a filter of the table; anything else does nothing. With a failing
// filter run the step it recorded is taken back (no entry, modified mark as before)
// and the user is told. Answers whether the document changed.
bool RunFilterCommand(cMvDoc* document, std::int32_t index, cFilterCommandSite& site);
