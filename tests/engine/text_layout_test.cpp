#include <gtest/gtest.h>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "gdi/font_system.h"
#include "gdi/text.h"

using namespace lwhirl;

namespace {

struct Layout {
  gdi::Path path;
  gdi::Extent size;
};

Layout PathOf(TVuzuDO& e, int yOffset = 0) {
  gdi::Bitmap image(e.ImageWidth(), e.ImageHeight());
  gdi::Canvas canvas(image);
  canvas.SelectFont(gdi::FontSystem::Instance().CreateFont(e.LogFont));
  canvas.BeginPath();
  Layout out;
  out.size = e.LayoutText(canvas, false, 0, yOffset);
  canvas.EndPath();
  canvas.GetPath(out.path);
  return out;
}

}  // namespace

TEST(LayoutText, EmptyTextDrawsNothing) {
  TVuzuDO e({0, 0, 400, 200});
  e.Text = "";
  Layout l = PathOf(e);
  EXPECT_EQ(e.LineCount, 1);
  EXPECT_EQ(e.TextWidth, 0);
  EXPECT_TRUE(l.path.Empty());
}

TEST(LayoutText, SecondLineStartsAtItsShareOfTheBlockPlusTheSpacing) {
  TVuzuDO two({0, 0, 400, 400});
  two.Text = "AB\r\nC";
  two.VerticalSpace = 10;
  Layout both = PathOf(two);
  EXPECT_EQ(two.LineCount, 2);

  auto font = gdi::FontSystem::Instance().CreateFont(two.LogFont);
  int blockHeight = 2 * font->Metrics().tmHeight;
  int wAB = gdi::GetTextExtent(*font, "AB").cx, wC = gdi::GetTextExtent(*font, "C").cx;
  EXPECT_EQ(two.TextHeight, blockHeight + 10);

  // The "C" of the second line is the "C" laid out alone, moved to its place.
  TVuzuDO one({0, 0, 400, 400});
  one.Text = "C";
  Layout alone = PathOf(one, blockHeight / 2 + 10);
  ASSERT_LT(alone.path.Count(), both.path.Count());
  std::size_t first = both.path.Count() - alone.path.Count();
  int dx = (wAB - wC) / 2;
  for (std::size_t i = 0; i < alone.path.Count(); ++i) {
    EXPECT_EQ(both.path.points[first + i].x, alone.path.points[i].x + dx);
    EXPECT_EQ(both.path.points[first + i].y, alone.path.points[i].y);
  }
}

TEST(LayoutText, SameSeedsGiveTheSameCharacters) {
  TVuzuDO e({0, 0, 600, 300});
  e.Text = "Jumping";
  e.HochTief = 20;
  e.HochTiefSeed = 4711;
  e.Kipp = 30;
  e.KippSeed = 815;
  Layout a = PathOf(e), b = PathOf(e);
  EXPECT_EQ(a.path.points, b.path.points);
  e.HochTiefSeed = 4712;
  EXPECT_NE(PathOf(e).path.points, a.path.points);
  // Tilted characters still make closed figures.
  EXPECT_EQ(a.path.types.front(), gdi::PT_MOVETO);
  EXPECT_TRUE(a.path.types.back() & gdi::PT_CLOSEFIGURE);
}

TEST(LayoutText, BlanksAreTrimmedOnEveryLineButTheLast) {
  TVuzuDO plain({0, 0, 600, 300}), padded({0, 0, 600, 300}), lastPadded({0, 0, 600, 300});
  plain.Text = "Ab\r\nCd";
  padded.Text = "   Ab  \r\nCd";
  lastPadded.Text = "Ab\r\n  Cd  ";
  Layout p = PathOf(plain), q = PathOf(padded), r = PathOf(lastPadded);
  EXPECT_EQ(p.size.cx, q.size.cx);
  EXPECT_GT(r.size.cx, p.size.cx);
}

