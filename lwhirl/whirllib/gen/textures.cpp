// The texture recipes. Each draws one seamless tile from periodic noise, wrapped cells and
// wrapped splats (texture_kit.h), usually as an albedo lit over a height field, so that the
// surfaces have depth and the light falls from the upper left as on the program's bevels.
#include "whirllib/gen/textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "whirllib/gen/texture_kit.h"

namespace lwhirl::whirllib::gen {

namespace {

// Each recipe is a function without arguments that returns a finished N by N image, and the table
// at the end ties it to the name callers see. A recipe computes colour from tile coordinates u and
// v, and many also fill a height or density Field that is then lit. Some fill that Field inside
// the same Paint callback that returns the colour, so it is complete only once Paint has returned,
// and Shade has to come after. Those recipes keep Paint at one sample. Seamlessness rests on
// whole-number frequencies in u and v, and on bed, row and cell numbers being wrapped before they
// are hashed.
constexpr int N = kTextureSize;

// ---------------------------------------------------------------- helpers

Image Paint(const std::function<Rgb(float, float)>& f, int samples = 1) {
  // The sample count goes straight to Fill. Recipes with hard edges and no height field, such as
  // the denim or the halftone dots, ask for 2 or 3; the others keep the default of 1.
  Image img(N);
  img.Fill(f, samples);
  return img;
}

// The same with the pixel's place, for recipes that read fields made before.
Image PaintPixels(const std::function<Rgb(int x, int y, float u, float v)>& f) {
  // Both loops pass whole pixel indices for reading a Field of the same size, together with u and
  // v at the pixel's centre. The half-pixel offset keeps u and v strictly between 0 and 1.
  Image img(N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) img.At(x, y) = f(x, y, (x + 0.5f) / N, (y + 0.5f) / N);
  return img;
}

// Builds a whole height or density field before any colour is chosen. This suits recipes that must
// normalise or light the field first, since their colour callbacks then read finished values.
Field Relief(const std::function<float(float, float)>& f) {
  Field h(N);
  h.Fill(f);
  return h;
}

// A per-pixel value in [0, 1), for grit and speckles.
float PixelHash(float u, float v, std::uint32_t seed) {
  // Truncating to whole pixels before hashing gives one value for the entire pixel, so several
  // samples taken inside it agree and the grit is not averaged away. Different seeds give
  // unrelated grit, which is how one recipe can use it for colour and height separately.
  return HashUnit(Hash(static_cast<std::uint32_t>(Wrap01(u) * N), static_cast<std::uint32_t>(Wrap01(v) * N), seed));
}

// Splits the hue circle into six sectors; i picks the sector and f is the place within it. With h
// = 0.5 and s = v = 1 the scaled hue is 3, so i = 3, f = 0, p = 0 and q = 1, which returns {0, 1,
// 1}, cyan. Any hue is accepted because it is wrapped first, and the remainder by 6 sends a value
// rounded up to 6 back to the first sector.
Rgb Hsv(float h, float s, float v) {
  h = Wrap01(h) * 6;
  const int i = static_cast<int>(h);
  const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

// Distance from (x, y) to the segment (0, 0)-(dx, dy).
float SegmentDistance(float x, float y, float dx, float dy) {
  // The projection is clamped to the segment, so points beyond an end measure to that end. For (5,
  // 3) and the segment to (4, 0), t = 20 / 16 is clamped to 1 and the distance is hypot(1, 3),
  // about 3.16. A segment of no length takes t = 0 and gives the distance to a point, which the
  // circuit board uses to draw round pads.
  const float len2 = dx * dx + dy * dy;
  const float t = len2 > 0 ? std::clamp((x * dx + y * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(x - t * dx, y - t * dy);
}

// Adds light (a soft round glow) into an image, wrapping round the tile.
void Glow(Image& img, float cx, float cy, float radius, Rgb colour) {
  // The box reaches three radii each way, while the cut-off of 0.002 below is met at about 2.5
  // radii. The glow therefore fades out before the box ends and leaves no square outline.
  const int r = static_cast<int>(std::ceil(radius * 3));
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const float px = std::floor(cx) + x, py = std::floor(cy) + y;
      const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) / radius;
      // A Gaussian fall-off: full strength at the centre and about 0.37 of it at one radius. The
      // light is added and not mixed, so overlapping glows build up and can exceed 1.
      const float a = std::exp(-d * d);
      if (a > 0.002f) img.At(static_cast<int>(px), static_cast<int>(py)) += colour * a;
    }
}

// The marble recipes fill this by position, four colours and then four numbers. Changing the order
// of the fields would compile just as well and quietly swap their meanings.
struct MarbleStyle {
  Rgb base, cloud, vein, fineVein;
  float veinWidth = 0.08f;     // of the main veins, in the units of |sin|
  float veinStrength = 0.85f;
  float fineStrength = 0.45f;
  float turbulence = 2.4f;     // how far the veins wander
};

// Veins as in the classic marble: bands along a diagonal that turbulence twists, made thin by
// taking where the band's sine crosses zero; finer cracks from ridged noise, clouds under all.
Image Marble(std::uint32_t seed, const MarbleStyle& s) {
  return Paint([&](float u, float v) {
    // Each noise call takes its own offset from the seed, so the layers are unrelated to each
    // other. The marbles' seeds lie a hundred apart, which keeps these offsets from meeting
    // between recipes.
    const float turb = Turbulence(u, v, 2, 4, seed + 1, 0.5f);
    const float cloud = 0.5f + 0.5f * Fbm(u, v, 3, 5, seed + 2);
    Rgb c = Mix(s.base, s.cloud, Smooth(0.3f, 0.85f, cloud));
    // Main veins along one diagonal, secondary ones along another, both twisted.
    const float t = (u + v) * 2 + s.turbulence * turb + 0.5f * Fbm(u, v, 2, 3, seed + 3);
    // The sine is zero wherever t is a whole number, so each whole step of t makes one vein.
    // Crossing the tile in u or v adds exactly 2 to t, which puts the veins back in register at
    // the seam.
    const float band = std::fabs(std::sin(kPi * t));
    const float thick = Smooth(0.15f, 0.95f, 0.5f + 0.5f * Fbm(u, v, 3, 3, seed + 4));
    // The vein width varies from 0.25 to 1.85 times the style's width as thick goes from 0 to 1.
    // With a style width of 0.09 that is about 0.02 to 0.17, so one vein thins and swells along
    // its length.
    const float width = s.veinWidth * (0.25f + 1.6f * thick);
    const float main = 1 - Smooth(0, width, band);
    const float halo = 1 - Smooth(0, width * 6, band);
    const float t2 = u * 1 - v * 2 + 1.4f * Turbulence(u, v, 3, 4, seed + 5, 0.5f);
    const float band2 = std::fabs(std::sin(kPi * t2));
    // The secondary veins use less than half the main width and fade out where the cloud value is
    // low, so they come and go instead of crossing the whole tile. Their phase changes by 1 across
    // u and by 2 across v, again whole numbers.
    const float second = (1 - Smooth(0, s.veinWidth * 0.45f, band2)) * Smooth(0.35f, 0.8f, cloud);
    // The order of the three mixes sets what lies on top: the broad faint halo, then the fine
    // veins, then the main veins. Mixing the halo last would veil the sharp veins.
    c = Mix(c, s.vein, halo * 0.3f * thick);
    c = Mix(c, s.fineVein, second * s.fineStrength);
    c = Mix(c, s.vein, main * s.veinStrength * (0.55f + 0.45f * thick));
    return c * (0.975f + 0.025f * Noise(u, v, 64, seed + 7));
  });
}

// Filled by position like MarbleStyle. The grain runs along v and the rings are counted across u.
// The ring count should be a whole number, as the ring position moves on by that amount from one
// side of the tile to the other.
struct WoodStyle {
  Rgb early, late, pore;
  float rings = 9;        // growth rings across the tile
  float figure = 0.8f;    // how far the rings wander
  int planks = 0;         // 0: one board without joints
  int knots = 0;          // knots per tile
  float rays = 0;         // the light flecks of oak
  float gloss = 0.15f;
};

// A flat-sawn board: growth rings that meander along the grain, each shading from light early
// wood into dark late wood and ending sharply; fine fibres and pores along the grain; knots
// that the rings flow round; optionally cut into planks with bevelled joints.
Image Wood(std::uint32_t seed, const WoodStyle& s) {
  // Knots and planks are drawn from the generator before painting starts, so the callback only
  // reads them. An extra draw placed before the plank loop would change every plank's shift and
  // tone.
  Rng rng(seed);
  struct Knot {
    float u, v, size;
  };
  std::vector<Knot> knots;
  // The members of a braced list are evaluated from left to right, so u, v and size always take
  // their random values in that order.
  for (int k = 0; k < s.knots; ++k) knots.push_back({rng.Unit(), rng.Unit(), rng.Range(0.02f, 0.035f)});
  // At least one plank entry is made even for a single board, which keeps the division and the
  // arrays valid. The joints themselves depend on s.planks and not on this local count.
  const int planks = std::max(s.planks, 1);
  std::vector<float> plankShift, plankTone;
  for (int p = 0; p < planks; ++p) {
    plankShift.push_back(rng.Unit());
    plankTone.push_back(rng.Range(-1, 1));
  }
  Field height(N);
  Image albedo = Paint([&](float u, float v) {
    int plank = 0;
    float edge = 1;
    float gu = u, gv = v;
    if (s.planks > 0) {
      // Each plank is a strip across u, and the min keeps u * planks inside the arrays should it
      // round up to the count. With 4 planks, u = 0.6 gives 2.4: plank 2, with lx = 0.4.
      plank = std::min(static_cast<int>(u * planks), planks - 1);
      const float lx = u * planks - plank;
      // Each plank has one end joint in the length of the tile, placed at its own random shift.
      // Neighbouring boards therefore do not all end on one line.
      const float lv = Wrap01(v - plankShift[plank]);
      // Both distances are turned into pixels, so that the joint has the same width on the long
      // sides and the ends. The nearer side wins, and edge rises from 0 to 1 between 0.3 and 2.5
      // pixels.
      const float ex = std::min(lx, 1 - lx) * N / planks, ey = std::min(lv, 1 - lv) * N;
      edge = Smooth(0.3f, 2.5f, std::min(ex, ey));
      // Each plank shows another part of the log.
      gu = u + plankShift[plank] * 0.37f;
      gv = v + plankShift[plank];
    }
    // The rings sway slowly along the board; their spacing changes from year to year.
    float r = gu * s.rings + s.figure * Noise(gu, gv, 1, 1, seed + 11) +
              0.45f * Noise(gu, 0.5f, static_cast<int>(s.rings) / 2 + 1, 1, seed + 12) +
              0.06f * Noise(gu, gv, 16, 4, seed + 17);
    // Adding to the ring position pushes the rings outwards round the knot. The bulge is 1.6 rings
    // at the centre, about 1.4 at one knot radius and 1/e of the peak at roughly 2.9 radii.
    // Halving dv makes the disturbance twice as long along the grain, and WrapDelta lets it cross
    // the tile's edge.
    for (const Knot& k : knots) {
      const float dx = WrapDelta(u - k.u), dy = WrapDelta(v - k.v) * 0.5f;
      const float d2 = (dx * dx + dy * dy) / (k.size * k.size);
      r += 1.6f * std::exp(-d2 * 0.12f);
    }
    const float ring = Wrap01(r);
    const int year = static_cast<int>(std::floor(r));
    const float strength = 0.45f + 0.55f * HashUnit(Hash(static_cast<std::uint32_t>(year % static_cast<int>(s.rings) + 64), 0, seed));
    // The fourth power keeps most of the ring pale: at 0.5 it gives 0.06 and at 0.9 about 0.66,
    // before strength. The second factor brings it to zero at the end of the ring, where the next
    // one begins at zero too, so the change of strength between rings makes no step.
    const float late = std::pow(ring, 4.0f) * (1 - Smooth(0.9f, 1.0f, ring)) * strength;
    const float fibre = 0.5f + 0.5f * Noise(gu, gv, 96, 3, seed + 13);
    const float fine = 0.5f + 0.5f * Noise(gu, gv, 256, 8, seed + 14);
    Rgb c = Mix(s.early, s.late, Clamp01(late * 1.1f + 0.22f * (fibre - 0.5f)));
    c = Mix(c, s.pore, Smooth(0.65f, 1.0f, fine) * 0.35f);
    c = c * (0.94f + 0.12f * (0.5f + 0.5f * Fbm(gu, gv, 2, 3, seed + 15)));
    if (s.rays > 0) {
      const float ray = Smooth(0.78f, 0.92f, 0.5f + 0.5f * Noise(gu, gv, 48, 16, seed + 16));
      // The factor (1 - late) suppresses the flecks in the dark late wood, so they show mainly in
      // the pale part of each ring.
      c = Mix(c, s.early * 1.08f, ray * s.rays * (1 - late));
    }
    if (s.planks > 0) c = c * (1 + 0.1f * plankTone[plank]);
    // The knot's dark heart is painted after the rings, the fibres and the plank tone so that it
    // covers them. It uses the same stretched distance as the bulge above, which keeps it centred
    // in the bent rings.
    for (const Knot& k : knots) {
      const float d = std::hypot(WrapDelta(u - k.u), WrapDelta(v - k.v) * 0.5f) / k.size;
      c = Mix(c, s.pore, (1 - Smooth(0.4f, 1.1f, d)) * 0.8f);
    }
    // The joint is far deeper than the fibre relief, 0.3 against 0.006. On a board without planks
    // edge stays 1, so only the fibres are left to catch the light.
    height.AtTile(u, v) = 0.3f * edge + 0.006f * fibre;
    return c * (0.3f + 0.7f * edge);
  });
  return Shade(albedo, height, {3, 0.6f, s.gloss, 30});
}

// ---------------------------------------------------------------- the recipes

Image WhiteMarble() {
  return Marble(100, {Hex(0xF4F2EE), Hex(0xDEDCD8), Hex(0x6E747E), Hex(0xA4A8AF), 0.09f, 0.75f, 0.45f, 1.7f});
}

Image SkyClouds() {
  // Puffy clouds: billows over a broad base, thinned out so that blue sky shows between them;
  // lit from above, so that their undersides turn grey.
  Field density = Relief([](float u, float v) {
    // These offsets bend the coordinates before the density noise is read. As they are periodic
    // themselves, the bent coordinates still meet at the tile's edges.
    const float wx = 0.05f * Fbm(u, v, 4, 3, 211), wy = 0.05f * Fbm(u, v, 4, 3, 212);
    const float base = Fbm(u + wx, v + wy, 3, 3, 213, 0.5f);
    const float billow = Turbulence(u + wx, v + wy, 6, 4, 214, 0.5f);
    return Smooth(0.1f, 0.75f, base + 0.6f * billow - 0.18f);
  });
  // The density doubles as a height field, so thick cloud is lit like a hill. It has to be
  // complete before this call, as lighting a point depends on the slope round it.
  Field lit = Lighting(density, 8);
  Image img = PaintPixels([&](int x, int y, float u, float v) {
    const Rgb sky = Mix(Hex(0x3D84D8), Hex(0x82BAEE), 0.5f + 0.5f * Fbm(u, v, 2, 3, 215));
    const float d = density.At(x, y);
    const Rgb cloud = Mix(Hex(0xA3B3CB), Hex(0xFFFFFF), Clamp01(0.35f + 0.5f * lit.At(x, y) + 0.3f * d));
    // Density 0 leaves pure sky and 0.5 already hides it entirely. Above that, density only
    // brightens the cloud through the term in the line before.
    return Mix(sky, cloud, Smooth(0.0f, 0.5f, d));
  });
  return img;
}

Image GreenMarble() {
  return Marble(300, {Hex(0x163A2D), Hex(0x2B6549), Hex(0xDCEADF), Hex(0x79B896), 0.08f, 0.8f, 0.55f, 2.0f});
}

Image RoseMarble() {
  return Marble(400, {Hex(0xE0ADA4), Hex(0xF4D8CF), Hex(0x93504A), Hex(0xFFF4EF), 0.09f, 0.65f, 0.6f, 1.6f});
}

Image GreyGranite() {
  // Polished granite: interlocking crystals of black mica, grey and white quartz and a little
  // pink feldspar, with a faint shimmer inside the crystals.
  const Rgb palette[] = {Hex(0x141416), Hex(0x3C3E42), Hex(0x7E7D7B), Hex(0xA8A6A2), Hex(0xE4E2DE), Hex(0xB08070)};
  // The shares line up with the palette and add up to 1. An id that hashes to 0.5 passes the
  // running sums 0.2 and 0.36 and stops at 0.58, the third colour.
  const float share[] = {0.2f, 0.16f, 0.22f, 0.2f, 0.14f, 0.08f};
  auto pick = [&](std::uint32_t id) {
    float t = HashUnit(id), acc = 0;
    for (int i = 0; i < 6; ++i) {
      acc += share[i];
      if (t < acc) return palette[i];
    }
    // Reached only if rounding leaves the running sum just below a hash close to 1.
    return palette[5];
  };
  return Paint([&](float u, float v) {
    const float wx = 0.01f * Fbm(u, v, 16, 3, 501), wy = 0.01f * Fbm(u, v, 16, 3, 502);
    const CellHit big = Cells(u + wx, v + wy, 40, 503, 1.0f);
    const CellHit small = Cells(u + wy, v + wx, 96, 504, 1.0f);
    Rgb c = pick(big.id);
    // About four small cells in ten replace the large crystal under them. The test and the choice
    // of colour hash the id with different constants; with the same one, every chosen t would be
    // below 0.4 and only the first three palette colours could appear.
    if (HashUnit(small.id ^ 0x3Cu) < 0.4f) c = pick(small.id ^ 0x9E37u);
    const float shimmer = 0.5f + 0.5f * Noise(u, v, 128, 505);
    c = c * (0.9f + 0.16f * shimmer) * (0.95f + 0.07f * Fbm(u, v, 2, 3, 506));
    const float edge = 1 - Smooth(0.0f, 0.08f, big.f2 - big.f1);
    return c * (1 - 0.12f * edge);
  }, 2);
}

Image RoughStone() {
  Field h = Relief([](float u, float v) {
    return 0.55f * (0.5f + 0.5f * Fbm(u, v, 3, 7, 601, 0.55f)) + 0.45f * Ridged(u, v, 4, 5, 602, 0.5f);
  });
  // The colour ramp has its stops from 0 to 1, so the heights are normalised before they are read.
  // Shade receives the same normalised field, so this step affects the steepness of the relief as
  // well as the colours.
  h.Normalise();
  const Ramp ramp{{0, Hex(0x3E3933)}, {0.35f, Hex(0x6F665B)}, {0.7f, Hex(0x9A9082)}, {1, Hex(0xC2B9AA)}};
  Image albedo = PaintPixels([&](int x, int y, float u, float v) {
    Rgb c = ramp.At(h.At(x, y) * 0.8f + 0.2f * (0.5f + 0.5f * Fbm(u, v, 2, 3, 603)));
    c = Mix(c, Hex(0x8A6E52), 0.25f * Smooth(0.2f, 0.7f, Fbm(u, v, 3, 4, 604)));
    return c * (0.9f + 0.2f * PixelHash(u, v, 605));
  });
  return Shade(albedo, h, {10, 0.3f, 0, 20});
}

Image Sandstone() {
  // Beds of sand laid down in layers of changing colour and thickness, worn and grainy.
  const Ramp beds{{0, Hex(0xA65A34)}, {0.3f, Hex(0xC7804E)}, {0.55f, Hex(0xDDA874)}, {0.8f, Hex(0xE9C495)},
                  {1, Hex(0xB86A3E)}};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    // The factor 6 gives six beds to the tile, and the noise bends their borders. The bed number
    // moves on by 6 from bottom to top, which matches the wrap in tone below.
    const float t = v * 6 + 0.45f * Fbm(u, v, 2, 3, 701) + 0.06f * Fbm(u, v, 8, 3, 702);
    const int bed = static_cast<int>(std::floor(t));
    const float f = t - bed;
    // Noise can push a bed number below zero, where the C++ remainder is negative. Adding 6 and
    // taking the remainder again maps -1 to 5, so the bed cut by the tile's edge has one tone on
    // both sides.
    auto tone = [](int b) { return HashUnit(Hash(static_cast<std::uint32_t>(((b % 6) + 6) % 6), 0, 703)); };
    // The colour drifts to the next bed's tone during the last quarter of a bed. It arrives
    // exactly at f = 1, where the next bed starts with that same tone.
    const float layer = Mix(tone(bed), tone(bed + 1), Smooth(0.75f, 1.0f, f));
    const float fineBeds = 0.5f + 0.5f * std::sin(2 * kPi * t * 4 + 3 * Noise(u, v, 4, 704));
    const float grain = PixelHash(u, v, 705);
    const float wear = 0.5f + 0.5f * Fbm(u, v, 3, 5, 706);
    // The first term rises over the last 15 % of a bed and falls back to 0 as the next one starts,
    // which makes a small ledge at each border. The rest is grain, broad wear and the fine
    // layering.
    h.AtTile(u, v) = 0.12f * Smooth(0.85f, 1.0f, f) + 0.06f * grain + 0.25f * wear + 0.03f * fineBeds;
    Rgb c = beds.At(Clamp01(layer * 0.85f + 0.1f * fineBeds));
    c = c * (0.88f + 0.22f * grain) * (0.9f + 0.15f * wear);
    return c;
  });
  return Shade(albedo, h, {4, 0.5f, 0, 20});
}

Image Sand() {
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    // Eleven whole ripples fit the height of the tile, and the noise only bends them. A fractional
    // count would break the ripples at the top and bottom edges.
    const float phase = v * 11 + 0.9f * Fbm(u, v, 2, 4, 801) + 0.12f * Fbm(u, v, 8, 2, 802);
    // An asymmetric ripple: a gentle windward slope and a steeper lee side.
    const float ripple = std::sin(2 * kPi * phase) + 0.3f * std::sin(4 * kPi * phase);
    const float grain = PixelHash(u, v, 803);
    h.AtTile(u, v) = 0.06f * ripple + 0.03f * grain + 0.04f * Fbm(u, v, 4, 3, 806);
    Rgb c = Mix(Hex(0xE4CB96), Hex(0xCDAA70), 0.5f + 0.5f * Fbm(u, v, 2, 4, 804));
    // The height's grain value is used again here: about 1.5 % of the pixels become dark grains
    // and 1.5 % pale ones. Dark grains are therefore also the highest pixels, and pale ones the
    // lowest.
    if (grain > 0.985f) c = c * 0.6f;
    if (grain < 0.015f) c = Mix(c, Hex(0xFFF6E2), 0.7f);
    return c * (0.93f + 0.12f * PixelHash(u, v, 805));
  });
  return Shade(albedo, h, {10, 0.45f, 0, 20});
}

