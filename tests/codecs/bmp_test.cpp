#include "codecs/bmp_codec.h"

#include <gtest/gtest.h>

#include <set>

#include "base/error.h"
#include "codec_fixtures.h"

using namespace lwhirl::codecs;
using codec_test::MakePicture;
using codec_test::SamePixels;
using gdi::Bitmap;
using gdi::PixelFormat;
using gdi::Rgb;

namespace {

// A picture with exactly `colors` distinct colours.
Bitmap FewColors(int width, int height, int colors) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int i = (x + y * width) % colors;
      b.SetPixel(x, y, Rgb(i * 7 & 255, i * 13 & 255, 255 - i));
    }
  return b;
}

int HeaderBits(const Bytes& file) { return file[28] | file[29] << 8; }

}  // namespace

TEST(BmpRoundTrip, EveryDepthOnOddWidths) {
  for (int width : {1, 3, 6, 33}) {
    Bitmap picture = MakePicture(width, 5);
    for (int bits : {24, 32}) {
      Bytes file = EncodeBmp(picture, bits);
      EXPECT_EQ(HeaderBits(file), bits);
      EXPECT_TRUE(SamePixels(picture, DecodeBmp(file))) << bits << " bits, width " << width;
    }
    // 5-6-5 keeps the top 5, 6 and 5 bits of red, green and blue.
    Bitmap decoded16 = DecodeBmp(EncodeBmp(picture, 16));
    EXPECT_TRUE(SamePixels(picture, decoded16, 8)) << "width " << width;
    ASSERT_EQ(decoded16.Format(), PixelFormat::Bgr24);
    EXPECT_EQ(gdi::GValue(decoded16.GetPixel(0, 0)) >> 2, gdi::GValue(picture.GetPixel(0, 0)) >> 2);

    Bitmap few = FewColors(width, 5, 40);
    Bitmap decoded8 = DecodeBmp(EncodeBmp(few, 8));
    EXPECT_EQ(decoded8.Format(), PixelFormat::Indexed8);
    EXPECT_TRUE(SamePixels(few, decoded8)) << "a picture of 40 colours keeps them exactly";
  }
}

TEST(BmpRoundTrip, MonochromeKeepsItsTwoEntryTable) {
  Bitmap mono(13, 4, PixelFormat::Mono1);
  mono.Palette() = {Rgb(0, 0, 80), Rgb(250, 240, 0)};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 13; ++x) mono.SetIndex(x, y, (x * y + x) % 3 == 0);
  Bytes file = EncodeBmp(mono, 1);
  EXPECT_EQ(HeaderBits(file), 1);
  EXPECT_EQ(file[46], 2) << "colours used";
  Bitmap back = DecodeBmp(file);
  EXPECT_EQ(back.Format(), PixelFormat::Mono1);
  EXPECT_EQ(back.Palette(), mono.Palette());
  EXPECT_TRUE(SamePixels(mono, back));
  // A colour picture saved in one bit becomes black and white.
  Bitmap grey(2, 1);
  grey.SetPixel(0, 0, Rgb(30, 30, 30));
  grey.SetPixel(1, 0, Rgb(220, 220, 220));
  Bitmap bw = DecodeBmp(EncodeBmp(grey, 1));
  EXPECT_EQ(bw.GetPixel(0, 0), Rgb(0, 0, 0));
  EXPECT_EQ(bw.GetPixel(1, 0), Rgb(255, 255, 255));
}

TEST(BmpExport, SubtypesGiveTheirDepthsAndManyColoursStayClose) {
  codec_test::TempDir dir;
  Bitmap picture = MakePicture(64, 48);
  struct Case {
    int subtype;
    int bits;
  };
  for (Case c : {Case{0, 32}, Case{1, 24}, Case{2, 16}, Case{3, 8}, Case{7, 32}}) {
    std::string path = dir / ("export" + std::to_string(c.subtype) + ".bmp");
    ExportBmp(path, picture, c.subtype);
    Bytes file = codec_test::ReadBytes(path);
    EXPECT_EQ(HeaderBits(file), c.bits) << "subtype " << c.subtype;
    Bitmap back = ReadBmp(path);
    EXPECT_LT(codec_test::MeanDifference(picture, back), c.bits == 8 ? 16.0 : 4.0) << "subtype " << c.subtype;
  }
  Bitmap eight = ReadBmp(dir / "export3.bmp");
  EXPECT_LE(eight.Palette().size(), 256u);
  EXPECT_GT(eight.Palette().size(), 64u) << "a many-coloured picture uses most of the palette";
}

