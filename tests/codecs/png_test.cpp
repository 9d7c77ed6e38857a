/*
 * Encodes pictures to PNG, then inspects the result as raw chunks, through the decoder, and
 * through ImageMagick in both directions. The encoding mode picks plain RGB, one transparent
 * colour, or transparency worked out from text and shadow masks, whose expected values are
 * computed by hand. Reading blends the decoded pixels over what the target bitmap already holds,
 * so a white bitmap stands for a white background. The error cases also require that a failed read
 * leaves the bitmap, and a failed write the target file, as it was.
 */
#include "codecs/png_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "codec_fixtures.h"
#include "tools/parallel.h"

using namespace lwhirl::codecs;
using codec_test::MakePicture;
using codec_test::SamePixels;
using gdi::Bitmap;
using gdi::Rgb;

namespace {

struct Chunk {
  std::string type;
  Bytes data;
};

// Splits a PNG after its 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type,
// the data and a 4-byte checksum, so it takes 12 bytes more than its length. The length is used as
// read, so the input must be a complete file; the checksum is not verified.
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::size_t length = static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                      Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
    at += 12 + length;
  }
  return chunks;
}

// Returns the message of a thrown lwhirl::Error, or a marker text when nothing is thrown, so that
// a missing error shows up as a failed comparison. Other exception types pass through to the test
// framework.
std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const lwhirl::Error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(PngWrite, OpaqueIsPlainRgbWithOneSoftwareText) {
  Bitmap picture = MakePicture(300, 100);
  Bytes png = EncodePng(picture, kPngOpaque);
  std::vector<Chunk> chunks = Chunks(png);
  ASSERT_FALSE(chunks.empty());
  ASSERT_EQ(chunks[0].type, "IHDR");
  const Bytes& ihdr = chunks[0].data;
  // Only the low two bytes of the big-endian width are read, enough for 300 = 1 x 256 + 44.
  EXPECT_EQ(ihdr[2] << 8 | ihdr[3], 300);
  EXPECT_EQ(ihdr[6] << 8 | ihdr[7], 100);
  EXPECT_EQ(ihdr[8], 8) << "bit depth";
  EXPECT_EQ(ihdr[9], 2) << "colour type RGB";
  EXPECT_EQ(ihdr[12], 0) << "not interlaced";
  int texts = 0;
  for (const Chunk& c : chunks)
    if (c.type == "tEXt") {
      ++texts;
      // The keyword ends in a zero byte; the explicit length of 9 keeps that byte, which a plain
      // literal conversion would drop.
      EXPECT_EQ(std::string(c.data.begin(), c.data.begin() + 9), std::string("Software\0", 9));
    }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(chunks.back().type, "IEND");

  PngPixels decoded = DecodePng(png);
  EXPECT_EQ(decoded.Channels, 3);
  Bitmap back;
  DecodePngIntoBitmap(png, back);
  EXPECT_TRUE(SamePixels(picture, back));
}

TEST(PngWrite, OneTransparentColour) {
  Bitmap picture(4, 2);  // white
  // One step away from white, in blue only: the match has to be exact, so this pixel stays opaque
  // when white is the transparent colour.
  picture.SetPixel(1, 0, Rgb(255, 255, 254));
  picture.SetPixel(2, 1, Rgb(0, 0, 0));
  for (gdi::ColorRef transparent : {Rgb(255, 255, 255), Rgb(0, 0, 0)}) {
    PngPixels png = DecodePng(EncodePng(picture, kPngTransparentColor, transparent));
    ASSERT_EQ(png.Channels, 4);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        bool same = picture.GetPixel(x, y) == transparent;
        EXPECT_EQ(png.Pixel(x, y)[3], same ? 0 : 255) << x << "," << y;
        EXPECT_EQ(png.Pixel(x, y)[0], gdi::RValue(picture.GetPixel(x, y)));
      }
  }
  // Mode 3 without a text mask falls back to this mode with the colour given.
  PngPixels fallback = DecodePng(EncodePng(picture, kPngEffectAlpha, Rgb(0, 0, 0), nullptr));
  EXPECT_EQ(fallback.Pixel(2, 1)[3], 0);
  EXPECT_EQ(fallback.Pixel(0, 0)[3], 255);
}

