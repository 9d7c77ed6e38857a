/*
 * Checks the GIF decoder in two ways: against files that ImageMagick writes and flattens to PPM,
 * and against a tiny GIF built byte by byte. The ImageMagick tests work in a scratch folder
 * removed at scope exit and skip when convert is absent. The hand-built test needs no tool, so it
 * still runs then.
 */
#include "codecs/gif_codec.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "codec_fixtures.h"

using namespace lwhirl::codecs;
using codec_test::MakePicture;
using codec_test::SamePixels;
using gdi::Bitmap;
using gdi::Rgb;

TEST(GifWithImageMagick, FirstImageOnTheLogicalScreen) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  codec_test::WritePpm(dir / "in.ppm", MakePicture(23, 17));
  codec_test::WritePpm(dir / "second.ppm", MakePicture(23, 17).Converted(gdi::PixelFormat::Mono1));
  // The / binds tighter than +, so each full path is formed before the strings are joined. Forty
  // colours fit in one GIF colour table, which holds at most 256.
  ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " -colors 40 " + dir / "few.ppm"), 0);
  struct Variant {
    const char* name;
    std::string command;
  };
  const Variant variants[] = {
      {"plain", "convert " + dir / "few.ppm"},
      {"interlaced", "convert " + dir / "few.ppm" + " -interlace GIF"},
      {"transparent", "convert " + dir / "few.ppm" + " -fill red -draw \"point 2,2\" -transparent red"},
      {"offset", "convert " + dir / "few.ppm" + " -repage 40x30+9+5"},
      {"interlaced offset", "convert " + dir / "few.ppm" + " -interlace GIF -repage 31x25+3+6"},
  };
  for (const Variant& v : variants) {
    std::string gif = dir / "v.gif";
    ASSERT_EQ(codec_test::Run(v.command + " " + gif), 0) << v.name;
    // The reference comes from the same GIF, flattened on white over the whole logical screen.
    // SamePixels compares sizes first, so for "offset" ReadGif must return 40 x 30, with the 23 x
    // 17 image at (9, 5) and white around it.
    ASSERT_EQ(codec_test::Run("convert " + gif + " -background white -flatten -depth 8 " + dir / "ref.ppm"), 0);
    EXPECT_TRUE(SamePixels(codec_test::ReadPpm(dir / "ref.ppm"), ReadGif(gif))) << v.name;
  }

  // Of an animation only the first frame is read.
  std::string anim = dir / "anim.gif";
  ASSERT_EQ(codec_test::Run("convert " + dir / "few.ppm" + " " + dir / "second.ppm" + " " + anim), 0);
  ASSERT_EQ(codec_test::Run("convert " + anim + "[0] -background white -flatten -depth 8 " + dir / "first.ppm"), 0);
  EXPECT_TRUE(SamePixels(codec_test::ReadPpm(dir / "first.ppm"), ReadGif(anim)));
}

TEST(GifWithImageMagick, TransparentPixelsAreWhite) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  Bitmap picture(6, 4);
  picture.Fill(Rgb(0, 0, 200));
  picture.SetPixel(1, 1, Rgb(0, 255, 0));
  codec_test::WritePpm(dir / "in.ppm", picture);
  ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " -transparent \"rgb(0,255,0)\" " + dir / "t.gif"), 0);
  Bitmap gif = ReadGif(dir / "t.gif");
  // The pixel was green before conversion, so white here shows that transparency was applied.
  EXPECT_EQ(gif.GetPixel(1, 1), Rgb(255, 255, 255));
  EXPECT_EQ(gif.GetPixel(0, 0), Rgb(0, 0, 200));
}

TEST(Gif, DamagedFilesGiveErrors) {
  // A 2 x 1 GIF by hand: screen, a two-colour table, one image, LZW codes clear, 1, 0, end.
  Bytes good = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
                255, 0, 0, 0, 0, 255,                    // red, blue
                0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,         // image descriptor
                2, 2, 0x0C, 0x0A, 0,                     // minimum code size 2, data
                0x3B};
  Bitmap b = DecodeGif(good);
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(b.GetPixel(0, 0), Rgb(0, 0, 255));
  EXPECT_EQ(b.GetPixel(1, 0), Rgb(255, 0, 0));
  // The cuts end inside the signature, inside the screen descriptor, just after the 0x2C image
  // marker, and after the minimum code size with no data following.
  for (std::size_t cut : {std::size_t{3}, std::size_t{10}, std::size_t{20}, std::size_t{30}}) {
    Bytes truncated(good.begin(), good.begin() + cut);
    EXPECT_THROW(DecodeGif(truncated), lwhirl::Error) << cut;
  }
  Bytes noImage = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0, 0, 0, 0x3B};
  // A try block lets the message be compared too; FAIL is reached only if nothing is thrown.
  try {
    DecodeGif(noImage);
    FAIL();
  } catch (const lwhirl::Error& e) {
    EXPECT_STREQ(e.what(), "Error reading GIF image: the file holds no image");
  }
  EXPECT_THROW(ReadGif("/nonexistent/a.gif"), lwhirl::Error);
}
