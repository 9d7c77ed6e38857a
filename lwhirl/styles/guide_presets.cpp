// The 33 guide-line presets of the Deform page.
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "gdi/canvas.h"
#include "styles/presets.h"
#include "styles/style_builders.h"
#include "tools/host.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double MinSpiralCoils = 0.06;
constexpr double MaxSpiralCoils = 100;

using Line = std::vector<GPoint>;

// The inner area every preset is laid into.
struct Box {
  // The order matters: members are initialised as declared, and w and h are computed from W, H and
  // m.
  int W, H, m, w, h;
  explicit Box(const TVuzuDO& e)
      : W(e.ImageWidth()), H(e.ImageHeight()), m(GuideMargin(e)), w(W - 2 * m), h(H - 2 * m) {}
  int L() const { return m; }
  int R() const { return m + w; }
  int T() const { return m; }
  int B() const { return m + h; }
  int Fw(int num, int den) const { return ScaleRound(w, num, den); }
  int Fh(int num, int den) const { return ScaleRound(h, num, den); }
};

void SetPercent(TVuzuDO& e, int line, std::initializer_list<int> xs, std::initializer_list<int> ys) {
  // The spans point into the caller's braced lists, which live only until this call returns.
  SetGuideParameter(e, line, std::span(xs.begin(), xs.size()), std::span(ys.begin(), ys.size()));
}

// Half ellipse (preset 15) or open ring (18) of 20 points about the centre.
Line Arc(GPoint c, int rx, int ry, double span) {
  Line line;
  for (int i = 0; i < 20; ++i) {
    // Dividing by 19 makes the last of the 20 points land exactly on `span`. The angle starts at
    // the left end and passes over the top: 0 gives c.x - rx, a quarter turn c.y - ry, a half turn
    // c.x + rx.
    const double a = span * i / 19;
    line.push_back({c.x - Round(rx * std::cos(a)), c.y - Round(ry * std::sin(a))});
  }
  return line;
}

// Both spiral lines of n points over the angle span s: the top coils outwards from the
// centre, the bottom runs inside it.
void Spirals(TVuzuDO& e, const Box& b, int n, double s, bool alternative) {
  const GPoint c{b.L() + b.w / 2, b.T() + b.h / 2};
  // The alternative form uses the vertical radius both ways, which makes the coils round instead
  // of stretched to the width.
  const double ry = b.h / 2, rx = alternative ? ry : b.w / 2;
  Line top, bottom;
  // n must be at least 2, or t would divide by zero. The smallest number of coils, 0.06, gives
  // Round(1.51) = 2 points.
  const int j = n - 1;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / j;
    // The outer radius grows from about 0.37 to 1 of the full one. The inner is smaller by the
    // constant factor exp(-5 / s), about 0.59 for 1.5 coils, so more coils bring the two lines
    // closer together.
    const double outer = std::exp(t - 1), inner = std::exp(t - 1 - 5 / s);
    top.push_back({c.x + Round(std::cos(t * s) * rx * outer), c.y + Round(std::sin(t * s) * ry * outer)});
    bottom.push_back({c.x + Round(std::cos(t * s) * rx * inner), c.y + Round(std::sin(t * s) * ry * inner)});
  }
  e.GuidePoints[GuideTop] = std::move(top);
  e.GuidePoints[GuideBottom] = std::move(bottom);
}

// The answer's first comma is its decimal point; read in the C locale whatever the user's is.
double CoilsOf(const std::string& answer) {
  std::string text = answer;
  // "1,5" becomes 1.5. A second comma stays and makes the text no number.
  if (auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  if (first == std::string::npos) return 1;
  double value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  auto [stop, ec] = std::from_chars(begin, end, value);
  // The whole trimmed text must be used up, so "2x" counts as one coil, not two.
  if (ec != std::errc() || stop != end) return 1;  // not a number: one coil
  return value;
}

// Measures the text when no layout has measured it yet (the spiral fitted to the text needs
// its proportions).
void EnsureMeasured(TVuzuDO& e) {
  if (e.TextHeight > 0 || e.ImageWidth() <= 0 || e.ImageHeight() <= 0) return;
  gdi::Bitmap scratch(e.ImageWidth(), e.ImageHeight());
  gdi::Canvas canvas(scratch);
  // The guide lines are put back after the measuring, so only the measurements remain of it.
  const auto guides = e.GuidePoints;
  e.BuildTextPath(canvas, true);
  e.GuidePoints = guides;
}

}  // namespace

