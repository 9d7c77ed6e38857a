/*
 * Exercises the JPEG encoder and decoder from three sides: round trips judged by pixel distance,
 * the marker bytes of encoded data, and good data that is cut or patched before decoding. The
 * helpers work on raw bytes and find the frame header by its marker FF C0, counting offsets from
 * there. The ImageMagick tests run convert on files in a temporary directory and compare its PPM
 * output with what ReadJpeg gives for the same file, which keeps decoder differences apart from
 * coding loss.
 */
#include "codecs/jpeg_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error.h"
#include "codec_fixtures.h"

using namespace lwhirl::codecs;
using codec_test::MakeGradient;
using codec_test::MeanDifference;
using gdi::Bitmap;
using gdi::Rgb;

namespace {

// A plain scan for the byte pair, not stepping over segments by their length. In coded scan data
// an FF byte is followed by a stuffed zero or a restart marker, so those bytes cannot pass for C0
// or C2. Empty data gives false.
bool HasMarker(const Bytes& jpeg, std::uint8_t marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return true;
  return false;
}

// Success returns a text that none of the expected messages equals, so a decode that unexpectedly
// works fails the comparison. An exception not derived from lwhirl::Error passes through and fails
// the test.
std::string ErrorText(const Bytes& data) {
  try {
    DecodeJpeg(data);
  } catch (const lwhirl::Error& e) {
    return e.what();
  }
  return "(no error)";
}

// The sampling factors (h << 4 | v) of the frame's components.
std::vector<int> Sampling(const Bytes& jpeg) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      std::vector<int> factors;
      // With the marker at i, the component count is at i + 9 and each component takes three bytes
      // from i + 10: identifier, sampling, table. The second component's factors are therefore at
      // i + 14.
      for (int c = 0; c < jpeg[i + 9] && i + 12 + 3 * c < jpeg.size(); ++c) factors.push_back(jpeg[i + 11 + 3 * c]);
      return factors;
    }
  return {};
}

// Peak signal to noise in dB over all channels.
double Psnr(const Bitmap& a, const Bitmap& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      gdi::ColorRef p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      for (int shift : {0, 8, 16}) {
        double d = static_cast<double>((p >> shift) & 0xFF) - static_cast<double>((q >> shift) & 0xFF);
        sum += d * d;
      }
    }
  // The floor of 1e-9 keeps identical pictures from dividing by zero and caps the result near 138
  // dB. Picture b must be at least as large as a.
  return 10 * std::log10(255.0 * 255.0 / std::max(sum / (3.0 * a.Width() * a.Height()), 1e-9));
}

}  // namespace

TEST(Jpeg, HighQualitiesKeepTheColourAtFullResolution) {
  // Blue letters' edges on white: thin coloured detail that halved chroma blurs.
  Bitmap picture(96, 64);
  picture.Fill(Rgb(255, 255, 255));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      if ((x / 3 + y / 5) % 3 == 0) picture.SetPixel(x, y, Rgb(0, 127, 255));
  // 0x22 beside 0x11 means chroma at half width and half height. The pair 89 and 90 pins the exact
  // quality at which full resolution starts.
  EXPECT_EQ(Sampling(EncodeJpeg(picture, 89)), (std::vector<int>{0x22, 0x11, 0x11}));
  EXPECT_EQ(Sampling(EncodeJpeg(picture, 90)), (std::vector<int>{0x11, 0x11, 0x11}));
  EXPECT_GT(Psnr(picture, DecodeJpeg(EncodeJpeg(picture, 100))), 45.0);
}

TEST(Jpeg, RoundTripFollowsTheQuality) {
  // Neither side is a multiple of 8, so the edge blocks are only partly picture and the decoder
  // has to cut back to 67 x 45.
  Bitmap picture = MakeGradient(67, 45);
  Bytes high = EncodeJpeg(picture, 95);
  Bytes low = EncodeJpeg(picture, 10);
  EXPECT_TRUE(HasMarker(high, 0xC0)) << "baseline frame";
  EXPECT_FALSE(HasMarker(high, 0xC2)) << "not progressive";
  EXPECT_LT(low.size(), high.size());
  Bitmap backHigh = DecodeJpeg(high), backLow = DecodeJpeg(low);
  ASSERT_EQ(backHigh.Width(), 67);
  ASSERT_EQ(backHigh.Height(), 45);
  EXPECT_LT(MeanDifference(picture, backHigh), 2.0);
  EXPECT_GT(MeanDifference(picture, backLow), MeanDifference(picture, backHigh));
  EXPECT_EQ(EncodeJpeg(picture, 0), EncodeJpeg(picture, 1)) << "quality 0 is taken as 1";
  EXPECT_EQ(EncodeJpeg(picture, 250), EncodeJpeg(picture, 100));
  // Palette pictures are coded from their colours.
  Bitmap grey = picture.Converted(gdi::PixelFormat::Indexed8);
  // The reference is the palette picture itself, so the colours lost in the conversion to 256
  // entries do not count against the codec.
  EXPECT_LT(MeanDifference(grey, DecodeJpeg(EncodeJpeg(grey, 95))), 2.0);
}

