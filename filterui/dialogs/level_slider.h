#pragma once
// The arithmetic of the level slider: two or three handles (black, gamma, white)
// on a strip of the client width, their positions, bounds and values, and what the
// mouse does to them. The window only paints the handles and sends the codes.
#include <cstdint>
#include <vector>

namespace LevelSlider {

constexpr std::int32_t kHandleWidth = 12;
constexpr std::int32_t kHandleHeight = 16;
enum : int { kBlack = 0, kGamma = 1, kWhite = 2 };

struct cHandle {
  std::int32_t maxPos = 0, minPos = 0;
  bool hot = false;
  std::int32_t left = 0;  // the handle's position; its top is 0
  std::int32_t grabX = 0, grabY = 0;
};

class cModel {
 public:
  // The travel is the client width less one handle; a range or travel of 0 or less
  // gives value and position 0 (a control 12 pixels wide, a range not set yet).
  std::int32_t ValueOf(std::int32_t position) const;
  std::int32_t PositionOf(std::int32_t value) const;
  std::int32_t GetBlackValue() const { return ValueOf(handles[kBlack].left); }
  std::int32_t GetWhiteValue() const { return ValueOf(handles[kWhite].left); }

  void SetBlackValue(std::int32_t value);
  void SetWhiteValue(std::int32_t value);
  void UpdateGammaHandle();
  // Sets the flag and recomputes the bounds for the current width.
  void SetThreeHandles(bool flag);
  // The window was made or resized: bounds anew, handles at the left edge, the
  // middle and the right edge.
  void Resize(std::int32_t clientWidth);
  void SetRange(std::int32_t min, std::int32_t max) { minimum = min, maximum = max; }

  // The mouse. The returned codes go to the parent in order (0 black moved,
  // 1 gamma moved, 2 white moved).
  void Hover(std::int32_t x);
  std::vector<int> ButtonDown(std::int32_t x, std::int32_t y);
  std::vector<int> DragTo(std::int32_t x, std::int32_t y);
  void ButtonUp(std::int32_t x, std::int32_t y);
  // Clears every hot flag; true when one was set.
  bool ClearHot();
  bool Shows(int handle) const { return handle != kGamma || threeHandles; }

  std::int32_t minimum = 0, maximum = 0;
  float gamma = 1.0f;
  cHandle handles[3];
  bool dragging = false;
  std::int32_t pressX = 0, pressY = 0, lastX = 0, lastY = 0;
  bool moved = false;
  bool threeHandles = true;
  bool linked = true;
  std::int32_t width = 0;

 private:
  std::int32_t Travel() const { return width - kHandleWidth; }
  void Bounds();
  void Place(int handle, std::int32_t position);
};

}  // namespace LevelSlider
