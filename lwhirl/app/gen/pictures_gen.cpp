// Draws the program's own pictures and writes them as a C++ source of embedded PNG files,
// plus the program icon in the desktop's sizes as PNG files for installing.
//   pictures_gen OUT.cpp ICON_FOLDER
// Shapes are filled through the graphics layer's rasteriser on a 4 x 4 sample grid per pixel,
// so edges are smooth at every size; everything is deterministic.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "gdi/flatten.h"
#include "gdi/font.h"
#include "gdi/font_system.h"
#include "gdi/raster.h"
#include "gdi/text.h"

namespace {

using gdi::PointF;

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(unsigned rgb, double a = 1) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
Rgba Mix(Rgba p, Rgba q, double t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// A fill: one colour, or a linear gradient between two points.
struct Paint {
  Rgba from, to;
  PointF p0, p1;
  bool gradient = false;
  Paint(Rgba c) : from(c), to(c) {}  // NOLINT: a colour is a paint
  static Paint Linear(PointF a, Rgba ca, PointF b, Rgba cb) {
    Paint p(ca);
    p.to = cb;
    p.p0 = a;
    p.p1 = b;
    p.gradient = true;
    return p;
  }
  Rgba At(double x, double y) const {
    if (!gradient) return from;
    double dx = p1.x - p0.x, dy = p1.y - p0.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len : 0;
    return Mix(from, to, std::clamp(t, 0.0, 1.0));
  }
};

// Closed contours in pixel units, filled with the non-zero rule; every builder adds its
// contours counter-clockwise on the screen so that overlapping parts unite.
struct Shape {
  std::vector<std::vector<PointF>> contours;

  static double Area(const std::vector<PointF>& c) {
    double a = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const PointF &p = c[i], &q = c[(i + 1) % c.size()];
      a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
  }
  Shape& Add(std::vector<PointF> c, bool hole = false) {
    if ((Area(c) < 0) != hole) std::reverse(c.begin(), c.end());
    contours.push_back(std::move(c));
    return *this;
  }
  Shape& Poly(std::initializer_list<PointF> points, bool hole = false) { return Add(points, hole); }
  Shape& Rect(double x, double y, double w, double h, bool hole = false) {
    return Add({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, hole);
  }
  Shape& Ellipse(double cx, double cy, double rx, double ry, bool hole = false) {
    std::vector<PointF> c;
    const int n = 64;
    for (int i = 0; i < n; ++i) {
      double t = 2 * M_PI * i / n;
      c.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return Add(std::move(c), hole);
  }
  Shape& RoundRect(double x, double y, double w, double h, double r, bool hole = false) {
    std::vector<PointF> c;
    auto corner = [&](double cx, double cy, double start) {
      for (int i = 0; i <= 8; ++i) {
        double t = start + M_PI / 2 * i / 8;
        c.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
      }
    };
    corner(x + w - r, y + r, -M_PI / 2);
    corner(x + w - r, y + h - r, 0);
    corner(x + r, y + h - r, M_PI / 2);
    corner(x + r, y + r, M_PI);
    return Add(std::move(c), hole);
  }
  // A stroke along the points with round joins and ends.
  Shape& Stroke(std::initializer_list<PointF> points, double width) { return Stroke(std::vector<PointF>(points), width); }
  Shape& Stroke(const std::vector<PointF>& pts, double width) {
    const double h = width / 2;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      PointF a = pts[i], b = pts[i + 1];
      double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      if (len == 0) continue;
      double nx = -dy / len * h, ny = dx / len * h;
      Add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    for (const PointF& p : pts) Ellipse(p.x, p.y, h, h);
    return *this;
  }
  // An arc of a circle as a stroke, angles in degrees (0 = right, counting clockwise on screen).
  Shape& Arc(double cx, double cy, double r, double from, double to, double width) {
    std::vector<PointF> pts;
    const int n = 32;
    for (int i = 0; i <= n; ++i) {
      double t = (from + (to - from) * i / n) * M_PI / 180;
      pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return Stroke(pts, width);
  }
  // Text of the given em size with its cell's top-left at (x, y).
  Shape& Text(const std::string& text, const char* face, double em, double x, double y, bool bold = true,
              bool italic = false) {
    const int k = 16;  // outlines are taken at 16 times the size for sub-pixel precision
    gdi::LogFont lf;
    lf.lfHeight = -static_cast<int>(std::lround(em * k));
    lf.lfWeight = bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = italic ? 1 : 0;
    lf.SetFaceName(face);
    auto font = gdi::FontSystem::Instance().CreateFont(lf);
    gdi::Path path;
    gdi::AppendTextPath(*font, path, {0, 0}, text);
    std::vector<PointF> contour;
    PointF last;
    auto flush = [&]() {
      // Glyph holes come from the outline's own direction, so contours keep theirs.
      if (contour.size() > 2) contours.push_back(contour);
      contour.clear();
    };
    auto at = [&](gdi::Point p) { return PointF{x + p.x / double(k), y + p.y / double(k)}; };
    for (std::size_t i = 0; i < path.Count(); ++i) {
      std::uint8_t type = path.types[i] & ~gdi::PT_CLOSEFIGURE;
      if (type == gdi::PT_MOVETO) {
        flush();
        last = at(path.points[i]);
        contour.push_back(last);
      } else if (type == gdi::PT_LINETO) {
        last = at(path.points[i]);
        contour.push_back(last);
      } else if (type == gdi::PT_BEZIERTO && i + 2 < path.Count()) {
        std::vector<PointF> out;
        gdi::FlattenBezier(last, at(path.points[i]), at(path.points[i + 1]), at(path.points[i + 2]), 0.02, out);
        contour.insert(contour.end(), out.begin(), out.end());
        last = at(path.points[i + 2]);
        i += 2;
      }
    }
    flush();
    return *this;
  }
  // The bounds of the shape.
  void Bounds(double& x0, double& y0, double& x1, double& y1) const {
    x0 = y0 = 1e9;
    x1 = y1 = -1e9;
    for (const auto& c : contours)
      for (const PointF& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
  }
  // Moves the shape so its bounds are centred on (cx, cy).
  Shape& CentreOn(double cx, double cy) {
    double x0, y0, x1, y1;
    Bounds(x0, y0, x1, y1);
    double dx = cx - (x0 + x1) / 2, dy = cy - (y0 + y1) / 2;
    for (auto& c : contours)
      for (PointF& p : c) p.x += dx, p.y += dy;
    return *this;
  }
};

// A premultiplied RGBA picture.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
  int W() const { return w_; }
  int H() const { return h_; }

  // Fills the shape, or only its part inside `clip` when one is given.
  void Fill(const Shape& shape, const Paint& paint, const Shape* clip = nullptr) {
    constexpr int kGrid = 4;
    const std::vector<int> cover = Coverage(shape);
    const std::vector<int> inside = clip ? Coverage(*clip) : std::vector<int>();
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
        double n = cover[i];
        if (clip) n = n * inside[i] / double(kGrid * kGrid);
        if (n == 0) continue;
        Rgba c = paint.At(x + 0.5, y + 0.5);
        double a = c.a * n / double(kGrid * kGrid);
        Rgba& d = px_[i];
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
      }
  }

  // RGBA rows, straight alpha.
  std::vector<std::uint8_t> Rows() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    for (const Rgba& p : px_) {
      auto ch = [&](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      double a = p.a;
      out.push_back(ch(a > 0 ? p.r / a : 0));
      out.push_back(ch(a > 0 ? p.g / a : 0));
      out.push_back(ch(a > 0 ? p.b / a : 0));
      out.push_back(ch(a));
    }
    return out;
  }

 private:
  // How many of each pixel's 4 x 4 samples the shape covers.
  std::vector<int> Coverage(const Shape& shape) const {
    constexpr int kGrid = 4, kSub = 16;
    gdi::Rasterizer raster(kSub);
    for (const auto& c : shape.contours) {
      std::vector<gdi::Point> pts;
      for (const PointF& p : c)
        pts.push_back({static_cast<int>(std::lround(p.x * kGrid * kSub)), static_cast<int>(std::lround(p.y * kGrid * kSub))});
      raster.AddPolygon(pts);
    }
    std::vector<int> cover(px_.size(), 0);
    raster.Fill(gdi::WINDING, {0, 0, w_ * kGrid, h_ * kGrid}, [&](int y, int x0, int x1) {
      int* row = cover.data() + static_cast<std::size_t>(y / kGrid) * w_;
      for (int x = x0; x < x1; ++x) ++row[x / kGrid];
    });
    return cover;
  }

  int w_, h_;
  std::vector<Rgba> px_;  // zero: transparent
};

struct PngJob {
  int w, h;
  const std::uint8_t* rows;
  std::vector<std::uint8_t>* out;
};

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// libpng reports errors by a long jump; no object with a destructor lives in this frame.
bool EncodeRgbaPng(PngJob* job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job->out, PngWrite, nullptr);
  png_set_IHDR(png, info, job->w, job->h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < job->h; ++y) png_write_row(png, const_cast<png_bytep>(job->rows + static_cast<std::size_t>(y) * job->w * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::vector<std::uint8_t> Png(const Canvas& c) {
  std::vector<std::uint8_t> rows = c.Rows(), out;
  PngJob job{c.W(), c.H(), rows.data(), &out};
  if (!EncodeRgbaPng(&job)) throw std::runtime_error("PNG encoding failed");
  return out;
}

// ------------------------------------------------------------------ the designs
// Every design draws into a canvas of size s; coordinates are written for 24 units and
// scaled by u = s / 24, so the glyphs of 24 and 48 pixels are the same drawing.

const char* kSans = "Liberation Sans";
const char* kSerif = "Liberation Serif";
const Rgba kInk = Hex(0x2B3A4A);      // outlines
const Rgba kBlue = Hex(0x2F7BD8);
const Rgba kBlueDark = Hex(0x1C5299);
const Rgba kYellow = Hex(0xF4C542);
const Rgba kYellowDark = Hex(0xC9951C);
const Rgba kRed = Hex(0xD9473F);
const Rgba kGreen = Hex(0x3EA65A);
const Rgba kWhite = Hex(0xFFFFFF);
const Rgba kPaper = Hex(0xFBFCFE);
const Rgba kGrey = Hex(0x8A96A3);

// A filled shape with an outline: the shape grown by the line width in ink, then the fill.
void Outlined(Canvas& c, const std::function<Shape(double grow)>& shape, const Paint& fill, double line, Rgba ink = kInk) {
  c.Fill(shape(line), ink);
  c.Fill(shape(0), fill);
}

void Sparkle(Canvas& c, double u, double cx, double cy, double r, Rgba color) {
  Shape s;
  s.Poly({{cx, cy - r}, {cx + r * 0.28, cy - r * 0.28}, {cx + r, cy}, {cx + r * 0.28, cy + r * 0.28}, {cx, cy + r},
          {cx - r * 0.28, cy + r * 0.28}, {cx - r, cy}, {cx - r * 0.28, cy - r * 0.28}});
  (void)u;
  c.Fill(s, color);
}

void GlyphNew(Canvas& c, double u) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.Poly({{(5 - g) * u, (2.5 - g) * u}, {(14.5 + g * 0.4) * u, (2.5 - g) * u}, {(19 + g) * u, (7 - g * 0.4) * u},
                {(19 + g) * u, (21.5 + g) * u}, {(5 - g) * u, (21.5 + g) * u}});
        return s;
      },
      Paint::Linear({0, 2 * u}, kPaper, {0, 22 * u}, Hex(0xE3E9F1)), 1.1);
  Shape fold;
  fold.Poly({{14.5 * u, 2.5 * u}, {19 * u, 7 * u}, {14.5 * u, 7 * u}});
  c.Fill(fold, Hex(0xC5D0DD));
  Shape lines;
  for (double y : {11.0, 14.0, 17.0}) lines.Rect(7.5 * u, y * u, 8.5 * u, 1.1 * u);
  c.Fill(lines, Hex(0xB8C4D2));
  Sparkle(c, u, 18.5 * u, 17.5 * u, 5.2 * u, kYellowDark);
  Sparkle(c, u, 18.5 * u, 17.5 * u, 4 * u, kYellow);
}

void GlyphOpen(Canvas& c, double u) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect((2 - g) * u, (5 - g) * u, (17 + 2 * g) * u, (15 + 2 * g) * u, 1.5 * u);
        s.RoundRect((2 - g) * u, (3.5 - g) * u, (8 + 2 * g) * u, (4 + 2 * g) * u, 1.2 * u);
        return s;
      },
      Paint::Linear({0, 4 * u}, kYellowDark, {0, 20 * u}, Hex(0xB07E12)), 1.1);
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.Poly({{(6 - g) * u, (10 - g) * u}, {(22.5 + g) * u, (10 - g) * u}, {(19 + g) * u, (20 + g) * u},
                {(2 - g) * u, (20 + g) * u}});
        return s;
      },
      Paint::Linear({0, 10 * u}, Hex(0xFFE08A), {0, 20 * u}, kYellow), 1.1);
}

