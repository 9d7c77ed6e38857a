/*
 * Converts between the bytes of a bitmap file and a gdi::Bitmap. Decoding parses the header,
 * checks size, depth and compression, and then takes one of four paths: direct colours, a plain
 * copy of 1-bit rows, packed indices or run-length data. Encoding first brings the picture into a
 * format that suits the depth, then appends headers, masks or palette, and rows. Both directions
 * pad rows to Bitmap::StrideFor, and failures are reported as Error. The path functions only add
 * file access around the two in-memory ones.
 */
#include "codecs/bmp_codec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/error.h"
#include "codecs/octree_quantizer.h"
#include "tools/atomic_file.h"

namespace lwhirl::codecs {

namespace {

// These are the values stored in the header's compression field. ParseHeader relies on their order
// when it compares with kRle4.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dpi

[[noreturn]] void Invalid(const std::string& reason) { throw Error("Not a valid bitmap file: " + reason); }

// One colour channel described by a bit-field mask. Narrow fields widen to 8 bits by
// repeating their bits, so full scale stays full scale (31 -> 255).
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    // An empty mask keeps width 0, which From reads as 0. Going on would shift by 32, which is
    // undefined for a 32-bit value.
    if (!m) return;
    shift = std::countr_zero(m);
    // The width spans the lowest to the highest set bit: 0x07E0 gives shift 5 and width 6.
    width = std::bit_width(m >> shift);
  }
  std::uint8_t From(std::uint32_t pixel) const {
    if (!width) return 0;
    std::uint64_t v = (pixel & mask) >> shift;
    // Wide fields keep their top 8 bits.
    if (width >= 8) return static_cast<std::uint8_t>(v >> (width - 8));
    std::uint64_t wide = 0;
    int filled = 0;
    // A 5-bit value 16 is repeated to 16 << 5 | 16 = 528 with 10 bits filled; dropping the lowest
    // 2 leaves 132.
    for (; filled < 8; filled += width) wide = wide << width | v;
    return static_cast<std::uint8_t>(wide >> (filled - 8));
  }
};

struct Header {
  std::uint32_t size = 0;
  // Width and height are 64 bits wide so that the lowest 32-bit height can be negated without
  // overflow.
  std::int64_t width = 0;
  std::int64_t height = 0;  // as stored: negative for top-down rows
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[3] = {0, 0, 0};
  bool hasMasks = false;
};

// Writes decoded palette indices or colours; pixels outside the picture are ignored, so a
// run that overshoots a row cannot write beyond it.
class PixelSink {
 public:
  PixelSink(gdi::Bitmap& bitmap, bool topDown) : bitmap_(bitmap), topDown_(topDown) {}
  // File row `fileRow` (0 = first row in the file) as a picture row from the top.
  int PictureRow(int fileRow) const { return topDown_ ? fileRow : bitmap_.Height() - 1 - fileRow; }
  void Index(int x, int fileRow, int index) {
    if (x < 0 || x >= bitmap_.Width() || fileRow < 0 || fileRow >= bitmap_.Height()) return;
    // Writes one byte per pixel, so the bitmap must be Indexed8. DecodeBmp creates the sink only
    // for 4- and 8-bit files.
    bitmap_.ScanLine(PictureRow(fileRow))[x] = static_cast<std::uint8_t>(index);
  }

 private:
  gdi::Bitmap& bitmap_;
  bool topDown_;
};

