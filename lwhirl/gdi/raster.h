#pragma once
// The one aliased scanline filler of the graphics layer. Every fill, clip mask and glyph raster
// goes through it, so all shapes agree on which pixels they cover: a pixel is inside when its
// centre (x + 0.5, y + 0.5) is inside the polygon, with edges half-open (a centre exactly on a
// left or top edge is in, on a right or bottom edge out). Coordinates may be sub-pixel fixed
// point: with scale 10 a coordinate of 15 means 1.5 pixels.
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "gdi/types.h"

namespace gdi {

// Polygon fill modes, with the platform's values.
enum PolyFillMode : int {
  ALTERNATE = 1,  // even-odd
  WINDING = 2,    // non-zero
};

// A non-owning reference to a callable, cheaper than std::function for per-span callbacks.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
  FunctionRef(F&& f)  // NOLINT: implicit on purpose, like a function pointer
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

// Receives the pixels [x0, x1) of row y. Rows arrive in ascending order, spans of one row
// ascending and disjoint.
using SpanSink = FunctionRef<void(int y, int x0, int x1)>;

class Rasterizer {
 public:
  // `scale` input units make one pixel (1 for integer pixels, 10 for tenths, 64 for 26.6).
  explicit Rasterizer(int scale = 1);

  int Scale() const { return scale_; }
  // A closed polygon; the closing edge back to the first point is implied.
  void AddPolygon(std::span<const Point> points);
  // Several closed polygons laid out one after another, counts[i] points each.
  void AddPolyPolygon(std::span<const Point> points, std::span<const int> counts);
  void AddEdge(Point from, Point to);
  void Clear();
  bool Empty() const { return edges_.empty(); }

  // Emits the covered pixels inside `clip`. Work is proportional to the rows of the clip that
  // the shape crosses, however far outside its vertices lie.
  void Fill(PolyFillMode mode, const Rect& clip, SpanSink sink) const;
  // Number of pixels inside `clip` the fill would cover.
  long long CountPixels(PolyFillMode mode, const Rect& clip) const;

 private:
  struct Edge {
    std::int64_t ax, ay;  // upper end, in half units (2 x input)
    std::int64_t dx, dy;  // dy > 0
    std::int64_t firstRow, endRow;
    int winding;
  };
  // The rows from `fromRow` for edges that cross too much to keep sorted: O(edges + pixels).
  void FillCrossing(PolyFillMode mode, const Rect& clip, std::int64_t fromRow, std::int64_t endRow,
                    SpanSink sink) const;

  int scale_;
  std::vector<Edge> edges_;
  std::int64_t minRow_ = 0;
  std::int64_t maxRow_ = 0;
};

}  // namespace gdi
