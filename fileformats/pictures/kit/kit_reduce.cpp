// Palette reduction: the octree quantizer, fixed palettes, nearest colours and
// Floyd-Steinberg error diffusion.
#include <algorithm>
#include <cstring>
#include <new>

#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

struct cQuantizer::cNode {
  bool leaf = false;
  std::uint32_t pixels = 0;
  std::uint64_t red = 0, green = 0, blue = 0;
  cNode* child[8] = {};
  cNode* next = nullptr;  // in the reducible list of its level
};

cQuantizer::cQuantizer(int maxColorCount, int bitsOfColor)
    : maxColors(std::clamp(maxColorCount, 1, 256)), colorBits(std::clamp(bitsOfColor, 1, 8)) {}

namespace {
template <class N>
void DeleteTree(N* n) {
  if (!n) return;
  for (N* c : n->child) DeleteTree(c);
  delete n;
}
}  // namespace

cQuantizer::~cQuantizer() {
  DeleteTree(root);
  for (cNode* n : spare) delete n;
}

cQuantizer::cNode* cQuantizer::NewNode(int level) {
  // Merged leaves are kept for reuse: a photo makes and merges nodes at every pixel.
  cNode* n;
  if (!spare.empty()) {
    n = spare.back();
    spare.pop_back();
    *n = cNode{};
  } else {
    n = new cNode;
  }
  if (level == colorBits) {
    n->leaf = true;
    ++leafCount;
  } else {
    n->next = reducible[level];
    reducible[level] = n;
  }
  return n;
}

void cQuantizer::AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (!root) root = NewNode(0);
  cNode* n = root;
  for (int level = 0; !n->leaf; ++level) {
    const int shift = 7 - level;
    const int i = ((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1);
    if (!n->child[i]) n->child[i] = NewNode(level + 1);
    n = n->child[i];
  }
  ++n->pixels;
  n->red += r;
  n->green += g;
  n->blue += b;
  while (leafCount > maxColors) Reduce();
}

// Merges the children of the most recently made node of the deepest level that has one
// (they are leaves). When merging them all would leave fewer than maxColors leaves,
// only the fewest-pixel ones that bring the count to maxColors are merged, into the
// first of them, and the node stays reducible: a picture with that many colours keeps
// that many.
void cQuantizer::Reduce() {
  int level = colorBits - 1;
  while (level > 0 && !reducible[level]) --level;
  cNode* n = reducible[level];
  if (!n) return;
  int children = 0;
  for (cNode* c : n->child) children += c ? 1 : 0;
  const int excess = leafCount - maxColors;
  if (children - 1 > excess) {
    bool chosen[8] = {};
    for (int k = 0; k <= excess; ++k) {
      int pick = -1;
      for (int i = 0; i < 8; ++i)
        if (n->child[i] && !chosen[i] && (pick < 0 || n->child[i]->pixels < n->child[pick]->pixels)) pick = i;
      chosen[pick] = true;
    }
    cNode* into = nullptr;
    for (int i = 0; i < 8; ++i) {
      if (!chosen[i]) continue;
      cNode*& c = n->child[i];
      if (!into) {
        into = c;
        continue;
      }
      into->pixels += c->pixels;
      into->red += c->red;
      into->green += c->green;
      into->blue += c->blue;
      Release(c);
      c = nullptr;
      --leafCount;
    }
    return;
  }
  reducible[level] = n->next;
  int merged = 0;
  for (cNode*& c : n->child) {
    if (!c) continue;
    n->pixels += c->pixels;
    n->red += c->red;
    n->green += c->green;
    n->blue += c->blue;
    Release(c);
    c = nullptr;
    ++merged;
  }
  n->leaf = true;
  leafCount -= merged - 1;
}

// A merged leaf is kept for reuse.
void cQuantizer::Release(cNode* leaf) {
  try {
    spare.push_back(leaf);
  } catch (const std::bad_alloc&) {
    delete leaf;
  }
}

