#pragma once
// The shadow's box blur, apart from the engine so it can be measured and checked on its own.
#include <cstdint>
#include <span>

namespace lwhirl {

// Blurs `source` (width x height bytes, rows from the bottom) into `target` with a box of
// 2k x 2k pixels (columns x-k+1 .. x+k, the same rows) divided by (2k)^2, so a fully covered
// window gives exactly 255. One running sum per column and one along the row keep the cost
// independent of the radius. The first k columns of a row read the column sums of the row
// before, and the row end's column sums wrap round to the row start, as the shadow always has.
// Both spans need width * height bytes; radius < 1 copies.
void BoxBlurShadow(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, int width, int height,
                   int radius);

}  // namespace lwhirl
