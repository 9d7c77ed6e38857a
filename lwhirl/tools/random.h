#pragma once
// The program-wide random generator. Stages that set the seed from a stored value repeat
// their draws exactly, so pictures are the same on every run.
#include <cstdint>

namespace lwhirl {

extern std::uint32_t RandomSeed;

// A draw in [0, 1).
double RandomReal();
// An integer draw in [0, n); 0 for n <= 0.
std::int32_t RandomBelow(std::int32_t n);
// Seeds from the high-resolution clock.
void Randomize();

}  // namespace lwhirl
