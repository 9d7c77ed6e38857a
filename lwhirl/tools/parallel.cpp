#include "tools/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lwhirl {

namespace {

constexpr int kMaxThreads = 256;

int DefaultThreadCount() {
  if (const char* env = std::getenv("LWHIRL_THREADS")) {
    int value = 0;
    const char* end = env + std::strlen(env);
    auto [last, ec] = std::from_chars(env, end, value);
    if (ec == std::errc() && last == end && value >= 1 && value <= kMaxThreads) return value;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::clamp(CPU_COUNT(&set), 1, kMaxThreads);
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

// One job at a time: the bands are handed out by an atomic counter, so a worker that finishes
// early takes the next one.
struct Job {
  const std::function<void(std::ptrdiff_t, std::ptrdiff_t)>* body = nullptr;
  std::ptrdiff_t count = 0, band = 0, bands = 0;
  std::atomic<std::ptrdiff_t> next{0};
  std::ptrdiff_t done = 0;  // bands finished, under the pool's mutex
  std::exception_ptr error;

  // Runs bands until none is left; returns how many this thread ran.
  std::ptrdiff_t RunBands(std::mutex& mutex) {
    std::ptrdiff_t ran = 0;
    for (;;) {
      const std::ptrdiff_t b = next.fetch_add(1, std::memory_order_relaxed);
      if (b >= bands) return ran;
      const std::ptrdiff_t begin = b * band, end = std::min(count, begin + band);
      try {
        (*body)(begin, end);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
      }
      ++ran;
    }
  }
};

thread_local bool insideBand = false;

class Pool {
 public:
  ~Pool() { Resize(1); }

  int Count() {
    std::call_once(init_, [this] { wanted_ = DefaultThreadCount(); });
    return wanted_;
  }
  void SetCount(int count) {
    Count();
    wanted_ = std::clamp(count, 1, kMaxThreads);
  }

  void Run(std::ptrdiff_t count, std::ptrdiff_t grain, const std::function<void(std::ptrdiff_t, std::ptrdiff_t)>& body,
           std::ptrdiff_t finest) {
    if (count <= 0) return;
    grain = std::max<std::ptrdiff_t>(grain, 1);
    finest = finest > 0 ? std::min(finest, grain) : grain;
    const int threads = Count();
    // Few bands more than threads even out bands of unequal cost.
    const std::ptrdiff_t most = threads == 1 || insideBand ? 1 : static_cast<std::ptrdiff_t>(threads) * 4;
    const std::ptrdiff_t bands = count < 2 * grain ? 1 : std::clamp<std::ptrdiff_t>(count / finest, 1, most);
    if (bands == 1) {
      body(0, count);
      return;
    }
    std::unique_lock serial(runMutex_);  // one job at a time from any number of callers
    Resize(threads);
    Job job;
    job.body = &body;
    job.count = count;
    job.band = (count + bands - 1) / bands;
    job.bands = (count + job.band - 1) / job.band;
    {
      std::lock_guard lock(mutex_);
      job_ = &job;
      ++generation_;
    }
    // Only as many workers are woken as there are bands besides the caller's first: waking
    // the others would cost them a switch in and out for nothing.
    const std::size_t helpers = std::min(workers_.size(), static_cast<std::size_t>(job.bands - 1));
    if (helpers == workers_.size())
      wake_.notify_all();
    else
      for (std::size_t i = 0; i < helpers; ++i) wake_.notify_one();
    insideBand = true;
    std::ptrdiff_t ran = job.RunBands(mutex_);
    insideBand = false;
    {
      std::unique_lock lock(mutex_);
      // Every band is taken: workers that wake from now on find no job and sleep again, so only
      // those already at work are waited for.
      job_ = nullptr;
      job.done += ran;
      finished_.wait(lock, [&] { return job.done == job.bands && busy_ == 0; });
    }
    if (job.error) std::rethrow_exception(job.error);
  }

 private:
  // Starts or stops workers so that workers + the caller make `threads`.
  void Resize(int threads) {
    const std::size_t want = static_cast<std::size_t>(threads - 1);
    if (workers_.size() == want) return;
    if (workers_.size() > want) {
      {
        std::lock_guard lock(mutex_);
        stopAbove_ = want;
        ++generation_;
      }
      wake_.notify_all();
      for (std::size_t i = want; i < workers_.size(); ++i) workers_[i].join();
      workers_.resize(want);
      std::lock_guard lock(mutex_);
      stopAbove_ = SIZE_MAX;
      return;
    }
    for (std::size_t i = workers_.size(); i < want; ++i) workers_.emplace_back([this, i] { Work(i); });
  }

  void Work(std::size_t index) {
    insideBand = true;
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return generation_ != seen; });
      seen = generation_;
      if (index >= stopAbove_) return;
      Job* job = job_;
      if (!job) continue;
      ++busy_;
      lock.unlock();
      std::ptrdiff_t ran = job->RunBands(mutex_);
      lock.lock();
      job->done += ran;
      --busy_;
      if (job->done == job->bands && busy_ == 0) finished_.notify_all();
    }
  }

  std::once_flag init_;
  std::atomic<int> wanted_{1};
  std::mutex runMutex_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> workers_;
  Job* job_ = nullptr;
  std::uint64_t generation_ = 0;
  int busy_ = 0;
  std::size_t stopAbove_ = SIZE_MAX;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

int ThreadCount() { return ThePool().Count(); }

void SetThreadCount(int count) { ThePool().SetCount(count); }

void ParallelFor(std::ptrdiff_t count, std::ptrdiff_t grain,
                 const std::function<void(std::ptrdiff_t, std::ptrdiff_t)>& body, std::ptrdiff_t finest) {
  ThePool().Run(count, grain, body, finest);
}

}  // namespace lwhirl
