/*
 * Checks the TIFF codec from both sides: the written layout byte by byte, and the reader against
 * files assembled in memory, files made by ImageMagick and damaged files. The builder turns lists
 * of fields and pixel bytes into one file of either byte order, with the directories chained in
 * the order given. Decoding returns the number of directories and leaves the last image in the
 * bitmap. Many damaged cases take a good file or image and change one thing, so the expected
 * message points at one check.
 */
#include "codecs/tiff_codec.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/error.h"
#include "codec_fixtures.h"

using namespace lwhirl::codecs;
using codec_test::MakePicture;
using codec_test::SamePixels;
using gdi::Bitmap;
using gdi::Rgb;

namespace {

// Builds TIFF files of either byte order for the reader's cases: each image is a list of
// fields plus its pixel bytes, cut into strips of `rowsPerStrip` rows.
struct Field {
  std::uint16_t tag;
  std::uint16_t type;  // 1 BYTE, 3 SHORT, 4 LONG
  // Held as 32-bit numbers whatever the type; the builder narrows each to the type's width when
  // writing.
  std::vector<std::uint32_t> values;
};
struct Image {
  std::vector<Field> fields;
  Bytes pixels;
  // Must be more than 0 whenever there are pixels, since the strip loop advances by rowBytes x
  // rowsPerStrip.
  std::size_t rowBytes = 0;
  int rowsPerStrip = 1;
};

// Writes the header, then for each image its strips, the values too long for an entry, and the
// directory. Offsets are known by the time they are needed, except the link to the next directory,
// which is written as 0 and patched later.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian) : big_(bigEndian) {}

  Bytes Build(const std::vector<Image>& images) {
    out_.clear();
    Put(big_ ? 'M' : 'I', 1);
    Put(big_ ? 'M' : 'I', 1);
    Put(42, 2);
    // Position of the link still to be filled: first the header's, afterwards the one closing the
    // latest directory. The last link keeps its 0, which ends the chain.
    std::size_t link = out_.size();
    Put(0, 4);
    for (const Image& image : images) {
      std::vector<Field> fields = image.fields;
      std::vector<std::uint32_t> offsets, counts;
      std::size_t stripBytes = image.rowBytes * image.rowsPerStrip;
      // The last strip may be short: 7 rows in strips of 2 give three full strips and one of a
      // single row.
      for (std::size_t at = 0; at < image.pixels.size(); at += stripBytes) {
        std::size_t n = std::min(stripBytes, image.pixels.size() - at);
        offsets.push_back(static_cast<std::uint32_t>(out_.size()));
        counts.push_back(static_cast<std::uint32_t>(n));
        out_.insert(out_.end(), image.pixels.begin() + at, image.pixels.begin() + at + n);
      }
      // Strip offsets, byte counts and rows per strip are added here, so an image's own fields
      // must leave out 273, 278 and 279.
      fields.push_back({273, 4, offsets});
      fields.push_back({279, 4, counts});
      fields.push_back({278, 3, {static_cast<std::uint32_t>(image.rowsPerStrip)}});
      // TIFF wants directory entries in ascending tag order, and the three fields above were
      // appended at the end.
      std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
      // Values longer than four bytes go before the directory.
      std::vector<std::uint32_t> valueAt;
      for (const Field& f : fields) {
        std::size_t size = f.values.size() * (f.type == 3 ? 2 : f.type == 4 ? 4 : 1);
        // Recorded for every field so that valueAt[i] matches fields[i], but used only for values
        // over four bytes. Three SHORTs take 6 bytes and go here, one LONG stays in its entry.
        valueAt.push_back(static_cast<std::uint32_t>(out_.size()));
        if (size > 4)
          for (std::uint32_t v : f.values) Put(v, f.type == 3 ? 2 : f.type == 4 ? 4 : 1);
      }
      // A directory has to start on an even offset.
      if (out_.size() & 1) Put(0, 1);
      Patch(link, static_cast<std::uint32_t>(out_.size()));
      Put(static_cast<std::uint32_t>(fields.size()), 2);
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        int width = f.type == 3 ? 2 : f.type == 4 ? 4 : 1;
        Put(f.tag, 2);
        Put(f.type, 2);
        Put(static_cast<std::uint32_t>(f.values.size()), 4);
        if (f.values.size() * width > 4) {
          Put(valueAt[i], 4);
        } else {
          // Short values sit at the front of the 4-byte slot in both byte orders: a big-endian
          // SHORT 300 becomes 01 2C 00 00.
          std::size_t start = out_.size();
          for (std::uint32_t v : f.values) Put(v, width);
          while (out_.size() < start + 4) Put(0, 1);
        }
      }
      link = out_.size();
      Put(0, 4);
    }
    return out_;
  }

 private:
  // Appends the low bytes of v: 42 in two bytes is 00 2A for big-endian and 2A 00 for
  // little-endian.
  void Put(std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out_.push_back(static_cast<std::uint8_t>(v >> (8 * (big_ ? bytes - 1 - i : i))));
  }
  void Patch(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * (big_ ? 3 - i : i)));
  }
  bool big_;
  Bytes out_;
};

