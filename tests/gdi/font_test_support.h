#pragma once
// Helpers shared by the font and text tests: LOGFONTs made in one line, and path checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "gdi/font_system.h"
#include "gdi/path.h"

namespace gdi::testing {

struct FontRequest {
  std::string face = "Arial";
  int height = 120;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = ANSI_CHARSET;
  int escapement = 0;
  int width = 0;
};

inline LogFont MakeLogFont(const FontRequest& request) {
  LogFont lf;
  lf.lfHeight = request.height;
  lf.lfWidth = request.width;
  lf.lfEscapement = lf.lfOrientation = request.escapement;
  lf.lfWeight = request.weight;
  lf.lfItalic = request.italic;
  lf.lfUnderline = request.underline;
  lf.lfStrikeOut = request.strikeOut;
  lf.lfCharSet = static_cast<std::uint8_t>(request.charSet);
  lf.lfOutPrecision = 7;
  lf.SetFaceName(request.face);
  return lf;
}

// One font system for the whole test program, made on first use.
inline FontSystem& Fonts() {
  static FontSystem fonts;
  return fonts;
}

inline std::shared_ptr<const Font> MakeFont(const FontRequest& request) { return Fonts().CreateFont(MakeLogFont(request)); }

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool Empty() const { return left > right; }
  void Add(Point p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

inline Box PathBox(const Path& path, std::size_t from = 0) {
  Box box;
  for (std::size_t i = from; i < path.Count(); ++i) box.Add(path.points[i]);
  return box;
}

// Checks the point coding of a recorded path and returns its number of figures: each figure
// starts with a move-to, continues with line-tos and Bézier triples, and its last point,
// equal to its first, alone carries the close bit.
inline int CheckFigures(const Path& path) {
  EXPECT_EQ(path.points.size(), path.types.size());
  int figures = 0;
  std::size_t i = 0;
  while (i < path.Count()) {
    EXPECT_EQ(path.types[i], PT_MOVETO) << "figure " << figures << " at point " << i;
    if (path.types[i] != PT_MOVETO) return -1;
    const Point first = path.points[i];
    ++i;
    bool closed = false;
    while (i < path.Count() && path.types[i] != PT_MOVETO) {
      const std::uint8_t kind = path.types[i] & ~PT_CLOSEFIGURE;
      if (kind == PT_BEZIERTO) {
        EXPECT_LE(i + 3, path.Count()) << "Bézier cut short at " << i;
        if (i + 3 > path.Count()) return -1;
        EXPECT_EQ(path.types[i] & ~PT_CLOSEFIGURE, PT_BEZIERTO);
        EXPECT_EQ(path.types[i + 1] & ~PT_CLOSEFIGURE, PT_BEZIERTO) << "Bézier not a triple at " << i;
        EXPECT_EQ(path.types[i + 2] & ~PT_CLOSEFIGURE, PT_BEZIERTO) << "Bézier not a triple at " << i;
        EXPECT_FALSE(path.types[i] & PT_CLOSEFIGURE);
        EXPECT_FALSE(path.types[i + 1] & PT_CLOSEFIGURE);
        i += 3;
      } else {
        EXPECT_EQ(kind, PT_LINETO) << "unexpected type at " << i;
        ++i;
      }
      if (path.types[i - 1] & PT_CLOSEFIGURE) {
        closed = true;
        EXPECT_EQ(path.points[i - 1], first) << "figure " << figures << " not closed on its first point";
        EXPECT_TRUE(i == path.Count() || path.types[i] == PT_MOVETO) << "close bit before the figure's end";
        break;
      }
    }
    EXPECT_TRUE(closed) << "figure " << figures << " has no close bit";
    ++figures;
  }
  return figures;
}

}  // namespace gdi::testing
