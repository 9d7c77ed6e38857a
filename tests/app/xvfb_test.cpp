// lwhirl itself under a virtual X server: a style click, Ctrl+S, an export through Save as,
// File, Close; the editing of the guide lines on the picture and a print into a PDF file; then
// the files written and the screenshots. A walk through the effect pages, each changed once, its
// screenshot showing the effect the engine renders for it; a text typed and a colour clicked on
// the Text and Surface pages, shown and saved. And "lwhirl Saver": the show takes the screen, its
// pictures change, and a key ends the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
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

// The folders of one run: a home with its Documents folder, the settings (no tip of the day
// over the window) and the results.
struct RunFolders {
  explicit RunFolders(const std::string& name)
      : root(fs::temp_directory_path() / (name + std::to_string(::getpid()))),
        home(root / "home"),
        config(root / "config"),
        out(root / "out") {
    fs::remove_all(root);
    fs::create_directories(home / "Documents");
    fs::create_directories(out);
    SettingsStore store((config / "Brasswick" / "LetterWhirl.ini").string());
    store.WriteBool("Options", "TipOfDay", false);
  }
  fs::path root, home, config, out;
};

// Runs a session script of lwhirl under Xvfb in the run's folders.
int RunSession(const RunFolders& run, const char* script) {
  const std::string command = "env HOME='" + run.home.string() + "' XDG_CONFIG_HOME='" + run.config.string() +
                              "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24 -br' sh '" + script + "' '" +
                              LWHIRL_EXE "' '" + run.out.string() + "' > '" + (run.out / "session.log").string() + "' 2>&1";
  return std::system(command.c_str());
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

}  // namespace

TEST(LwhirlUnderX, EachEffectPageChangesThePicture) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  const RunFolders run("lwhirl-x3-");
  {
    SettingsStore store((run.config / "Brasswick" / "LetterWhirl.ini").string());
    store.WriteBool("Options", "ShortHelp", false);
    store.WriteBool("Options", "Profi", true);
  }
  ASSERT_EQ(RunSession(run, PAGES_SESSION), 0) << Read(run.out / "session.log") << Read(run.out / "failure");
  ASSERT_TRUE(fs::exists(run.out / "done")) << Read(run.out / "session.log");
  for (const char* shot : {"deform.png", "outline.png", "bevel.png", "shadow.png", "frame.png"})
    fs::copy_file(run.out / shot, fs::path(SHOT_DIR) / ("page-" + std::string(shot)), fs::copy_options::overwrite_existing);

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
  const auto [px, py] = Locate(Png(run.out / "outline-before.png"), deformed);
  ASSERT_GE(px, 0) << "the bent text is not on the screen";
  const codecs::PngPixels deform = Png(run.out / "deform.png");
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
    EXPECT_EQ(Locate(Png(run.out / shot), *expected), std::make_pair(px, py)) << shot << " does not show its change";
  fs::remove_all(run.root);
}

TEST(LwhirlUnderX, ClickSaveExportAndClose) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  const RunFolders run("lwhirl-x-");
  const fs::path &root = run.root, &home = run.home, &config = run.config, &out = run.out;
  ASSERT_EQ(RunSession(run, XVFB_SESSION), 0) << Read(out / "session.log") << Read(out / "failure");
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

namespace {

// Waits up to `seconds` for `done`.
bool WaitFor(const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (done()) return true;
    ::usleep(50000);
  }
  return done();
}

// A virtual X server of the test's own: xvfb-run -a finds a free display, so that other runs
// on the machine keep theirs. It ends with the test, when the folder goes, or after five
// minutes, so that not even a killed test leaves it behind.
class VirtualScreen {
 public:
  explicit VirtualScreen(const fs::path& folder) : stop_(folder / "stop") {
    const fs::path display = folder / "display";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x800x24 -br' sh -c 'echo \"$DISPLAY $XAUTHORITY\" > \"" +
                                display.string() + "\"; i=0; while [ ! -e \"" + stop_.string() + "\" ] && [ -d \"" +
                                folder.string() + "\" ] && [ $i -lt 3000 ]; do sleep 0.1; i=$((i + 1)); done' > /dev/null 2>&1 &";
    std::system(command.c_str());
    for (int i = 0; i < 200 && display_.empty(); ++i) {
      ::usleep(50000);
      std::istringstream(Read(display)) >> display_ >> authority_;
    }
  }
  ~VirtualScreen() {
    std::error_code ignored;
    if (fs::exists(stop_.parent_path(), ignored)) std::ofstream(stop_).put('\n');
  }
  bool Up() const { return !display_.empty(); }
  int Run(const std::string& command) const {
    return std::system(("DISPLAY=" + display_ + " XAUTHORITY='" + authority_ + "' " + command).c_str());
  }
  void Xdo(const std::string& arguments) const { Run("xdotool " + arguments + " > /dev/null 2>&1"); }
  // The window of that title, given the keyboard once it is there; empty when none comes.
  std::string Focus(const std::string& title, const fs::path& scratch) const {
    std::string id;
    WaitFor(
        [&] {
          Run("xdotool search --name '^" + title + "$' > '" + scratch.string() + "' 2>/dev/null");
          std::istringstream(Read(scratch)) >> id;
          return !id.empty();
        },
        10);
    if (!id.empty()) Xdo("windowfocus --sync " + id);
    return id;
  }
  codecs::PngPixels Shot(const fs::path& file) const {
    Run("import -window root '" + file.string() + "'");
    return Png(file);
  }

