#pragma once
// Helpers of the edge effects that other stages and tests use on their own.
#include <cstddef>

#include "gdi/types.h"

namespace lwhirl {

// The resampled outline never holds more points than this.
constexpr std::size_t MaxEffectPoints = 65535;

// The angle between the vectors v->a and v->b in 0..pi (pi when either has length 0),
// negative when the turn from v->a to v->b is positive in the cross product's sense.
double AngleBetween(gdi::Point v, gdi::Point a, gdi::Point b);

}  // namespace lwhirl
