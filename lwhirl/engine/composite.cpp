// The text composite: the letters pixel by pixel into the working image, with their fill, the
// bevel lighting from the profile table, the zones' fills and opacity, and the optional erosion;
// then the smoothing of edges and zone borders, or the edge marks of the coverage export.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/error.h"
#include "engine/surface_fill.h"
#include "engine/vuzu_do.h"
#include "tools/parallel.h"
#include "tools/random.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kErosionSeed = 1000;  // the same erosion at every render

struct Region {
  int minX, minY, maxX, maxY;
  bool Empty() const { return minX > maxX || minY > maxY; }
};

// The text box widened by one pixel, kept where the 3 x 3 window stays inside the image.
Region NeighbourhoodRegion(const TextBox& box, int w, int h) {
  return {std::max(box.MinX - 1, 1), std::max(box.MinY - 1, 1), std::min(box.MaxX + 1, w - 2),
          std::min(box.MaxY + 1, h - 2)};
}

// For one row of the region: how many pixels of each 3 x 3 window (the pixel itself included)
// fall into a class, from column sums so that the loops stay simple and vectorise.
class WindowCounter {
 public:
  explicit WindowCounter(const Region& r)
      : r_(r), column_(r.Empty() ? 0 : static_cast<std::size_t>(r.maxX - r.minX + 3)),
        window_(r.Empty() ? 0 : static_cast<std::size_t>(r.maxX - r.minX + 1)) {}

  template <class InClass>
  const std::uint8_t* Count(const std::uint8_t* map, int w, int y, InClass inClass) {
    const std::uint8_t* r0 = map + static_cast<std::size_t>(y - 1) * w + (r_.minX - 1);
    const std::uint8_t* r1 = r0 + w;
    const std::uint8_t* r2 = r1 + w;
    for (std::size_t i = 0; i < column_.size(); ++i)
      column_[i] = static_cast<std::uint8_t>(inClass(r0[i]) + inClass(r1[i]) + inClass(r2[i]));
    for (std::size_t i = 0; i < window_.size(); ++i)
      window_[i] = static_cast<std::uint8_t>(column_[i] + column_[i + 1] + column_[i + 2]);
    return window_.data();
  }

 private:
  Region r_;
  std::vector<std::uint8_t> column_, window_;
};

template <class Pred>
int CountWindow(const std::uint8_t* centre, int w, Pred pred) {
  int k = 0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) k += pred(centre[static_cast<std::ptrdiff_t>(j) * w + i]) ? 1 : 0;
  return k;
}

// Distances at which one profile segment ends and the next begins, and the end of the zone.
std::array<bool, 256> BoundaryDistances(const TBevelGroup& bv, int c) {
  std::array<bool, 256> inB{};
  const int n = std::min<int>(bv.BevelSegmentCount, 10);
  const std::int64_t T = static_cast<std::int64_t>(bv.BevelSegments[n].X) - bv.BevelSegments[0].X;
  auto add = [&](std::int64_t v) {
    if (v >= 0 && v <= 255) inB[static_cast<std::size_t>(v)] = true;
  };
  if (T != 0)
    for (int i = 1; i <= n - 1; ++i) add(c * (static_cast<std::int64_t>(bv.BevelSegments[i].X) - bv.BevelSegments[0].X) / T);
  if (n != 0) add(c - 1);
  return inB;
}

