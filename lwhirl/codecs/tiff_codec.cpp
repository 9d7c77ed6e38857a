/*
 * Writes a picture as an uncompressed little-endian RGB TIFF with a single strip, and reads
 * uncompressed bilevel, grey, palette and RGB TIFFs of either byte order. On reading, the header
 * is checked first, then the chain of directories becomes a list of tag maps, and a decoder built
 * on one map picks the pixel layout, gathers the strips and unpacks them into a bitmap. An image
 * of a kind not handled is skipped, while broken data throws. The writer lays the file out at
 * fixed offsets, with the directory after the pixels.
 */
#include "codecs/tiff_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "base/error.h"
#include "tools/atomic_file.h"

namespace lwhirl::codecs {

namespace {

// Tag numbers as TIFF defines them, in ascending order. A directory must store its entries in that
// order, so EncodeTiff follows it too.
enum Tag : std::uint16_t {
  kNewSubfileType = 254,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfiguration = 284,
  kResolutionUnit = 296,
  kSoftware = 305,
  kColorMap = 320,
};

// TIFF field type codes. A RATIONAL is two LONGs, numerator first, and so never fits the four-byte
// value field.
enum Type : std::uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

// Ten bytes with the closing zero, which TIFF counts as part of an ASCII value. They fill offsets
// 30 to 39 in EncodeTiff; another length would move the pixels away from offset 40.
constexpr char kSoftwareText[10] = {'B', 'r', 'a', 's', 's', 'w', 'i', 'c', 'k', 0};
// Far more directories than any real file has; a longer chain is hostile.
constexpr int kMaxDirectories = 4096;

// ---------------------------------------------------------------------------------------
// Writing

void PutEntry(Bytes& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
  // Twelve bytes per entry. The caller passes the value itself when it fits four bytes, and
  // otherwise the file offset where the data lies.
  PutU16(out, tag);
  PutU16(out, type);
  PutU32(out, count);
  // A SHORT value sits in the first two bytes of the value field.
  if (type == kShort && count == 1) {
    PutU16(out, value);
    PutU16(out, 0);
  } else {
    PutU32(out, value);
  }
}

// ---------------------------------------------------------------------------------------
// Reading

struct Entry {
  std::uint16_t type = 0;
  // Counts elements, not bytes: three SHORTs have count 3 and take six bytes.
  std::uint32_t count = 0;
  // Already resolved by Directories: the field itself for data of up to four bytes, else the
  // offset stored in it. That it lies inside the file is not checked there.
  std::uint64_t valueAt = 0;  // file offset of the value field
};

int TypeSize(std::uint16_t type) {
  switch (type) {
    case kByte:
    case kAscii:
    case 6:
    case 7:
      return 1;
    case kShort:
    case 8:
      return 2;
    case kLong:
    case 9:
    case 11:
      return 4;
    default:
      // Rationals and doubles take eight bytes. Unknown types land here too; Value refuses them
      // all, so for them the size affects just valueAt and the tally of strip tables.
      return 8;
  }
}

class TiffFile {
 public:
  TiffFile(ByteView data, const std::string& name)
      : in_(data, "Error reading image data"), invalid_("<" + name + "> is not a valid TIFF file") {
    // The header is eight bytes: byte order mark, the number 42 and the first directory's offset.
    // This check comes before the mark is indexed.
    if (data.size() < 8) throw Error(invalid_);
    if (data[0] == 'M' && data[1] == 'M')
      in_.SetBigEndian(true);
    else if (!(data[0] == 'I' && data[1] == 'I'))
      throw Error(invalid_);
    // Must follow the choice of byte order: the bytes 00 2A are 42 in an MM file but would read as
    // 10752 in little-endian order.
    if (in_.U16(2) != 42) throw Error(invalid_);
  }

