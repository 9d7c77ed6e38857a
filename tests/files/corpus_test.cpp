// Damaged pictures: every truncation and many bit flips of good files, made here from our
// own writers and, when installed, ImageMagick. Each must decode to a picture or give an
// lwhirl::Error; anything else (a crash, another exception, a sanitizer report) fails.
#include <gtest/gtest.h>

#include <cstdint>

#include "../codecs/codec_fixtures.h"
#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"
#include "files/picture_import.h"

using namespace lwhirl::codecs;
using namespace lwhirl::files;
using codec_test::MakePicture;
using gdi::Bitmap;

namespace {

// The name is handed to DecodePicture along with the bytes and also labels failures.
struct Sample {
  std::string name;
  Bytes bytes;
};

// One small sample for each encoder setting. The GIF is spelled out byte by byte instead of coming
// from an encoder.
std::vector<Sample> OurFiles() {
  Bitmap picture = MakePicture(19, 11);
  std::vector<std::uint8_t> text(19 * 11, 0), shadow(19 * 11, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The first matching test wins: i = 35 is divisible by 7 and by 5 and gets 253, 10 gets 254, 9
    // gets 100 and 1 gets 0. Both masks need one byte per pixel, 19 * 11 = 209.
    text[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 253 : i % 5 == 0 ? 254 : i % 3 == 0 ? 100 : 0);
    shadow[i] = static_cast<std::uint8_t>(i * 13);
  }
  PngEffectMasks masks;
  masks.DistanceMap = text;
  masks.ShadowMask = shadow;
  return {
      {"a.bmp", EncodeBmp(picture, 24)},
      {"b.bmp", EncodeBmp(picture, 8)},
      {"c.bmp", EncodeBmp(picture.Converted(gdi::PixelFormat::Mono1), 1)},
      {"d.bmp", EncodeBmp(picture, 16)},
      {"e.bmp", EncodeBmp(picture, 32)},
      {"a.png", EncodePng(picture, kPngOpaque)},
      {"b.png", EncodePng(picture, kPngEffectAlpha, 0, &masks)},
      {"a.jpg", EncodeJpeg(picture, 80)},
      {"a.tif", EncodeTiff(picture)},
      {"a.gif", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255, 0x2C, 0, 0, 0, 0, 2,
                 0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0, 0x3B}},
  };
}

std::vector<Sample> TheirFiles() {
  std::vector<Sample> files;
  // Without the tool the list is empty, which callers must tell apart from a failure.
  if (!codec_test::HaveTool("convert")) return files;
  codec_test::TempDir dir;
  codec_test::WritePpm(dir / "in.ppm", MakePicture(21, 9));
  const std::pair<const char*, const char*> variants[] = {
      {"rle.bmp", "-type palette -compress RLE bmp3:"},
      {"v5.bmp", "-define bmp:subtype=RGB565 bmp:"},
      {"il.png", "-colors 20 -interlace PNG png8:"},
      {"g16.png", "-colorspace gray -depth 16 png:"},
      {"pr.jpg", "-quality 70 -interlace JPEG jpg:"},
      {"cmyk.jpg", "-colorspace CMYK jpg:"},
      {"il.gif", "-interlace GIF -repage 30x12+4+2 gif:"},
      {"mm.tif", "-compress none -endian MSB -define tiff:rows-per-strip=2 tif:"},
      {"pal.tif", "-compress none -type palette tif:"},
      {"grey4.tif", "-compress none -colorspace gray -depth 4 tif:"},
  };
  for (auto [name, options] : variants) {
    std::string opts(options);
    // Splits off the last word, the output format, which must touch the file name: "-quality 70
    // -interlace JPEG jpg:" leaves the options with their trailing space and "jpg:", so the
    // command ends in "jpg:" plus the path.
    std::string prefix = opts.substr(opts.rfind(' ') + 1);
    opts.erase(opts.size() - prefix.size());
    std::string out = dir / name;
    // A variant the installed tool cannot write is left out; the test only demands that some
    // sample remains.
    if (codec_test::Run("convert " + dir / "in.ppm" + " " + opts + prefix + out) == 0)
      files.push_back({name, codec_test::ReadBytes(out)});
  }
  return files;
}

