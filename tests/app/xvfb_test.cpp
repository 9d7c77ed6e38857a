// lwhirl itself under a virtual X server: a style click, Ctrl+S, an export through Save as,
// File, Close; then the files written and the screenshots. And "lwhirl Saver": the show takes
// the screen, its pictures change, and a key ends the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "codecs/byte_io.h"
#include "codecs/png_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "tools/settings_store.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

bool Found(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

codecs::PngPixels Png(const fs::path& path) {
  codecs::Bytes bytes;
  if (!codecs::LoadFileBytes(path.string(), bytes)) return {};
  return codecs::DecodePng(bytes);
}

// Where the picture `part` lies in `shot` pixel for pixel, or (-1, -1).
std::pair<int, int> Locate(const codecs::PngPixels& shot, const codecs::PngPixels& part) {
  auto same = [&](int sx, int sy, int px, int py) {
    const std::uint8_t* a = shot.Pixel(sx, sy);
    const std::uint8_t* b = part.Pixel(px, py);
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
  };
  for (int y = 0; y + part.Height <= shot.Height; ++y)
    for (int x = 0; x + part.Width <= shot.Width; ++x) {
      bool match = true;
      for (int py = 0; py < part.Height && match; py += 7)
        for (int px = 0; px < part.Width && match; px += 7) match = same(x + px, y + py, px, py);
      if (!match) continue;
      for (int py = 0; py < part.Height && match; ++py)
        for (int px = 0; px < part.Width && match; ++px) match = same(x + px, y + py, px, py);
      if (match) return {x, y};
    }
  return {-1, -1};
}

}  // namespace

TEST(LwhirlUnderX, ClickSaveExportAndClose) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  const fs::path root = fs::temp_directory_path() / ("lwhirl-x-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path home = root / "home", config = root / "config", out = root / "out";
  fs::create_directories(home / "Documents");
  fs::create_directories(out);
  {
    SettingsStore store((config / "Brasswick" / "LetterWhirl.ini").string());
    store.WriteBool("Options", "TipOfDay", false);
  }
  const std::string command = "env HOME='" + home.string() + "' XDG_CONFIG_HOME='" + config.string() +
                              "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24 -br' sh '" XVFB_SESSION "' '" +
                              LWHIRL_EXE "' '" + out.string() + "' > '" + (out / "session.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(out / "session.log") << Read(out / "failure");
  EXPECT_FALSE(fs::exists(out / "failure")) << Read(out / "failure");
  EXPECT_EQ(Read(out / "exit"), "0\n") << Read(out / "program.log");
  for (const char* shot : {"start.png", "style.png", "saveas.png", "end.png"})
    fs::copy_file(out / shot, fs::path(SHOT_DIR) / shot, fs::copy_options::overwrite_existing);

  // The window: 640 x 580 at its first start, centred across the screen.
  std::istringstream geometry(Read(out / "geometry"));
  int x = 0, y = 0, w = 0, h = 0;
  geometry >> x >> y >> w >> h;
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 580);
  EXPECT_EQ(x, (1280 - 640) / 2);

  // The document saved with Ctrl+S under the name typed, and the PNG of Save as.
  const fs::path doc = home / "Documents" / "first.lwh", png = home / "Documents" / "logo.png";
  ASSERT_TRUE(fs::exists(doc));
  TVuzuDO back({0, 0, 10, 10});
  ImageSize size{};
  LoadEffectDocument(back, doc.string(), size);
  EXPECT_EQ(size.width, 400);
  EXPECT_EQ(size.height, 200);
  // The clicked style, "Voucher", with its colours.
  EXPECT_EQ(back.Text, "Voucher");
  EXPECT_EQ(back.BGSurface.Color, gdi::Rgb(165, 243, 231));
  const codecs::PngPixels exported = Png(png);
  ASSERT_EQ(exported.Width, 400);
  ASSERT_EQ(exported.Height, 200);
  EXPECT_EQ(exported.Channels, 3);
  const std::uint8_t* ground = exported.Pixel(200, 28);
  EXPECT_EQ(ground[0], 165);
  EXPECT_EQ(ground[1], 243);
  EXPECT_EQ(ground[2], 231);

  // The window shows exactly the picture it exported, inside the window.
  const codecs::PngPixels end = Png(out / "end.png");
  ASSERT_EQ(end.Width, 1280);
  const auto [px, py] = Locate(end, exported);
  ASSERT_GE(px, 0) << "the exported picture is not on the screen";
  EXPECT_GT(px, x);
  EXPECT_LT(px + 400, x + w);
  EXPECT_GT(py, y);
  EXPECT_LT(py + 200, y + h);
  // At the start it shows the default effect: blue letters on white.
  const codecs::PngPixels start = Png(out / "start.png");
  const std::uint8_t* corner = start.Pixel(px + 2, py + 2);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
  int blue = 0;
  for (int i = 0; i < 400; ++i) {
    const std::uint8_t* p = start.Pixel(px + i, py + 100);
    if (p[2] > 200 && p[0] < 100) ++blue;
  }
  EXPECT_GT(blue, 40);

  // The settings were written at the close.
  SettingsStore settings((config / "Brasswick" / "LetterWhirl.ini").string());
  EXPECT_EQ(settings.ReadInteger("Image", "Width", 0), 400);
  EXPECT_EQ(settings.ReadString("Files", "1", ""), doc.string());
  fs::remove_all(root);
}

TEST(LwhirlUnderX, TheScreenSaverShowsFullScreenUntilAKey) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  const fs::path root = fs::temp_directory_path() / ("lwhirl-saver-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path home = root / "home", config = root / "config", out = root / "out", temp = root / "temp";
  for (const fs::path& folder : {home, config, out, temp}) fs::create_directories(folder);
  const std::string command = "env HOME='" + home.string() + "' XDG_CONFIG_HOME='" + config.string() + "' TMPDIR='" +
                              temp.string() +
                              "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24 -br' sh '" XVFB_SAVER "' '" +
                              LWHIRL_EXE "' '" + out.string() + "' > '" + (out / "session.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(out / "session.log") << Read(out / "failure");
  EXPECT_FALSE(fs::exists(out / "failure")) << Read(out / "failure");
  EXPECT_EQ(Read(out / "exit"), "0\n") << Read(out / "program.log");
  EXPECT_EQ(Read(out / "geometry"), "0 0 1280 800\n");
  for (const char* shot : {"saver1.png", "saver2.png"})
    fs::copy_file(out / shot, fs::path(SHOT_DIR) / shot, fs::copy_options::overwrite_existing);

  // Two pictures of the whole screen, each more than one colour, and not the same.
  const codecs::PngPixels first = Png(out / "saver1.png"), second = Png(out / "saver2.png");
  ASSERT_EQ(first.Width, 1280);
  ASSERT_EQ(second.Height, 800);
  long changed = 0;
  std::set<int> colours;
  for (int y = 0; y < 800; y += 4)
    for (int x = 0; x < 1280; x += 4) {
      const std::uint8_t *a = first.Pixel(x, y), *b = second.Pixel(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++changed;
      colours.insert(a[0] << 16 | a[1] << 8 | a[2]);
    }
  EXPECT_GT(changed, 1280 * 800 / 16 / 20) << "the show did not change its picture";
  EXPECT_GT(colours.size(), 8u);

  // The run's base document went with the program.
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(temp, ec))
    EXPECT_NE(entry.path().filename().string().front(), '~') << entry.path();
  fs::remove_all(root);
}