Image OakPlanks() {
  // Thirteen rings across, four planks, no knots and half-strength ray flecks. This is the one
  // wood recipe that uses planks or rays.
  return Wood(900, {Hex(0xC08A52), Hex(0x7E4E28), Hex(0x4E2E16), 13, 0.9f, 4, 0, 0.5f, 0.2f});
}

Image Walnut() { return Wood(1000, {Hex(0x72492A), Hex(0x382012), Hex(0x1E110A), 8, 1.4f, 0, 0, 0, 0.25f}); }

// Six wide rings and two knots on a single board.
Image Pine() { return Wood(1100, {Hex(0xE8C08A), Hex(0xB8733A), Hex(0x6E4020), 6, 1.0f, 0, 2, 0, 0.12f}); }

Image Bark() {
  // Long convex ridges of bark between deep fissures; each ridge breaks across now and then,
  // is rough with fibres and shaded darker towards the fissures.
  const Ramp ramp{{0, Hex(0x120C08)}, {0.3f, Hex(0x35281E)}, {0.65f, Hex(0x5E4A3A)}, {1, Hex(0x8A7664)}};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float wx = 0.03f * Fbm(u, v, 2, 3, 1101, 0.5f, 2) + 0.008f * Fbm(u, v, 16, 3, 1107);
    const float wy = 0.02f * Fbm(u, v, 8, 3, 1108);
    // Nine cells across and three up make plates about three times as tall as they are wide, and
    // so the long vertical ridges.
    const CellHit plate = CellsGrid(u + wx, v + wy, 9, 3, 1102, 0.9f);
    const float gap = (plate.f2 - plate.f1) * N / 9;  // about in pixels across
    // Each plate scales its gap by 0.7 to 1.3, so some ridges stand wider than others. The id is
    // altered before hashing so that this width is unrelated to the plate's tone, which hashes the
    // plain id further down.
    const float body = Smooth(0.5f, 11.0f, gap * (0.7f + 0.6f * HashUnit(plate.id ^ 0x33u)));
    const float fibres = 0.5f + 0.5f * Noise(u, v, 96, 6, 1104);
    const float rough = 0.5f + 0.5f * Fbm(u, v, 8, 5, 1105, 0.6f);
    // The square root gives a rounded shoulder: a body of 0.25 already stands at half height.
    // Fibres and roughness are multiplied by body, which leaves the floors of the fissures smooth.
    h.AtTile(u, v) = 0.9f * std::sqrt(body) + 0.15f * fibres * body + 0.3f * rough * body;
    Rgb c = ramp.At(Clamp01(0.1f + 0.8f * std::sqrt(body) * (0.6f + 0.4f * rough) + 0.08f * fibres));
    const float lichen = Smooth(0.45f, 0.8f, Fbm(u, v, 3, 5, 1106)) * body;
    c = c * (0.92f + 0.16f * HashUnit(plate.id));
    return Mix(c, Hex(0x8E9C70), lichen * 0.4f);
  });
  return Shade(albedo, h, {8, 0.35f, 0, 20});
}

Image Denim() {
  constexpr int threads = 64;
  return Paint(
      [](float u, float v) {
        const float x = u * threads, y = v * threads;
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        const float fx = x - ix, fy = y - iy;
        // A 3/1 twill: the indigo warp floats over three weft threads, so the white weft
        // shows in one diagonal line in four.
        const bool weft = ((ix - iy) % 4 + 4) % 4 == 0;
        // Half a sine wave across whichever thread is on top, dark at its sides and bright in the
        // middle. The weft runs along u, so its width is measured by fy; the warp is measured by
        // fx.
        const float round = std::sin(kPi * (weft ? fy : fx));
        // Ring-spun yarn: its dye varies along each warp thread.
        const float slub = Noise(u, v, threads, 6, weft ? 1201 : 1202);
        const float fade = Smooth(0.1f, 0.9f, 0.5f + 0.5f * Fbm(u, v, 2, 4, 1203));
        Rgb indigo = Mix(Hex(0x1B3258), Hex(0x3A5A8C), Clamp01(0.5f + 0.6f * slub));
        indigo = Mix(indigo, Hex(0x6F8AB4), fade * 0.4f);
        const Rgb white = Mix(Hex(0x8D9CB4), Hex(0xC8CFDA), 0.5f + 0.5f * Noise(u, v, 6, threads, 1204));
        Rgb c = weft ? white : indigo;
        c = c * (0.72f + 0.28f * round);
        // Mixing 18 % of an average blue-white into both kinds of thread lowers the contrast
        // between them without hiding the weave.
        return Mix(c, Mix(indigo, white, 0.35f), 0.18f) * (0.94f + 0.12f * PixelHash(u, v, 1205));
      },
      2);
}