 private:
  fs::path stop_;
  std::string display_, authority_;
};

// The top-left corner of the first row of exactly `width` white pixels in the rectangle: the
// picture of a fresh effect, which starts with a white row, on the window's grey.
std::pair<int, int> WhiteRow(const codecs::PngPixels& shot, int x0, int y0, int w, int h, int width) {
  w = std::min(w, shot.Width - x0);
  for (int y = std::max(y0, 0); y < std::min(y0 + h, shot.Height); ++y) {
    int run = 0;
    for (int x = std::max(x0, 0); x <= x0 + w; ++x) {
      const std::uint8_t* p = x < x0 + w ? shot.Pixel(x, y) : nullptr;
      if (p && p[0] == 255 && p[1] == 255 && p[2] == 255) {
        ++run;
        continue;
      }
      if (run == width) return {x - width, y};
      run = 0;
    }
  }
  return {-1, -1};
}

bool Dark(const std::uint8_t* p) { return p[0] + p[1] + p[2] < 3 * 64; }

// The box of the clearly coloured pixels (not near white) of a part of a picture.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box Inked(const codecs::PngPixels& pixels, int x0, int y0, int w, int h) {
  Box b;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint8_t* p = pixels.Pixel(x, y);
      if (p[0] + p[1] + p[2] > 3 * 200) continue;
      b.left = std::min(b.left, x - x0);
      b.top = std::min(b.top, y - y0);
      b.right = std::max(b.right, x - x0);
      b.bottom = std::max(b.bottom, y - y0);
    }
  return b;
}

}  // namespace