void GlyphSave(Canvas& c, double u) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect((3 - g) * u, (3 - g) * u, (18 + 2 * g) * u, (18 + 2 * g) * u, 2 * u);
        return s;
      },
      Paint::Linear({0, 3 * u}, kBlue, {0, 21 * u}, kBlueDark), 1.1);
  Shape label;
  label.RoundRect(6 * u, 3.8 * u, 12 * u, 7.5 * u, 0.8 * u);
  c.Fill(label, kPaper);
  Shape shutter;
  shutter.RoundRect(7 * u, 14 * u, 10 * u, 6.2 * u, 0.8 * u);
  c.Fill(shutter, Hex(0xD6DEE8));
  Shape slot;
  slot.Rect(13.5 * u, 15.2 * u, 2.2 * u, 3.8 * u);
  c.Fill(slot, kBlueDark);
  Shape lines;
  lines.Rect(7.5 * u, 6 * u, 9 * u, 1 * u).Rect(7.5 * u, 8.3 * u, 6 * u, 1 * u);
  c.Fill(lines, Hex(0xB8C4D2));
}

void GlyphPrint(Canvas& c, double u) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.Rect((6.5 - g) * u, (2.5 - g) * u, (11 + 2 * g) * u, (8 + 2 * g) * u);
        return s;
      },
      kPaper, 1.1);
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect((2 - g) * u, (9 - g) * u, (20 + 2 * g) * u, (9 + 2 * g) * u, 2 * u);
        return s;
      },
      Paint::Linear({0, 9 * u}, Hex(0xA9B4C0), {0, 18 * u}, Hex(0x6E7B89)), 1.1);
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.Rect((6.5 - g) * u, (14.5 - g) * u, (11 + 2 * g) * u, (7 + 2 * g) * u);
        return s;
      },
      kPaper, 1.1);
  Shape led;
  led.Ellipse(18 * u, 12 * u, 1 * u, 1 * u);
  c.Fill(led, kGreen);
  Shape lines;
  lines.Rect(8.5 * u, 17 * u, 7 * u, 0.9 * u).Rect(8.5 * u, 19 * u, 5 * u, 0.9 * u);
  c.Fill(lines, Hex(0xB8C4D2));
}

void GlyphUndo(Canvas& c, double u) {
  auto arrow = [&](double g) {
    Shape s;
    s.Arc(12 * u, 13 * u, 6.5 * u, -150, 120, (2.8 + 2 * g) * u);
    s.Poly({{(1.2 - g * 1.6) * u, (7.2 - g * 0.6) * u},
            {(10.8 + g * 1.2) * u, (5.4 - g * 1.4) * u},
            {(4.6 + g * 0.4) * u, (14 + g * 1.6) * u}});
    return s;
  };
  c.Fill(arrow(0.7), kInk);
  c.Fill(arrow(0), Paint::Linear({0, 5 * u}, Hex(0x5AA0F0), {0, 20 * u}, kBlueDark));
}

void GlyphAlterImage(Canvas& c, double u) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect((2.5 - g) * u, (3.5 - g) * u, (19 + 2 * g) * u, (15 + 2 * g) * u, 1.5 * u);
        return s;
      },
      Paint::Linear({0, 3 * u}, Hex(0x9FD3FF), {0, 18 * u}, Hex(0xE8F5FF)), 1.1);
  Shape hill;
  hill.Poly({{3.5 * u, 17.5 * u}, {9 * u, 10 * u}, {13 * u, 14.5 * u}, {15.5 * u, 12 * u}, {20.5 * u, 17.5 * u}});
  c.Fill(hill, kGreen);
  Shape sun;
  sun.Ellipse(16.5 * u, 7.5 * u, 2.2 * u, 2.2 * u);
  c.Fill(sun, kYellow);
  // The slider of the adjustments below the picture.
  Shape track;
  track.RoundRect(3 * u, 20.2 * u, 18 * u, 1.6 * u, 0.8 * u);
  c.Fill(track, kGrey);
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.Ellipse(14 * u, 21 * u, (2.2 + g) * u, (2.2 + g) * u);
        return s;
      },
      kPaper, 0.9);
}

