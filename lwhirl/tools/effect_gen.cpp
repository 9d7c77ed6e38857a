/*
 * Loads and saves the effect generator's options through a SettingsStore and converts the delay
 * between milliseconds and the text of its field. Reading replaces numbers out of range with
 * defaults, so later code can rely on them. Writing takes the delay as text and parses it with
 * ParseDelay, the counterpart of FormatDelay.
 */
#include "tools/effect_gen.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/user_dirs.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr const char* kOptions = "Options";
constexpr int kDefaultPause = 1500;
// The longest delay gives 2147483000 ms, which still fits a 32-bit int (at most 2147483647).
constexpr double kLongestDelaySeconds = 2147483.0;

}  // namespace

// The position in this list is the index into GeneratorSettings::vary, and the strings are the
// keys in the store: a reordered list would assign saved values to other groups.
const std::array<const char*, GeneratorGroupCount> GeneratorGroupSettings = {
    "FX_tc", "FX_tt", "FX_bc", "FX_bt", "FX_td", "FX_tl", "FX_fo", "FX_d", "FX_o", "FX_b", "FX_s", "FX_f"};

std::string GeneratorSettings::Flags() const {
  std::string flags;
  for (bool on : vary) flags += on ? '1' : '0';
  return flags;
}

bool GeneratorSettings::AnyVaried() const {
  for (bool on : vary)
    if (on) return true;
  return false;
}

std::string DefaultAutoSaveDir(const std::string& programFolder) {
  std::string folder = DocumentsFolder();
  if (folder.empty()) folder = programFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "LetterWhirl";
}

GeneratorSettings ReadGeneratorSettings(const SettingsStore& store, const std::string& programFolder) {
  GeneratorSettings s;
  s.details = store.ReadBool(kOptions, "Details", false);
  for (int i = 0; i < GeneratorGroupCount; ++i) s.vary[i] = store.ReadBool(kOptions, GeneratorGroupSettings[i], true);
  s.autoSave = store.ReadBool(kOptions, "AutoSave", false);
  s.autoSaveDir = store.ReadString(kOptions, "AutoSaveDir", DefaultAutoSaveDir(programFolder));
  s.preview = store.ReadBool(kOptions, "Preview", true);
  s.genPreview = store.ReadInteger(kOptions, "GenPreview", 2);
  if (s.genPreview < 1 || s.genPreview > 3) s.genPreview = 2;
  s.fullMode = store.ReadBool(kOptions, "FullMode", false);
  s.isPause = store.ReadBool(kOptions, "IsPause", false);
  s.demoPause = store.ReadInteger(kOptions, "DemoPause", kDefaultPause);
  if (s.demoPause < 0) s.demoPause = kDefaultPause;
  return s;
}

bool WriteGeneratorSettings(SettingsStore& store, const GeneratorSettings& s, const std::string& delayText) {
  store.BeginUpdate();
  // The destructor pairs EndUpdate with BeginUpdate on every way out, including the early return
  // for a bad delay and an exception from a write.
  struct End {
    SettingsStore& store;
    ~End() { store.EndUpdate(); }
  } end{store};
  store.WriteBool(kOptions, "Details", s.details);
  for (int i = 0; i < GeneratorGroupCount; ++i) store.WriteBool(kOptions, GeneratorGroupSettings[i], s.vary[i]);
  store.WriteBool(kOptions, "AutoSave", s.autoSave);
  store.WriteString(kOptions, "AutoSaveDir", s.autoSaveDir);
  store.WriteBool(kOptions, "Preview", s.preview);
  store.WriteInteger(kOptions, "GenPreview", s.genPreview);
  store.WriteBool(kOptions, "FullMode", s.fullMode);
  store.WriteBool(kOptions, "IsPause", s.isPause);
  const std::optional<int> pause = ParseDelay(delayText);
  if (!pause) return false;
  store.WriteInteger(kOptions, "DemoPause", *pause);
  return true;
}

std::string FormatDelay(int milliseconds) {
  char text[32];
  // One decimal is all that survives: 1540 ms becomes "1.5", which ParseDelay reads back as 1500.
  std::snprintf(text, sizeof text, "%.1f", milliseconds / 1000.0);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::optional<int> ParseDelay(const std::string& text) {
  std::size_t from = 0, to = text.size();
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  if (from == to) return std::nullopt;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, seconds, std::chars_format::fixed);
  // The number must fill the whole trimmed text, so "1.5s" fails because parsing stops at the "s".
  // The negated comparison also turns away NaN, which from_chars accepts as input and which a
  // plain "seconds < 0" would let through.
  if (error != std::errc() || end != text.data() + to || !(seconds >= 0) || seconds > kLongestDelaySeconds)
    return std::nullopt;
  return Round(seconds * 1000.0);
}

}  // namespace lwhirl
