#include "gdi/line_dda.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(LineDDA, CountsStartAndEnd) {
  struct Case {
    gdi::Point from, to;
  };
  for (Case c : {Case{{0, 0}, {10, 0}}, Case{{0, 0}, {0, -7}}, Case{{3, 4}, {-5, 9}}, Case{{0, 0}, {7, 7}},
                 Case{{2, 2}, {2, 2}}, Case{{-100, 50}, {250, -13}}}) {
    auto points = gdi::LineDDAPoints(c.from, c.to);
    std::size_t expected = static_cast<std::size_t>(std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y)));
    ASSERT_EQ(points.size(), expected);
    if (points.empty()) continue;
    EXPECT_EQ(points.front(), c.from);
    for (std::size_t i = 1; i < points.size(); ++i) {
      // Neighbouring positions touch, and the walk never reaches the end.
      EXPECT_LE(std::abs(points[i].x - points[i - 1].x), 1);
      EXPECT_LE(std::abs(points[i].y - points[i - 1].y), 1);
      EXPECT_NE(points[i], c.to);
    }
    gdi::Point last = points.back();
    EXPECT_LE(std::abs(last.x - c.to.x), 1);
    EXPECT_LE(std::abs(last.y - c.to.y), 1);
  }
}
