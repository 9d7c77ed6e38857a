/*
 * Checks the text interface to the engine's fields: values go in by name as strings and are read
 * back from the struct or as text, bad input must throw an Error, and the listed names must be
 * unique and readable.
 */
#include "engine/parameters.h"

#include <gtest/gtest.h>

#include "base/error.h"

using namespace lwhirl;

TEST(Parameters, SetByNameReachesTheField) {
  TVuzuDO e({0, 0, 100, 100});
  SetParameter(e, "BevelHeight", "200");
  SetParameter(e, "TextSurface.Color", "0x0080FF");
  SetParameter(e, "BevelSegments[1].X", "1000");
  // The lower-case name must still find BGSurface.VerlaufColors, and a colour may be given in
  // decimal.
  SetParameter(e, "bgsurface.verlaufcolors[10]", "255");
  SetParameter(e, "ShadowIntensity", "0.25");
  SetParameter(e, "ShadowBlur", "-1");
  SetParameter(e, "BevelOn", "1");
  EXPECT_EQ(e.Bevel.BevelHeight, 200);
  EXPECT_EQ(e.TextSurface.Color, 0x0080FFu);
  EXPECT_EQ(e.Bevel.BevelSegments[1].X, 1000);
  EXPECT_EQ(e.BGSurface.VerlaufColors[10], 255u);
  EXPECT_DOUBLE_EQ(e.Shadow.ShadowIntensity.ToDouble(), 0.25);
  EXPECT_TRUE(e.BevelOn());
  EXPECT_EQ(GetParameter(e, "TextSurface.Color"), "0x0080FF");
  EXPECT_EQ(GetParameter(e, "BevelSegments[1].X"), "1000");
}

TEST(Parameters, BadNamesAndValuesAreRefusedWithTheirName) {
  TVuzuDO e({0, 0, 100, 100});
  struct Case {
    const char* name;
    const char* value;
    const char* mentions;
  };
  // 0x1000000 is one past the largest 24-bit colour, 0xFFFFFF; "nan" needs its own refusal because
  // comparisons with NaN are false, so a plain range test could let it through.
  for (Case c : {Case{"BevelHight", "1", "BevelHight"}, Case{"BevelHeight", "1001", "out of range"},
                 Case{"BevelHeight", "12px", "not a number"}, Case{"ShadowIntensity", "3.5", "out of range"},
                 Case{"BevelSegments[11].X", "5", "Unknown"}, Case{"TextSurface.Color", "0x1000000", "out of range"},
                 Case{"ShadowIntensity", "nan", "not a number"}, Case{"OutlinePoints", "", "not a number"}}) {
    try {
      SetParameter(e, c.name, c.value);
      ADD_FAILURE() << c.name << "=" << c.value;
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
    }
  }
  // All cases share one engine, so the untouched 140 shows that neither 1001 nor the leading 12 of
  // "12px" was stored before the throw.
  EXPECT_EQ(e.Bevel.BevelHeight, 140);
}

TEST(Parameters, ListingHoldsEveryNameOnce) {
  auto list = ListParameters();
  for (std::size_t i = 0; i < list.size(); ++i)
    for (std::size_t j = i + 1; j < list.size(); ++j) EXPECT_NE(list[i].name, list[j].name);
  TVuzuDO e({0, 0, 100, 100});
  for (const auto& p : list) EXPECT_NO_THROW(GetParameter(e, p.name)) << p.name;
}