Image Canvas() {
  constexpr int threads = 64;
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float x = u * threads, y = v * threads;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float fx = x - ix, fy = y - iy;
    // A plain weave: warp and weft pass over and under each other in turn.
    const bool warpOver = (ix + iy) % 2 == 0;
    const float across = warpOver ? fx : fy, along = warpOver ? fy : fx;
    // The thread is round across its width, and along its length it sinks to 0.55 of its height
    // where it dives under its neighbour. The same value serves as relief and as shading in the
    // colour.
    const float bump = std::sin(kPi * across) * (0.55f + 0.45f * std::sin(kPi * along));
    h.AtTile(u, v) = bump;
    // Slubs: thicker, lighter stretches along single threads.
    const float slub = warpOver ? Noise(u, v, threads, 5, 1301) : Noise(u, v, 5, threads, 1302);
    Rgb c = Mix(Hex(0xBCA784), Hex(0xE8DCC0), Clamp01(0.5f + 0.7f * slub));
    c = c * (0.7f + 0.3f * bump);
    return c * (0.95f + 0.08f * Fbm(u, v, 2, 4, 1303)) * (0.96f + 0.08f * PixelHash(u, v, 1304));
  });
  return Shade(albedo, h, {1.5f, 0.55f, 0, 20});
}

Image RedVelvet() {
  const Ramp ramp{{0, Hex(0x2E0207)}, {0.4f, Hex(0x6E0A16)}, {0.7f, Hex(0xA3182A)}, {0.9f, Hex(0xD0384C)},
                  {1, Hex(0xE8707E)}};
  return Paint([&](float u, float v) {
    // A strong warp of up to about a fifth of the tile pulls the noise into folds. No height field
    // is used here: the light and dark of the cloth come wholly from the ramp.
    const float wx = 0.2f * Fbm(u, v, 2, 3, 1401), wy = 0.2f * Fbm(u, v, 2, 3, 1402);
    const float crush = 0.55f * (0.5f + 0.5f * Fbm(u + wx, v + wy, 2, 5, 1403)) +
                        0.45f * Turbulence(u + wx, v + wy, 3, 4, 1404);
    const float pile = 0.5f + 0.5f * Noise(u, v, 128, 1405);
    return ramp.At(Clamp01(crush * 0.95f + 0.08f * pile)) * (0.96f + 0.08f * PixelHash(u, v, 1406));
  });
}

Image Leather() {
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float wx = 0.02f * Fbm(u, v, 4, 3, 1501), wy = 0.02f * Fbm(u, v, 4, 3, 1502);
    // Two sizes of cell share one warp: 26 to the side for the small pebbles and 9 for the long
    // creases. Bending them together keeps the two patterns in the same grain.
    const CellHit c1 = Cells(u + wx, v + wy, 26, 1503, 0.9f);
    const CellHit c2 = Cells(u + wx, v + wy, 9, 1504, 0.9f);
    const float pebble = Smooth(0, 0.35f, c1.f2 - c1.f1);
    const float crease = Smooth(0, 0.12f, c2.f2 - c2.f1);
    h.AtTile(u, v) = 0.35f * std::sqrt(pebble) + 0.3f * crease + 0.03f * Noise(u, v, 128, 1505);
    Rgb c = Mix(Hex(0x5A3018), Hex(0x8C5530), 0.5f + 0.5f * Fbm(u, v, 2, 5, 1506));
    // Both kinds of groove darken the hide and their amounts add up, to 0.65 at most, so the base
    // colour is never covered completely.
    c = Mix(c, Hex(0x2E170B), (1 - pebble) * 0.35f + (1 - crease) * 0.3f);
    return c;
  });
  return Shade(albedo, h, {6, 0.45f, 0.18f, 18});
}

Image WaterRipples() {
  Field h = Relief([](float u, float v) {
    // The sine crosses the tile 3 times along u and 2 times along v. The noise inside it bends the
    // wave fronts but returns to the same value at the edges.
    return 0.5f + 0.35f * Fbm(u, v, 3, 5, 1601, 0.5f) + 0.15f * std::sin(2 * kPi * (u * 3 + v * 2 + 0.3f * Fbm(u, v, 2, 2, 1602)));
  });
  Field lit = Lighting(h, 6);
  Image img = PaintPixels([&](int x, int y, float u, float v) {
    const float wx = 0.05f * Fbm(u, v, 3, 3, 1603), wy = 0.05f * Fbm(u, v, 3, 3, 1604);
    const CellHit a = Cells(u + wx, v + wy, 7, 1605, 1.0f);
    const CellHit b = Cells(u - wy, v + wx, 12, 1606, 1.0f);
    // Squaring the falling edge narrows the lines of light, and the finer layer is added at about
    // half strength. Where lines of both layers cross, the sum is brightest.
    const float caustic = std::pow(1 - Smooth(0, 0.22f, a.f2 - a.f1), 2.0f) * 0.8f +
                          std::pow(1 - Smooth(0, 0.18f, b.f2 - b.f1), 2.0f) * 0.45f;
    Rgb c = Mix(Hex(0x0A4E78), Hex(0x1A86AE), Clamp01(h.At(x, y)));
    c = c * (0.7f + 0.4f * lit.At(x, y));
    // The pattern of light is added after the water has been shaded, so it stays bright in the
    // dark troughs too.
    c += Hex(0x9FEAFF) * (caustic * 0.55f);
    return c;
  });
  return img;
}

Image Ice() {
  return Paint([](float u, float v) {
    const float wx = 0.03f * Fbm(u, v, 4, 3, 1701), wy = 0.03f * Fbm(u, v, 4, 3, 1702);
    const CellHit big = Cells(u + wx, v + wy, 5, 1703, 1.0f);
    const CellHit small = Cells(u + wy, v + wx, 13, 1704, 1.0f);
    // Deep clear ice below, clouded and frosted nearer the surface.
    const float depth = 0.5f + 0.5f * Fbm(u, v, 3, 5, 1705);
    Rgb c = Mix(Hex(0x5C9EC4), Hex(0xD6EFF8), Smooth(0.2f, 0.9f, depth));
    const float crack = 1 - Smooth(0, 0.025f, big.f2 - big.f1);
    // The hairline cracks are masked by a separate noise and appear in patches only. The large
    // cracks run unbroken.
    const float fine = (1 - Smooth(0, 0.03f, small.f2 - small.f1)) * Smooth(0.3f, 0.7f, 0.5f + 0.5f * Fbm(u, v, 3, 3, 1706));
    const float halo = 1 - Smooth(0, 0.15f, big.f2 - big.f1);
    c = Mix(c, Hex(0x3F86B0), halo * 0.25f);
    // The stronger of the two cracks is used and not their sum, so a crossing is no whiter than
    // the crack itself.
    c = Mix(c, Hex(0xFFFFFF), std::max(crack * 0.9f, fine * 0.5f));
    const float frost = Smooth(0.55f, 0.95f, Turbulence(u, v, 8, 4, 1707));
    c = Mix(c, Hex(0xF4FBFF), frost * 0.4f);
    // Air caught in the ice: a few small bubbles.
    const CellHit bubble = Cells(u, v, 24, 1708, 1.0f);
    // One cell in five holds a bubble; the others return 0. The bubble's edge is soft between 0.08
    // and 0.14 in the cells' own units, far inside a cell.
    const float b = HashUnit(bubble.id) < 0.2f ? 1 - Smooth(0.08f, 0.14f, bubble.f1) : 0;
    return Mix(c, Hex(0xEAF8FF), b * 0.6f);
  });
}

Image Snow() {
  Field h = Relief([](float u, float v) {
    return 0.6f * (0.5f + 0.5f * Fbm(u, v, 3, 6, 1801, 0.55f)) + 0.4f * Turbulence(u, v, 6, 4, 1802);
  });
  Field lit = Lighting(h, 7);
  Image img = PaintPixels([&](int x, int y, float u, float v) {
    Rgb c = Mix(Hex(0x98AED2), Hex(0xFBFCFF), Clamp01(0.25f + 0.7f * lit.At(x, y)));
    const float sparkle = PixelHash(u, v, 1803);
    // A sparkle needs both a rare hash, about 4 pixels in 1000, and a strongly lit slope. This
    // keeps glitter out of the shaded hollows.
    if (sparkle > 0.996f && lit.At(x, y) > 0.9f) c = Hex(0xFFFFFF);
    return c * (0.985f + 0.03f * PixelHash(u, v, 1804));
  });
  return img;
}

Image Fire() {
  const Ramp ramp{{0, Hex(0x0A0000)}, {0.22f, Hex(0x4E0600)}, {0.42f, Hex(0xA81E00)}, {0.6f, Hex(0xEC600A)},
                  {0.78f, Hex(0xFFAE2A)}, {0.92f, Hex(0xFFE88A)}, {1, Hex(0xFFFFF0)}};
  return Paint([&](float u, float v) {
    // Tongues of flame: noise drawn out upwards and bent sideways by more noise.
    // Lattices twice as fine across as up, so that every feature stands upright.
    const float wx = 0.06f * Fbm(u, v, 4, 3, 1901);
    const float tongues = Fbm(u + wx, v, 6, 6, 1902, 0.55f, 2);
    const float flicker = Turbulence(u + wx * 1.5f, v, 8, 4, 1903, 0.5f);
    // The lower bound of -0.6 lets even fairly weak noise give some heat, so little of the tile
    // goes fully black. The power on the next line then darkens the middle values a little.
    const float heat = Smooth(-0.6f, 0.8f, tongues + 0.5f * flicker - 0.15f);
    return ramp.At(std::pow(heat, 1.25f));
  });
}

Image Lava() {
  const Ramp glowRamp{{0, Hex(0x000000)}, {0.3f, Hex(0x7A1000)}, {0.6f, Hex(0xE04000)}, {0.85f, Hex(0xFF9A18)},
                      {1, Hex(0xFFE58A)}};
  Field h(N);
  Image crust = Paint([&](float u, float v) {
    const float wx = 0.05f * Fbm(u, v, 3, 3, 2001), wy = 0.05f * Fbm(u, v, 3, 3, 2002);
    const CellHit c = Cells(u + wx, v + wy, 6, 2003, 1.0f);
    const float edge = c.f2 - c.f1;
    // The crust lies lowest along the borders of the plates and is flat on top, with rough noise
    // over both. The second pass below puts its glow into these low borders.
    h.AtTile(u, v) = Smooth(0, 0.35f, edge) * 0.6f + 0.25f * (0.5f + 0.5f * Fbm(u, v, 6, 4, 2004));
    return Mix(Hex(0x1E1512), Hex(0x43302A), 0.5f + 0.5f * Fbm(u, v, 4, 4, 2005));
  });
  Image lit = Shade(crust, h, {7, 0.3f, 0.1f, 16});
  Image img = PaintPixels([&](int x, int y, float u, float v) {
    // The warp and the cells are computed again with the same seeds and counts as in the crust
    // pass. If one of them is changed in one place only, the glow no longer lies in the cracks.
    const float wx = 0.05f * Fbm(u, v, 3, 3, 2001), wy = 0.05f * Fbm(u, v, 3, 3, 2002);
    const CellHit c = Cells(u + wx, v + wy, 6, 2003, 1.0f);
    const float width = 0.1f + 0.12f * (0.5f + 0.5f * Fbm(u, v, 2, 3, 2006));
    const float glow = 1 - Smooth(0, width, c.f2 - c.f1);
    // The glow is added after shading, because it gives off light and must not darken on slopes
    // facing away. The crust is dimmed to a tenth under a full glow, and the ramp's black start
    // means that no glow adds nothing.
    return lit.At(x, y) * (1 - glow * 0.9f) + glowRamp.At(glow);
  });
  return img;
}

Image Gold() {
  // Polished, gently hammered gold: the surround is mirrored in broad warm bands, and the
  // shallow dimples catch the light.
  const Ramp ramp{{0, Hex(0x2A1500)}, {0.28f, Hex(0x7A4A05)}, {0.52f, Hex(0xC8901E)}, {0.7f, Hex(0xF2C445)},
                  {0.86f, Hex(0xFFE89A)}, {1, Hex(0xFFFFF0)}};
  Field h = Relief([](float u, float v) {
    const CellHit c = Cells(u, v, 14, 2101, 0.8f);
    return 0.45f * Smooth(0.0f, 0.9f, c.f1) + 0.1f * Fbm(u, v, 4, 3, 2102);
  });
  Field lit = Lighting(h, 5);
  Image img = PaintPixels([&](int x, int y, float u, float v) {
    const float wx = 0.45f * Fbm(u, v, 2, 3, 2103);
    // One broad band runs along the diagonal, and the height shifts its phase so that the
    // reflection bends over each dimple. Both u and v count once, so the band closes at the tile's
    // edges.
    const float env = 0.5f + 0.5f * std::sin(2 * kPi * (u + v + wx + 0.25f * h.At(x, y)));
    // The light counts as its difference from 0.8: brighter slopes move up the ramp towards white
    // and dimmer ones down towards brown. The clamp keeps the sum on the ramp.
    return ramp.At(Clamp01(0.08f + 0.6f * env + 0.7f * (lit.At(x, y) - 0.8f)));
  });
  return img;
}