Header ParseHeader(const ByteReader& in) {
  Header h;
  h.size = in.U32(kFileHeaderSize);
  std::size_t base = kFileHeaderSize;
  // The core header has 16-bit sizes and neither a compression nor a colour count field, so those
  // keep their defaults: uncompressed, full table.
  if (h.size == 12) {
    h.width = in.U16(base + 4);
    h.height = static_cast<std::int16_t>(in.U16(base + 6));
    if (in.U16(base + 8) != 1) Invalid("plane count is not 1");
    h.bits = in.U16(base + 10);
    return h;
  }
  // 64 bytes is the OS/2 2.x header: the first 40 bytes as usual, other compressions.
  if (h.size != 40 && h.size != 52 && h.size != 56 && h.size != 64 && h.size != 108 && h.size != 124)
    Invalid("unknown header size " + std::to_string(h.size));
  h.width = in.I32(base + 4);
  h.height = in.I32(base + 8);
  if (in.U16(base + 12) != 1) Invalid("plane count is not 1");
  h.bits = in.U16(base + 14);
  h.compression = in.U32(base + 16);
  h.colorsUsed = in.U32(base + 32);
  // From 3 upwards the OS/2 codes differ from the Windows ones. Without this check a 3 would be
  // taken for bit fields and masks read from unrelated header fields.
  if (h.size == 64 && h.compression > kRle4) Invalid("unsupported OS/2 compression " + std::to_string(h.compression));
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    // Version 2 and later headers hold the masks; a 40-byte header is followed by them.
    std::size_t maskAt = base + 40;
    for (int i = 0; i < 3; ++i) h.masks[i] = in.U32(maskAt + 4 * i);
    h.hasMasks = true;
  }
  return h;
}

void DecodeIndexedRows(const ByteReader& in, std::size_t dataAt, const Header& h, PixelSink& sink, int width,
                       int height) {
  std::size_t stride = static_cast<std::size_t>(gdi::Bitmap::StrideFor(width, h.bits));
  in.Require(dataAt, stride * static_cast<std::size_t>(height));
  int perByte = 8 / h.bits;
  int mask = (1 << h.bits) - 1;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = in.At(dataAt + row * stride, stride);
    for (int x = 0; x < width; ++x) {
      int byte = src[x / perByte];
      // The leftmost pixel sits in the highest bits. At 4 bits the shifts are 4 and then 0, so the
      // byte 0xA3 yields 10 and 3.
      int shift = 8 - h.bits * (x % perByte + 1);
      sink.Index(x, row, (byte >> shift) & mask);
    }
  }
}

// Walks the data as pairs of bytes, keeping the current column and file row between them. A pair
// starting with 0 is an escape; any other is a run. Pixels that are jumped over keep the index 0
// that DecodeBmp filled in.
void DecodeRle(const ByteReader& in, std::size_t dataAt, const Header& h, PixelSink& sink, int height) {
  bool four = h.compression == kRle4;
  std::size_t pos = dataAt;
  int x = 0, row = 0;
  auto next = [&]() -> int {
    if (pos >= in.Size()) Invalid("compressed data ends early");
    return in.U8(pos++);
  };
  // Passing the last row also ends the picture, so an end-of-bitmap code may be absent after the
  // final end of line. Data that stops sooner is an error.
  while (row < height) {
    int count = next();
    int value = next();
    if (count > 0) {
      // An RLE4 value holds two indices that alternate, high half first: count 5 with value 0x12
      // draws 1, 2, 1, 2, 1. The column does not wrap at the row's end; only the escapes change
      // the row.
      for (int i = 0; i < count; ++i, ++x)
        sink.Index(x, row, four ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // move right and up
      // The two offsets are read in separate statements because the column byte comes first in the
      // file. "Up" means later file rows.
      x += next();
      row += next();
    } else {  // a literal run of `value` pixels, padded to a 16-bit boundary
      int bytes = four ? (value + 1) / 2 : value;
      // Only the pixel bytes are required here. Five RLE4 pixels take 3 bytes, and pos then moves
      // on by 4 to skip the padding.
      in.Require(pos, bytes);
      for (int i = 0; i < value; ++i, ++x) {
        int byte = in.U8(pos + (four ? i / 2 : i));
        sink.Index(x, row, four ? ((i & 1) ? byte & 15 : byte >> 4) : byte);
      }
      pos += bytes + (bytes & 1);
    }
  }
}

// Unpacks colour rows into blue, green, red bytes. Masks from the file win; otherwise 16-bit
// pixels are read as 5-5-5 and 32-bit ones as 8-8-8 with the top byte ignored.
void DecodeDirectRows(const ByteReader& in, std::size_t dataAt, const Header& h, gdi::Bitmap& out, bool topDown) {
  int width = out.Width(), height = out.Height();
  std::size_t stride = static_cast<std::size_t>(gdi::Bitmap::StrideFor(width, h.bits));
  in.Require(dataAt, stride * static_cast<std::size_t>(height));
  std::uint32_t masks[3];
  if (h.hasMasks) {
    std::copy(std::begin(h.masks), std::end(h.masks), masks);
  } else if (h.bits == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else {
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }
  Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src = in.At(dataAt + row * stride, stride);
    std::uint8_t* dst = out.ScanLine(topDown ? row : height - 1 - row);
    for (int x = 0; x < width; ++x, dst += 3) {
      if (h.bits == 24) {
        // File and bitmap share the blue, green, red order, so 24-bit pixels need no masks.
        std::memcpy(dst, src + 3 * x, 3);
        continue;
      }
      std::uint32_t pixel;
      if (h.bits == 16) {
        pixel = static_cast<std::uint32_t>(src[2 * x] | src[2 * x + 1] << 8);
      } else {
        const std::uint8_t* p = src + 4 * x;
        // The bytes are widened to unsigned before shifting, as a top byte of 128 or more would
        // reach the sign bit of an int.
        pixel = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      }
      dst[0] = blue.From(pixel);
      dst[1] = green.From(pixel);
      dst[2] = red.From(pixel);
    }
  }
}

}  // namespace

