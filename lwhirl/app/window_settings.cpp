/*
 * Turns the main window's typed settings into named values of the shared store and back. Reading
 * supplies a default for a missing value and also corrects the picture size, the smoothing level
 * and the number of custom colours when they are out of range; writing stores what it is given.
 * The import has to come before the reads, which see only the store, and the reset after the exit
 * writes, which would otherwise fill the store again.
 */
#include "app/window_settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kImage = "Image";
constexpr const char* kColors = "CustomColors";
constexpr int kCustomColorCount = 16;

// Strips blanks and tabs from both ends. The carriage return matters only at the back: the INI
// file is read in binary mode, so lines ending in CR LF keep their CR after getline.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ColorToHex(std::uint32_t color) {
  char text[8];
  // Six digits and the terminating zero fit the eight bytes because the mask drops the top byte;
  // 0xFF becomes "0000FF".
  std::snprintf(text, sizeof text, "%06X", color & 0xFFFFFFu);
  return text;
}

std::uint32_t HexToColor(const std::string& text, std::uint32_t fallback) {
  // The mask covers the fallback as well, so the top byte of the result is zero in either case.
  return static_cast<std::uint32_t>(HexToInt(text, static_cast<std::int32_t>(fallback))) & 0xFFFFFFu;
}

// A plain INI file as other programs write it: "[section]" lines and "name=value" lines,
// values taken as they stand (no escapes).
bool WindowSettings::ImportFirstRun(const std::string& iniPath) {
  // Height serves as the mark of a store already in use. An imported file that holds an Options
  // Height sets the mark itself.
  if (store_.ValueExists(kOptions, "Height")) return false;
  std::ifstream in(iniPath, std::ios::binary);
  if (!in) return false;
  store_.BeginUpdate();
  std::string section, line;
  bool imported = false;
  while (std::getline(in, line)) {
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';') continue;
    // A lone "[" fails the test on the last character, so the text has at least two characters and
    // size() - 2 cannot wrap. "[ Image ]" gives "Image".
    if (text.front() == '[' && text.back() == ']') {
      section = std::string(Trim(text.substr(1, text.size() - 2)));
      continue;
    }
    std::size_t equals = text.find('=');
    // Lines ahead of the first section header and lines without "=" are skipped.
    if (section.empty() || equals == std::string_view::npos) continue;
    std::string name(Trim(text.substr(0, equals)));
    if (name.empty()) continue;
    // Only the first "=" splits the line: "OpenDir = a=b" stores "a=b" under OpenDir. An empty
    // value is stored too.
    store_.WriteString(section, name, std::string(Trim(text.substr(equals + 1))));
    imported = true;
  }
  store_.EndUpdate();
  return imported;
}

bool WindowSettings::ShortHelp() const { return store_.ReadBool(kOptions, "ShortHelp", true); }
bool WindowSettings::TipOfDay() const { return store_.ReadBool(kOptions, "TipOfDay", true); }

WindowGeometry WindowSettings::Geometry(int screenHeight) const {
  WindowGeometry g;
  g.width = store_.ReadInteger(kOptions, "Width", 640);
  g.height = store_.ReadInteger(kOptions, "Height", std::min(580, screenHeight));
  g.top = store_.ReadInteger(kOptions, "Top", 93);
  g.left = store_.ReadInteger(kOptions, "Left", -1);
  g.maximized = store_.ReadBool(kOptions, "maximized", false);
  return g;
}

ImageExtent WindowSettings::ImageSize(ImageExtent defaults) const {
  ImageExtent size;
  size.width = store_.ReadInteger(kImage, "Width", defaults.width);
  size.height = store_.ReadInteger(kImage, "Height", defaults.height);
  // Checked after the default is filled in, so an unsuitable default is replaced as well: 1200
  // becomes 400, while 50 and 1000 stay.
  if (size.width < 50 || size.width > 1000) size.width = 400;
  if (size.height < 30 || size.height > 700) size.height = 200;
  return size;
}

