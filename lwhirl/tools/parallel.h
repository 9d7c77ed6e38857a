#pragma once
// A small pool of worker threads for the row-parallel stages of the render and the PNG writer.
//
// ParallelFor splits a range into bands and runs them on the workers and the calling thread;
// it returns when every band is done. Stages split their work so that the result does not depend
// on where the bands fall: any thread count gives the same picture. Workers sleep on a
// condition variable between jobs; nothing spins. A ParallelFor called from inside a band runs
// its bands on the calling thread, so nesting never waits for itself.
#include <cstddef>
#include <functional>

namespace lwhirl {

// The number of threads a ParallelFor may use (the caller included), at least 1. Taken at the
// first use from the environment variable LWHIRL_THREADS when it holds a number from 1 to 256,
// else the processors this process may run on (so `taskset -c 3` gives 1).
int ThreadCount();
// Changes the count for every later ParallelFor; values below 1 mean 1, above 256 mean 256.
// Not while a ParallelFor is running.
void SetThreadCount(int count);

// Calls body(begin, end) for consecutive bands covering [0, count), each at least `grain` long
// (except the last), in any order and on any thread. An exception thrown by a band is passed
// on to the caller once all bands have ended; the remaining bands still run. A job of at least
// two grains may be cut finer, down to bands of `finest` (when given), where bands cost nothing
// to set up: more bands than threads even out bands of unequal cost.
void ParallelFor(std::ptrdiff_t count, std::ptrdiff_t grain,
                 const std::function<void(std::ptrdiff_t begin, std::ptrdiff_t end)>& body,
                 std::ptrdiff_t finest = 0);

// A band length for work over lines of `length` pixels each: bands of at least 64K pixels, so
// that small pictures (the window's own) run on the calling thread without waking anyone.
inline std::ptrdiff_t LineGrain(std::ptrdiff_t length, std::ptrdiff_t least = 4) {
  const std::ptrdiff_t lines = 65536 / (length > 0 ? length : 1);
  return lines > least ? lines : least;
}

}  // namespace lwhirl
