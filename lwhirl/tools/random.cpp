/*
 * A linear congruential generator: each draw advances the shared RandomSeed by one step and scales
 * the result.
 */
#include "tools/random.h"

#include <chrono>

namespace lwhirl {

std::uint32_t RandomSeed = 0;

namespace {
std::uint32_t NextSeed() {
  RandomSeed = RandomSeed * 134775813u + 1u;
  return RandomSeed;
}
}  // namespace

double RandomReal() { return static_cast<double>(NextSeed()) * (1.0 / 4294967296.0); }

std::int32_t RandomBelow(std::int32_t n) {
  // Drawn before the check, so even n <= 0 uses up one step. A seed of 2^31 with n = 10 gives 5.
  std::uint32_t seed = NextSeed();
  if (n <= 0) return 0;
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}

void Randomize() {
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  RandomSeed = static_cast<std::uint32_t>(ticks);
}

}  // namespace lwhirl