// The editing on the picture and printing in the real program: a click shows the guide lines,
// a drag moves the top line, the deform menu switches to editing points, a point is dragged;
// the screen shows the lines and points where the saved document has them; the Print dialog
// prints the picture into a PDF file at the margin and size typed in, and the document keeps
// that layout.
TEST(LwhirlUnderX, DragAGuidePointAndPrintToPdf) {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "pdftoppm"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  const RunFolders run("lwhirl-x2-");
  const fs::path &root = run.root, &home = run.home, &config = run.config, &out = run.out;
  VirtualScreen screen(root);
  ASSERT_TRUE(screen.Up()) << "no virtual X server";
  const fs::path pidFile = out / "pid";
  screen.Run("env HOME='" + home.string() + "' XDG_CONFIG_HOME='" + config.string() + "' QT_QPA_PLATFORM=xcb '" LWHIRL_EXE
             "' > '" + (out / "program.log").string() + "' 2>&1 & echo $! > '" + pidFile.string() + "'");
  const std::string pid = Read(pidFile).substr(0, Read(pidFile).find('\n'));
  auto running = [&] { return fs::exists("/proc/" + pid); };
  struct Ending {
    std::function<void()> run;
    ~Ending() { run(); }
  } ending{[&] {
    if (!pid.empty() && running()) std::system(("kill " + pid).c_str());
  }};

  const fs::path scratch = out / "window";
  const std::string window = screen.Focus("LetterWhirl - unnamed.lwh", scratch);
  ASSERT_FALSE(window.empty()) << Read(out / "program.log");
  ::usleep(500000);
  screen.Run("xdotool getwindowgeometry --shell " + window + " > '" + (out / "geometry").string() + "'");
  int wx = 0, wy = 0, ww = 0, wh = 0;
  {
    std::istringstream g(Read(out / "geometry"));
    for (std::string line; std::getline(g, line);) {
      if (line.starts_with("X=")) wx = std::stoi(line.substr(2));
      if (line.starts_with("Y=")) wy = std::stoi(line.substr(2));
      if (line.starts_with("WIDTH=")) ww = std::stoi(line.substr(6));
      if (line.starts_with("HEIGHT=")) wh = std::stoi(line.substr(7));
    }
  }
  ASSERT_GT(ww, 400);
  const auto [px, py] = WhiteRow(screen.Shot(out / "start.png"), wx, wy, ww, wh, 400);
  ASSERT_GE(px, 0) << "the picture is not on the screen";
  auto at = [&](int x, int y) { return std::to_string(px + x) + " " + std::to_string(py + y); };
  auto drag = [&](GPoint from, GPoint to) {
    screen.Xdo("mousemove " + at(from.x, from.y));
    ::usleep(150000);
    screen.Xdo("mousedown 1");
    for (int i = 1; i <= 8; ++i)
      screen.Xdo("mousemove " + at(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8) + " sleep 0.03");
    screen.Xdo("mouseup 1");
    ::usleep(400000);
  };

  // The default lines lie round (12, 40)-(388, 160) on the 400 x 200 picture. A click on the
  // text shows them; the top line goes up by 16; the deform menu's "&Edit line" edits points;
  // the top line's first point goes to (40, 8).
  screen.Xdo("mousemove " + at(100, 100) + " click 1");
  ::usleep(400000);
  drag({200, 41}, {200, 25});
  screen.Xdo("mousemove " + at(200, 159) + " click 3");
  ::usleep(500000);
  screen.Xdo("key e");
  ::usleep(500000);
  drag({12, 24}, {40, 8});
  const codecs::PngPixels edited = screen.Shot(out / "edited.png");
  // Editing points marks every point with a black square; none is left at the old corner.
  for (const GPoint p : {GPoint{40, 8}, GPoint{388, 24}, GPoint{388, 160}, GPoint{12, 160}})
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        EXPECT_TRUE(Dark(edited.Pixel(px + p.x + dx, py + p.y + dy))) << "point " << p.x << ", " << p.y;
  EXPECT_FALSE(Dark(edited.Pixel(px + 12, py + 24)));
  EXPECT_FALSE(Dark(edited.Pixel(px + 12, py + 40)));

  // File, Print: the margin 20 and 30 mm, 150 mm wide (the height follows), into a PDF file.
  const fs::path pdf = out / "print.pdf";
  screen.Xdo("key ctrl+p");
  ASSERT_FALSE(screen.Focus("Print", scratch).empty()) << "no print dialog";
  screen.Xdo("key ctrl+a type 20");
  screen.Xdo("key Tab ctrl+a type 30");
  screen.Xdo("key Tab Tab Tab ctrl+a type 150");
  ::usleep(300000);
  screen.Shot(out / "print-dialog.png");
  screen.Xdo("key Return");
  ASSERT_FALSE(screen.Focus("Save As", scratch).empty()) << "no file dialog for the PDF";
  screen.Xdo("type '" + pdf.string() + "'");
  screen.Xdo("key Return");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }, 10)) << "no PDF";
  ::usleep(500000);
  // What was printed: the picture without the overlay, as the window shows it now.
  const codecs::PngPixels printed = screen.Shot(out / "printed.png");
  const Box ink = Inked(printed, px, py, 400, 200);
  ASSERT_GE(ink.right, 0);

  // Save, and close: the document holds the lines and the print layout.
  screen.Xdo("windowfocus --sync " + window);
  screen.Xdo("key ctrl+s");
  ASSERT_FALSE(screen.Focus("Save As", scratch).empty()) << "no save dialog";
  screen.Xdo("key ctrl+a type edited");
  screen.Xdo("key Return");
  const fs::path doc = home / "Documents" / "edited.lwh";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(doc); }, 10)) << "no document";
  ::usleep(300000);
  screen.Xdo("windowfocus --sync " + window);
  screen.Xdo("key alt+f");
  ::usleep(300000);
  screen.Xdo("key c");
  EXPECT_TRUE(WaitFor([&] { return !running(); }, 10)) << "still running";
  for (const char* shot : {"edited.png", "print-dialog.png", "printed.png"})
    fs::copy_file(out / shot, fs::path(SHOT_DIR) / shot, fs::copy_options::overwrite_existing);

  TVuzuDO back({0, 0, 10, 10});
  ImageSize size{};
  LoadEffectDocument(back, doc.string(), size);
  EXPECT_EQ(back.GuidePoints[GuideTop], (std::vector<GPoint>{{40, 8}, {388, 24}}));
  EXPECT_EQ(back.GuidePoints[GuideLeft].front(), (GPoint{40, 8}));
  EXPECT_EQ(back.GuidePoints[GuideBottom], (std::vector<GPoint>{{12, 160}, {388, 160}}));
  EXPECT_EQ(back.Print.PrintLeft, 20);
  EXPECT_EQ(back.Print.PrintTop, 30);
  EXPECT_EQ(back.Print.PrintWidth, 150);
  EXPECT_EQ(back.Print.PrintHeight, 75);

  // The page at 5 pixels a millimetre: the picture's letters where the layout puts them.
  ASSERT_EQ(std::system(("pdftoppm -r 127 -singlefile -png '" + pdf.string() + "' '" + (out / "page").string() + "'").c_str()),
            0);
  fs::copy_file(out / "page.png", fs::path(SHOT_DIR) / "printed-page.png", fs::copy_options::overwrite_existing);
  const codecs::PngPixels page = Png(out / "page.png");
  ASSERT_GT(page.Width, 0);
  EXPECT_NEAR(page.Width, 5 * 210, 5 * 12);  // A4 or letter, upright
  const Box on = Inked(page, 0, 0, page.Width, page.Height);
  const double scale = 5.0 * 150 / 400;  // page pixels per picture pixel
  EXPECT_NEAR(on.left, 5 * 20 + ink.left * scale, scale + 2);
  EXPECT_NEAR(on.right, 5 * 20 + (ink.right + 1) * scale, scale + 2);
  EXPECT_NEAR(on.top, 5 * 30 + ink.top * scale, scale + 2);
  EXPECT_NEAR(on.bottom, 5 * 30 + (ink.bottom + 1) * scale, scale + 2);
  fs::remove_all(root);
}

