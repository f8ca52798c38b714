#pragma once
// The application's filter table: one entry per factory index 0..67 joining the
// filter's live parameter object, its menu command, its name and its parameter
// dialog. The dialogs come from makers registered by factory index (the dialog
// code registers them before the main window is made); an index without a maker
// has no dialog. Platform-free: the dialog type is only named here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/core/filter.h"

class cFilterDialog;

// The dialog goes through its virtual destructor; defined where the type is whole.
struct cFilterDialogDelete {
  void operator()(cFilterDialog* dialog) const;
};
using cFilterDialogPtr = std::unique_ptr<cFilterDialog, cFilterDialogDelete>;

struct cFilterEntry {
  std::unique_ptr<Morlaven::cFilter> filter;  // the live object dialogs edit, runs clone
  std::int32_t commandId = 0;                 // the filter's menu command
  std::int32_t textId = 0;                    // its name: undo label, waiting dialog text
  cFilterDialogPtr dialog;                    // null for a filter without parameters to adjust

  cFilterEntry();
  cFilterEntry(cFilterEntry&&) noexcept;
  cFilterEntry& operator=(cFilterEntry&&) noexcept;
  // The dialog goes before its filter.
  ~cFilterEntry();
};
using cFilterTable = std::vector<cFilterEntry>;

inline constexpr std::int32_t kFilterTableSize = 68;
inline constexpr std::int32_t kNoFilterIndex = 68;

// A maker of one dialog object (window not created) for a factory index.
using FilterDialogMaker = std::function<cFilterDialogPtr()>;
// Registers (or, with an empty maker, removes) the maker of an index; other
// indexes are ignored. Read by BuildFilterTable.
void RegisterFilterDialogMaker(std::int32_t index, FilterDialogMaker maker);
bool HasFilterDialogMaker(std::int32_t index);
// Forgets every maker (tests).
void ClearFilterDialogMakers();

// A new filter of the index's class with its factory values; null for 68 and above.
std::unique_ptr<Morlaven::cFilter> CreateFilterByIndex(std::uint32_t index);
// Fills the table with 68 entries: filters, command and text ids from the menu
// groups, dialogs from the registered makers. True.
bool BuildFilterTable(cFilterTable& table);
// The index whose entry carries the menu command; -1 for none.
std::int32_t FindFilterRecord(const cFilterTable& table, std::int32_t commandId);
// Whether the filter of the index may be saved as a settings file (its stored
// number is 0..15 or one of the nine looks 79..87).
bool CanSaveFilterSettings(std::int32_t index);

// A menu text as the filter list shows it: "&" dropped, "|" ends it, "(...)"
// dropped, at most 255 characters, and a trailing "..." dropped from a name
// longer than 2 characters.
std::u16string CleanFilterName(const std::u16string& text);

// The process-wide table the program owns (null until it sets one).
void SetFilterTable(cFilterTable* table);
cFilterTable* GetFilterTable();
