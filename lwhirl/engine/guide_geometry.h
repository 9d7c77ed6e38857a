#pragma once
// Integer helpers of the guide-line code: guide coordinates may be anything a document or a
// drag hands in, so sums and negations saturate instead of overflowing.
#include <cstdint>
#include <limits>

#include "engine/groups.h"

namespace lwhirl::guides {

constexpr std::int32_t Clamp32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

constexpr GPoint Add(GPoint a, GPoint b) {
  return {Clamp32(std::int64_t{a.x} + b.x), Clamp32(std::int64_t{a.y} + b.y)};
}

constexpr GPoint Sub(GPoint a, GPoint b) {
  return {Clamp32(std::int64_t{a.x} - b.x), Clamp32(std::int64_t{a.y} - b.y)};
}

constexpr GPoint Negated(GPoint p) { return {Clamp32(-std::int64_t{p.x}), Clamp32(-std::int64_t{p.y})}; }

}  // namespace lwhirl::guides