TEST(Jpeg, FilesAreWrittenWhole) {
  codec_test::TempDir dir;
  WriteJpeg(dir / "a.jpg", MakeGradient(16, 16), 80);
  EXPECT_EQ(codec_test::ReadBytes(dir / "a.jpg"), EncodeJpeg(MakeGradient(16, 16), 80));
  EXPECT_LT(MeanDifference(MakeGradient(16, 16), ReadJpeg(dir / "a.jpg")), 3.0);
  EXPECT_THROW(WriteJpeg(dir / "missing/a.jpg", MakeGradient(4, 4), 80), lwhirl::Error);
  EXPECT_THROW(EncodeJpeg(Bitmap(), 80), lwhirl::Error);
  EXPECT_THROW(ReadJpeg(dir / "none.jpg"), lwhirl::Error);
}

TEST(Jpeg, CorruptFilesGiveErrorsNotExits) {
  Bytes good = EncodeJpeg(MakeGradient(64, 64), 80);
  EXPECT_EQ(ErrorText(Bytes{'G', 'I', 'F'}), "Error reading JPEG image: not a JPEG file");
  EXPECT_EQ(ErrorText(Bytes(good.begin(), good.begin() + good.size() * 3 / 4)),
            "Error reading JPEG image: the file is truncated");
  Bytes header(good.begin(), good.begin() + 30);
  EXPECT_NE(ErrorText(header).find("Error reading JPEG image: "), std::string::npos);
  // A frame header claiming 32767 x 32767 pixels is refused before anything is allocated.
  Bytes huge = good;
  for (std::size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      // Both sizes are big-endian words, height at i + 5 and width at i + 7, so 7F FF reads as
      // 32767.
      huge[i + 5] = huge[i + 7] = 0x7F;
      huge[i + 6] = huge[i + 8] = 0xFF;
      break;
    }
  EXPECT_EQ(ErrorText(huge), "Error reading JPEG image: unsupported size 32767 x 32767");
}

// A header claiming far more picture than the data holds is an error, not a picture of the
// grey the library makes up for the missing blocks: the small file saying 8192 x 8192 is
// refused before the picture is allocated, and one whose scan stops at a marker after its
// first blocks when its data runs out.
TEST(Jpeg, DataFarShortOfTheHeaderIsAnError) {
  const Bytes good = EncodeJpeg(MakeGradient(16, 16), 80);
  auto claiming = [&](int side) {
    Bytes lying = good;
    for (std::size_t i = 0; i + 8 < lying.size(); ++i)
      if (lying[i] == 0xFF && lying[i + 1] == 0xC0) {
        // A side of 8192 is stored as 20 00 and one of 64 as 00 40. The scan data still holds only
        // 16 x 16 pixels.
        lying[i + 5] = lying[i + 7] = static_cast<std::uint8_t>(side >> 8);
        lying[i + 6] = lying[i + 8] = static_cast<std::uint8_t>(side & 0xFF);
        break;
      }
    return lying;
  };
  EXPECT_EQ(ErrorText(claiming(8192)), "Error reading JPEG image: the file is truncated");
  EXPECT_EQ(ErrorText(claiming(64)), "Error reading JPEG image: the file is truncated");
}

TEST(JpegWithImageMagick, TheirColourSpacesReadAsTheyDecodeThem) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  codec_test::WritePpm(dir / "in.ppm", MakeGradient(40, 24));
  const char* variants[] = {"-quality 90", "-quality 90 -colorspace gray", "-quality 90 -colorspace CMYK",
                            "-quality 90 -interlace JPEG", "-quality 90 -sampling-factor 1x1"};
  int n = 0;
  for (const char* options : variants) {
    std::string jpg = dir / ("v" + std::to_string(n++) + ".jpg");
    ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " " + options + " " + jpg), 0) << options;
    // The reference comes from the JPEG, not from in.ppm, so both sides carry the same coding
    // loss. The sRGB conversion brings the grey and CMYK variants to the RGB that ReadJpeg is
    // compared in.
    ASSERT_EQ(codec_test::Run("convert " + jpg + " -colorspace sRGB -depth 8 " + dir / "ref.ppm"), 0);
    Bitmap theirs = codec_test::ReadPpm(dir / "ref.ppm");
    Bitmap ours = ReadJpeg(jpg);
    ASSERT_EQ(ours.Width(), 40) << options;
    EXPECT_LT(MeanDifference(theirs, ours), 1.5) << options;
  }
}

TEST(JpegWithImageMagick, OurFilesReadTheSameThere) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  Bitmap picture = MakeGradient(50, 30);
  WriteJpeg(dir / "ours.jpg", picture, 80);
  ASSERT_EQ(codec_test::Run("convert " + dir / "ours.jpg" + " -depth 8 " + dir / "back.ppm"), 0);
  Bitmap theirs = codec_test::ReadPpm(dir / "back.ppm");
  // Two decoders of one file must agree within 1.0, while the comparison with the source also
  // bears the loss of quality 80 and is allowed 3.0.
  EXPECT_LT(MeanDifference(ReadJpeg(dir / "ours.jpg"), theirs), 1.0);
  EXPECT_LT(MeanDifference(picture, theirs), 3.0);
}