// An RGB image with rows from the top and red first. The width must stay the first field, because
// a later test removes it by position. The compression value changes only the tag; the pixel bytes
// stay raw.
Image RgbImage(const Bitmap& picture, int rowsPerStrip, std::uint32_t compression = 1) {
  Image image;
  std::uint32_t w = static_cast<std::uint32_t>(picture.Width()), h = static_cast<std::uint32_t>(picture.Height());
  image.fields = {{256, 3, {w}}, {257, 4, {h}}, {258, 3, {8, 8, 8}}, {259, 3, {compression}},
                  {262, 3, {2}}, {277, 3, {3}}};
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      gdi::ColorRef c = picture.GetPixel(x, y);
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(gdi::RValue(c)),
                                               static_cast<std::uint8_t>(gdi::GValue(c)),
                                               static_cast<std::uint8_t>(gdi::BValue(c))});
    }
  image.rowBytes = 3 * w;
  image.rowsPerStrip = rowsPerStrip;
  return image;
}

// Ten pixels by two, one bit each, so a row takes two bytes with 6 unused bits. Bits per sample is
// left out, for which TIFF defines a default of 1.
Image BilevelImage(std::uint32_t photometric) {
  Image image;
  image.fields = {{256, 3, {10}}, {257, 3, {2}}, {259, 3, {1}}, {262, 3, {photometric}}};
  image.pixels = {0xF0, 0x00, 0x0F, 0xC0};  // top row: 4 set; bottom: 4 clear, 2 set
  image.rowBytes = 2;
  return image;
}

std::string ErrorText(const Bytes& data, const std::string& name = "x.tif") {
  try {
    Bitmap b;
    DecodeTiff(data, name, b);
  } catch (const lwhirl::Error& e) {
    return e.what();
  }
  return "(no error)";
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  // The top byte is widened before the shift, since shifting a promoted int by 24 could run into
  // its sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

}  // namespace

