/*
 * Turns hashed lattice coordinates into tiling noise and cell patterns, lights them as relief and
 * packs the result into a bitmap. Noise picks its gradients through Hash, Octave turns and shifts
 * Noise, and Fbm, Turbulence and Ridged sum octaves in three different ways. Their values can fill
 * a Field as height or an Image as colour. Shade joins the two, and Finish comes last because it
 * clamps the colours and rolls the tile. Apart from Rng, which advances its own state, the
 * patterns depend on their arguments alone, so changing a hash constant or seed offset changes the
 * pictures.
 */
#include "whirllib/gen/texture_kit.h"

#include <algorithm>
#include <limits>

#include "base/error.h"

namespace lwhirl::whirllib::gen {

namespace {

// The % operator keeps the sign of a, so negatives need the lift: Mod(-1, 8) is 7. n must be
// positive.
int Mod(int a, int n) {
  int m = a % n;
  return m < 0 ? m + n : m;
}

// First and second derivatives vanish at 0 and 1, so neighbouring lattice cells join without a
// crease that lighting would reveal.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Sixteen evenly spread gradient directions.
struct Directions {
  float x[16], y[16];
  Directions() {
    for (int i = 0; i < 16; ++i) {
      // The offset is half of the pi / 8 step, which keeps every direction off the axes.
      x[i] = std::cos(i * kPi / 8 + 0.1963f);
      y[i] = std::sin(i * kPi / 8 + 0.1963f);
    }
  }
};
const Directions kDirections;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Relies on unsigned wrap-around, so the result is the same on every platform.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Shifts and xors would hold a zero state at zero for ever; the constructor's + 1 keeps seed 0
// away from it. The upper half of the product is returned.
std::uint32_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// px and py must be at least 1. Floor rather than truncation keeps the cells even for negative
// coordinates.
float Noise(float u, float v, int px, int py, std::uint32_t seed) {
  const float x = u * px, y = v * py;
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  auto corner = [&](int cx, int cy, float dx, float dy) {
    // Only the hashed index wraps; the offsets stay unwrapped. With px = 4 and u = 0.9, x is 3.6
    // and the right-hand corner 4 hashes as 0, the gradient that u = 0 starts from, so the seam
    // closes.
    std::uint32_t h = Hash(static_cast<std::uint32_t>(Mod(cx, px)), static_cast<std::uint32_t>(Mod(cy, py)), seed);
    int d = static_cast<int>(h >> 28);
    return kDirections.x[d] * dx + kDirections.y[d] * dy;
  };
  const float n00 = corner(ix, iy, tx, ty), n10 = corner(ix + 1, iy, tx - 1, ty);
  const float n01 = corner(ix, iy + 1, tx, ty - 1), n11 = corner(ix + 1, iy + 1, tx - 1, ty - 1);
  const float sx = Fade(tx), sy = Fade(ty);
  // Unit gradients blend to at most about 0.71 in size, and 1.4 brings that to nearly 1.
  return 1.4f * Mix(Mix(n00, n10, sx), Mix(n01, n11, sx), sy);
}

namespace {

// One octave of the sums below. Each octave's lattice is turned by a rotation with integer
// entries (which keeps it periodic over the tile) and shifted, so that the lattices of the
// octaves never line up: no grid shows through, even under strong light. Stretched octaves
// stay upright, since their direction is the point.
float Octave(float u, float v, int period, int octave, std::uint32_t seed, int stretch) {
  struct Turn {
    int a, b;
    float scale;
  };
  // A step of 1 in u moves the turned coordinates by the whole numbers (a, b), hence by full
  // periods. The scale is the length of (a, b).
  static const Turn turns[] = {{1, 0, 1.0f}, {1, 1, 1.4142f}, {2, 1, 2.2361f}, {1, -2, 2.2361f},
                               {1, -1, 1.4142f}, {3, 1, 3.1623f}, {2, -1, 2.2361f}, {1, 3, 3.1623f}};
  const std::uint32_t s = seed + static_cast<std::uint32_t>(octave) * 7919u;
  const float du = HashUnit(Hash(s, 1, 0x0FF5E7u)), dv = HashUnit(Hash(s, 2, 0x0FF5E7u));
  // Period 16 with stretch 4 gives 16 by 4 cells, so features run four times as long in v.
  if (stretch != 1) return Noise(u + du, v + dv, period, std::max(1, period / stretch), s);
  const Turn& t = turns[octave % 8];
  // Turning also enlarges the coordinates, so the period shrinks to keep the feature size: period
  // 8 under {2, 1} becomes 8 / 2.2361 = 3.58, rounded to 4.
  const int p = std::max(1, static_cast<int>(std::lround(period / t.scale)));
  return Noise(t.a * u - t.b * v + du, t.b * u + t.a * v + dv, p, p, s);
}

}  // namespace

// octaves must be at least 1, or the division is 0 / 0. The result isn't clamped and can pass 1
// slightly.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed, float gain, int stretch) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Octave(u, v, period, o, seed, stretch);
    norm += amplitude;
    amplitude *= gain;
    period *= 2;
  }
  return sum / norm * 1.3f;
}

