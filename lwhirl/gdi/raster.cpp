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

// An edge's stepping state on row y: its crossing is at ((2y + 1) scale - ay) dx / dy + ax,
// halved back to input units and divided by the scale.
Active StartOn(std::int64_t y, std::int64_t scale, std::int64_t ax, std::int64_t ay, std::int64_t dx,
               std::int64_t dy, std::int64_t endRow, int winding) {
  Active a;
  a.d = 2 * scale * dy;
  Int128 n = static_cast<Int128>(ax - scale) * dy + static_cast<Int128>((2 * y + 1) * scale - ay) * dx;
  Int128 q = n / a.d;
  Int128 r = n - q * a.d;
  if (r < 0) {
    r += a.d;
    q -= 1;
  }
  a.q = static_cast<std::int64_t>(q);
  a.r = static_cast<std::int64_t>(r);
  std::int64_t s = 2 * scale * dx;
  a.stepQ = FloorDiv(s, a.d);
  a.stepR = s - a.stepQ * a.d;
  a.endRow = endRow;
  a.winding = winding;
  a.Update();
  return a;
}

// Puts the active edges in the order of their crossings. From one row to the next the order
// changes only where edges cross, so insertion sort is linear for outlines. A shape whose edges
// cross by the thousand (a hostile polygon) would make it quadratic: past a budget of moves it
// gives up and returns false, and the caller fills the remaining rows by FillCrossing.
bool SortByX(std::vector<Active>& active) {
  std::size_t budget = 4 * active.size() + 64;
  for (std::size_t i = 1; i < active.size(); ++i) {
    Active a = active[i];
    std::size_t j = i;
    for (; j > 0 && active[j - 1].x > a.x; --j) active[j] = active[j - 1];
    active[j] = a;
    const std::size_t moves = i - j;
    if (moves > budget) return false;
    budget -= moves;
  }
  return true;
}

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
    if (!SortByX(active)) {
      FillCrossing(mode, clip, y, yEnd, sink);
      return;
    }
    arriving.clear();
    for (; next < pending.size() && pending[next]->firstRow <= y; ++next) {
      const Edge& e = *pending[next];
      Active a = StartOn(y, scale, e.ax, e.ay, e.dx, e.dy, e.endRow, e.winding);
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

void Rasterizer::FillCrossing(PolyFillMode mode, const Rect& clip, std::int64_t fromRow, std::int64_t endRow,
                              SpanSink sink) const {
  // A band of rows at a time, small enough to stay in the cache: each edge walks its rows in
  // the band adding its winding where it crosses, then each row is read off from the left.
  // A pixel is inside by the windings of the edges crossing at or left of it, whatever their
  // order, so this covers exactly the pixels of the sorted walk.
  const std::int64_t width = static_cast<std::int64_t>(clip.right) - clip.left;
  constexpr std::int64_t kBandCells = 1 << 16;
  const std::int64_t bandRows = std::clamp<std::int64_t>(kBandCells / width, 1, endRow - fromRow);
  std::vector<int> cells(static_cast<std::size_t>(bandRows * width));
  std::vector<int> leftOfClip(static_cast<std::size_t>(bandRows));
  for (std::int64_t band = fromRow; band < endRow; band += bandRows) {
    const std::int64_t bandEnd = std::min(band + bandRows, endRow);
    std::fill(cells.begin(), cells.end(), 0);
    std::fill(leftOfClip.begin(), leftOfClip.end(), 0);
    for (const Edge& e : edges_) {
      const std::int64_t r0 = std::max(e.firstRow, band), r1 = std::min(e.endRow, bandEnd);
      if (r0 >= r1) continue;
      Active a = StartOn(r0, scale_, e.ax, e.ay, e.dx, e.dy, e.endRow, e.winding);
      for (std::int64_t r = r0 - band; r < r1 - band; ++r, a.Step()) {
        if (a.x <= clip.left)
          leftOfClip[static_cast<std::size_t>(r)] += a.winding;
        else if (a.x < clip.right)
          cells[static_cast<std::size_t>(r * width + (a.x - clip.left))] += a.winding;
      }
    }
    for (std::int64_t r = 0; r < bandEnd - band; ++r) {
      const int row = static_cast<int>(band + r);
      const int* counts = cells.data() + r * width;
      int winding = leftOfClip[static_cast<std::size_t>(r)];
      std::int64_t start = -1;
      for (std::int64_t c = 0; c < width; ++c) {
        winding += counts[c];
        const bool inside = mode == WINDING ? winding != 0 : (winding & 1) != 0;
        if (inside && start < 0) start = c;
        if (!inside && start >= 0) {
          sink(row, static_cast<int>(clip.left + start), static_cast<int>(clip.left + c));
          start = -1;
        }
      }
      if (start >= 0) sink(row, static_cast<int>(clip.left + start), clip.right);
    }
  }
}

long long Rasterizer::CountPixels(PolyFillMode mode, const Rect& clip) const {
  long long total = 0;
  Fill(mode, clip, [&](int, int x0, int x1) { total += x1 - x0; });
  return total;
}

}  // namespace gdi