enum class Outcome { Picture, Error };

// Catches nothing but lwhirl::Error, so another exception reaches the test framework and fails the
// test. The size check holds for damaged input too.
Outcome Decode(const Bytes& bytes, const std::string& name) {
  try {
    Bitmap b = DecodePicture(bytes, name);
    EXPECT_FALSE(b.Empty()) << name << ": a decoded picture has a size";
    return Outcome::Picture;
  } catch (const lwhirl::Error&) {
    return Outcome::Error;
  }
}

// A small deterministic generator, so a failing case repeats.
struct Lcg {
  // Unsigned arithmetic wraps modulo 2^32. Below scales by the high bits: for n = 4 and a state of
  // 0xC0000000 it gives 3, and the result stays below n.
  std::uint32_t state;
  std::uint32_t Next() { return state = state * 134775813u + 1u; }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>((static_cast<std::uint64_t>(Next()) * n) >> 32); }
};

// The undamaged file is decoded first, since refusals of its damaged forms would prove nothing if
// it failed by itself.
void Exercise(const Sample& sample) {
  SCOPED_TRACE(sample.name);
  ASSERT_EQ(Decode(sample.bytes, sample.name), Outcome::Picture) << "the good file decodes";
  const std::size_t size = sample.bytes.size();

  // Truncations: every length of small files, a spread of lengths of larger ones. A file
  // that lost a quarter or more is never taken for a picture.
  std::size_t step = std::max<std::size_t>(1, size / 300);
  // A file of 3000 bytes gets step 10 and so 300 cuts; below 600 bytes the step is 1.
  for (std::size_t length = 0; length < size; length += step) {
    Bytes cut(sample.bytes.begin(), sample.bytes.begin() + length);
    Outcome o = Decode(cut, sample.name);
    // Compares three quarters without fractions: of 400 bytes, cuts up to 300 must fail, while
    // longer ones may go either way.
    if (length * 4 <= size * 3) {
      EXPECT_EQ(o, Outcome::Error) << "cut to " << length << " of " << size;
    }
  }

  // Flipped bits anywhere, and hostile values written over the first bytes where the
  // sizes, offsets and counts live.
  Lcg random{static_cast<std::uint32_t>(size * 2654435761u)};
  // Two flips can hit the same bit and cancel out, so either outcome is accepted. The seed depends
  // only on the file size.
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = sample.bytes;
    int flips = 1 + static_cast<int>(random.Below(4));
    for (int i = 0; i < flips; ++i) damaged[random.Below(size)] ^= static_cast<std::uint8_t>(1u << random.Below(8));
    Decode(damaged, sample.name);
  }
  static constexpr std::uint8_t kHostile[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (int round = 0; round < 200; ++round) {
    Bytes damaged = sample.bytes;
    std::size_t at = random.Below(std::min<std::size_t>(size, 160));
    std::uint8_t value = kHostile[random.Below(sizeof kHostile)];
    // The limit is drawn again on each pass, but it lies 1 to 4 past the start, so between one and
    // four bytes are overwritten, cut off at the end of the file.
    for (std::size_t i = at; i < std::min(size, at + 1 + random.Below(4)); ++i) damaged[i] = value;
    Decode(damaged, sample.name);
  }
}

}  // namespace

TEST(DamagedPictures, OurFilesNeverCrashTheReaders) {
  for (const Sample& s : OurFiles()) Exercise(s);
}

TEST(DamagedPictures, ImageMagickFilesNeverCrashTheReaders) {
  // Has to come first: without the tool the list is empty and the assertion below would fail.
  REQUIRE_TOOL("convert");
  std::vector<Sample> files = TheirFiles();
  ASSERT_FALSE(files.empty());
  for (const Sample& s : files) Exercise(s);
}