void Dice(Canvas& c, double u, double x, double y, double size) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect(x - g * u, y - g * u, size + 2 * g * u, size + 2 * g * u, size * 0.22);
        return s;
      },
      Paint::Linear({x, y}, kPaper, {x + size, y + size}, Hex(0xD9E1EA)), 1.1);
  Shape dots;
  double r = size * 0.095;
  for (auto [fx, fy] : {std::pair{0.27, 0.27}, {0.73, 0.27}, {0.5, 0.5}, {0.27, 0.73}, {0.73, 0.73}})
    dots.Ellipse(x + size * fx, y + size * fy, r, r);
  c.Fill(dots, kRed);
}

void GlyphRandom(Canvas& c, double u) {
  Dice(c, u, 3 * u, 5 * u, 15 * u);
  Sparkle(c, u, 19.5 * u, 5 * u, 4.5 * u, kYellowDark);
  Sparkle(c, u, 19.5 * u, 5 * u, 3.4 * u, kYellow);
}

// The three quality levels: the outline of an "A", an aliased "A", a smooth shaded "A".
Shape LetterA(double u, double grow = 0) {
  Shape s;
  s.Poly({{(3 - grow) * u, (21 + grow) * u},
          {(9.6 - grow * 0.4) * u, (3 - grow) * u},
          {(14.4 + grow * 0.4) * u, (3 - grow) * u},
          {(21 + grow) * u, (21 + grow) * u},
          {(16.4 - grow * 0.2) * u, (21 + grow) * u},
          {(15 - grow * 0.3) * u, (17 - grow * 0.3) * u},
          {(9 + grow * 0.3) * u, (17 - grow * 0.3) * u},
          {(7.6 + grow * 0.2) * u, (21 + grow) * u}});
  s.Poly({{(10.2 - grow * 0.5) * u, (13.6 + grow * 0.3) * u},
          {(13.8 + grow * 0.5) * u, (13.6 + grow * 0.3) * u},
          {12 * u, (8 - grow) * u}},
         true);
  return s;
}

void GlyphDraft(Canvas& c, double u) {
  c.Fill(LetterA(u, 0.9), kInk);
  c.Fill(LetterA(u, 0), Hex(0xD2D7DD));
}

void GlyphNormal(Canvas& c, double u) {
  // Drawn on a coarse grid and scaled up, so it shows the stair steps of unsmoothed letters.
  const int n = 12;
  Canvas coarse(n, n);
  coarse.Fill(LetterA(n / 24.0), kBlueDark);
  std::vector<std::uint8_t> rows = coarse.Rows();
  Shape blocks;
  double cell = 24 * u / n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (rows[(static_cast<std::size_t>(y) * n + x) * 4 + 3] >= 128) blocks.Rect(x * cell, y * cell, cell, cell);
  c.Fill(blocks, kBlue);
}

void GlyphSmooth(Canvas& c, double u) {
  c.Fill(LetterA(u, 0.8), kBlueDark);
  c.Fill(LetterA(u, 0), Paint::Linear({0, 3 * u}, Hex(0x8CC4FF), {0, 21 * u}, kBlueDark));
}

void GlyphProfi(Canvas& c, double u) {
  // Three sliders: the advanced options.
  for (auto [y, knob] : {std::pair{5.0, 15.0}, {12.0, 7.5}, {19.0, 12.5}}) {
    Shape track;
    track.RoundRect(2.5 * u, (y - 0.9) * u, 19 * u, 1.8 * u, 0.9 * u);
    c.Fill(track, kGrey);
    Outlined(
        c,
        [&, y = y, knob = knob](double g) {
          Shape s;
          s.RoundRect((knob - 2.2 - g) * u, (y - 3 - g) * u, (4.4 + 2 * g) * u, (6 + 2 * g) * u, 1.2 * u);
          return s;
        },
        Paint::Linear({0, (y - 3) * u}, Hex(0x6FB1FF), {0, (y + 3) * u}, kBlueDark), 1.0);
  }
}

void GlyphAssistant(Canvas& c, double u) {
  // A magic wand with sparkles.
  c.Fill(Shape().Stroke({{4 * u, 20.5 * u}, {15 * u, 9.5 * u}}, 3.6 * u), kInk);
  c.Fill(Shape().Stroke({{4 * u, 20.5 * u}, {15 * u, 9.5 * u}}, 2.0 * u), Hex(0x4A3A2E));
  c.Fill(Shape().Stroke({{12.8 * u, 11.7 * u}, {15 * u, 9.5 * u}}, 2.0 * u), kPaper);
  Sparkle(c, u, 17.5 * u, 6.5 * u, 6 * u, kYellowDark);
  Sparkle(c, u, 17.5 * u, 6.5 * u, 4.6 * u, kYellow);
  Sparkle(c, u, 8.5 * u, 5 * u, 2.6 * u, kYellowDark);
  Sparkle(c, u, 20.5 * u, 15 * u, 2.4 * u, kYellowDark);
}

void Checker(Canvas& c, double x, double y, double w, double h, double cell) {
  c.Fill(Shape().Rect(x, y, w, h), kPaper);
  Shape dark;
  for (int j = 0; j * cell < h; ++j)
    for (int i = 0; i * cell < w; ++i)
      if ((i + j) % 2) dark.Rect(x + i * cell, y + j * cell, std::min(cell, w - i * cell), std::min(cell, h - j * cell));
  c.Fill(dark, Hex(0xC9D1DA));
}

void GlyphWmfColor(Canvas& c, double u) {
  c.Fill(Shape().RoundRect(1.9 * u, 1.9 * u, 20.2 * u, 20.2 * u, 1.6 * u), kInk);
  Checker(c, 3 * u, 3 * u, 18 * u, 18 * u, 3 * u);
  Shape blob;
  blob.Ellipse(10 * u, 10.5 * u, 6 * u, 5 * u).Ellipse(15 * u, 14.5 * u, 4.5 * u, 4.5 * u);
  c.Fill(blob, Hex(0xE4574B, 0.65));
}

void GlyphStandard(Canvas& c, double u) {
  const Rgba tiles[] = {kBlue, kRed, kYellow, kGreen};
  for (int i = 0; i < 4; ++i) {
    double x = (i % 2 ? 13 : 3) * u, y = (i / 2 ? 13 : 3) * u;
    Outlined(
        c,
        [&](double g) {
          Shape s;
          s.RoundRect(x - g * u, y - g * u, (8 + 2 * g) * u, (8 + 2 * g) * u, 1.6 * u);
          return s;
        },
        Paint::Linear({x, y}, Mix(tiles[i], kWhite, 0.35), {x, y + 8 * u}, tiles[i]), 1.0);
  }
}

void GlyphFolderStyles(Canvas& c, double u) {
  GlyphOpen(c, u);
  Sparkle(c, u, 18 * u, 15 * u, 5 * u, kBlueDark);
  Sparkle(c, u, 18 * u, 15 * u, 3.8 * u, Hex(0x6FB1FF));
}

void GlyphPreview(Canvas& c, double u) {
  // A magnifier.
  c.Fill(Shape().Stroke({{14.5 * u, 14.5 * u}, {21 * u, 21 * u}}, 4.2 * u), kInk);
  c.Fill(Shape().Stroke({{14.5 * u, 14.5 * u}, {21 * u, 21 * u}}, 2.6 * u), Hex(0x6E5A48));
  c.Fill(Shape().Ellipse(10 * u, 10 * u, 7.6 * u, 7.6 * u), kInk);
  c.Fill(Shape().Ellipse(10 * u, 10 * u, 6.4 * u, 6.4 * u), Paint::Linear({4 * u, 4 * u}, Hex(0xE8F5FF), {16 * u, 16 * u}, Hex(0x9FD3FF)));
}

// ---- the Text and Surface pages' buttons

// A letter of the font style buttons, centred.
void StyleLetter(Canvas& c, double u, const char* letter, bool bold, bool italic) {
  Shape s;
  s.Text(letter, kSerif, 19 * u, 0, 0, bold, italic).CentreOn(12 * u, 11.5 * u);
  c.Fill(s, kInk);
}
void GlyphBold(Canvas& c, double u) { StyleLetter(c, u, "B", true, false); }
void GlyphItalic(Canvas& c, double u) { StyleLetter(c, u, "I", false, true); }
void GlyphUnderline(Canvas& c, double u) {
  Shape s;
  s.Text("U", kSerif, 17 * u, 0, 0, false, false).CentreOn(12 * u, 10.5 * u);
  c.Fill(s, kInk);
  c.Fill(Shape().Rect(5 * u, 19.5 * u, 14 * u, 1.8 * u), kInk);
}

