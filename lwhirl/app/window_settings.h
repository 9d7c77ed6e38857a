#pragma once
// The main window's settings: what it reads once at start and writes back at exit, with the
// defaults and the ranges of each value, the folders of the file dialogs, the first-run
// import of an INI file and the wipe asked for by "ResetAllSettings". Everything goes
// through the one settings store, which the other parts of the program share.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/settings_store.h"

namespace lwhirl {

struct WindowGeometry {
  int left = -1;  // -1 centres the window on the screen
  int top = 93;
  int width = 640;
  int height = 580;
  bool maximized = false;
};

struct ImageExtent {
  int width = 400;
  int height = 200;
  friend bool operator==(const ImageExtent&, const ImageExtent&) = default;
};

// What FormDestroy writes besides the geometry.
struct ExitSettings {
  bool shortHelp = true;
  bool tipOfDay = true;
  ImageExtent image;
  int smooth = 2;
  bool profi = false;
  // The colour dialog's custom colours, in order; white entries are not written.
  std::vector<std::uint32_t> customColors;
};

class WindowSettings {
 public:
  explicit WindowSettings(SettingsStore& store) : store_(store) {}
  SettingsStore& Store() { return store_; }

  // Copies every value of `iniPath` into the store when the store has never been written by
  // a window (no Options Height) and the file exists. True when something was imported.
  bool ImportFirstRun(const std::string& iniPath);

  bool ShortHelp() const;
  bool TipOfDay() const;
  // The window's size and place; the default height is the smaller of 580 and the screen's.
  WindowGeometry Geometry(int screenHeight) const;
  // The effect picture's size; a stored width outside 50..1000 becomes 400, a stored height
  // outside 30..700 becomes 200. The defaults apply when nothing is stored.
  ImageExtent ImageSize(ImageExtent defaults) const;
  int DirPreview() const;
  int GenPreview() const;
  bool Profi() const;
  // 0 draft, 1 normal, 2 best; anything else counts as 2.
  int Smooth() const;
  std::vector<std::uint32_t> CustomColors() const;

  // The folders of the open and save dialogs; `fallback` when none was stored.
  std::string OpenDir(const std::string& fallback) const;
  std::string SaveDir(const std::string& fallback) const;
  void SetOpenDir(const std::string& folder);
  void SetSaveDir(const std::string& folder);
  // Marks that a file was saved through the save dialog.
  void MarkSaved();

  // Written at exit. The geometry only while the window is in its normal state; the
  // maximised flag always.
  void WriteGeometry(const WindowGeometry& geometry, bool normalState);
  void WriteExit(const ExitSettings& settings);
  void WriteShortHelp(bool on);

  // When "ResetAllSettings" is set: every setting and the store's file go, and the first-run
  // file beside the program too, so the next start is a first start. True when it wiped.
  bool ResetIfAsked(const std::string& iniPath);

 private:
  SettingsStore& store_;
};

// Custom colours are kept as six hexadecimal digits of the colour value (blue, green, red).
std::string ColorToHex(std::uint32_t color);
std::uint32_t HexToColor(const std::string& text, std::uint32_t fallback);

}  // namespace lwhirl
