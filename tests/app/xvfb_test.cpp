// lwhirl itself under a virtual X server: a style click, Ctrl+S, an export through Save as,
// File, Close; then the files written and the screenshots. And a walk through the effect
// pages, each changed once, its screenshot showing the effect the engine renders for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codecs/byte_io.h"
#include "codecs/png_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "gdi/canvas.h"
#include "styles/presets.h"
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

// A picture of the engine as a screenshot holds it.
codecs::PngPixels Pixels(const gdi::Bitmap& picture) {
  codecs::PngPixels p;
  p.Width = picture.Width();
  p.Height = picture.Height();
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const gdi::ColorRef c = picture.GetPixel(x, y);
      p.Data.insert(p.Data.end(), {static_cast<std::uint8_t>(gdi::RValue(c)), static_cast<std::uint8_t>(gdi::GValue(c)),
                                   static_cast<std::uint8_t>(gdi::BValue(c))});
    }
  return p;
}

// A run of lwhirl under Xvfb with a session script; its settings, home and results in a
// folder of its own.
struct XSession {
  fs::path root, home, config, out;
  explicit XSession(const std::string& name) {
    root = fs::temp_directory_path() / ("lwhirl-x-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    home = root / "home", config = root / "config", out = root / "out";
    fs::create_directories(home / "Documents");
    fs::create_directories(out);
  }
  ~XSession() { fs::remove_all(root); }
  SettingsStore Settings() const { return SettingsStore((config / "Brasswick" / "LetterWhirl.ini").string()); }
  int Run(const char* script) const {
    const std::string command = "env HOME='" + home.string() + "' XDG_CONFIG_HOME='" + config.string() +
                                "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24 -br' sh '" + script + "' '" +
                                LWHIRL_EXE "' '" + out.string() + "' > '" + (out / "session.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
};

}  // namespace

TEST(LwhirlUnderX, EachEffectPageChangesThePicture) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  XSession x("pages");
  {
    SettingsStore store = x.Settings();
    store.WriteBool("Options", "TipOfDay", false);
    store.WriteBool("Options", "ShortHelp", false);
    store.WriteBool("Options", "Profi", true);
  }
  ASSERT_EQ(x.Run(PAGES_SESSION), 0) << Read(x.out / "session.log") << Read(x.out / "failure");
  ASSERT_TRUE(fs::exists(x.out / "done")) << Read(x.out / "session.log");
  for (const char* shot : {"deform.png", "outline.png", "bevel.png", "shadow.png", "frame.png"})
    fs::copy_file(x.out / shot, fs::path(SHOT_DIR) / ("page-" + std::string(shot)), fs::copy_options::overwrite_existing);

  // What each page's change gives, rendered here as the window renders it.
  TVuzuDO e({0, 0, 400, 200});
  styles::StyleSession session(e);
  session.Boxes.ShowEngine(e);
  auto render = [&] {
    gdi::Bitmap picture(400, 200);
    gdi::Canvas canvas(picture);
    e.RecalcAndRender(canvas, false);
    return Pixels(picture);
  };
  render();
  styles::ApplyGuidePreset(session, 1, false);
  const codecs::PngPixels deformed = render();
  styles::ApplyOutlinePreset(session, 0);
  styles::ApplyOutlinePreset(session, styles::OutlinePresetCount - 1);
  const codecs::PngPixels eroded = render();
  styles::ApplyBevelPreset(session, 4);
  const codecs::PngPixels bevelled = render();
  session.ActivePage = styles::Page::Shadow;
  styles::ApplyShadowPreset(session, 3);
  const codecs::PngPixels shadowed = render();
  session.ActivePage = styles::Page::Frame;
  styles::ApplyFramePreset(session, 1);
  const codecs::PngPixels framed = render();

  // The Deform page's preset bends the text (seen once the page's guide lines are gone), and
  // the page shows the new top line dotted over it.
  const auto [px, py] = Locate(Png(x.out / "outline-before.png"), deformed);
  ASSERT_GE(px, 0) << "the bent text is not on the screen";
  const codecs::PngPixels deform = Png(x.out / "deform.png");
  int dots = 0, samples = 0;
  for (int i = 20; i <= 356; i += 8, ++samples) {
    // The top line runs from (12, 82) to (388, 12); a pixel next to the sample may hold it.
    const int lx = 12 + i, ly = 82 - (70 * i + 188) / 376;
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy) {
      const std::uint8_t* p = deform.Pixel(px + lx, py + ly + dy);
      found = (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
    }
    dots += found;
  }
  EXPECT_GT(dots, samples * 9 / 10);
  const std::pair<const char*, const codecs::PngPixels*> pages[] = {
      {"outline.png", &eroded}, {"bevel.png", &bevelled}, {"shadow.png", &shadowed}, {"frame.png", &framed}};
  for (auto [shot, expected] : pages)
    EXPECT_EQ(Locate(Png(x.out / shot), *expected), std::make_pair(px, py)) << shot << " does not show its change";
}

TEST(LwhirlUnderX, ClickSaveExportAndClose) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  XSession session("style");
  const fs::path &home = session.home, &config = session.config, &out = session.out;
  session.Settings().WriteBool("Options", "TipOfDay", false);
  ASSERT_EQ(session.Run(XVFB_SESSION), 0) << Read(out / "session.log") << Read(out / "failure");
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
}