float Turbulence(float u, float v, int period, int octaves, std::uint32_t seed, float gain) {
  float sum = 0, amplitude = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * std::fabs(Octave(u, v, period, o, seed, 1));
    norm += amplitude;
    amplitude *= gain;
    period *= 2;
  }
  // An average of 0.625 or more saturates at 1.
  return Clamp01(sum / norm * 1.6f);
}

float Ridged(float u, float v, int period, int octaves, std::uint32_t seed, float gain) {
  float sum = 0, amplitude = 1, norm = 0, weight = 1;
  for (int o = 0; o < octaves; ++o) {
    float n = 1 - std::fabs(Octave(u, v, period, o, seed, 1));
    // Squares the crest and scales it by the previous octave's weight, so fine detail gathers on
    // the ridges. Noise of 0.8 gives 0.2, then 0.04, and leaves the next octave a weight of only
    // 0.08.
    n *= n * weight;
    weight = Clamp01(n * 2);
    sum += amplitude * n;
    norm += amplitude;
    amplitude *= gain;
    period *= 2;
  }
  return Clamp01(sum / norm);
}

CellHit Cells(float u, float v, int cells, std::uint32_t seed, float jitter) {
  return CellsGrid(u, v, cells, cells, seed, jitter);
}

// With jitter between 0 and 1 each point stays inside its own grid cell, which the 3 x 3 search
// counts on.
CellHit CellsGrid(float u, float v, int columns, int rows, std::uint32_t seed, float jitter) {
  const float x = u * columns, y = v * rows;
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  CellHit hit;
  hit.f1 = hit.f2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx, cy = iy + dy;
      // Hashes use the wrapped cell but positions the unwrapped one: left of the tile, cell -1 of
      // 8 has the jitter and id of cell 7, yet its pu is negative.
      const std::uint32_t wx = static_cast<std::uint32_t>(Mod(cx, columns));
      const std::uint32_t wy = static_cast<std::uint32_t>(Mod(cy, rows));
      const std::uint32_t h1 = Hash(wx, wy, seed), h2 = Hash(wx, wy, seed ^ 0x5BD1E995u);
      const float pu = (cx + 0.5f + jitter * (HashUnit(h1) - 0.5f)) / columns;
      const float pv = (cy + 0.5f + jitter * (HashUnit(h2) - 0.5f)) / rows;
      const float d = std::hypot((pu - u) * columns, (pv - v) * rows);
      if (d < hit.f1) {
        // The old nearest must move to f2 before f1 is overwritten. On a tie f2 equals f1, so f2 -
        // f1 is 0 on cell borders.
        hit.f2 = hit.f1;
        hit.f1 = d;
        // A separate seed keeps the id independent of the point's jitter.
        hit.id = Hash(wx, wy, seed ^ 0x27D4EB2Fu);
        hit.px = pu;
        hit.py = pv;
      } else if (d < hit.f2) {
        hit.f2 = d;
      }
    }
  return hit;
}

// Needs at least one stop, in ascending order. Two stops at the same position make a hard edge:
// the earlier colour at that position, the later one just above it.
Rgb Ramp::At(float t) const {
  if (t <= stops_.front().first) return stops_.front().second;
  for (std::size_t i = 1; i < stops_.size(); ++i)
    if (t <= stops_[i].first) {
      const auto& [t0, c0] = stops_[i - 1];
      const auto& [t1, c1] = stops_[i];
      return Mix(c0, c1, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
    }
  return stops_.back().second;
}

void Field::Fill(const std::function<float(float, float)>& f) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) At(x, y) = f((x + 0.5f) / size_, (y + 0.5f) / size_);
}

void Field::Normalise() {
  auto [lo, hi] = std::minmax_element(v_.begin(), v_.end());
  // The minimum is copied because the loop overwrites the element lo points to. The floor on span
  // turns a constant field into zeros instead of dividing by 0.
  const float a = *lo, span = std::max(*hi - *lo, 1e-6f);
  for (float& x : v_) x = (x - a) / span;
}

void Image::Fill(const std::function<Rgb(float, float)>& f, int samples) {
  // With size 4 and samples 2 the step is 1/8, and pixel 0 samples at 0.0625 and 0.1875, evenly
  // about its centre 0.125.
  const float step = 1.0f / (size_ * samples);
  const float weight = 1.0f / (samples * samples);
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      Rgb sum;
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx)
          sum += f((x * samples + sx + 0.5f) * step, (y * samples + sy + 0.5f) * step);
      At(x, y) = sum * weight;
    }
}