TEST(TiffWrite, TheFixedLayout) {
  Bytes file = EncodeTiff(MakePicture(300, 100));
  // 40 bytes of header and values, 300 x 100 x 3 = 90000 of image data, and a directory of 2 + 15
  // x 12 + 4 = 186.
  ASSERT_EQ(file.size(), 90226u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 2), "II");
  EXPECT_EQ(Le16(file, 2), 42);
  EXPECT_EQ(Le32(file, 4), 90040u);
  // The resolution is a fraction, 877 / 10 = 87.7 pixels per inch, stored once for each direction.
  EXPECT_EQ(Le32(file, 8), 877u);
  EXPECT_EQ(Le32(file, 12), 10u);
  EXPECT_EQ(Le32(file, 16), 877u);
  EXPECT_EQ(Le16(file, 24), 8);
  EXPECT_EQ(Le16(file, 28), 8);
  // The first pixel of the top row comes first, red first.
  gdi::ColorRef topLeft = MakePicture(300, 100).GetPixel(0, 0);
  EXPECT_EQ(file[40], gdi::RValue(topLeft));
  EXPECT_EQ(file[42], gdi::BValue(topLeft));
  EXPECT_EQ(Le16(file, 90040), 15);
  struct Expected {
    std::uint16_t tag, type;
    std::uint32_t count, value;
  };
  const Expected entries[] = {{254, 4, 1, 0},     {256, 3, 1, 300}, {257, 3, 1, 100},   {258, 3, 3, 24},
                              {259, 3, 1, 1},     {262, 3, 1, 2},   {273, 4, 1, 40},    {277, 3, 1, 3},
                              {278, 4, 1, 100},   {279, 4, 1, 90000}, {282, 5, 1, 8},   {283, 5, 1, 16},
                              {284, 3, 1, 1},     {296, 3, 1, 2},   {305, 2, 10, 30}};
  for (int i = 0; i < 15; ++i) {
    std::size_t at = 90042 + 12 * i;
    EXPECT_EQ(Le16(file, at), entries[i].tag) << i;
    EXPECT_EQ(Le16(file, at + 2), entries[i].type) << i;
    EXPECT_EQ(Le32(file, at + 4), entries[i].count) << i;
    // A single SHORT fills only the first two bytes of the slot; otherwise the four bytes are a
    // LONG or the offset of longer data.
    EXPECT_EQ(entries[i].type == 3 && entries[i].count == 1 ? Le16(file, at + 8) : Le32(file, at + 8),
              entries[i].value)
        << "tag " << entries[i].tag;
  }
  EXPECT_EQ(Le32(file, 90222), 0u) << "no next directory";

  // An odd amount of image data is followed by one zero byte.
  Bytes odd = EncodeTiff(MakePicture(3, 1));
  // 40 + 9 bytes of image end at 49, so the directory moves to 50.
  EXPECT_EQ(Le32(odd, 4), 50u);
  EXPECT_EQ(odd[49], 0);
  EXPECT_EQ(odd.size(), 50u + 186u);
}

TEST(TiffRoundTrip, OurFilesReadBackExactly) {
  codec_test::TempDir dir;
  // 1 x 1 and 7 x 3 give 3 and 63 image bytes, which need the padding byte; 64 x 9 gives 1728,
  // which does not.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 9}}) {
    Bitmap picture = MakePicture(w, h);
    WriteTiffFromPicture(dir / "a.tif", picture);
    Bitmap back;
    EXPECT_EQ(ReadTiff(dir / "a.tif", back), 1);
    EXPECT_TRUE(SamePixels(picture, back)) << w << "x" << h;
  }
}

TEST(TiffRead, BilevelPhotometricDecidesWhatZeroMeans) {
  for (bool big : {false, true}) {
    Bitmap wiz, biz;
    DecodeTiff(TiffBuilder(big).Build({BilevelImage(0)}), "a", wiz);
    DecodeTiff(TiffBuilder(big).Build({BilevelImage(1)}), "b", biz);
    EXPECT_EQ(wiz.Format(), gdi::PixelFormat::Mono1);
    EXPECT_EQ(wiz.GetPixel(0, 0), Rgb(0, 0, 0)) << "white is zero: a set bit is black";
    EXPECT_EQ(wiz.GetPixel(5, 0), Rgb(255, 255, 255));
    EXPECT_EQ(biz.GetPixel(0, 0), Rgb(255, 255, 255));
    EXPECT_EQ(biz.GetPixel(5, 0), Rgb(0, 0, 0));
    EXPECT_EQ(biz.GetPixel(0, 1), Rgb(0, 0, 0));
    EXPECT_EQ(biz.GetPixel(9, 1), Rgb(255, 255, 255));
    EXPECT_EQ(wiz.GetPixel(9, 1), Rgb(0, 0, 0));
  }
}