// Worked examples of the effect transparency on a one-row image: a letter pixel, an outer
// edge pixel next to it, and background.
TEST(PngWrite, EffectTransparencyFromTextAndShadowMasks) {
  Bitmap picture(3, 1);
  picture.SetPixel(0, 0, Rgb(10, 20, 30));
  picture.SetPixel(1, 0, Rgb(200, 200, 200));
  picture.SetPixel(2, 0, Rgb(0, 0, 0));
  // In the distance map 100 marks the inside of a letter, 253 an outer edge pixel and 0
  // background; 254, used further down, marks an inner edge pixel.
  const std::uint8_t text[3] = {100, 253, 0};
  PngEffectMasks masks;
  masks.DistanceMap = text;
  PngPixels plain = DecodePng(EncodePng(picture, kPngEffectAlpha, 0, &masks));
  ASSERT_EQ(plain.Channels, 4);
  auto rgba = [](const PngPixels& p, int x) {
    const std::uint8_t* v = p.Pixel(x, 0);
    return std::vector<int>{v[0], v[1], v[2], v[3]};
  };
  EXPECT_EQ(rgba(plain, 0), (std::vector<int>{10, 20, 30, 255})) << "inside: opaque source colour";
  // One counted neighbour: the mean of the letter colours, alpha 255 / 13 rounded.
  EXPECT_EQ(rgba(plain, 1), (std::vector<int>{10, 20, 30, 20}));
  EXPECT_EQ(rgba(plain, 2)[3], 0) << "no text, no shadow";

  const std::uint8_t shadow[3] = {0, 90, 5};
  masks.ShadowMask = shadow;
  masks.ShadowColor = Rgb(255, 0, 0);
  masks.ShadowIntensity = 0.5;
  PngPixels shaded = DecodePng(EncodePng(picture, kPngEffectAlpha, 0, &masks));
  // k = 24: colour (12 * Xs + X) / 12 (blue 30 / 12 = 2.5 rounds to even), alpha
  // (0.5 * 90 * 12 - 765) / 9 + 10 below 0 clamps to 0.
  EXPECT_EQ(rgba(shaded, 1), (std::vector<int>{255, 2, 2, 0}));
  // Shadow only: the shadow colour at I x s = 2.5, rounded to even.
  EXPECT_EQ(rgba(shaded, 2), (std::vector<int>{255, 0, 0, 2}));

  masks.ShadowIntensity = 1.0;
  PngPixels full = DecodePng(EncodePng(picture, kPngEffectAlpha, 0, &masks));
  // k = 24: colour (24 * Xs + X) / 24, alpha (90 * 12 - 765) / 9 + 10 = 45.
  EXPECT_EQ(rgba(full, 1), (std::vector<int>{255, 1, 1, 45}));
  EXPECT_EQ(rgba(full, 2), (std::vector<int>{255, 0, 0, 5}));
}

