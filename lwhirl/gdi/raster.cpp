#include "gdi/raster.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "base/error.h"

namespace gdi {

namespace {

__extension__ typedef __int128 Int128;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Exact x stepping: the left-most pixel whose centre is at or right of the crossing is
// ceil(N / D); N grows by a constant each row, kept as quotient and remainder.
struct Active {
  std::int64_t x;  // the crossing's first pixel on the current row
  std::int64_t q, r, d, stepQ, stepR, endRow;
  int winding;
  void Update() { x = q + (r > 0 ? 1 : 0); }
  void Step() {
    q += stepQ;
    r += stepR;
    if (r >= d) {
      r -= d;
      ++q;
    }
    Update();
  }
};

}  // namespace

Rasterizer::Rasterizer(int scale) : scale_(scale) {
  // Larger scales would overflow the exact 64-bit stepping for 32-bit coordinates.
  if (scale < 1 || scale > 4096) throw lwhirl::Error("Rasterizer scale out of range");
}

void Rasterizer::Clear() {
  edges_.clear();
  minRow_ = maxRow_ = 0;
}

void Rasterizer::AddEdge(Point from, Point to) {
  if (from.y == to.y) return;  // horizontal edges never cross a row centre
  int winding = 1;
  if (from.y > to.y) {
    std::swap(from, to);
    winding = -1;
  }
  Edge e;
  e.ax = 2 * static_cast<std::int64_t>(from.x);
  e.ay = 2 * static_cast<std::int64_t>(from.y);
  e.dx = 2 * (static_cast<std::int64_t>(to.x) - from.x);
  e.dy = 2 * (static_cast<std::int64_t>(to.y) - from.y);
  // Rows whose centre (2y + 1) * scale lies in [ay, by).
  e.firstRow = CeilDiv(e.ay - scale_, 2 * scale_);
  e.endRow = CeilDiv(e.ay + e.dy - scale_, 2 * scale_);
  e.winding = winding;
  if (e.firstRow >= e.endRow) return;
  if (edges_.empty()) {
    minRow_ = e.firstRow;
    maxRow_ = e.endRow;
  } else {
    minRow_ = std::min(minRow_, e.firstRow);
    maxRow_ = std::max(maxRow_, e.endRow);
  }
  edges_.push_back(e);
}

void Rasterizer::AddPolygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) AddEdge(points[i], points[i + 1]);
  AddEdge(points.back(), points.front());
}

void Rasterizer::AddPolyPolygon(std::span<const Point> points, std::span<const int> counts) {
  std::size_t at = 0;
  for (int count : counts) {
    if (count <= 0) continue;
    std::size_t n = std::min(static_cast<std::size_t>(count), points.size() - at);
    AddPolygon(points.subspan(at, n));
    at += n;
    if (at >= points.size()) break;
  }
}

void Rasterizer::Fill(PolyFillMode mode, const Rect& clip, SpanSink sink) const {
  if (edges_.empty() || clip.left >= clip.right || clip.top >= clip.bottom) return;
  std::int64_t y = std::max<std::int64_t>(minRow_, clip.top);
  const std::int64_t yEnd = std::min<std::int64_t>(maxRow_, clip.bottom);
  if (y >= yEnd) return;

  // Edges by the first row they are active on, in a counting sort over the rows.
  const std::int64_t firstRow = y;
  auto startOf = [&](const Edge& e) { return static_cast<std::size_t>(std::max(e.firstRow, firstRow) - firstRow); };
  std::vector<std::uint32_t> bucket(static_cast<std::size_t>(yEnd - y) + 1, 0);
  std::size_t live = 0;
  for (const Edge& e : edges_)
    if (e.endRow > y && e.firstRow < yEnd) {
      ++bucket[startOf(e) + 1];
      ++live;
    }
  for (std::size_t i = 1; i < bucket.size(); ++i) bucket[i] += bucket[i - 1];
  std::vector<const Edge*> pending(live);
  for (const Edge& e : edges_)
    if (e.endRow > y && e.firstRow < yEnd) pending[bucket[startOf(e)]++] = &e;

  const std::int64_t scale = scale_;
  std::vector<Active> active, arriving, merged;
  auto byX = [](const Active& a, const Active& b) { return a.x < b.x; };
  std::size_t next = 0;
  while (y < yEnd) {
    if (active.empty()) {
      if (next == pending.size()) break;
      y = std::max(y, pending[next]->firstRow);  // skip empty rows
      if (y >= yEnd) break;
    }
    std::erase_if(active, [y](const Active& a) { return a.endRow <= y; });
    // Mostly sorted from the previous row: insertion sort is linear in the common case.
    for (std::size_t i = 1; i < active.size(); ++i) {
      Active a = active[i];
      std::size_t j = i;
      for (; j > 0 && active[j - 1].x > a.x; --j) active[j] = active[j - 1];
      active[j] = a;
    }
    arriving.clear();
    for (; next < pending.size() && pending[next]->firstRow <= y; ++next) {
      const Edge& e = *pending[next];
      Active a;
      a.d = 2 * scale * e.dy;
      Int128 n = static_cast<Int128>(e.ax - scale) * e.dy + static_cast<Int128>((2 * y + 1) * scale - e.ay) * e.dx;
      Int128 q = n / a.d;
      Int128 r = n - q * a.d;
      if (r < 0) {
        r += a.d;
        q -= 1;
      }
      a.q = static_cast<std::int64_t>(q);
      a.r = static_cast<std::int64_t>(r);
      std::int64_t s = 2 * scale * e.dx;
      a.stepQ = FloorDiv(s, a.d);
      a.stepR = s - a.stepQ * a.d;
      a.endRow = e.endRow;
      a.winding = e.winding;
      a.Update();
      arriving.push_back(a);
    }
    if (!arriving.empty()) {
      // New edges merge in at once rather than shifting the list once per edge.
      std::sort(arriving.begin(), arriving.end(), byX);
      merged.clear();
      std::merge(active.begin(), active.end(), arriving.begin(), arriving.end(), std::back_inserter(merged), byX);
      std::swap(active, merged);
    }

    const int row = static_cast<int>(y);
    bool havePending = false;
    std::int64_t spanStart = 0, spanEnd = 0;
    auto emit = [&](std::int64_t x0, std::int64_t x1) {
      x0 = std::max<std::int64_t>(x0, clip.left);
      x1 = std::min<std::int64_t>(x1, clip.right);
      if (x0 >= x1) return;
      if (havePending && x0 <= spanEnd) {
        spanEnd = std::max(spanEnd, x1);
        return;
      }
      if (havePending) sink(row, static_cast<int>(spanStart), static_cast<int>(spanEnd));
      havePending = true;
      spanStart = x0;
      spanEnd = x1;
    };
    int winding = 0;
    std::int64_t enter = 0;
    for (const Active& a : active) {
      bool wasInside = mode == WINDING ? winding != 0 : (winding & 1) != 0;
      winding += a.winding;
      bool inside = mode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (inside && !wasInside) enter = a.x;
      if (!inside && wasInside) emit(enter, a.x);
    }
    if (havePending) sink(row, static_cast<int>(spanStart), static_cast<int>(spanEnd));

    for (Active& a : active) a.Step();
    ++y;
  }
}

long long Rasterizer::CountPixels(PolyFillMode mode, const Rect& clip) const {
  long long total = 0;
  Fill(mode, clip, [&](int, int x0, int x1) { total += x1 - x0; });
  return total;
}

}  // namespace gdi