TEST(TiffRead, ByteOrdersStripsAndDirectories) {
  Bitmap picture = MakePicture(13, 7);
  Bitmap little, big;
  DecodeTiff(TiffBuilder(false).Build({RgbImage(picture, 7)}), "le", little);
  DecodeTiff(TiffBuilder(true).Build({RgbImage(picture, 2)}), "be", big);
  EXPECT_TRUE(SamePixels(picture, little));
  EXPECT_TRUE(SamePixels(picture, big)) << "big-endian with four strips";

  // An image and a thumbnail: the last directory's image wins.
  Bitmap thumb = MakePicture(3, 2);
  thumb.Fill(Rgb(9, 8, 7));
  Bitmap both;
  EXPECT_EQ(DecodeTiff(TiffBuilder(true).Build({RgbImage(picture, 3), RgbImage(thumb, 1)}), "two", both), 2);
  EXPECT_TRUE(SamePixels(thumb, both));

  // Grey of 4 bits with white is zero, and a palette of four entries.
  Image grey;
  grey.fields = {{256, 3, {4}}, {257, 3, {1}}, {258, 3, {4}}, {259, 3, {1}}, {262, 3, {0}}};
  // Two pixels to a byte, high half first: the values are 0, 15, 5 and 3.
  grey.pixels = {0x0F, 0x53};
  grey.rowBytes = 2;
  Bitmap g;
  DecodeTiff(TiffBuilder(false).Build({grey}), "g", g);
  EXPECT_EQ(g.GetPixel(0, 0), Rgb(255, 255, 255));
  EXPECT_EQ(g.GetPixel(1, 0), Rgb(0, 0, 0));
  EXPECT_EQ(g.GetPixel(2, 0), Rgb(170, 170, 170)) << "255 - 5 x 255 / 15";
  // The colour map lists all reds, then all greens, then all blues, so entry 3 is 0x1000, 0x8000,
  // 0x2000.
  Image palette;
  palette.fields = {{256, 3, {4}},
                    {257, 3, {1}},
                    {258, 3, {2}},
                    {259, 3, {1}},
                    {262, 3, {3}},
                    {320, 3, {0xFFFF, 0, 0, 0x1000, 0, 0xFFFF, 0, 0x8000, 0, 0, 0, 0x2000}}};
  // Four 2-bit pixels, 0, 1, 2 and 3, one for each palette entry.
  palette.pixels = {0b00011011};
  palette.rowBytes = 1;
  Bitmap p;
  DecodeTiff(TiffBuilder(true).Build({palette}), "p", p);
  EXPECT_EQ(p.GetPixel(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(p.GetPixel(1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(p.GetPixel(2, 0), Rgb(0, 0, 0));
  EXPECT_EQ(p.GetPixel(3, 0), Rgb(16, 128, 32)) << "16-bit entries divided by 256";
}

TEST(TiffRead, ErrorTextsAndHostileFiles) {
  Bitmap picture = MakePicture(6, 4);
  auto without = [&](std::uint16_t tag) {
    Image image = RgbImage(picture, 4);
    std::erase_if(image.fields, [&](const Field& f) { return f.tag == tag; });
    return TiffBuilder(false).Build({image});
  };
  auto with = [&](std::uint16_t tag, std::vector<std::uint32_t> values) {
    Image image = RgbImage(picture, 4);
    for (Field& f : image.fields)
      if (f.tag == tag) f.values = values;
    return TiffBuilder(false).Build({image});
  };
  struct Case {
    Bytes file;
    std::string error;
  };
  Bytes good = TiffBuilder(false).Build({RgbImage(picture, 4)});
  // The header still names offset 86 for the directory, 8 + 72 bytes of strip + 6 of bits per
  // sample, which the cut puts past the end.
  Bytes shortData = good;
  shortData.resize(30);  // the strip is cut, the directory is gone
  // 60000 still fits the SHORT width and 0xFFFFFF the LONG height, while the strip holds only the
  // 72 bytes of a 6 x 4 picture.
  const Case cases[] = {
      {Bytes{'I', 'I', 42, 0}, "<x.tif> is not a valid TIFF file"},
      {Bytes{'I', 'I', 43, 0, 8, 0, 0, 0}, "<x.tif> is not a valid TIFF file"},
      {Bytes{'P', 'K', 42, 0, 8, 0, 0, 0}, "<x.tif> is not a valid TIFF file"},
      {shortData, "<x.tif> is not a valid TIFF file"},
      {without(262), "Error reading tag Photometric interpretation"},
      {with(262, {9}), "Error evaluating Photometric interpretation: 9"},
      {without(256), "Error reading tag Image Width"},
      {without(257), "Error reading tag Image Height"},
      {without(259), "Error reading tag Compression"},
      {with(259, {5}), "Cant read compressed RGB Full Color TIFF Image!"},
      {with(258, {8, 16, 8}), "Error: Bits Per Sample (RGB) not 8"},
      {with(256, {60000}), "Error reading image data"},
      {with(257, {0xFFFFFF}), "Out Of Memory "},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.file), c.error);

  // A strip that points past the end, and a directory chain that loops.
  Bytes pastEnd = good;
  // Entries are 12 bytes each after the 2-byte count, with the value or its offset at byte 8 of
  // the entry.
  for (std::size_t at = Le32(good, 4) + 2; at < good.size(); at += 12)
    if (Le16(good, at) == 273) {
      PatchU32(pastEnd, at + 8, 0xFFFFFF00);
      break;
    }
  EXPECT_EQ(ErrorText(pastEnd), "Error reading image data");
  Bytes loop = good;
  std::uint32_t directory = Le32(good, 4);
  // The link follows the count and all entries: 86 + 2 + 12 x 9 = 196. It now names its own
  // directory, which must be read once and not again.
  PatchU32(loop, directory + 2 + 12 * Le16(good, directory), directory);
  Bitmap once;
  EXPECT_EQ(DecodeTiff(loop, "loop", once), 1);

  // A failing later image leaves the earlier one in the bitmap.
  Image broken = RgbImage(picture, 4);
  broken.fields.erase(broken.fields.begin());  // no width
  Bitmap kept;
  EXPECT_THROW(DecodeTiff(TiffBuilder(false).Build({RgbImage(picture, 4), broken}), "k", kept), lwhirl::Error);
  EXPECT_TRUE(SamePixels(picture, kept));

  // Reading never creates a file.
  codec_test::TempDir dir;
  Bitmap none;
  try {
    ReadTiff(dir / "missing.tif", none);
    FAIL();
  } catch (const lwhirl::Error& e) {
    EXPECT_EQ(std::string(e.what()), "<" + dir / "missing.tif" + "> is not a valid TIFF file");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.tif"));
}

TEST(TiffWithTools, TheirUncompressedFilesRead) {
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  codec_test::WritePpm(dir / "in.ppm", MakePicture(21, 10));
  codec_test::WritePpm(dir / "small.ppm", MakePicture(5, 3));
  const char* variants[] = {
      "-compress none -endian LSB",
      "-compress none -endian MSB -define tiff:rows-per-strip=3",
      "-compress none -colorspace gray -depth 8",
      "-compress none -endian MSB -colorspace gray -depth 4",
      "-compress none -type palette",
      "-compress none -endian MSB -type palette -colors 16",
      "-compress none -type bilevel",
  };
  int n = 0;
  for (const char* options : variants) {
    std::string tif = dir / ("v" + std::to_string(n++) + ".tif");
    ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " " + options + " " + tif), 0) << options;
    ASSERT_EQ(codec_test::Run("convert " + tif + " -depth 8 " + dir / "ref.ppm"), 0);
    Bitmap ours;
    ASSERT_EQ(ReadTiff(tif, ours), 1) << options;
    // Palette entries are 16 bits; the two readers scale them to 8 bits a little apart.
    EXPECT_TRUE(SamePixels(codec_test::ReadPpm(dir / "ref.ppm"), ours, 1)) << options;
  }
  // Two pages: the last one is shown.
  std::string pages = dir / "pages.tif";
  ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " " + dir / "small.ppm" + " -compress none " + pages), 0);
  Bitmap last;
  EXPECT_EQ(ReadTiff(pages, last), 2);
  // MakePicture has to give the same pixels for the same size, since the page is compared with a
  // second call.
  EXPECT_TRUE(SamePixels(MakePicture(5, 3), last));
  // Compressed files are refused with the reader's text.
  ASSERT_EQ(codec_test::Run("convert " + dir / "in.ppm" + " -compress lzw " + dir / "lzw.tif"), 0);
  Bitmap lzw;
  EXPECT_THROW(ReadTiff(dir / "lzw.tif", lzw), lwhirl::Error);
}