// radius only bounds the box visited, so cover must itself fall to 0 by then or the box's edge
// shows. A box wider than the tile blends some pixels more than once.
void Image::Splat(float cx, float cy, float radius, Rgb colour, const std::function<float(float, float)>& cover) {
  const int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
  const int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float a = Clamp01(cover(x + 0.5f - cx, y + 0.5f - cy));
      if (a > 0) At(x, y) = Mix(At(x, y), colour, a);
    }
}

Field Lighting(const Field& height, float depth) {
  const int n = height.Size();
  // The light stands to the upper left and above; a flat surface gets exactly 1.
  const float lx = -0.5f, ly = -0.5f, lz = 0.7071f;
  Field light(n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float gx = (height.At(x + 1, y) - height.At(x - 1, y)) * 0.5f * depth;
      const float gy = (height.At(x, y + 1) - height.At(x, y - 1)) * 0.5f * depth;
      const float len = std::sqrt(gx * gx + gy * gy + 1);
      // The normal is (-gx, -gy, 1) / len. Height rising to the right with gx = 1 faces the light:
      // (0.5 + 0.7071) / 1.4142 = 0.854, which divided by lz gives 1.21.
      const float dot = (-gx * lx - gy * ly + lz) / len;
      light.At(x, y) = std::max(dot, 0.0f) / lz;
    }
  return light;
}

// The height field should match the albedo in size, since n comes from the albedo alone. The light
// vector repeats the one in Lighting, and the two must change together.
Image Shade(const Image& albedo, const Field& height, const Light& light) {
  const int n = albedo.Size();
  Image out(n);
  const float lx = -0.5f, ly = -0.5f, lz = 0.7071f;
  // The half vector between the light and a viewer straight above.
  const float hl = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
  const float hx = lx / hl, hy = ly / hl, hz = (lz + 1) / hl;
  // The highlight flat ground would get, about 0.15 at sharpness 24. Subtracting it below leaves
  // flat areas at their plain albedo.
  const float flatGloss = std::pow(hz, light.sharpness);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float gx = (height.At(x + 1, y) - height.At(x - 1, y)) * 0.5f * light.depth;
      const float gy = (height.At(x, y + 1) - height.At(x, y - 1)) * 0.5f * light.depth;
      const float len = std::sqrt(gx * gx + gy * gy + 1);
      const float nx = -gx / len, ny = -gy / len, nz = 1 / len;
      const float diffuse = std::max(nx * lx + ny * ly + nz * lz, 0.0f) / lz;
      const float factor = light.ambient + (1 - light.ambient) * diffuse;
      Rgb c = albedo.At(x, y) * factor;
      if (light.gloss > 0) {
        const float highlight = std::pow(std::max(nx * hx + ny * hy + nz * hz, 0.0f), light.sharpness) - flatGloss;
        if (highlight > 0) c += Rgb{1, 1, 1} * (light.gloss * highlight);
      }
      // May exceed 1 here; Finish clamps it.
      out.At(x, y) = c;
    }
  return out;
}

gdi::Bitmap Finish(const Image& drawn) {
  const int n = drawn.Size();
  // The statistics below are of what will be stored.
  Image image(n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Rgb& c = drawn.At(x, y);
      // A recipe that leaves a NaN has a bug; better to stop the build than ship the tile.
      if (std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b)) throw Error("a texture recipe produced NaN");
      image.At(x, y) = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
    }
  Rgb mean;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) mean += image.At(x, y);
  mean = mean * (1.0f / (n * n));
  auto distance = [&](Rgb c) {
    Rgb d = c - mean;
    return d.r * d.r + d.g * d.g + d.b * d.b;
  };
  // The pixel and its 5 x 5 neighbourhood should both be typical, and the neighbourhood calm,
  // so that a small picture taken from the corner (a list thumbnail, the text colour of
  // "Whirl") looks like the whole, and the JPEG keeps the corner's colour.
  int bestX = 0, bestY = 0;
  float best = std::numeric_limits<float>::max();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Rgb local;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) local += image.At(x + dx, y + dy);
      local = local * (1.0f / 25);
      float spread = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const Rgb d = image.At(x + dx, y + dy) - local;
          spread += d.r * d.r + d.g * d.g + d.b * d.b;
        }
      // The pixel's own distance counts most, then its surroundings' and lastly their mean
      // variation. The strict comparison keeps the first of equal scores, so a uniform tile isn't
      // moved.
      const float score = distance(image.At(x, y)) + 0.5f * distance(local) + 0.1f * spread / 25;
      if (score < best) {
        best = score;
        bestX = x;
        bestY = y;
      }
    }
  gdi::Bitmap bitmap(n, n);
  for (int y = 0; y < n; ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < n; ++x) {
      // Reading past the edge wraps, so the roll moves the seam without breaking the tiling.
      const Rgb& c = image.At(x + bestX, y + bestY);
      // Rows are stored blue, green, red.
      row[3 * x] = ToByte(c.b);
      row[3 * x + 1] = ToByte(c.g);
      row[3 * x + 2] = ToByte(c.r);
    }
  }
  return bitmap;
}

}  // namespace lwhirl::whirllib::gen
