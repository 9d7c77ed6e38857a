#pragma once
// The drawing kit of the texture generator. Everything is periodic over the tile: noise
// lattices whose periods divide it, cell patterns with wrapped distances, splats that wrap
// round the edges, finite differences taken across the seam. So every texture tiles by
// construction, and the same seed always gives the same picture.
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl::whirllib::gen {

constexpr float kPi = 3.14159265358979f;

struct Rgb {
  float r = 0, g = 0, b = 0;
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
  Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
  Rgb operator*(Rgb o) const { return {r * o.r, g * o.g, b * o.b}; }
  Rgb& operator+=(Rgb o) { return *this = *this + o; }
};
// 0xRRGGBB, as designers write colours.
constexpr Rgb Hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f};
}
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Wraps a tile coordinate into [0, 1).
inline float Wrap01(float u) { return u - std::floor(u); }
// The shortest signed difference of two tile coordinates across the wrap.
inline float WrapDelta(float d) { return d - std::round(d); }

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed);
inline float HashUnit(std::uint32_t h) { return (h >> 8) * (1.0f / 16777216.0f); }

// A small deterministic generator for placing splats.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next();
  float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  int Below(int n) { return static_cast<int>(Unit() * n); }

 private:
  std::uint64_t state_;
};

// Gradient noise in about [-1, 1] at tile coordinates (u, v), over a lattice of px by py cells
// per tile: periodic with period 1 in both directions.
float Noise(float u, float v, int px, int py, std::uint32_t seed);
inline float Noise(float u, float v, int period, std::uint32_t seed) { return Noise(u, v, period, period, seed); }
// Octaves of Noise, the period doubling and the amplitude scaled by `gain` each time;
// normalised to about [-1, 1]. `stretch` widens the y period of every octave (grain, streaks).
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed, float gain = 0.5f, int stretch = 1);
// Sums of |noise|: billowy in [0, 1].
float Turbulence(float u, float v, int period, int octaves, std::uint32_t seed, float gain = 0.5f);
// Sharp crests where the noise crosses zero: in [0, 1], 1 on the crest.
float Ridged(float u, float v, int period, int octaves, std::uint32_t seed, float gain = 0.5f);

// The nearest and second nearest feature points of a wrapped grid of cells x cells jittered
// points; distances in cell widths.
struct CellHit {
  float f1 = 9, f2 = 9;
  std::uint32_t id = 0;   // the same for every pixel of one cell
  float px = 0, py = 0;   // the nearest point, in tile coordinates (not wrapped)
};
CellHit Cells(float u, float v, int cells, std::uint32_t seed, float jitter = 1.0f);
// The same over a grid of columns x rows cells, measured in cells across and down, so that the
// cells come out as long as the grid's cells are.
CellHit CellsGrid(float u, float v, int columns, int rows, std::uint32_t seed, float jitter = 1.0f);

// A colour ramp through stops at positions in [0, 1].
class Ramp {
 public:
  Ramp(std::initializer_list<std::pair<float, Rgb>> stops) : stops_(stops) {}
  Rgb At(float t) const;

 private:
  std::vector<std::pair<float, Rgb>> stops_;
};

// The index of pixel (x, y) of a size x size tile, wrapped round.
inline std::size_t WrapIndex(int x, int y, int size) {
  x %= size;
  y %= size;
  if (x < 0) x += size;
  if (y < 0) y += size;
  return static_cast<std::size_t>(y) * size + x;
}

// A float field over the tile, read with wrap-around.
class Field {
 public:
  explicit Field(int size) : size_(size), v_(static_cast<std::size_t>(size) * size) {}
  int Size() const { return size_; }
  float& At(int x, int y) { return v_[WrapIndex(x, y, size_)]; }
  float At(int x, int y) const { return v_[WrapIndex(x, y, size_)]; }
  // The pixel whose centre Fill and Image::Fill evaluate at tile coordinates (u, v).
  float& AtTile(float u, float v) {
    return At(static_cast<int>(Wrap01(u) * size_), static_cast<int>(Wrap01(v) * size_));
  }
  void Fill(const std::function<float(float u, float v)>& f);
  void Normalise();  // stretched to [0, 1]

 private:
  int size_;
  std::vector<float> v_;
};

class Image {
 public:
  explicit Image(int size) : size_(size), px_(static_cast<std::size_t>(size) * size) {}
  int Size() const { return size_; }
  Rgb& At(int x, int y) { return px_[WrapIndex(x, y, size_)]; }
  const Rgb& At(int x, int y) const { return px_[WrapIndex(x, y, size_)]; }
  // Each pixel from its tile coordinates; `samples` per axis are averaged (for hard edges).
  void Fill(const std::function<Rgb(float u, float v)>& f, int samples = 1);
  // Blends `colour` over the pixels of a wrapped disc-like footprint: `cover` gives the
  // coverage 0..1 of the pixel at offset (dx, dy) in pixels from the centre.
  void Splat(float cx, float cy, float radius, Rgb colour,
             const std::function<float(float dx, float dy)>& cover);

 private:
  int size_;
  std::vector<Rgb> px_;
};

// Lighting of a surface whose relief is `height` (about 0..1, periodic): light from the upper
// left as the program's bevels have it. `depth` scales the relief; a flat area keeps its
// albedo exactly; `gloss` adds a highlight of that strength with the given sharpness.
struct Light {
  float depth = 4;
  float ambient = 0.45f;
  float gloss = 0;
  float sharpness = 24;
};
Image Shade(const Image& albedo, const Field& height, const Light& light);
// The light factor alone (1 on flat ground), for recipes that colour by it.
Field Lighting(const Field& height, float depth);

// The finished tile as a 24-bit bitmap, moved cyclically so that pixel (0, 0) carries the
// texture's typical colour: the pixel nearest the mean among those whose neighbourhood is too.
gdi::Bitmap Finish(const Image& image);

}  // namespace lwhirl::whirllib::gen
