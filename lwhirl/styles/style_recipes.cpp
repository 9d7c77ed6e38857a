// The recipes of the built-in styles. Colours are written as Rgb(red, green, blue); lengths
// marked u in builtin_styles.h are style units (1 u = 1/10000 of the picture height).
#include "styles/builtin_styles.h"

namespace lwhirl::styles {

namespace {

using gdi::Rgb;

constexpr std::uint8_t T = 0, Bg = 1, Own = 2;            // segment fills
constexpr std::uint8_t Line = 1, Concave = 2, Convex = 3;  // segment shapes
constexpr int White = Rgb(255, 255, 255), Black = 0;

const FontRecipe Courier{"Courier New", 0, 49};

std::vector<StyleRecipe> MakeRecipes() {
  std::vector<StyleRecipe> r(StyleCount);
  r[0] = {.text = "Whirl"};
  r[1] = {
      .text = "Voucher",
      .textColor = Rgb(0, 128, 128),
      .bgColor = Rgb(165, 243, 231),
      .guides = GuideRecipe{{{11, 36, 64, 89}, {35, 15, 15, 35}}, {{11, 36, 64, 89}, {86, 66, 66, 86}}},
      .bevel = BevelRecipe{{{100, 0, T, Line}}, 180, 100, 71},
      .shadow = ShadowRecipe{.blur = 71, .intensity = 2.0},
      .outline = OutlineRecipe{2, 20, 143, 143},
      .frame = FrameRecipe{5, 1, 1071, 20, 60, Rgb(0, 128, 128)},
      .spacing = SpacingRecipe{.horizontal = 15},
  };
  r[2] = {
      .text = "Happy\r\nBirthday!",
      .textColor = Rgb(66, 138, 255),
      .bgColor = Rgb(255, 97, 0),
      .guides =
          GuideRecipe{
              {{7, 11, 16, 20, 25, 29, 34, 39, 43, 48, 52, 57, 61, 66, 70, 75, 79, 84, 88, 93},
               {33, 27, 20, 14, 9, 6, 6, 9, 13, 20, 26, 33, 37, 40, 40, 37, 32, 26, 19, 13}},
              {{7, 11, 16, 20, 25, 29, 34, 39, 43, 48, 52, 57, 61, 66, 70, 75, 79, 84, 88, 93},
               {85, 79, 72, 66, 61, 58, 58, 60, 65, 72, 78, 84, 89, 91, 91, 89, 84, 78, 71, 65}}},
      .bevel = BevelRecipe{{{50, 76, Bg, Convex}, {100, 40, T, Convex}}, 100, 100, 386},
      .frame = FrameRecipe{3, 1, 1014, 28, 50, Rgb(206, 77, 0)},
  };
  r[3] = {
      .text = "Tin",
      .bgColor = White,
      .bevel = BevelRecipe{{{26, 15, T, Line}, {100, 0, Own, Convex, Rgb(128, 128, 128)}}, 380, 40, 91},
      .gradients = {{1, 1, 45, 0, {Rgb(0, 64, 64), White, Rgb(0, 64, 64)}}},
      .imprint = ImprintRecipe{14},
  };
  r[4] = {
      .text = "45",
      .textColor = White,
      .bgColor = Rgb(0, 113, 181),
      .guides = GuideRecipe{{{15, 83}, {24, 24}}, {{15, 83}, {76, 76}}},
      .shadow = ShadowRecipe{98, 49, -49, 0, 100, 2.0, Rgb(0, 0, 128)},
      .outline = OutlineRecipe{1, 3, 341, 341},
      .frame = FrameRecipe{5, 1, 1951, 20, 60, White},
  };
  r[7] = {
      .text = "welcome",
      .textTexture = 37,
      .bgTexture = 36,
      .guides = GuideRecipe{{{0, 100}, {26, 25}}, {{0, 100}, {74, 73}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 100, 90, 0},
      .shadow = ShadowRecipe{63, 633, -633, 0, 110, 0.4, Black},
      .font = Courier,
      .spacing = SpacingRecipe{10, 0, 10, 0x7F8E780A, 10, 0x73B17B91},
  };
  r[35] = {
      .text = "Speed",
      .bgColor = White,
      .guides = GuideRecipe{{{1, 85}, {6, 6}},
                            {{1, 85}, {100, 100}},
                            GuideLineRecipe{{85, 100, 85}, {6, 50, 100}},
                            GuideLineRecipe{{1, 20, 1}, {6, 50, 100}}},
      .gradients = {{1, 2, 0, 0, {Rgb(0, 255, 0), Rgb(255, 255, 0)}}},
      .shadow = ShadowRecipe{300, 500, 500, 0, 80, 1.0, Rgb(0, 0, 255)},
      .outline = OutlineRecipe{0, 2, 250, 0},
  };
  static const char* const names[StyleCount] = {
      "Whirl", "Voucher", "Happy\r\nBirthday!", "Tin", "45", "Good\r\nluck", "deed", "welcome",
      "Best wishes\r\nfor the New Year", "Secret", "Invitation", "Stone", "crazy", "Color", "cool", "Sand",
      "disCover", "Royal", "XXL", "nice", "Glow", "my\r\nLove", "Dracula",
      "Letter Whirl\r\nLetter Whirl\r\nLetter Whirl", "Gold", "beauty", "Japan", "Metal", "night", "Outerbevel",
      "Rainbow", "Enter", "Safari", "snow", "Swirl", "Speed", "SPORTS", "V  O  L  C  A  N  O", "Germany",
      "Graffiti", "Comic", "plastic", "Login", "Blur", "space", "Ghost", "Bio", "bizar\r\ntext", "DNA", "bone",
      "Fire", "Kids", "maya", "Monster", "mountain", "Shadow", "south", "\xA9", "Fade", "Neon", "1955", "3D",
      "Africa", "Bavaria", "Blue", "Outline", "dream", "PopArt", "Button", "draw", "Come\r\ntogether", "Green",
      "Radio", "printed", "Future World", "marble", "Mr. Brown", "Monster", "movie", "mirror", "Nostradamus",
      "liquid", "Outdoor", "oil painting", "Outrun", "radar", "Pizza", "Jeans", "water", "relic", "SALE",
      "Pastell", "Shake it", "The Rock", "Wall", "vellour", "The Sign", "W", "mystic", "HOT", "Light",
      "Inspiration"};
  for (int i = 0; i < StyleCount; ++i)
    if (r[i].text.empty()) r[i].text = names[i];
  return r;
}

}  // namespace

const std::vector<StyleRecipe>& StyleRecipes() {
  static const std::vector<StyleRecipe> recipes = MakeRecipes();
  return recipes;
}

}  // namespace lwhirl::styles