Image BrushedSteel() {
  return Paint([](float u, float v) {
    // Few noise cells along u and many along v draw the noise out into long horizontal scratches.
    // Three finenesses are added with weights that sum to 1.
    const float streak = 0.55f * Noise(u, v, 2, 256, 2201) + 0.3f * Noise(u, v, 4, 128, 2202) +
                         0.15f * Noise(u, v, 1, 64, 2203);
    const float band = 0.5f + 0.5f * std::sin(2 * kPi * (v + 0.12f * Fbm(u, v, 1, 2, 2204)));
    const float t = Clamp01(0.35f + 0.35f * band + 0.3f * streak);
    return Mix(Hex(0x7C8389), Hex(0xE0E4E8), t) * (0.97f + 0.05f * PixelHash(u, v, 2205));
  });
}

Image Rust() {
  // Steel eaten by rust: flaking crusts in many browns and oranges, pitted where it is
  // thickest, with a little bare grey metal left between.
  const Ramp rust{{0, Hex(0x2A1208)}, {0.3f, Hex(0x5E2610)}, {0.55f, Hex(0x8E3E16)}, {0.75f, Hex(0xB4602A)},
                  {0.9f, Hex(0xCC8444)}, {1, Hex(0xDCA064)}};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float cover = Smooth(-0.55f, -0.1f, Fbm(u, v, 4, 6, 2301, 0.55f));
    const float tone = Clamp01(0.15f + 0.85f * Turbulence(u, v, 6, 5, 2302, 0.55f));
    const float flake = Smooth(0.45f, 0.6f, 0.5f + 0.5f * Fbm(u, v, 12, 3, 2303));
    const CellHit pit = Cells(u, v, 56, 2304, 1.0f);
    // The comparison counts as 1 or 0, so about a quarter of the cells can have a pit. The last
    // factor lets the pits show only where the rust tone is above 0.6.
    const float pitting = (HashUnit(pit.id) < 0.25f) * (1 - Smooth(0.05f, 0.25f, pit.f1)) * Smooth(0.6f, 0.9f, tone);
    // Thick rust stands above the bare metal, and pits are cut below their surroundings. Scaling
    // by cover leaves the metal almost flat.
    h.AtTile(u, v) = cover * (0.25f * tone + 0.12f * flake) - 0.2f * pitting + 0.03f * PixelHash(u, v, 2305);
    const Rgb metal = Mix(Hex(0x5A5856), Hex(0x8C8884), 0.5f + 0.5f * Noise(u, v, 3, 96, 2306));
    Rgb c = Mix(metal, rust.At(Clamp01(tone * 0.85f + 0.15f * flake)), cover);
    return Mix(c, Hex(0x1A0A04), pitting * 0.7f) * (0.9f + 0.18f * PixelHash(u, v, 2307));
  });
  return Shade(albedo, h, {6, 0.45f, 0, 20});
}

Image Copper() {
  // Copper sheet: warm reflections, and verdigris gathering in spots and streaks.
  const Ramp metal{{0, Hex(0x4A1E0A)}, {0.35f, Hex(0x944522)}, {0.6f, Hex(0xCC7A48)}, {0.82f, Hex(0xEEAE84)},
                   {1, Hex(0xFADCC4)}};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float wx = 0.3f * Fbm(u, v, 2, 3, 2401);
    const float env = 0.52f + 0.2f * std::sin(2 * kPi * (u - v + wx)) + 0.25f * Fbm(u, v, 2, 4, 2408) +
                      0.06f * Noise(u, v, 3, 96, 2406);
    // Verdigris appears only where the summed noise passes 0.25 and is complete at 0.55, which
    // leaves clear metal between the patches. The same value raises the surface below, so the
    // patches catch light at their edges.
    const float patina = Smooth(0.25f, 0.55f, Fbm(u, v, 4, 6, 2402, 0.6f) + 0.35f * Turbulence(u, v, 8, 3, 2403));
    h.AtTile(u, v) = 0.15f * patina + 0.03f * Noise(u, v, 64, 2404);
    const Rgb green = Mix(Hex(0x3A8A72), Hex(0x8CC8B0), 0.5f + 0.5f * Fbm(u, v, 8, 3, 2405));
    return Mix(metal.At(Clamp01(env)), green, patina * 0.9f) * (0.96f + 0.06f * PixelHash(u, v, 2407));
  });
  return Shade(albedo, h, {6, 0.55f, 0.2f, 20});
}

Image ChromeBands() {
  // The first and last stops have the same colour, so the jump of Wrap01 from 1 back to 0 cannot
  // be seen. The fall from white to dark between 0.5 and 0.52 is the sharp horizon of the
  // reflection.
  const Ramp ramp{{0, Hex(0x17233E)}, {0.28f, Hex(0x6E98D2)}, {0.45f, Hex(0xDCEBFA)}, {0.5f, Hex(0xFFFFFF)},
                  {0.52f, Hex(0x33291F)}, {0.66f, Hex(0x6E5F4E)}, {0.86f, Hex(0xB7AFA4)}, {1, Hex(0x17233E)}};
  return Paint(
      [&](float u, float v) {
        const float y = v * 2 + 0.3f * Fbm(u, v, 1, 3, 2501) + 0.12f * Fbm(u, v, 3, 3, 2502);
        return ramp.At(Wrap01(y));
      },
      2);
}

Image BrickWall() {
  constexpr int rows = 8, bricks = 4;
  const Rgb reds[] = {Hex(0x8E3B24), Hex(0xA44A2D), Hex(0x7A2F1E), Hex(0xB35A3A), Hex(0x9A4630), Hex(0x6A2A1B)};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const int row = std::min(static_cast<int>(v * rows), rows - 1);
    // Odd rows are shifted by half a brick. In row 1, u = 0.95 gives 4.3, which is column 4 and
    // wraps to 0, and u = 0.05 gives 0.7, column 0 as well. The brick cut by the tile's edge
    // therefore keeps one id, and the even number of rows keeps the bond going from top to bottom.
    const float bx = u * bricks + (row % 2) * 0.5f;
    const int col = static_cast<int>(std::floor(bx)) % bricks;
    const float lx = bx - std::floor(bx), ly = v * rows - row;
    // The distances are converted to pixels with each side's own length, so that joints are
    // equally wide although bricks are longer than they are high.
    const float ex = std::min(lx, 1 - lx) * N / bricks, ey = std::min(ly, 1 - ly) * N / rows;
    const float rough = 1.2f * Noise(u, v, 64, 2601) + 0.6f * Noise(u, v, 128, 2602);
    // The noise is added to the distance before the threshold, which makes the brick's outline
    // crumble in and out by a pixel or so instead of only changing its colour.
    const float brick = Smooth(1.4f, 2.6f, std::min(ex, ey) + rough);
    const std::uint32_t id = Hash(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), 2603);
    Rgb c = reds[id % 6];
    if (HashUnit(id) < 0.12f) c = c * 0.65f;
    // The brick's id also selects one of seven noise seeds, so neighbouring bricks do not share
    // one continuous mottling.
    c = c * (0.85f + 0.2f * (0.5f + 0.5f * Fbm(u, v, 8, 4, 2604 + id % 7))) * (0.9f + 0.18f * PixelHash(u, v, 2605));
    const Rgb mortar = Mix(Hex(0xA69D90), Hex(0xC8C0B4), PixelHash(u, v, 2606)) * (0.92f + 0.08f * Noise(u, v, 32, 2607));
    h.AtTile(u, v) = 0.5f * brick + 0.05f * Noise(u, v, 64, 2608) * brick + 0.03f * PixelHash(u, v, 2609);
    return Mix(mortar, c, brick);
  });
  return Shade(albedo, h, {3, 0.45f, 0, 20});
}

Image Concrete() {
  // Cast concrete: cloudy greys, water stains, a few air pores of every size, fine aggregate.
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    Rgb c = Mix(Hex(0x84817B), Hex(0xAAA79F), 0.5f + 0.5f * Fbm(u, v, 3, 6, 2701, 0.55f));
    c = c * (1 - 0.14f * Smooth(0.3f, 0.9f, Turbulence(u, v, 3, 4, 2702)));
    const CellHit pore = Cells(u, v, 30, 2703, 1.0f);
    // The cube makes small pores common and large ones rare: a hash of 0.5 gives about 0.08, and
    // only values near 1 approach 0.27. It hashes an altered id, so a pore's size does not depend
    // on the test that decides whether the pore exists.
    const float size = 0.05f + 0.22f * std::pow(HashUnit(pore.id ^ 0x55u), 3.0f);
    const float hole = HashUnit(pore.id) < 0.3f ? 1 - Smooth(size * 0.7f, size, pore.f1) : 0;
    const CellHit grit = Cells(u, v, 90, 2704, 1.0f);
    // The value is centred on zero, so a piece of aggregate may be lighter or darker than the
    // cement, by up to about 17 % in the final colour.
    const float stone = HashUnit(grit.id) < 0.35f ? (1 - Smooth(0.2f, 0.35f, grit.f1)) * (HashUnit(grit.id ^ 9u) - 0.5f) : 0;
    h.AtTile(u, v) = -0.35f * hole + 0.03f * PixelHash(u, v, 2705) + 0.06f * Fbm(u, v, 8, 3, 2706);
    c = c * (1 + 0.35f * stone);
    c = Mix(c, Hex(0x3E3C38), hole * 0.85f);
    return c * (0.94f + 0.1f * PixelHash(u, v, 2707));
  });
  return Shade(albedo, h, {4, 0.5f, 0, 20});
}

Image Cobblestones() {
  // Rounded setts of mixed stone, worn smooth on top, bedded in dark joints.
  const Rgb stones[] = {Hex(0x7D7A74), Hex(0x8E8577), Hex(0x6A6760), Hex(0x9A9284), Hex(0x807566), Hex(0x5F5C57),
                        Hex(0x8A7E70)};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float wx = 0.025f * Fbm(u, v, 6, 3, 2801), wy = 0.025f * Fbm(u, v, 6, 3, 2802);
    const CellHit c = Cells(u + wx, v + wy, 7, 2803, 0.75f);
    const float edge = Smooth(0.03f, 0.75f, c.f2 - c.f1);
    const float worn = 0.5f + 0.5f * Fbm(u, v, 16, 4, 2804, 0.55f);
    // The square root makes the stones rise steeply from the joint and level off on top. The worn
    // texture is scaled by edge and so does not roughen the joints.
    h.AtTile(u, v) = 0.7f * std::sqrt(edge) + 0.06f * worn * edge;
    // One id gives both the stone's colour and one of five noise seeds, so each sett has a single
    // colour and its own mottling.
    Rgb stone = stones[c.id % 7] * (0.85f + 0.3f * (0.5f + 0.5f * Fbm(u, v, 8, 5, 2805 + c.id % 5)));
    stone = stone * (0.94f + 0.1f * worn);
    const Rgb gap = Mix(Hex(0x211D18), Hex(0x3E362C), PixelHash(u, v, 2806));
    return Mix(gap, stone, Smooth(0, 0.12f, edge));
  });
  return Shade(albedo, h, {6, 0.35f, 0.15f, 16});
}

Image RockCliff() {
  // A face of layered rock: beds that end in ledges, each undercut and weathered, broken by
  // craggy relief, in greys and ochres with rust streaks running down.
  Field h = Relief([](float u, float v) {
    const float t = v * 7 + 0.7f * Fbm(u, v, 2, 3, 2901) + 0.15f * Fbm(u, v, 8, 2, 2902);
    const float bed = t - std::floor(t);
    // The surface climbs to 1 at 0.8 of the bed, falls back to 0.65 at its end and drops to 0
    // where the next bed begins. That last drop is the ledge, and the fall before it is the
    // undercut.
    const float ledge = Smooth(0.0f, 0.8f, bed) - 0.35f * Smooth(0.8f, 1.0f, bed);
    return 0.45f * ledge + 0.4f * Ridged(u, v, 4, 6, 2903, 0.55f) + 0.15f * (0.5f + 0.5f * Fbm(u, v, 16, 3, 2904));
  });
  h.Normalise();
  const Ramp ramp{{0, Hex(0x2E2924)}, {0.4f, Hex(0x665B4E)}, {0.75f, Hex(0x9C8F7E)}, {1, Hex(0xC8BCA8)}};
  Image albedo = PaintPixels([&](int x, int y, float u, float v) {
    // The bed is worked out again without the finer noise used in the relief, so the colour
    // borders follow a smoother line than the ledges. The tone below wraps the bed number at 7,
    // the number of beds in the tile.
    const float t = v * 7 + 0.7f * Fbm(u, v, 2, 3, 2901);
    const float tone = HashUnit(Hash(static_cast<std::uint32_t>(((static_cast<int>(std::floor(t)) % 7) + 7) % 7), 1, 2905));
    Rgb c = ramp.At(Clamp01(0.1f + 0.6f * h.At(x, y) + 0.3f * tone));
    c = Mix(c, Hex(0x8A5634), 0.3f * Smooth(0.2f, 0.8f, Fbm(u, v, 8, 3, 2906, 0.5f, 8)));
    return c * (0.92f + 0.14f * PixelHash(u, v, 2907));
  });
  return Shade(albedo, h, {12, 0.25f, 0, 20});
}