TEST(TiffWithTools, OurFilesAreValidForLibtiffAndImageMagick) {
  REQUIRE_TOOL("tiffinfo");
  REQUIRE_TOOL("convert");
  codec_test::TempDir dir;
  for (auto [w, h] : {std::pair{40, 20}, std::pair{7, 3}}) {
    Bitmap picture = MakePicture(w, h);
    WriteTiff(dir / "ours.tif", picture);
    // The pipeline's status is grep's: 0 means a line with error or warning was found. Merging
    // stderr in is needed because libtiff reports there.
    EXPECT_EQ(std::system(("tiffinfo -D " + dir / "ours.tif" + " 2>&1 | grep -qi 'error\\|warning'").c_str()) == 0,
              false)
        << "libtiff reports no problem";
    EXPECT_EQ(codec_test::Run("tiffcp " + dir / "ours.tif" + " " + dir / "copy.tif"), 0);
    ASSERT_EQ(codec_test::Run("convert " + dir / "copy.tif" + " -depth 8 " + dir / "back.ppm"), 0);
    EXPECT_TRUE(SamePixels(picture, codec_test::ReadPpm(dir / "back.ppm"))) << w << "x" << h;
  }
}

// Thousands of directories showing the same big strip read as the last image alone: decoding
// each in turn took minutes. A chain of directories that overlap to hold far more entries
// than the file has room for is refused at once instead of held in memory.
TEST(TiffRead, LongChainsCostOnePictureAndOverlappingDirectoriesAreRefused) {
  const Bitmap picture = MakePicture(1024, 1024);
  Bytes chain = EncodeTiff(picture);
  const std::uint32_t first = Le32(chain, 4);
  // The entries without the closing link. Their offsets are absolute, so copies appended anywhere
  // still show the same strip.
  const Bytes directory(chain.begin() + first, chain.begin() + first + 2 + 15 * 12);
  constexpr int kImages = 4095;
  std::size_t link = first + directory.size();
  for (int i = 1; i < kImages; ++i) {
    // The previous link is pointed at the end of the file, where the next copy starts. Each copy
    // adds 186 bytes, yet decoding all 4095 images would mean 4095 x 3,145,728 bytes of pixels,
    // about 12.9 billion.
    PatchU32(chain, link, static_cast<std::uint32_t>(chain.size()));
    chain.insert(chain.end(), directory.begin(), directory.end());
    link = chain.size();
    PutU32(chain, 0);
  }
  Bitmap last;
  EXPECT_EQ(DecodeTiff(chain, "chain", last), kImages);
  EXPECT_TRUE(SamePixels(picture, last));

  // Directory i at 8 + 4i counts 1400 entries, and its next-directory offset (past them)
  // names directory i + 1: 4000 directories of 1400 entries in 50 KB.
  constexpr std::uint32_t kDirectories = 4000, kEntries = 1400;
  Bytes overlapping(8 + 2 + 12 * kEntries + 4 * kDirectories + 8, 0);
  overlapping[0] = overlapping[1] = 'I';
  overlapping[2] = 42;
  PatchU32(overlapping, 4, 8);
  // Counts lie at offsets 8 to 16005 and links start at 16810, so the two never overwrite each
  // other, while the entries claimed add up to 4000 x 1400 = 5.6 million.
  for (std::uint32_t i = 0; i < kDirectories; ++i) {
    const std::uint32_t at = 8 + 4 * i;
    overlapping[at] = kEntries & 0xFF;
    overlapping[at + 1] = kEntries >> 8;
    PatchU32(overlapping, at + 2 + 12 * kEntries, i + 1 < kDirectories ? at + 4 : 0);
  }
  EXPECT_EQ(ErrorText(overlapping, "o.tif"), "<o.tif> is not a valid TIFF file");
}
