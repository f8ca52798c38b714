#pragma once
// Steps the option pages and the save-format dialogs share: binding a template's
// control, the radio groups' ids, and checking or finding a radio in a group.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "resources/resource_ids.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/core/basic_controls.h"

namespace OptionControls {

inline void Bind(Window::cWindow& control, HWND dialog, int id, std::uint32_t extra = 0) {
  if (HWND child = GetDlgItem(dialog, id)) control.Subclass(child, extra);
}

// A template's number box with its buddies. Where the template leaves its slider no
// track beside its reset button, the slider stays hidden: a lone button is no slider.
inline void Bind(Window::cNumberEditBox& box, HWND dialog, int id, std::uint32_t extra = 0) {
  Bind(static_cast<Window::cWindow&>(box), dialog, id, extra);
  HWND slider = box.GetSliderLink() ? box.GetSliderLink()->GetHandle() : nullptr;
  if (!slider) return;
  // Room for a track at least as wide as the slider is high, beside the button as wide.
  RECT r{};
  GetWindowRect(slider, &r);
  if (r.right - r.left < 3 * (r.bottom - r.top)) ShowWindow(slider, SW_HIDE);
}

inline constexpr std::int32_t kJpegFormatIds[3] = {IDC_BASELINE, IDC_OPTIMIZE, IDC_PROGRESSIVE};
inline constexpr std::int32_t kSubsamplingIds[3] = {1891, 1892, 1893};
inline constexpr std::int32_t kPaletteIds[2] = {IDC_RADIO_DEFAULT, IDC_RADIO_OPTIMIZED};
inline constexpr std::int32_t kScanIds[2] = {IDC_PNG_SCAN_PROGRESSIVE, IDC_PNG_SCAN_INTERLACED};

// Checks the radio button of the value (none for a value out of range).
template <std::size_t N>
void CheckRadio(Window::cButton (&buttons)[N], std::int32_t value) {
  for (std::size_t i = 0; i < N; ++i) buttons[i].SetCheck(std::int32_t(i) == value ? 1 : 0);
}

// The index of the id in the list, or -1.
template <std::size_t N>
std::int32_t IndexOf(const std::int32_t (&ids)[N], std::uint32_t id) {
  for (std::size_t i = 0; i < N; ++i)
    if (std::uint32_t(ids[i]) == id) return std::int32_t(i);
  return -1;
}

// A box the user left without a digit would read as its minimum: it holds no number,
// so the last good value stays.
inline bool HoldsNumber(const Window::cNumberEditBox& box) {
  HWND handle = box.GetHandle();
  if (!handle) return true;
  wchar_t text[64] = {};
  GetWindowTextW(handle, text, 64);
  return wcspbrk(text, L"0123456789") != nullptr;
}

// The box's value, or the kept one, shown in the box again, when it holds no number.
inline std::int32_t NumberOrKept(Window::cNumberEditBox& box, std::int32_t kept) {
  if (HoldsNumber(box)) return box.intValue;
  box.SetValue(kept, false);
  return box.intValue;
}

}  // namespace OptionControls