Image Grass() {
  Image img = Paint([](float u, float v) {
    return Mix(Hex(0x16300C), Hex(0x2A4A14), 0.5f + 0.5f * Fbm(u, v, 4, 3, 3001));
  });
  Rng rng(3002);
  const int blades = 11000;
  for (int i = 0; i < blades; ++i) {
    // Painting order stands for height here: depth rises from 0 to almost 1, and later blades
    // cover earlier ones. It also lightens the blade's base and allows brighter tips.
    const float depth = static_cast<float>(i) / blades;  // later blades lie on top, in more light
    const float x = rng.Range(0, N), y = rng.Range(0, N);
    // Image rows grow downwards, so minus a quarter turn points up. Blades lean at most 0.45
    // radians, about 26 degrees, to either side.
    const float angle = -kPi / 2 + rng.Range(-0.45f, 0.45f);
    const float length = rng.Range(9, 22);
    const float dx = std::cos(angle) * length, dy = std::sin(angle) * length;
    const float width = rng.Range(0.7f, 1.3f);
    const Rgb tip = Mix(Hex(0x3E7A1E), Hex(0xA8D25A), 0.25f + 0.75f * depth * rng.Unit());
    const Rgb base = tip * (0.35f + 0.3f * depth);
    // The box round the blade has a margin of 2 pixels. The widest blade reaches 1.3 pixels plus a
    // soft edge of 0.5, so nothing is cut off.
    for (int py = static_cast<int>(std::floor(std::min(y, y + dy) - 2)); py <= static_cast<int>(std::ceil(std::max(y, y + dy) + 2)); ++py)
      for (int px = static_cast<int>(std::floor(std::min(x, x + dx) - 2)); px <= static_cast<int>(std::ceil(std::max(x, x + dx) + 2)); ++px) {
        const float qx = px + 0.5f - x, qy = py + 0.5f - y;
        const float t = Clamp01((qx * dx + qy * dy) / (length * length));
        // The half-width shrinks from full at the root to a fifth at the tip, as t runs from 0 to
        // 1 along the blade. The same t fades the colour from base to tip.
        const float taper = width * (1 - 0.8f * t);
        const float a = 1 - Smooth(taper - 0.5f, taper + 0.5f, SegmentDistance(qx, qy, dx, dy));
        if (a > 0) img.At(px, py) = Mix(img.At(px, py), Mix(base, tip, t), a);
      }
  }
  return img;
}

Image Leaves() {
  Image img = Paint([](float u, float v) { return Mix(Hex(0x0E1E08), Hex(0x1E3410), 0.5f + 0.5f * Fbm(u, v, 4, 3, 3101)); });
  Rng rng(3102);
  const int leaves = 520;
  for (int i = 0; i < leaves; ++i) {
    const float depth = static_cast<float>(i) / leaves;
    const float x = rng.Range(0, N), y = rng.Range(0, N);
    const float angle = rng.Range(0, 2 * kPi);
    const float length = rng.Range(16, 30), width = length * rng.Range(0.28f, 0.38f);
    const float ca = std::cos(angle), sa = std::sin(angle);
    const Rgb colour = Mix(Hex(0x2F6A1C), Hex(0x8CC446), Clamp01(0.2f + 0.8f * depth * rng.Range(0.6f, 1.0f))) *
                       rng.Range(0.85f, 1.1f);
    const float r = length * 0.55f + 3;
    // A soft shadow first, then the leaf, lit across its width, with its midrib.
    for (int pass = 0; pass < 2; ++pass) {
      const float ox = pass == 0 ? 2.5f : 0, oy = pass == 0 ? 3.0f : 0;
      for (int py = static_cast<int>(y - r); py <= static_cast<int>(y + r); ++py)
        for (int px = static_cast<int>(x - r); px <= static_cast<int>(x + r); ++px) {
          const float qx = px + 0.5f - x - ox, qy = py + 0.5f - y - oy;
          // The pixel is turned into the leaf's own axes: a runs from 0 at one end to 1 at the
          // other, and b is the signed distance from the midrib in pixels.
          const float a = (qx * ca + qy * sa) / length + 0.5f, b = -qx * sa + qy * ca;
          if (a < 0 || a > 1) continue;
          // The outline is a sine raised to 0.8, zero at both ends and full in the middle. The max
          // matters because rounding can make the sine slightly negative near a = 1, and a
          // fractional power of a negative number is not a number.
          const float half = width * 0.5f * std::pow(std::max(std::sin(kPi * a), 0.0f), 0.8f);
          const float cover = 1 - Smooth(half - 0.6f, half + 0.6f, std::fabs(b));
          if (cover <= 0) continue;
          Rgb& dst = img.At(px, py);
          if (pass == 0) {
            // The shadow multiplies what is already there, down to 55 %, so leaves beneath it keep
            // their pattern. It is finished before the leaf's own pass and therefore darkens only
            // older leaves and the ground.
            dst = dst * (1 - 0.45f * cover);
          } else {
            const float side = half > 0 ? b / half : 0;
            Rgb c = colour * (0.8f + 0.25f * (-side * sa + side * ca > 0 ? 1.0f : 0.6f) * (1 - std::fabs(side) * 0.4f));
            const float rib = 1 - Smooth(0.2f, 0.9f, std::fabs(b));
            // The comparison counts as 1 or 0 and ends the midrib at nine tenths of the leaf's
            // length.
            c = Mix(c, colour * 1.35f, rib * 0.5f * (a < 0.9f));
            dst = Mix(dst, c, cover);
          }
        }
    }
  }
  return img;
}

Image Moss() {
  Field h = Relief([](float u, float v) {
    const float wx = 0.04f * Fbm(u, v, 4, 3, 3205), wy = 0.04f * Fbm(u, v, 4, 3, 3206);
    const CellHit big = Cells(u + wx, v + wy, 6, 3201, 1.0f), small = Cells(u + wy, v + wx, 15, 3207, 1.0f);
    // The higher of a large and a smaller clump is taken, so small cushions stand out between the
    // large ones without stacking on top of them.
    const float clumps = std::max(1 - Smooth(0.1f, 1.0f, big.f1), 0.8f * (1 - Smooth(0.1f, 0.9f, small.f1)));
    return 0.4f * clumps + 0.3f * (0.5f + 0.5f * Fbm(u, v, 6, 5, 3202, 0.6f)) + 0.3f * Turbulence(u, v, 48, 3, 3203);
  });
  // The sum is stretched to the ramp's range first, because the next pass uses the height directly
  // as a position on the ramp.
  h.Normalise();
  const Ramp ramp{{0, Hex(0x1A3008)}, {0.4f, Hex(0x41681A)}, {0.7f, Hex(0x76A02E)}, {1, Hex(0xB4CC58)}};
  Image albedo = PaintPixels([&](int x, int y, float u, float v) {
    return ramp.At(h.At(x, y)) * (0.85f + 0.3f * PixelHash(u, v, 3204));
  });
  return Shade(albedo, h, {7, 0.35f, 0, 20});
}

Image Camouflage() {
  return Paint(
      [](float u, float v) {
        const float wx = 0.06f * Fbm(u, v, 6, 3, 3301), wy = 0.06f * Fbm(u, v, 6, 3, 3302);
        // The three patch fields read the warp differently: as it is, with its axes swapped, and
        // negated. With separate seeds as well, their outlines do not follow each other.
        const float a = Fbm(u + wx, v + wy, 3, 4, 3303), b = Fbm(u + wy, v + wx, 3, 4, 3304),
                    c = Fbm(u - wx, v - wy, 4, 4, 3305);
        // The colours are laid one over another like printed inks. The thresholds rise from 0.02
        // to 0.2 and 0.36, so each later colour covers less ground, and the narrow ramps of 0.04
        // keep the edges crisp.
        Rgb col = Hex(0xA99B70);
        col = Mix(col, Hex(0x556338), Smooth(0.02f, 0.06f, a));
        col = Mix(col, Hex(0x6A4A2E), Smooth(0.2f, 0.24f, b));
        col = Mix(col, Hex(0x24221E), Smooth(0.36f, 0.4f, c));
        return col * (0.93f + 0.07f * Noise(u, v, 128, 3306)) * (0.96f + 0.06f * PixelHash(u, v, 3307));
      },
      2);
}

Image Leopard() {
  return Paint(
      [](float u, float v) {
        const float wx = 0.025f * Fbm(u, v, 6, 3, 3401), wy = 0.025f * Fbm(u, v, 6, 3, 3402);
        Rgb fur = Mix(Hex(0xC98A40), Hex(0xEAC98C), 0.5f + 0.5f * Fbm(u, v, 3, 4, 3403));
        // Rosettes: a ring of four to six dark blotches round a deeper orange centre.
        const CellHit r = Cells(u + wx, v + wy, 6, 3404, 0.75f);
        const float d = r.f1;
        // WrapDelta takes the short way round the tile, so a rosette cut by the edge gets matching
        // angles on both sides.
        const float angle = std::atan2(WrapDelta(v + wy - r.py), WrapDelta(u + wx - r.px));
        const int blotches = 4 + static_cast<int>(HashUnit(r.id) * 3);
        // The number of blotches is whole, so the sine has the same value at both ends of the
        // angle's range and the ring shows no cut there. The hashed phase turns each rosette, and
        // the noise makes its gaps uneven.
        const float gaps = std::sin(angle * blotches + HashUnit(r.id ^ 0xA5u) * 6.28f + 1.2f * Noise(u, v, 24, 3405));
        const float ring = Smooth(0.2f, 0.26f, d) * (1 - Smooth(0.34f, 0.42f, d)) * Smooth(-0.55f, -0.15f, gaps);
        const float centre = 1 - Smooth(0.15f, 0.25f, d);
        fur = Mix(fur, Hex(0xA8621E), centre * 0.6f);
        // Small solid spots between the rosettes.
        const CellHit s = Cells(u - wy, v + wx, 17, 3407, 0.9f);
        // The first factor allows spots only beyond 0.5 from a rosette's centre, clear of the ring
        // that ends at 0.42. Each spot scales its distance by 0.8 to 1.4, so sizes differ.
        const float spot = Smooth(0.5f, 0.55f, d) * (1 - Smooth(0.13f, 0.18f, s.f1 * (0.8f + 0.6f * HashUnit(s.id))));
        fur = Mix(fur, Hex(0x1E140C), std::max(ring, spot));
        return fur * (0.92f + 0.1f * Noise(u, v, 32, 256, 3408)) * (0.96f + 0.06f * PixelHash(u, v, 3409));
      },
      2);
}

Image Zebra() {
  return Paint(
      [](float u, float v) {
        // Six stripes cross the tile in u and the phase moves on by one in v, which tilts them.
        // Both are whole numbers, so the stripes meet at the edges while the noise bends them.
        const float t = u * 6 + v + 0.7f * Fbm(u, v, 2, 4, 3501) + 0.15f * Fbm(u, v, 6, 2, 3502);
        const float s = std::sin(2 * kPi * t);
        // This is the level the sine must pass to be black. As it varies over the tile, the black
        // stripes swell and thin out.
        const float width = 0.1f + 0.25f * Fbm(u, v, 3, 2, 3503);
        const float black = Smooth(width - 0.06f, width + 0.06f, s);
        Rgb c = Mix(Hex(0xF1EDE2), Hex(0x17150F), black);
        return c * (0.93f + 0.09f * Noise(u, v, 64, 256, 3504)) * (0.97f + 0.05f * PixelHash(u, v, 3505));
      },
      2);
}

Image Cork() {
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const CellHit big = Cells(u, v, 30, 3601, 1.0f);
    const CellHit small = Cells(u, v, 70, 3602, 1.0f);
    // Half of the fine cells show their own granule; the others show the large cell behind them.
    // The result is a mix of grain sizes without a second painting pass.
    const CellHit pick = HashUnit(small.id) < 0.5f ? small : big;
    const float tone = HashUnit(pick.id ^ 0x51u);
    Rgb c = Mix(Hex(0x9C6B3C), Hex(0xD8AC74), tone);
    if (HashUnit(pick.id ^ 0x77u) < 0.14f) c = Hex(0x6A4424) * (0.8f + 0.4f * tone);
    const float pore = 1 - Smooth(0.05f, 0.12f, Cells(u, v, 48, 3603, 1.0f).f1);
    h.AtTile(u, v) = 0.25f * (1 - pick.f1) - 0.2f * pore * (HashUnit(pick.id) < 0.3f) + 0.04f * PixelHash(u, v, 3604);
    c = Mix(c, Hex(0x3E2614), pore * 0.7f * (HashUnit(pick.id) < 0.3f));
    return c * (0.9f + 0.15f * PixelHash(u, v, 3605));
  });
  return Shade(albedo, h, {4, 0.5f, 0, 20});
}

Image LightWood() { return Wood(3700, {Hex(0xEFDCB4), Hex(0xD2B07C), Hex(0xB08A58), 10, 0.7f, 0, 0, 0, 0.1f}); }

Image Parchment() {
  return Paint([](float u, float v) {
    Rgb c = Mix(Hex(0xEAD8A8), Hex(0xD6B878), Smooth(0.15f, 0.95f, 0.5f + 0.5f * Fbm(u, v, 2, 5, 3801)));
    const float stain = Smooth(0.55f, 0.85f, Turbulence(u, v, 3, 5, 3802));
    c = Mix(c, Hex(0xB0884A), stain * 0.35f);
    const float fibre = 0.5f + 0.5f * Noise(u, v, 64, 8, 3803);
    c = c * (0.96f + 0.06f * fibre);
    if (PixelHash(u, v, 3804) > 0.997f) c = c * 0.7f;
    return c;
  });
}

