/*
 * Makes one image per call of Next and reports its number and time through the hooks. Begin must
 * come first: it fixes the run number that goes into each variation's flags, the save prefix and
 * the starting memory figures. Next then sets the start tick from which WaitLeft counts.
 */
#include "styles/generator_run.h"

#include <algorithm>

#include "tools/edit_texts.h"
#include "tools/host.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

constexpr int kAttempts = 5;

}  // namespace

std::string ImageStatusText(int image, std::uint32_t milliseconds) {
  return texts::Format(texts::kImageTime, image, milliseconds / 1000.0);
}

std::uint32_t PauseLeft(std::uint32_t pauseMs, std::uint32_t started, std::uint32_t now) {
  // Unsigned subtraction survives the wrap: started 0xFFFFFFF0 and now 0x10 give 32 passed, so 468
  // of 500 are left.
  const std::uint32_t passed = now - started;
  return passed < pauseMs ? pauseMs - passed : 0;
}

GeneratorRun::GeneratorRun(RandomEffects& effects, StyleSession& session, GeneratorRunOptions options,
                           GeneratorRunHooks& hooks)
    : effects_(effects), session_(session), options_(std::move(options)), hooks_(hooks) {}

void GeneratorRun::Begin() {
  effects_.StartRun(session_);
  run_ = effects_.RunCounter;
  if (!options_.saveFolder.empty()) prefix_ = GeneratorSavePrefix(options_.saveFolder);
  memoryAtStart_ = FreeMemory();
  resourcesAtStart_ = FreeResources(0);
}

void GeneratorRun::Next() {
  ++images_;
  hooks_.SetStatus(0, std::to_string(images_));
  CurrentHost().ProcessMessages();
  // Taken after the pending messages, so their time does not count as the image's.
  started_ = CurrentHost().TickCount();
  // A variation the picture cannot show is passed over for another, a few times at most.
  bool shown = false;
  for (int attempt = 0; attempt < kAttempts && !shown; ++attempt) {
    const std::optional<Variation> made = effects_.Generate(session_, "~" + std::to_string(run_) + "~" + options_.flags);
    // No variation at all also ends the attempts and counts as shown. After five misses the status
    // is still written, but nothing is saved.
    shown = !made || made->shown;
  }
  std::string status = ImageStatusText(images_, CurrentHost().TickCount() - started_);
  if (options_.diagnostic) {
    const int memory = FreeMemory(), resources = FreeResources(0);
    status += texts::Format(texts::kDiagnostic, resources, resourcesAtStart_ - resources, memory, memoryAtStart_ - memory);
  }
  hooks_.SetStatus(1, status);
  if (!prefix_.empty() && shown) hooks_.SaveAs(GeneratorSaveName(prefix_, images_));
}

std::uint32_t GeneratorRun::WaitLeft() const {
  return PauseLeft(std::max(options_.pauseMs, LeastImageMs), started_, CurrentHost().TickCount());
}

}  // namespace lwhirl::styles
