#pragma once
// The 6-byte real of documents: byte 0 the exponent biased by 129 (0 means zero), bytes 1-5 a
// 39-bit fraction, least significant byte first, with the sign in the top bit of byte 5.
#include <array>
#include <cstdint>

namespace lwhirl {

struct Real48 {
  std::array<std::uint8_t, 6> bytes{};

  Real48() = default;
  explicit Real48(double value) { *this = FromDouble(value); }
  // Values too large for the format saturate at its largest magnitude; too small become 0.
  static Real48 FromDouble(double value);
  double ToDouble() const;
  friend bool operator==(const Real48&, const Real48&) = default;
};
static_assert(sizeof(Real48) == 6);

}  // namespace lwhirl