namespace {

// The pixels of a colour inside a part of a screenshot.
int Count(const codecs::PngPixels& shot, int x, int y, int w, int h, TColor color) {
  int n = 0;
  for (int py = y; py < y + h && py < shot.Height; ++py)
    for (int px = x; px < x + w && px < shot.Width; ++px) {
      const std::uint8_t* p = shot.Pixel(px, py);
      if (gdi::Rgb(p[0], p[1], p[2]) == color) ++n;
    }
  return n;
}

}  // namespace

// The Text and Surface pages: a text typed into the memo and a colour clicked on the colour
// map show on the picture and are saved.
TEST(LwhirlUnderX, TextAndSurfaceChangeThePicture) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!Found(tool)) GTEST_SKIP() << tool << " is not installed";
  const RunFolders run("lwhirl-x4-");
  ASSERT_EQ(RunSession(run, TEXT_SURFACE_SESSION), 0) << Read(run.out / "session.log") << Read(run.out / "failure");
  EXPECT_FALSE(fs::exists(run.out / "failure")) << Read(run.out / "failure");
  EXPECT_EQ(Read(run.out / "exit"), "0\n") << Read(run.out / "program.log");
  for (const char* shot : {"text.png", "surface.png"})
    fs::copy_file(run.out / shot, fs::path(SHOT_DIR) / ("page-" + std::string(shot)), fs::copy_options::overwrite_existing);
  std::istringstream geometry(Read(run.out / "geometry"));
  int x = 0, y = 0, w = 0, h = 0;
  geometry >> x >> y >> w >> h;
  ASSERT_EQ(w, 640);

  // The document: the typed text, the letters in the clicked colour.
  const fs::path doc = run.home / "Documents" / "pages.lwh";
  ASSERT_TRUE(fs::exists(doc)) << Read(run.out / "program.log");
  TVuzuDO back({0, 0, 10, 10});
  ImageSize size{};
  LoadEffectDocument(back, doc.string(), size);
  EXPECT_EQ(back.Text, "Xvfb");
  EXPECT_EQ(back.TextSurface.Kind, 2);
  const TColor picked = back.TextSurface.Color;
  EXPECT_NE(picked, gdi::Rgb(0, 127, 255));

  // The screenshots: the default blue letters of the new text, then the letters in the picked
  // colour and no blue ones left.
  const codecs::PngPixels text = Png(run.out / "text.png"), surface = Png(run.out / "surface.png");
  const int blueBefore = Count(text, x, y, w, h, gdi::Rgb(0, 127, 255));
  EXPECT_GT(blueBefore, 2000);
  EXPECT_LT(Count(surface, x, y, w, h, gdi::Rgb(0, 127, 255)), blueBefore / 20);
  EXPECT_GT(Count(surface, x, y, w, h, picked), blueBefore / 2);
  fs::remove_all(run.root);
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