Image CrumpledPaper() {
  // Flat facets, each tilted its own way and lit by its tilt; where two meet, a crease.
  return Paint([](float u, float v) {
    float light = 1, crease = 0;
    int cells = 4;
    float weight = 1;
    for (int scale = 0; scale < 2; ++scale) {
      // The first pass has 4 cells to the side at full weight, the second 8 at weight 0.45. Large
      // folds thus change the light by up to 0.15 either way and small ones by about 0.07.
      const CellHit c = Cells(u, v, cells, 3901 + scale, 1.0f);
      const float ax = HashUnit(c.id) * 2 - 1, ay = HashUnit(c.id ^ 0xABCDu) * 2 - 1;
      light += weight * 0.075f * (ax + ay);
      // Creases take the stronger value and do not add up, so a small fold on top of a large one
      // gets no darker than the large one.
      crease = std::max(crease, weight * (1 - Smooth(0.0f, 0.05f, c.f2 - c.f1)));
      cells *= 2;
      weight *= 0.45f;
    }
    const Rgb paper = Mix(Hex(0xE2DFD8), Hex(0xF8F6F1), 0.5f + 0.5f * Fbm(u, v, 2, 3, 3904));
    return paper * Clamp01(light * 0.97f - 0.08f * crease) * (0.985f + 0.03f * PixelHash(u, v, 3905));
  });
}

Image StarryNight() {
  Image img = Paint([](float u, float v) {
    Rgb c = Mix(Hex(0x03071A), Hex(0x0C1638), 0.5f + 0.5f * Fbm(u, v, 2, 4, 4001));
    const float band = Smooth(0.55f, 1.0f, 0.5f + 0.5f * std::sin(2 * kPi * (u + v + 0.15f * Fbm(u, v, 2, 3, 4002))));
    const float haze = band * Turbulence(u, v, 4, 6, 4003);
    return c + Hex(0x5A66A0) * (haze * 0.35f);
  });
  Rng rng(4004);
  for (int i = 0; i < 420; ++i) {
    const float x = rng.Range(0, N), y = rng.Range(0, N);
    // The sixth power makes nearly all stars faint: a draw of 0.5 gives about 0.016. Power sets
    // the radius and the brightness together.
    const float power = std::pow(rng.Unit(), 6.0f);
    const float tint = rng.Unit();
    const Rgb colour = tint < 0.2f ? Hex(0xAFC8FF) : tint > 0.85f ? Hex(0xFFE2B0) : Hex(0xFFFFFF);
    Glow(img, x, y, 0.6f + 1.6f * power, colour * (0.35f + 1.4f * power));
    // Only draws above about 0.89 pass this test, roughly one star in nine. These get a cross of
    // light whose arms fade out over 6 pixels; the centre is lit by both arms.
    if (power > 0.5f) {
      for (int k = -6; k <= 6; ++k) {
        const float a = (1 - std::fabs(k) / 7.0f) * 0.5f * power;
        img.At(static_cast<int>(x) + k, static_cast<int>(y)) += colour * a;
        img.At(static_cast<int>(x), static_cast<int>(y) + k) += colour * a;
      }
    }
  }
  return img;
}

Image Nebula() {
  const Ramp gas{{0, Hex(0x04020C)}, {0.3f, Hex(0x2A0F4E)}, {0.55f, Hex(0x8A2A78)}, {0.75f, Hex(0xE0607A)},
                 {0.9f, Hex(0xFFB08A)}, {1, Hex(0xFFF0DA)}};
  Image img = Paint([&](float u, float v) {
    const float wx = 0.15f * Fbm(u, v, 2, 4, 4101), wy = 0.15f * Fbm(u, v, 2, 4, 4102);
    const float d = Turbulence(u + wx, v + wy, 2, 7, 4103, 0.55f);
    const float blue = Smooth(0.3f, 0.8f, Turbulence(u - wy, v + wx, 3, 6, 4104));
    Rgb c = gas.At(std::pow(d, 1.4f) * 1.15f);
    // The blue haze is scaled by (1 - d), so it fills the thin regions and gives way where the gas
    // is dense and has its own colours.
    return c + Hex(0x1E4CA8) * (blue * 0.45f * (1 - d));
  });
  Rng rng(4105);
  for (int i = 0; i < 260; ++i) {
    const float power = std::pow(rng.Unit(), 5.0f);
    Glow(img, rng.Range(0, N), rng.Range(0, N), 0.6f + 1.3f * power, Hex(0xFFFFFF) * (0.3f + 1.2f * power));
  }
  return img;
}

Image Plasma() {
  // Glowing gas twisted twice over, in violets and blues, with bright filaments through it.
  return Paint([](float u, float v) {
    const float ax = 0.25f * Fbm(u, v, 2, 4, 4201), ay = 0.25f * Fbm(u, v, 2, 4, 4202);
    const float bx = 0.25f * Fbm(u + ax, v + ay, 3, 4, 4203), by = 0.25f * Fbm(u + ax, v + ay, 3, 4, 4204);
    const float t = 0.5f + 0.5f * Fbm(u + bx, v + by, 2, 5, 4205);
    // The value peaks where the noise crosses zero, and the high power makes the peak narrow: a
    // noise of 0.1 already lowers it to about 0.28. The result is thin lines along the zero
    // contours.
    const float filament = std::pow(1 - std::fabs(Fbm(u + bx * 1.5f, v + by * 1.5f, 3, 4, 4206)), 12.0f);
    // Being static, the ramp is built on the first call and not again for each pixel.
    static const Ramp ramp{{0, Hex(0x0A0630)}, {0.35f, Hex(0x301890)}, {0.6f, Hex(0x8A34D0)}, {0.8f, Hex(0xE06CDC)},
                           {1, Hex(0xFFE2FF)}};
    return ramp.At(Smooth(0.15f, 0.85f, t)) + Hex(0xFFB8F4) * (filament * 0.7f);
  });
}

Image RainbowSwirl() {
  // Marbled colour: hues swirled by twice-warped noise, with the fine combed lines of
  // marbling running along the flow.
  return Paint([](float u, float v) {
    const float ax = 0.3f * Fbm(u, v, 2, 3, 4301), ay = 0.3f * Fbm(u, v, 2, 3, 4302);
    const float bx = 0.3f * Fbm(u + ax, v + ay, 2, 4, 4303), by = 0.3f * Fbm(u + ax, v + ay, 2, 4, 4304);
    // The hue wraps round, so adding u keeps the tile seamless.
    const float t = Fbm(u + bx, v + by, 1, 4, 4305) * 0.8f + u + bx;
    // Fourteen whole lines fall in each turn of the hue. As t grows by exactly 1 across u, the
    // lines meet at the seam just as the hue does.
    const float comb = 0.5f + 0.5f * std::sin(2 * kPi * t * 14);
    Rgb c = Hsv(t, 0.62f, 0.96f);
    return Mix(c, Hex(0xFFFFFF), 0.18f * std::pow(comb, 6.0f)) * (0.94f + 0.06f * comb);
  });
}

Image Bubbles() {
  Image img = Paint([](float u, float v) {
    return Mix(Hex(0x1260A6), Hex(0x4EA6DE), 0.5f + 0.5f * Fbm(u, v, 2, 4, 4401));
  });
  Rng rng(4402);
  for (int i = 0; i < 75; ++i) {
    const float x = rng.Range(0, N), y = rng.Range(0, N);
    const float r = 4 + 22 * std::pow(rng.Unit(), 2.2f);
    for (int py = static_cast<int>(y - r - 2); py <= static_cast<int>(y + r + 2); ++py)
      for (int px = static_cast<int>(x - r - 2); px <= static_cast<int>(x + r + 2); ++px) {
        const float dx = px + 0.5f - x, dy = py + 0.5f - y;
        const float d = std::hypot(dx, dy) / r;
        // The film's soft edge ends at 1.04 radii, so pixels past 1.06 cannot change and are
        // skipped.
        if (d > 1.06f) continue;
        const float inside = 1 - Smooth(0.96f, 1.04f, d);
        // A film that is clear in the middle and bright towards its rim, with a highlight.
        const float rim = std::pow(Clamp01(d), 5.0f) * inside;
        // The main highlight sits to the upper left of the centre, and a dimmer one opposite it at
        // the lower right. Offsets are in radii, so they keep their place at every size of bubble.
        const float spot = 1 - Smooth(0.0f, 0.22f, std::hypot(dx / r + 0.38f, dy / r + 0.38f));
        const float lower = (1 - Smooth(0.0f, 0.3f, std::hypot(dx / r - 0.42f, dy / r - 0.42f))) * 0.3f;
        Rgb& dst = img.At(px, py);
        dst = Mix(dst, dst * 1.15f + Hex(0x102030), inside * 0.5f);
        dst = Mix(dst, Hex(0xE8F6FF), rim * 0.85f);
        dst += Hex(0xFFFFFF) * (std::max(spot, lower) * inside);
      }
  }
  return img;
}

Image Chocolate() {
  constexpr int blocks = 4;
  Field h = Relief([](float u, float v) {
    const float lx = Wrap01(u * blocks), ly = Wrap01(v * blocks);
    // The distance to the nearest side of the block, in pixels. The next line makes the groove and
    // its bevel from 2 to 9 pixels and adds a slight dome towards the middle.
    const float d = std::min(std::min(lx, 1 - lx), std::min(ly, 1 - ly)) * N / blocks;
    return 0.9f * Smooth(2, 9, d) + 0.1f * (1 - std::hypot(lx - 0.5f, ly - 0.5f));
  });
  Image albedo = Paint([](float u, float v) {
    return Mix(Hex(0x3E1E0F), Hex(0x5A3018), 0.5f + 0.5f * Fbm(u, v, 4, 4, 4501)) * (0.97f + 0.05f * PixelHash(u, v, 4502));
  });
  return Shade(albedo, h, {7, 0.45f, 0.45f, 36});
}

Image GraffitiSpeckle() {
  Image img = Paint([](float u, float v) {
    return Mix(Hex(0x2E2E31), Hex(0x46464A), 0.5f + 0.5f * Fbm(u, v, 4, 5, 4601)) * (0.9f + 0.2f * PixelHash(u, v, 4602));
  });
  const Rgb paints[] = {Hex(0xFF2E7E), Hex(0x1EC8FF), Hex(0xFFD21A), Hex(0x6CF04A), Hex(0xFFFFFF), Hex(0xA05CFF)};
  Rng rng(4603);
  for (int colour = 0; colour < 6; ++colour) {
    for (int cluster = 0; cluster < 5; ++cluster) {
      const float cx = rng.Range(0, N), cy = rng.Range(0, N), spread = rng.Range(18, 45);
      for (int i = 0; i < 260; ++i) {
        // The square root of the logarithm gives distances as in a Gaussian spray, dense in the
        // middle and thin outside. The lower limit of 1e-4 keeps the logarithm finite and caps a
        // drop's distance at about 2.6 times spread.
        const float a = rng.Range(0, 2 * kPi), d = spread * std::sqrt(-2 * std::log(std::max(rng.Unit(), 1e-4f))) * 0.6f;
        const float r = 0.5f + 2.6f * std::pow(rng.Unit(), 3.0f);
        const float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        // The splat is given a radius of r + 1, enough to hold the drop's soft edge, which ends at
        // r + 0.5.
        img.Splat(x, y, r + 1, paints[colour] * rng.Range(0.85f, 1.05f),
                  [r](float dx, float dy) { return 1 - Smooth(r - 0.5f, r + 0.5f, std::hypot(dx, dy)); });
      }
    }
  }
  return img;
}

Image Cheese() {
  Field h(N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) h.At(x, y) = 0.04f * Noise((x + 0.5f) / N, (y + 0.5f) / N, 32, 4701);
  Rng rng(4702);
  struct Hole {
    float x, y, r;
  };
  std::vector<Hole> holes;
  for (int i = 0; i < 26; ++i) holes.push_back({rng.Range(0, N), rng.Range(0, N), 3 + 20 * std::pow(rng.Unit(), 1.8f)});
  for (const Hole& hole : holes)
    for (int py = static_cast<int>(hole.y - hole.r - 1); py <= static_cast<int>(hole.y + hole.r + 1); ++py)
      for (int px = static_cast<int>(hole.x - hole.r - 1); px <= static_cast<int>(hole.x + hole.r + 1); ++px) {
        const float d = std::hypot(px + 0.5f - hole.x, py + 0.5f - hole.y) / hole.r;
        // Each hole is part of a sphere pressed into the surface, and holes under 10 pixels are
        // shallower: one of radius 5 has half the depth. Taking the minimum lets overlapping holes
        // merge instead of adding their depths.
        if (d < 1) h.At(px, py) = std::min(h.At(px, py), -0.9f * std::sqrt(1 - d * d) * std::min(hole.r / 10, 1.0f));
      }
  Image albedo = Paint([](float u, float v) {
    return Mix(Hex(0xF0C44A), Hex(0xF8DA78), 0.5f + 0.5f * Fbm(u, v, 3, 4, 4703)) * (0.97f + 0.05f * PixelHash(u, v, 4704));
  });
  // Inside the holes the height lies well below the faint surface grain, which is scaled by only
  // 0.04. The bound of -0.05 therefore tints the hollows and leaves the face alone. It must run
  // after the holes are cut.
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (h.At(x, y) < -0.05f) albedo.At(x, y) = albedo.At(x, y) * Hex(0xF2DCA8);
  return Shade(albedo, h, {9, 0.45f, 0.05f, 12});
}