TEST(PngWrite, EffectTransparencyOfInnerEdgePixels) {
  // A letter pixel at the edge in the middle of a 3 x 3 image, alone: c = 1.
  Bitmap picture(3, 3);
  picture.Fill(Rgb(200, 100, 50));
  std::uint8_t text[9] = {};
  text[4] = 254;
  PngEffectMasks masks;
  masks.DistanceMap = text;
  PngPixels plain = DecodePng(EncodePng(picture, kPngEffectAlpha, 0, &masks));
  EXPECT_EQ(plain.Pixel(1, 1)[0], 200);
  EXPECT_EQ(plain.Pixel(1, 1)[3], 28) << "255 / 9 rounded";
  EXPECT_EQ(plain.Pixel(0, 0)[3], 0);

  std::uint8_t shadow[9] = {};
  shadow[4] = 100;
  masks.ShadowMask = shadow;
  masks.ShadowColor = Rgb(0, 0, 255);
  masks.ShadowIntensity = 0.5;
  PngPixels shaded = DecodePng(EncodePng(picture, kPngEffectAlpha, 0, &masks));
  // k = 8: colour (4 * Xs + 2 * X) / 5; with 3c - 3 = 0 the alpha is 255.
  const std::uint8_t* p = shaded.Pixel(1, 1);
  // With source 200, 100, 50 and shadow 0, 0, 255 this is 400 / 5, 200 / 5 and (1020 + 100) / 5.
  EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{80, 40, 224, 255}));

  // The masks run bottom-up like the picture: mark only the bottom-left pixel inside.
  std::uint8_t corner[9] = {};
  corner[0] = 100;
  // Start from empty masks, or the shadow set above would still take part.
  masks = PngEffectMasks{};
  masks.DistanceMap = corner;
  PngPixels rows = DecodePng(EncodePng(picture, kPngEffectAlpha, 0, &masks));
  // Mask index 0 is the bottom-left pixel, while Pixel counts rows from the top, so the mark
  // appears in row 2.
  EXPECT_EQ(rows.Pixel(0, 2)[3], 255);
  EXPECT_EQ(rows.Pixel(0, 0)[3], 0);

  std::uint8_t tooShort[4] = {};
  masks.DistanceMap = tooShort;
  EXPECT_THROW(EncodePng(picture, kPngEffectAlpha, 0, &masks), lwhirl::Error);
}

TEST(PngRead, BlendsOverTheBitmapAndKeepsItsTopLeft) {
  codec_test::TempDir dir;
  Bitmap picture(2, 1);
  picture.SetPixel(0, 0, Rgb(255, 0, 255));
  picture.SetPixel(1, 0, Rgb(10, 20, 30));
  WritePngFromPicture(dir / "t.png", picture, Rgb(255, 0, 255));
  Bitmap target(1, 1);
  target.Fill(Rgb(1, 2, 3));
  // The 1 x 1 target grows to the picture's 2 x 1, and its old pixel stays at the top left under
  // the blend.
  ReadPngIntoBitmap(dir / "t.png", target);
  ASSERT_EQ(target.Width(), 2);
  EXPECT_EQ(target.GetPixel(0, 0), Rgb(1, 2, 3)) << "a transparent pixel keeps what was there";
  EXPECT_EQ(target.GetPixel(1, 0), Rgb(10, 20, 30));

  // A half-transparent pixel: (t x existing + (255 - t) x png) / 255.
  const std::uint8_t text[1] = {253};
  const std::uint8_t shadow[1] = {128};
  PngEffectMasks masks;
  masks.DistanceMap = text;
  masks.ShadowMask = shadow;
  Bitmap one(1, 1);
  PngPixels half = DecodePng(EncodePng(one, kPngEffectAlpha, 0, &masks));
  ASSERT_EQ(half.Pixel(0, 0)[3], 128);
  Bitmap white(1, 1);
  DecodePngIntoBitmap(EncodePng(one, kPngEffectAlpha, 0, &masks), white);
  EXPECT_EQ(white.GetPixel(0, 0), Rgb(127, 127, 127)) << "(127 x 255 + 128 x 0) / 255";
}

