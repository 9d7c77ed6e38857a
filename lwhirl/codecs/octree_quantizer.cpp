/*
 * Reduces a picture to at most 256 colours with an octree over the bits of red, green and blue.
 * Each pixel is added to a leaf, and leaves are merged as soon as there are too many, so the tree
 * stays small while the picture is read. Numbering the leaves then yields the palette, and a
 * second pass over the same pixels looks up their indexes; that order matters, since leaves have
 * no index before the palette is built.
 */
#include "codecs/octree_quantizer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/error.h"

namespace lwhirl::codecs {

namespace {

constexpr int kLeafLevel = 8;

// Nodes refer to each other by index into one vector, so the links survive its growth and the tree
// being returned by value.
class Octree {
 public:
  explicit Octree(int maxColors) : maxColors_(std::clamp(maxColors, 1, 256)) {
    root_ = NewNode(0);
  }

  void Add(int r, int g, int b) {
    int node = root_;
    for (int level = 0;; ++level) {
      Node& n = nodes_[node];
      ++n.pixels;
      if (n.leaf) {
        n.red += r;
        n.green += g;
        n.blue += b;
        ++n.count;
        break;
      }
      int shift = 7 - level;
      // Each level uses one bit per channel, highest first. For (200, 100, 50) level 0 reads bits
      // 1, 0, 0 and picks slot 4; level 1 reads 1, 1, 0 and picks slot 6.
      int slot = ((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1);
      if (n.child[slot] < 0) {
        // NewNode can reallocate the vector and leave n dangling, so from here on the node is
        // reached by index again.
        int child = NewNode(level + 1);
        nodes_[node].child[slot] = child;
      }
      node = nodes_[node].child[slot];
    }
    while (leaves_ > maxColors_) Reduce();
  }

  // Gives every leaf its palette index and returns the palette.
  std::vector<gdi::ColorRef> Palette() {
    std::vector<gdi::ColorRef> palette;
    Collect(root_, palette);
    return palette;
  }

  // Needs Palette to have run first. A colour that was added always ends at a leaf, as merging
  // only shortens its path; -1 is for colours whose branch was never created.
  int IndexOf(int r, int g, int b) const {
    int node = root_;
    for (int level = 0; !nodes_[node].leaf; ++level) {
      int shift = 7 - level;
      int slot = ((r >> shift) & 1) << 2 | ((g >> shift) & 1) << 1 | ((b >> shift) & 1);
      int child = nodes_[node].child[slot];
      if (child < 0) return -1;
      node = child;
    }
    return nodes_[node].paletteIndex;
  }

 private:
  struct Node {
    std::uint64_t red = 0, green = 0, blue = 0, count = 0;
    std::uint64_t pixels = 0;  // pixels below this node, for choosing what to merge
    std::array<int, 8> child{-1, -1, -1, -1, -1, -1, -1, -1};
    bool leaf = false;
    int paletteIndex = -1;
  };

  int NewNode(int level) {
    int index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
      // A reused slot still holds its old sums and flags, so it is reset first.
      nodes_[index] = Node{};
    } else {
      index = static_cast<int>(nodes_.size());
      nodes_.emplace_back();
    }
    if (level == kLeafLevel) {
      nodes_[index].leaf = true;
      ++leaves_;
    } else {
      // Lists the inner nodes of each level as candidates for merging; leaves are in no list.
      reducible_[level].push_back(index);
    }
    return index;
  }

  // Folds the children of the inner node of the deepest level that covers the fewest
  // pixels into it, so rare colours merge before common ones.
  void Reduce() {
    // At the deepest level that still has inner nodes all children are leaves, so their sums can
    // be folded without recursion.
    int level = kLeafLevel - 1;
    while (level > 0 && reducible_[level].empty()) --level;
    std::vector<int>& list = reducible_[level];
    if (list.empty()) return;
    auto fewest = std::min_element(list.begin(), list.end(),
                                   [&](int a, int b) { return nodes_[a].pixels < nodes_[b].pixels; });
    int node = *fewest;
    *fewest = list.back();
    // The last entry has filled the gap, which avoids shifting the list; its order only decides
    // ties.
    list.pop_back();
    Node& n = nodes_[node];
    int merged = 0;
    for (int& c : n.child) {
      if (c < 0) continue;
      const Node& child = nodes_[c];
      n.red += child.red;
      n.green += child.green;
      n.blue += child.blue;
      n.count += child.count;
      ++merged;
      free_.push_back(c);
      c = -1;
    }
    n.leaf = true;
    // The merged children go and this node becomes one leaf: three children lower the count by
    // two, a single child by none. That is why Add calls this in a loop.
    leaves_ -= merged - 1;
  }