TEST(DrawDraftText, FillsTheGuideRectangleWidth) {
  TVuzuDO e({0, 0, 400, 150});
  auto font = gdi::FontSystem::Instance().CreateFont(e.LogFont);
  const gdi::TextMetric& m = font->Metrics();
  e.TmHeight = m.tmHeight;
  e.TmInternalLeading = m.tmInternalLeading;
  e.TmExternalLeading = m.tmExternalLeading;
  e.TmLineHeight = m.tmHeight + m.tmExternalLeading;
  e.TmDescent = m.tmDescent;
  e.GuidePoints[GuideTop] = {{20, 20}, {380, 20}};
  e.GuidePoints[GuideBottom] = {{20, 120}, {380, 120}};
  gdi::Bitmap image(400, 150);
  gdi::Canvas canvas(image);
  e.DrawDraftText(canvas);
  EXPECT_NEAR(e.TextWidth, 360, 2);
  EXPECT_EQ(e.LogFont.lfHeight, 120);  // the engine's font comes back unchanged
  EXPECT_EQ(e.LogFont.lfWidth, 0);
  EXPECT_EQ(e.TextBounds, (TextBox{20, 30, 380, 130}));
  // Ink appears, and only near the box.
  int inkLeft = 400, inkRight = -1, inkTop = 150, inkBottom = -1;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 400; ++x)
      if (image.GetPixel(x, y) == gdi::Rgb(0, 0, 0)) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  EXPECT_GE(inkLeft, 18);
  EXPECT_LE(inkRight, 382);
  EXPECT_GE(inkTop, 15);
  EXPECT_LE(inkBottom, 125);
  EXPECT_GT(inkRight - inkLeft, 300);
}

TEST(SetText, EveryLineBreakBecomesCrLf) {
  struct Case {
    const char* given;
    const char* kept;
  };
  for (const Case& c : {Case{"One\nTwo", "One\r\nTwo"}, Case{"One\rTwo", "One\r\nTwo"},
                        Case{"One\r\nTwo", "One\r\nTwo"}, Case{"A\n\nB\r\r\nC\n", "A\r\n\r\nB\r\n\r\nC\r\n"},
                        Case{"plain", "plain"}, Case{"", ""}}) {
    TVuzuDO e({0, 0, 400, 200});
    e.SetText(c.given);
    EXPECT_EQ(e.Text, c.kept) << c.given;
  }
  // An LF text lays out as lines, not as one line with a missing glyph.
  TVuzuDO e({0, 0, 400, 400});
  e.SetText("AB\nC");
  PathOf(e);
  EXPECT_EQ(e.LineCount, 2);
}

namespace {

// The columns of the leftmost and rightmost ink.
std::pair<int, int> InkColumns(const gdi::Bitmap& b, gdi::ColorRef background) {
  int left = b.Width(), right = -1;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != background) left = std::min(left, x), right = std::max(right, x);
  return {left, right};
}

}  // namespace

// Undeformed text is stretched by its font width while the spacing stays in pixels; the bent
// route maps the outline's box. Across the spacing's range both fill the guide box as the text
// without spacing does (the side bearings of the first and last glyph stay free).
TEST(DrawDraftText, SpacedTextFillsTheBoxInBothRoutes) {
  constexpr int kLeft = 20, kRight = 600, kTop = 20, kBottom = 120;
  auto inkOf = [&](int space, bool bent) {
    TVuzuDO e({0, 0, 620, 140});
    e.Text = "Spacing";
    e.HorizontalSpace = space;
    e.Outline.OutlineStyle = bent ? 1 : 0;  // without amounts the outline stays plain, but is bent
    e.GuidePoints[GuideTop] = {{kLeft, kTop}, {kRight, kTop}};
    e.GuidePoints[GuideBottom] = {{kLeft, kBottom}, {kRight, kBottom}};
    e.JoinGuides(GuideTop);
    e.JoinGuides(GuideBottom);
    EXPECT_EQ(e.IsUndeformed(), !bent);
    gdi::Bitmap picture(620, 140);
    gdi::Canvas canvas(picture);
    EXPECT_TRUE(e.RecalcAndRender(canvas, true)) << space;
    return InkColumns(picture, gdi::Rgb(255, 255, 255));
  };
  for (bool bent : {false, true}) {
    const auto [left0, right0] = inkOf(0, bent);
    EXPECT_NEAR(left0, kLeft, 6);
    EXPECT_NEAR(right0, kRight, 16);
    for (int space = -20; space <= 20; ++space) {
      const auto [left, right] = inkOf(space, bent);
      const std::string where = (bent ? "bent, spacing " : "undeformed, spacing ") + std::to_string(space);
      EXPECT_NEAR(left, left0, 2) << where;
      EXPECT_NEAR(right, right0, 6) << where;
    }
  }
}
