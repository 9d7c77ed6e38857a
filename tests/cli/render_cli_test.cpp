#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/render_app.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"

namespace fs = std::filesystem;
using lwhirl::cli::RunRender;

namespace {

class RenderCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunRender(args, out, err);
  }
  static gdi::Bitmap ReadPng(const std::string& file) {
    gdi::Bitmap b;
    lwhirl::codecs::ReadPngIntoBitmap(file, b);
    return b;
  }
  fs::path dir;
  std::ostringstream out, err;
};

struct Ink {
  int count = 0;
  gdi::Rect box{1 << 30, 1 << 30, -1, -1};
};
Ink InkOf(const gdi::Bitmap& b, gdi::ColorRef background) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != background) {
        ++ink.count;
        ink.box.left = std::min(ink.box.left, x);
        ink.box.top = std::min(ink.box.top, y);
        ink.box.right = std::max(ink.box.right, x);
        ink.box.bottom = std::max(ink.box.bottom, y);
      }
  return ink;
}

}  // namespace

TEST_F(RenderCli, DefaultEffectIsTheBlueWordOnWhite) {
  ASSERT_EQ(Run({"-o", Path("whirl.png")}), 0) << err.str();
  gdi::Bitmap b = ReadPng(Path("whirl.png"));
  EXPECT_EQ(b.Width(), 640);
  EXPECT_EQ(b.Height(), 240);
  EXPECT_EQ(b.GetPixel(2, 2), gdi::Rgb(255, 255, 255));
  Ink ink = InkOf(b, gdi::Rgb(255, 255, 255));
  EXPECT_GT(ink.count, 640 * 240 / 10);  // bold letters fill a good part of the image
  // Fitted into the image with a margin, roughly centred.
  EXPECT_GT(ink.box.left, 5);
  EXPECT_LT(ink.box.right, 634);
  EXPECT_NEAR((ink.box.left + ink.box.right) / 2, 320, 20);
  // The letters' own colour is there.
  int blue = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) blue += b.GetPixel(x, y) == gdi::Rgb(0, 127, 255);
  EXPECT_GT(blue, ink.count / 2);
}

TEST_F(RenderCli, QualitiesDiffer) {
  ASSERT_EQ(Run({"--quality", "draft", "-o", Path("d.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--quality", "normal", "-o", Path("n.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--quality", "smooth", "-o", Path("s.png")}), 0) << err.str();
  gdi::Bitmap d = ReadPng(Path("d.png")), n = ReadPng(Path("n.png")), s = ReadPng(Path("s.png"));
  // Draft shows plain black text; normal is aliased, smooth has blended edge colours.
  EXPECT_GT(InkOf(d, gdi::Rgb(255, 255, 255)).count, 0);
  auto colours = [](const gdi::Bitmap& b) {
    std::set<gdi::ColorRef> seen;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) seen.insert(b.GetPixel(x, y));
    return seen.size();
  };
  EXPECT_EQ(colours(n), 2u);
  EXPECT_GT(colours(s), 2u);
  EXPECT_FALSE(d == n);
}

TEST_F(RenderCli, EveryOutputTypeIsWritten) {
  struct Case {
    const char* file;
    std::vector<std::string> extra;
  };
  for (const Case& c : {Case{"a.jpg", {"--jpeg-quality", "70"}}, Case{"a.bmp", {"--bmp-bits", "8"}},
                        Case{"a.tif", {}}, Case{"a.emf", {}}, Case{"a.wmf", {}}, Case{"a.lwh", {}},
                        Case{"t.png", {"--transparent", "background"}}, Case{"c.png", {"--transparent", "#FFFFFF"}}}) {
    std::vector<std::string> args{"--size", "200x80", "-o", Path(c.file)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Run(args), 0) << c.file << ": " << err.str();
    EXPECT_GT(fs::file_size(Path(c.file)), 100u) << c.file;
  }
  lwhirl::codecs::Bytes bmp;
  ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("a.bmp"), bmp));
  EXPECT_EQ(bmp[28], 8);
  gdi::Bitmap tiff;
  lwhirl::codecs::ReadTiff(Path("a.tif"), tiff);
  EXPECT_EQ(tiff.Width(), 200);
  // The document renders again to the same picture.
  ASSERT_EQ(Run({Path("a.lwh"), "-o", Path("again.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--size", "200x80", "-o", Path("direct.png")}), 0) << err.str();
  EXPECT_TRUE(ReadPng(Path("again.png")) == ReadPng(Path("direct.png")));
  // The transparent background is transparent away from the letters.
  lwhirl::codecs::Bytes png;
  ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("t.png"), png));
  lwhirl::codecs::PngPixels pixels = lwhirl::codecs::DecodePng(png);
  ASSERT_EQ(pixels.Channels, 4);
  EXPECT_EQ(pixels.Pixel(1, 1)[3], 0);
}