// Four lines of text set left, centred or right.
void AlignedLines(Canvas& c, double u, int alignment) {
  Shape s;
  const double widths[] = {18, 12, 16, 10};
  for (int i = 0; i < 4; ++i) {
    const double w = widths[i];
    const double x = alignment == 0 ? 3 : alignment == 1 ? 12 - w / 2 : 21 - w;
    s.Rect(x * u, (4.5 + i * 4.4) * u, w * u, 2 * u);
  }
  c.Fill(s, kInk);
}
void GlyphAlignLeft(Canvas& c, double u) { AlignedLines(c, u, 0); }
void GlyphAlignCenter(Canvas& c, double u) { AlignedLines(c, u, 1); }
void GlyphAlignRight(Canvas& c, double u) { AlignedLines(c, u, 2); }

// A letter half seen through: the opacity of the text.
void GlyphOpacity(Canvas& c, double u) {
  c.Fill(Shape().RoundRect(1.9 * u, 1.9 * u, 20.2 * u, 20.2 * u, 1.6 * u), kInk);
  Checker(c, 3 * u, 3 * u, 18 * u, 18 * u, 3 * u);
  Shape a;
  a.Text("A", kSans, 19 * u, 0, 0, true).CentreOn(12 * u, 12.5 * u);
  c.Fill(a, Hex(0x1C5299, 0.6));
}

// The fill kinds (0 plain colour, 1 gradient, 2 texture) of the letters or of the background.
void KindGlyph(Canvas& c, double u, int kind, bool background) {
  Shape area;
  if (background) {
    c.Fill(Shape().RoundRect(1.4 * u, 2.4 * u, 21.2 * u, 19.2 * u, 2 * u), kInk);
    area.RoundRect(2.5 * u, 3.5 * u, 19 * u, 17 * u, 1.5 * u);
  } else {
    area.Text("A", kSans, 23 * u, 0, 0, true).CentreOn(12 * u, 12.5 * u);
  }
  if (kind == 0) c.Fill(area, kRed);
  if (kind == 1) c.Fill(area, Paint::Linear({0, 3 * u}, kYellow, {0, 21 * u}, kRed));
  if (kind == 2) {
    // Bricks, their mortar kept inside the area.
    c.Fill(area, Hex(0xB5523B));
    Shape mortar;
    for (int row = 0; row < 7; ++row) {
      mortar.Rect(0, (row * 3.6 + 2.8) * u, 24 * u, 0.7 * u);
      for (int k = -1; k < 5; ++k)
        mortar.Rect(((row % 2 ? 2.5 : 0) + k * 5 + 4.5) * u, (row * 3.6 - 0.8) * u, 0.7 * u, 3.6 * u);
    }
    c.Fill(mortar, Hex(0xEBDDC8), &area);
  }
  if (background) {
    Shape letter;
    letter.Text("A", kSans, 13 * u, 0, 0, true).CentreOn(12 * u, 12 * u);
    c.Fill(letter, kPaper);
  }
}
void GlyphColor0(Canvas& c, double u) { KindGlyph(c, u, 0, false); }
void GlyphColor1(Canvas& c, double u) { KindGlyph(c, u, 0, true); }
void GlyphVerlauf0(Canvas& c, double u) { KindGlyph(c, u, 1, false); }
void GlyphVerlauf1(Canvas& c, double u) { KindGlyph(c, u, 1, true); }
void GlyphTex0(Canvas& c, double u) { KindGlyph(c, u, 2, false); }
void GlyphTex1(Canvas& c, double u) { KindGlyph(c, u, 2, true); }

// A pattern stamped into a letter.
void GlyphImprint(Canvas& c, double u) {
  Shape letter;
  letter.Text("A", kSans, 23 * u, 0, 0, true).CentreOn(12 * u, 12.5 * u);
  c.Fill(letter, kBlue);
  Shape dots;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) dots.Ellipse((2.5 + x * 3.8 + (y % 2) * 1.9) * u, (3 + y * 3.6) * u, 0.95 * u, 0.95 * u);
  c.Fill(dots, Hex(0xDCE9FA), &letter);
}

// The six gradient styles: a box (or for style 6 a letter) shaded from dark blue to yellow.
void GradientStyleGlyph(Canvas& c, double u, int style) {
  const Rgba from = kBlueDark, to = kYellow;
  if (style == 6) {
    // From the letter's edge inwards: the letter shrunk step by step towards the light colour.
    const int steps = 5;
    for (int i = 0; i < steps; ++i) {
      Shape letter;
      letter.Text("A", kSans, (23 - 2.6 * i) * u, 0, 0, true).CentreOn(12 * u, 12.5 * u);
      c.Fill(letter, Mix(from, to, double(i) / (steps - 1)));
    }
    return;
  }
  c.Fill(Shape().Rect(2 * u, 2 * u, 20 * u, 20 * u), kInk);
  const double x = 3 * u, y = 3 * u, w = 18 * u;
  if (style == 1) c.Fill(Shape().Rect(x, y, w, w), Paint::Linear({0, y}, from, {0, y + w}, to));
  if (style == 2) c.Fill(Shape().Rect(x, y, w, w), Paint::Linear({x, 0}, from, {x + w, 0}, to));
  if (style == 5) c.Fill(Shape().Rect(x, y, w, w), Paint::Linear({x, y}, from, {x + w, y + w}, to));
  if (style == 3 || style == 4) {
    // Nested rings from the border (style 3, square) or out of the centre (style 4, round).
    const int rings = 9;
    const Shape box = Shape().Rect(x, y, w, w);
    if (style == 4) c.Fill(box, from);
    for (int i = 0; i < rings; ++i) {
      const double t = double(i) / (rings - 1);
      Shape ring;
      if (style == 3) {
        const double inset = w / 2 * i / rings;
        ring.Rect(x + inset, y + inset, w - 2 * inset, w - 2 * inset);
        c.Fill(ring, Mix(from, to, t));
      } else {
        const double r = w * 0.7 * (1 - double(i) / rings);
        ring.Ellipse(12 * u, 12 * u, r, r);
        c.Fill(ring, Mix(from, to, t), &box);
      }
    }
  }
}
void GlyphVerlaufStyle1(Canvas& c, double u) { GradientStyleGlyph(c, u, 1); }
void GlyphVerlaufStyle2(Canvas& c, double u) { GradientStyleGlyph(c, u, 2); }
void GlyphVerlaufStyle3(Canvas& c, double u) { GradientStyleGlyph(c, u, 3); }
void GlyphVerlaufStyle4(Canvas& c, double u) { GradientStyleGlyph(c, u, 4); }
void GlyphVerlaufStyle5(Canvas& c, double u) { GradientStyleGlyph(c, u, 5); }
void GlyphVerlaufStyle6(Canvas& c, double u) { GradientStyleGlyph(c, u, 6); }

// The gradient's colours in the other order: two arrows.
void GlyphReverse(Canvas& c, double u) {
  auto arrows = [&](double g) {
    Shape s;
    s.Rect(4 * u, (7 - g) * u, 13 * u, (2.4 + 2 * g) * u);
    s.Poly({{(22 + g * 1.4) * u, 8.2 * u}, {(16 - g) * u, (3 - g * 1.4) * u}, {(16 - g) * u, (13.4 + g * 1.4) * u}});
    s.Rect(7 * u, (14.6 - g) * u, 13 * u, (2.4 + 2 * g) * u);
    s.Poly({{(2 - g * 1.4) * u, 15.8 * u}, {(8 + g) * u, (10.6 - g * 1.4) * u}, {(8 + g) * u, (21 + g * 1.4) * u}});
    return s;
  };
  c.Fill(arrows(0.6), kInk);
  const Shape inside = arrows(0);
  c.Fill(Shape().Rect(0, 0, 24 * u, 12 * u), kYellow, &inside);
  c.Fill(Shape().Rect(0, 12 * u, 24 * u, 12 * u), kBlue, &inside);
}

// The imprint inverted: a letter dark on light at the left and light on dark at the right.
void GlyphInvert(Canvas& c, double u) {
  c.Fill(Shape().Rect(2 * u, 3 * u, 20 * u, 18 * u), kInk);
  c.Fill(Shape().Rect(3 * u, 4 * u, 9 * u, 16 * u), kPaper);
  Shape letter;
  letter.Text("A", kSans, 20 * u, 0, 0, true).CentreOn(12 * u, 12 * u);
  const Shape left = Shape().Rect(0, 0, 12 * u, 24 * u), right = Shape().Rect(12 * u, 0, 12 * u, 24 * u);
  c.Fill(letter, kInk, &left);
  c.Fill(letter, kPaper, &right);
}

