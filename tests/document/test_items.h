#pragma once
// Small style items for tests of the chain and of its owners: a ring that grows
// every side, a same-size colour inversion and an item whose picture cannot be made.
#include <memory>

#include "document/styles/style.h"

namespace MorlavenTest {

using Painter::cPicture;
using Style::cStyle;

struct cCalls {
  int render = 0;
  int scale = 0;
};

// Grows every side by n, fills the grown picture with a colour and puts the
// source at its place inside.
class cGrowItem : public cStyle::cItem {
 public:
  cGrowItem(int n, std::uint32_t color, cCalls* calls = nullptr) : n(n), color(color), calls(calls) {}
  std::unique_ptr<cItem> Clone() const override { return std::make_unique<cGrowItem>(*this); }
  cRect GetBounds(const cRect& in) const override {
    return {in.left - n, in.top - n, in.right + n, in.bottom + n};
  }
  void Render(cPicture& d, const cPicture& s) override {
    if (calls) ++calls->render;
    d.Fill(color);
    const cRect g = GetBounds({0, 0, s.width, s.height});
    d.CopyRect({-g.left, -g.top}, s, {0, 0, s.width, s.height});
  }
  void Scale(cPoint newSize, cPoint oldSize) override {
    if (calls) ++calls->scale;
    n = n * newSize.y / oldSize.y;
  }
  int n;
  std::uint32_t color;
  cCalls* calls;
};

// Same size; inverts red, green and blue.
class cInvertItem : public cStyle::cItem {
 public:
  explicit cInvertItem(cCalls* calls = nullptr) : calls(calls) {}
  std::unique_ptr<cItem> Clone() const override { return std::make_unique<cInvertItem>(*this); }
  cRect GetBounds(const cRect& in) const override { return in; }
  void Render(cPicture& d, const cPicture& s) override {
    if (calls) ++calls->render;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) d.SetPixel({x, y}, s.GetPixel(x, y) ^ 0x00FFFFFFu);
  }
  void Scale(cPoint, cPoint) override {
    if (calls) ++calls->scale;
  }
  cCalls* calls;
};

// Asks for a picture wider than any picture can be.
class cHugeItem : public cInvertItem {
 public:
  using cInvertItem::cInvertItem;
  std::unique_ptr<cItem> Clone() const override { return std::make_unique<cHugeItem>(*this); }
  cRect GetBounds(const cRect& in) const override { return {in.left, in.top, in.left + 40000, in.bottom}; }
};

}  // namespace MorlavenTest