gdi::Bitmap DecodeBmp(ByteView data) {
  ByteReader in(data, "Not a valid bitmap file: the file is truncated");
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') Invalid("no \"BM\" signature");
  Header h = ParseHeader(in);
  std::uint32_t dataOffset = in.U32(10);
  bool topDown = h.height < 0;
  std::int64_t height = topDown ? -h.height : h.height;
  // This has to come before the casts to int and any allocation. A width below 1 or a height of 0
  // is refused here too.
  if (!PictureSizeAcceptable(h.width, height))
    Invalid("unsupported size " + std::to_string(h.width) + " x " + std::to_string(height));
  int width = static_cast<int>(h.width);
  int rows = static_cast<int>(height);

  bool indexed = h.bits == 1 || h.bits == 4 || h.bits == 8;
  bool direct = h.bits == 16 || h.bits == 24 || h.bits == 32;
  if (!indexed && !direct) Invalid("unsupported depth of " + std::to_string(h.bits) + " bits");
  // Run-length data must match its own depth, and masks are accepted only at 16 and 32 bits.
  bool compressionFits = h.compression == kRgb || (h.compression == kRle8 && h.bits == 8) ||
                         (h.compression == kRle4 && h.bits == 4) ||
                         ((h.compression == kBitFields || h.compression == kAlphaBitFields) &&
                          (h.bits == 16 || h.bits == 32));
  if (!compressionFits)
    Invalid("unsupported compression " + std::to_string(h.compression) + " at " + std::to_string(h.bits) + " bits");
  if (h.hasMasks && (h.masks[0] == 0 || h.masks[1] == 0 || h.masks[2] == 0)) Invalid("empty colour mask");

  // Uncompressed rows must all be in the file before anything is allocated for them.
  if (h.compression != kRle8 && h.compression != kRle4)
    in.Require(dataOffset, static_cast<std::uint64_t>(gdi::Bitmap::StrideFor(width, h.bits)) * rows);

  if (direct) {
    gdi::Bitmap out(width, rows, gdi::PixelFormat::Bgr24);
    DecodeDirectRows(in, dataOffset, h, out, topDown);
    return out;
  }

  // The colour table follows the header (and a 40-byte header's masks, which indexed
  // files do not have); core files use 3-byte entries.
  std::size_t entrySize = h.size == 12 ? 3 : 4;
  std::size_t tableAt = kFileHeaderSize + h.size;
  std::uint32_t maxEntries = 1u << h.bits;
  // A count of 0 means a full table, and a larger count is cut to it: at 4 bits both 0 and 300
  // give 16. A core file is also limited by the gap before its pixels: pixels at 74 leave (74 -
  // 26) / 3 = 16 entries.
  std::uint32_t entries = h.colorsUsed == 0 || h.colorsUsed > maxEntries ? maxEntries : h.colorsUsed;
  // Old files often claim a full table yet store a shorter one before the pixels.
  if (h.size == 12 && dataOffset > tableAt) entries = std::min<std::uint32_t>(entries, (dataOffset - tableAt) / 3);
  in.Require(tableAt, entries * entrySize);
  std::vector<gdi::ColorRef> palette;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint8_t* e = in.At(tableAt + i * entrySize, 3);
    // Table entries are stored blue first; the fourth byte of the longer entries is not used.
    palette.push_back(gdi::Rgb(e[2], e[1], e[0]));
  }

  gdi::Bitmap out(width, rows, h.bits == 1 ? gdi::PixelFormat::Mono1 : gdi::PixelFormat::Indexed8);
  // Run-length data may leave pixels unset, and those must read as index 0 instead of leftover
  // memory.
  std::memset(out.Bits(), 0, out.ByteSize());
  // A Mono1 picture gets exactly two colours; a table with one entry is completed with black.
  if (h.bits == 1) palette.resize(2, gdi::Rgb(0, 0, 0));
  out.Palette() = palette;
  if (h.bits == 1 && h.compression == kRgb) {
    // Same layout as ours: copy the rows.
    std::size_t stride = static_cast<std::size_t>(out.Stride());
    in.Require(dataOffset, stride * rows);
    for (int row = 0; row < rows; ++row)
      std::memcpy(out.ScanLine(topDown ? row : rows - 1 - row), in.At(dataOffset + row * stride, stride), stride);
    return out;
  }
  PixelSink sink(out, topDown);
  if (h.compression == kRgb) {
    DecodeIndexedRows(in, dataOffset, h, sink, width, rows);
  } else {
    DecodeRle(in, dataOffset, h, sink, rows);
  }
  return out;
}