Image BoneIvory() {
  // Polished ivory: warm cream with faint growth streaks, the fine cross-hatch of its grain
  // and a soft sheen.
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    Rgb c = Mix(Hex(0xE2D4B4), Hex(0xF6EEDA), 0.5f + 0.5f * Fbm(u, v, 2, 4, 4801));
    const float streak = 0.5f + 0.5f * Fbm(u, v, 6, 4, 4802, 0.5f, 6);
    c = Mix(c, Hex(0xC8B48C), Smooth(0.55f, 0.9f, streak) * 0.45f);
    // Two sets of waves along opposite diagonals form the hatch. Each has 24 whole waves along u
    // and along v, so it closes at the edges, and the noise bends the lines slightly.
    const float hatch = 0.5f + 0.25f * (std::sin(2 * kPi * (u * 24 + v * 24 + 0.5f * Fbm(u, v, 3, 2, 4803))) +
                                        std::sin(2 * kPi * (u * 24 - v * 24 + 0.5f * Fbm(u, v, 3, 2, 4804))));
    c = c * (0.985f + 0.02f * hatch);
    const CellHit pore = Cells(u, v, 60, 4805, 1.0f);
    const float hole = HashUnit(pore.id) < 0.2f ? 1 - Smooth(0.05f, 0.12f, pore.f1) : 0;
    c = Mix(c, Hex(0xA8936C), hole * 0.45f);
    h.AtTile(u, v) = 0.06f * streak - 0.08f * hole + 0.3f * Fbm(u, v, 1, 3, 4806);
    return c;
  });
  return Shade(albedo, h, {2, 0.6f, 0.25f, 12});
}

Image CircuitBoard() {
  Image img = Paint([](float u, float v) {
    return Mix(Hex(0x124A26), Hex(0x1C6234), 0.5f + 0.5f * Fbm(u, v, 4, 4, 4901)) * (0.96f + 0.06f * PixelHash(u, v, 4902));
  });
  Field h(N);
  constexpr int grid = 16;
  constexpr float cell = static_cast<float>(N) / grid;
  Rng rng(4903);
  // Draws a line with soft sides into the colour and the relief at once; width is the half-width.
  // A line from a point to itself becomes a round dot. Colour is laid over what is there, but
  // height keeps the maximum, so a crossing trace never cuts into a higher part.
  auto line = [&](float x0, float y0, float x1, float y1, float width, Rgb colour, float height) {
    const float dx = x1 - x0, dy = y1 - y0;
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - width - 1)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + width + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - width - 1)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + width + 1));
    for (int py = minY; py <= maxY; ++py)
      for (int px = minX; px <= maxX; ++px) {
        const float a = 1 - Smooth(width - 0.6f, width + 0.6f, SegmentDistance(px + 0.5f - x0, py + 0.5f - y0, dx, dy));
        if (a <= 0) continue;
        img.At(px, py) = Mix(img.At(px, py), colour, a);
        h.At(px, py) = std::max(h.At(px, py), height * a);
      }
  };
  auto box = [&](float x0, float y0, float x1, float y1, Rgb colour, float height) {
    for (int py = static_cast<int>(std::floor(y0)) - 1; py <= static_cast<int>(std::ceil(y1)); ++py)
      for (int px = static_cast<int>(std::floor(x0)) - 1; px <= static_cast<int>(std::ceil(x1)); ++px) {
        const float cx = px + 0.5f, cy = py + 0.5f;
        // Coverage is the product of two clamped distances to the sides, each moved by half a
        // pixel. An edge that passes through a pixel's centre covers it by half.
        const float a = Clamp01(std::min(cx - x0, x1 - cx) + 0.5f) * Clamp01(std::min(cy - y0, y1 - cy) + 0.5f);
        if (a <= 0) continue;
        img.At(px, py) = Mix(img.At(px, py), colour, a);
        h.At(px, py) = std::max(h.At(px, py), height * a);
      }
  };
  const Rgb trace = Hex(0x3F9A4E), copper = Hex(0xD8B048), hole = Hex(0x141414);
  // Chips first, so that the traces can leave from their pins.
  for (int chip = 0; chip < 2; ++chip) {
    // The first chip's centre lies 2 to 5 cells across and the second's 10 to 13. Both are 3 cells
    // wide, so they cannot overlap whatever rows they get.
    const float cx = (2 + chip * 8 + rng.Below(4)) * cell, cy = (2 + rng.Below(12)) * cell;
    const float w = 3 * cell, hh = 1.6f * cell;
    for (int k = 0; k < 6; ++k) {
      // The six pins are spread evenly and symmetrically: the first lies 0.75 of a step from the
      // left end, the last 0.75 from the right, with 6.5 steps in the width.
      const float px = cx - w / 2 + (k + 0.75f) * w / 6.5f;
      box(px - 1.2f, cy - hh / 2 - 5, px + 1.2f, cy + hh / 2 + 5, Hex(0xC8C8C0), 0.8f);
    }
    // The body is drawn after the pins and higher, so it hides their middle and leaves 5 pixels
    // showing on each side.
    box(cx - w / 2, cy - hh / 2, cx + w / 2, cy + hh / 2, Hex(0x1C1C20), 1.4f);
    box(cx - w / 2 + 3, cy - hh / 2 + 3, cx - w / 2 + 6, cy - hh / 2 + 6, Hex(0x2E2E34), 1.4f);
  }
  for (int t = 0; t < 34; ++t) {
    float x = (rng.Below(grid) + 0.5f) * cell, y = (rng.Below(grid) + 0.5f) * cell;
    int dir = rng.Below(4) * 2;  // 0 east, 2 south, 4 west, 6 north; odd: the diagonals
    const float width = rng.Unit() < 0.25f ? 2.0f : 1.1f;
    const int steps = 2 + rng.Below(5);
    line(x, y, x, y, 3.4f, copper, 1);
    for (int s = 0; s < steps; ++s) {
      const float ddx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, ddy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
      // A diagonal step moves one cell along both axes and a straight one 1 to 3 cells along one
      // axis. Every bend therefore falls on the centre of a cell, the same grid the pads use.
      // After a diagonal the direction always turns by 45 degrees, which makes it straight again.
      const float len = cell * (dir % 2 ? 1 : 1 + rng.Below(3));
      const float nx = x + ddx[dir] * len, ny = y + ddy[dir] * len;
      line(x, y, nx, ny, width, trace, 0.6f);
      x = nx;
      y = ny;
      // A diagonal is a short bend between two straight runs.
      if (dir % 2)
        dir = (dir + (rng.Unit() < 0.5f ? 1 : 7)) % 8;
      else if (rng.Unit() < 0.4f)
        dir = (dir + (rng.Unit() < 0.5f ? 1 : 7)) % 8;
    }
    line(x, y, x, y, 3.4f, copper, 1);
    // The pads come last so that they cover the ends of the trace. The drill hole has height 0,
    // and since line keeps the larger height, it changes only the colour.
    line(x, y, x, y, 1.3f, hole, 0);
  }
  return Shade(img, h, {2.5f, 0.5f, 0.3f, 24});
}

Image CarbonFibre() {
  constexpr int tows = 32;
  return Paint(
      [](float u, float v) {
        const float x = u * tows, y = v * tows;
        const int ix = static_cast<int>(x), iy = static_cast<int>(y);
        // A 2 x 2 twill: each tow passes over two and under two, one step on each row. The
        // fibres catch the light when they run across it, so the two directions differ.
        const bool horizontal = ((ix + iy) % 4 + 4) % 4 < 2;
        const float across = horizontal ? y - iy : x - ix;
        // The max keeps a sine that rounds to just below zero out of the fractional power that
        // follows.
        const float round = std::max(std::sin(kPi * across), 0.0f);
        const float fibres = 0.5f + 0.5f * (horizontal ? Noise(u, v, 4, 256, 5001) : Noise(u, v, 256, 4, 5001));
        const float sheen = horizontal ? 1.0f : 0.3f;
        Rgb c = Mix(Hex(0x0E0F11), Hex(0x6A6E76), sheen * std::pow(round, 1.5f) * (0.85f + 0.15f * fibres));
        // The clear coat over it mirrors a soft, broad light.
        const float coat = 0.5f + 0.5f * Fbm(u, v, 1, 3, 5002);
        return c + Hex(0x262A30) * (0.5f * coat);
      },
      2);
}

Image DiamondPlate() {
  constexpr int cells = 8;
  Field h = Relief([](float u, float v) {
    const float x = u * cells, y = v * cells;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float lx = x - ix - 0.5f, ly = y - iy - 0.5f;
    const float s = ((ix + iy) % 2 == 0) ? 1.0f : -1.0f;
    // A raised lozenge along one diagonal, turned the other way in every other cell.
    const float a = (lx + s * ly) * 0.7071f, b = (lx - s * ly) * 0.7071f;
    // The equation of an ellipse 0.46 long and 0.13 wide from its centre, in cells. The value is
    // below 1 inside it, and the clamped root on the next line makes a dome there and flat plate
    // outside.
    const float d = std::pow(std::fabs(a) / 0.46f, 2.0f) + std::pow(std::fabs(b) / 0.13f, 2.0f);
    return std::sqrt(Clamp01(1 - d));
  });
  Image albedo = Paint([](float u, float v) {
    const float streak = Noise(u, v, 2, 128, 5101) * 0.6f + 0.4f * Noise(u, v, 4, 256, 5102);
    return Mix(Hex(0x8A9096), Hex(0xC8CDD2), 0.5f + 0.3f * streak + 0.2f * Fbm(u, v, 1, 3, 5103));
  });
  return Shade(albedo, h, {5, 0.45f, 0.6f, 24});
}

Image HalftoneDots() {
  return Paint(
      [](float u, float v) {
        // A 45-degree screen: the lattice (a, a), (a, -a) repeats within the tile.
        constexpr float k = 14;
        const float s = (u + v) * k, t = (u - v) * k;
        // Rounding finds the nearest dot centre on each diagonal axis, so a single distance is
        // enough. Crossing the tile changes s and t by whole numbers, 14 each, and the screen
        // continues.
        const float ds = s - std::round(s), dt = t - std::round(t);
        const float d = std::hypot(ds, dt);
        const float tone = 0.5f + 0.5f * Fbm(u, v, 2, 3, 5201);
        // The radius runs from 0.12 to 0.54 of the dot spacing. Beyond 0.5 neighbouring dots
        // touch, so the darkest areas run together as in print.
        const float r = 0.12f + 0.42f * tone;
        const float dot = 1 - Smooth(r - 0.03f, r + 0.03f, d);
        const Rgb paper = Hex(0xF7EEDA) * (0.97f + 0.04f * PixelHash(u, v, 5202));
        return Mix(paper, Hex(0xE2322C), dot);
      },
      3);
}

Image BlueWhiteLozenges() {
  return Paint(
      [](float u, float v) {
        const float a = u * 6 + v * 4, b = u * 6 - v * 4;
        const float fa = a - std::floor(a), fb = b - std::floor(b);
        // Colours alternate by the parity of the two diagonal cell numbers. Crossing the tile in u
        // adds 6 to both, and in v adds 4 to one and takes 4 from the other, so the parity is
        // kept.
        const bool blue = ((static_cast<int>(std::floor(a)) + static_cast<int>(std::floor(b))) % 2 + 2) % 2 == 0;
        const float edge = std::min(std::min(fa, 1 - fa), std::min(fb, 1 - fb));
        Rgb c = blue ? Hex(0x1E8FD6) : Hex(0xF8FAFC);
        const float sheen = 0.5f + 0.5f * Fbm(u, v, 2, 3, 5301);
        c = c * (0.94f + 0.08f * sheen) * (0.93f + 0.07f * Smooth(0, 0.06f, edge));
        return c * (0.98f + 0.03f * Noise(u, v, 128, 5302));
      },
      3);
}

Image Tartan() {
  struct Stripe {
    int width;
    Rgb colour;
  };
  const Stripe sett[] = {{20, Hex(0x9E1B22)}, {2, Hex(0xE8C547)}, {20, Hex(0x9E1B22)}, {14, Hex(0x1B2A4A)},
                         {4, Hex(0x9E1B22)}, {14, Hex(0x1B2A4A)}, {24, Hex(0x1E4D2B)}, {3, Hex(0xF2F0E6)},
                         {24, Hex(0x1E4D2B)}, {3, Hex(0x101010)}};
  int total = 0;
  for (const Stripe& s : sett) total += s.width;
  auto colourAt = [&](int p) {
    // Brings any thread number into one sett, then the loop takes off stripe widths until the
    // remainder falls inside one. Thread 21 passes the first 20 and has 1 left, which is inside
    // the second stripe, the yellow one.
    p = ((p % total) + total) % total;
    for (const Stripe& s : sett) {
      if (p < s.width) return s.colour;
      p -= s.width;
    }
    return sett[0].colour;
  };
  // The sett is 128 threads: twice across the tile.
  return Paint([&](float u, float v) {
    const int x = static_cast<int>(u * N), y = static_cast<int>(v * N);
    // Warp and weft alternate in diagonal steps two pixels wide, like a twill. Where stripes of
    // different colours cross, the eye blends the two, while equal colours give a solid square.
    const bool warp = ((x + y) / 2) % 2 == 0;
    Rgb c = warp ? colourAt(x / 2) : colourAt(y / 2);
    const float thread = warp ? (x % 2 ? 0.92f : 1.04f) : (y % 2 ? 0.92f : 1.04f);
    return c * thread * (0.93f + 0.1f * Noise(u, v, warp ? 64 : 8, warp ? 8 : 64, 5401));
  });
}

