/*
 * Writes small picture files to a temporary folder and reads them back through the importer. The
 * decoder is chosen from the content first, and the extension matters only when the content is not
 * recognized. Failures arrive as exceptions whose text is checked, and a failed import must leave
 * the caller's bitmap as it was.
 */
#include "files/picture_import.h"

#include <gtest/gtest.h>

#include "../codecs/codec_fixtures.h"
#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"

using namespace lwhirl::codecs;
using namespace lwhirl::files;
using codec_test::MakePicture;
using codec_test::SamePixels;
using gdi::Bitmap;
using gdi::Rgb;

namespace {

// Turns the exception into its text so that a message can be compared in one line. A read that
// wrongly succeeds yields "(no error)", which matches none of the expected messages.
std::string ErrorText(const std::string& path) {
  try {
    ReadPictureFile(path);
  } catch (const lwhirl::Error& e) {
    return e.what();
  }
  return "(no error)";
}

const Bytes kTinyGif = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0, 0x3B};

}  // namespace

TEST(PictureImport, TheContentChoosesTheDecoderWhateverTheName) {
  codec_test::TempDir dir;
  Bitmap picture = MakePicture(9, 5);
  struct Case {
    const char* name;
    Bytes bytes;
    PictureKind kind;
  };
  // Several names contradict their content, such as PNG bytes in a .bmp file, and one has no
  // extension, so a choice made by name would fail here.
  const Case cases[] = {
      {"png-named.bmp", EncodePng(picture, kPngOpaque), PictureKind::Png},
      {"photo.jpeg", EncodeJpeg(picture, 100), PictureKind::Jpeg},
      {"bitmap.png", EncodeBmp(picture, 24), PictureKind::Bmp},
      {"scan.TIFF", EncodeTiff(picture), PictureKind::Tiff},
      {"noextension", kTinyGif, PictureKind::Gif},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SniffPictureKind(c.bytes), c.kind) << c.name;
    codec_test::WriteBytes(dir / c.name, c.bytes);
    Bitmap b = ReadPictureFile(dir / c.name);
    if (c.kind == PictureKind::Gif) {
      EXPECT_EQ(b.GetPixel(0, 0), Rgb(0, 0, 255));
    } else if (c.kind == PictureKind::Jpeg) {
      // JPEG loses detail even at quality 100, so the import is compared with the decoder's own
      // result and not with the source picture.
      EXPECT_TRUE(SamePixels(DecodeJpeg(c.bytes), b));
    } else {
      EXPECT_TRUE(SamePixels(picture, b)) << c.name;
    }
  }
}

TEST(PictureImport, ExtensionsAndErrors) {
  EXPECT_EQ(PictureKindForExtension("a/b.JPG"), PictureKind::Jpeg);
  EXPECT_EQ(PictureKindForExtension("x.Jpeg"), PictureKind::Jpeg);
  EXPECT_EQ(PictureKindForExtension("x.rle"), PictureKind::Bmp);
  EXPECT_EQ(PictureKindForExtension("x.tif"), PictureKind::Tiff);
  EXPECT_EQ(PictureKindForExtension("x.txt"), PictureKind::Unknown);

  codec_test::TempDir dir;
  codec_test::WriteBytes(dir / "junk.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
  // The same five bytes as in junk.txt, under a name that points to a decoder. Unrecognized
  // content then goes to the PNG decoder, whose own message comes out, while .txt leads to no
  // decoder and gets the general one.
  codec_test::WriteBytes(dir / "junk.png", Bytes{'h', 'e', 'l', 'l', 'o'});
  codec_test::WriteBytes(dir / "empty.bmp", Bytes{});
  EXPECT_EQ(ErrorText(dir / "junk.txt"), "\"" + dir / "junk.txt" + "\" is not a picture file this program can read");
  EXPECT_EQ(ErrorText(dir / "junk.png"), "Error Reading File!") << "the extension's decoder reports";
  EXPECT_EQ(ErrorText(dir / "empty.bmp"), "Not a valid bitmap file: no \"BM\" signature");
  EXPECT_EQ(ErrorText(dir / "missing.gif"), "Cannot open \"" + dir / "missing.gif" + "\"");

  // A TIFF whose only image is of a kind the reader skips is an error, not an empty picture.
  Bytes fourSamples = EncodeTiff(MakePicture(2, 2));
  // The TIFF header holds the directory's offset from byte 4 on, low byte first; two bytes are
  // enough for a file this small.
  std::size_t directory = fourSamples[4] | fourSamples[5] << 8;
  // Skips the two byte entry count, then steps through entries of 12 bytes. Tag 277, the samples
  // per pixel, is stored as the bytes 21 and 1, and its value starts at byte 8 of the entry, where
  // 4 is written.
  for (std::size_t at = directory + 2; at + 12 <= fourSamples.size(); at += 12)
    if (fourSamples[at] == 277 - 256 && fourSamples[at + 1] == 1) fourSamples[at + 8] = 4;
  codec_test::WriteBytes(dir / "rgba.tif", fourSamples);
  EXPECT_NE(ErrorText(dir / "rgba.tif").find("holds no picture"), std::string::npos);

  Bitmap kept(3, 3);
  kept.Fill(Rgb(1, 2, 3));
  // The bitmap is filled beforehand so that a partial change would show: after the exception its
  // last pixel must still have the old colour.
  EXPECT_THROW(ImportPicture(kept, dir / "junk.txt"), lwhirl::Error);
  EXPECT_EQ(kept.GetPixel(2, 2), Rgb(1, 2, 3));
  codec_test::WriteBytes(dir / "ok.bmp", EncodeBmp(MakePicture(4, 4), 8));
  EXPECT_TRUE(ImportPicture(kept, dir / "ok.bmp"));
  // A successful import replaces the bitmap including its size, here from 3 x 3 to 4 x 4.
  EXPECT_EQ(kept.Width(), 4);
}

TEST(PictureImport, TransparentPngPartsBecomeWhite) {
  Bitmap picture(2, 1);
  picture.SetPixel(0, 0, Rgb(10, 20, 30));
  picture.SetPixel(1, 0, Rgb(0, 0, 0));
  // Black is declared the transparent colour, so only the second pixel is see-through. It must
  // come back white, not in its stored black, while the first keeps its colour.
  Bitmap b = DecodePicture(EncodePng(picture, kPngTransparentColor, Rgb(0, 0, 0)), "t.png");
  EXPECT_EQ(b.GetPixel(0, 0), Rgb(10, 20, 30));
  EXPECT_EQ(b.GetPixel(1, 0), Rgb(255, 255, 255));
}
