// Random variations: the group count, the variation keys, what the draws may and may not
// give, a seed pinned to its variation on the pinned pack, and re-creation from the history.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "base/error.h"
#include "style_fixtures.h"
#include "styles/presets.h"
#include "styles/random_effects.h"
#include "tools/random.h"
#include "tools/temp_folder.h"

namespace lwhirl::styles {
namespace {

using testing::PrivateTempFolder;
using testing::StyleFixture;

// A generator run on a fresh engine: every variation of it starts from the same base.
struct RunFixture : StyleFixture {
  // The base class is built first, then temp and effects, and only then this body runs, so the
  // base document that StartRun writes lands in the private folder. Keep temp declared above
  // effects.
  RunFixture() : StyleFixture(200, 100) { effects.StartRun(session); }
  Variation Make(std::uint32_t seed, const std::string& flags) {
    return effects.Generate(session, std::to_string(seed) + "~1~" + flags).value();
  }
  PrivateTempFolder temp;
  RandomEffects effects;
};

TEST(RandomEffects, GroupCountJoinsColourAndTextureOfOneSurface) {
  // The first two flags count as one group and so do the next two; the other eight count singly.
  // All twelve give 1 + 1 + 8 = 10, while "101000000000" touches both pairs and gives 2.
  const std::pair<const char*, int> cases[] = {
      {"111111111111", 10}, {"110000000000", 1}, {"101000000000", 2}, {"111100000000", 2},
      {"000000000001", 1},  {"000011111111", 8}, {"000000000000", 0}, {"1111", 2},
  };
  for (const auto& [flags, g] : cases) EXPECT_EQ(GroupCount(flags), g) << flags;
}

TEST(RandomEffects, VariationKeysAreParsedOrIgnored) {
  // A key this short gives an empty result, while a longer one without separators or with a letter
  // in its seed throws, as checked further down.
  EXPECT_FALSE(ParseVariationKey("~1~11111111"));  // 11 characters
  auto fresh = ParseVariationKey("~3~111111111111");
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->seed);
  EXPECT_EQ(fresh->run, 3);
  EXPECT_EQ(fresh->flags, "111111111111");
  auto again = ParseVariationKey("1234567~12~000000000001");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->seed, 1234567u);
  EXPECT_EQ(again->run, 12);
  EXPECT_EQ(again->flags, "000000000001");
  EXPECT_THROW(ParseVariationKey("12x4~1~111111111111"), Error);
  EXPECT_THROW(ParseVariationKey("no separators at all"), Error);
  EXPECT_EQ(FormatVariationSpec(99, 2, "101"), "99~2~101");
}

TEST(RandomEffects, ColoursComeFromTheMapHalvesOrTheirHueRanges) {
  // TColor keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 blue. With one colour per
  // half, a colour drawn from the map tells which half it came from.
  gdi::Bitmap map(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) map.SetPixel(x, y, y < 4 ? 0x0000FF : 0xFF0000);  // red above, blue below
  int lowFromMap = 0, highFromMap = 0;
  for (std::uint32_t seed = 1; seed < 400; ++seed) {
    // The random state is one global, so it is set again before each draw; otherwise the low draw
    // would shift the high one.
    RandomSeed = seed;
    const TColor low = RandomColorLow(map);
    if (low == 0xFF0000) ++lowFromMap;
    EXPECT_NE(low, 0x0000FFu);
    RandomSeed = seed;
    const TColor high = RandomColorHigh(map);
    if (high == 0x0000FF) ++highFromMap;
    EXPECT_NE(high, 0xFF0000u);
  }
  EXPECT_GT(lowFromMap, 150);
  EXPECT_GT(highFromMap, 150);
}

// A pack and a base effect pinned by the test: the same seed gives this variation everywhere.
TEST(RandomEffects, SeedGivesTheSameVariationOnThePinnedPack) {
  RunFixture f;
  const Variation v = f.Make(20250601, AllGroups);
  EXPECT_EQ(v.seed, 20250601u);
  EXPECT_EQ(f.effects.LastRandom, 20250601u);
  // These numbers depend on the order of the draws inside Generate and on PinnedContent: one more
  // draw or a longer list can shift them.
  const Variation expected{20250601, true, Keep, Keep, 20, 12, 24, 4, 6, 7, 0};
  EXPECT_EQ(std::tie(v.textColor, v.bgColor, v.textTexture, v.bgTexture),
            std::tie(expected.textColor, expected.bgColor, expected.textTexture, expected.bgTexture));
  EXPECT_EQ(std::tie(v.deform, v.outline, v.bevel, v.shadow, v.frame),
            std::tie(expected.deform, expected.outline, expected.bevel, expected.shadow, expected.frame));
}

