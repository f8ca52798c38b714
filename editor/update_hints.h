#pragma once
// The word of change flags that every document refresh carries and that undo
// actions return from their undo and redo steps. Consumers react to each bit on
// its own; -1 (kHintAll) means the whole document changed.
#include <cstdint>

namespace MvHint {

constexpr std::uint32_t kTree = 0x0001;           // whole document (sent only within kAll)
constexpr std::uint32_t kRect = 0x0002;           // one canvas rectangle; detail points to a cRect
constexpr std::uint32_t kPixels = 0x0004;         // pixels of an object
constexpr std::uint32_t kPictureInfo = 0x0008;    // output size, information record
constexpr std::uint32_t kAttributes = 0x0010;     // name, visibility, lock, layer mask, transform
constexpr std::uint32_t kSelection = 0x0020;      // selection or current object
constexpr std::uint32_t kRegion = 0x0040;         // the region mask
constexpr std::uint32_t kFloating = 0x0080;       // floating picture or a dragged object moved
constexpr std::uint32_t kCanvasSize = 0x0200;     // sent only within kAll
constexpr std::uint32_t kContent = 0x0400;        // object content or appearance
constexpr std::uint32_t kGuides = 0x0800;
constexpr std::uint32_t kToolAttributes = 0x1000;
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

}  // namespace MvHint