// Averages the pixels with more than three window pixels across the letters' edge or across a
// border between profile segments. The counts come from the distance map alone, so they are
// taken first, in bands of rows on the pool, as a list of the pixels to average and their
// weights. The averaging then goes through the list in order, rows from the bottom and columns
// from the left, so that already smoothed neighbours take part; it touches only those pixels.
void Smooth(gdi::Bitmap& image, const std::vector<std::uint8_t>& map, const TBevelGroup& bv, int c, const Region& r) {
  if (r.Empty()) return;
  const int w = image.Width();
  const std::array<bool, 256> inB = BoundaryDistances(bv, c);
  // The distances next to a border, where the count can be taken against the border instead;
  // they lie in [lo, hi], which the quick test below lets through as a whole.
  int lo = 256, hi = 0;
  for (int v = 1; v < 256; ++v)
    if (inB[static_cast<std::size_t>(v - 1)] || inB[static_cast<std::size_t>(v)])
      lo = std::min(lo, v), hi = std::max(hi, v);
  const unsigned borderSpan = lo <= hi ? static_cast<unsigned>(hi - lo) : 0;
  struct Target {
    std::uint32_t x, y, z;
  };
  const int rows = r.maxY - r.minY + 1;
  const std::ptrdiff_t grain = LineGrain(r.maxX - r.minX + 1, 8);
  std::vector<std::vector<Target>> bands(static_cast<std::size_t>((rows + grain - 1) / grain));
  ParallelFor(static_cast<std::ptrdiff_t>(bands.size()), 1, [&](std::ptrdiff_t b0, std::ptrdiff_t b1) {
    WindowCounter counter(r);
    const std::size_t cols = static_cast<std::size_t>(r.maxX - r.minX + 1);
    std::vector<std::uint8_t> maybe(cols + 8, 0);
    for (std::ptrdiff_t band = b0; band < b1; ++band) {
      std::vector<Target>& list = bands[static_cast<std::size_t>(band)];
      const int y0 = r.minY + static_cast<int>(band * grain);
      const int y1 = std::min<int>(r.maxY, y0 + static_cast<int>(grain) - 1);
      for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* zeros = counter.Count(map.data(), w, y, [](std::uint8_t u) { return u == 0; });
        const std::uint8_t* m = map.data() + static_cast<std::size_t>(y) * w;
        // A quick test over the whole row, in a loop that vectorises: a pixel can only pass when
        // its plain count does (more than three window pixels across the letters' edge) or when
        // its distance lies next to a border. Only those are taken one by one.
        {
          const std::uint8_t* __restrict row = m + r.minX;
          const std::uint8_t* __restrict outside = zeros;
          std::uint8_t* __restrict out = maybe.data();
          const std::size_t n = cols;
          const std::uint8_t first = static_cast<std::uint8_t>(std::min(lo, 255)),
                             span = static_cast<std::uint8_t>(borderSpan);
          const std::uint8_t anyBorder = lo <= hi;
          // Bitwise, not short-circuit, so that the loop has no branches.
          for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t v = row[i], o = outside[i];
            const std::uint8_t across = ((v != 0) & (o > 3)) | ((v == 0) & (o < 6));
            const std::uint8_t border = anyBorder & (static_cast<std::uint8_t>(v - first) <= span);
            out[i] = across | border;
          }
        }
        for (int x = r.minX; x <= r.maxX; ++x) {
          if (maybe[static_cast<std::size_t>(x - r.minX)] == 0) {
            for (std::uint64_t eight; x + 8 <= r.maxX; x += 8) {
              std::memcpy(&eight, maybe.data() + (x - r.minX) + 1, 8);
              if (eight != 0) break;
            }
            continue;
          }
          const int v = m[x];
          const int outside = zeros[x - r.minX];
          int count = v != 0 ? outside : 9 - outside;
          if (v != 0 && inB[static_cast<std::size_t>(v - 1)]) {
            int k = CountWindow(m + x, w, [v](int u) { return u < v; });
            if (k > 0) count = k;
          }
          if (v != 0 && inB[static_cast<std::size_t>(v)]) {
            int k = CountWindow(m + x, w, [v](int u) { return u > v; });
            if (k > 0) count = k;
          }
          if (count <= 3) continue;
          list.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), count > 4 ? 9u : 4u});
        }
      }
    }
  });
  for (const std::vector<Target>& list : bands)
    for (const Target& t : list) {
      const int x = static_cast<int>(t.x), z = static_cast<int>(t.z);
      std::uint8_t* above = image.Row(static_cast<int>(t.y) + 1);
      std::uint8_t* row = image.Row(static_cast<int>(t.y));
      std::uint8_t* below = image.Row(static_cast<int>(t.y) - 1);
      for (int ch = 0; ch < 3; ++ch) {
        const int o = x * 3 + ch;
        int sum = above[o - 3] + above[o] + above[o + 3] + row[o - 3] + row[o + 3] + below[o - 3] + below[o] + below[o + 3];
        row[o] = static_cast<std::uint8_t>(ClampByte((z * row[o] + sum) / (z + 8)));
      }
    }
}