// Multisets keep repeats and stay sorted, so count tells how often a preset came up and rbegin
// gives the highest one drawn.
struct Draws {
  std::multiset<int> deform, outline, bevel, shadow, frame;
};

// The part of the draws that falls on the given presets: draws {0, 0, 3, 14} with presets {0, 14}
// give 3 / 4 = 0.75. The draws must not be empty, as their number is the divisor.
double Share(const std::multiset<int>& draws, std::initializer_list<int> presets) {
  std::size_t n = 0;
  for (int p : presets) n += draws.count(p);
  return static_cast<double>(n) / static_cast<double>(draws.size());
}

// One fixture serves all seeds, since each variation starts from the run's base again. The presets
// of groups whose flag is off are recorded too.
Draws DrawMany(const std::string& flags, std::uint32_t seeds) {
  Draws d;
  RunFixture f;
  for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
    const Variation v = f.Make(seed, flags);
    d.deform.insert(v.deform);
    d.outline.insert(v.outline);
    d.bevel.insert(v.bevel);
    d.shadow.insert(v.shadow);
    d.frame.insert(v.frame);
  }
  return d;
}

TEST(RandomEffects, DrawsKeepOutOfTheExcludedPresets) {
  const Draws bold = DrawMany("000000011111", 600);  // G = 5
  for (int never : {14, 17, 30, 31, 32}) EXPECT_FALSE(bold.deform.count(never)) << never;
  EXPECT_TRUE(bold.deform.count(0));
  EXPECT_TRUE(bold.deform.count(19));
  // The last element of the sorted multiset is the largest, so this one check keeps the four
  // highest presets out of all the draws.
  EXPECT_LT(*bold.outline.rbegin(), OutlinePresetCount - 4);
  for (int never : {6, 7}) EXPECT_FALSE(bold.frame.count(never)) << never;
  EXPECT_TRUE(bold.frame.count(0));

  // With few groups the chosen preset is never replaced by 0, and the boldest shapes are drawn
  // again, so only the rare second draw brings them back (about 4 % against 15 %).
  const Draws single = DrawMany("000000010000", 600);
  EXPECT_FALSE(single.deform.count(14));
  EXPECT_FALSE(single.deform.count(17));
  // The expected share is 0.1, or 60 of 600 draws; the limit leaves room for chance up to 95.
  EXPECT_LT(Share(single.deform, {0}), 0.16);  // drawn, or a redrawn 14 or 17: 3 in 30
  EXPECT_GT(Share(bold.deform, {0}), 0.2);
  EXPECT_LT(Share(single.deform, {19, 20, 24, 25, 27, 28}), 0.08);
  EXPECT_GT(Share(bold.deform, {19, 20, 24, 25, 27, 28}), 0.1);
  const Draws frames = DrawMany("000000000001", 300);
  // Frames 6 and 7 are kept out at five groups but open when the frame is the only one. Without
  // this check a complete ban on them would pass.
  EXPECT_TRUE(frames.frame.count(6) || frames.frame.count(7));

  // On a light background colour the background-filled bevels (from position 9) are redrawn.
  int light = 0, darkBold = 0;
  RunFixture f;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const Variation v = f.Make(seed, "001000000100");
    int h, l, s;
    RgbToHls(gdi::RValue(v.bgColor), gdi::GValue(v.bgColor), gdi::BValue(v.bgColor), h, l, s);
    if (l > 200) {
      ++light;
      EXPECT_LE(v.bevel, 8) << seed;
    } else if (v.bevel > 8) {
      ++darkBold;
    }
  }
  // Both counts guard the loop: with hardly any light backgrounds its bevel check would not run,
  // and without bold bevels on darker ones it would prove nothing.
  EXPECT_GT(light, 20);
  EXPECT_GT(darkBold, 20);
}

