/*
 * Drives the command-line renderer inside the test process: each test hands RunRender a list of
 * arguments and then looks at the exit status, the text on the two streams and the files that were
 * written. Outputs are read back through the codecs or the document loader, then judged by ink
 * area, by colour or by equality with a second render. The RenderCli fixture gives every test a
 * folder of its own and keeps the text of the latest run only; RenderTool adds a private TMPDIR
 * for tests that look for leftovers. The largest test is a table whose rows hold arguments,
 * expected status, expected message and an optional check. The last test extracts commands from
 * README.md, runs them and compares them with the manual's examples.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "cli/render_app.h"
#include "cli/render_manual.h"
#include "cli/render_options.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "tools/parallel.h"
#include "app/program_resources.h"

namespace fs = std::filesystem;
using lwhirl::cli::RunRender;

namespace {

// As lwhirl-render's entry does, before any render.
const bool libraryOpened = [] {
  // Runs during static initialisation, so the resources are open before main starts the first
  // test.
  lwhirl::OpenProgramResources();
  return true;
}();

class RenderCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run side by side out of
    // each other's folders.
    dir = fs::temp_directory_path() / ("cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Empties both streams before the call, so out and err describe the latest run alone. A test
  // that needs earlier output must copy it before it calls Run again. The tests expect 0 for
  // success, 2 for arguments that are refused, and 1 when the effect, the document or the output
  // folder fails.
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

// Extent of the pixels that differ from a background. The box is inclusive: right and bottom are
// the last column and row with ink, not one past them, so a single pixel at (5, 7) gives 5, 7, 5,
// 7.
struct Ink {
  int count = 0;
  // Starts inside out, so the first ink pixel sets all four sides through min and max. Without ink
  // it stays that way, so look at count before relying on the box.
  gdi::Rect box{1 << 30, 1 << 30, -1, -1};
};
// Compares colours exactly, so blended edges and the faintest rim of a shadow count as ink too.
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
  // The last column is 639. Ink may reach column 633 at most, which leaves six blank columns, the
  // same as the check on the left side demands.
  EXPECT_LT(ink.box.right, 634);
  EXPECT_NEAR((ink.box.left + ink.box.right) / 2, 320, 20);
  // The letters' own colour is there.
  int blue = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) blue += b.GetPixel(x, y) == gdi::Rgb(0, 127, 255);
  // The remainder leaves room for ink that is not the exact letter colour.
  EXPECT_GT(blue, ink.count / 2);
}

TEST_F(RenderCli, QualitiesDiffer) {
  ASSERT_EQ(Run({"--quality", "draft", "-o", Path("d.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--quality", "normal", "-o", Path("n.png")}), 0) << err.str();
  ASSERT_EQ(Run({"--quality", "smooth", "-o", Path("s.png")}), 0) << err.str();
  gdi::Bitmap d = ReadPng(Path("d.png")), n = ReadPng(Path("n.png")), s = ReadPng(Path("s.png"));
  // Draft shows plain black text; normal is aliased, smooth has blended edge colours.
  EXPECT_GT(InkOf(d, gdi::Rgb(255, 255, 255)).count, 0);
  // Counts distinct colours. Unblended letters on a plain ground give exactly two, and each
  // blended edge shade adds to that.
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

// The extension of the output name picks the writer, so each case needs just a file name and the
// options that go with its type.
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
  // The bit count of a BMP sits 14 bytes into the info header, which follows a 14-byte file
  // header: offset 28. Its low byte is enough for a depth of 8.
  EXPECT_EQ(bmp[28], 8);
  gdi::Bitmap tiff;
  lwhirl::codecs::ReadTiff(Path("a.tif"), tiff);
  EXPECT_EQ(tiff.Width(), 200);
  // The document renders again to the same picture.
  ASSERT_EQ(Run({Path("a.lwh"), "-o", Path("again.png")}), 0) << err.str();
  // a.lwh was saved from the default effect at 200x80 and rendered above without --size, so the
  // two pictures agree only if the document brings back its size as well as its effect.
  ASSERT_EQ(Run({"--size", "200x80", "-o", Path("direct.png")}), 0) << err.str();
  EXPECT_TRUE(ReadPng(Path("again.png")) == ReadPng(Path("direct.png")));
  // The transparent background is transparent away from the letters.
  lwhirl::codecs::Bytes png;
  ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("t.png"), png));
  lwhirl::codecs::PngPixels pixels = lwhirl::codecs::DecodePng(png);
  // Must hold before the next line, which reads the fourth channel, alpha.
  ASSERT_EQ(pixels.Channels, 4);
  EXPECT_EQ(pixels.Pixel(1, 1)[3], 0);
}

TEST_F(RenderCli, GuidesBendTheTextAndBadGuidesAreRefused) {
  ASSERT_EQ(Run({"--size", "300x150", "-o", Path("straight.png")}), 0) << err.str();
  // Guide 0 is an arch from (10, 60) through (150, 5) to (290, 60); guide 2 is a level line at y =
  // 140 given by two points. The size matches the straight render, so the guides are all that
  // differs.
  ASSERT_EQ(Run({"--size", "300x150", "--guide", "0=10,60,150,5,290,60", "--guide", "2=10,140,290,140", "-o",
                 Path("bent.png")}),
            0)
      << err.str();
  gdi::Bitmap straight = ReadPng(Path("straight.png")), bent = ReadPng(Path("bent.png"));
  EXPECT_FALSE(straight == bent);
  // Under the arch's middle there is ink close to its top; at the ends the ink starts lower.
  Ink middle = InkOf(bent, gdi::Rgb(255, 255, 255));
  // The box spans the whole image, so this bounds the topmost ink anywhere. Row 30 lies between
  // the arch's top at 5 and its ends at 60, and ink above it shows that the letters followed the
  // arch.
  EXPECT_LT(middle.box.top, 30);
  // In turn: a guide index past 3, an odd number of coordinates, a single point where a line needs
  // two, and coordinates that are not numbers.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--guide", "4=1,2,3,4", "-o", Path("g.png")},
                                               {"--guide", "0=1,2,3", "-o", Path("g.png")},
                                               {"--guide", "0=1,2", "-o", Path("g.png")},
                                               {"--guide", "0=a,b,c,d", "-o", Path("g.png")}})
    EXPECT_EQ(Run(args), 2) << args[1];
}

TEST_F(RenderCli, MetafileShapeIsDrawnInsteadOfTheText) {
  // The metafile that serves as the shape is the tool's own output, so this run has to come first.
  ASSERT_EQ(Run({"--size", "200x100", "--text", "O", "-o", Path("o.emf")}), 0) << err.str();
  ASSERT_EQ(Run({"--size", "200x100", "--shape", Path("o.emf"), "-o", Path("shape.png")}), 0) << err.str();
  EXPECT_GT(InkOf(ReadPng(Path("shape.png")), gdi::Rgb(255, 255, 255)).count, 100);
  // A missing shape file counts as a bad argument and gives 2, while a missing document, tested in
  // the table further down, gives 1.
  EXPECT_EQ(Run({"--shape", Path("none.emf"), "-o", Path("x.png")}), 2);
}

// The two runs differ in --alt-form alone, so a difference between the pictures must come from it.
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
      // Both qualities write the same two names. Without the removal, a file left by the draft
      // pass would satisfy the exists check of the normal pass.
      fs::remove(Path(file));
      std::vector<std::string> args{"--quality", quality, "--guide", "0=10,40,100,5,190,40", "--size", "200x80",
                                    "-o", Path(file)};
      // Added for the PNG only, since --transparent with a TIFF output is refused with status 2.
      if (std::string(file) == "q.png") args.insert(args.end(), {"--transparent", "background"});
      ASSERT_EQ(Run(args), 0) << quality << " " << file << ": " << err.str();
      EXPECT_TRUE(fs::exists(Path(file))) << quality << " " << file;
    }
}

TEST_F(RenderCli, ThreadCountsWriteTheSameFile) {
  // The thread count belongs to the process and outlives a run, as the check in the loop shows, so
  // it is saved here and put back for the tests that follow.
  const int saved = lwhirl::ThreadCount();
  std::vector<std::string> effect = {"--size", "900x400", "--set", "BevelOn=1", "--set", "ShadowBlur=6"};
  std::vector<lwhirl::codecs::Bytes> files;
  for (const char* threads : {"1", "3"}) {
    std::vector<std::string> args = effect;
    args.insert(args.end(), {"--threads", threads, "-o", Path(std::string("t") + threads + ".png")});
    ASSERT_EQ(Run(args), 0) << err.str();
    EXPECT_EQ(lwhirl::ThreadCount(), std::stoi(threads));
    files.emplace_back();
    ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path(std::string("t") + threads + ".png"), files.back()));
  }
  lwhirl::SetThreadCount(saved);
  // Compares the encoded files byte by byte: neither the pixels nor their compression may depend
  // on how the work was divided.
  EXPECT_EQ(files[0], files[1]);
}

// ---------------------------------------------------------------- styles, presets, random effects

TEST_F(RenderCli, TexturesComeFromTheLibraryOrAFileAndTravelInDocuments) {
  // Six red columns beside six cream ones. A 24-bit BMP stores them without loss, so the texture
  // loaded from the document can be compared with this bitmap for exact equality.
  gdi::Bitmap stripes(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) stripes.SetPixel(x, y, x < 6 ? gdi::Rgb(200, 40, 40) : gdi::Rgb(250, 240, 200));
  lwhirl::codecs::WriteBmp(Path("stripes.bmp"), stripes, 24);
  // A leading colon asks for a texture of the library, and the lower-case name must still find
  // JPG_08; a name without the colon is a file path.
  ASSERT_EQ(Run({"--text", "Tex", "--texture", "text=:jpg_08", "--texture", "background=" + Path("stripes.bmp"),
                 "-o", Path("t.lwh")}),
            0)
      << err.str();
  lwhirl::TVuzuDO e({0, 0, 640, 240});
  lwhirl::ImageSize size;
  lwhirl::LoadEffectDocument(e, Path("t.lwh"), size);
  EXPECT_EQ(e.TextSurface.Kind, 0);
  EXPECT_EQ(e.TextSurface.Texture, lwhirl::whirllib::LoadResourceJpeg("JPG_08"));
  EXPECT_EQ(e.BGSurface.Kind, 0);
  EXPECT_EQ(e.BGSurface.Texture, stripes);
  // The document renders the same picture after another save.
  ASSERT_EQ(Run({Path("t.lwh"), "-o", Path("t2.lwh")}), 0) << err.str();
  ASSERT_EQ(Run({Path("t.lwh"), "-o", Path("a.png")}), 0) << err.str();
  ASSERT_EQ(Run({Path("t2.lwh"), "-o", Path("b.png")}), 0) << err.str();
  EXPECT_EQ(ReadPng(Path("a.png")), ReadPng(Path("b.png")));

  // Each entry pairs arguments with a part of the message they must cause: no target, an unknown
  // target, an empty name, an unknown library texture and a missing file.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--texture", "wood"}, "--texture takes text=NAME or background=NAME, not \"wood\""},
      {{"--texture", "letters=:JPG_01"}, "--texture takes text=NAME or background=NAME"},
      {{"--texture", "text="}, "--texture takes text=NAME or background=NAME"},
      {{"--texture", "text=:JPG_999"}, "Error occured while reading file. :JPG_999"},
      {{"--texture", "background=" + Path("none.png")}, "Error occured while reading file. " + Path("none.png")},
  };
  for (const auto& [args, message] : refused) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-o", Path("x.png")});
    EXPECT_EQ(Run(all), 2) << message;
    EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    // No run of this test writes x.png successfully, so its absence shows that the refusal left no
    // output behind.
    EXPECT_FALSE(fs::exists(Path("x.png")));
  }
}

TEST_F(RenderCli, EveryStyleRendersFromTheCommandLine) {
  // Styles are numbered 0 to 101, and 102 is the first number refused below. Every pass overwrites
  // the same file.
  for (int n = 0; n < 102; ++n) {
    ASSERT_EQ(Run({"--style", std::to_string(n), "--size", "200x100", "-o", Path("style.png")}), 0)
        << n << ": " << err.str();
    const gdi::Bitmap b = ReadPng(Path("style.png"));
    // A style may bring its own background, so the corner pixel stands in for it instead of white.
    // At least 1000 of the 20000 pixels, plus one, must then differ from that corner.
    const Ink ink = InkOf(b, b.GetPixel(0, 0));
    EXPECT_GT(ink.count, 200 * 100 / 20) << "style " << n << " shows almost nothing";
  }
  EXPECT_EQ(Run({"--style", "102", "-o", Path("x.png")}), 2);
  EXPECT_EQ(Run({"--list-styles"}), 0);
  std::istringstream lines(out.str());
  std::vector<std::string> listed;
  // Splits the listing so that the index in the vector equals the style number: entry 101 must
  // start with 101 and a tab.
  for (std::string line; std::getline(lines, line);) listed.push_back(line);
  ASSERT_EQ(listed.size(), 102u);
  EXPECT_EQ(listed[2], "2\tHappy / Birthday!");
  EXPECT_EQ(listed[101], "101\tInspiration");
}

TEST_F(RenderCli, StyleTakesItsNameUnlessATextIsGivenAndPresetsComeAfterIt) {
  // Reads a saved document into a new effect, so the test can check the fields themselves rather
  // than guess them from pixels.
  auto load = [&](const std::string& file) {
    auto e = std::make_unique<lwhirl::TVuzuDO>(gdi::Rect{0, 0, 10, 10});
    lwhirl::ImageSize size;
    lwhirl::LoadEffectDocument(*e, file, size);
    return e;
  };
  ASSERT_EQ(Run({"--style", "3", "--size", "400x400", "-o", Path("tin.lwh")}), 0) << err.str();
  EXPECT_EQ(load(Path("tin.lwh"))->Text, "Tin");
  ASSERT_EQ(Run({"--style", "3", "--text", "Mine", "-o", Path("mine.lwh")}), 0) << err.str();
  auto mine = load(Path("mine.lwh"));
  EXPECT_EQ(mine->Text, "Mine");
  EXPECT_EQ(mine->TextSurface.VerlaufCount, 3);  // the style's gradient is there
  // The presets apply after the style whatever their place, in the order of their kinds.
  ASSERT_EQ(Run({"--preset", "bevel=0", "--preset", "shadow=3", "--style", "1", "--size", "400x400", "-o",
                 Path("voucher.lwh")}),
            0)
      << err.str();
  auto voucher = load(Path("voucher.lwh"));
  // Both presets stand before --style on the command line. Applied in the order given, the style
  // would come last and could overwrite them, so bevel off and a blur of 20 show that they ran
  // after it. No frame preset is given, so FrameStyle 5 has to come from the style.
  EXPECT_FALSE(voucher->BevelOn());
  EXPECT_EQ(voucher->Shadow.ShadowBlur, 20);
  EXPECT_EQ(voucher->Frame.FrameStyle, 5);
  // A number past the last guide preset, a kind that does not exist, and a kind without a number.
  EXPECT_EQ(Run({"--preset", "guide=33", "-o", Path("x.png")}), 2);
  EXPECT_EQ(Run({"--preset", "wave=1", "-o", Path("x.png")}), 2);
  EXPECT_EQ(Run({"--preset", "guide", "-o", Path("x.png")}), 2);
}

TEST_F(RenderCli, RandomSeedMakesTheSameVariationAndIsPrinted) {
  std::vector<lwhirl::codecs::Bytes> files;
  for (const char* name : {"a.png", "b.png"}) {
    ASSERT_EQ(Run({"--random", "4711", "--text", "Party", "--size", "300x150", "-o", Path(name)}), 0) << err.str();
    // Compares the whole of standard output, so a run with --random may print the seed line and
    // nothing else.
    EXPECT_EQ(out.str(), "random seed 4711\n");
    files.emplace_back();
    ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path(name), files.back()));
  }
  EXPECT_EQ(files[0], files[1]);
  // The neighbouring seed must give another file; otherwise the equality above would also hold if
  // the seed were ignored.
  ASSERT_EQ(Run({"--random", "4712", "--text", "Party", "--size", "300x150", "-o", Path("c.png")}), 0);
  files.emplace_back();
  ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("c.png"), files.back()));
  EXPECT_NE(files[0], files[2]);

  // A fresh seed is printed, and makes its variation again.
  ASSERT_EQ(Run({"--random", "new", "--vary", "bevel,shadow,frame", "--size", "300x150", "-o", Path("n.png")}), 0);
  // Copied now, because the next Run clears the stream.
  const std::string printed = out.str();
  ASSERT_EQ(printed.rfind("random seed ", 0), 0u) << printed;
  // The prefix is 12 characters long and a newline ends the line, hence 13 to subtract. For
  // "random seed 4711\n", 17 characters, this takes 4 from position 12: "4711".
  const std::string seed = printed.substr(12, printed.size() - 13);
  // Repeats the --vary list as well, so the only change from the run before is the seed given as a
  // number instead of new.
  ASSERT_EQ(Run({"--random", seed, "--vary", "bevel,shadow,frame", "--size", "300x150", "-o", Path("m.png")}), 0);
  lwhirl::codecs::Bytes fresh, again;
  ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("n.png"), fresh));
  ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("m.png"), again));
  EXPECT_EQ(fresh, again);

  // The largest 32-bit signed value is already outside the range of seeds.
  EXPECT_EQ(Run({"--random", "2147483647", "-o", Path("x.png")}), 2);
  EXPECT_EQ(Run({"--random", "7", "--vary", "colour", "-o", Path("x.png")}), 2);
  // An option without effect is no error: the run succeeds and a warning explains it.
  EXPECT_EQ(Run({"--vary", "font", "-o", Path("x.png")}), 0);
  EXPECT_NE(err.str().find("--vary matters only with --random"), std::string::npos);
}

// ---------------------------------------------------------------- the whole tool, point by point

namespace {

// Runs of rows that hold ink: one per line of text.
int InkBands(const gdi::Bitmap& b, gdi::ColorRef background) {
  int bands = 0;
  bool previous = false;
  for (int y = 0; y < b.Height(); ++y) {
    bool ink = false;
    for (int x = 0; x < b.Width() && !ink; ++x) ink = b.GetPixel(x, y) != background;
    // Counts the step from a blank row to an inked one: blank, ink, ink, blank, ink makes 2. Since
    // previous starts as false, ink in row 0 opens a band as well. The gap below the dot of an i
    // opens none where a taller letter, such as the l in "lines", covers those rows.
    bands += ink && !previous;
    previous = ink;
  }
  return bands;
}

// The most frequent colour other than the background.
gdi::ColorRef InkColour(const gdi::Bitmap& b, gdi::ColorRef background) {
  std::map<gdi::ColorRef, int> counts;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) != background) ++counts[b.GetPixel(x, y)];
  auto most = std::max_element(counts.begin(), counts.end(),
                               [](const auto& a, const auto& c) { return a.second < c.second; });
  // A picture without ink yields the background itself. On a tie the lowest colour value wins, as
  // the map is sorted and max_element keeps the first maximum.
  return most == counts.end() ? background : most->first;
}

// The luma sampling factors (h << 4 | v) of a baseline JPEG.
int LumaSampling(const lwhirl::codecs::Bytes& jpeg) {
  // Looks for the baseline frame marker FF C0. After its two bytes come length (2), precision (1),
  // height (2), width (2), component count (1) and the first component's id (1), so that
  // component's sampling byte is at offset 11. The loop bound keeps that index inside the file. A
  // JPEG without this marker, such as a progressive one, gives -1.
  for (std::size_t i = 0; i + 11 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return jpeg[i + 11];
  return -1;
}

constexpr gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);

// Every run of the table sees a private temporary folder of its own, so that what a render
// leaves there is seen.
class RenderTool : public RenderCli {
 protected:
  void SetUp() override {
    // Has to run before TMPDIR changes: it creates dir, and it derives that path from the
    // temporary folder in force at the time.
    RenderCli::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    // Keeps a copy, since the pointer from getenv may no longer be valid once setenv has run.
    savedTmp = tmp ? std::optional<std::string>(tmp) : std::nullopt;
    fs::create_directories(dir / "tmp");
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    // Restores the variable, or removes it if it was not set before, so that no later test is
    // pointed to a folder that the next line deletes.
    savedTmp ? ::setenv("TMPDIR", savedTmp->c_str(), 1) : ::unsetenv("TMPDIR");
    RenderCli::TearDown();
  }
  // What is left in lwhirl's own temporary folder.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    // Looks exactly two levels deep: the folders inside tmp, then their entries. A plain file
    // directly in tmp would make the inner iterator throw and so fail the test too.
    for (const auto& folder : fs::directory_iterator(dir / "tmp"))
      for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
    return names;
  }
  // Empty when TMPDIR was not set, which is different from set to an empty string.
  std::optional<std::string> savedTmp;
};

}  // namespace

// The documents are made first because rows name them as input. Then the whole table is built, and
// only afterwards do the rows run in order; the check functions are called late and read what
// their own row has just written.
TEST_F(RenderTool, EachPointOfTheCommandLine) {
  // Documents the rows start from: a 200 x 100 effect with a shadow, one with a JPEG texture,
  // one with a metafile shape, and one cut short.
  ASSERT_EQ(Run({"--size", "200x100", "--set", "ShadowBlur=4", "--set", "ShadowX=4", "--set", "ShadowY=-4", "--set",
                 "ShadowAngle=0", "-o", Path("doc.lwh")}),
            0)
      << err.str();
  ASSERT_EQ(Run({Path("doc.lwh"), "-o", Path("doc.png")}), 0) << err.str();
  // The measure at the document's own size, against which the rows with --size 400x200 compare
  // theirs.
  const Ink small = InkOf(ReadPng(Path("doc.png")), kWhite);
  {
    lwhirl::TVuzuDO e({0, 0, 200, 100});
    gdi::Bitmap wood(16, 16);
    wood.Fill(gdi::Rgb(150, 90, 40));
    lwhirl::codecs::WriteJpeg(Path("wood.jpg"), wood, 90);
    // The effect is set up by hand, with the texture's file name and its pixels both filled in,
    // because the document made from it must carry a texture.
    e.TextSurface.Kind = 0;
    e.TextSurface.TextureName = Path("wood.jpg");
    e.TextSurface.Texture = wood;
    lwhirl::SaveEffectDocument(e, Path("textured.lwh"), gdi::Bitmap(200, 100));
  }
  ASSERT_EQ(Run({"--size", "200x100", "--text", "O", "-o", Path("o.emf")}), 0) << err.str();
  ASSERT_EQ(Run({"--size", "200x100", "--shape", Path("o.emf"), "-o", Path("shape.lwh")}), 0) << err.str();
  {
    lwhirl::codecs::Bytes bytes;
    ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("doc.lwh"), bytes));
    // Keeps the first 1500 bytes, which relies on doc.lwh being longer than that. The temporary
    // stream closes the file at the end of the statement, before any row opens it.
    std::ofstream(Path("short.lwh"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 1500);
  }

  // A straight top line of three points takes the text through the bent route.
  auto spaced = [&](int space, bool bent) {
    // Both forms describe the same box, x from 20 to 600 and y from 20 to 120. The third point,
    // halfway along the top line, changes the route and not the shape, so one check serves all six
    // rows. They share spaced.png, which each check reads before the next row overwrites it.
    return std::vector<std::string>{"--text", "Spacing", "--size", "620x140", "--guide",
                                    bent ? "0=20,20,310,20,600,20" : "0=20,20,600,20", "--guide", "2=20,120,600,120",
                                    "--set", "HorizontalSpace=" + std::to_string(space), "-o", Path("spaced.png")};
  };
  auto fillsTheBox = [&](const std::string&) {
    // Whatever the spacing, the text must be fitted to the guides: its ink starts within columns
    // 12 to 28 and ends within 582 to 618.
    Ink ink = InkOf(ReadPng(Path("spaced.png")), kWhite);
    EXPECT_NEAR(ink.box.left, 20, 8);
    EXPECT_NEAR(ink.box.right, 600, 18);
  };
  auto colourIs = [&](gdi::ColorRef colour) {
    // The colour is captured by value because it is a parameter of the outer lambda and is gone by
    // the time the row's check runs; a reference would dangle.
    return [&, colour](const std::string&) { EXPECT_EQ(InkColour(ReadPng(Path("c.png")), kWhite), colour); };
  };
  // All rows share one temporary folder, so this also reports what an earlier row left behind.
  auto noTemporaryFiles = [&](const std::string&) { EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{}); };

  // One row of the table. The check receives the text of standard output and may be left out, in
  // which case status and messages are all that is tested.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string says;  // a part of the messages; empty: no message at all
    std::function<void(const std::string& out)> check = nullptr;
  };
  const Case cases[] = {
      {"LF text in two lines", {"--text", "Two\nlines", "--size", "300x200", "-o", Path("lf.png")}, 0, "",
       [&](const std::string&) { EXPECT_EQ(InkBands(ReadPng(Path("lf.png")), kWhite), 2); }},
      {"lone CR text in two lines", {"--text", "Two\rlines", "--size", "300x200", "-o", Path("cr.png")}, 0, "",
       [&](const std::string&) { EXPECT_EQ(InkBands(ReadPng(Path("cr.png")), kWhite), 2); }},
      {"a document at twice its size fills the picture",
       {Path("doc.lwh"), "--size", "400x200", "-o", Path("big.png")}, 0, "",
       [&](const std::string&) {
         Ink big = InkOf(ReadPng(Path("big.png")), kWhite);
         // Within 2 percent: the shadow's faint blurred rim does not scale exactly.
         EXPECT_NEAR(big.box.left, 2 * small.box.left, 8);
         // The box holds inclusive columns, so doubling the last column r covers 2r and 2r + 1;
         // the tolerance takes in that extra pixel too.
         EXPECT_NEAR(big.box.right, 2 * small.box.right, 8);
         EXPECT_NEAR(big.box.top, 2 * small.box.top, 4);
         EXPECT_NEAR(big.box.bottom, 2 * small.box.bottom, 4);
         // Twice the width and twice the height make four times the pixels. The tolerance is 5
         // percent of that: a small count of 5000 allows 19000 to 21000.
         EXPECT_NEAR(big.count, 4 * small.count, small.count / 5);
       }},
      {"--keep-layout keeps the document's pixels",
       {Path("doc.lwh"), "--size", "400x200", "--keep-layout", "-o", Path("kept.png")}, 0, "",
       [&](const std::string&) { EXPECT_EQ(InkOf(ReadPng(Path("kept.png")), kWhite).box, small.box); }},
      {"spacing -20, undeformed", spaced(-20, false), 0, "", fillsTheBox},
      {"spacing 0, undeformed", spaced(0, false), 0, "", fillsTheBox},
      {"spacing 20, undeformed", spaced(20, false), 0, "", fillsTheBox},
      {"spacing -20, bent", spaced(-20, true), 0, "", fillsTheBox},
      {"spacing 0, bent", spaced(0, true), 0, "", fillsTheBox},
      {"spacing 20, bent", spaced(20, true), 0, "", fillsTheBox},
      {"empty text", {"--text", "", "-o", Path("e.png")}, 1, "The text is empty"},
      {"text of blanks and breaks", {"--text", " \n ", "--guide", "0=10,10,300,60", "-o", Path("e.png")}, 1,
       "The text is empty"},
      {"guide line collapsed to a point", {"--guide", "0=50,50,50,50", "-o", Path("g.png")}, 1,
       "guide line 0 (top) collapses to the point (50, 50)"},
      {"guide box without height", {"--guide", "0=10,60,300,60", "--guide", "2=10,60,300,60", "-o", Path("g.png")},
       1, "guide line 1 (right) collapses"},
      {"unknown font falls back with one line", {"--font", "No Such Family", "--size", "200x80", "-o", Path("f.png")},
       0, "warning: font \"No Such Family\" not found, using "},
      {"Windows font name is served without a word", {"--font", "Times New Roman", "--size", "200x80", "-o",
                                                      Path("f.png")},
       0, ""},
      {"colour by SVG name", {"--quality", "normal", "--set", "TextSurface.Color=red", "-o", Path("c.png")}, 0, "",
       colourIs(gdi::Rgb(255, 0, 0))},
      {"colour as #RRGGBB", {"--quality", "normal", "--set", "TextSurface.Color=#008080", "-o", Path("c.png")}, 0, "",
       colourIs(gdi::Rgb(0, 128, 128))},
      {"colour as #RGB", {"--quality", "normal", "--set", "textsurface.color=#F80", "-o", Path("c.png")}, 0, "",
       colourIs(gdi::Rgb(255, 136, 0))},
      {"colour as 0xBBGGRR", {"--quality", "normal", "--set", "TextSurface.Color=0xFF0000", "-o", Path("c.png")}, 0,
       "", colourIs(gdi::Rgb(0, 0, 255))},
      {"colour as a decimal number", {"--quality", "normal", "--set", "TextSurface.Color=255", "-o", Path("c.png")}, 0,
       "", colourIs(gdi::Rgb(255, 0, 0))},
      {"not a colour", {"--set", "TextSurface.Color=reddish", "-o", Path("x.png")}, 2, "is not a colour"},
      {"--transparent takes a colour name", {"--transparent", "white", "--size", "200x80", "-o", Path("t.png")}, 0, ""},
      {"JPEG 4:2:0 below 90", {"--size", "200x80", "--jpeg-quality", "89", "-o", Path("q89.jpg")}, 0, "",
       [&](const std::string&) {
         lwhirl::codecs::Bytes jpeg;
         ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("q89.jpg"), jpeg));
         // 0x22 means two luma samples in each direction for one chroma sample, which is 4:2:0.
         // Quality 89 is the last value that gets it; the next row tests 90.
         EXPECT_EQ(LumaSampling(jpeg), 0x22);
       }},
      {"JPEG chroma 4:4:4 at 90", {"--size", "200x80", "--jpeg-quality", "90", "-o", Path("q90.jpg")}, 0, "",
       [&](const std::string&) {
         lwhirl::codecs::Bytes jpeg;
         ASSERT_TRUE(lwhirl::codecs::LoadFileBytes(Path("q90.jpg"), jpeg));
         // 0x11 leaves luma at one sample each way, so chroma is not reduced.
         EXPECT_EQ(LumaSampling(jpeg), 0x11);
       }},
      {"--transparent refused for JPEG", {"--transparent", "background", "-o", Path("t.jpg")}, 2,
       "--transparent needs a .png output: a JPEG holds no transparency"},
      {"--transparent refused for TIFF", {"--transparent", "white", "-o", Path("t.tif")}, 2, "a TIFF holds no"},
      {"no temporary file left after a document with a texture", {Path("textured.lwh"), "-o", Path("tx.png")}, 0, "",
       noTemporaryFiles},
      {"no temporary file left after a document with a shape", {Path("shape.lwh"), "-o", Path("sh.png")}, 0, "",
       noTemporaryFiles},
      {"a short document ends early", {Path("short.lwh"), "-o", Path("s.png")}, 1, "ends early"},
      {"BevelOn alone is explained", {"--set", "BevelOn=1", "--size", "200x80", "-o", Path("b.png")}, 0,
       "warning: BevelOn=1 draws no bevel without a profile segment: add BevelSegmentCount=1"},
      {"opacity of record 0 alone is explained",
       {"--set", "BevelSegments[0].SegmentTransparency=50", "--size", "200x80", "-o", Path("o.png")}, 0,
       "lower BevelSize"},
      {"shadow settings while the shadow is off", {"--set", "ShadowX=5", "--size", "200x80", "-o", Path("s.png")}, 0,
       "the shadow is off: add --set ShadowBlur=0"},
      {"a point pattern frame is drawn", {"--set", "FrameStyle=15", "--size", "200x80", "-o", Path("fp.png")}, 0, "",
       [&](const std::string&) { EXPECT_NE(ReadPng(Path("fp.png")).GetPixel(1, 1), kWhite); }},
      {"too many points is one clean warning",
       {"--text", std::string(300, 'W'), "--set", "OutlineStyle=1", "--set", "OutlinePoints=1", "--set", "OutlineX=1",
        "--size", "300x80", "-o", Path("w.png")},
       0, "warning: The text consists of too many points. Shorten the text or change the outline style.",
       [&](const std::string&) {
         // The row's expected text may stand anywhere in the message, so stray characters around
         // it would go unnoticed without these two searches.
         EXPECT_EQ(err.str().find("si:"), std::string::npos);
         EXPECT_EQ(err.str().find('>'), std::string::npos);
       }},
      {"--name=value", {"--size=200x80", "--text=Eq", "--output=" + Path("eq.png")}, 0, "",
       [&](const std::string&) { EXPECT_EQ(ReadPng(Path("eq.png")).Width(), 200); }},
      {"--help is the manual", {"--help"}, 0, "",
       [&](const std::string& out) {
         // The manual lists an option under its alias where it has one. The four leading blanks
         // tie the match to an indented entry rather than to a mention within a sentence.
         for (const auto& option : lwhirl::cli::RenderOptionTable())
           EXPECT_NE(out.find(std::string("    ") + (option.alias ? option.alias : option.name)), std::string::npos)
               << option.name;
         // Words as one run, whatever the wrapping.
         std::istringstream words(out);
         std::string text, word;
         while (words >> word) text += word + " ";
         for (const char* part : {"SYNOPSIS", "GUIDE LINES", "0 the top line, 1 the right line, 2 the bottom line and 3 "
                                  "the left line", "a positive ShadowY moves it up", "EXIT STATUS", "EXAMPLES",
                                  "Default: 640x240", "BevelOn=1 needs a profile"})
           EXPECT_NE(text.find(part), std::string::npos) << part;
       }},
      {"--version", {"--version"}, 0, "",
       [&](const std::string& out) { EXPECT_EQ(out.rfind("lwhirl-render (LetterWhirl) ", 0), 0u); }},
      {"--list-parameters in integers, colours marked", {"--list-parameters"}, 0, "",
       [&](const std::string& out) {
         // Limits must appear as whole numbers: a floating-point value streamed by default would
         // turn -2147483648 into -2.14748e+09.
         EXPECT_EQ(out.find("e+"), std::string::npos);
         EXPECT_NE(out.find("HochTiefSeed                           -2147483648..2147483647"), std::string::npos);
         std::istringstream lines(out);
         for (std::string line; std::getline(lines, line);)
           if (line.find("Color") != std::string::npos) {
             EXPECT_NE(line.find(" colour "), std::string::npos) << line;
           }
       }},
      {"--list-fonts, Windows names first", {"--list-fonts"}, 0, "",
       [&](const std::string& out) { EXPECT_EQ(out.rfind("Arial\t(Liberation Sans)\n", 0), 0u) << out; }},
      {"unknown option", {"--bogus", "-o", Path("x.png")}, 2, "Unknown option --bogus"},
      {"thread count out of range", {"--threads", "0", "-o", Path("x.png")}, 2, "--threads"},
      {"unknown parameter", {"--set", "BevelHight=3", "-o", Path("x.png")}, 2, "BevelHight"},
      {"parameter out of range", {"--set", "BevelHeight=1001", "-o", Path("x.png")}, 2, "out of range"},
      {"size out of range", {"--size", "100000x10", "-o", Path("x.png")}, 2, "--size"},
      {"no output", {"--text", "A"}, 2, "-o"},
      {"unknown output type", {"-o", Path("x.gif")}, 2, ".gif"},
      {"text Windows-1252 cannot hold", {"--text", "\xE2\x99\xA5", "-o", Path("x.png")}, 2, "U+2665"},
      {"folder that does not exist", {"-o", "/nonexistent-folder/x.png"}, 1, "nonexistent"},
      {"document that does not exist", {Path("missing.lwh"), "-o", Path("x.png")}, 1, "missing.lwh"},
  };
  for (const Case& c : cases) {
    // Adds the row's title to every failure below, including those raised inside its check
    // function.
    SCOPED_TRACE(c.what);
    // Many rows name x.png as their output, so a leftover would spoil the check that a failed row
    // wrote nothing.
    fs::remove(Path("x.png"));
    EXPECT_EQ(Run(c.args), c.code) << err.str();
    const std::string messages = err.str();
    // An empty expectation demands silence, so an unexpected warning fails a row that otherwise
    // succeeds.
    if (c.says.empty())
      EXPECT_EQ(messages, "");
    else
      EXPECT_NE(messages.find(c.says), std::string::npos) << messages;
    // Every message is one clean line of the tool's own.
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
      // Searching backwards from position 0 can match only at the start, so this tests the prefix
      // of each line.
      EXPECT_EQ(line.rfind("lwhirl-render: ", 0), 0u) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    if (c.code != 0) {
      // Looks for x.png alone, so a failing row has to name that file for this check to say
      // something about it.
      EXPECT_FALSE(fs::exists(Path("x.png")));
    }
    // Comes last, while the streams and files still belong to this row.
    if (c.check) c.check(out.str());
  }
}

namespace {

// The words of a command line as a POSIX shell splits them, for the quoting the examples use:
// blanks, '...', $'...' with \n, \' and \\, "..." without expansions, and backslash escapes.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      // Closes a word only if one is open, so several blanks in a row produce no empty words.
      if (inWord) words.push_back(word), word.clear(), inWord = false;
      continue;
    }
    // Set before the quotes are looked at, so a pair of empty quotes still yields an empty word.
    // Quoted and plain pieces that touch join into one word: --text='a b' gives --text=a b.
    inWord = true;
    if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
      // Skips the dollar sign and the opening quote, then stops on the closing quote, which the
      // outer loop's increment steps over.
      for (i += 2; i < line.size() && line[i] != '\''; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          char e = line[++i];
          // Apart from n and r, an escaped character stands for itself. That covers \' and \\, and
          // because it is consumed here, an escaped quote does not end the string.
          word += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
          word += line[i];
        }
      }
    } else if (c == '\'' || c == '"') {
      // Copies everything up to the matching quote as it stands, backslashes included, so the
      // other kind of quote may occur inside.
      for (++i; i < line.size() && line[i] != c; ++i) word += line[i];
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
    } else {
      word += c;
    }
  }
  // The last word has no blank after it to close it.
  if (inWord) words.push_back(word);
  return words;
}

// The lwhirl-render commands of the README's shell blocks, continuation lines joined.
std::vector<std::string> ReadmeCommands() {
  // If the file cannot be opened, the loop does not run and the list is empty; the test then
  // reports each manual example as not found in the README.
  std::ifstream in(LWHIRL_SOURCE_DIR "/README.md");
  std::vector<std::string> commands;
  std::string line, command;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      inBlock = !inBlock;
      continue;
    }
    if (!inBlock) continue;
    // A command must begin with the tool's path, and other lines in a block are passed over. Once
    // a command is open, a line belongs to it whatever it starts with.
    if (command.empty() && line.rfind("build/lwhirl/cli/lwhirl-render", 0) != 0) continue;
    // Needs two blanks before the hash, so a colour such as #F80 after an equals sign or a single
    // blank is not cut off.
    std::size_t hash = line.find("  #");  // a comment after the command
    if (hash != std::string::npos) line.erase(hash);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Tested only after the comment and trailing blanks are gone, so that a backslash meant as a
    // continuation is really the last character.
    const bool continues = !line.empty() && line.back() == '\\';
    if (continues) line.pop_back();
    // Joined without a separator, as a shell does; a blank before the backslash or the next line's
    // indentation keeps the words apart.
    command += line;
    if (!continues) commands.push_back(command), command.clear();
  }
  return commands;
}

}  // namespace

// The examples of the manual and the README run, in order, in one folder, and each writes its
// picture; the README shows every example of the manual.
TEST_F(RenderTool, ManualAndReadmeExamplesRun) {
  const fs::path previous = fs::current_path();
  // The examples name their files relative to the current folder, so that folder has to be the
  // test's own.
  fs::current_path(dir);
  struct Back {
    fs::path to;
    // Goes back even when an ASSERT leaves the test early. It runs when the test body ends, before
    // TearDown removes the folder.
    ~Back() { fs::current_path(to); }
  } back{previous};

  auto runs = [&](const std::vector<std::string>& args, const std::string& shown) {
    EXPECT_EQ(Run(args), 0) << shown << "\n" << err.str();
    EXPECT_EQ(err.str(), "") << shown;
    // Examples without -o are checked for status and silence only. For the others, file_size
    // throws if the file is missing, which fails the test as well.
    auto o = std::find(args.begin(), args.end(), "-o");
    if (o != args.end() && o + 1 != args.end()) {
      EXPECT_GT(fs::file_size(*(o + 1)), 100u) << shown;
    }
  };
  std::vector<std::string> readme;
  for (const std::string& command : ReadmeCommands()) {
    std::vector<std::string> words = ShellWords(command);
    ASSERT_FALSE(words.empty());
    // Drops the program path and quotes the words anew with the function that also formats the
    // manual's examples, so the texts match even where README.md quotes an argument differently.
    readme.push_back(lwhirl::cli::ShellCommand({words.begin() + 1, words.end()}));
    runs({words.begin() + 1, words.end()}, command);
  }
  for (const lwhirl::cli::ManualExample& example : lwhirl::cli::ManualExamples()) {
    const std::string shown = lwhirl::cli::ShellCommand(example.args);
    runs(example.args, shown);
    // Checked in one direction only: README.md may show commands that the manual lacks.
    EXPECT_NE(std::find(readme.begin(), readme.end(), shown), readme.end()) << "not in README.md: " << shown;
  }
}
