// Golden renders: a fixed set of effects, each feature on, at several sizes and through both
// guide routes (the undeformed text and the bent path), hashed pixel for pixel. Work on the
// speed of the stages must leave every hash as it is. With LWHIRL_GOLDEN_PRINT=1 the test prints
// the hashes it sees, in the form of the table below. Every thread count gives the same hashes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "codecs/byte_io.h"
#include "codecs/png_codec.h"
#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "gdi/canvas.h"
#include "tools/parallel.h"

using namespace lwhirl;

namespace {

// One FNV-1a round per byte: xor first, then multiply, with the 64-bit product wrapping around.
// The running hash goes in and comes out, so chained calls over several blocks give the same value
// as one call over the joined bytes. With n = 0 it returns h unchanged.
std::uint64_t Fnv(std::uint64_t h, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

// The pixels only: row padding is not part of the picture.
std::uint64_t PictureHash(const gdi::Bitmap& b) {
  // The standard 64-bit FNV start value; RenderCase starts the export hash from the same one.
  // Width and height are not mixed in, so a hash speaks only for the size its case fixes.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // Three bytes per pixel, so a 400-pixel row feeds 1200 bytes. A one-bit bitmap such as the one
  // from Stripes() must not be passed here, because its rows are shorter than that.
  for (int r = 0; r < b.Height(); ++r) h = Fnv(h, b.Row(r), static_cast<std::size_t>(b.Width()) * 3);
  return h;
}

// Automatic leaves the engine's guides alone. Jumping uses the same guide points as Bent and sets
// four more parameters on top.
enum class Guides { Automatic, Bent, Jumping };
// RenderCase turns this into two switches: Draft becomes the second argument of RecalcAndRender,
// Smooth sets SmoothFont to 1, and Normal does neither.
enum class Quality { Draft, Normal, Smooth };

// Deterministic pictures for the texture and imprint cases.
gdi::Bitmap Checker(int w, int h) {
  // Each pixel depends only on its coordinates, so a texture of a given size is the same in every
  // run. The & 255 wraps each channel: pixel (7, 0) gives red 259 & 255 = 3, green 0 and blue 7 *
  // 11 = 77.
  gdi::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, gdi::Rgb((x * 37) & 255, (y * 53) & 255, ((x ^ y) * 11) & 255));
  return b;
}
gdi::Bitmap Stripes() {
  gdi::Bitmap b(8, 8, gdi::PixelFormat::Mono1);
  // Index 0 falls where x + y is a multiple of 4, index 1 elsewhere: row 0 has zeros at x = 0 and
  // 4, row 1 at x = 3 and 7. As 8 is a multiple of 4, the diagonals meet when copies are laid side
  // by side.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) b.SetIndex(x, y, (x + y) % 4 != 0);
  return b;
}

// Filled by position in Cases(), so the order of the fields matters, and the last two may be left
// out to keep their defaults. To give extra, a case must write exportAlpha too, if only as 0.
struct Case {
  // Goes into failure messages and into the name of the export file. It need not be unique: the
  // looped cases share one name and are told apart by their index.
  const char* name;
  int width, height;
  Guides guides;
  Quality quality;
  // Parameter name and value, applied in list order. Only pointers are stored, so the strings must
  // outlive the case; string literals do.
  std::vector<std::pair<const char*, const char*>> settings;
  int exportAlpha = 0;  // 2, 3 or 5: the PNG of the export pass is hashed (decoded) as well
  // Bitmaps cannot be written as name and value strings, so RenderCase assigns these straight to
  // the engine.
  enum Extra { None, TextTexture, BackgroundTexture, Imprint } extra = None;
};

using Settings = std::vector<std::pair<const char*, const char*>>;
// These shared lists are part of the pictures: changing a value here can change the hash of each
// case that uses the list, and kTwoSegments and kSoftShadow also feed RenderSequence.
const Settings kConvexBevel = {{"BevelOn", "1"},
                               {"BevelSegmentCount", "1"},
                               {"BevelSegments[1].SegmentShape", "3"},
                               {"BevelSegments[1].X", "1000"},
                               {"BevelSegments[1].Y", "1000"}};
const Settings kTwoSegments = {{"BevelOn", "1"},
                               {"BevelSegmentCount", "2"},
                               {"BevelSegments[1].SegmentShape", "2"},
                               {"BevelSegments[1].X", "400"},
                               {"BevelSegments[1].Y", "1000"},
                               {"BevelSegments[2].SegmentShape", "1"},
                               {"BevelSegments[2].X", "1000"},
                               {"BevelSegments[2].Y", "700"},
                               {"BevelAddPixel", "4"}};
const Settings kSoftShadow = {{"ShadowBlur", "8"}, {"ShadowX", "6"}, {"ShadowY", "-5"}, {"ShadowAngle", "0"}};

// Appends the lists in the order given and drops no duplicates; a name found in two lists is set
// twice, the later list last. Joining kConvexBevel and kSoftShadow gives 5 + 4 = 9 settings, the
// bevel first.
Settings Join(std::initializer_list<Settings> parts) {
  Settings all;
  for (const Settings& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

void PlaceGuides(TVuzuDO& e, Guides guides) {
  // The points scale with the image by integer division. At 400 x 200 the top guide runs through
  // (20, 50), (200, 10), (380, 50) and the bottom one through (20, 180), (200, 160), (380, 180).
  const int w = e.ImageWidth(), h = e.ImageHeight();
  if (guides == Guides::Automatic) return;
  e.GuidePoints[GuideTop] = {{w / 20, h / 4}, {w / 2, h / 20}, {w - w / 20, h / 4}};
  e.JoinGuides(GuideTop);
  e.GuidePoints[GuideBottom] = {{w / 20, h - h / 10}, {w / 2, h - h / 5}, {w - w / 20, h - h / 10}};
  e.JoinGuides(GuideBottom);
  // The seeds are fixed numbers, so the case asks for the same arrangement in every run.
  if (guides == Guides::Jumping) {
    SetParameter(e, "HochTief", "30");
    SetParameter(e, "HochTiefSeed", "5");
    SetParameter(e, "Kipp", "20");
    SetParameter(e, "KippSeed", "9");
  }
}

// Built once on the first call and shared afterwards. The position in this list is the key into
// kExpected, so a case added, removed or moved here needs the same change in that table.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    std::vector<Case> c;
    const Guides A = Guides::Automatic, B = Guides::Bent;
    const Quality D = Quality::Draft, N = Quality::Normal, S = Quality::Smooth;
    c.push_back({"default", 400, 200, A, S, {}});
    c.push_back({"default-normal", 400, 200, A, N, {}});
    c.push_back({"default-draft", 400, 200, A, D, {}});
    c.push_back({"bent-draft", 400, 200, B, D, {}});
    c.push_back({"bent-fast-path", 400, 200, B, N, {}});
    c.push_back({"bent-smooth", 400, 200, B, S, {}});
    c.push_back({"jumping-tilted", 400, 200, Guides::Jumping, S, kConvexBevel});
    c.push_back({"spaced-bent", 400, 200, B, S, Join({kConvexBevel, {{"HorizontalSpace", "6"}}})});
    c.push_back({"bevel-1080p", 1920, 1080, A, S, Join({kConvexBevel, kSoftShadow})});
    c.push_back({"bevel-vga", 640, 480, A, S, Join({kConvexBevel, kSoftShadow})});
    c.push_back({"bevel-bent-vga", 640, 480, B, S, Join({kConvexBevel, kSoftShadow})});
    c.push_back({"bevel-tiny", 40, 30, A, S, kConvexBevel});
    // A row of 333 pixels is 999 bytes, not a multiple of 4, so rows aligned to 4 bytes would
    // carry padding that the hash has to skip. The guide points are rounded down as well: 333 / 20
    // = 16 and 77 / 4 = 19.
    c.push_back({"bevel-odd-size", 333, 77, B, S, kConvexBevel});
    c.push_back({"two-segments", 400, 200, A, S, kTwoSegments});
    c.push_back({"two-segments-normal", 400, 200, B, N, kTwoSegments});
    c.push_back({"inverse-light", 400, 200, A, S,
                 Join({kTwoSegments, {{"BevelInverse", "-1"}, {"BevelAngle", "-120"}, {"BevelHeight", "400"}}})});
    c.push_back({"zone-fills", 400, 200, B, S,
                 Join({kTwoSegments,
                       {{"BevelSegments[1].SegmentFill", "1"},
                        {"BevelSegments[2].SegmentFill", "2"},
                        {"BevelSegments[2].SegmentColor", "0x3080F0"},
                        {"BevelSegments[2].SegmentTransparency", "40"},
                        {"BevelSize", "60"}}})});
    c.push_back({"text-opacity", 400, 200, A, S,
                 {{"BevelSegments[0].SegmentTransparency", "50"}, {"BGSurface.Kind", "1"}, {"BGSurface.VerlaufStyle", "2"}}});
    c.push_back({"erosion-in", 400, 200, B, S, {{"OutlineInner", "5"}}});
    c.push_back({"erosion-out", 400, 200, B, S, Join({kConvexBevel, {{"OutlineInner", "-4"}}})});
    c.push_back({"hard-shadow", 400, 200, A, S, {{"ShadowBlur", "0"}, {"ShadowX", "5"}, {"ShadowY", "5"}}});
    // The expected hash in row 21 equals that of default-normal in row 1, although this case asks
    // for Smooth: an unblurred shadow in this colour with no offset ends in the same pixels.
    c.push_back({"shadow-hides-letters", 400, 200, A, S,
                 {{"ShadowBlur", "0"}, {"ShadowX", "0"}, {"ShadowY", "0"}, {"ShadowAngle", "0"}, {"ShadowColor", "0xFF7F00"}}});
    c.push_back({"soft-shadow", 400, 200, B, S, Join({kSoftShadow, {{"ShadowIntensity", "0.6"}, {"ShadowColor", "0x402010"}}})});
    c.push_back({"wide-blur", 400, 200, A, S, {{"ShadowBlur", "200"}, {"ShadowX", "20"}, {"ShadowY", "10"}}});
    c.push_back({"slanted-stretched-shadow", 400, 200, A, S,
                 {{"ShadowBlur", "3"}, {"ShadowAngle", "35"}, {"ShadowSize", "160"}, {"ShadowX", "0"}, {"ShadowY", "0"}}});
    c.push_back({"shadow-normal", 400, 200, B, N, Join({kSoftShadow, kConvexBevel})});
    // The digit's character code has the parity of the digit ('1' is 49), so styles 1, 3 and 5 use
    // the automatic guides and 2, 4 and 6 the bent ones. The loop fills rows 26 to 31 in this
    // order.
    for (const char* style : {"1", "2", "3", "4", "5", "6"})
      c.push_back({"text-gradient", 400, 200, style[0] % 2 ? A : B, S,
                   Join({kConvexBevel,
                         {{"TextSurface.Kind", "1"},
                          {"TextSurface.VerlaufStyle", style},
                          {"TextSurface.VerlaufCount", "3"},
                          {"TextSurface.VerlaufColors[2]", "0x00FF80"},
                          {"TextSurface.VerlaufAngle", "30"},
                          {"TextSurface.VerlaufRepeat", "1"}}})});
    c.push_back({"bg-gradients", 400, 200, A, S,
                 {{"BGSurface.Kind", "1"}, {"BGSurface.VerlaufStyle", "4"}, {"BGSurface.VerlaufCount", "2"}}});
    c.push_back({"bg-hatch", 400, 200, B, S,
                 Join({kSoftShadow, {{"BGSurface.Kind", "3"}, {"BGSurface.HatchStyle", "4"}, {"BGSurface.HatchColor", "0x808080"}}})});
    // Kind is only half of the setup; the last field makes RenderCase supply the bitmap. The 0
    // before it means no export.
    c.push_back({"text-texture", 400, 200, A, S, Join({kConvexBevel, {{"TextSurface.Kind", "0"}}}), 0, Case::TextTexture});
    c.push_back({"bg-texture", 400, 200, B, S, Join({kSoftShadow, {{"BGSurface.Kind", "0"}}}), 0, Case::BackgroundTexture});
    c.push_back({"imprint", 400, 200, A, S, Join({kConvexBevel, {{"ImprintOn", "1"}}}), 0, Case::Imprint});
    for (const char* style : {"1", "2", "3", "4"})
      c.push_back({"outline-effect", 400, 200, B, S,
                   Join({kConvexBevel,
                         {{"OutlineStyle", style}, {"OutlinePoints", "6"}, {"OutlineX", "3"}, {"OutlineY", "3"}, {"OutlineSeed", "7"}}})});
    for (const char* frame : {"2", "7", "12", "15", "18", "19"})
      c.push_back({"frame", 400, 200, A, S,
                   Join({kSoftShadow, {{"FrameStyle", frame}, {"FrameHeight", "20"}, {"FrameBGSize", "12"}, {"FrameBGColor", "0x205080"}}})});
    c.push_back({"export-opaque", 400, 200, A, N, kConvexBevel, 2});
    c.push_back({"export-coverage", 400, 200, B, S, Join({kConvexBevel, kSoftShadow}), 3});
    c.push_back({"export-coverage-hard", 400, 200, A, S, {{"ShadowBlur", "0"}, {"ShadowX", "4"}, {"ShadowY", "4"}}, 3});
    // Same size, guides, quality and settings as bevel-1080p, so rows 8 and 50 expect the same
    // picture hash; only the export hash is new.
    c.push_back({"export-coverage-1080p", 1920, 1080, A, S, Join({kConvexBevel, kSoftShadow}), 3});
    c.push_back({"export-colour", 400, 200, B, S, kConvexBevel, 5});
    // A shadow under letters whose composite lets what lies under them show.
    c.push_back({"shadow-under-opacity", 400, 200, A, S,
                 Join({kTwoSegments, kSoftShadow, {{"BevelSegments[1].SegmentTransparency", "30"}}})});
    c.push_back({"shadow-under-flat-opacity", 400, 200, B, S,
                 Join({kSoftShadow, {{"BevelSegments[0].SegmentTransparency", "60"}}})});
    c.push_back({"shadow-under-background-zone", 400, 200, B, S,
                 Join({kTwoSegments, kSoftShadow, {{"BevelSegments[2].SegmentFill", "1"}}})});
    c.push_back({"shadow-under-erosion", 400, 200, A, S, Join({kConvexBevel, kSoftShadow, {{"OutlineInner", "-4"}}})});
    c.push_back({"shadow-letters-at-the-border", 120, 40, A, S, Join({kTwoSegments, kSoftShadow})});
    return c;
  }();
  return cases;
}

// exported stays 0 for a case without an export, which is what the table holds for it, so both
// fields can be compared for every case.
struct Result {
  std::uint64_t picture = 0, exported = 0;
};

// Each call builds its own engine, so no case starts from the engine state of an earlier one.
// Settings, guides, bitmaps and SmoothFont must all be in place before RecalcAndRender.
Result RenderCase(const Case& k) {
  TVuzuDO e({0, 0, k.width, k.height});
  e.CenterHandle = {k.width / 2, k.height / 2};
  for (const auto& [name, value] : k.settings) SetParameter(e, name, value);
  PlaceGuides(e, k.guides);
  if (k.extra == Case::TextTexture) e.TextSurface.Texture = Checker(37, 23);
  if (k.extra == Case::BackgroundTexture) e.BGSurface.Texture = Checker(50, 41);
  if (k.extra == Case::Imprint) e.ImprintBitmap = Stripes();
  e.SmoothFont = k.quality == Quality::Smooth ? 1 : 0;
  gdi::Bitmap picture(k.width, k.height);
  gdi::Canvas canvas(picture);
  // A non-fatal check, because the ASSERT macros of GoogleTest cannot be used in a function that
  // returns a value. After a failure the hash is still taken and compared.
  EXPECT_TRUE(e.RecalcAndRender(canvas, k.quality == Quality::Draft)) << k.name;
  Result result;
  // Taken before the export pass, which draws to the same canvas, so this hash describes the first
  // render alone.
  result.picture = PictureHash(picture);
  if (k.exportAlpha != 0) {
    // The process id keeps test processes that run at the same time from sharing a file. Within
    // one process the cases run one after another and each removes its file before the next
    // begins.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("golden-" + std::to_string(::getpid()) + "-" + k.name + ".png"))
                                 .string();
    // The export is requested through these two fields, so both are set before Render and
    // ExportAlpha goes back to 0 after it. No layout input changes in between, so the pass calls
    // Render without a recalculation.
    e.ExportFileName = file;
    e.ExportAlpha = static_cast<std::uint8_t>(k.exportAlpha);
    e.Render(canvas, false);
    e.ExportAlpha = 0;
    codecs::Bytes bytes;
    EXPECT_TRUE(codecs::LoadFileBytes(file, bytes));
    std::filesystem::remove(file);
    // Hashes the decoded data instead of the file's bytes, so a different compression of the same
    // pixels leaves the expected value as it is.
    const codecs::PngPixels png = codecs::DecodePng(bytes);
    result.exported = Fnv(0xcbf29ce484222325ULL, png.Data.data(), png.Data.size());
  }
  return result;
}

// One line per case: the picture's hash and the export's (0 without one).
const std::vector<Result> kExpected = {
    {0x01d34beada420510ULL, 0x0000000000000000ULL},  // 0 default
    {0x9df83d6b0db0194eULL, 0x0000000000000000ULL},  // 1 default-normal
    {0xd6d6ad08859fb1f4ULL, 0x0000000000000000ULL},  // 2 default-draft
    {0xab681f3195865ba4ULL, 0x0000000000000000ULL},  // 3 bent-draft
    {0xbc5194bf5a8f53e9ULL, 0x0000000000000000ULL},  // 4 bent-fast-path
    {0x409ca5e7f641a11dULL, 0x0000000000000000ULL},  // 5 bent-smooth
    {0x2fbdab26500662adULL, 0x0000000000000000ULL},  // 6 jumping-tilted
    {0x35f64e43f1f34637ULL, 0x0000000000000000ULL},  // 7 spaced-bent
    {0x8b96a4bb5fabc75bULL, 0x0000000000000000ULL},  // 8 bevel-1080p
    {0x1a71c2ce90800094ULL, 0x0000000000000000ULL},  // 9 bevel-vga
    {0x0134491a2907bed8ULL, 0x0000000000000000ULL},  // 10 bevel-bent-vga
    {0x3f6903c262f980fdULL, 0x0000000000000000ULL},  // 11 bevel-tiny
    {0xd45de72747f4a36eULL, 0x0000000000000000ULL},  // 12 bevel-odd-size
    {0x2bdf74ab02c4c4ffULL, 0x0000000000000000ULL},  // 13 two-segments
    {0xd47c80a46f567cb3ULL, 0x0000000000000000ULL},  // 14 two-segments-normal
    {0xb2b518eb9801f1d1ULL, 0x0000000000000000ULL},  // 15 inverse-light
    {0x0800f3d09585ed5bULL, 0x0000000000000000ULL},  // 16 zone-fills
    {0x55a9b04f54eb3644ULL, 0x0000000000000000ULL},  // 17 text-opacity
    {0xfa3720364c97d835ULL, 0x0000000000000000ULL},  // 18 erosion-in
    {0x84fb5250424ba4c2ULL, 0x0000000000000000ULL},  // 19 erosion-out
    {0xf1156156cde33384ULL, 0x0000000000000000ULL},  // 20 hard-shadow
    {0x9df83d6b0db0194eULL, 0x0000000000000000ULL},  // 21 shadow-hides-letters
    {0x4467cabcbb44e0d7ULL, 0x0000000000000000ULL},  // 22 soft-shadow
    {0xa0c5f0fb9825571bULL, 0x0000000000000000ULL},  // 23 wide-blur
    {0x1d355b725c3f0b90ULL, 0x0000000000000000ULL},  // 24 slanted-stretched-shadow
    {0x57e7e1985960b64eULL, 0x0000000000000000ULL},  // 25 shadow-normal
    {0x9b115079f9ff6e2eULL, 0x0000000000000000ULL},  // 26 text-gradient
    {0x275660cbd3aae281ULL, 0x0000000000000000ULL},  // 27 text-gradient
    {0x7bcabb296a4ad968ULL, 0x0000000000000000ULL},  // 28 text-gradient
    {0xb1129696ba65f584ULL, 0x0000000000000000ULL},  // 29 text-gradient
    {0x4888485f9f1f1b32ULL, 0x0000000000000000ULL},  // 30 text-gradient
    {0x2f8e296954797a99ULL, 0x0000000000000000ULL},  // 31 text-gradient
    {0xa165623635fbd91bULL, 0x0000000000000000ULL},  // 32 bg-gradients
    {0x5660f421ce9ccde3ULL, 0x0000000000000000ULL},  // 33 bg-hatch
    {0x684b5afea547943bULL, 0x0000000000000000ULL},  // 34 text-texture
    {0x2aae89dff0ccd302ULL, 0x0000000000000000ULL},  // 35 bg-texture
    {0x222a26e82049e8b7ULL, 0x0000000000000000ULL},  // 36 imprint
    {0xaa3b1798dc2187d9ULL, 0x0000000000000000ULL},  // 37 outline-effect
    {0x31dac90d6c010ac8ULL, 0x0000000000000000ULL},  // 38 outline-effect
    {0x4f3fe198bd1ab4b1ULL, 0x0000000000000000ULL},  // 39 outline-effect
    {0x6a02ccffd580272eULL, 0x0000000000000000ULL},  // 40 outline-effect
    {0x1629ceaa3da1f777ULL, 0x0000000000000000ULL},  // 41 frame
    {0x66b5450576a1b2deULL, 0x0000000000000000ULL},  // 42 frame
    {0x5bcdd47d0d9769fbULL, 0x0000000000000000ULL},  // 43 frame
    {0x9768a38ea82ba372ULL, 0x0000000000000000ULL},  // 44 frame
    {0x54063c14736619afULL, 0x0000000000000000ULL},  // 45 frame
    {0xc03407817259fa2dULL, 0x0000000000000000ULL},  // 46 frame
    {0xd2cd5850f662ebf4ULL, 0x04113746ce05ecc0ULL},  // 47 export-opaque
    {0xf27f662ba62f6df5ULL, 0x6a3026c82c404b7dULL},  // 48 export-coverage
    {0xf603b550c9e462ebULL, 0x42ffad7a0294c425ULL},  // 49 export-coverage-hard
    {0x8b96a4bb5fabc75bULL, 0x14c675d08acee3ccULL},  // 50 export-coverage-1080p
    {0xc0fbcf076d89a6b5ULL, 0x88b9be8ea254d814ULL},  // 51 export-colour
    {0xba04cd589763b81aULL, 0x0000000000000000ULL},  // 52 shadow-under-opacity
    {0xf4a7e18c4f7c8b10ULL, 0x0000000000000000ULL},  // 53 shadow-under-flat-opacity
    {0x9617cd03a64fe68eULL, 0x0000000000000000ULL},  // 54 shadow-under-background-zone
    {0x1b2c3e8dcd8029b6ULL, 0x0000000000000000ULL},  // 55 shadow-under-erosion
    {0xdb4e781d8d6bbabcULL, 0x0000000000000000ULL},  // 56 shadow-letters-at-the-border
};

// The thread count never changes a picture: odd counts split the rows unevenly.
class ThreadCounts : public testing::Test {
 protected:
  // GoogleTest runs this after each test, also after a failed assertion or an early return, so the
  // thread count set in the loops does not leak into later tests.
  void TearDown() override { SetThreadCount(saved_); }
  // 1 comes first, and print mode stops after the first count, so printed hashes come from a
  // single-threaded run.
  static constexpr int kCounts[] = {1, 2, 3, 7};
  // Read when the fixture is constructed, which happens anew for each test and before its body
  // changes the count.
  int saved_ = ThreadCount();
};

TEST_F(ThreadCounts, RendersKeepTheirPixels) {
  // Only the presence of the variable counts: even the value 0 or an empty one switches printing
  // on.
  const bool print = std::getenv("LWHIRL_GOLDEN_PRINT") != nullptr;
  const std::vector<Case>& cases = Cases();
  if (!print) {
    // Fatal, since the loop below indexes kExpected by case number and would run past the end of a
    // shorter table. Print mode skips the check, so hashes for new cases can be printed before
    // their rows exist.
    ASSERT_EQ(kExpected.size(), cases.size());
  }
  for (int threads : kCounts) {
    SetThreadCount(threads);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Result r = RenderCase(cases[i]);
      if (print) {
        // The casts match %llx on platforms where uint64_t is not unsigned long long. The output
        // includes the index and name as a trailing comment, ready to paste into kExpected.
        std::printf("    {0x%016llxULL, 0x%016llxULL},  // %zu %s\n", static_cast<unsigned long long>(r.picture),
                    static_cast<unsigned long long>(r.exported), i, cases[i].name);
        continue;
      }
      // Non-fatal, so one changed picture does not hide the others; the message gives the thread
      // count and the index, which singles out cases with a shared name.
      EXPECT_EQ(r.picture, kExpected[i].picture) << threads << " threads, case " << i << " " << cases[i].name;
      EXPECT_EQ(r.exported, kExpected[i].exported) << threads << " threads, case " << i << " " << cases[i].name;
    }
    // One pass prints the whole table; further counts would only repeat it.
    if (print) return;
  }
}

