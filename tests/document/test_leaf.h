#pragma once
// A minimal leaf object with a fixed local rectangle, for tests of the object
// base and of groups without pictures.
#include <memory>

#include "document/object.h"

namespace MorlavenTest {

class cLeaf : public Morlaven::cMvObject {
 public:
  explicit cLeaf(cRect r = {0, 0, 10, 10}) : local(r) {}
  cLeaf(const cLeaf& other) = default;
  std::unique_ptr<Morlaven::cMvObject> Clone() const override {
    return std::make_unique<cLeaf>(*this);
  }
  cRect GetLocalRect() const override { return local; }
  cRect GetBounds(bool) override { return GetTransformedBounds(local); }
  void Draw(Painter::cCanvas&, const cMatrix3&) override {}
  bool Crop(const cRect&) override { return true; }
  void Resize(cPoint, cPoint, int) override {}
  cRect local;
};

inline std::unique_ptr<cLeaf> MakeLeaf(int x, int y, int w = 10, int h = 10) {
  auto leaf = std::make_unique<cLeaf>(cRect{0, 0, w, h});
  leaf->SetPosition(x, y);
  return leaf;
}

}  // namespace MorlavenTest