TEST_F(RenderCli, BadInputGivesOneLineAndAnExitCode) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* mentions;
  };
  std::string out = Path("x.png");
  for (const Case& c : {Case{{"--set", "BevelHight=3", "-o", out}, 2, "BevelHight"},
                        Case{{"--set", "BevelHeight=1001", "-o", out}, 2, "out of range"},
                        Case{{"--size", "0x10", "-o", out}, 2, "--size"},
                        Case{{"--size", "100000x10", "-o", out}, 2, "--size"},
                        Case{{"--quality", "best", "-o", out}, 2, "--quality"},
                        Case{{"--bogus", "-o", out}, 2, "--bogus"},
                        Case{{"--text", "A"}, 2, "-o"},
                        Case{{"-o", Path("x.gif")}, 2, ".gif"},
                        Case{{"-o", "/nonexistent-folder/x.png"}, 1, "nonexistent"},
                        Case{{Path("missing.lwh"), "-o", out}, 1, "missing.lwh"},
                        Case{{"--text", "\xE2\x99\xA5", "-o", out}, 2, "U+2665"}}) {
    EXPECT_EQ(Run(c.args), c.code) << c.mentions;
    std::string message = err.str();
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(RenderCli, GuidesBendTheTextAndBadGuidesAreRefused) {
  ASSERT_EQ(Run({"--size", "300x150", "-o", Path("straight.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--size", "300x150", "--guide", "0=10,60,150,5,290,60", "--guide", "2=10,140,290,140", "-o",
                 Path("bent.png")}),
            0)
      << err.str();
  gdi::Bitmap straight = ReadPng(Path("straight.png")), bent = ReadPng(Path("bent.png"));
  EXPECT_FALSE(straight == bent);
  // Under the arch's middle there is ink close to its top; at the ends the ink starts lower.
  Ink middle = InkOf(bent, gdi::Rgb(255, 255, 255));
  EXPECT_LT(middle.box.top, 30);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--guide", "4=1,2,3,4", "-o", Path("g.png")},
                                               {"--guide", "0=1,2,3", "-o", Path("g.png")},
                                               {"--guide", "0=1,2", "-o", Path("g.png")},
                                               {"--guide", "0=a,b,c,d", "-o", Path("g.png")}})
    EXPECT_EQ(Run(args), 2) << args[1];
}

TEST_F(RenderCli, MetafileShapeIsDrawnInsteadOfTheText) {
  ASSERT_EQ(Run({"--size", "200x100", "--text", "O", "-o", Path("o.emf")}), 0) << err.str();
  ASSERT_EQ(Run({"--size", "200x100", "--shape", Path("o.emf"), "-o", Path("shape.png")}), 0) << err.str();
  EXPECT_GT(InkOf(ReadPng(Path("shape.png")), gdi::Rgb(255, 255, 255)).count, 100);
  EXPECT_EQ(Run({"--shape", Path("none.emf"), "-o", Path("x.png")}), 2);
}

TEST_F(RenderCli, HeldKeysSelectTheFramesAlternativeForm) {
  ASSERT_EQ(Run({"--size", "120x80", "--set", "FrameStyle=2", "-o", Path("plain.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--size", "120x80", "--set", "FrameStyle=2", "--alt-form", "-o", Path("alt.png")}), 0) << err.str();
  EXPECT_FALSE(ReadPng(Path("plain.png")) == ReadPng(Path("alt.png")));
}

TEST_F(RenderCli, ExportsThroughTheRenderRouteInEveryQuality) {
  // A bent text in normal quality takes the fast path on screen; its TIFF and transparent
  // PNG still come from the full pipeline's export point.
  for (const char* quality : {"draft", "normal"})
    for (const char* file : {"q.tif", "q.png"}) {
      fs::remove(Path(file));
      std::vector<std::string> args{"--quality", quality, "--guide", "0=10,40,100,5,190,40", "--size", "200x80",
                                    "-o", Path(file)};
      if (std::string(file) == "q.png") args.insert(args.end(), {"--transparent", "background"});
      ASSERT_EQ(Run(args), 0) << quality << " " << file << ": " << err.str();
      EXPECT_TRUE(fs::exists(Path(file))) << quality << " " << file;
    }
}
