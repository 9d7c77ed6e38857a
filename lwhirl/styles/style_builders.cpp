/*
 * Converts the percent figures of styles into the engine's units and writes them straight into its
 * guide points, bevel records, surface colours and imprint pattern. The functions share nothing
 * but the engine passed in. Segment and colour lists that are too long are cut to what fits, while
 * guide lists of unequal length are refused.
 */
#include "styles/style_builders.h"

#include <algorithm>

#include "base/error.h"
#include "tools/utils.h"

namespace lwhirl::styles {

int GuideMargin(const TVuzuDO& engine) { return ScaleRound(engine.ImageWidth(), 3, 100); }

void SetGuideParameter(TVuzuDO& engine, int line, std::span<const int> xs, std::span<const int> ys) {
  if (xs.size() != ys.size() || line < 0 || line >= GuideCount) throw Error("Internal error: SetGuideParameter");
  const int m = GuideMargin(engine);
  const int w = engine.ImageWidth() - 2 * m, h = engine.ImageHeight() - 2 * m;
  auto& points = engine.GuidePoints[line];
  points.resize(xs.size());
  // For an image 1000 wide m is 30 and w is 940, so 50 percent lands at 30 + 470 = 500.
  for (std::size_t i = 0; i < xs.size(); ++i) points[i] = {m + ScaleRound(w, xs[i], 100), m + ScaleRound(h, ys[i], 100)};
}

void SetBevelSegments(TVuzuDO& engine, std::span<const BevelSegmentSpec> segments) {
  TBevelGroup& b = engine.Bevel;
  // Record 0 is the fixed start point, so at most ten segments go into records 1 to 10.
  const std::size_t count = std::min<std::size_t>(segments.size(), 10);
  b.BevelSegments[0].X = 0;
  b.BevelSegments[0].Y = 500;
  b.BevelSegments[0].SegmentFill = 0;
  b.BevelSegments[0].SegmentShape = 1;
  b.BevelSegments[0].SegmentColor = 0;
  b.BevelSegmentCount = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    TBevelSegment& r = b.BevelSegments[i + 1];
    r.X = ScaleRound(1000, segments[i].x, 100);
    r.Y = ScaleRound(1000, segments[i].y, 100);
    r.SegmentFill = segments[i].fill;
    r.SegmentShape = segments[i].shape;
    r.SegmentColor = segments[i].color;
  }
}

void SetGradient(TVuzuDO& engine, int surface, int style, int repeat, int angle, std::span<const TColor> colors) {
  TSurface& s = engine.Surface(surface);
  // VerlaufCount and the copy share this clamped count, so the copy cannot run past the array.
  const std::size_t count = std::min<std::size_t>(colors.size(), std::size(s.VerlaufColors));
  s.Kind = 1;
  s.VerlaufStyle = style;
  s.VerlaufCount = static_cast<std::int32_t>(count);
  s.VerlaufRepeat = repeat;
  s.VerlaufAngle = angle;
  std::copy_n(colors.begin(), count, s.VerlaufColors);
}

void InvertImprint(TVuzuDO& engine) {
  gdi::Bitmap& pattern = engine.ImprintBitmap;
  std::uint8_t* bits = pattern.Bits();
  for (std::size_t i = 0; i < pattern.ByteSize(); ++i) bits[i] = static_cast<std::uint8_t>(~bits[i]);
}

}  // namespace lwhirl::styles