// A picture whose size is locked: the style folder's "keep text and image size".
void GlyphKeepSize(Canvas& c, double u) {
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect((1.5 - g) * u, (2.5 - g) * u, (17 + 2 * g) * u, (13.5 + 2 * g) * u, 1.4 * u);
        return s;
      },
      Paint::Linear({0, 2.5 * u}, Hex(0xE8F5FF), {0, 16 * u}, Hex(0x9FD3FF)), 1.1);
  Shape letter;
  letter.Rect(5 * u, 5.5 * u, 9 * u, 2 * u).Rect(8.5 * u, 5.5 * u, 2 * u, 8 * u);
  c.Fill(letter, kBlueDark);
  const std::vector<PointF> shackle = {{15 * u, 15.5 * u}, {15 * u, 12.8 * u}, {16.3 * u, 11.2 * u},
                                       {18.7 * u, 11.2 * u}, {20 * u, 12.8 * u}, {20 * u, 15.5 * u}};
  c.Fill(Shape().Stroke(shackle, 2.6 * u), kInk);
  c.Fill(Shape().Stroke(shackle, 1.3 * u), Hex(0xD5DAE1));
  Outlined(
      c,
      [&](double g) {
        Shape s;
        s.RoundRect((13 - g) * u, (14.5 - g) * u, (9 + 2 * g) * u, (7.5 + 2 * g) * u, 1.3 * u);
        return s;
      },
      Paint::Linear({0, 14.5 * u}, Hex(0xFFE08A), {0, 22 * u}, kYellowDark), 1.0);
  c.Fill(Shape().Ellipse(17.5 * u, 17.6 * u, 1.1 * u, 1.1 * u), kInk);
}

// ---- the effect pages: modes of the Deform page, edge kinds, steps, bevel and frame labels

// A guide line bending over the glyph, as a polyline through a sine arch.
std::vector<PointF> Arch(double u, double x0, double x1, double y, double depth, int n = 24) {
  std::vector<PointF> pts;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    pts.push_back({(x0 + (x1 - x0) * t) * u, (y - depth * std::sin(M_PI * t)) * u});
  }
  return pts;
}

Shape Pencil(double u, double tipX, double tipY) {
  // Drawn pointing down-left from its tip.
  const double k = u;
  Shape s;
  s.Poly({{tipX * k, tipY * k}, {(tipX + 1.2) * k, (tipY - 4.2) * k}, {(tipX + 10) * k, (tipY - 13) * k},
          {(tipX + 13) * k, (tipY - 10) * k}, {(tipX + 4.2) * k, (tipY - 1.2) * k}});
  return s;
}

void DrawPencil(Canvas& c, double u, double tipX, double tipY) {
  c.Fill(Pencil(u, tipX, tipY), kInk);
  Shape body;
  body.Poly({{(tipX + 2.2) * u, (tipY - 4.6) * u}, {(tipX + 10) * u, (tipY - 11.6) * u}, {(tipX + 11.6) * u, (tipY - 10) * u},
             {(tipX + 4.6) * u, (tipY - 2.2) * u}});
  c.Fill(body, kYellow);
}

void Handles(Canvas& c, double u, std::initializer_list<PointF> at) {
  Shape outer, inner;
  for (const PointF& p : at) {
    outer.Rect((p.x - 2) * u, (p.y - 2) * u, 4 * u, 4 * u);
    inner.Rect((p.x - 1.1) * u, (p.y - 1.1) * u, 2.2 * u, 2.2 * u);
  }
  c.Fill(outer, kInk);
  c.Fill(inner, kWhite);
}

void GlyphDrawMove(Canvas& c, double u) {
  c.Fill(Shape().Stroke(Arch(u, 2.5, 21.5, 9, 4.5), 2 * u).Stroke(Arch(u, 2.5, 21.5, 21, 4.5), 2 * u), kBlue);
  // The four-way arrow of moving the envelope.
  Shape a;
  const double cx = 12, cy = 13.5, r = 5.5, w = 1.2;
  a.Rect((cx - r + 1.5) * u, (cy - w / 2) * u, (2 * r - 3) * u, w * u).Rect((cx - w / 2) * u, (cy - r + 1.5) * u, w * u, (2 * r - 3) * u);
  a.Poly({{(cx - r) * u, cy * u}, {(cx - r + 2.4) * u, (cy - 2.2) * u}, {(cx - r + 2.4) * u, (cy + 2.2) * u}});
  a.Poly({{(cx + r) * u, cy * u}, {(cx + r - 2.4) * u, (cy + 2.2) * u}, {(cx + r - 2.4) * u, (cy - 2.2) * u}});
  a.Poly({{cx * u, (cy - r) * u}, {(cx + 2.2) * u, (cy - r + 2.4) * u}, {(cx - 2.2) * u, (cy - r + 2.4) * u}});
  a.Poly({{cx * u, (cy + r) * u}, {(cx - 2.2) * u, (cy + r - 2.4) * u}, {(cx + 2.2) * u, (cy + r - 2.4) * u}});
  c.Fill(a, kInk);
}

void GlyphDrawPoints(Canvas& c, double u) {
  const auto arch = Arch(u, 3, 21, 16, 9);
  c.Fill(Shape().Stroke(arch, 1.8 * u), kBlue);
  Handles(c, u, {{3, 16}, {7.5, 9.6}, {12, 7}, {16.5, 9.6}, {21, 16}});
}

void GlyphDrawGuides(Canvas& c, double u) {
  c.Fill(Shape().Stroke(Arch(u, 2, 20, 8, 4), 1.8 * u).Stroke(Arch(u, 2, 20, 19, 4), 1.8 * u), kBlue);
  DrawPencil(c, u, 9, 22.5);
}

void GlyphDrawLine(Canvas& c, double u) {
  c.Fill(Shape().Stroke(Arch(u, 2, 20, 8, 4), 1.8 * u), Hex(0x9BB9E0));
  // The line being redrawn: dashed red on yellow, as the picture shows it.
  const auto arch = Arch(u, 2, 20, 19, 4, 12);
  c.Fill(Shape().Stroke(arch, 2.6 * u), kYellow);
  for (std::size_t i = 0; i + 1 < arch.size(); i += 2) c.Fill(Shape().Stroke({arch[i], arch[i + 1]}, 1.6 * u), kRed);
  DrawPencil(c, u, 9, 22.5);
}

// The top of a letter's stem with an edge effect: `edge` gives the height of the edge above
// the stem at x (0..1), in units.
void EdgeGlyph(Canvas& c, double u, const std::function<double(double)>& edge) {
  std::vector<PointF> outline;
  const int n = 96;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    outline.push_back({(3 + 18 * t) * u, (12 - edge(t)) * u});
  }
  outline.push_back({21 * u, 21 * u});
  outline.push_back({3 * u, 21 * u});
  Shape body;
  body.Add(outline);
  c.Fill(Shape().Stroke(outline, 1.6 * u).Stroke({outline.back(), outline.front()}, 1.6 * u), kInk);
  c.Fill(body, Paint::Linear({0, 4 * u}, Hex(0xFFE08A), {0, 21 * u}, kYellowDark));
}

double Saw(double t, int teeth) {
  const double f = t * teeth - std::floor(t * teeth);
  return f < 0.5 ? f * 2 : (1 - f) * 2;
}

// Fixed jitter, so the random kinds look the same in every build.
double Jitter(int i) {
  static const double values[] = {0.9, 0.35, 0.75, 0.15, 1.0, 0.5, 0.25, 0.85, 0.6, 0.3, 0.95, 0.45};
  return values[i % 12];
}

void GlyphOutlineStern(Canvas& c, double u) { EdgeGlyph(c, u, [](double t) { return 6 * Saw(t, 5); }); }

void GlyphOutlineRandomStern(Canvas& c, double u) {
  EdgeGlyph(c, u, [](double t) {
    const int teeth = 6;
    const int i = std::min(teeth - 1, static_cast<int>(t * teeth));
    return (2 + 5 * Jitter(i)) * Saw(t, teeth);
  });
}

void GlyphOutlineBezier(Canvas& c, double u) {
  EdgeGlyph(c, u, [](double t) { return 5 * std::sqrt(std::max(0.0, std::sin(M_PI * t * 4))) + 0.5; });
}