// ApplyGuidePreset lays none of these out while the generator is running.
bool IsBoldGuidePreset(int position) {
  switch (position) {
    case 19: case 20: case 24: case 25: case 27: case 28: case 30: case 31: case 32: return true;
    default: return false;
  }
}

int SpiralPointCount(const std::string& answer) {
  const double coils = CoilsOf(answer);
  // Written as a negated range so that NaN, which from_chars accepts as "nan", fails it too. 0
  // tells the caller that the number is out of range.
  if (!(coils >= MinSpiralCoils && coils <= MaxSpiralCoils)) return 0;
  // About 25 points a coil: 1.5 coils give 38.
  return Round(4 * 2 * Pi * coils);
}

void ApplyGuidePreset(StyleSession& session, int position, bool alternative) {
  TVuzuDO& e = session.Engine();
  // With WmfMode set, only position 0 goes through. This check, the range check and the question
  // below come before the guides change, so a refusal leaves them as they were.
  if (e.WmfMode != 0 && position > 0) return;
  if (position < 0 || position >= GuidePresetCount) return;

  int spiralPoints = 0;
  double spiralSpan = 0;
  if (position == 19 && !session.GeneratorRunning) {
    // A question left without an answer counts as 1.5 coils.
    const std::string answer = session.Hooks().InputBox("Input", "Number of coil", "1,5").value_or("1,5");
    spiralPoints = SpiralPointCount(answer);
    // The span is in radians: 1.5 coils give 3 Pi, about 9.42.
    spiralSpan = 2 * Pi * CoilsOf(answer);
    if (spiralPoints == 0) {
      CurrentHost().ShowMessage("Please enter a number of coils from 0.06 to 100.", "Input", MessageIcon::Information,
                                MessageButtons::Ok);
      return;
    }
  }
  if (position == 20 && !session.GeneratorRunning) EnsureMeasured(e);

  const Box b(e);
  const int s = alternative ? 1 : 0;
  e.GuideStyle = position;
  // Positions 30 to 32 transform the lines already there, so they must not be reset. For the
  // others the side lines are cut to two points as well.
  if (position < 30) {
    for (auto& line : e.GuidePoints) line.resize(2);
    e.GuidePoints[GuideTop].assign(2, GPoint{0, 0});
    e.GuidePoints[GuideBottom].assign(2, GPoint{0, 0});
  }
  // Position 19 must not get further here: the generator asks for no coils, so spiralPoints is
  // still 0.
  if (session.GeneratorRunning && IsBoldGuidePreset(position)) return;
  // Only an outline of style 0 with exactly 100 points is replaced; another choice of outline is
  // kept.
  if ((position == 18 || position == 19 || position == 20 || position == 26) && e.Outline.OutlineStyle == 0 &&
      e.Outline.OutlinePoints == 100)
    ApplyOutlinePreset(session, 3);

  Line& top = e.GuidePoints[GuideTop];
  Line& bottom = e.GuidePoints[GuideBottom];
  const int L = b.L(), R = b.R(), T = b.T(), B = b.B();
  const int h4 = b.Fh(4, 10);
  switch (position) {
    case 0: break;
    case 1: top = {{L, T + h4}, {R, T}}; bottom = {{L, B}, {R, B - h4}}; break;
    case 2: SetPercent(e, 0, {0, 100}, {30, -4}); SetPercent(e, 2, {0, 100}, {107, 15}); break;
    case 3: top = {{L, T}, {R, T + h4}}; bottom = {{L, B - h4}, {R, B}}; break;
    case 4: top = {{L, T}, {R, T + h4}}; bottom = {{L, B}, {R, B - h4}}; break;
    case 5: top = {{L, T + h4}, {R, T}}; bottom = {{L, B - h4}, {R, B}}; break;
    case 6:
      top.clear();
      bottom.clear();
      for (int i = 0; i < 4; ++i) {
        const int x = L + ScaleRound(b.w, i, 3);
        // Both lines step up and down together, so the distance stays the same; the alternative
        // swaps the high and the low points.
        const bool even = (i + s) % 2 == 0;
        top.push_back({x, even ? T + h4 : T});
        bottom.push_back({x, even ? B : B - h4});
      }
      break;
    case 7: {
      top.clear();
      bottom.clear();
      const int a = b.Fh(2, 10);
      for (int i = 0; i < 20; ++i) {
        const int x = L + ScaleRound(b.w, i, 19);
        // The wave covers 1.2 turns, from -36 to 396 degrees. The alternative adds half a turn,
        // which turns it upside down.
        const double phi = (1.2 * i / 19 - 0.1) * 2 * Pi + s * Pi;
        const int wave = Round(a * std::sin(phi));
        // Centring on T + a and B - a keeps the wave inside the area. With a height of 100, a is
        // 20 and the lines stay 60 apart.
        top.push_back({x, T + a + wave});
        bottom.push_back({x, B - a + wave});
      }
      break;
    }
    case 8: SetPercent(e, 0, {0, 50, 100}, {40, -5, 40}); SetPercent(e, 2, {0, 50, 100}, {105, 60, 105}); break;
    case 9: top = {{L, T}, {L + b.w / 2, T + h4}, {R, T}}; bottom = {{L, B}, {L + b.w / 2, B - h4}, {R, B}}; break;
    case 10:
      top = {{L, T + h4}, {L + b.w / 2, T}, {R, T + h4}};
      bottom = {{L, B - h4}, {L + b.w / 2, B}, {R, B - h4}};
      break;
    case 11: SetPercent(e, 0, {0, 50, 100}, {-5, 40, -5}); SetPercent(e, 2, {0, 50, 100}, {60, 105, 60}); break;
    case 12:
      SetPercent(e, 0, {0, 32, 68, 100}, {30, 5, 5, 30});
      SetPercent(e, 2, {0, 32, 68, 100}, {95, 70, 70, 95});
      break;
    case 13:
      SetPercent(e, 0, {0, 32, 68, 100}, {22, -4, -4, 22});
      SetPercent(e, 2, {0, 32, 68, 100}, {78, 104, 104, 78});
      break;
    case 14:
      SetPercent(e, 0, {0, 32, 68, 100}, {5, 30, 30, 5});
      SetPercent(e, 2, {0, 32, 68, 100}, {70, 95, 95, 70});
      break;
    case 15: {
      const GPoint c{L + b.w / 2, B};
      int rx = b.w / 2, ry = b.h, irx = ScaleRound(b.w / 2, 5, 10), iry = ScaleRound(b.h, 5, 10);
      // The alternative takes the smaller radius for both axes: an area 300 wide and 100 high
      // gives circles of 100 and 50 instead of ellipses 150 by 100 and 75 by 50.
      if (s) {
        rx = ry = std::min(rx, ry);
        irx = iry = std::min(irx, iry);
      }
      top = Arc(c, rx, ry, Pi);
      bottom = Arc(c, irx, iry, Pi);
      break;
    }
    case 16: SetPercent(e, 0, {0, 32, 68, 100}, {25, -1, -1, 25}); SetPercent(e, 2, {0, 100}, {88, 88}); break;
    case 17: SetPercent(e, 0, {0, 100}, {11, 11}); SetPercent(e, 2, {0, 32, 68, 100}, {74, 100, 100, 74}); break;
    case 18: {
      const GPoint c{L + b.w / 2, T + b.h / 2};
      const int ry = b.h / 2, iry = ScaleRound(b.h / 2, 5, 10);
      // 1.9 Pi leaves a gap of 18 degrees, just below the left end where the ring starts.
      top = Arc(c, s ? ry : b.w / 2, ry, 1.9 * Pi);
      bottom = Arc(c, s ? iry : ScaleRound(b.w / 2, 5, 10), iry, 1.9 * Pi);
      break;
    }
    case 19: Spirals(e, b, spiralPoints, spiralSpan, s != 0); break;
    case 20: {
      // The span grows with the text's proportions, from half a turn up: a text 12 times as wide
      // as high gets 2 Pi and 120 points. Without a measured height the span is Pi and the points
      // come to 13.
      const double span = e.TextHeight > 0 ? std::max(Pi, e.TextWidth * Pi / e.TextHeight / 6) : Pi;
      int n = e.TextHeight > 0 ? e.TextWidth * 10 / e.TextHeight : 0;
      if (n < 2) n = Round(4 * span);  // a narrow text still gets a whole turn
      Spirals(e, b, std::min(n, MaxSpiralPoints), span, s != 0);
      break;
    }
    case 21:
      top = {{L, T}, {L + b.Fw(4, 10), T + b.Fh(5, 10)}, {L + b.Fw(6, 10), T + b.Fh(5, 10)}, {R, T}};
      bottom = {{L + b.Fw(2, 10), B}, {L + b.Fw(4, 10), B - b.Fh(1, 10)}, {L + b.Fw(6, 10), B - b.Fh(1, 10)},
                {L + b.Fw(9, 10), B}};
      break;
    // The lines cross in the middle, so the right half has the top line below the bottom one.
    case 22: top = {{L, T}, {R, B}}; bottom = {{L, B}, {R, T}}; break;
    case 23:
      SetPercent(e, 0, {0, 27, 52, 102}, {11, 48, 48, 12});
      SetPercent(e, 2, {0, 16, 45, 73, 102}, {96, 107, 104, 85, 31});
      break;
    // The short line runs from 45 to 55 percent of the width, so the shape tapers almost to a
    // point: downwards here, upwards in 25.
    case 24: top = {{L, T}, {R, T}}; bottom = {{L + b.Fw(45, 100), B}, {R - b.Fw(45, 100), B}}; break;
    case 25: top = {{L + b.Fw(45, 100), T}, {R - b.Fw(45, 100), T}}; bottom = {{L, B}, {R, B}}; break;
    case 26: {
      const int w1 = b.Fw(1, 10), h1 = b.Fh(1, 10);
      top = {{L + w1, T + h1}, {R, T + h1}};
      bottom = {{L + w1, B - h1}, {R, B - h1}};
      // The side lines get four points, of which only the middle two are placed here, at 45 and 55
      // percent of the height.
      e.GuidePoints[GuideRight] = {{}, {R - w1, T + b.Fh(45, 100)}, {R - w1, T + b.Fh(55, 100)}, {}};
      e.GuidePoints[GuideLeft] = {{}, {L, T + b.Fh(45, 100)}, {L, T + b.Fh(55, 100)}, {}};
      break;
    }
    // The top line stands upright on the left and runs upwards, so the text reads from bottom to
    // top; 28 has it on the right, running downwards.
    case 27: top = {{L + b.Fw(2, 10), B}, {L + b.Fw(2, 10), T}}; bottom = {{R - b.Fw(2, 10), B}, {R - b.Fw(2, 10), T}}; break;
    case 28: top = {{R - b.Fw(2, 10), T}, {R - b.Fw(2, 10), B}}; bottom = {{L + b.Fw(2, 10), T}, {L + b.Fw(2, 10), B}}; break;
    case 29:
      SetPercent(e, 0, {0, 10, 30, 40, 60}, {60, 30, 30, 0, 0});
      SetPercent(e, 2, {40, 50, 70, 80, 100}, {100, 70, 70, 40, 40});
      break;
    default:  // 30 to 32: every point mirrored or turned half round
      for (auto& line : e.GuidePoints)
        for (GPoint& p : line) {
          // 30 changes x only, 31 y only and 32 both. The whole image is used, not the inner area:
          // in a width of 400, 10 becomes 390, and a second pass brings it back.
          if (position != 31) p.x = b.W - p.x;
          if (position != 30) p.y = b.H - p.y;
        }
      break;
  }
  // The joining needs the finished top and bottom lines. Positions 30 to 32 move all lines alike
  // and skip it.
  if (position < 30) {
    e.JoinGuides(GuideTop);
    e.JoinGuides(GuideBottom);
  }
  e.CenterHandle = {b.W / 2, b.H / 2};
  e.RotateHandle = {b.W / 2, b.H / 8};
}

}  // namespace lwhirl::styles