  // The directories of the chain, each as tag -> entry. The directories and their strip
  // tables lie apart in a real file, so together they fit into it; a chain whose parts overlap
  // to hold more (a hostile file) is refused before it costs time or memory.
  std::vector<std::map<std::uint16_t, Entry>> Directories() const {
    std::vector<std::map<std::uint16_t, Entry>> result;
    std::set<std::uint32_t> seen;
    std::uint64_t structureBytes = 0;
    std::uint32_t offset = in_.U32(4);
    // Offset 0 ends the chain. Offsets 1 to 7 would point into the header and end it as well, so a
    // file may yield an empty list.
    while (offset >= 8) {
      // A chain that loops back ends where it would repeat itself.
      if (!seen.insert(offset).second || static_cast<int>(result.size()) >= kMaxDirectories) break;
      if (!in_.Has(offset, 2)) throw Error(invalid_);
      std::uint16_t count = in_.U16(offset);
      // Twelve bytes per entry and four for the next directory's offset; with the two-byte count
      // that makes the 12 * count + 6 added below.
      if (!in_.Has(offset + 2, 12ull * count + 4)) throw Error(invalid_);
      structureBytes += 12ull * count + 6;
      std::map<std::uint16_t, Entry> directory;
      for (std::uint16_t i = 0; i < count; ++i) {
        std::uint64_t at = offset + 2 + 12ull * i;
        Entry e;
        e.type = in_.U16(at + 2);
        e.count = in_.U32(at + 4);
        // Widened to 64 bits first, since a count near 2^32 times 8 would overflow 32. Two SHORTs
        // are 4 bytes and sit in the entry; three are 6 and lie at the offset it gives.
        std::uint64_t bytes = static_cast<std::uint64_t>(e.count) * TypeSize(e.type);
        e.valueAt = bytes <= 4 ? at + 8 : in_.U32(at + 8);
        const std::uint16_t tag = in_.U16(at);
        // A table of four bytes or fewer is inside the entry and so already counted with the
        // directory.
        if (bytes > 4 && (tag == kStripOffsets || tag == kStripByteCounts)) structureBytes += bytes;
        // emplace keeps the first entry when a tag occurs twice.
        directory.emplace(tag, e);
      }
      if (structureBytes > in_.Size()) throw Error(invalid_);
      result.push_back(std::move(directory));
      offset = in_.U32(offset + 2 + 12ull * count);
    }
    return result;
  }

  // Element i of an integer entry (BYTE, SHORT or LONG); the value must lie in the file.
  std::uint32_t Value(const Entry& e, std::uint32_t i) const {
    // Also catches a count of 0, and a table with fewer elements than its user expects.
    if (i >= e.count) in_.Fail();
    switch (e.type) {
      case kByte:
        return in_.U8(e.valueAt + i);
      case kShort:
        // A single SHORT sits in the first two bytes of the value field in both byte orders, so
        // inline values need no special case.
        return in_.U16(e.valueAt + 2ull * i);
      case kLong:
        return in_.U32(e.valueAt + 4ull * i);
      default:
        in_.Fail();
    }
  }

  const ByteReader& Reader() const { return in_; }

 private:
  ByteReader in_;
  std::string invalid_;
};

// Decodes the image of one directory. It keeps references to the file and the tag map, so both
// must outlive it.
class ImageDecoder {
 public:
  // With checkOnly, Decode makes every check (and throws every error) of a real decode, but
  // copies no pixels and returns an empty bitmap for an image it would show.
  ImageDecoder(const TiffFile& file, const std::map<std::uint16_t, Entry>& tags, bool checkOnly = false)
      : file_(file), tags_(tags), checkOnly_(checkOnly) {}

  // An entry with count 0 is still returned, so callers that read a value check the count or let
  // Value fail.
  const Entry* Find(std::uint16_t tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? nullptr : &it->second;
  }
  std::uint32_t Required(std::uint16_t tag, const char* message) const {
    const Entry* e = Find(tag);
    if (!e || e->count == 0) throw Error(message);
    return file_.Value(*e, 0);
  }
  // An absent or empty tag gives nothing, which lets the caller apply the TIFF default; a value
  // that cannot be read still throws.
  std::optional<std::uint32_t> Optional(std::uint16_t tag) const {
    const Entry* e = Find(tag);
    if (!e || e->count == 0) return std::nullopt;
    return file_.Value(*e, 0);
  }

