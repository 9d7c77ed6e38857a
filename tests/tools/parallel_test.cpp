/*
 * Runs ParallelFor with several thread counts, grains and nested loops, and counts what the bodies
 * did. A body receives a half-open band [b, e) and may run at the same time as others, so the
 * counters are atomic. The thread count is shared by the whole process, which is why the fixture
 * puts it back after each test.
 */
#include "tools/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "base/error.h"

using namespace lwhirl;

namespace {

class Pool : public testing::Test {
 protected:
  void TearDown() override { SetThreadCount(saved_); }
  // Initialised when the fixture is built, before the test body changes the count.
  int saved_ = ThreadCount();
};

}  // namespace

TEST_F(Pool, EveryIndexRunsOnceOnAnyThreadCount) {
  struct Case {
    int threads;
    std::ptrdiff_t count, grain;
  };
  for (Case c : {Case{1, 100, 1}, Case{2, 1, 1}, Case{3, 1000, 7}, Case{7, 10, 1}, Case{7, 5000, 4096},
                 Case{16, 999, 1}}) {
    SetThreadCount(c.threads);
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.count));
    ParallelFor(c.count, c.grain, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
      EXPECT_LT(b, e);
      for (std::ptrdiff_t i = b; i < e; ++i) seen[static_cast<std::size_t>(i)]++;
    });
    // Exactly 1 catches both a gap and an overlap between bands.
    for (std::ptrdiff_t i = 0; i < c.count; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], 1) << c.threads << " " << i;
  }
  ParallelFor(0, 1, [](std::ptrdiff_t, std::ptrdiff_t) { FAIL() << "nothing to run"; });
}

TEST_F(Pool, NestedLoopsAndErrorsComeBackToTheCaller) {
  SetThreadCount(4);
  std::atomic<int> inner{0};
  ParallelFor(8, 1, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
    for (std::ptrdiff_t i = b; i < e; ++i)
      ParallelFor(10, 1, [&](std::ptrdiff_t ib, std::ptrdiff_t ie) { inner += static_cast<int>(ie - ib); });
  });
  // 8 outer indices with 10 inner ones each; the count is complete as soon as the outer call
  // returns.
  EXPECT_EQ(inner, 80);
  std::atomic<int> ran{0};
  EXPECT_THROW(ParallelFor(40, 1,
                           [&](std::ptrdiff_t b, std::ptrdiff_t e) {
                             ++ran;
                             // However the range is cut, index 10 lies in exactly one band, so
                             // exactly one body can throw.
                             if (b <= 10 && 10 < e) throw Error("band failed");
                           }),
               Error);
  // How many other bands run besides the failing one is left open, so no exact count is expected.
  EXPECT_GE(ran, 1);
  // The pool is still usable after an error, with another count.
  SetThreadCount(2);
  std::atomic<int> sum{0};
  ParallelFor(100, 1, [&](std::ptrdiff_t b, std::ptrdiff_t e) { sum += static_cast<int>(e - b); });
  EXPECT_EQ(sum, 100);
}