  void Collect(int node, std::vector<gdi::ColorRef>& palette) {
    Node& n = nodes_[node];
    if (n.leaf) {
      if (n.count == 0) return;
      n.paletteIndex = static_cast<int>(palette.size());
      // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3. The result
      // cannot exceed 255.
      auto mean = [&](std::uint64_t sum) { return static_cast<int>((sum + n.count / 2) / n.count); };
      palette.push_back(gdi::Rgb(mean(n.red), mean(n.green), mean(n.blue)));
      return;
    }
    for (int c : n.child)
      if (c >= 0) Collect(c, palette);
  }

  int maxColors_;
  int root_ = 0;
  int leaves_ = 0;
  std::vector<Node> nodes_;
  std::vector<int> free_;
  std::array<std::vector<int>, kLeafLevel> reducible_;
};

template <typename Visit>
void ForEachPixel(const gdi::Bitmap& picture, Visit visit) {
  for (int y = 0; y < picture.Height(); ++y) {
    if (picture.Format() == gdi::PixelFormat::Bgr24) {
      // Pixels are stored blue first, so red is the third byte.
      const std::uint8_t* p = picture.ScanLine(y);
      for (int x = 0; x < picture.Width(); ++x, p += 3) visit(x, y, p[2], p[1], p[0]);
    } else {
      for (int x = 0; x < picture.Width(); ++x) {
        gdi::ColorRef c = picture.GetPixel(x, y);
        visit(x, y, gdi::RValue(c), gdi::GValue(c), gdi::BValue(c));
      }
    }
  }
}

Octree BuildTree(const gdi::Bitmap& picture, int maxColors) {
  Octree tree(maxColors);
  ForEachPixel(picture, [&](int, int, int r, int g, int b) { tree.Add(r, g, b); });
  return tree;
}

}  // namespace

std::vector<gdi::ColorRef> OctreePalette(const gdi::Bitmap& picture, int maxColors) {
  Octree tree = BuildTree(picture, maxColors);
  return tree.Palette();
}

gdi::Bitmap QuantizeToIndexed8(const gdi::Bitmap& picture, int maxColors) {
  Octree tree = BuildTree(picture, maxColors);
  gdi::Bitmap out(picture.Width(), picture.Height(), gdi::PixelFormat::Indexed8);
  out.Palette() = tree.Palette();
  // Only a picture without pixels gets here; it still receives one palette entry.
  if (out.Palette().empty()) out.Palette().push_back(gdi::Rgb(255, 255, 255));
  ForEachPixel(picture, [&](int x, int y, int r, int g, int b) {
    int index = tree.IndexOf(r, g, b);
    out.ScanLine(y)[x] = static_cast<std::uint8_t>(index >= 0 ? index : 0);
  });
  return out;
}

std::vector<gdi::ColorRef> JpegDisplayPalette(const gdi::Bitmap& picture) {
  using gdi::Rgb;
  // The twenty static colours every 256-colour system palette starts and ends with.
  static constexpr std::array<gdi::ColorRef, 10> kFirst = {
      Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(128, 128, 0),   Rgb(0, 0, 128),
      Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(192, 220, 192), Rgb(166, 202, 240)};
  static constexpr std::array<gdi::ColorRef, 10> kLast = {
      Rgb(255, 251, 240), Rgb(160, 160, 164), Rgb(128, 128, 128), Rgb(255, 0, 0),   Rgb(0, 255, 0),
      Rgb(255, 255, 0),   Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255), Rgb(255, 255, 255)};
  std::vector<gdi::ColorRef> palette(kFirst.begin(), kFirst.end());
  std::vector<gdi::ColorRef> picked = OctreePalette(picture, 236);
  // Pads with black, so the last static colours always start at entry 246 and the total is 256. A
  // picture with three colours fills entries 10 to 12 and leaves 13 to 245 black.
  picked.resize(236, Rgb(0, 0, 0));
  palette.insert(palette.end(), picked.begin(), picked.end());
  palette.insert(palette.end(), kLast.begin(), kLast.end());
  return palette;
}

}  // namespace lwhirl::codecs
