// What the program makes by itself (every built-in style with its presets, random variations)
// stays inside the parameter table's ranges on a small and on the tallest picture, whose
// height scales the lengths: a document saved from it always reads back.
#include <gtest/gtest.h>

#include <string>

#include "engine/parameters.h"
#include "style_fixtures.h"
#include "styles/builtin_styles.h"
#include "styles/random_effects.h"

namespace lwhirl::styles {
namespace {

std::string OutOfRange(const TVuzuDO& e) {
  for (StoredGroup g : {StoredGroup::Text, StoredGroup::Print, StoredGroup::TextSurface, StoredGroup::BGSurface,
                        StoredGroup::Shadow, StoredGroup::Bevel, StoredGroup::Outline, StoredGroup::Frame,
                        StoredGroup::GuideStyle, StoredGroup::Imprint, StoredGroup::Guides, StoredGroup::Metafile})
    if (const ParameterInfo* p = FirstOutOfRange(e, g)) return p->name;
  return {};
}

TEST(StoredRanges, StylesAndRandomEffectsStayInsideTheTable) {
  for (int height : {100, 9999}) {
    testing::PrivateTempFolder temp;
    testing::StyleFixture f(200, height);
    ASSERT_GE(StyleRecipes().size(), 100u);
    for (int style = 0; style < static_cast<int>(StyleRecipes().size()); ++style) {
      ApplyStyle(f.session, style);
      EXPECT_EQ(OutOfRange(f.engine), "") << "style " << style << " on a picture " << height << " high";
    }
    RandomEffects effects;
    effects.StartRun(f.session);
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      ASSERT_TRUE(effects.Generate(f.session, std::to_string(seed * 7919) + "~1~" + AllGroups));
      EXPECT_EQ(OutOfRange(f.engine), "") << "variation " << seed * 7919 << " on a picture " << height << " high";
    }
  }
}

}  // namespace
}  // namespace lwhirl::styles