  // Nothing when the image is of a kind this reader does not show.
  std::optional<gdi::Bitmap> Decode() const {
    std::uint32_t photometric = Required(kPhotometric, "Error reading tag Photometric interpretation");
    // 0 is grey or bilevel with white as zero, 1 the same with black as zero, 2 RGB and 3 palette.
    // Higher values throw, whereas unsupported layouts of these four return nothing.
    if (photometric > 3)
      throw Error("Error evaluating Photometric interpretation: " + std::to_string(photometric));
    std::optional<std::uint32_t> bits = Optional(kBitsPerSample);
    std::uint32_t samples = Optional(kSamplesPerPixel).value_or(1);
    // Separate colour planes are not shown. With one sample per pixel both arrangements are the
    // same, so the tag is then ignored.
    if (Optional(kPlanarConfiguration).value_or(1) != 1 && samples > 1) return std::nullopt;
    if (photometric <= 1) {
      if (samples != 1) return std::nullopt;
      // TIFF's default is one bit per sample, so a missing tag means bilevel.
      if (!bits || *bits == 1) return Bilevel(photometric == 0);
      if (*bits == 4 || *bits == 8) return Grey(photometric == 0, static_cast<int>(*bits));
      return std::nullopt;
    }
    if (photometric == 3) {
      if (samples != 1) return std::nullopt;
      return Palette();
    }
    if (samples != 3) return std::nullopt;
    return Rgb();
  }

 private:
  void CheckCompression(const char* compressedMessage) const {
    // 1 means uncompressed. A missing tag is an error here, not taken as 1.
    if (Required(kCompression, "Error reading tag Compression") != 1) throw Error(compressedMessage);
  }

  // Width and height, checked before anything is allocated for them.
  std::pair<int, int> Size() const {
    std::uint32_t width = Required(kImageWidth, "Error reading tag Image Width");
    std::uint32_t height = Required(kImageLength, "Error reading tag Image Height");
    if (!PictureSizeAcceptable(width, height)) throw Error("Out Of Memory ");
    return {static_cast<int>(width), static_cast<int>(height)};
  }

  // The image rows, `rowBytes` each, gathered from the strips in order.
  std::vector<std::uint8_t> Rows(std::size_t rowBytes, int height) const {
    const Error shortRead("Error reading image data");
    const Entry* offsets = Find(kStripOffsets);
    const Entry* counts = Find(kStripByteCounts);
    // Strip i needs both its offset and its size, so the two tables must be equally long.
    if (!offsets || !counts || offsets->count != counts->count || offsets->count == 0) throw shortRead;
    std::size_t need = rowBytes * height;
    const ByteReader& in = file_.Reader();
    // Uncompressed rows cannot be larger than the file that holds them.
    if (need > in.Size()) throw shortRead;
    std::vector<std::uint8_t> data;
    if (!checkOnly_) data.reserve(need);
    std::size_t have = 0;
    // Stops once the rows are complete, so surplus strips are not looked at. Rows per strip is not
    // consulted: the strips are simply joined end to end.
    for (std::uint32_t i = 0; i < offsets->count && have < need; ++i) {
      std::uint32_t at = file_.Value(*offsets, i);
      std::uint32_t size = file_.Value(*counts, i);
      // The whole strip must lie in the file even when just its start is used. If 300 bytes are
      // needed and two strips hold 200 each, the second gives 100.
      if (!in.Has(at, size)) throw shortRead;
      std::size_t take = std::min<std::size_t>(size, need - have);
      have += take;
      if (checkOnly_) continue;
      const std::uint8_t* p = in.At(at, take);
      data.insert(data.end(), p, p + take);
    }
    if (have < need) throw shortRead;
    return data;
  }

  // Rows are padded to whole bytes: 10 pixels take 2 bytes at 1 bit and 5 bytes at 4 bits.
  static std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
  }