TEST(RandomEffects, AllFourSurfaceGroupsKeepTextAndBackgroundApart) {
  RunFixture f;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const Variation v = f.Make(seed, "111100000000");
    if (v.textColor != Keep && v.bgColor != Keep && v.textColor == v.bgColor) {
      // Only a second colour drawn anywhere may hit the background again.
      ADD_FAILURE() << "seed " << seed << " gives equal colours";
    }
  }
}

TEST(RandomEffects, OneGroupAlwaysTakesARandomInstalledFont) {
  std::set<std::string> faces;
  RunFixture f;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    f.Make(seed, "000000100000");
    faces.insert(f.engine.LogFont.FaceName());
    EXPECT_EQ(f.engine.LogFont.lfHeight, 120);
    EXPECT_LE(f.engine.LogFont.lfWeight, 1000);
  }
  EXPECT_GT(faces.size(), 3u);
  for (const std::string& face : faces) {
    bool listed = false;
    // Fonts is a data member, so the loop keeps the whole temporary StyleContent alive while it
    // runs.
    for (const auto& font : testing::PinnedContent().Fonts) listed |= font.name == face;
    EXPECT_TRUE(listed) << face;
  }
}

// The effect's parameter groups, as documents store them.
std::vector<std::uint8_t> Groups(const TVuzuDO& e) {
  std::vector<std::uint8_t> bytes;
  auto add = [&bytes](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  add(&e.TextSurface.Fields(), sizeof(TSurfaceFields));
  add(&e.BGSurface.Fields(), sizeof(TSurfaceFields));
  add(&e.Shadow, sizeof e.Shadow);
  add(&e.Bevel, sizeof e.Bevel);
  add(&e.Outline, sizeof e.Outline);
  add(&e.Frame, sizeof e.Frame);
  add(&e.LogFont, sizeof e.LogFont);
  add(&e.HochTiefSeed, sizeof e.HochTiefSeed);
  for (const auto& line : e.GuidePoints) add(line.data(), line.size() * sizeof(GPoint));
  add(e.Text.data(), e.Text.size());
  return bytes;
}

TEST(RandomEffects, HistoryItemsRecreateTheirVariationBitForBit) {
  PrivateTempFolder temp;
  StyleFixture f(200, 100);
  // Without this the hook returns before drawing, the pictures stay empty and comparing them would
  // prove nothing.
  f.hooks.render = true;
  f.engine.Text = f.session.Boxes.Memo = "Random";
  RandomEffects effects;
  effects.StartRun(f.session);
  ASSERT_TRUE(std::filesystem::exists(BaseDocumentName(1)));
  std::vector<std::vector<std::uint8_t>> groups;
  std::vector<gdi::Bitmap> pictures;
  for (int i = 0; i < 4; ++i) {
    const std::string key = effects.NewVariation(f.session, AllGroups);
    ASSERT_EQ(effects.History.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(effects.History.back().key, key);
    groups.push_back(Groups(f.engine));
    pictures.push_back(f.hooks.picture);
  }
  // The order jumps back and forth and takes item 0 twice, so a result that leaned on the
  // variation before it would differ.
  for (int i : {2, 0, 3, 0}) {
    f.hooks.refreshes = 0;
    effects.Recreate(f.session, i);
    EXPECT_EQ(Groups(f.engine), groups[i]) << i;
    EXPECT_TRUE(f.hooks.picture == pictures[i]) << i;
    EXPECT_EQ(f.hooks.refreshes, 1);
  }
  EXPECT_EQ(effects.History.size(), 4u);  // re-creating adds nothing

  // Whatever was made in between (panels refreshed with other values), a seed gives its
  // variation again.
  std::vector<std::vector<std::uint8_t>> made;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    effects.Generate(f.session, std::to_string(seed) + "~1~" + AllGroups);
    made.push_back(Groups(f.engine));
  }
  // Counting down gives a seed another predecessor: 5 now follows 6 instead of 4. The loop must
  // stop at 0, because an unsigned seed cannot go below it.
  for (std::uint32_t seed = 40; seed >= 1; --seed) {
    effects.Generate(f.session, std::to_string(seed) + "~1~" + AllGroups);
    EXPECT_EQ(Groups(f.engine), made[seed - 1]) << seed;
  }
  effects.Forget();
  EXPECT_FALSE(std::filesystem::exists(BaseDocumentName(1)));
  EXPECT_TRUE(effects.History.empty());
  EXPECT_EQ(effects.RunCounter, 0);
}

TEST(RandomEffects, RecreatingAnotherRunLoadsItsBaseDocument) {
  PrivateTempFolder temp;
  StyleFixture f(200, 100);
  RandomEffects effects;
  f.engine.Text = f.session.Boxes.Memo = "first";
  effects.StartRun(f.session);
  // Only the second last flag is on, so the background colour comes through from the base, and the
  // test reads it to tell which base was loaded.
  effects.NewVariation(f.session, "000000000010");
  f.engine.Shadow.ShadowColor = 0x123456;
  // Changed between the two StartRun calls, so the base of run 1 is white and that of run 2 is
  // 0x00AA00.
  f.engine.BGSurface.Color = 0x00AA00;
  effects.StartRun(f.session);
  effects.NewVariation(f.session, "000000000010");
  EXPECT_EQ(f.engine.BGSurface.Color, 0x00AA00u);
  f.engine.BGSurface.Color = 0x0000AA;  // changed by hand after the runs
  effects.Recreate(f.session, 0);       // run 1 started on white
  EXPECT_EQ(f.engine.BGSurface.Color, 0xFFFFFFu);
  effects.Recreate(f.session, 1);
  EXPECT_EQ(f.engine.BGSurface.Color, 0x00AA00u);
  // A history item whose base document is gone does nothing.
  std::filesystem::remove(BaseDocumentName(1));
  f.engine.BGSurface.Color = 0x0000AA;
  effects.Recreate(f.session, 0);
  EXPECT_EQ(f.engine.BGSurface.Color, 0x0000AAu);
  effects.Forget();
}

TEST(RandomEffects, TextLinesTakeTurnsAndTheMemoComesBack) {
  PrivateTempFolder temp;
  StyleFixture f(200, 100);
  f.session.Boxes.Memo = f.engine.Text = "one\r\ntwo\r\nthree";
  // Notes the text at the moment of drawing. Once NewVariation returns, the engine holds the whole
  // memo again and the single line can no longer be seen.
  struct Texts : testing::RecordingHooks {
    std::vector<std::string> shown;
    void RecalcAndRender() override { shown.push_back(engine->Text); }
  } hooks;
  hooks.engine = &f.engine;
  f.session.SetHooks(&hooks);
  RandomEffects effects;
  effects.StartRun(f.session);
  for (int i = 0; i < 4; ++i) effects.NewVariation(f.session, "000001000000");
  // The line follows from the size of the history: at the fourth call it holds 3 items, and 3 mod
  // 3 = 0 brings back "one".
  EXPECT_EQ(hooks.shown, (std::vector<std::string>{"one", "two", "three", "one"}));
  EXPECT_EQ(f.engine.Text, "one\r\ntwo\r\nthree");
  effects.Recreate(f.session, 1);
  EXPECT_EQ(hooks.shown.back(), "two");
  // Without thumbnails the history does not grow, so every variation shows the same line.
  effects.Preview = false;
  effects.NewVariation(f.session, "000001000000");
  effects.NewVariation(f.session, "000001000000");
  // Entries 0 to 3 come from the loop and 4 from Recreate, so 5 and 6 are the two variations made
  // without thumbnails.
  EXPECT_EQ(hooks.shown[5], hooks.shown[6]);
}

TEST(RandomEffects, SaveFolderTakesTheFirstFreePrefix) {
  PrivateTempFolder temp;
  const std::string folder = TempFolder() + "fx-prefix-test";
  std::filesystem::remove_all(folder);
  // The folder was just removed, and the files below can only be written if this call creates it.
  EXPECT_EQ(GeneratorSavePrefix(folder), folder + "/FX0");
  std::ofstream(folder + "/FX000001.lwh") << "x";
  std::ofstream(folder + "/FX100001.lwh") << "x";
  // FX0 and FX1 each have a file, so FX2 is next. The slash at the end of the folder name must not
  // be doubled.
  const std::string prefix = GeneratorSavePrefix(folder + "/");
  EXPECT_EQ(prefix, folder + "/FX2");
  // The number is padded to five digits behind the prefix, so 42 becomes 00042.
  EXPECT_EQ(GeneratorSaveName(prefix, 1), folder + "/FX200001.lwh");
  EXPECT_EQ(GeneratorSaveName(prefix, 42), folder + "/FX200042.lwh");
}

}  // namespace
}  // namespace lwhirl::styles
