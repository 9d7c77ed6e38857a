// A generator run: image after image with only the chosen groups varied, the status texts, the
// save names of a run and of the next one, and the pause between two images.
#include "styles/generator_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "../tools/recording_host.h"
#include "style_fixtures.h"
#include "tools/temp_folder.h"

namespace lwhirl::styles {
namespace {

using testing::PrivateTempFolder;
using testing::StyleFixture;

// Drives GeneratorRun over a small engine and checks what an image may change, which status texts
// and save paths come out, and how long the run then waits. The hooks only record: status texts
// are kept per panel in the order they arrive, and a save leaves a path but no file. The tests
// call Begin once and then Next for each image, and read the result from the fixture's engine,
// which the run changes in place. Time comes from the recording host, whose ticks a test sets by
// hand.
struct RecordingRunHooks : GeneratorRunHooks {
  std::map<int, std::vector<std::string>> status;
  std::vector<std::string> saved;
  void SetStatus(int panel, const std::string& text) override { status[panel].push_back(text); }
  void SaveAs(const std::string& path) override { saved.push_back(path); }
};

// Compares the raw memory, padding included, so it suits only flat records. A member that owns
// memory would be compared by its pointer and not by its content.
template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameGuides(const TVuzuDO& a, const TVuzuDO& b) {
  for (int g = 0; g < GuideCount; ++g) {
    // Sizes are compared first so that memcmp stays inside both lines, and empty lines skip it
    // because their data() may be null.
    const auto &x = a.GuidePoints[g], &y = b.GuidePoints[g];
    if (x.size() != y.size() || (!x.empty() && std::memcmp(x.data(), y.data(), x.size() * sizeof(GPoint)) != 0))
      return false;
  }
  return true;
}

TEST(GeneratorRun, OnlyTheChosenGroupsVary) {
  PrivateTempFolder temp;
  RecordingHost host;
  StyleFixture f(200, 100);
  f.engine.Text = f.session.Boxes.Memo = "Run";
  // The run overwrites the fixture's engine, so the starting effect is copied to a second engine
  // before Begin.
  auto kept = std::make_unique<TVuzuDO>(f.engine.ImageRect);
  kept->AssignEffect(f.engine);
  const TVuzuDO& base = *kept;
  RandomEffects effects;
  RecordingRunHooks hooks;
  GeneratorRunOptions options;
  options.flags = "000000010101";  // deformation, bevel and frame
  GeneratorRun run(effects, f.session, options, hooks);
  run.Begin();
  EXPECT_EQ(run.Run(), 1);
  // The base document must already be on disk after Begin, before the first image.
  EXPECT_TRUE(std::filesystem::exists(BaseDocumentName(1)));
  int guidesChanged = 0, bevelsChanged = 0, framesChanged = 0;
  for (int i = 0; i < 12; ++i) {
    run.Next();
    const TVuzuDO& e = f.engine;
    EXPECT_TRUE(SameBytes(e.TextSurface.Fields(), base.TextSurface.Fields())) << i;
    EXPECT_TRUE(SameBytes(e.BGSurface.Fields(), base.BGSurface.Fields())) << i;
    EXPECT_TRUE(SameBytes(e.Shadow, base.Shadow)) << i;
    // Four of the shapes bring an edge effect of their own when the letters have none.
    const bool shapeWithEdge = e.GuideStyle == 18 || e.GuideStyle == 19 || e.GuideStyle == 20 || e.GuideStyle == 26;
    if (!shapeWithEdge) {
      EXPECT_TRUE(SameBytes(e.Outline, base.Outline)) << i;
    }
    EXPECT_TRUE(SameBytes(e.Imprint, base.Imprint)) << i;
    EXPECT_TRUE(SameBytes(e.LogFont, base.LogFont)) << i;
    EXPECT_EQ(e.OutlineInner, base.OutlineInner) << i;
    EXPECT_EQ(std::tie(e.HochTief, e.HochTiefSeed, e.Kipp, e.KippSeed),
              std::tie(base.HochTief, base.HochTiefSeed, base.Kipp, base.KippSeed))
        << i;
    EXPECT_EQ(e.Text, "Run");
    // Each image is compared with the starting effect, not with the image before it; a difference
    // adds 1.
    guidesChanged += !SameGuides(e, base);
    bevelsChanged += !SameBytes(e.Bevel, base.Bevel);
    framesChanged += !SameBytes(e.Frame, base.Frame);
  }
  // At least 7 of the 12 images must differ in each chosen group, which leaves room for draws that
  // equal the start.
  EXPECT_GT(guidesChanged, 6);
  EXPECT_GT(bevelsChanged, 6);
  EXPECT_GT(framesChanged, 6);
  EXPECT_EQ(effects.History.size(), 12u);
  EXPECT_EQ(run.Images(), 12);
  EXPECT_EQ(hooks.status[0].size(), 12u);
  EXPECT_EQ(hooks.status[0][4], "5");
  // The host's ticks stand still during this test, hence 0.00 seconds.
  EXPECT_EQ(hooks.status[1].front(), "Image 1,  Time 0.00 sec");
  EXPECT_TRUE(hooks.saved.empty());
  effects.Forget();
}

TEST(GeneratorRun, ImagesAreSavedUnderTheRunsFreePrefix) {
  PrivateTempFolder temp;
  RecordingHost host;
  StyleFixture f(120, 60);
  RandomEffects effects;
  const std::string folder = TempFolder() + "saved effects";
  // Both passes share one folder, so the second has to move on to FX1 once FX0 is taken.
  for (const char* prefix : {"FX0", "FX1"}) {
    RecordingRunHooks hooks;
    GeneratorRunOptions options;
    options.flags = "000000000010";
    options.saveFolder = folder;
    GeneratorRun run(effects, f.session, options, hooks);
    run.Begin();
    for (int i = 0; i < 3; ++i) run.Next();
    ASSERT_EQ(hooks.saved.size(), 3u);
    // The third image of the first run, for example, is FX000003.lwh.
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(hooks.saved[k - 1], folder + "/" + prefix + "0000" + std::to_string(k) + ".lwh") << prefix;
    // The next run must find this one's first document.
    for (const std::string& path : hooks.saved) std::ofstream(path) << "x";
  }
  effects.Forget();
}

TEST(GeneratorRun, ThePauseCountsFromTheStartOfAnImage) {
  struct Case {
    std::uint32_t pause, started, now, left;
  };
  // In the last case the tick counter wraps: from 0xFFFFFF00 to 0x100 is 512 ms in unsigned
  // arithmetic, and 1500 - 512 leaves 988. A pause already exceeded gives 0, not a huge unsigned
  // number.
  const Case cases[] = {
      {1500, 1000, 1000, 1500}, {1500, 1000, 2000, 500}, {1500, 1000, 2500, 0},
      {1500, 1000, 9000, 0},    {0, 1000, 1000, 0},      {1500, 0xFFFFFF00u, 0x100, 988},
  };
  for (const Case& c : cases) EXPECT_EQ(PauseLeft(c.pause, c.started, c.now), c.left) << c.started << " " << c.now;
  EXPECT_EQ(ImageStatusText(3, 1234), "Image 3,  Time 1.23 sec");
  EXPECT_EQ(ImageStatusText(12, 40), "Image 12,  Time 0.04 sec");
}

TEST(GeneratorRun, TheWaitFollowsTheHostClock) {
  PrivateTempFolder temp;
  RecordingHost host;
  StyleFixture f(120, 60);
  RandomEffects effects;
  RecordingRunHooks hooks;
  GeneratorRunOptions options;
  options.flags = "000000000001";
  options.pauseMs = 1500;
  options.diagnostic = true;
  GeneratorRun run(effects, f.session, options, hooks);
  run.Begin();
  // Set before Next, because the pause is counted from the tick at which the image starts.
  host.ticks = 5000;
  run.Next();
  // Only the fixed part of the text is searched for, since the memory figure after it depends on
  // the machine.
  EXPECT_NE(hooks.status[1].back().find("  -  Free Ressouces: 0% (loss 0%)  -  Free Memory "), std::string::npos)
      << hooks.status[1].back();
  host.ticks = 5400;
  // 400 ms of the 1500 have passed.
  EXPECT_EQ(run.WaitLeft(), 1100u);
  host.ticks = 7000;
  EXPECT_EQ(run.WaitLeft(), 0u);
  // Without a pause an image still stays a moment.
  GeneratorRunOptions quick;
  quick.flags = "000000000001";
  GeneratorRun fast(effects, f.session, quick, hooks);
  fast.Begin();
  fast.Next();
  host.ticks += 100;
  // The image started at tick 7000 and 100 ms have passed, so the rest of the minimum time
  // remains.
  EXPECT_EQ(fast.WaitLeft(), LeastImageMs - 100);
  effects.Forget();
}

}  // namespace
}  // namespace lwhirl::styles