  gdi::Bitmap Bilevel(bool whiteIsZero) const {
    CheckCompression("Cant read compressed bilevel TIFF image!");
    auto [width, height] = Size();
    std::size_t rowBytes = RowBytes(width, 1);
    std::vector<std::uint8_t> data = Rows(rowBytes, height);
    if (checkOnly_) return {};
    gdi::Bitmap out(width, height, gdi::PixelFormat::Mono1);
    // The bits are copied unchanged; which of them means white is settled by the palette order
    // alone.
    out.Palette() = whiteIsZero ? std::vector<gdi::ColorRef>{gdi::Rgb(255, 255, 255), gdi::Rgb(0, 0, 0)}
                                : std::vector<gdi::ColorRef>{gdi::Rgb(0, 0, 0), gdi::Rgb(255, 255, 255)};
    // Clearing the row first zeroes the stride bytes that the copy does not reach. For width 10,
    // rowBytes is 2 and the mask is 0xC0, which keeps the last two pixels.
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = out.ScanLine(y);
      std::memset(row, 0, static_cast<std::size_t>(out.Stride()));
      std::memcpy(row, data.data() + y * rowBytes, rowBytes);
      // Bits beyond the width are padding; keep them clear.
      if (width % 8) row[rowBytes - 1] &= static_cast<std::uint8_t>(0xFF << (8 - width % 8));
    }
    return out;
  }

  // Unpacks 1-, 2-, 4- or 8-bit indices into an Indexed8 bitmap with `table`.
  gdi::Bitmap Indexed(int bits, const std::array<gdi::ColorRef, 256>& table) const {
    auto [width, height] = Size();
    std::size_t rowBytes = RowBytes(width, bits);
    std::vector<std::uint8_t> data = Rows(rowBytes, height);
    if (checkOnly_) return {};
    gdi::Bitmap out(width, height, gdi::PixelFormat::Indexed8);
    out.Palette().assign(table.begin(), table.end());
    // The leftmost pixel is in the highest bits. With 4 bits, x = 3 reads byte 1 shifted by 8 - 4
    // * 2 = 0, its low half. `bits` must divide 8.
    int perByte = 8 / bits, mask = (1 << bits) - 1;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* src = data.data() + y * rowBytes;
      std::uint8_t* dst = out.ScanLine(y);
      for (int x = 0; x < width; ++x)
        dst[x] = static_cast<std::uint8_t>((src[x / perByte] >> (8 - bits * (x % perByte + 1))) & mask);
    }
    return out;
  }

  // Fills all 256 entries, so an index that the file's own colours do not cover still has a
  // defined colour.
  static std::array<gdi::ColorRef, 256> GreyTable() {
    std::array<gdi::ColorRef, 256> table;
    for (int i = 0; i < 256; ++i) table[i] = gdi::Rgb(i, i, i);
    return table;
  }

  gdi::Bitmap Grey(bool whiteIsZero, int bits) const {
    CheckCompression("Cant read compressed Gray Scale TIFF Image!");
    std::array<gdi::ColorRef, 256> table = GreyTable();
    int levels = 1 << bits;
    for (int i = 0; i < levels; ++i) {
      // Spreads 4-bit levels over the full range in steps of 17: 1 becomes 17 and 15 becomes 255.
      // With white as zero, level 0 then turns into 255.
      int v = bits == 4 ? i * 255 / 15 : i;
      if (whiteIsZero) v = 255 - v;
      table[i] = gdi::Rgb(v, v, v);
    }
    return Indexed(bits, table);
  }

  std::optional<gdi::Bitmap> Palette() const {
    CheckCompression("Cant read compressed TIFF ColorPaletImage.");
    std::uint32_t bits = Required(kBitsPerSample, "Error reading tag Bits Per Sample");
    const Entry* map = Find(kColorMap);
    if (!map) throw Error("Error reading tag Color Table Offset");
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return std::nullopt;
    std::array<gdi::ColorRef, 256> table = GreyTable();
    // The map holds all reds, then all greens, then all blues, 16 bits each. With 48 values k is
    // 16, and colour 2 is at 2, 18 and 34; dividing by 256 takes 65535 to 255.
    std::uint32_t k = map->count / 3;
    // A map of no colours or more than 256 is ignored and the grey ramp stays. A map shorter than
    // the bit depth allows leaves grey in the rest.
    if (k > 0 && k <= 256) {
      for (std::uint32_t i = 0; i < k; ++i)
        table[i] = gdi::Rgb(static_cast<int>(file_.Value(*map, i) / 256),
                            static_cast<int>(file_.Value(*map, k + i) / 256),
                            static_cast<int>(file_.Value(*map, 2 * k + i) / 256));
    }
    return Indexed(static_cast<int>(bits), table);
  }

  gdi::Bitmap Rgb() const {
    CheckCompression("Cant read compressed RGB Full Color TIFF Image!");
    const Entry* bits = Find(kBitsPerSample);
    if (!bits || bits->count == 0) throw Error("Error reading tag Bits Per Sample");
    // A single value stands for all three channels. With a count of 2, reading the third fails in
    // Value.
    for (std::uint32_t i = 0; i < (bits->count == 1 ? 1u : 3u); ++i)
      if (file_.Value(*bits, i) != 8) throw Error("Error: Bits Per Sample (RGB) not 8");
    auto [width, height] = Size();
    std::size_t rowBytes = RowBytes(width, 24);
    std::vector<std::uint8_t> data = Rows(rowBytes, height);
    if (checkOnly_) return {};
    gdi::Bitmap out(width, height);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* src = data.data() + y * rowBytes;
      std::uint8_t* dst = out.ScanLine(y);
      // TIFF stores red first, the bitmap blue first.
      for (int x = 0; x < width; ++x, src += 3, dst += 3) dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
    }
    return out;
  }

  const TiffFile& file_;
  const std::map<std::uint16_t, Entry>& tags_;
  bool checkOnly_;
};

}  // namespace