int WindowSettings::DirPreview() const { return store_.ReadInteger(kOptions, "DirPreview", 2); }
int WindowSettings::GenPreview() const { return store_.ReadInteger(kOptions, "GenPreview", 2); }
bool WindowSettings::Profi() const { return store_.ReadBool(kOptions, "Profi", false); }

int WindowSettings::Smooth() const {
  int level = store_.ReadInteger(kOptions, "Smooth", 2);
  return level == 0 || level == 1 ? level : 2;
}

std::vector<std::uint32_t> WindowSettings::CustomColors() const {
  std::vector<std::uint32_t> colors(kCustomColorCount, 0xFFFFFFu);
  // A stored count of 20 is cut to 16 and -3 becomes 0, which keeps the loop inside the vector.
  // Entries past the count, or missing from the store, stay white.
  int count = std::clamp(store_.ReadInteger(kColors, "Count", 0), 0, kCustomColorCount);
  for (int n = 0; n < count; ++n) colors[n] = HexToColor(store_.ReadString(kColors, std::to_string(n), "FFFFFF"), 0xFFFFFFu);
  return colors;
}

std::string WindowSettings::OpenDir(const std::string& fallback) const {
  return store_.ReadString(kOptions, "OpenDir", fallback);
}
std::string WindowSettings::SaveDir(const std::string& fallback) const {
  return store_.ReadString(kOptions, "SaveDir", fallback);
}
void WindowSettings::SetOpenDir(const std::string& folder) { store_.WriteString(kOptions, "OpenDir", folder); }
void WindowSettings::SetSaveDir(const std::string& folder) { store_.WriteString(kOptions, "SaveDir", folder); }
void WindowSettings::MarkSaved() { store_.WriteInteger("Uninstall", "LwhSaved", 1); }

void WindowSettings::WriteGeometry(const WindowGeometry& g, bool normalState) {
  store_.BeginUpdate();
  // Outside the normal state the stored size and place are left alone, so the last normal ones
  // survive for the next start.
  if (normalState) {
    store_.WriteInteger(kOptions, "Width", g.width);
    store_.WriteInteger(kOptions, "Height", g.height);
    store_.WriteInteger(kOptions, "Left", g.left);
    store_.WriteInteger(kOptions, "Top", g.top);
  }
  store_.WriteBool(kOptions, "maximized", g.maximized);
  store_.EndUpdate();
}

void WindowSettings::WriteShortHelp(bool on) { store_.WriteBool(kOptions, "ShortHelp", on); }

void WindowSettings::WriteExit(const ExitSettings& s) {
  store_.BeginUpdate();
  store_.WriteBool(kOptions, "ShortHelp", s.shortHelp);
  store_.WriteBool(kOptions, "TipOfDay", s.tipOfDay);
  // A white colour is not written, so a colour stored earlier under that number stays.
  for (std::size_t n = 0; n < s.customColors.size(); ++n)
    if ((s.customColors[n] & 0xFFFFFFu) != 0xFFFFFFu)
      store_.WriteString(kColors, std::to_string(n), ColorToHex(s.customColors[n]));
  // Counts the white entries too, so the numbers keep their places: with red, white and blue, 0
  // and 2 are written and the count is 3.
  store_.WriteInteger(kColors, "Count", static_cast<int>(s.customColors.size()));
  store_.WriteInteger(kImage, "Width", s.image.width);
  store_.WriteInteger(kImage, "Height", s.image.height);
  store_.WriteInteger(kOptions, "Smooth", s.smooth);
  store_.WriteBool(kOptions, "Profi", s.profi);
  store_.EndUpdate();
}

bool WindowSettings::ResetIfAsked(const std::string& iniPath) {
  if (!store_.ReadBool(kOptions, "ResetAllSettings", false)) return false;
  store_.DeleteAll();
  std::error_code ec;
  // The INI file must go as well, or ImportFirstRun would bring its values back into the emptied
  // store. With the error code, a missing file throws nothing, and the result is true either way.
  std::filesystem::remove(iniPath, ec);
  return true;
}

}  // namespace lwhirl
