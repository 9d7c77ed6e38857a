// The recipe table against the counts the style list is known for.
#include <gtest/gtest.h>

#include <set>

#include "styles/builtin_styles.h"

namespace lwhirl::styles {
namespace {

TEST(StyleCensus, GroupCountsMatchTheStyleList) {
  const auto& recipes = StyleRecipes();
  // This must stop the test, as the loop below indexes up to StyleCount - 1 and would run past a
  // shorter table.
  ASSERT_EQ(recipes.size(), static_cast<std::size_t>(StyleCount));
  int guides = 0, bevels = 0, gradients = 0, bothGradients = 0, shadows = 0, outlines = 0, frames = 0,
      imprints = 0, inverted = 0, spacing = 0, textures = 0, faces = 0, weight400 = 0, italic = 0, angle145 = 0;
  std::set<int> sideLines;
  // Style 0 is left out, so the totals below cover styles 1 to StyleCount - 1.
  for (int p = 1; p < StyleCount; ++p) {
    const StyleRecipe& r = recipes[p];
    SCOPED_TRACE(p);
    guides += r.guides.has_value();
    // Collects the styles whose guides have a left or right line; the last check allows style 35
    // alone.
    if (r.guides && (r.guides->left || r.guides->right)) sideLines.insert(p);
    if (r.bevel) {
      ++bevels;
      EXPECT_TRUE(r.bevel->angle == -45 || r.bevel->angle == 145);
      angle145 += r.bevel->angle == 145;
      EXPECT_GE(r.bevel->segments.size(), 1u);
      EXPECT_LE(r.bevel->segments.size(), 10u);
    }
    gradients += !r.gradients.empty();
    if (r.gradients.size() == 2) {
      ++bothGradients;
      EXPECT_NE(r.gradients[0].surface, r.gradients[1].surface);
    }
    EXPECT_LE(r.gradients.size(), 2u);
    shadows += r.shadow.has_value();
    outlines += r.outline.has_value();
    frames += r.frame.has_value();
    if (r.imprint) {
      ++imprints;
      inverted += r.imprint->invert;
    }
    spacing += r.spacing.has_value();
    // Counts styles, not textures: one with both a text and a background texture adds 1.
    if (r.textTexture != Keep || r.bgTexture != Keep) ++textures;
    for (int t : {r.textTexture, r.bgTexture})
      if (t != Keep) {
        EXPECT_GE(t, 1);
        EXPECT_LE(t, 53);
      }
    if (r.font) {
      ++faces;
      const std::string& f = r.font->face;
      EXPECT_TRUE(f == "Courier New" || f == "Times New Roman" || f == "Symbol") << f;
      // 2 is the Windows symbol character set and 0 the ANSI one.
      EXPECT_EQ(r.font->charSet, f == "Symbol" ? 2 : 0);
      // The weight is optional, and an empty one compares unequal to 400, so only recipes that set
      // it are counted.
      weight400 += r.font->weight == 400;
      EXPECT_TRUE(!r.font->weight || *r.font->weight == 400);
      italic += r.font->italic;
    }
  }
  // Totals over the whole table: a recipe that gains or loses a part has to change the matching
  // number here.
  EXPECT_EQ(guides, 71);
  EXPECT_EQ(bevels, 87);
  EXPECT_EQ(gradients, 32);
  EXPECT_EQ(bothGradients, 3);
  EXPECT_EQ(shadows, 77);
  EXPECT_EQ(outlines, 63);
  EXPECT_EQ(frames, 39);
  EXPECT_EQ(imprints, 20);
  EXPECT_EQ(inverted, 3);
  EXPECT_EQ(spacing, 32);
  EXPECT_EQ(textures, 44);
  EXPECT_EQ(faces, 24);
  EXPECT_EQ(weight400, 4);
  EXPECT_EQ(italic, 6);
  EXPECT_EQ(angle145, 2);
  EXPECT_EQ(sideLines, std::set<int>{35});
}

}  // namespace
}  // namespace lwhirl::styles