bool cQuantizer::ProcessImage(const cImage& image) {
  if (!image.IsValid()) return false;
  try {
    for (std::int32_t y = 0; y < image.height; ++y) {
      const std::uint8_t* row = image.Row(y);
      for (std::int32_t x = 0; x < image.width; ++x) {
        if (image.bpp == 24) {
          AddColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        } else {
          const std::uint32_t c = image.GetPaletteColor(image.IndexAt(row, x));
          AddColor(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c));
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void cQuantizer::SetColorTable(std::uint32_t* table) const {
  std::memset(table, 0, 256 * sizeof(std::uint32_t));
  int count = 0;
  // Leaves in tree order, children 0 to 7.
  std::vector<const cNode*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty() && count < 256) {
    const cNode* n = stack.back();
    stack.pop_back();
    if (n->leaf) {
      if (n->pixels) {
        const std::uint32_t r = std::uint32_t(n->red / n->pixels), g = std::uint32_t(n->green / n->pixels),
                            b = std::uint32_t(n->blue / n->pixels);
        table[count++] = b | g << 8 | r << 16;
      }
      continue;
    }
    for (int i = 7; i >= 0; --i)
      if (n->child[i]) stack.push_back(n->child[i]);
  }
}

namespace {

int Distance(std::uint32_t a, int r, int g, int b) {
  const int dr = int(a >> 16 & 255) - r, dg = int(a >> 8 & 255) - g, db = int(a & 255) - b;
  return dr * dr + dg * dg + db * db;
}

int Nearest(const std::uint32_t* pal, int n, int r, int g, int b) {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < n; ++i) {
    const int d = Distance(pal[i], r, g, b);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

// Nearest through cells of 8 x 8 x 8 colours: a cell keeps, once it is first asked,
// the entries that can be nearest to some colour in it (those whose least distance to
// the cell is within the smallest greatest distance of any entry), in index order, so
// scanning them finds what the full scan finds (the lowest index on a tie).
class cNearestCache {
 public:
  cNearestCache(const std::uint32_t* pal, int n) : pal(pal), n(n), first(std::size_t(1) << 15, -1), count(std::size_t(1) << 15, 0) {}
  int Find(int r, int g, int b) {
    const std::size_t cell = std::size_t(r >> 3) << 10 | std::size_t(g >> 3) << 5 | std::size_t(b >> 3);
    if (first[cell] < 0) Build(cell, r & ~7, g & ~7, b & ~7);
    const std::uint8_t* c = candidates.data() + first[cell];
    int best = c[0], bestDistance = Distance(pal[c[0]], r, g, b);
    for (int k = 1; k < count[cell]; ++k) {
      const int d = Distance(pal[c[k]], r, g, b);
      if (d < bestDistance) {
        bestDistance = d;
        best = c[k];
      }
    }
    return best;
  }

 private:
  void Build(std::size_t cell, int r, int g, int b) {
    const int lo[3] = {r, g, b};
    int least[256], bound = 1 << 30;
    for (int i = 0; i < n; ++i) {
      const int v[3] = {int(pal[i] >> 16 & 255), int(pal[i] >> 8 & 255), int(pal[i] & 255)};
      int dMin = 0, dMax = 0;
      for (int c = 0; c < 3; ++c) {
        const int below = lo[c] - v[c], above = v[c] - (lo[c] + 7);
        const int inside = below > 0 ? below : above > 0 ? above : 0;
        const int far = std::max(std::abs(v[c] - lo[c]), std::abs(v[c] - (lo[c] + 7)));
        dMin += inside * inside;
        dMax += far * far;
      }
      least[i] = dMin;
      bound = std::min(bound, dMax);
    }
    first[cell] = std::int32_t(candidates.size());
    for (int i = 0; i < n; ++i)
      if (least[i] <= bound) candidates.push_back(std::uint8_t(i));
    count[cell] = std::uint16_t(candidates.size() - std::size_t(first[cell]));
  }

  const std::uint32_t* pal;
  int n;
  std::vector<std::int32_t> first;
  std::vector<std::uint16_t> count;
  std::vector<std::uint8_t> candidates;
};

// The fixed palette of n colours: black and white for two, a grey ramp below eight,
// else the largest k x k x k cube of levels 255 i / (k - 1) that fits.
void FixedPalette(int n, std::uint32_t* out) {
  if (n < 8) {
    for (int i = 0; i < n; ++i) {
      const std::uint32_t v = std::uint32_t(i * 255 / (n - 1));
      out[i] = v | v << 8 | v << 16;
    }
    return;
  }
  int k = 2;
  while ((k + 1) * (k + 1) * (k + 1) <= n) ++k;
  int i = 0;
  for (int r = 0; r < k; ++r)
    for (int g = 0; g < k; ++g)
      for (int b = 0; b < k; ++b)
        out[i++] = std::uint32_t(b * 255 / (k - 1)) | std::uint32_t(g * 255 / (k - 1)) << 8 |
                   std::uint32_t(r * 255 / (k - 1)) << 16;
  for (; i < n; ++i) out[i] = 0;
}

}  // namespace

int cImage::GetNearestIndex(std::uint32_t color) const {
  if (palette.empty()) return 0;
  return Nearest(palette.data(), int(palette.size()), int(color >> 16 & 255), int(color >> 8 & 255),
                 int(color & 255));
}

bool cImage::DecreaseBpp(int requestedBits, bool errorDiffusion, const std::uint32_t* table, int colorCount) {
  if (!IsValid()) return Fail(PictureError::BadFormat);
  if (bpp < 24 && !IncreaseBpp(24)) return false;
  const int wanted = std::clamp(requestedBits, 1, 8);
  const int storage = wanted == 1 ? 1 : wanted <= 4 ? 4 : 8;
  const int n = std::min(std::clamp(colorCount, 2, 256), 1 << wanted);
  std::uint32_t pal[256] = {};
  if (table) {
    std::memcpy(pal, table, std::size_t(n) * sizeof(std::uint32_t));
  } else {
    FixedPalette(n, pal);
  }
  cImage reduced;
  if (!reduced.Create(width, height, storage)) return Fail(reduced.error);
  reduced.palette.assign(pal, pal + n);
  cNearestCache cache(pal, n);

  if (!errorDiffusion) {
    for (std::int32_t y = 0; y < height; ++y) {
      const std::uint8_t* src = Row(y);
      std::uint8_t* dst = reduced.Row(y);
      for (std::int32_t x = 0; x < width; ++x, src += 3) reduced.SetIndexAt(dst, x, cache.Find(src[2], src[1], src[0]));
    }
  } else {
    // Errors in sixteenths, per channel; rows from the top one, left to right. Each
    // error is shared 7, 3, 5 and what is left (about 1) so that none is lost inside.
    const std::size_t span = std::size_t(width) + 2;
    std::vector<int> current(span * 3, 0), below(span * 3, 0);
    for (std::int32_t line = 0; line < height; ++line) {
      const std::int32_t y = height - 1 - line;
      const std::uint8_t* src = Row(y);
      std::uint8_t* dst = reduced.Row(y);
      std::fill(below.begin(), below.end(), 0);
      for (std::int32_t x = 0; x < width; ++x) {
        int want[3], value[3];
        for (int c = 0; c < 3; ++c) {
          want[c] = std::clamp(src[3 * x + (2 - c)] * 16 + current[(std::size_t(x) + 1) * 3 + std::size_t(c)], 0,
                               255 * 16);
          value[c] = (want[c] + 8) / 16;
        }
        const int index = cache.Find(value[0], value[1], value[2]);
        reduced.SetIndexAt(dst, x, index);
        const std::uint32_t got = pal[index];
        const int chosen[3] = {int(got >> 16 & 255), int(got >> 8 & 255), int(got & 255)};
        for (int c = 0; c < 3; ++c) {
          const int e = want[c] - chosen[c] * 16;
          const int right = e * 7 / 16, downLeft = e * 3 / 16, down = e * 5 / 16;
          const int downRight = e - right - downLeft - down;
          current[(std::size_t(x) + 2) * 3 + std::size_t(c)] += right;
          below[std::size_t(x) * 3 + std::size_t(c)] += downLeft;
          below[(std::size_t(x) + 1) * 3 + std::size_t(c)] += down;
          below[(std::size_t(x) + 2) * 3 + std::size_t(c)] += downRight;
        }
      }
      current.swap(below);
    }
  }
  bits.swap(reduced.bits);
  palette.swap(reduced.palette);
  rowBytes = reduced.rowBytes;
  bpp = storage;
  paletteHasAlpha = false;
  for (std::uint32_t c : palette)
    if (c >> 24) paletteHasAlpha = true;
  return true;
}

}  // namespace PictureFile::Kit