gdi::Bitmap ReadBmp(const std::string& path) {
  Bytes bytes;
  if (!LoadFileBytes(path, bytes)) throw Error("Cannot open \"" + path + "\"");
  try {
    // DecodeBmp sees only bytes, so the path is added to its message here.
    return DecodeBmp(bytes);
  } catch (const Error& e) {
    throw Error(std::string(e.what()) + " (" + path + ")");
  }
}

Bytes EncodeBmp(const gdi::Bitmap& picture, int bitsPerPixel) {
  if (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
    throw Error("A bitmap cannot be saved with " + std::to_string(bitsPerPixel) + " bits per pixel");
  if (picture.Empty()) throw Error("An empty picture cannot be saved as a bitmap");
  int width = picture.Width(), height = picture.Height();

  // Palette depths take the picture's own palette when its format matches.
  gdi::Bitmap indexed;
  // source points at the caller's picture or at the converted copy in indexed, so a picture that
  // already fits is not copied.
  const gdi::Bitmap* source = &picture;
  if (bitsPerPixel == 1 && picture.Format() != gdi::PixelFormat::Mono1) {
    indexed = picture.Converted(gdi::PixelFormat::Mono1);
    source = &indexed;
  } else if (bitsPerPixel == 8 && picture.Format() != gdi::PixelFormat::Indexed8) {
    indexed = QuantizeToIndexed8(picture, 256);
    source = &indexed;
  } else if (bitsPerPixel > 8 && picture.Format() != gdi::PixelFormat::Bgr24) {
    indexed = picture.Converted(gdi::PixelFormat::Bgr24);
    source = &indexed;
  }
  std::vector<gdi::ColorRef> palette;
  if (bitsPerPixel <= 8) {
    palette = source->Palette();
    // At least one entry is kept, because a colour count of 0 in the header would announce a full
    // table.
    palette.resize(std::clamp<std::size_t>(palette.size(), 1, std::size_t{1} << bitsPerPixel), gdi::Rgb(0, 0, 0));
  }
  bool bitFields = bitsPerPixel == 16;
  std::size_t stride = static_cast<std::size_t>(gdi::Bitmap::StrideFor(width, bitsPerPixel));
  std::size_t imageSize = stride * height;
  std::size_t offBits = kFileHeaderSize + kInfoHeaderSize + (bitFields ? 12 : 0) + 4 * palette.size();
  // The file size and pixel offset are 32-bit fields. With a 256-entry palette the pixels start at
  // 14 + 40 + 1024 = 1078.
  if (offBits + imageSize > 0xFFFFFFFFu) throw Error("The picture is too large for a bitmap file");

  Bytes out;
  out.reserve(offBits + imageSize);
  PutU8(out, 'B');
  PutU8(out, 'M');
  PutU32(out, static_cast<std::uint32_t>(offBits + imageSize));
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(offBits));
  PutU32(out, kInfoHeaderSize);
  PutU32(out, static_cast<std::uint32_t>(width));
  // The positive height declares bottom-up rows, so the rows below must be written bottom row
  // first.
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(bitsPerPixel));
  // Without the bit-field code, readers such as DecodeDirectRows would take 16-bit pixels for
  // 5-5-5.
  PutU32(out, bitFields ? kBitFields : kRgb);
  PutU32(out, static_cast<std::uint32_t>(imageSize));
  PutU32(out, kPixelsPerMetre);
  PutU32(out, kPixelsPerMetre);
  PutU32(out, static_cast<std::uint32_t>(palette.size()));
  PutU32(out, 0);
  if (bitFields) {
    PutU32(out, 0xF800);
    PutU32(out, 0x07E0);
    PutU32(out, 0x001F);
  }
  for (gdi::ColorRef c : palette) {
    PutU8(out, gdi::BValue(c));
    PutU8(out, gdi::GValue(c));
    PutU8(out, gdi::RValue(c));
    PutU8(out, 0);
  }
  std::size_t rowsAt = out.size();
  // The zero fill supplies the row padding at 16 bits and the fourth byte of each 32-bit pixel,
  // which the loops below do not write.
  out.resize(rowsAt + imageSize, 0);
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* src = source->Row(r);
    std::uint8_t* dst = out.data() + rowsAt + r * stride;
    switch (bitsPerPixel) {
      case 1:
      case 8:
      case 24:
        // Our rows have the file's layout already.
        std::memcpy(dst, src, stride);
        break;
      case 16:
        for (int x = 0; x < width; ++x) {
          const std::uint8_t* p = src + 3 * x;
          // Red 255, green 128, blue 8 become 31, 32 and 1, packed as 0xFC01 and stored low byte
          // first.
          unsigned v = (p[2] >> 3) << 11 | (p[1] >> 2) << 5 | (p[0] >> 3);
          dst[2 * x] = static_cast<std::uint8_t>(v);
          dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        break;
      case 32:
        for (int x = 0; x < width; ++x) std::memcpy(dst + 4 * x, src + 3 * x, 3);
        break;
    }
  }
  return out;
}

void WriteBmp(const std::string& path, const gdi::Bitmap& picture, int bitsPerPixel) {
  // Encoding comes first, so a refused depth or an empty picture throws before the file is
  // touched.
  Bytes bytes = EncodeBmp(picture, bitsPerPixel);
  WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int BmpBitsForSubtype(int subtype) {
  switch (subtype) {
    case 1:
      return 24;
    case 2:
      return 16;
    case 3:
      return 8;
    default:
      return 32;
  }
}

void ExportBmp(const std::string& path, const gdi::Bitmap& picture, int subtype) {
  WriteBmp(path, picture, BmpBitsForSubtype(subtype));
}

}  // namespace lwhirl::codecs