void GlyphOutlineRandomBezier(Canvas& c, double u) {
  EdgeGlyph(c, u, [](double t) {
    const int bumps = 5;
    const int i = std::min(bumps - 1, static_cast<int>(t * bumps));
    return (1.5 + 5 * Jitter(i + 3)) * std::sqrt(std::max(0.0, std::sin(M_PI * t * bumps))) + 0.5;
  });
}

void GlyphOutlineNoise(Canvas& c, double u) {
  EdgeGlyph(c, u, [](double t) {
    const double x = t * 24;
    const int i = static_cast<int>(x);
    const double f = x - i;
    return 1 + 6 * (Jitter(i) * (1 - f) + Jitter(i + 1) * f) * (0.5 + 0.5 * Jitter(i * 7 + 2));
  });
}

void GlyphStepDown(Canvas& c, double u) {
  c.Fill(Shape().Poly({{6 * u, 12 * u}, {17 * u, 4 * u}, {17 * u, 20 * u}}), kInk);
}

void GlyphStepUp(Canvas& c, double u) {
  c.Fill(Shape().Poly({{18 * u, 12 * u}, {7 * u, 20 * u}, {7 * u, 4 * u}}), kInk);
}

void GlyphBevelProfile(Canvas& c, double u) {
  c.Fill(Shape().Rect(1.5 * u, 3.5 * u, 21 * u, 17 * u), kInk);
  c.Fill(Shape().Rect(2.5 * u, 4.5 * u, 19 * u, 15 * u), Hex(0xE0E0E0));
  // The profile: a convex rise and a concave fall, filled below.
  std::vector<PointF> edge;
  for (int i = 0; i <= 32; ++i) {
    const double t = i / 32.0;
    const double y = t < 0.5 ? 12 - 6 * std::sin(M_PI * t) : 6 + 5 * (1 - std::cos(M_PI * (t - 0.5)));
    edge.push_back({(2.5 + 19 * t) * u, y * u});
  }
  std::vector<PointF> zone = edge;
  zone.push_back({21.5 * u, 19.5 * u});
  zone.push_back({2.5 * u, 19.5 * u});
  c.Fill(Shape().Add(zone), Paint::Linear({0, 5 * u}, Hex(0x8CC4FF), {0, 20 * u}, kBlueDark));
  c.Fill(Shape().Stroke(edge, 1.2 * u), kInk);
  // The editor's green handles at the segments' ends.
  Shape handles, green;
  for (const PointF& p : {edge[16], edge[32]}) {
    handles.Rect(p.x - 1.8 * u, p.y - 1.8 * u, 3.6 * u, 3.6 * u);
    green.Rect(p.x - 1 * u, p.y - 1 * u, 2 * u, 2 * u);
  }
  c.Fill(handles, kInk);
  c.Fill(green, Hex(0x00FF00));
}

void GlyphBevelInverse(Canvas& c, double u) {
  // A raised square and an engraved one: the switch between them.
  auto bevel = [&](double x, double y, double s, bool raised) {
    const Rgba light = Hex(0xCFE4FF), dark = kBlueDark;
    c.Fill(Shape().Rect(x * u, y * u, s * u, s * u), kInk);
    const double i = 0.8, b = s * 0.28;
    c.Fill(Shape().Poly({{(x + i) * u, (y + i) * u}, {(x + s - i) * u, (y + i) * u}, {(x + s - b) * u, (y + b) * u},
                         {(x + b) * u, (y + b) * u}, {(x + b) * u, (y + s - b) * u}, {(x + i) * u, (y + s - i) * u}}),
           raised ? light : dark);
    c.Fill(Shape().Poly({{(x + s - i) * u, (y + i) * u}, {(x + s - i) * u, (y + s - i) * u}, {(x + i) * u, (y + s - i) * u},
                         {(x + b) * u, (y + s - b) * u}, {(x + s - b) * u, (y + s - b) * u}, {(x + s - b) * u, (y + b) * u}}),
           raised ? dark : light);
    c.Fill(Shape().Rect((x + b) * u, (y + b) * u, (s - 2 * b) * u, (s - 2 * b) * u), kBlue);
  };
  bevel(1.5, 1.5, 11, true);
  bevel(11.5, 11.5, 11, false);
  c.Fill(Shape().Arc(12 * u, 12 * u, 8.5 * u, 200, 250, 1.4 * u).Arc(12 * u, 12 * u, 8.5 * u, 20, 70, 1.4 * u), kInk);
}

void GlyphFrameWidth(Canvas& c, double u) {
  c.Fill(Shape().Rect(2 * u, 3 * u, 20 * u, 18 * u).Rect(8 * u, 9 * u, 8 * u, 6 * u, true),
         Paint::Linear({0, 3 * u}, Hex(0xE0A85C), {0, 21 * u}, Hex(0xA86B2D)));
  c.Fill(Shape().Rect(8 * u, 9 * u, 8 * u, 6 * u), Hex(0xBFE3FF));
  // The width across the left side.
  Shape arrow;
  arrow.Rect(2.8 * u, 11.4 * u, 4.4 * u, 1.2 * u);
  arrow.Poly({{2 * u, 12 * u}, {4 * u, 10 * u}, {4 * u, 14 * u}});
  arrow.Poly({{8 * u, 12 * u}, {6 * u, 14 * u}, {6 * u, 10 * u}});
  c.Fill(arrow, kInk);
}

void GlyphFramePoints(Canvas& c, double u) {
  Shape dots;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) dots.Ellipse((4.5 + i * 5) * u, (4.5 + j * 5) * u, 1.7 * u, 1.7 * u);
  c.Fill(dots, kBlue);
}

void GlyphFrameHeight(Canvas& c, double u) {
  c.Fill(Shape().RoundRect(2 * u, 8 * u, 14 * u, 10 * u, 5 * u), kInk);
  c.Fill(Shape().RoundRect(3 * u, 9 * u, 12 * u, 8 * u, 4 * u), Paint::Linear({0, 9 * u}, Hex(0xCFE4FF), {0, 17 * u}, kBlueDark));
  Shape arrow;
  arrow.Rect(19.4 * u, 5 * u, 1.2 * u, 14 * u);
  arrow.Poly({{20 * u, 3 * u}, {22.5 * u, 6.5 * u}, {17.5 * u, 6.5 * u}});
  arrow.Poly({{20 * u, 21 * u}, {17.5 * u, 17.5 * u}, {22.5 * u, 17.5 * u}});
  c.Fill(arrow, kInk);
}

void GlyphFrameColor(Canvas& c, double u) {
  const Rgba colors[] = {kRed, kYellow, kGreen, kBlue};
  for (int i = 0; i < 4; ++i) {
    const double x = (i % 2 ? 12.5 : 3) * u, y = (i / 2 ? 12.5 : 3) * u;
    c.Fill(Shape().Rect(x, y, 8.5 * u, 8.5 * u), kInk);
    c.Fill(Shape().Rect(x + u, y + u, 6.5 * u, 6.5 * u), colors[i]);
  }
}

// ---- tab icons, drawn for 16 pixels (u = s / 16)

void TabStyle(Canvas& c, double u) {
  const Rgba tiles[] = {kBlue, kRed, kYellow, kGreen};
  for (int i = 0; i < 4; ++i) {
    double x = (i % 2 ? 8.5 : 1.5) * u, y = (i / 2 ? 8.5 : 1.5) * u;
    c.Fill(Shape().RoundRect(x, y, 6 * u, 6 * u, 1.3 * u), tiles[i]);
  }
}

void TabText(Canvas& c, double u) {
  Shape t;
  t.Text("T", kSerif, 17 * u, 0, 0, true).CentreOn(8 * u, 8 * u);
  c.Fill(t, kInk);
}

void TabSurface(Canvas& c, double u) {
  c.Fill(Shape().RoundRect(1 * u, 1 * u, 14 * u, 14 * u, 2 * u), kInk);
  c.Fill(Shape().RoundRect(2 * u, 2 * u, 12 * u, 12 * u, 1.4 * u),
         Paint::Linear({2 * u, 2 * u}, Hex(0xFFD45A), {14 * u, 14 * u}, Hex(0xE0443A)));
}

void TabDeform(Canvas& c, double u) {
  std::vector<PointF> top, bottom;
  for (int i = 0; i <= 24; ++i) {
    double x = 1.5 + 13.0 * i / 24;
    top.push_back({x * u, (4.5 - 2.5 * std::sin(M_PI * i / 24)) * u});
    bottom.push_back({x * u, (14 - 2.5 * std::sin(M_PI * i / 24)) * u});
  }
  c.Fill(Shape().Stroke(top, 1.6 * u).Stroke(bottom, 1.6 * u), kBlue);
  Shape handles;
  for (const PointF& p : {top.front(), top.back(), bottom.front(), bottom.back()}) handles.Rect(p.x - 1.6 * u, p.y - 1.6 * u, 3.2 * u, 3.2 * u);
  c.Fill(handles, kInk);
}

