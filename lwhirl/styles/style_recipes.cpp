// The recipes of the built-in styles. Colours are written as Rgb(red, green, blue); lengths
// marked u in builtin_styles.h are style units (1 u = 1/10000 of the picture height).
#include "styles/builtin_styles.h"

namespace lwhirl::styles {

namespace {

using gdi::Rgb;

// Fill codes, the third value of a bevel segment. In the recipes below a segment with Own carries
// a fifth value, its colour, while segments with T or Bg stop after four values. Changing a fill
// to Own therefore means adding a colour as well, or the segment keeps the default of its type.
// r[3] has both forms: {26, 15, T, Line} and {100, 0, Own, Convex, Rgb(128, 128, 128)}.
constexpr std::uint8_t T = 0, Bg = 1, Own = 2;            // segment fills
// Shape codes, the fourth value of a bevel segment. They start at 1 while the fills start at 0,
// and both sets are plain bytes, so the compiler does not notice when a fill and a shape change
// places in a segment.
constexpr std::uint8_t Line = 1, Concave = 2, Convex = 3;  // segment shapes
// Both stand wherever a recipe could write Rgb(...), as a fill, shadow, frame or gradient colour,
// so they must hold the same packed form that Rgb returns. White being constexpr also requires Rgb
// to stay usable at compile time.
constexpr int White = Rgb(255, 255, 255), Black = 0;

// Shared by r[7], r[9] and r[42]. r[18], r[60] and r[73] spell out the same face and the same 49
// themselves, so an edit here does not reach them. In the pitch and family byte of a Windows font,
// 49 is fixed pitch (1) plus the modern family (48).
const FontRecipe Courier{"Courier New", 0, 49};

// Builds the whole table: it creates a default recipe for each style, replaces the entries one by
// one by index, then gives an entry that still has no text its name from a list in the same order.
// The index is the style's identity here, so inserting a recipe in the middle would shift the
// styles behind it, in this table and in the name list alike.
std::vector<StyleRecipe> MakeRecipes() {
  // The vector gets its full size first because the assignments below go through operator[], which
  // neither grows the vector nor checks the index. StyleCount must therefore be greater than the
  // highest index written, which is 101.
  std::vector<StyleRecipe> r(StyleCount);
  // Only the text is given, so everything else comes from the member defaults of StyleRecipe. A
  // change to those defaults changes this style, and equally each recipe below that leaves the
  // member in question out.
  r[0] = {.text = "Whirl"};
  // Each guide line is a pair of equally long lists whose entries belong together by position: the
  // first line runs through (11, 35), (36, 15), (64, 15) and (89, 35). The second has the same
  // first coordinates and second coordinates 51 higher (86 - 35, 66 - 15), so the band between the
  // lines bends without changing its height. The shadow names two members only and leaves the
  // others at their defaults.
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
  // The wave is sampled at 20 points, and all four lists must keep that length for the points to
  // pair up. The second line follows the first at a distance of 51 or 52, for example 85 - 33 = 52
  // at the start and 91 - 40 = 51 at 66. The "\r\n" in the text divides it into two lines.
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
  // The first value of a bevel segment rises from one segment to the next and reaches 100 in the
  // last, here 26 and then 100. The other bevels in this table keep to that too, so a new segment
  // has to fit between its neighbours and 100 has to stay at the end. The gradient begins and ends
  // with the same dark colour and has white in the middle.
  r[3] = {
      .text = "Tin",
      .bgColor = White,
      .bevel = BevelRecipe{{{26, 15, T, Line}, {100, 0, Own, Convex, Rgb(128, 128, 128)}}, 380, 40, 91},
      .gradients = {{1, 1, 45, 0, {Rgb(0, 64, 64), White, Rgb(0, 64, 64)}}},
      .imprint = ImprintRecipe{14},
  };
  // A shadow written by position cannot skip a member, so the 0 and the 100 must be spelled out to
  // reach the intensity, 2.0, and the colour behind them. The guides are two level lines from 15
  // to 83 at 24 and 76, which gives a plain box 68 wide and 52 high.
  r[4] = {
      .text = "45",
      .textColor = White,
      .bgColor = Rgb(0, 113, 181),
      .guides = GuideRecipe{{{15, 83}, {24, 24}}, {{15, 83}, {76, 76}}},
      .shadow = ShadowRecipe{98, 49, -49, 0, 100, 2.0, Rgb(0, 0, 128)},
      .outline = OutlineRecipe{1, 3, 341, 341},
      .frame = FrameRecipe{5, 1, 1951, 20, 60, White},
  };
  // This entry stands ahead of r[5] and r[6]. That has no effect, because the index and not the
  // place in the function decides where a recipe goes, and each index is assigned once. Neither a
  // text nor a background colour is set, only the two texture numbers. The spacing is given by
  // position, so both seeds appear as the fourth and sixth values.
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
  // The outline values 2, 100, 50, 50 come back in many recipes below but have no shared constant,
  // so a change meant for all of them has to be made in each. In the spacing a non-zero hochTief
  // comes with a seed written as a constant, which keeps the varied result the same each time the
  // style is built.
  r[5] = {
      .text = "Good\r\nluck",
      .textColor = Rgb(0, 150, 70),
      .bgColor = Rgb(255, 250, 205),
      .guides = GuideRecipe{{{0, 50, 100}, {12, 0, 12}}, {{0, 50, 100}, {96, 86, 96}}},
      .bevel = BevelRecipe{{{50, 25, T, Convex}, {100, 0, T, Convex}}, 150, 80, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{16, 0, 700, 24, 60, Rgb(0, 150, 70)},
      .spacing = SpacingRecipe{.hochTief = 8, .hochTiefSeed = 0x2F1A0C55},
  };
  // The font goes by position: the face, a 0 and then the pitch and family byte. For a Windows
  // font 18 is variable pitch (2) plus the roman family (16), which matches a proportional serif
  // face.
  r[6] = {
      .text = "deed",
      .textColor = Rgb(70, 40, 20),
      .bgColor = Rgb(240, 225, 190),
      .guides = GuideRecipe{{{0, 100}, {14, 8}}, {{0, 100}, {92, 86}}},
      .bevel = BevelRecipe{{{100, 0, T, Line}}, 40, 100, 0},
      .outline = OutlineRecipe{4, 2, 60, 60},
      .font = FontRecipe{"Times New Roman", 0, 18},
  };
  // The arch keeps almost the same height throughout: 100 - 10 = 90 at both ends and 92 - 0 = 92
  // in the middle. The two text lines share this one pair of guide lines, since a recipe has one
  // set of guides however many lines its text has.
  r[8] = {
      .text = "Best wishes\r\nfor the New Year",
      .bgColor = Rgb(10, 20, 70),
      .guides = GuideRecipe{{{0, 50, 100}, {10, 0, 10}}, {{0, 50, 100}, {100, 92, 100}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 160, 60, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 240, 170), Rgb(210, 150, 30), Rgb(255, 230, 120)}}},
      .shadow = ShadowRecipe{200, 150, -150, 0, 100, 0.8, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{5, 1, 800, 20, 60, Rgb(230, 190, 80)},
      .spacing = SpacingRecipe{.horizontal = 5},
  };
  // Both guide lines fall by 18 from left to right in their second coordinate, 24 to 6 and 94 to
  // 76, so the distance stays at 70 and the text is slanted rather than tapered. Moving one end of
  // one line alone would turn the slant into a taper.
  r[9] = {
      .text = "Secret",
      .textColor = Rgb(190, 25, 30),
      .bgColor = Rgb(226, 204, 152),
      .guides = GuideRecipe{{{4, 96}, {24, 6}}, {{4, 96}, {94, 76}}},
      .bevel = BevelRecipe{{{100, 0, T, Line}}, 20, 100, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(200, 30, 35), Rgb(165, 15, 25), Rgb(200, 30, 35)}}},
      .frame = FrameRecipe{9, 1, 500, 20, 60, Rgb(150, 115, 60)},
      .imprint = ImprintRecipe{17},
      .font = Courier,
      .spacing = SpacingRecipe{.horizontal = 10},
  };
  // The font uses member names because italic lies beyond the members a short positional list
  // would reach. C++ does not allow names and positions to be mixed within one pair of braces, and
  // named members must follow the order of their declaration, which also fixes the order of the
  // members in the recipes themselves.
  r[10] = {
      .text = "Invitation",
      .textColor = Rgb(120, 20, 40),
      .bgColor = Rgb(255, 250, 235),
      .guides = GuideRecipe{{{0, 50, 100}, {20, 12, 20}}, {{0, 50, 100}, {84, 76, 84}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 70, 0},
      .shadow = ShadowRecipe{250, 120, -120, 0, 100, 0.5, Rgb(90, 60, 30)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{6, 1, 1500, 20, 60, Rgb(212, 175, 55)},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .italic = true},
  };
  // A text colour and a text texture are both set here, so the two are not alternatives in a
  // recipe: a texture number does not rule out a colour, and taking one of them out leaves the
  // other in force.
  r[11] = {
      .text = "Stone",
      .textColor = Rgb(150, 145, 135),
      .bgColor = Rgb(60, 62, 66),
      .textTexture = 5,
      .bevel = BevelRecipe{{{100, 100, T, Line}}, 40, 100, 0},
      .shadow = ShadowRecipe{300, 300, -300, 0, 100, 0.9, Black},
      .imprint = ImprintRecipe{23},
  };
  // The two guide lines bend at different places, the first at 30 and 60, the second at 35 and 70,
  // so the lines are independent and only the two lists within a line must match in length.
  // hochTief and kipp each have their own seed, which lets one be varied without disturbing the
  // other.
  r[12] = {
      .text = "crazy",
      .bgColor = Rgb(255, 240, 0),
      .guides = GuideRecipe{{{0, 30, 60, 100}, {20, 0, 30, 5}}, {{0, 35, 70, 100}, {90, 100, 75, 100}}},
      .gradients = {{1, 2, 0, 0, {Rgb(255, 0, 128), Rgb(255, 128, 0), Rgb(0, 200, 0), Rgb(0, 128, 255), Rgb(160, 0, 255)}}},
      .outline = OutlineRecipe{1, 6, 250, 250},
      .frame = FrameRecipe{14, 0, 900, 16, 60, Rgb(255, 0, 128)},
      .font = FontRecipe{"Times New Roman", 0, 18},
      .spacing = SpacingRecipe{.hochTief = 25, .hochTiefSeed = 0x1C3D5E7F, .kipp = 30, .kippSeed = 0x6A5B4C3D},
  };
  // Two gradients, told apart by their first value, 1 and 0. No plain colour is set here at all.
  // In this table the recipes that have a gradient starting with 0 set no bgColor, as this one,
  // Japan, Rainbow, Germany, radar and Light show.
  r[13] = {
      .text = "Color",
      .gradients = {{1, 2, 0, 0, {Rgb(255, 0, 0), Rgb(255, 200, 0), Rgb(0, 200, 0), Rgb(0, 160, 255), Rgb(200, 0, 255)}},
                    {0, 1, 0, 0, {Rgb(255, 255, 255), Rgb(220, 235, 255)}}},
      .shadow = ShadowRecipe{200, 150, -150, 0, 100, 0.6, Black},
  };
  r[14] = {
      .text = "cool",
      .textColor = Rgb(170, 220, 250),
      .bgColor = Rgb(10, 60, 130),
      .textTexture = 17,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 220, 60, 0},
      .shadow = ShadowRecipe{400, 0, 0, 0, 100, 1.2, Rgb(120, 200, 255)},
      .outline = OutlineRecipe{0, 4, 0, 80},
      .frame = FrameRecipe{7, 1, 400, 20, 60, White},
  };
  // The first two values of a frame belong together in this table: frames with 14, 15, 16 or 17 in
  // first place have a 0 behind it, and the others a 1. Here it is 17 with 0, in the style before
  // 7 with 1. Whoever exchanges the first value should check the second.
  r[15] = {
      .text = "Sand",
      .textColor = Rgb(225, 190, 120),
      .bgColor = Rgb(120, 180, 235),
      .textTexture = 7,
      .bgTexture = 1,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 120, 80, 0},
      .shadow = ShadowRecipe{250, 200, -200, 0, 100, 0.6, Rgb(90, 60, 20)},
      .outline = OutlineRecipe{4, 2, 80, 80},
      .frame = FrameRecipe{17, 0, 1000, 12, 60, Rgb(225, 190, 120)},
  };
  r[16] = {
      .text = "disCover",
      .bgColor = Rgb(250, 250, 250),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 140, 50, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 60, 40), Rgb(170, 0, 20)}}},
      .shadow = ShadowRecipe{0, 250, -250, 0, 100, 1.0, Rgb(40, 40, 40)},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  // The lines of a guide need not have the same number of points: the first bends at 50 through
  // three points, the second is straight and needs only two. In the bevel the Own segment lies
  // first, up to 20, and the T segment takes the rest up to 100.
  r[17] = {
      .text = "Royal",
      .textColor = Rgb(240, 200, 60),
      .bgColor = Rgb(75, 0, 110),
      .guides = GuideRecipe{{{0, 50, 100}, {15, 3, 15}}, {{0, 100}, {90, 90}}},
      .bevel = BevelRecipe{{{20, 10, Own, Convex, Rgb(255, 230, 140)}, {100, 0, T, Convex}}, 220, 100, 40},
      .shadow = ShadowRecipe{200, 200, -200, 0, 100, 0.9, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{4, 1, 1200, 20, 60, Rgb(240, 200, 60)},
      .font = FontRecipe{"Times New Roman", 0, 18},
  };
  // The guide points run from -3 to 103 and so lie slightly outside the range of 0 to 100 that the
  // other recipes stay within. Code that reads guides must accept such values, since clamping them
  // would shrink this style. The horizontal spacing is negative, which is allowed too.
  r[18] = {
      .text = "XXL",
      .bgColor = Rgb(20, 20, 20),
      .guides = GuideRecipe{{{-3, 103}, {-3, -3}}, {{-3, 103}, {103, 103}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 200, 30, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 220, 0), Rgb(255, 90, 0)}}},
      .shadow = ShadowRecipe{300, 0, 0, 0, 100, 1.5, Rgb(255, 120, 0)},
      .outline = OutlineRecipe{0, 8, 0, 0},
      .font = FontRecipe{"Courier New", 0, 49},
      .spacing = SpacingRecipe{.horizontal = -10},
  };
  r[19] = {
      .text = "nice",
      .textColor = Rgb(255, 80, 150),
      .bgColor = Rgb(255, 238, 245),
      .bevel = BevelRecipe{{{25, 40, Own, Convex, Rgb(255, 200, 225)}, {100, 0, T, Convex}}, 150, 70, 0},
      .shadow = ShadowRecipe{300, 150, -150, 0, 100, 0.45, Rgb(200, 40, 110)},
  };
  r[20] = {
      .text = "Glow",
      .bgColor = Rgb(10, 10, 40),
      .guides = GuideRecipe{{{0, 100}, {18, 18}}, {{0, 100}, {82, 82}}},
      .bevel = BevelRecipe{{{100, 50, T, Line}}, 1, 100, 0},
      .gradients = {{1, 6, 0, 0, {Rgb(255, 255, 200), Rgb(255, 230, 60), Rgb(255, 140, 0)}}},
      .shadow = ShadowRecipe{900, 0, 0, 0, 100, 2.0, Rgb(255, 170, 0)},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  r[21] = {
      .text = "my\r\nLove",
      .textColor = Rgb(210, 0, 40),
      .bgColor = Rgb(255, 215, 225),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 180, 70, 0},
      .gradients = {{1, 4, 0, 0, {Rgb(255, 60, 90), Rgb(200, 0, 30), Rgb(140, 0, 20)}}},
      .shadow = ShadowRecipe{300, 150, -150, 0, 100, 0.6, Rgb(120, 0, 20)},
      .frame = FrameRecipe{10, 1, 700, 20, 60, Rgb(230, 60, 100)},
      .imprint = ImprintRecipe{21},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .italic = true},
  };
  // The weight is named here because 400, the normal weight of a Windows font, differs from what
  // is wanted elsewhere: fonts that leave the weight out take the default of FontRecipe. Dracula,
  // beauty, 1955 and draw are the recipes that set it.
  r[22] = {
      .text = "Dracula",
      .textColor = Rgb(160, 0, 10),
      .bgColor = Rgb(12, 0, 0),
      .textTexture = 14,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 110, 100, 0},
      .shadow = ShadowRecipe{500, 0, -150, 0, 100, 1.0, Rgb(200, 0, 0)},
      .outline = OutlineRecipe{0, 6, 0, 250},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .weight = 400},
  };
  // Three lines of text in one zigzag band whose height stays at 92: 100 - 8 and 92 - 0. The
  // vertical spacing is negative; r[70], which has two lines of text, is the other recipe that
  // uses a negative value there.
  r[23] = {
      .text = "Letter Whirl\r\nLetter Whirl\r\nLetter Whirl",
      .bgColor = Rgb(230, 245, 255),
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {8, 0, 8, 0, 8}}, {{0, 25, 50, 75, 100}, {100, 92, 100, 92, 100}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 140, 100, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(0, 60, 200), Rgb(0, 180, 230), Rgb(0, 60, 200)}}},
      .frame = FrameRecipe{15, 0, 500, 40, 60, Rgb(0, 100, 200)},
      .spacing = SpacingRecipe{.vertical = -10},
  };
  r[24] = {
      .text = "Gold",
      .textColor = Rgb(225, 170, 40),
      .bgColor = Rgb(40, 25, 10),
      .textTexture = 21,
      .guides = GuideRecipe{{{0, 50, 100}, {12, 4, 12}}, {{0, 50, 100}, {92, 100, 92}}},
      .bevel = BevelRecipe{{{30, 15, Own, Convex, Rgb(255, 235, 150)}, {100, 0, T, Convex}}, 240, 100, 0},
      .shadow = ShadowRecipe{300, 200, -200, 0, 100, 0.9, Black},
      .spacing = SpacingRecipe{.horizontal = 10},
  };
  r[25] = {
      .text = "beauty",
      .textColor = Rgb(230, 140, 165),
      .bgColor = Rgb(240, 185, 200),
      .textTexture = 3,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 110, 80, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{16, 0, 600, 30, 60, Rgb(255, 240, 245)},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .weight = 400, .italic = true},
  };
  // The text colour is plain, and the one gradient has 0 as its first value, which is why no
  // bgColor appears. Its first two colours differ by only 10, 10 and 5 at most, so the
  // near-uniform red is followed by a strong step towards the light colours.
  r[26] = {
      .text = "Japan",
      .textColor = Rgb(20, 20, 20),
      .gradients = {{0, 4, 0, 0, {Rgb(220, 0, 30), Rgb(225, 10, 35), Rgb(255, 245, 240), Rgb(255, 255, 255)}}},
      .shadow = ShadowRecipe{150, 100, -100, 0, 100, 0.5, Black},
      .outline = OutlineRecipe{4, 3, 70, 70},
      .frame = FrameRecipe{4, 1, 600, 20, 60, Rgb(250, 245, 235)},
  };
  r[27] = {
      .text = "Metal",
      .textColor = Rgb(175, 180, 188),
      .bgColor = Rgb(45, 48, 52),
      .textTexture = 22,
      .guides = GuideRecipe{{{0, 100}, {10, 0}}, {{0, 100}, {90, 100}}},
      .bevel = BevelRecipe{{{30, 100, T, Line}, {100, 60, T, Convex}}, 60, 100, 60},
      .shadow = ShadowRecipe{250, 250, -250, 0, 100, 1.0, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  r[28] = {
      .text = "night",
      .textColor = Rgb(255, 250, 205),
      .bgColor = Rgb(10, 15, 45),
      .bgTexture = 40,
      .guides = GuideRecipe{{{0, 50, 100}, {25, 5, 25}}, {{0, 50, 100}, {85, 75, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 60, 0},
      .shadow = ShadowRecipe{600, 0, 0, 0, 100, 1.4, Rgb(150, 170, 255)},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  // A Bg segment comes first, up to 50, and a T segment fills the second half. r[2] has the same
  // order of fills, while r[65] has it the other way round. These three are the recipes with a Bg
  // segment, so they are the ones to look at after a change to how that fill is handled.
  r[29] = {
      .text = "Outerbevel",
      .bgColor = Rgb(0, 120, 150),
      .guides = GuideRecipe{{{0, 100}, {15, 15}}, {{0, 100}, {85, 85}}},
      .bevel = BevelRecipe{{{50, 100, Bg, Line}, {100, 100, T, Line}}, 40, 100, 500},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 255, 255), Rgb(170, 230, 240)}}},
      .shadow = ShadowRecipe{300, 250, -250, 0, 100, 0.8, Black},
      .frame = FrameRecipe{1, 1, 500, 20, 50, Black},
  };
  r[30] = {
      .text = "Rainbow",
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {40, 8, 0, 8, 40}}, {{0, 25, 50, 75, 100}, {100, 70, 62, 70, 100}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 130, 70, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(230, 0, 0), Rgb(255, 140, 0), Rgb(255, 230, 0), Rgb(0, 190, 0), Rgb(0, 120, 255), Rgb(120, 0, 210)}},
                    {0, 1, 0, 0, {Rgb(70, 150, 230), Rgb(200, 230, 255)}}},
      .frame = FrameRecipe{7, 1, 300, 20, 60, White},
  };
  r[31] = {
      .text = "Enter",
      .textColor = White,
      .bgColor = Rgb(0, 140, 60),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 120, 50, 0},
      .shadow = ShadowRecipe{150, 100, -100, 0, 100, 0.7, Rgb(0, 60, 20)},
      .frame = FrameRecipe{18, 1, 1200, 20, 20, White},
  };
  r[32] = {
      .text = "Safari",
      .textColor = Rgb(205, 150, 60),
      .bgColor = Rgb(245, 215, 150),
      .textTexture = 34,
      .guides = GuideRecipe{{{0, 100}, {6, 20}}, {{0, 100}, {94, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 120, 60, 0},
      .shadow = ShadowRecipe{300, 300, -300, 0, 100, 0.6, Rgb(90, 50, 10)},
  };
  r[33] = {
      .text = "snow",
      .textColor = Rgb(248, 250, 255),
      .bgColor = Rgb(110, 160, 215),
      .textTexture = 18,
      .guides = GuideRecipe{{{0, 50, 100}, {10, 0, 10}}, {{0, 100}, {88, 88}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 100, 0},
      .shadow = ShadowRecipe{300, 150, -150, 0, 100, 0.7, Rgb(40, 70, 130)},
      .outline = OutlineRecipe{3, 5, 150, 150},
      .frame = FrameRecipe{16, 0, 700, 26, 60, White},
  };
  r[34] = {
      .text = "Swirl",
      .textColor = Rgb(190, 60, 200),
      .bgColor = Rgb(255, 245, 255),
      .textTexture = 43,
      .guides = GuideRecipe{{{0, 33, 66, 100}, {35, 0, 40, 5}}, {{0, 33, 66, 100}, {95, 60, 100, 65}}},
      .shadow = ShadowRecipe{250, 200, -200, 0, 100, 0.5, Rgb(80, 0, 90)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{17, 0, 600, 20, 60, Rgb(190, 60, 200)},
  };
  // Both guide lines are 88 wide, but the first runs from 12 to 100 and the second from 0 to 88.
  // The shift of 12 turns the box into a parallelogram and slants the text; equal first
  // coordinates would set it upright again.
  r[36] = {
      .text = "SPORTS",
      .textColor = White,
      .bgColor = Rgb(30, 120, 40),
      .bgTexture = 30,
      .guides = GuideRecipe{{{12, 100}, {8, 8}}, {{0, 88}, {92, 92}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 150, 40, 0},
      .shadow = ShadowRecipe{100, 300, -300, 0, 100, 0.9, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{2, 1, 600, 20, 40, Black},
  };
  // The mountain shape comes from the first guide line alone: the band is 100 - 78 = 22 high at
  // both ends and 100 - 38 = 62 high between 30 and 70. The wide gaps in the text are real double
  // spaces in the string, and the negative horizontal spacing works against them.
  r[37] = {
      .text = "V  O  L  C  A  N  O",
      .textColor = Rgb(235, 80, 0),
      .bgColor = Rgb(25, 10, 5),
      .textTexture = 20,
      .guides = GuideRecipe{{{0, 30, 70, 100}, {78, 38, 38, 78}}, {{0, 100}, {100, 100}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 60, 0},
      .shadow = ShadowRecipe{900, 0, 600, 0, 100, 1.8, Rgb(255, 90, 0)},
      .spacing = SpacingRecipe{.horizontal = -20},
  };
  // Each of the three text colours is listed twice in a row. A blend between two equal neighbours
  // stays flat, so three bands appear, and the change takes place only from the second colour to
  // the third and from the fourth to the fifth. With each colour listed once the whole gradient
  // would be a continuous blend. The guides wave at a constant height of 80.
  r[38] = {
      .text = "Germany",
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {10, 0, 10, 20, 10}}, {{0, 25, 50, 75, 100}, {90, 80, 90, 100, 90}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 120, 50, 0},
      .gradients = {{1, 1, 0, 0, {Black, Black, Rgb(221, 0, 0), Rgb(221, 0, 0), Rgb(255, 206, 0), Rgb(255, 206, 0)}},
                    {0, 1, 0, 0, {Rgb(235, 235, 235), Rgb(190, 190, 195)}}},
      .shadow = ShadowRecipe{200, 200, -200, 0, 100, 0.6, Black},
      .frame = FrameRecipe{4, 1, 400, 20, 60, Rgb(60, 60, 60)},
      .imprint = ImprintRecipe{6},
  };
  // The number 26 is used here as a background texture and in r[94] as a text texture. Likewise 19
  // serves the text in r[50] and the background in r[99], and 32 both sides in r[52] and r[53], so
  // the two members draw on the same set of numbers.
  r[39] = {
      .text = "Graffiti",
      .textColor = Rgb(120, 255, 0),
      .bgColor = Rgb(165, 75, 55),
      .bgTexture = 26,
      .guides = GuideRecipe{{{0, 50, 100}, {22, 10, 5}}, {{0, 50, 100}, {88, 95, 80}}},
      .bevel = BevelRecipe{{{30, 30, Own, Line, Black}, {100, 0, T, Convex}}, 100, 100, 80},
      .shadow = ShadowRecipe{0, 250, -250, 0, 100, 1.0, Rgb(255, 0, 160)},
      .outline = OutlineRecipe{4, 2, 100, 100},
      .spacing = SpacingRecipe{.hochTief = 10, .hochTiefSeed = 0x0B5E55ED, .kipp = 10, .kippSeed = 0x7ACE0FF1},
  };
  r[40] = {
      .text = "Comic",
      .bgColor = Rgb(0, 160, 230),
      .guides = GuideRecipe{{{0, 100}, {25, 0}}, {{0, 100}, {80, 100}}},
      .bevel = BevelRecipe{{{30, 100, Own, Line, Black}, {100, 100, T, Line}}, 1, 100, 200},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 245, 0), Rgb(255, 150, 0)}}},
      .shadow = ShadowRecipe{0, 450, -450, 0, 100, 1.0, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{14, 0, 1000, 14, 60, Rgb(230, 0, 30)},
  };
  // The bevel has a fifth value, 145, after its segments and three numbers. r[61] is the other
  // recipe that gives it; the remaining bevels end one value earlier and depend on the default of
  // BevelRecipe.
  r[41] = {
      .text = "plastic",
      .textColor = Rgb(0, 160, 255),
      .bgColor = Rgb(240, 248, 255),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 150, 100, 0, 145},
      .gradients = {{1, 1, 0, 0, {Rgb(120, 220, 255), Rgb(0, 140, 245), Rgb(0, 90, 210)}}},
      .shadow = ShadowRecipe{300, 200, -250, 0, 100, 0.5, Rgb(0, 40, 100)},
  };
  r[42] = {
      .text = "Login",
      .textColor = Rgb(235, 240, 245),
      .bgColor = Rgb(40, 42, 48),
      .bgTexture = 50,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 80, 50, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{18, 1, 1100, 20, 30, White},
      .font = Courier,
  };
  r[43] = {
      .text = "Blur",
      .textColor = Rgb(30, 50, 110),
      .bgColor = Rgb(232, 236, 244),
      .guides = GuideRecipe{{{0, 100}, {15, 15}}, {{0, 100}, {85, 85}}},
      .gradients = {{1, 6, 0, 0, {Rgb(140, 150, 180), Rgb(30, 50, 110)}}},
      .shadow = ShadowRecipe{700, 0, 0, 0, 100, 1.0, Rgb(30, 50, 110)},
  };
  r[44] = {
      .text = "space",
      .textColor = Rgb(220, 225, 235),
      .bgColor = Rgb(10, 5, 35),
      .bgTexture = 41,
      .guides = GuideRecipe{{{22, 78}, {12, 12}}, {{0, 100}, {96, 96}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 180, 60, 0},
      .shadow = ShadowRecipe{500, 0, 0, 0, 100, 1.2, Rgb(120, 150, 255)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .spacing = SpacingRecipe{.horizontal = 15},
  };
  r[45] = {
      .text = "Ghost",
      .textColor = Rgb(235, 240, 255),
      .bgColor = Rgb(25, 30, 45),
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {20, 10, 20, 10, 20}}, {{0, 25, 50, 75, 100}, {90, 80, 90, 80, 90}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 60, 100, 0},
      .shadow = ShadowRecipe{600, 0, -200, 0, 100, 2.5, Rgb(190, 215, 255)},
      .outline = OutlineRecipe{3, 8, 120, 120},
      .imprint = ImprintRecipe{17, true},
  };
  r[46] = {
      .text = "Bio",
      .textColor = Rgb(70, 160, 40),
      .bgColor = Rgb(235, 250, 220),
      .textTexture = 31,
      .guides = GuideRecipe{{{0, 50, 100}, {12, 0, 12}}, {{0, 50, 100}, {88, 100, 88}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 110, 60, 0},
      .shadow = ShadowRecipe{300, 200, -200, 0, 100, 0.5, Rgb(30, 80, 10)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .spacing = SpacingRecipe{.hochTief = 10, .hochTiefSeed = 0x61010617},
  };
  // The first segment is Concave up to 50 and the second Convex up to 100. This is the one recipe
  // that uses the Concave shape, so it is the style to look at after a change to that shape. The
  // second guide line has an extra bend at 40 that the first does not share.
  r[47] = {
      .text = "bizar\r\ntext",
      .textColor = Rgb(120, 0, 160),
      .bgColor = Rgb(200, 255, 120),
      .guides = GuideRecipe{{{0, 100}, {0, 30}}, {{0, 40, 100}, {75, 100, 88}}},
      .bevel = BevelRecipe{{{50, 100, T, Concave}, {100, 0, T, Convex}}, 160, 100, 0},
      .outline = OutlineRecipe{1, 6, 110, 110},
      .spacing = SpacingRecipe{.hochTief = 12, .hochTiefSeed = 0x5EED0047, .kipp = 25, .kippSeed = 0x1D2C3B4A},
  };
  // The lines move against each other instead of in parallel. At 0, 50 and 100 the band is 70 - 30
  // = 40 high, at 25 and 75 it is 100 - 0 = 100, which makes the text pinch and swell along its
  // length.
  r[48] = {
      .text = "DNA",
      .textColor = Rgb(0, 220, 200),
      .bgColor = Rgb(5, 25, 40),
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {30, 0, 30, 0, 30}}, {{0, 25, 50, 75, 100}, {70, 100, 70, 100, 70}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 180, 70, 0},
      .shadow = ShadowRecipe{500, 0, 0, 0, 100, 1.3, Rgb(0, 200, 255)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .spacing = SpacingRecipe{.horizontal = 20},
  };
  r[49] = {
      .text = "bone",
      .textColor = Rgb(235, 225, 200),
      .bgColor = Rgb(55, 45, 35),
      .textTexture = 48,
      .guides = GuideRecipe{{{0, 100}, {15, 15}}, {{0, 100}, {85, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 140, 100, 0},
      .shadow = ShadowRecipe{300, 250, -250, 0, 100, 0.9, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  r[50] = {
      .text = "Fire",
      .textColor = Rgb(255, 140, 0),
      .bgColor = Rgb(15, 5, 0),
      .textTexture = 19,
      .guides = GuideRecipe{{{0, 100}, {0, 0}}, {{0, 100}, {96, 96}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 120, 50, 0},
      .shadow = ShadowRecipe{600, 0, 350, 0, 100, 1.8, Rgb(255, 70, 0)},
      .outline = OutlineRecipe{1, 3, 60, 450},
      .spacing = SpacingRecipe{.hochTief = 8, .hochTiefSeed = 0x0F12E000},
  };
  r[51] = {
      .text = "Kids",
      .bgColor = Rgb(255, 255, 200),
      .guides = GuideRecipe{{{0, 50, 100}, {8, 0, 8}}, {{0, 50, 100}, {92, 100, 92}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 200, 100, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(255, 40, 40), Rgb(255, 190, 0), Rgb(40, 200, 40), Rgb(30, 120, 255)}}},
      .shadow = ShadowRecipe{200, 200, -200, 0, 100, 0.7, Rgb(80, 60, 0)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .spacing = SpacingRecipe{.hochTief = 20, .hochTiefSeed = 0x4B1D5AAA, .kipp = 20, .kippSeed = 0x2B1D5BBB},
  };
  r[52] = {
      .text = "maya",
      .textColor = Rgb(200, 170, 120),
      .bgColor = Rgb(60, 110, 50),
      .textTexture = 6,
      .bgTexture = 32,
      .guides = GuideRecipe{{{0, 20, 80, 100}, {40, 5, 5, 40}}, {{0, 100}, {100, 100}}},
      .bevel = BevelRecipe{{{40, 100, T, Line}, {100, 100, T, Line}}, 50, 100, 0},
  };
  // Four guide lines, where the other recipes have two. The third runs from (85, 6) over (100, 50)
  // to (85, 100), from the end of the first line to the end of the second; the fourth joins their
  // beginnings over (20, 50). Each corner is thus written in two lines, and moving one means
  // editing both. On these side lines the first coordinate goes forth and back, so it must not be
  // assumed to rise.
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
  // r[77] has the same text with other colours and another texture. A text is therefore no unique
  // key, and a style has to be addressed by its index.
  r[53] = {
      .text = "Monster",
      .textColor = Rgb(90, 170, 30),
      .bgColor = Rgb(45, 20, 60),
      .textTexture = 32,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 80, 0},
      .shadow = ShadowRecipe{300, 250, -250, 0, 100, 1.2, Rgb(10, 0, 15)},
      .outline = OutlineRecipe{1, 5, 250, 250},
      .imprint = ImprintRecipe{1},
  };
  // The first line is a ridge of seven points, the second a straight base at 100. The height
  // follows from the difference: 50 at the left edge, 100 - 0 = 100 at the peak at 45 and 55 at
  // the right edge. The ridge's two lists must grow or shrink together.
  r[54] = {
      .text = "mountain",
      .textColor = Rgb(130, 115, 100),
      .bgColor = Rgb(160, 200, 240),
      .textTexture = 29,
      .bgTexture = 1,
      .guides = GuideRecipe{{{0, 15, 30, 45, 60, 80, 100}, {50, 15, 35, 0, 30, 10, 45}}, {{0, 100}, {100, 100}}},
      .bevel = BevelRecipe{{{100, 0, T, Line}}, 150, 100, 0},
      .shadow = ShadowRecipe{300, 200, -200, 0, 100, 0.7, Rgb(40, 50, 70)},
      .outline = OutlineRecipe{4, 2, 80, 80},
  };
  // The fourth and fifth shadow values are 45 and 140 here, where most recipes write 0 and 100;
  // r[79] is the other one with a fourth value that is not 0. The guides stop at 80 across and 75
  // down the second coordinate, so the text does not take up the full range.
  r[55] = {
      .text = "Shadow",
      .textColor = Rgb(250, 250, 250),
      .bgColor = Rgb(225, 215, 200),
      .guides = GuideRecipe{{{0, 80}, {0, 0}}, {{0, 80}, {75, 75}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 60, 40, 0},
      .shadow = ShadowRecipe{150, 0, 0, 45, 140, 0.7, Rgb(60, 50, 40)},
      .frame = FrameRecipe{4, 1, 900, 20, 60, Rgb(120, 100, 80)},
  };
  r[56] = {
      .text = "south",
      .textColor = Rgb(255, 120, 0),
      .bgColor = Rgb(255, 235, 120),
      .shadow = ShadowRecipe{300, 250, -250, 0, 100, 0.6, Rgb(160, 60, 0)},
      .outline = OutlineRecipe{2, 6, 150, 150},
      .imprint = ImprintRecipe{2},
  };
  r[57] = {
      .text = "\xA9",
      .textColor = Rgb(220, 0, 40),
      .bgColor = Rgb(255, 230, 235),
      .guides = GuideRecipe{{{20, 80}, {5, 5}}, {{20, 80}, {95, 95}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 100, 60, 0},
      .shadow = ShadowRecipe{400, 250, -250, 0, 100, 0.6, Rgb(110, 0, 20)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .font = FontRecipe{"Symbol", 2, 18},
  };
  r[58] = {
      .text = "Fade",
      .bgColor = Rgb(250, 245, 235),
      .guides = GuideRecipe{{{0, 100}, {10, 25}}, {{0, 100}, {90, 75}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 80, 50, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(120, 40, 0), Rgb(200, 120, 60), Rgb(250, 240, 230)}}},
      .shadow = ShadowRecipe{300, 150, -150, 0, 100, 0.3, Rgb(120, 40, 0)},
      .frame = FrameRecipe{7, 1, 200, 20, 60, Rgb(250, 245, 235)},
  };
  r[59] = {
      .text = "Neon",
      .textColor = Rgb(255, 40, 200),
      .bgColor = Rgb(15, 10, 25),
      .gradients = {{1, 6, 0, 0, {Rgb(255, 40, 200), Rgb(255, 180, 240), Rgb(255, 255, 255)}}},
      .shadow = ShadowRecipe{700, 0, 0, 0, 100, 2.0, Rgb(255, 0, 180)},
  };
  r[60] = {
      .text = "1955",
      .textColor = Rgb(200, 205, 215),
      .bgColor = Rgb(190, 20, 45),
      .textTexture = 25,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 120, 100, 0},
      .shadow = ShadowRecipe{200, 150, -150, 0, 100, 0.8, Rgb(60, 0, 10)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .font = FontRecipe{.face = "Courier New", .pitchAndFamily = 49, .weight = 400},
      .spacing = SpacingRecipe{.hochTief = 5, .hochTiefSeed = 0x19551955},
  };
  r[61] = {
      .text = "3D",
      .bgColor = Rgb(30, 30, 30),
      .guides = GuideRecipe{{{10, 90}, {15, 0}}, {{10, 90}, {85, 100}}},
      .bevel = BevelRecipe{{{20, 100, T, Line}, {100, 100, T, Line}}, 250, 100, 0, 145},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 80, 0), Rgb(255, 200, 0)}}},
      .font = FontRecipe{"Times New Roman", 0, 18},
  };
  r[62] = {
      .text = "Africa",
      .textColor = Rgb(225, 190, 100),
      .bgColor = Rgb(230, 110, 20),
      .textTexture = 35,
      .guides = GuideRecipe{{{0, 100}, {10, 10}}, {{0, 50, 100}, {85, 100, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 140, 70, 0},
      .shadow = ShadowRecipe{300, 250, -250, 0, 100, 0.8, Rgb(80, 20, 0)},
  };
  r[63] = {
      .text = "Bavaria",
      .textColor = Rgb(0, 120, 200),
      .bgColor = Rgb(200, 225, 250),
      .textTexture = 53,
      .bgTexture = 1,
      .guides = GuideRecipe{{{0, 100}, {12, 12}}, {{0, 100}, {88, 88}}},
      .bevel = BevelRecipe{{{20, 100, Own, Line, Rgb(0, 60, 140)}, {100, 100, T, Convex}}, 130, 100, 40},
      .shadow = ShadowRecipe{250, 200, -200, 0, 100, 0.6, Rgb(0, 40, 90)},
      .font = FontRecipe{"Times New Roman", 0, 18},
  };
  r[64] = {
      .text = "Blue",
      .bgColor = Rgb(230, 240, 255),
      .guides = GuideRecipe{{{0, 50, 100}, {5, 20, 5}}, {{0, 50, 100}, {80, 95, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 160, 80, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(120, 190, 255), Rgb(0, 60, 200), Rgb(0, 20, 110)}}},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  // Here the T segment comes first, up to 25, and the Bg segment takes the remaining part up to
  // 100, so most of the bevel has the Bg fill. Exchanging the two fills would give the order that
  // r[2] and r[29] use.
  r[65] = {
      .text = "Outline",
      .textColor = Rgb(0, 0, 0),
      .bgColor = Rgb(255, 200, 0),
      .bevel = BevelRecipe{{{25, 100, T, Line}, {100, 100, Bg, Line}}, 1, 100, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .spacing = SpacingRecipe{.horizontal = 5},
  };
  r[66] = {
      .text = "dream",
      .bgColor = Rgb(55, 40, 110),
      .guides = GuideRecipe{{{0, 33, 66, 100}, {20, 5, 25, 10}}, {{0, 33, 66, 100}, {85, 75, 95, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 70, 100, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(200, 170, 255), Rgb(255, 190, 235), Rgb(170, 225, 255)}}},
      .shadow = ShadowRecipe{600, 0, 0, 0, 100, 1.2, Rgb(230, 200, 255)},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .italic = true},
  };
  r[67] = {
      .text = "PopArt",
      .textColor = Rgb(230, 0, 40),
      .bgColor = Rgb(255, 220, 0),
      .bgTexture = 52,
      .guides = GuideRecipe{{{0, 100}, {5, 15}}, {{0, 100}, {95, 85}}},
      .bevel = BevelRecipe{{{35, 100, Own, Line, Black}, {100, 100, T, Line}}, 1, 100, 250},
      .shadow = ShadowRecipe{0, 350, -350, 0, 100, 1.0, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{5, 1, 500, 20, 60, Black},
  };
  r[68] = {
      .text = "Button",
      .textColor = Rgb(255, 255, 255),
      .bgColor = Rgb(230, 60, 30),
      .guides = GuideRecipe{{{10, 90}, {20, 20}}, {{10, 90}, {80, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 60, 40, 0},
      .frame = FrameRecipe{19, 1, 1500, 20, 40, Black},
      .font = FontRecipe{"Times New Roman", 0, 18},
      .spacing = SpacingRecipe{.horizontal = 5},
  };
  r[69] = {
      .text = "draw",
      .textColor = Rgb(70, 70, 75),
      .bgColor = Rgb(252, 252, 248),
      .shadow = ShadowRecipe{60, 60, -60, 0, 100, 0.3, Rgb(70, 70, 75)},
      .outline = OutlineRecipe{4, 2, 60, 60},
      .imprint = ImprintRecipe{9},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .weight = 400},
  };
  r[70] = {
      .text = "Come\r\ntogether",
      .textColor = Rgb(240, 120, 0),
      .bgColor = Rgb(40, 30, 80),
      .guides = GuideRecipe{{{0, 50, 100}, {0, 30, 0}}, {{0, 50, 100}, {100, 70, 100}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 160, 80, 0},
      .shadow = ShadowRecipe{400, 0, 0, 0, 100, 1.2, Rgb(255, 200, 0)},
      .spacing = SpacingRecipe{.vertical = -5},
  };
  r[71] = {
      .text = "Green",
      .bgColor = Rgb(240, 250, 235),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 170, 70, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(170, 240, 90), Rgb(0, 150, 60), Rgb(0, 90, 40)}}},
      .shadow = ShadowRecipe{300, 200, -200, 0, 100, 0.6, Rgb(0, 60, 20)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .imprint = ImprintRecipe{7},
  };
  r[72] = {
      .text = "Radio",
      .textColor = Rgb(250, 250, 250),
      .bgColor = Rgb(200, 30, 30),
      .bevel = BevelRecipe{{{20, 100, Own, Line, Rgb(60, 0, 0)}, {100, 100, T, Convex}}, 120, 100, 150},
      .shadow = ShadowRecipe{900, 0, 0, 0, 100, 1.0, Rgb(255, 220, 200)},
      .outline = OutlineRecipe{2, 6, 80, 80},
  };
  r[73] = {
      .text = "printed",
      .textColor = Rgb(25, 25, 30),
      .bgColor = Rgb(250, 250, 245),
      .outline = OutlineRecipe{4, 2, 40, 40},
      .imprint = ImprintRecipe{11},
      .font = FontRecipe{"Courier New", 0, 49},
  };
  // The first guide line spans 15 to 85 and the second 0 to 100, so the band is 70 wide on one
  // side and 100 on the other and the text spreads like a trapezoid. r[78] and r[84] get the same
  // effect with 60 and 80 against 100.
  r[74] = {
      .text = "Future World",
      .bgColor = Rgb(5, 10, 30),
      .guides = GuideRecipe{{{15, 85}, {20, 20}}, {{0, 100}, {85, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 160, 60, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(200, 230, 255), Rgb(60, 120, 220), Rgb(250, 250, 255), Rgb(120, 70, 40), Rgb(255, 210, 150)}}},
      .shadow = ShadowRecipe{500, 0, 0, 0, 100, 1.0, Rgb(60, 140, 255)},
  };
  r[75] = {
      .text = "marble",
      .textColor = Rgb(120, 170, 140),
      .bgColor = Rgb(35, 35, 35),
      .textTexture = 2,
      .guides = GuideRecipe{{{0, 100}, {18, 18}}, {{0, 100}, {82, 82}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 200, 60, 0},
      .shadow = ShadowRecipe{250, 200, -200, 0, 100, 0.9, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .spacing = SpacingRecipe{.horizontal = 5},
  };
  r[76] = {
      .text = "Mr. Brown",
      .textColor = Rgb(110, 60, 30),
      .bgColor = Rgb(245, 235, 215),
      .textTexture = 9,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 160, 60, 0},
      .shadow = ShadowRecipe{250, 200, -200, 0, 100, 0.5, Rgb(80, 50, 20)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{4, 1, 700, 20, 60, Rgb(110, 70, 40)},
      .font = FontRecipe{"Times New Roman", 0, 18},
      .spacing = SpacingRecipe{.horizontal = 5},
  };
  r[77] = {
      .text = "Monster",
      .textColor = Rgb(90, 60, 40),
      .bgColor = Rgb(255, 130, 0),
      .textTexture = 11,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 50, 0},
      .outline = OutlineRecipe{1, 4, 300, 300},
  };
  r[78] = {
      .text = "movie",
      .textColor = Rgb(255, 215, 90),
      .bgColor = Rgb(60, 0, 10),
      .guides = GuideRecipe{{{20, 80}, {20, 20}}, {{0, 100}, {90, 90}}},
      .bevel = BevelRecipe{{{30, 20, Own, Convex, Rgb(255, 245, 200)}, {100, 0, T, Convex}}, 220, 100, 0},
      .shadow = ShadowRecipe{400, 0, 0, 0, 100, 0.8, Rgb(255, 200, 80)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{7, 1, 300, 20, 60, Black},
      .font = FontRecipe{"Times New Roman", 0, 18},
  };
  // Both guide lines are level, at 5 and 55, so the text keeps to a band 50 high and the remainder
  // of the range stays free. The shadow is the only one here with 180 as its fourth value, and its
  // second and third values are 0.
  r[79] = {
      .text = "mirror",
      .bgColor = Rgb(20, 30, 50),
      .guides = GuideRecipe{{{0, 100}, {5, 5}}, {{0, 100}, {55, 55}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 180, 60, 0},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 255, 255), Rgb(150, 170, 200)}}},
      .shadow = ShadowRecipe{150, 0, 0, 180, 100, 0.5, Rgb(150, 170, 200)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{7, 1, 300, 20, 60, Black},
      .spacing = SpacingRecipe{.horizontal = 5},
  };
  // kipp is used without hochTief, each having a value and seed of its own. The guide lines
  // approach each other in the middle, from 90 - 10 = 80 at the ends to 80 - 20 = 60 at 50.
  r[80] = {
      .text = "Nostradamus",
      .textColor = Rgb(80, 40, 15),
      .bgColor = Rgb(230, 210, 170),
      .bgTexture = 38,
      .guides = GuideRecipe{{{0, 50, 100}, {10, 20, 10}}, {{0, 50, 100}, {90, 80, 90}}},
      .outline = OutlineRecipe{4, 2, 60, 60},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .italic = true},
      .spacing = SpacingRecipe{.kipp = 10, .kippSeed = 0x15031566},
  };
  r[81] = {
      .text = "liquid",
      .textColor = Rgb(40, 150, 230),
      .bgColor = Rgb(0, 50, 90),
      .textTexture = 44,
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {15, 5, 15, 5, 15}}, {{0, 25, 50, 75, 100}, {85, 95, 85, 95, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 150, 100, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .imprint = ImprintRecipe{2},
  };
  r[82] = {
      .text = "Outdoor",
      .textColor = Rgb(150, 100, 50),
      .bgColor = Rgb(60, 120, 40),
      .textTexture = 8,
      .bgTexture = 30,
      .guides = GuideRecipe{{{0, 100}, {10, 10}}, {{0, 100}, {90, 90}}},
      .bevel = BevelRecipe{{{20, 100, T, Line}, {100, 100, T, Line}}, 50, 100, 0},
      .outline = OutlineRecipe{1, 8, 60, 60},
  };
  r[83] = {
      .text = "oil painting",
      .textColor = Rgb(200, 60, 30),
      .bgColor = Rgb(235, 225, 200),
      .bgTexture = 13,
      .guides = GuideRecipe{{{0, 100}, {15, 10}}, {{0, 100}, {85, 90}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 100, 100, 0},
      .outline = OutlineRecipe{3, 3, 120, 120},
      .spacing = SpacingRecipe{.hochTief = 5, .hochTiefSeed = 0x0114A117},
  };
  r[84] = {
      .text = "Outrun",
      .bgColor = Rgb(25, 5, 50),
      .guides = GuideRecipe{{{10, 90}, {10, 10}}, {{0, 100}, {80, 80}}},
      .gradients = {{1, 1, 0, 0, {Rgb(255, 240, 120), Rgb(255, 60, 160), Rgb(120, 0, 200)}}},
      .shadow = ShadowRecipe{600, 0, 0, 0, 100, 1.5, Rgb(0, 220, 255)},
      .spacing = SpacingRecipe{.horizontal = 10},
  };
  // The gradient starts with 0 and so takes the place of a bgColor, as in r[26]. It is the only
  // gradient whose fourth value is not 0. The imprint passes true as a second value, which r[45]
  // and r[96] do as well; the other imprints leave it at its default.
  r[85] = {
      .text = "radar",
      .textColor = Rgb(160, 255, 160),
      .guides = GuideRecipe{{{10, 90}, {25, 25}}, {{10, 90}, {75, 75}}},
      .bevel = BevelRecipe{{{100, 50, T, Line}}, 1, 100, 0},
      .gradients = {{0, 4, 0, 7, {Rgb(0, 40, 0), Rgb(0, 110, 20)}}},
      .shadow = ShadowRecipe{300, 0, 0, 0, 100, 3.0, Rgb(60, 255, 90)},
      .frame = FrameRecipe{6, 1, 800, 20, 60, Rgb(10, 20, 10)},
      .imprint = ImprintRecipe{4, true},
  };
  r[86] = {
      .text = "Pizza",
      .textColor = Rgb(250, 200, 60),
      .bgColor = Rgb(180, 20, 10),
      .textTexture = 47,
      .guides = GuideRecipe{{{0, 50, 100}, {10, 0, 10}}, {{0, 50, 100}, {90, 100, 90}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 160, 100, 0},
      .shadow = ShadowRecipe{250, 200, -200, 0, 100, 0.7, Rgb(60, 0, 0)},
      .outline = OutlineRecipe{3, 6, 150, 150},
      .imprint = ImprintRecipe{12},
  };
  r[87] = {
      .text = "Jeans",
      .textColor = Rgb(40, 70, 130),
      .bgColor = Rgb(120, 75, 40),
      .textTexture = 12,
      .bgTexture = 15,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 110, 50, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{5, 1, 300, 20, 60, Rgb(230, 160, 40)},
  };
  // Six points per line, falling and rising in step: 90 - 20 and 80 - 10 are both 70, so the wave
  // moves the text without squeezing it. In r[81] the lines swing in opposite directions and the
  // height changes between 70 and 90.
  r[88] = {
      .text = "water",
      .textColor = Rgb(30, 130, 210),
      .bgColor = Rgb(200, 235, 250),
      .textTexture = 16,
      .guides = GuideRecipe{{{0, 20, 40, 60, 80, 100}, {20, 10, 20, 10, 20, 10}}, {{0, 20, 40, 60, 80, 100}, {90, 80, 90, 80, 90, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 200, 100, 0},
      .shadow = ShadowRecipe{300, 150, -200, 0, 100, 0.5, Rgb(0, 50, 110)},
      .spacing = SpacingRecipe{.hochTief = 5, .hochTiefSeed = 0x0AA7E12A},
  };
  r[89] = {
      .text = "relic",
      .textColor = Rgb(150, 90, 50),
      .bgColor = Rgb(40, 35, 30),
      .textTexture = 24,
      .bevel = BevelRecipe{{{40, 100, T, Line}, {100, 80, T, Convex}}, 70, 30, 0},
      .shadow = ShadowRecipe{300, 200, -200, 0, 100, 0.9, Black},
      .outline = OutlineRecipe{4, 2, 100, 100},
      .imprint = ImprintRecipe{23},
      .spacing = SpacingRecipe{.kipp = 10, .kippSeed = 0x0E11C000},
  };
  r[90] = {
      .text = "SALE",
      .textColor = Rgb(230, 0, 20),
      .bgColor = Rgb(255, 230, 0),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 100, 40, 0},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{14, 0, 900, 30, 60, Rgb(230, 0, 20)},
      .imprint = ImprintRecipe{9},
      .font = FontRecipe{"Times New Roman", 0, 18},
      .spacing = SpacingRecipe{.horizontal = 10},
  };
  r[91] = {
      .text = "Pastell",
      .bgColor = Rgb(255, 252, 245),
      .guides = GuideRecipe{{{0, 50, 100}, {15, 5, 15}}, {{0, 50, 100}, {85, 95, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 60, 100, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(255, 180, 200), Rgb(255, 230, 170), Rgb(180, 230, 200), Rgb(180, 200, 255)}}},
      .shadow = ShadowRecipe{400, 150, -150, 0, 100, 0.3, Rgb(150, 120, 160)},
  };
  // hochTief and kipp have seeds that differ by one, which is enough to make them separate start
  // values. Like the other seeds they are part of the style: another number would give the letters
  // a different arrangement under an unchanged name.
  r[92] = {
      .text = "Shake it",
      .textColor = Rgb(255, 255, 255),
      .bgColor = Rgb(255, 0, 120),
      .guides = GuideRecipe{{{0, 25, 50, 75, 100}, {20, 0, 15, 5, 20}}, {{0, 25, 50, 75, 100}, {80, 100, 85, 95, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 150, 60, 0},
      .shadow = ShadowRecipe{0, 300, -300, 0, 100, 1.0, Rgb(60, 0, 90)},
      .frame = FrameRecipe{15, 0, 600, 24, 60, Rgb(255, 220, 0)},
      .spacing = SpacingRecipe{.hochTief = 20, .hochTiefSeed = 0x5A4E1700, .kipp = 30, .kippSeed = 0x5A4E1701},
  };
  r[93] = {
      .text = "The Rock",
      .textColor = Rgb(120, 110, 100),
      .bgColor = Rgb(185, 85, 35),
      .textTexture = 29,
      .guides = GuideRecipe{{{0, 100}, {8, 8}}, {{0, 100}, {92, 92}}},
      .bevel = BevelRecipe{{{50, 100, T, Line}, {100, 60, T, Line}}, 60, 100, 0},
      .shadow = ShadowRecipe{300, 300, -300, 0, 100, 1.0, Black},
      .spacing = SpacingRecipe{.horizontal = -8},
  };
  // The imprint is given explicitly as 0, so 0 counts as a value like the others. A recipe without
  // an imprint leaves the member out; code must not take 0 to mean that there is none. The guides
  // taper from a height of 100 to 80 - 20 = 60.
  r[94] = {
      .text = "Wall",
      .textColor = Rgb(170, 80, 55),
      .bgColor = Rgb(220, 215, 205),
      .textTexture = 26,
      .guides = GuideRecipe{{{0, 100}, {0, 20}}, {{0, 100}, {100, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Line}}, 50, 100, 0},
      .shadow = ShadowRecipe{300, 300, -300, 0, 100, 0.8, Rgb(60, 50, 40)},
      .outline = OutlineRecipe{4, 2, 50, 50},
      .imprint = ImprintRecipe{0},
  };
  r[95] = {
      .text = "vellour",
      .textColor = Rgb(150, 0, 40),
      .bgColor = Rgb(25, 10, 15),
      .textTexture = 14,
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 100, 0},
      .shadow = ShadowRecipe{400, 0, 0, 0, 100, 1.0, Rgb(200, 0, 60)},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .imprint = ImprintRecipe{15},
  };
  r[96] = {
      .text = "The Sign",
      .textColor = Rgb(255, 235, 160),
      .bgColor = Rgb(30, 20, 30),
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 100, 100, 0},
      .shadow = ShadowRecipe{200, 0, 0, 0, 100, 3.0, Rgb(255, 170, 40)},
      .frame = FrameRecipe{1, 1, 500, 20, 60, Black},
      .imprint = ImprintRecipe{13, true},
  };
  // For a single letter the guides leave a narrow upright box, 25 to 75 across and 5 to 95 in the
  // second coordinate, that is 50 by 90. With the full width of 0 to 100 the one letter would have
  // twice the room across.
  r[97] = {
      .text = "W",
      .textColor = Rgb(230, 170, 40),
      .bgColor = Rgb(20, 40, 90),
      .textTexture = 21,
      .guides = GuideRecipe{{{25, 75}, {5, 5}}, {{25, 75}, {95, 95}}},
      .bevel = BevelRecipe{{{30, 20, Own, Convex, Rgb(255, 240, 160)}, {100, 0, T, Convex}}, 220, 100, 0},
      .shadow = ShadowRecipe{400, 300, -300, 0, 100, 0.9, Black},
      .outline = OutlineRecipe{2, 100, 50, 50},
      .frame = FrameRecipe{6, 1, 1200, 20, 60, Rgb(10, 20, 50)},
      .imprint = ImprintRecipe{3},
  };
  r[98] = {
      .text = "mystic",
      .textColor = Rgb(200, 150, 255),
      .bgColor = Rgb(20, 0, 40),
      .bgTexture = 42,
      .guides = GuideRecipe{{{0, 50, 100}, {20, 10, 20}}, {{0, 50, 100}, {80, 90, 80}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 100, 60, 0},
      .shadow = ShadowRecipe{700, 0, 0, 0, 100, 1.6, Rgb(60, 0, 120)},
      .frame = FrameRecipe{9, 1, 500, 20, 60, Black},
  };
  // The text gets a plain dark colour, and the texture goes to the background, which has a colour
  // as well. The first guide line arches by 5 over a straight second one, so the height is 90 at
  // the ends and 95 in the middle.
  r[99] = {
      .text = "HOT",
      .textColor = Rgb(40, 12, 5),
      .bgColor = Rgb(30, 0, 0),
      .bgTexture = 19,
      .guides = GuideRecipe{{{0, 50, 100}, {5, 0, 5}}, {{0, 100}, {95, 95}}},
      .shadow = ShadowRecipe{500, 0, 0, 0, 100, 2.5, Rgb(255, 230, 120)},
      .outline = OutlineRecipe{3, 3, 200, 250},
  };
  r[100] = {
      .text = "Light",
      .textColor = White,
      .guides = GuideRecipe{{{0, 100}, {15, 15}}, {{0, 100}, {85, 85}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 60, 100, 0},
      .gradients = {{0, 4, 0, 0, {Rgb(255, 255, 240), Rgb(255, 230, 120), Rgb(250, 150, 40), Rgb(200, 70, 20)}}},
      .shadow = ShadowRecipe{800, 0, 0, 0, 100, 2.0, Rgb(255, 255, 230)},
      .outline = OutlineRecipe{2, 100, 50, 50},
  };
  r[101] = {
      .text = "Inspiration",
      .bgColor = Rgb(255, 250, 240),
      .guides = GuideRecipe{{{0, 50, 100}, {25, 10, 5}}, {{0, 50, 100}, {85, 80, 70}}},
      .bevel = BevelRecipe{{{100, 0, T, Convex}}, 90, 80, 0},
      .gradients = {{1, 2, 0, 0, {Rgb(255, 120, 0), Rgb(230, 0, 120), Rgb(120, 0, 200)}}},
      .shadow = ShadowRecipe{400, 150, -150, 0, 100, 0.4, Rgb(120, 0, 120)},
      .frame = FrameRecipe{7, 1, 300, 20, 60, Rgb(255, 220, 160)},
      .font = FontRecipe{.face = "Times New Roman", .pitchAndFamily = 18, .italic = true},
  };
  // One text per style, in index order: Speed is at 35 here although its recipe is assigned after
  // r[52]. If StyleCount is raised, the list has to grow with it, since entries without an
  // initialiser become null pointers, and a null pointer must not be assigned to a text. More
  // names than StyleCount would not compile.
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
  // A text set by a recipe wins, and only an empty one is replaced by the name at the same index.
  // Because of this a recipe cannot ask for an empty text: it would come out of the loop with its
  // name. The loop must run after all assignments, as each of them replaces the whole entry, text
  // included.
  for (int i = 0; i < StyleCount; ++i)
    if (r[i].text.empty()) r[i].text = names[i];
  return r;
}

}  // namespace

// Gives access to the table, whose position in the vector is the style's index. The caller gets a
// const reference to shared data, so it must copy a recipe before changing it. The reference stays
// valid until static objects are destroyed at the end of the program.
const std::vector<StyleRecipe>& StyleRecipes() {
  // The static local is filled by the first call and reused by later ones. C++ guarantees that
  // this happens once even if several threads arrive together, and building on first use also
  // avoids depending on the order in which globals of other source files are initialised. If
  // MakeRecipes throws, the next call tries again.
  static const std::vector<StyleRecipe> recipes = MakeRecipes();
  return recipes;
}

}  // namespace lwhirl::styles
