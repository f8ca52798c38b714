#pragma once
// The filter catalogue: every filter class with its factory index (its place
// in the filter list, 0..67), the stored numbers by which filter records name
// it, its menu command and its text; the filter menu's groups; the table from
// stored number to factory index; and the factory.
#include <cstdint>
#include <memory>
#include <span>

#include "filters/core/filter.h"

namespace Morlaven {

// The factory index that names no filter (also a menu separator).
inline constexpr std::int32_t kNoFilter = 68;
inline constexpr std::int32_t kFilterCount = 68;
// A filter record with this stored number carries no parameters.
inline constexpr std::int32_t kStoredNumberWithoutParameters = 88;

struct cFilterInfo {
  std::int32_t factoryIndex;  // kNoFilter for the classes made only from records
  const char* className;      // without the namespace
  std::int32_t storedNumbers[2];  // the second is -1 when there is one
  std::uint32_t command;      // 0: no menu row
  std::uint32_t textId;       // 0: no text
  const char* englishText;    // the language table's English text; null without one
  bool hasDialog;
};

// The 68 classes of the filter list in menu order, then marble, ripple and
// skeletonization.
std::span<const cFilterInfo> FilterCatalogue();

struct cFilterMenuGroup {
  std::uint32_t command;
  std::span<const std::int32_t> rows;  // factory indices; kNoFilter is a separator
};
std::span<const cFilterMenuGroup> FilterMenuGroups();

// Null for an index outside 0..67.
const cFilterInfo* FindFilterByIndex(std::int32_t factoryIndex);
// Any class a record may name, the three without a factory index included;
// null for an unknown number.
const cFilterInfo* FindFilterByStoredNumber(std::int32_t storedNumber);

// kNoFilter for a number that names no filter of the list.
std::int32_t FactoryIndexFromStoredNumber(std::int32_t storedNumber);
// The number a record written for the class carries (the first of two); -1
// for an index outside 0..67.
std::int32_t StoredNumberFromFactoryIndex(std::int32_t factoryIndex);

// A new filter of the class with its constructed parameters (cloud and checker
// board with wholePicture set); null for an index that names no filter or a
// class not built into this program.
std::unique_ptr<cFilter> CreateFilter(std::int32_t factoryIndex);
// The same by stored number, the record-only classes included.
std::unique_ptr<cFilter> CreateFilterFromStoredNumber(std::int32_t storedNumber);

}  // namespace Morlaven