Shape Star(double cx, double cy, double ro, double ri, int points) {
  std::vector<PointF> c;
  for (int i = 0; i < 2 * points; ++i) {
    double t = -M_PI / 2 + M_PI * i / points;
    double r = i % 2 ? ri : ro;
    c.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return Shape().Add(std::move(c));
}

void TabOutline(Canvas& c, double u) {
  c.Fill(Star(8 * u, 8.5 * u, 7.8 * u, 4.6 * u, 9), kInk);
  c.Fill(Star(8 * u, 8.5 * u, 6.3 * u, 3.6 * u, 9), kYellow);
}

void TabBevel(Canvas& c, double u) {
  c.Fill(Shape().Rect(1 * u, 1 * u, 14 * u, 14 * u), kInk);
  c.Fill(Shape().Poly({{2 * u, 2 * u}, {14 * u, 2 * u}, {11 * u, 5 * u}, {5 * u, 5 * u}, {5 * u, 11 * u}, {2 * u, 14 * u}}), Hex(0xCFE4FF));
  c.Fill(Shape().Poly({{14 * u, 2 * u}, {14 * u, 14 * u}, {2 * u, 14 * u}, {5 * u, 11 * u}, {11 * u, 11 * u}, {11 * u, 5 * u}}), kBlueDark);
  c.Fill(Shape().Rect(5 * u, 5 * u, 6 * u, 6 * u), kBlue);
}

void TabShadow(Canvas& c, double u) {
  for (int i = 3; i >= 1; --i) c.Fill(Shape().RoundRect((4 - i * 0.5) * u, (4 - i * 0.5) * u, (11 + i) * u, (11 + i) * u, 2 * u), Hex(0x000000, 0.14));
  c.Fill(Shape().Rect(1 * u, 1 * u, 10 * u, 10 * u), kInk);
  c.Fill(Shape().Rect(2 * u, 2 * u, 8 * u, 8 * u), kYellow);
}

void TabFrame(Canvas& c, double u) {
  c.Fill(Shape().Rect(0.5 * u, 1.5 * u, 15 * u, 13 * u).Rect(3.5 * u, 4.5 * u, 9 * u, 7 * u, true), Hex(0x8A5A2B));
  c.Fill(Shape().Rect(1.5 * u, 2.5 * u, 13 * u, 11 * u).Rect(3.5 * u, 4.5 * u, 9 * u, 7 * u, true),
         Paint::Linear({0, 2 * u}, Hex(0xE0A85C), {0, 14 * u}, Hex(0xA86B2D)));
  c.Fill(Shape().Rect(3.5 * u, 4.5 * u, 9 * u, 7 * u), Hex(0xBFE3FF));
}

// ---- the program icon

void MainIcon(Canvas& c) {
  const double s = c.W(), u = s / 48;
  const bool tiny = s <= 24;
  c.Fill(Shape().RoundRect(1 * u, 1 * u, 46 * u, 46 * u, 10 * u), Hex(0x14366B));
  c.Fill(Shape().RoundRect(2 * u, 2 * u, 44 * u, 44 * u, 9 * u),
         Paint::Linear({0, 2 * u}, Hex(0x3D8BFF), {0, 46 * u}, Hex(0x5B2BB0)));
  if (!tiny) {
    // The whirl: two swinging arcs behind the letter.
    c.Fill(Shape().Arc(24 * u, 25 * u, 16 * u, 160, 380, 2.6 * u), Hex(0xFFFFFF, 0.35));
    c.Fill(Shape().Arc(24 * u, 25 * u, 11 * u, -20, 200, 1.8 * u), Hex(0xFFFFFF, 0.25));
  }
  Shape w;
  w.Text("W", kSans, 34 * u, 0, 0, true).CentreOn(24 * u, 25 * u);
  Shape shadow = w;
  for (auto& contour : shadow.contours)
    for (PointF& p : contour) p.x += 1.3 * u, p.y += 1.8 * u;
  c.Fill(shadow, Hex(0x000000, 0.35));
  c.Fill(w, Paint::Linear({0, 12 * u}, Hex(0xFFF3B0), {0, 38 * u}, Hex(0xF2A516)));
}

// ---- the cursors, 32 pixels, black with a white rim

void CursorOn(Canvas& c, const Shape& shape) {
  // The rim: the shape drawn thicker in white by offsets around it.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (!dx && !dy) continue;
      Shape moved = shape;
      for (auto& contour : moved.contours)
        for (PointF& p : contour) p.x += dx * 1.1, p.y += dy * 1.1;
      c.Fill(moved, kWhite);
    }
  c.Fill(shape, Hex(0x000000));
}

Shape ArrowShape(double x, double y, double k = 1) {
  Shape s;
  s.Poly({{x, y}, {x, y + 17 * k}, {x + 4 * k, y + 13.5 * k}, {x + 7 * k, y + 20 * k}, {x + 9.5 * k, y + 19 * k},
          {x + 6.6 * k, y + 12.6 * k}, {x + 12 * k, y + 12.6 * k}});
  return s;
}

Shape FourWay(double cx, double cy, double r, double w) {
  Shape s;
  s.Rect(cx - r + 2, cy - w / 2, 2 * r - 4, w).Rect(cx - w / 2, cy - r + 2, w, 2 * r - 4);
  const double h = w * 1.9;
  s.Poly({{cx - r, cy}, {cx - r + h, cy - h}, {cx - r + h, cy + h}});
  s.Poly({{cx + r, cy}, {cx + r - h, cy + h}, {cx + r - h, cy - h}});
  s.Poly({{cx, cy - r}, {cx + h, cy - r + h}, {cx - h, cy - r + h}});
  s.Poly({{cx, cy + r}, {cx - h, cy + r - h}, {cx + h, cy + r - h}});
  return s;
}

struct CursorDesign {
  int number;
  int hotX, hotY;
  std::function<Shape()> shape;
};

std::vector<CursorDesign> Cursors() {
  return {
      // 2: over a guide line, which the drag moves.
      {2, 1, 1, [] {
         Shape s = ArrowShape(1, 1);
         for (auto& c : FourWay(22, 22, 8, 2).contours) s.contours.push_back(c);
         return s;
       }},
      // 3: drawing a guide line freehand: a pencil, its tip the hot spot.
      {3, 1, 30, [] {
         Shape s;
         s.Poly({{1, 31}, {3, 23}, {21, 5}, {27, 11}, {9, 29}});
         s.Poly({{23, 3}, {26, 0.5}, {31.5, 6}, {29, 9}});
         return s;
       }},
      // 4: editing points, nothing under the cursor.
      {4, 1, 1, [] { Shape s = ArrowShape(1, 1); s.Rect(18, 19, 7, 7).Rect(20, 21, 3, 3, true); return s; }},
      // 5: over a point, which the drag moves.
      {5, 16, 16, [] { Shape s = FourWay(16, 16, 13, 2.4); s.Rect(12.5, 12.5, 7, 7); return s; }},
      // 6: Ctrl over an inner point, which the click deletes.
      {6, 1, 1, [] { Shape s = ArrowShape(1, 1); s.Rect(16, 21, 13, 3.4); return s; }},
      // 7: Ctrl over a line, where the click adds a point.
      {7, 1, 1, [] { Shape s = ArrowShape(1, 1); s.Rect(16, 21, 13, 3.4).Rect(20.8, 16.2, 3.4, 13); return s; }},
      // 8 has no task; a plain cross.
      {8, 16, 16, [] { Shape s; s.Rect(15, 3, 2, 26).Rect(3, 15, 26, 2); return s; }},
      // 9: over the rotation handle.
      {9, 16, 16, [] {
         Shape s;
         s.Arc(16, 16, 10, -40, 220, 2.6);
         // The head at the arc's start, pointing along it against the clock.
         const double a = -40 * M_PI / 180;
         PointF p{16 + 10 * std::cos(a), 16 + 10 * std::sin(a)}, d{std::sin(a), -std::cos(a)}, n{std::cos(a), std::sin(a)};
         s.Poly({{p.x + d.x * 6.5, p.y + d.y * 6.5}, {p.x + n.x * 4.5, p.y + n.y * 4.5}, {p.x - n.x * 4.5, p.y - n.y * 4.5}});
         s.Ellipse(16, 16, 2, 2);
         return s;
       }},
      // 10: over the centre handle.
      {10, 16, 16, [] {
         Shape s;
         s.Ellipse(16, 16, 9, 9).Ellipse(16, 16, 6.8, 6.8, true);
         s.Rect(15, 1, 2, 10).Rect(15, 21, 2, 10).Rect(1, 15, 10, 2).Rect(21, 15, 10, 2);
         return s;
       }},
      // 13: moving the picture on the print preview: a flat hand.
      {13, 15, 15, [] {
         Shape s;
         s.RoundRect(8, 13, 16, 15, 5);
         for (double x : {8.5, 12.5, 16.5, 20.5}) s.RoundRect(x, x == 8.5 ? 8 : 4, 3.4, 14, 1.7);
         s.Poly({{8, 22}, {2, 16}, {4, 14}, {9, 18}});
         return s;
       }},
  };
}