TEST(BmpDecode, HandMadeRunLengthAndTopDownRows) {
  // Header of a 4 x 3 picture with `bits` and `compression`, a 16-entry grey table.
  auto header = [](int bits, int compression, int height) {
    Bytes b = {'B', 'M'};
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 14 + 40 + 16 * 4);
    PutU32(b, 40);
    PutU32(b, 4);
    PutU32(b, static_cast<std::uint32_t>(height));
    PutU16(b, 1);
    PutU16(b, static_cast<unsigned>(bits));
    PutU32(b, static_cast<std::uint32_t>(compression));
    for (int i = 0; i < 5; ++i) PutU32(b, i == 3 ? 16 : 0);
    for (int i = 0; i < 16; ++i) PutU32(b, static_cast<std::uint32_t>(i * 0x111111));
    return b;
  };
  auto index = [](const Bitmap& b, int x, int y) { return b.GetIndex(x, y); };

  // RLE8, bottom row first: a run of 3 of index 5, a delta to (3, next row), a run of one
  // 9, end of line, a literal 1, 2, 3 (padded), end of bitmap.
  Bytes rle8 = header(8, 1, 3);
  for (int v : {3, 5, 0, 2, 0, 1, 1, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}) PutU8(rle8, static_cast<unsigned>(v));
  Bitmap a = DecodeBmp(rle8);
  EXPECT_EQ(index(a, 0, 2), 5);
  EXPECT_EQ(index(a, 2, 2), 5);
  EXPECT_EQ(index(a, 3, 2), 0) << "pixels no code reaches stay 0";
  EXPECT_EQ(index(a, 3, 1), 9);
  EXPECT_EQ(index(a, 0, 1), 0);
  EXPECT_EQ(index(a, 0, 0), 1);
  EXPECT_EQ(index(a, 2, 0), 3);
  EXPECT_EQ(a.GetPixel(2, 0), Rgb(0x33, 0x33, 0x33));

  // RLE4: a run of 4 alternating 0xA and 0xB, end of line, a literal of 3 nibbles 1 2 3.
  Bytes rle4 = header(4, 2, 3);
  for (int v : {4, 0xAB, 0, 0, 0, 3, 0x12, 0x30, 0, 1}) PutU8(rle4, static_cast<unsigned>(v));
  Bitmap b = DecodeBmp(rle4);
  EXPECT_EQ(index(b, 0, 2), 0xA);
  EXPECT_EQ(index(b, 1, 2), 0xB);
  EXPECT_EQ(index(b, 3, 2), 0xB);
  EXPECT_EQ(index(b, 0, 1), 1);
  EXPECT_EQ(index(b, 2, 1), 3);

  // A run longer than the row is cut at the row's end, never written past it.
  Bytes overlong = header(8, 1, 3);
  for (int v : {255, 9, 0, 1}) PutU8(overlong, static_cast<unsigned>(v));
  Bitmap c = DecodeBmp(overlong);
  EXPECT_EQ(index(c, 3, 2), 9);
  EXPECT_EQ(index(c, 0, 1), 0);

  // Top-down 4-bit rows: the first stored row is the top one.
  Bytes topDown = header(4, 0, -3);
  for (int row = 0; row < 3; ++row) PutU32(topDown, static_cast<std::uint32_t>(0x11111111u * (row + 1)));
  Bitmap d = DecodeBmp(topDown);
  EXPECT_EQ(index(d, 0, 0), 1);
  EXPECT_EQ(index(d, 3, 2), 3);
}

