#pragma once
// One run of the effect generator: the run's base effect and save names, then image after
// image, each counted, made from the run's flags, timed, shown in the status bar and saved when
// a folder was chosen, with the least pause between two images. The window decides when the
// next image is due (WaitLeft) and when the run ends (a key or a mouse button).
#include <cstdint>
#include <string>

#include "styles/random_effects.h"
#include "styles/style_session.h"

namespace lwhirl::styles {

// The least time an image stays, whatever the pause: a render takes a few milliseconds, and a
// show without a pause would flicker by faster than anyone can look (and fill the history).
constexpr std::uint32_t LeastImageMs = 500;

struct GeneratorRunOptions {
  std::string flags = AllGroups;
  std::string saveFolder;     // empty: the images are not saved
  std::uint32_t pauseMs = 0;  // the least time from the start of one image to the next
  bool diagnostic = false;    // the status line adds the free memory and its loss
};

// What a run asks of the window around it.
class GeneratorRunHooks {
 public:
  virtual ~GeneratorRunHooks() = default;
  // Status bar panel 0 or 1.
  virtual void SetStatus(int panel, const std::string& text) = 0;
  // The Save command under a new document name: the effect and its picture are written there.
  virtual void SaveAs(const std::string& path) = 0;
};

class GeneratorRun {
 public:
  GeneratorRun(RandomEffects& effects, StyleSession& session, GeneratorRunOptions options, GeneratorRunHooks& hooks);

  // The run counter grows and the current effect is saved as the run's base document; with a
  // save folder the folder is made and the first free "FX" prefix taken. Errors are thrown.
  void Begin();
  // The next image: its number in panel 0, pending messages let run, the variation made (a
  // variation the picture cannot show is replaced by another), its time in panel 1, then
  // saved as prefix and five digits. Errors are thrown.
  void Next();
  // Milliseconds until the next image is due (0: now), by the host's clock: the pause, at
  // least LeastImageMs, from the start of the latest image.
  std::uint32_t WaitLeft() const;

  int Images() const { return images_; }
  int Run() const { return run_; }
  const std::string& SavePrefix() const { return prefix_; }
  const GeneratorRunOptions& Options() const { return options_; }

 private:
  RandomEffects& effects_;
  StyleSession& session_;
  GeneratorRunOptions options_;
  GeneratorRunHooks& hooks_;
  int run_ = 0;
  int images_ = 0;
  std::uint32_t started_ = 0;
  std::string prefix_;
  int memoryAtStart_ = 0;
  int resourcesAtStart_ = 0;
};

// "Image %d,  Time %.2f sec".
std::string ImageStatusText(int image, std::uint32_t milliseconds);
// The time left of a pause begun at `started` (tick counts wrap around).
std::uint32_t PauseLeft(std::uint32_t pauseMs, std::uint32_t started, std::uint32_t now);

}  // namespace lwhirl::styles