// ---- the error bitmap of list pictures: a red cross on white

void ErrorPicture(Canvas& c) {
  c.Fill(Shape().Rect(0, 0, c.W(), c.H()), kWhite);
  const double w = c.W(), h = c.H();
  c.Fill(Shape().Stroke({{w * 0.2, h * 0.2}, {w * 0.8, h * 0.8}}, std::min(w, h) * 0.12)
             .Stroke({{w * 0.8, h * 0.2}, {w * 0.2, h * 0.8}}, std::min(w, h) * 0.12),
         kRed);
}

// ------------------------------------------------------------------ output

struct Output {
  std::string name;
  std::vector<std::uint8_t> png;
  int hotX = 0, hotY = 0;
};

void Draw(std::vector<Output>& out, const std::string& name, int size, const std::function<void(Canvas&, double)>& design,
          double units) {
  Canvas c(size, size);
  design(c, size / units);
  out.push_back({name, Png(c)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pictures_gen OUT.cpp ICON_FOLDER\n";
    return 2;
  }
  try {
    std::vector<Output> out;
    const std::pair<const char*, void (*)(Canvas&, double)> glyphs[] = {
        {"NEW", GlyphNew},         {"OPEN", GlyphOpen},         {"SAVE", GlyphSave},       {"PRINT", GlyphPrint},
        {"UNDO", GlyphUndo},       {"ALTERIMAGE", GlyphAlterImage}, {"RANDOM", GlyphRandom}, {"DRAFT", GlyphDraft},
        {"NORMAL", GlyphNormal},   {"SMOOTH", GlyphSmooth},     {"PROFI", GlyphProfi},     {"ASSISTANT", GlyphAssistant},
        {"WMFCOLOR", GlyphWmfColor}, {"STANDARD", GlyphStandard}, {"STYLEDIR", GlyphFolderStyles},
        {"MYPREVIEWGLYPH", GlyphPreview},
        // The Text and Surface pages.
        {"BOLD", GlyphBold}, {"ITALIC", GlyphItalic}, {"UNDERLINE", GlyphUnderline}, {"ALIGNLEFT", GlyphAlignLeft},
        {"ALIGNCENTER", GlyphAlignCenter}, {"ALIGNRIGHT", GlyphAlignRight}, {"OPACITY", GlyphOpacity},
        {"GlyphColor0", GlyphColor0}, {"GlyphColor1", GlyphColor1}, {"GlyphVerlauf0", GlyphVerlauf0},
        {"GlyphVerlauf1", GlyphVerlauf1}, {"GlyphTex0", GlyphTex0}, {"GlyphTex1", GlyphTex1},
        {"IMPRINT", GlyphImprint}, {"VERLAUF1", GlyphVerlaufStyle1}, {"VERLAUF2", GlyphVerlaufStyle2},
        {"VERLAUF3", GlyphVerlaufStyle3}, {"VERLAUF4", GlyphVerlaufStyle4}, {"VERLAUF5", GlyphVerlaufStyle5},
        {"VERLAUF6", GlyphVerlaufStyle6}, {"REVERSE", GlyphReverse}, {"INVERT", GlyphInvert},
        {"KEEPSIZE", GlyphKeepSize},
    };
    // The glyphs of the Deform, Outline, 3D Bevel and Frame pages.
    const std::pair<const char*, void (*)(Canvas&, double)> pageGlyphs[] = {
        {"DRAWMOVE", GlyphDrawMove},           {"DRAWPOINTS", GlyphDrawPoints},
        {"DRAWGUIDES", GlyphDrawGuides},       {"DRAWLINE", GlyphDrawLine},
        {"OUTLINESTERN", GlyphOutlineStern},   {"OUTLINERANDOMSTERN", GlyphOutlineRandomStern},
        {"OUTLINEBEZIER", GlyphOutlineBezier}, {"OUTLINERANDOMBEZIER", GlyphOutlineRandomBezier},
        {"OUTLINENOISE", GlyphOutlineNoise},   {"STEPDOWN", GlyphStepDown},
        {"STEPUP", GlyphStepUp},               {"BEVELPROFILE", GlyphBevelProfile},
        {"BEVELINVERSE", GlyphBevelInverse},   {"FRAMEWIDTH", GlyphFrameWidth},
        {"FRAMEPOINTS", GlyphFramePoints},     {"FRAMEHEIGHT", GlyphFrameHeight},
        {"FRAMECOLOR", GlyphFrameColor},
    };
    using GlyphSet = std::span<const std::pair<const char*, void (*)(Canvas&, double)>>;
    for (GlyphSet set : {GlyphSet(glyphs), GlyphSet(pageGlyphs)})
      for (auto [name, design] : set)
        for (int size : {16, 24, 48}) Draw(out, "GLYPH_" + std::string(name) + "_" + std::to_string(size), size, design, 24);
    const std::pair<const char*, void (*)(Canvas&, double)> tabs[] = {
        {"STYLE", TabStyle},     {"TEXT", TabText},     {"SURFACE", TabSurface}, {"DEFORM", TabDeform},
        {"OUTLINE", TabOutline}, {"BEVEL", TabBevel},   {"SHADOW", TabShadow},   {"FRAME", TabFrame},
    };
    for (auto [name, design] : tabs)
      for (int size : {16, 32}) Draw(out, "TAB_" + std::string(name) + "_" + std::to_string(size), size, design, 16);
    std::filesystem::create_directories(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      Canvas c(size, size);
      MainIcon(c);
      out.push_back({"MAINICON_" + std::to_string(size), Png(c)});
      std::ofstream file(std::filesystem::path(argv[2]) / ("lwhirl-" + std::to_string(size) + ".png"), std::ios::binary);
      file.write(reinterpret_cast<const char*>(out.back().png.data()), static_cast<std::streamsize>(out.back().png.size()));
      if (!file) throw std::runtime_error("cannot write the icon files");
    }
    for (const CursorDesign& d : Cursors()) {
      Canvas c(32, 32);
      CursorOn(c, d.shape());
      out.push_back({"CURSOR_" + std::to_string(d.number), Png(c), d.hotX, d.hotY});
    }
    {
      Canvas c(60, 40);
      ErrorPicture(c);
      out.push_back({"ErrorBitmap", Png(c)});
    }

    std::ofstream cpp(argv[1], std::ios::binary);
    cpp << "// Generated by pictures_gen; do not edit.\n#include \"app/app_pictures.h\"\n\nnamespace lwhirl {\nnamespace {\n";
    for (std::size_t i = 0; i < out.size(); ++i) {
      cpp << "const unsigned char kData" << i << "[] = {";
      for (std::size_t j = 0; j < out[i].png.size(); ++j) cpp << (j % 24 ? "" : "\n") << int(out[i].png[j]) << ",";
      cpp << "};\n";
    }
    cpp << "const AppPicture kPictures[] = {\n";
    for (std::size_t i = 0; i < out.size(); ++i)
      cpp << "    {\"" << out[i].name << "\", {reinterpret_cast<const char*>(kData" << i << "), " << out[i].png.size()
          << "}, " << out[i].hotX << ", " << out[i].hotY << "},\n";
    cpp << "};\n}  // namespace\n\n"
           "std::span<const AppPicture> AppPictures() { return kPictures; }\n\n"
           "const AppPicture* FindAppPicture(std::string_view name) {\n"
           "  for (const AppPicture& p : kPictures)\n    if (p.name == name) return &p;\n  return nullptr;\n}\n\n"
           "}  // namespace lwhirl\n";
    if (!cpp) throw std::runtime_error("cannot write the source");
  } catch (const std::exception& e) {
    std::cerr << "pictures_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