Image Honeycomb() {
  // Hexagons in 8 columns and 10 rows: squashed by 8 % so that the lattice fits the tile.
  constexpr int cols = 8, rows = 10;
  auto nearest = [](float u, float v, float& f1, float& f2, std::uint32_t& id) {
    f1 = f2 = 9;
    const float x = u * cols, y = v * rows;
    const int iy = static_cast<int>(std::floor(y));
    for (int ry = iy - 1; ry <= iy + 1; ++ry) {
      // Odd rows are moved by half a cell. The row number may be -1 here, so the remainder is
      // corrected before it is used.
      const float shift = ((ry % 2) + 2) % 2 * 0.5f;
      const int ix = static_cast<int>(std::floor(x - shift));
      for (int rx = ix - 1; rx <= ix + 1; ++rx) {
        const float cx = rx + shift + 0.5f, cy = ry + 0.5f;
        // The last factors work out as 0.866 * 8 / 10 * 1.25 = 0.866, the row spacing of regular
        // hexagons one column wide. Distances are thus measured as if the lattice were regular,
        // and the 8 % squash appears only in the picture.
        const float d = std::hypot((cx - x) * 1.0f, (cy - y) * 0.866f * cols / rows * 1.25f);
        if (d < f1) {
          f2 = f1;
          f1 = d;
          // Column and row are wrapped before hashing, so a cell found past the tile's edge has
          // the same id as its counterpart on the other side. That id decides whether the cell is
          // empty.
          id = Hash(static_cast<std::uint32_t>(((rx % cols) + cols) % cols), static_cast<std::uint32_t>(((ry % rows) + rows) % rows), 5501);
        } else if (d < f2) {
          f2 = d;
        }
      }
    }
  };
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    float f1, f2;
    std::uint32_t id = 0;
    nearest(u, v, f1, f2, id);
    // Halfway between two centres f1 and f2 are equal, so a small difference marks the wall of wax
    // between the cells.
    const float wall = 1 - Smooth(0.04f, 0.1f, f2 - f1);
    const bool empty = HashUnit(id) < 0.18f;
    // Filled cells bulge towards the middle and empty ones sink, by up to 0.3. The walls stand
    // above both.
    h.AtTile(u, v) = wall * 0.8f + (empty ? -0.3f * (1 - f1) : 0.15f * (1 - f1 * f1));
    const Rgb honey = Mix(Hex(0xB8640A), Hex(0xF2A82A), Clamp01(1 - f1 * 1.2f)) * (empty ? 0.45f : 1.0f);
    const Rgb wax = Mix(Hex(0xE8C060), Hex(0xF8E2A0), PixelHash(u, v, 5502));
    return Mix(honey, wax, wall);
  });
  return Shade(albedo, h, {6, 0.45f, 0.5f, 32});
}

Image PastelWatercolour() {
  const Rgb pigments[] = {Hex(0xF2A8BC), Hex(0x9CC8EE), Hex(0xF6DE90), Hex(0xA8DEC0), Hex(0xC8B2E6)};
  return Paint([&](float u, float v) {
    Rgb c = Hex(0xFBF8F2) * (0.97f + 0.03f * Noise(u, v, 128, 5601)) * (0.985f + 0.03f * PixelHash(u, v, 5602));
    for (int k = 0; k < 5; ++k) {
      const float wx = 0.08f * Fbm(u, v, 3, 3, 5610 + k), wy = 0.08f * Fbm(u, v, 3, 3, 5620 + k);
      const float f = Fbm(u + wx, v + wy, 2, 5, 5630 + k, 0.55f);
      const float t0 = 0.12f;
      const float cover = Smooth(t0, t0 + 0.06f, f);
      // The rim is a thin band just inside the edge of a wash: it is full from 0.015 to 0.02 past
      // the threshold and gone at 0.09. It imitates pigment collecting where the wet paint dries.
      const float rim = Smooth(t0, t0 + 0.015f, f) * (1 - Smooth(t0 + 0.02f, t0 + 0.09f, f));
      const float amount = cover * (0.55f + 0.25f * Noise(u, v, 16, 5640 + k)) + rim * 0.35f;
      // Glazes multiply, as transparent paint does.
      c = c * Mix(Rgb{1, 1, 1}, pigments[k], Clamp01(amount));
    }
    return c;
  });
}

Image KnitWool() {
  // Stocking stitch: columns of V-shaped stitches, each two plump legs of yarn leaning
  // together, the legs of one row tucked under those of the next.
  constexpr int cols = 8, rows = 10;
  constexpr float w = static_cast<float>(N) / cols, hgt = static_cast<float>(N) / rows;
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float x = u * cols, y = v * rows;
    const float lx = (x - std::floor(x)) * w, ly = (y - std::floor(y)) * hgt;
    float best = 0;
    // The rows above and below are searched too, because a leg's half-length is 0.78 of a row and
    // reaches into its neighbours. Without them the stitches would be cut off at each row's
    // border.
    for (int dy = -1; dy <= 1; ++dy)
      for (int side = 0; side < 2; ++side) {
        const float dirX = side == 0 ? 0.42f : -0.42f, dirY = 1.0f;
        const float len = std::hypot(dirX, dirY);
        const float cx = side == 0 ? w * 0.3f : w * 0.7f, cy = hgt * (0.55f + dy);
        const float qx = lx - cx, qy = ly - cy;
        const float along = (qx * dirX + qy * dirY) / len, across = (qx * dirY - qy * dirX) / len;
        // Each leg is a leaning ellipse measured along and across its own direction. The largest
        // value wins, so where legs overlap the thicker part is the one that shows.
        const float d = std::pow(along / (hgt * 0.78f), 2.0f) + std::pow(across / (w * 0.21f), 2.0f);
        best = std::max(best, Clamp01(1 - d));
      }
    const float fuzz = Noise(u, v, 128, 5701);
    h.AtTile(u, v) = std::sqrt(best) + 0.08f * fuzz;
    Rgb c = Mix(Hex(0x8E1E24), Hex(0xC43C3A), 0.5f + 0.5f * Fbm(u, v, 4, 3, 5702));
    // Plied yarn: a faint twist across each leg.
    const float twist = 0.5f + 0.5f * std::sin((lx + ly * 0.8f) * 1.4f);
    c = c * (0.45f + 0.55f * std::sqrt(best)) * (0.92f + 0.1f * twist) * (0.94f + 0.12f * PixelHash(u, v, 5703));
    return c;
  });
  return Shade(albedo, h, {5, 0.45f, 0, 20});
}

Image Mosaic() {
  constexpr int tiles = 16;
  const Rgb glass[] = {Hex(0x0E5A8A), Hex(0x1A7FB0), Hex(0x2AA2C0), Hex(0x46C0C8), Hex(0x0F3F6E), Hex(0x78D0D8),
                       Hex(0xE8F2F4)};
  Field h(N);
  Image albedo = Paint([&](float u, float v) {
    const float x = u * tiles, y = v * tiles;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const std::uint32_t id = Hash(static_cast<std::uint32_t>(ix % tiles), static_cast<std::uint32_t>(iy % tiles), 5801);
    // Hand-laid: each tile a little smaller or off its place.
    const float ox = (HashUnit(id) - 0.5f) * 0.08f, oy = (HashUnit(id ^ 0x1234u) - 0.5f) * 0.08f;
    const float lx = x - ix - 0.5f - ox, ly = y - iy - 0.5f - oy;
    const float d = std::max(std::fabs(lx), std::fabs(ly));
    const float tile = 1 - Smooth(0.36f, 0.42f, d);
    h.AtTile(u, v) = tile * (0.7f + 0.3f * Smooth(0.42f, 0.2f, d));
    const float pick = HashUnit(id ^ 0x9999u);
    Rgb c = glass[std::min(static_cast<int>(pick * 7), 6)];
    c = c * (0.85f + 0.3f * (0.5f + 0.5f * Noise(u, v, 64, 5802)));
    const Rgb grout = Hex(0xBDB8AE) * (0.9f + 0.1f * PixelHash(u, v, 5803));
    return Mix(grout, c, tile);
  });
  return Shade(albedo, h, {5, 0.5f, 0.45f, 30});
}

Image NeonGrid() {
  constexpr int lines = 8;
  return Paint([](float u, float v) {
    Rgb c = Mix(Hex(0x080214), Hex(0x1A0630), 0.5f + 0.5f * Fbm(u, v, 2, 3, 5901));
    // The distance to the nearest grid line, converted to pixels so that the falls below are set
    // in pixels. dx belongs to the vertical lines and dy to the horizontal ones.
    const float dx = std::fabs(WrapDelta(u * lines)) * N / lines, dy = std::fabs(WrapDelta(v * lines)) * N / lines;
    const float flicker = 0.85f + 0.15f * Noise(u, v, 4, 5902);
    // Two falls are added: a tight one for the tube and a wide one that drops to 1/e over 5 pixels
    // for the glow around it. The white core is mixed in last so that the coloured light does not
    // tint it.
    c += Hex(0xFF2BD6) * ((std::exp(-dy * dy / 1.2f) * 0.9f + std::exp(-dy / 5) * 0.45f) * flicker);
    c += Hex(0x2BE4FF) * ((std::exp(-dx * dx / 1.2f) * 0.9f + std::exp(-dx / 5) * 0.45f) * flicker);
    const float core = std::max(std::exp(-dx * dx / 0.3f), std::exp(-dy * dy / 0.3f));
    return Mix(c, Hex(0xFFFFFF), core * 0.6f);
  });
}

// Pairs what callers may see with the function that draws it. A plain function pointer is enough
// because the recipes take no arguments and keep their parameters inside.
struct Recipe {
  TextureInfo info;
  Image (*draw)();
};

// The order of the table is the numbering that Textures and DrawTexture share. New entries at the
// end leave existing positions alone; inserting or moving one renumbers those after it.
const Recipe kRecipes[] = {
    {{"white marble"}, WhiteMarble},   {{"sky clouds"}, SkyClouds},       {{"green marble"}, GreenMarble},
    {{"rose marble"}, RoseMarble},     {{"grey granite"}, GreyGranite},   {{"rough stone"}, RoughStone},
    {{"sandstone"}, Sandstone},        {{"sand"}, Sand},                  {{"oak planks"}, OakPlanks},
    {{"walnut"}, Walnut},              {{"pine"}, Pine},                  {{"bark"}, Bark},
    {{"denim"}, Denim},                {{"canvas"}, Canvas},              {{"red velvet"}, RedVelvet},
    {{"leather"}, Leather},            {{"water ripples"}, WaterRipples}, {{"ice"}, Ice},
    {{"snow"}, Snow},                  {{"fire"}, Fire},                  {{"lava"}, Lava},
    {{"gold"}, Gold},                  {{"brushed steel"}, BrushedSteel}, {{"rust"}, Rust},
    {{"copper"}, Copper},              {{"chrome"}, ChromeBands},         {{"brick wall"}, BrickWall},
    {{"concrete"}, Concrete},          {{"cobblestones"}, Cobblestones},  {{"rock cliff"}, RockCliff},
    {{"grass"}, Grass},                {{"leaves"}, Leaves},              {{"moss"}, Moss},
    {{"camouflage"}, Camouflage},      {{"leopard"}, Leopard},            {{"zebra"}, Zebra},
    {{"cork"}, Cork},                  {{"light wood"}, LightWood},       {{"parchment"}, Parchment},
    {{"crumpled paper"}, CrumpledPaper}, {{"starry night"}, StarryNight}, {{"nebula"}, Nebula},
    {{"plasma"}, Plasma},              {{"rainbow swirl"}, RainbowSwirl}, {{"bubbles"}, Bubbles},
    {{"chocolate"}, Chocolate},        {{"graffiti speckle"}, GraffitiSpeckle}, {{"cheese"}, Cheese},
    {{"ivory"}, BoneIvory},            {{"circuit board"}, CircuitBoard}, {{"carbon fibre"}, CarbonFibre},
    {{"diamond plate"}, DiamondPlate}, {{"halftone dots"}, HalftoneDots}, {{"blue-white lozenges"}, BlueWhiteLozenges},
    {{"tartan"}, Tartan},              {{"honeycomb"}, Honeycomb},        {{"pastel watercolour"}, PastelWatercolour},
    {{"knit wool"}, KnitWool},         {{"mosaic"}, Mosaic},              {{"neon grid"}, NeonGrid},
};

}  // namespace

const std::vector<TextureInfo>& Textures() {
  // Copied out of the table once, on the first call. The initialisation of a local static is
  // guarded by the language, and the returned reference stays valid for later calls.
  static const std::vector<TextureInfo> list = [] {
    std::vector<TextureInfo> l;
    for (const Recipe& r : kRecipes) l.push_back(r.info);
    return l;
  }();
  return list;
}

// The position must be a valid index into Textures(), as the table is read with it directly. Each
// call runs the whole recipe again and keeps nothing, so a caller that needs the picture often
// should hold on to the bitmap.
gdi::Bitmap DrawTexture(int position) { return Finish(kRecipes[position].draw()); }

}  // namespace lwhirl::whirllib::gen