// Marks the edge pixels for the coverage writer: 254 a letter pixel, 253 an outside pixel. The
// marks change the map, so every count is taken before the first mark is set.
void MarkEdges(std::vector<std::uint8_t>& map, std::vector<std::uint8_t>& shadowMask, int w, int h, const Region& r) {
  // The coverage writer reads the shadow mask too; without a shadow it reads zeros.
  if (shadowMask.empty()) shadowMask.assign(static_cast<std::size_t>(w) * (h + 1) + 4, 0);
  if (r.Empty()) return;
  const std::size_t cols = static_cast<std::size_t>(r.maxX - r.minX + 1);
  std::vector<std::uint8_t> counts(cols * static_cast<std::size_t>(r.maxY - r.minY + 1));
  WindowCounter counter(r);
  for (int y = r.minY; y <= r.maxY; ++y) {
    const std::uint8_t* outside =
        counter.Count(map.data(), w, y, [](std::uint8_t u) { return u == 0 || u == 253; });
    const std::uint8_t* m = map.data() + static_cast<std::size_t>(y) * w;
    std::uint8_t* out = counts.data() + static_cast<std::size_t>(y - r.minY) * cols;
    for (int x = r.minX; x <= r.maxX; ++x)
      out[x - r.minX] = static_cast<std::uint8_t>(m[x] != 0 ? outside[x - r.minX] : 9 - outside[x - r.minX]);
  }
  for (int y = r.minY; y <= r.maxY; ++y) {
    std::uint8_t* m = map.data() + static_cast<std::size_t>(y) * w;
    const std::uint8_t* cnt = counts.data() + static_cast<std::size_t>(y - r.minY) * cols;
    for (int x = r.minX; x <= r.maxX; ++x) {
      std::uint8_t& v = m[x];
      if (cnt[x - r.minX] > 3 && (v < 2 || v == 255)) v = v != 0 ? 254 : 253;
    }
  }
}

}  // namespace

bool TVuzuDO::LettersCoverTheirPixels() const {
  if (OutlineInner != 0) return false;  // the erosion leaves some letter pixels as they were
  const int c = BevelZoneWidth();
  for (int P = 1; P < 256; ++P) {
    const bool seeThrough = P < c ? ProfileFill[P] == 1 || Bevel.BevelSegments[ProfileSegment[P]].SegmentTransparency > 0
                                  : Bevel.BevelSegments[0].SegmentTransparency > 0;
    if (seeThrough) return false;
  }
  return true;
}