Bytes EncodeTiff(const gdi::Bitmap& sourceIn) {
  if (sourceIn.Empty()) throw Error("An empty picture cannot be saved as TIFF");
  gdi::Bitmap converted;
  const gdi::Bitmap* source = &sourceIn;
  if (sourceIn.Format() != gdi::PixelFormat::Bgr24) {
    converted = sourceIn.Converted(gdi::PixelFormat::Bgr24);
    source = &converted;
  }
  std::uint32_t width = static_cast<std::uint32_t>(source->Width());
  std::uint32_t height = static_cast<std::uint32_t>(source->Height());
  std::uint64_t imageBytes = 3ull * width * height;
  // The header data takes 40 bytes and the pixels are padded to an even length: a 3 by 3 picture
  // has 27 bytes, so its directory starts at 68.
  std::uint64_t directoryAt = 40 + imageBytes + (imageBytes & 1);
  // 186 bytes of directory for 15 entries. Offsets in the file are 32 bits wide, so its end must
  // stay within that range; the narrowing casts below rely on this.
  if (directoryAt + 2 + 15 * 12 + 4 > 0xFFFFFFFFull) throw Error("The picture is too large for a TIFF file");

  Bytes out;
  out.reserve(static_cast<std::size_t>(directoryAt) + 186);
  PutU8(out, 'I');
  PutU8(out, 'I');
  PutU16(out, 42);
  PutU32(out, 0);  // directory offset, patched below
  // These must match the writes that follow: two 8-byte rationals, three SHORTs, then the ten
  // bytes of text.
  const std::uint32_t xResolutionAt = 8, yResolutionAt = 16, bitsAt = 24, softwareAt = 30, imageAt = 40;
  for (int i = 0; i < 2; ++i) {
    // Both resolutions are the fraction 877/10, or 87.7 pixels per inch with the resolution unit 2
    // set below.
    PutU32(out, 877);
    PutU32(out, 10);
  }
  for (int i = 0; i < 3; ++i) PutU16(out, 8);
  out.insert(out.end(), std::begin(kSoftwareText), std::end(kSoftwareText));
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* src = source->ScanLine(static_cast<int>(y));
    for (std::uint32_t x = 0; x < width; ++x, src += 3) {
      PutU8(out, src[2]);
      PutU8(out, src[1]);
      PutU8(out, src[0]);
    }
  }
  if (imageBytes & 1) PutU8(out, 0);  // the directory starts on a word boundary

  // Sides beyond the SHORT range are stored as LONG, which readers accept as well.
  std::uint16_t sizeType = width > 0xFFFF || height > 0xFFFF ? kLong : kShort;
  // Must equal the number of PutEntry calls below and the 15 in the size check above.
  PutU16(out, 15);
  PutEntry(out, kNewSubfileType, kLong, 1, 0);
  PutEntry(out, kImageWidth, sizeType, 1, width);
  PutEntry(out, kImageLength, sizeType, 1, height);
  // Three SHORTs need six bytes, so this entry holds their offset.
  PutEntry(out, kBitsPerSample, kShort, 3, bitsAt);
  PutEntry(out, kCompression, kShort, 1, 1);
  PutEntry(out, kPhotometric, kShort, 1, 2);
  PutEntry(out, kStripOffsets, kLong, 1, imageAt);
  PutEntry(out, kSamplesPerPixel, kShort, 1, 3);
  // All rows form one strip, so the strip offset and size each fit in their entry.
  PutEntry(out, kRowsPerStrip, kLong, 1, height);
  PutEntry(out, kStripByteCounts, kLong, 1, static_cast<std::uint32_t>(imageBytes));
  PutEntry(out, kXResolution, kRational, 1, xResolutionAt);
  PutEntry(out, kYResolution, kRational, 1, yResolutionAt);
  PutEntry(out, kPlanarConfiguration, kShort, 1, 1);
  PutEntry(out, kResolutionUnit, kShort, 1, 2);
  PutEntry(out, kSoftware, kAscii, sizeof kSoftwareText, softwareAt);
  // No further directory follows.
  PutU32(out, 0);
  PatchU32(out, 4, static_cast<std::uint32_t>(directoryAt));
  return out;
}