TEST(PngErrors, TheTextsUsersSee) {
  codec_test::TempDir dir;
  EXPECT_EQ(ErrorText([&] {
              Bitmap b;
              ReadPngIntoBitmap(dir / "missing.png", b);
            }),
            "Error Opening File " + dir / "missing.png" + "!");
  Bytes good = EncodePng(MakePicture(20, 20), kPngOpaque);
  Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  Bytes flipped = good;
  // The file ends with 4 checksum bytes of the image data chunk and the 12 bytes of IEND, so 20
  // from the end lies just before those 16.
  flipped[flipped.size() - 20] ^= 0x10;  // inside the image data
  for (const Bytes& bad : {Bytes{1, 2, 3}, truncated, flipped}) {
    // A size unlike the encoded 20 x 20 makes a partly applied read visible.
    Bitmap b(3, 3);
    EXPECT_EQ(ErrorText([&] { DecodePngIntoBitmap(bad, b); }), "Error Reading File!");
    EXPECT_EQ(b.Width(), 3) << "a failed read leaves the bitmap alone";
  }
  std::string unwritable = dir / "no/such/folder/x.png";
  EXPECT_EQ(ErrorText([&] { WritePng(unwritable, MakePicture(2, 2), kPngOpaque); }),
            "Error Opening File " + unwritable + "!");
  // A mode number the encoder does not know is an error, not a fallback to opaque.
  EXPECT_THROW(EncodePng(MakePicture(2, 2), 4), lwhirl::Error);
}

TEST(PngWrite, ReplacesTheTargetOnlyWhenComplete) {
  codec_test::TempDir dir;
  std::string path = dir / "x.png";
  WritePng(path, MakePicture(5, 5), kPngOpaque);
  Bytes first = codec_test::ReadBytes(path);
  // A mask that does not fit fails before the file is touched.
  const std::uint8_t tiny[1] = {100};
  PngEffectMasks masks;
  masks.DistanceMap = tiny;
  // One mask byte for 81 pixels makes the encoding fail; the 5 x 5 file written before must
  // survive byte for byte.
  EXPECT_THROW(WritePng(path, MakePicture(9, 9), kPngEffectAlpha, 0, &masks), lwhirl::Error);
  EXPECT_EQ(codec_test::ReadBytes(path), first);
  WritePng(path, MakePicture(9, 9), kPngOpaque);
  int files = 0;
  // Only x.png may remain after one failed and two finished writes; a leftover of any of them
  // would raise the count.
  for (auto& entry : std::filesystem::directory_iterator(dir / "")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST(PngWithImageMagick, TheirVariantsReadAsTheyDecodeThem) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  codec_test::WritePpm(dir / "in.ppm", MakePicture(19, 13));
  // A copy of few colours for the palette file with a transparent entry.
  ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " -colors 12 " + dir / "few.ppm"), 0);
  struct Variant {
    const char* input;
    const char* options;
  };
  const Variant variants[] = {
      {"in.ppm", "-depth 8"},
      {"in.ppm", "-depth 16"},
      {"in.ppm", "-depth 8 -interlace PNG"},
      {"in.ppm", "-colorspace gray -define png:color-type=0 -depth 8"},
      {"in.ppm", "-colorspace gray -depth 16"},
      {"in.ppm", "-colorspace gray -define png:bit-depth=2 -define png:color-type=0"},
      {"in.ppm", "-colorspace gray -alpha set -channel A -fx i/w +channel -define png:color-type=4"},
      {"in.ppm", "-alpha set -channel A -fx j/h +channel -depth 8"},
      {"few.ppm", "-fill red -draw \"point 3,3\" -transparent red -define png:color-type=3"},
  };
  int n = 0;
  for (const Variant& v : variants) {
    std::string png = dir / ("v" + std::to_string(n++) + ".png");
    // The slash binds tighter than the plus, so each path is joined first and then put into the
    // command.
    ASSERT_EQ(codec_test::Run("convert " + dir / v.input + " " + v.options + " " + png), 0) << v.options;
    // Flattening over white gives the same result as blending into a white bitmap, which makes the
    // variants with alpha comparable.
    ASSERT_EQ(codec_test::Run("convert " + png + " -background white -flatten -depth 8 " + dir / "ref.ppm"), 0);
    Bitmap ours(19, 13);  // white, as a new picture
    ReadPngIntoBitmap(png, ours);
    EXPECT_TRUE(SamePixels(codec_test::ReadPpm(dir / "ref.ppm"), ours, 1)) << v.options;
  }
}