void TVuzuDO::CompositeText(gdi::Bitmap& image) {
  if (image.Empty()) return;
  if (image.Format() != gdi::PixelFormat::Bgr24) throw Error("Intern: CompositeText needs a 24-bit working image");
  const int W = image.Width(), H = image.Height();
  const std::size_t pixels = static_cast<std::size_t>(W) * H;
  if (DistanceMap.size() < pixels) throw Error("Intern: the distance map does not fit the working image");
  const bool haveNormals = NormalMap.size() >= pixels;

  RandomSeed = kErosionSeed;
  const TBevelGroup& bv = Bevel;
  const int c = BevelZoneWidth();
  const double thetaL = (1.0 - bv.BevelAngle / 180.0) * kPi;
  // The light per normal code: the sine of the angle between the light and the normal.
  std::array<double, 256> lightSin{};
  for (int n = 0; n < 256; ++n) lightSin[n] = std::sin(n / 255.0 * 2 * kPi - kPi / 2 + thetaL);
  // The lighting offset per zone distance and normal code; distances with the same slope share a row.
  const int zoneRows = std::clamp(c, 0, 256);
  std::vector<std::int16_t> light(static_cast<std::size_t>(zoneRows) * 256);
  for (int P = 0; P < zoneRows; ++P) {
    std::int16_t* row = light.data() + static_cast<std::size_t>(P) * 256;
    if (P > 0 && ProfileSlope[P] == ProfileSlope[P - 1]) {
      std::copy(row - 256, row, row);
      continue;
    }
    for (int n = 0; n < 256; ++n) row[n] = static_cast<std::int16_t>(Round(lightSin[n] * ProfileSlope[P]));
  }
  auto alphaOf = [](int transparency) { return Round(256.0 * (100 - std::min(transparency, 100)) / 100); };

  const TextBox box = TextBounds;
  // Only the part of the box that lies in the image, away from the border rows the lighting
  // looks past.
  const int minX = std::max(box.MinX, 0), maxX = std::min(box.MaxX, W - 1);
  const int minY = std::max(box.MinY, 1), maxY = std::min(box.MaxY, H - 2);
  if (minX <= maxX && minY <= maxY) {
    // VerlaufCount lies within 0..11 (the record's slots), the box inside the image.
    const TextColorFunction fill(TextSurface, box.MaxX - box.MinX, box.MaxY - box.MinY,
                                 std::max(c, TextSurface.VerlaufCount - 1));
    const int t0 = bv.BevelSegments[0].SegmentTransparency;
    const int a0 = alphaOf(t0);
    const bool smooth = SmoothFont != 0;
    const int inner = OutlineInner;
    // What each distance needs, looked up once: the fill of its zone (0 the letters' own, 1 the
    // background under it, 2 the segment's colour), that colour and the zone's opacity (256
    // opaque, as the blend with alpha 256 would give the new colour itself).
    struct Zone {
      std::uint8_t fill;
      TColor colour;
      int alpha;
    };
    std::array<Zone, 256> zones{};
    for (int P = 1; P < 256; ++P) {
      const TBevelSegment& segment = bv.BevelSegments[ProfileSegment[P]];
      zones[P] = {ProfileFill[P], segment.SegmentColor,
                  segment.SegmentTransparency > 0 ? alphaOf(segment.SegmentTransparency) : 256};
    }
    // Where an opaque zone's colour is the same for every pixel (the letters' plain colour or the
    // segment's colour), the lit colour of a distance and normal is the clamped sum the loop
    // would form, so it is formed once per pair: B, G and R packed, or kNotLit for the zones
    // whose colour varies.
    constexpr std::uint32_t kNotLit = 0xFF000000;
    const bool plainLetters = fill.GetMode() == TextColorFunction::Mode::Plain;
    std::vector<std::uint32_t> lit(light.size(), kNotLit);
    if (haveNormals)
      for (int P = 1; P < zoneRows; ++P) {
        const Zone& zone = zones[P];
        if (zone.alpha != 256 || !(zone.fill == 2 || (zone.fill == 0 && plainLetters))) continue;
        const TColor base = zone.fill == 2 ? zone.colour : fill(0, 0, P);
        for (int n = 0; n < 256; ++n) {
          const int L = light[static_cast<std::size_t>(P) * 256 + n];
          lit[static_cast<std::size_t>(P) * 256 + n] =
              static_cast<std::uint32_t>(ClampByte(gdi::BValue(base) + L)) |
              static_cast<std::uint32_t>(ClampByte(gdi::GValue(base) + L)) << 8 |
              static_cast<std::uint32_t>(ClampByte(gdi::RValue(base) + L)) << 16;
        }
      }
    // The smoothed lighting compares a normal's angle with the last lit zone pixel's. Two angles
    // lie more than a quarter turn apart when their codes do by 64 or more (a quarter turn is
    // 63.75 codes, far from any rounding); four times the code is kept, so that the starting
    // angle 0, code 63.75, is a whole number too.
    constexpr int kStartCode4 = 255;
    const double startSin = std::sin(thetaL);
    // The rows [y0, y1]. The smoothed lighting carries the angle of the last lit zone pixel from
    // pixel to pixel and row to row; a band that starts later finds it by looking back. The
    // erosion, the normals and the smoothing are the same for the whole picture, so each of
    // their combinations gets a loop of its own without their tests.
    auto rowsWith = [&](int y0, int y1, auto erosionOn, auto normalsOn, auto smoothOn) {
      constexpr bool kErosion = decltype(erosionOn)::value, kNormals = decltype(normalsOn)::value;
      constexpr bool kSmooth = decltype(smoothOn)::value;
      // The loop reads locals rather than the captures: a pixel store, a byte store, could alias
      // any variable in memory, which would then be loaded again after every pixel.
      const int left = minX, right = maxX, zoneEnd = c, erosion = inner, stride = W;
      const int boxX = box.MinX, boxY = box.MinY, opacity = t0, alpha0 = a0;
      const std::int16_t* lightOf = light.data();
      const std::uint32_t* litOf = lit.data();
      const std::int16_t* slopes = ProfileSlope.data();
      const double* sines = lightSin.data();
      const Zone* zoneOf = zones.data();
      int previous4 = kStartCode4;
      if (kSmooth) {
        bool found = false;
        for (int y = y0 - 1; y >= minY && !found; --y) {
          const std::uint8_t* map = DistanceMap.data() + static_cast<std::size_t>(y) * W;
          for (int x = maxX; x >= minX; --x)
            if (map[x] != 0 && map[x] < c) {
              previous4 = 4 * NormalMap[static_cast<std::size_t>(y) * W + x];
              found = true;
              break;
            }
        }
      }
      for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* map = DistanceMap.data() + static_cast<std::size_t>(y) * W;
        const std::uint8_t* normal = kNormals ? NormalMap.data() + static_cast<std::size_t>(y) * W : nullptr;
        std::uint8_t* px = image.Row(y);
        for (int x = left; x <= right; ++x) {
          const int P = map[x];
          if (P == 0) {
            // A stretch outside the letters, which the composite leaves alone, 8 bytes at a time.
            for (std::uint64_t eight; x + 8 <= right; x += 8) {
              std::memcpy(&eight, map + x + 1, 8);
              if (eight != 0) break;
            }
            continue;
          }
          std::uint8_t* q = px + x * 3;
          if (P < zoneEnd) {
            if constexpr (kErosion) {
              if (erosion > 0 && RandomBelow(erosion) < P) continue;
              if (erosion < 0 && RandomBelow(-erosion) > P) continue;
            }
            int L = 0;
            if constexpr (kNormals) {
              const int N = normal[x];
              const std::size_t at = static_cast<std::size_t>(P) * 256 + N;
              bool corrected = false;
              if constexpr (kSmooth) {
                if (P > 1 && std::abs(4 * N - previous4) >= 256 &&
                    std::abs(static_cast<int>(normal[x - stride]) - static_cast<int>(normal[x + stride])) > 100) {
                  const double sinPrev = previous4 == kStartCode4 ? startSin : sines[previous4 / 4];
                  L = Round((sines[N] + sinPrev) * slopes[P] / 2);
                  corrected = true;
                }
                previous4 = 4 * N;
              }
              if (!corrected) {
                const std::uint32_t v = litOf[at];
                if (v != kNotLit) {
                  q[0] = static_cast<std::uint8_t>(v);
                  q[1] = static_cast<std::uint8_t>(v >> 8);
                  q[2] = static_cast<std::uint8_t>(v >> 16);
                  continue;
                }
                L = lightOf[at];
              }
            }
            const Zone& zone = zoneOf[P];
            const TColor base = zone.fill == 1   ? gdi::Rgb(q[2], q[1], q[0])
                                : zone.fill == 2 ? zone.colour
                                                 : fill(x - boxX, y - boxY, P);
            const int nb[3] = {gdi::BValue(base) + L, gdi::GValue(base) + L, gdi::RValue(base) + L};
            if (zone.alpha < 256) {
              const int a = zone.alpha;
              for (int ch = 0; ch < 3; ++ch)
                q[ch] = static_cast<std::uint8_t>(ClampByte(((256 - a) * q[ch] + a * nb[ch]) / 256));
            } else {
              for (int ch = 0; ch < 3; ++ch) q[ch] = static_cast<std::uint8_t>(ClampByte(nb[ch]));
            }
          } else {
            const TColor base = fill(x - boxX, y - boxY, P);
            const int nb[3] = {gdi::BValue(base), gdi::GValue(base), gdi::RValue(base)};
            if (opacity > 0) {
              for (int ch = 0; ch < 3; ++ch)
                q[ch] = static_cast<std::uint8_t>(ClampByte(((256 - alpha0) * q[ch] + alpha0 * nb[ch]) / 256));
            } else {
              for (int ch = 0; ch < 3; ++ch) q[ch] = static_cast<std::uint8_t>(nb[ch]);
            }
          }
        }
      }
    };
    auto rows = [&](int y0, int y1) {
      const std::true_type on;
      const std::false_type off;
      auto withErosion = [&](auto erosionOn) {
        if (!haveNormals)
          rowsWith(y0, y1, erosionOn, off, off);
        else if (smooth)
          rowsWith(y0, y1, erosionOn, on, on);
        else
          rowsWith(y0, y1, erosionOn, on, off);
      };
      if (inner != 0)
        withErosion(on);
      else
        withErosion(off);
    };
    // The erosion draws one random number per zone pixel in scan order, so it runs on one thread.
    if (inner != 0) {
      rows(minY, maxY);
    } else {
      ParallelFor(maxY - minY + 1, LineGrain(maxX - minX + 1), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
        rows(minY + static_cast<int>(b), minY + static_cast<int>(e) - 1);
      }, LineGrain(maxX - minX + 1) / 4);
    }
  }

  const Region region = NeighbourhoodRegion(box, W, H);
  if (ExportAlpha == 3)
    MarkEdges(DistanceMap, ShadowMask, W, H, region);
  else if (SmoothFont != 0)
    Smooth(image, DistanceMap, bv, c, region);
}

}  // namespace lwhirl