void WriteTiff(const std::string& file, const gdi::Bitmap& source) {
  // Encoding is finished before the target is touched, so a picture that cannot be encoded leaves
  // an existing file as it was.
  Bytes bytes = EncodeTiff(source);
  WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int DecodeTiff(ByteView data, const std::string& name, gdi::Bitmap& bitmap) {
  TiffFile file(data, name);
  // Outside the try block: a broken chain throws before the bitmap has changed. The list must live
  // to the end, as `last` points into it.
  const auto directories = file.Directories();
  // Each later image replaces the earlier one, so every image is checked in turn, with the
  // errors of a real decode, and only the last one shown is decoded: a chain of thousands of
  // images costs one picture's work.
  const std::map<std::uint16_t, Entry>* last = nullptr;
  int shown = 0;
  auto decodeLast = [&] {
    // Dereferenced without a test because the check-only pass has already accepted this same
    // directory. With none accepted, the bitmap keeps its contents and the result is 0.
    if (last) bitmap = std::move(*ImageDecoder(file, *last).Decode());
  };
  try {
    for (const auto& directory : directories) {
      // Unsupported kinds are passed over without an error and are not counted.
      if (!ImageDecoder(file, directory, true).Decode()) continue;
      last = &directory;
      ++shown;
    }
  } catch (const Error&) {
    decodeLast();  // a failing image leaves the bitmap with the images before it
    throw;
  }
  decodeLast();
  return shown;
}

int ReadTiff(const std::string& file, gdi::Bitmap& bitmap) {
  Bytes bytes;
  // A file that cannot be loaded gives the same message as one with a bad header.
  if (!LoadFileBytes(file, bytes)) throw Error("<" + file + "> is not a valid TIFF file");
  return DecodeTiff(bytes, file, bitmap);
}

}  // namespace lwhirl::codecs