TEST(PngWithImageMagick, OurFilesReadTheSameThere) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  Bitmap picture = MakePicture(31, 17);
  // Guarantees one pixel that the key colour makes transparent; its right-hand neighbour is the
  // opaque counterpart.
  picture.SetPixel(4, 4, Rgb(255, 255, 255));
  WritePng(dir / "opaque.png", picture, kPngOpaque);
  WritePng(dir / "keyed.png", picture, kPngTransparentColor, Rgb(255, 255, 255));
  ASSERT_EQ(codec_test::Run("convert " + dir / "opaque.png" + " -depth 8 " + dir / "a.ppm"), 0);
  EXPECT_TRUE(SamePixels(picture, codec_test::ReadPpm(dir / "a.ppm")));
  ASSERT_EQ(codec_test::Run("convert " + dir / "keyed.png" + " -alpha extract -depth 8 ppm:" + dir / "alpha.ppm"), 0);
  Bitmap alpha = codec_test::ReadPpm(dir / "alpha.ppm");
  ASSERT_EQ(alpha.Width(), 31);
  EXPECT_EQ(alpha.GetPixel(4, 4), Rgb(0, 0, 0));
  EXPECT_EQ(alpha.GetPixel(5, 4), Rgb(255, 255, 255));
}

TEST(PngWithImageMagick, LargePicturesDeflatedInBandsAreOneStream) {
  // 900 rows of 2100 bytes make two bands; the modes with alpha make three. Every reader sees
  // the picture, and the bytes are the same on any thread count. Rows 300 to 499 and from 600 on
  // are of one colour, stretches deflated as runs, from which the stream switches back.
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  Bitmap picture = MakePicture(700, 900);
  // Outside the one-colour stretches, every seventh row gets scattered single pixels, one in
  // eleven, that break up the picture's own pattern.
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 700; ++x)
      if ((y >= 300 && y < 500) || y >= 600) picture.SetPixel(x, y, Rgb(40, 90, 200));
      else if (y % 7 == 0 && x % 11 == (y * 13) % 11) picture.SetPixel(x, y, Rgb(x % 251, y % 241, (x * y) % 239));
  const int saved = lwhirl::ThreadCount();
  // The thread count outlives this test, so the former value is put back once the three encodings
  // are done.
  lwhirl::SetThreadCount(1);
  const Bytes one = EncodePng(picture, kPngOpaque);
  lwhirl::SetThreadCount(7);
  const Bytes seven = EncodePng(picture, kPngOpaque);
  const Bytes keyed = EncodePng(picture, kPngTransparentColor, Rgb(255, 255, 255));
  lwhirl::SetThreadCount(saved);
  EXPECT_EQ(one, seven);
  int idat = 0;
  for (const Chunk& c : Chunks(one)) idat += c.type == "IDAT";
  EXPECT_GE(idat, 1);
  {
    // Leaving the block closes the file, which flushes it before convert opens it.
    std::ofstream file(dir / "big.png", std::ios::binary);
    file.write(reinterpret_cast<const char*>(one.data()), static_cast<std::streamsize>(one.size()));
  }
  Bitmap ours;
  DecodePngIntoBitmap(one, ours);
  EXPECT_TRUE(SamePixels(picture, ours));
  ASSERT_EQ(codec_test::Run("convert " + dir / "big.png" + " -depth 8 " + dir / "big.ppm"), 0);
  EXPECT_TRUE(SamePixels(picture, codec_test::ReadPpm(dir / "big.ppm")));
  const PngPixels rgba = DecodePng(keyed);
  ASSERT_EQ(rgba.Channels, 4);
  EXPECT_EQ(rgba.Pixel(699, 899)[3], picture.GetPixel(699, 899) == Rgb(255, 255, 255) ? 0 : 255);
}
