#pragma once
// An engine with a style session on a pinned content pack: what a variation draws depends on
// the colour map, the list lengths and the fonts, so tests bring their own.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "styles/style_session.h"
#include "tools/utils.h"

namespace lwhirl::styles::testing {

// Hue across, light at the top and dark at the bottom, as the surface panel's colour map.
inline gdi::Bitmap PinnedColorMap() {
  gdi::Bitmap map(ColorMapWidth, ColorMapHeight);
  for (int y = 0; y < map.Height(); ++y)
    for (int x = 0; x < map.Width(); ++x) map.SetPixel(x, y, HlsColor(x * 255 / 359, 235 - y * 215 / 125, 255));
  return map;
}

inline StyleContent PinnedContent() {
  StyleContent c;
  for (int i = 1; i <= 60; ++i) c.Textures.push_back(":JPG_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  for (int i = 1; i <= 24; ++i) c.Imprints.push_back("*IMPRINT_" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  c.ColorMap = PinnedColorMap();
  auto font = [](const char* name, int charSet, int pitch) {
    gdi::FontFamily f;
    f.name = name;
    f.charSet = static_cast<std::uint8_t>(charSet);
    f.pitchAndFamily = static_cast<std::uint8_t>(pitch);
    return f;
  };
  c.Fonts = {font("Arial", 0, 0x22),           font("Courier New", 0, 0x31), font("DejaVu Sans", 0, 0x22),
             font("Liberation Serif", 0, 0x12), font("Symbol", 2, 0x12),      font("Times New Roman", 0, 0x12)};
  return c;
}

// Renders where the window would and answers the input box from a script.
struct RecordingHooks : StyleHooks {
  TVuzuDO* engine = nullptr;
  gdi::Bitmap picture;
  bool render = false;
  int refreshes = 0, renders = 0;
  std::optional<std::string> answer = std::string("1,5");
  void RefreshPanels() override { ++refreshes; }
  void RecalcAndRender() override {
    ++renders;
    if (!render) return;
    picture = gdi::Bitmap(engine->ImageWidth(), engine->ImageHeight());
    gdi::Canvas canvas(picture);
    engine->RecalcAndRender(canvas, false);
  }
  const gdi::Bitmap* Picture() override { return picture.Empty() ? nullptr : &picture; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
    return answer;
  }
};

// A temporary folder of this test process alone: the generator's base documents have fixed
// names there, and test processes run side by side.
class PrivateTempFolder {
 public:
  PrivateTempFolder() {
    const char* old = std::getenv("TMPDIR");
    if (old) saved_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "lwhirl-styles-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    ::setenv("TMPDIR", dir_.c_str(), 1);
  }
  ~PrivateTempFolder() {
    if (saved_)
      ::setenv("TMPDIR", saved_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

 private:
  std::string dir_;
  std::optional<std::string> saved_;
};

struct StyleFixture {
  explicit StyleFixture(int width = 400, int height = 200)
      : engine({0, 0, width, height}), session(engine, PinnedContent(), &hooks) {
    hooks.engine = &engine;
  }
  TVuzuDO engine;
  RecordingHooks hooks;
  StyleSession session;

  gdi::Bitmap Render() {
    gdi::Bitmap picture(engine.ImageWidth(), engine.ImageHeight());
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
    return picture;
  }
};

}  // namespace lwhirl::styles::testing