// Later renders reuse the caches of earlier ones: lighting edits on the bevel page keep the
// previous picture and shadow, a colour change keeps the shadow mask, a new blur rebuilds it.
std::vector<std::uint64_t> RenderSequence() {
  // A single engine lives through all seven renders, and each step builds on the state left by the
  // one before. Reordering, adding or dropping a step changes what the later hashes mean.
  TVuzuDO e({0, 0, 640, 300});
  e.CenterHandle = {320, 150};
  for (const auto& [name, value] : Join({kTwoSegments, kSoftShadow})) SetParameter(e, name, value);
  gdi::Bitmap picture(640, 300);
  gdi::Canvas canvas(picture);
  std::vector<std::uint64_t> hashes;
  EXPECT_TRUE(e.RecalcAndRender(canvas, false));
  hashes.push_back(PictureHash(picture));
  // Stays on for the two lighting edits and is switched off again before the shadow colour
  // changes, so the sequence covers renders in both states.
  e.BevelPageActive = true;
  SetParameter(e, "BevelAngle", "45");
  e.Render(canvas, false);
  hashes.push_back(PictureHash(picture));
  SetParameter(e, "BevelHeight", "300");
  // The height edit is followed by setting this flag by hand, while the angle edit above renders
  // without it; the two steps therefore exercise different update paths.
  e.BevelDirty = 1;
  e.Render(canvas, false);
  hashes.push_back(PictureHash(picture));
  e.BevelPageActive = false;
  SetParameter(e, "ShadowColor", "0x0000A0");
  e.Render(canvas, false);
  hashes.push_back(PictureHash(picture));
  SetParameter(e, "ShadowBlur", "3");
  // Called after the blur changes and before the render. The colour step above leaves this call
  // out on purpose of the sequence: there the mask is to be kept.
  e.DiscardShadowMask();
  e.Render(canvas, false);
  hashes.push_back(PictureHash(picture));
  // A new text, like the new guides after it, goes through RecalcAndRender and not plain Render.
  // The text stays set, so the last picture shows it on the bent guides.
  e.Text = "Swirl";
  EXPECT_TRUE(e.RecalcAndRender(canvas, false));
  hashes.push_back(PictureHash(picture));
  PlaceGuides(e, Guides::Bent);
  EXPECT_TRUE(e.RecalcAndRender(canvas, false));
  hashes.push_back(PictureHash(picture));
  return hashes;
}

// One hash per step, in the order RenderSequence pushes them: the start, angle, height, shadow
// colour, blur, text and guides.
const std::vector<std::uint64_t> kSequence = {
    0x6530aaf0c3c8d751ULL,
    0xb1f630b17a2fe42eULL,
    0x00390ed431e7c29eULL,
    0x5e4f50cbfb25bf40ULL,
    0x440c3111d91df2b5ULL,
    0x40a8f0c2af5d0250ULL,
    0x79df971c5e46d4f0ULL,
};

// Every thread count runs the sequence on a new engine, so reuse happens between steps and not
// between counts. Comparing whole vectors also catches a changed number of steps, and a failure
// shows both lists. Print mode returns after the first count.
TEST_F(ThreadCounts, CachedRendersKeepTheirPixels) {
  for (int threads : kCounts) {
    SetThreadCount(threads);
    const std::vector<std::uint64_t> hashes = RenderSequence();
    if (std::getenv("LWHIRL_GOLDEN_PRINT")) {
      for (std::uint64_t h : hashes) std::printf("    0x%016llxULL,\n", static_cast<unsigned long long>(h));
      return;
    }
    EXPECT_EQ(hashes, kSequence) << threads << " threads";
  }
}

}  // namespace
