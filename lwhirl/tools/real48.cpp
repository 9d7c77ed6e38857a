/*
 * Converts between double and the 6-byte real, with frexp and ldexp separating the exponent from a
 * fraction above an implied leading 1.
 */
#include "tools/real48.h"

#include <cmath>

namespace lwhirl {

namespace {
constexpr std::uint64_t kFractionOne = std::uint64_t{1} << 39;
}

Real48 Real48::FromDouble(double value) {
  Real48 r;
  if (value == 0.0 || std::isnan(value)) return r;
  bool negative = std::signbit(value);
  int exponent;
  double mantissa = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // value = (1 + f / 2^39) * 2^(exponent - 1)
  double scaled = (mantissa * 2.0 - 1.0) * static_cast<double>(kFractionOne);
  std::uint64_t fraction = static_cast<std::uint64_t>(std::nearbyint(scaled));
  // Rounding can carry a mantissa just under 1 up to the next power of two, which needs fraction 0
  // and one more in the exponent.
  if (fraction >= kFractionOne) {
    fraction = 0;
    ++exponent;
  }
  // For 1.0 frexp gives 0.5 and exponent 1, so fraction is 0 and biased is 129.
  int biased = exponent - 1 + 129;
  if (biased < 1) return r;
  if (biased > 255) {
    biased = 255;
    fraction = kFractionOne - 1;
  }
  r.bytes[0] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  // fraction stays below 2^39, so this bit is free for the sign.
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

double Real48::ToDouble() const {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= static_cast<std::uint64_t>(bytes[1 + i]) << (8 * i);
  bool negative = (fraction >> 39) & 1;
  fraction &= kFractionOne - 1;
  double value = std::ldexp(1.0 + static_cast<double>(fraction) / static_cast<double>(kFractionOne), bytes[0] - 129);
  return negative ? -value : value;
}

}  // namespace lwhirl