TEST(BmpDecode, BitFieldsAndCoreHeaders) {
  Bitmap picture = MakePicture(5, 3);
  // Our 24-bit file turned into a 12-byte core header file with the same pixels.
  Bytes v3 = EncodeBmp(picture, 24);
  Bytes core = {'B', 'M'};
  PutU32(core, 0);
  PutU32(core, 0);
  PutU32(core, 14 + 12);
  PutU32(core, 12);
  PutU16(core, 5);
  PutU16(core, 3);
  PutU16(core, 1);
  PutU16(core, 24);
  core.insert(core.end(), v3.begin() + 54, v3.end());
  EXPECT_TRUE(SamePixels(picture, DecodeBmp(core)));

  // The OS/2 2.x header: 64 bytes, the pixels further on.
  Bytes os2(v3.begin(), v3.begin() + 54);
  os2.insert(os2.end(), 24, 0);
  os2.insert(os2.end(), v3.begin() + 54, v3.end());
  PatchU32(os2, 10, 14 + 64);
  PatchU32(os2, 14, 64);
  EXPECT_TRUE(SamePixels(picture, DecodeBmp(os2)));
  PatchU32(os2, 30, 4);  // its 24-bit run-length compression is not read
  EXPECT_THROW(DecodeBmp(os2), lwhirl::Error);

  // 32 bits with masks in an unusual order (red low, blue high), after a 40-byte header.
  Bytes masked = {'B', 'M'};
  PutU32(masked, 0);
  PutU32(masked, 0);
  PutU32(masked, 14 + 40 + 12);
  PutU32(masked, 40);
  PutU32(masked, 1);
  PutU32(masked, 1);
  PutU16(masked, 1);
  PutU16(masked, 32);
  PutU32(masked, 3);
  for (int i = 0; i < 5; ++i) PutU32(masked, 0);
  PutU32(masked, 0x000000FF);
  PutU32(masked, 0x0000FF00);
  PutU32(masked, 0x00FF0000);
  PutU32(masked, 0x00306090);  // red 0x90, green 0x60, blue 0x30
  EXPECT_EQ(DecodeBmp(masked).GetPixel(0, 0), Rgb(0x90, 0x60, 0x30));
}

TEST(BmpDecode, BadFilesGiveErrors) {
  Bytes good = EncodeBmp(MakePicture(8, 8), 24);
  auto patched = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    PatchU32(b, at, value);
    return b;
  };
  Bytes planes = good;
  planes[26] = 2;
  const Bytes cases[] = {
      Bytes{},
      Bytes{'B', 'M', 1, 2},
      Bytes(good.begin(), good.begin() + 60),  // truncated pixels
      patched(14, 77),                         // unknown header size
      patched(10, 0xFFFFFFF0),                 // pixel offset beyond the file
      patched(18, 0x7FFFFFFF),                 // hostile width
      patched(22, 0x80000000),                 // hostile top-down height
      patched(30, 1),                          // RLE8 on a 24-bit file
      planes,
  };
  for (const Bytes& bad : cases) EXPECT_THROW(DecodeBmp(bad), lwhirl::Error) << "case of size " << bad.size();
  Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  try {
    DecodeBmp(png);
    FAIL();
  } catch (const lwhirl::Error& e) {
    EXPECT_STREQ(e.what(), "Not a valid bitmap file: no \"BM\" signature");
  }
  EXPECT_THROW(EncodeBmp(MakePicture(2, 2), 4), lwhirl::Error);
  EXPECT_THROW(ReadBmp("/nonexistent/x.bmp"), lwhirl::Error);
}

TEST(BmpWithImageMagick, TheirFilesReadAsTheyDecodeThem) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  codec_test::WritePpm(dir / "in.ppm", MakePicture(23, 11));
  const char* variants[] = {
      "bmp3:",                                   // 40-byte header, 24 bits
      "bmp2:",                                   // 12-byte core header
      "bmp:",                                    // 124-byte header
      "-type palette bmp3:",                     // 8 bits with a table
      "-type palette -compress RLE bmp3:",       // RLE8
      "-type bilevel bmp3:",                     // 1 bit
      "-define bmp:subtype=RGB565 bmp:",         // 16-bit fields
      "-define bmp:subtype=RGB555 bmp:",
      "-alpha on -define bmp:subtype=ARGB8888 bmp:",  // 32-bit fields
  };
  int n = 0;
  for (const char* v : variants) {
    std::string out = dir / ("v" + std::to_string(n++) + ".bmp");
    std::string options(v);
    std::string prefix = options.substr(options.rfind(' ') + 1);
    options.erase(options.size() - prefix.size());
    ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " " + options + prefix + out), 0) << v;
    ASSERT_EQ(codec_test::Run("convert " + out + " -alpha off -depth 8 " + dir / "ref.ppm"), 0) << v;
    EXPECT_TRUE(SamePixels(codec_test::ReadPpm(dir / "ref.ppm"), ReadBmp(out))) << v;
  }
}

TEST(BmpWithImageMagick, OurFilesReadTheSameThere) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  Bitmap picture = MakePicture(21, 9);
  for (int bits : {1, 8, 16, 24, 32}) {
    std::string path = dir / ("ours" + std::to_string(bits) + ".bmp");
    WriteBmp(path, bits == 8 ? FewColors(21, 9, 100) : picture, bits);
    ASSERT_EQ(codec_test::Run("convert " + path + " -depth 8 " + dir / "back.ppm"), 0) << bits;
    EXPECT_TRUE(SamePixels(ReadBmp(path), codec_test::ReadPpm(dir / "back.ppm"))) << bits << " bits";
  }
}
