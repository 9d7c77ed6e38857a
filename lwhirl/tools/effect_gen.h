#pragma once
// The effect generator's settings as its dialog keeps them between runs (section Options):
// which of the twelve groups vary, saving into a folder, thumbnails and their size, full
// screen and the least delay between two effects.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "tools/settings_store.h"

namespace lwhirl {

constexpr int GeneratorGroupCount = 12;
// The settings of the twelve check boxes, in the order of the generator flags.
extern const std::array<const char*, GeneratorGroupCount> GeneratorGroupSettings;

struct GeneratorSettings {
  std::array<bool, GeneratorGroupCount> vary{true, true, true, true, true, true, true, true, true, true, true, true};
  bool details = false;
  bool autoSave = false;
  std::string autoSaveDir;
  bool preview = true;
  int genPreview = 2;  // 1 large, 2 medium, 3 small
  bool fullMode = false;
  bool isPause = false;
  int demoPause = 1500;  // milliseconds

  // The generator flags: "1" for each group that varies, "0" for the others.
  std::string Flags() const;
  bool AnyVaried() const;
  // The least time between two effects of a run: the delay when it is switched on, else 0.
  int PauseMs() const { return isPause ? demoPause : 0; }
};

// The folder proposed for saving the effects: "LetterWhirl" in the documents folder, or in
// `programFolder` when there is no documents folder.
std::string DefaultAutoSaveDir(const std::string& programFolder);

// Every value with its default; a GenPreview outside 1..3 counts as 2, a negative DemoPause
// as the default.
GeneratorSettings ReadGeneratorSettings(const SettingsStore& store, const std::string& programFolder);
// Writes every value in the dialog's order, DemoPause last from the delay's text. A text that
// is no delay leaves DemoPause as it was and gives false; everything before it is written.
bool WriteGeneratorSettings(SettingsStore& store, const GeneratorSettings& settings, const std::string& delayText);

// The delay field's text of a delay: seconds with one decimal, without a trailing ".0"
// (1500 gives "1.5", 2000 gives "2").
std::string FormatDelay(int milliseconds);
// The delay of a field's text in whole milliseconds (a decimal number of seconds with a point,
// rounded); nothing for a text that is not a number from 0 to 2147483 seconds.
std::optional<int> ParseDelay(const std::string& text);

}  // namespace lwhirl
