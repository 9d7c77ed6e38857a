#include "codecs/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/error.h"
#include "tools/atomic_file.h"
#include "tools/parallel.h"

namespace lwhirl::codecs {

namespace {

// libpng reports errors by longjmp. Everything between a setjmp and libpng below lives in
// plain structs and C-style functions, so a jump never skips a destructor; the C++ side
// only sees a success flag.

void PngErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarningFn(png_structp, png_const_charp) {}

struct PngOutput {
  Bytes* bytes;
  bool failed;
};

void PngWriteFn(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (...) {
    out->failed = true;
  }
  if (out->failed) png_error(png, "out of memory");
}

void PngFlushFn(png_structp) {}

char kSoftwareKey[] = "Software";
char kSoftwareText[] = "LetterWhirl";

struct PngWriteJob {
  png_uint_32 width;
  png_uint_32 height;
  int colorType;
  const Bytes* idat;  // the whole zlib stream of the filtered rows
  PngOutput* output;
};

// libpng writes the signature, the header, the text and the end; the image data comes ready
// deflated (see DeflateRows), in chunks of at most 1 MiB.
bool RunPngWrite(PngWriteJob* job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngWarningFn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job->output, PngWriteFn, PngFlushFn);
  png_set_IHDR(png, info, job->width, job->height, 8, job->colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_text text;
  std::memset(&text, 0, sizeof text);
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = kSoftwareKey;
  text.text = kSoftwareText;
  text.text_length = std::strlen(kSoftwareText);
  png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  static const png_byte kIdat[5] = "IDAT";
  static const png_byte kIend[5] = "IEND";
  const std::size_t kChunk = std::size_t{1} << 20;
  for (std::size_t at = 0; at < job->idat->size(); at += kChunk)
    png_write_chunk(png, kIdat, job->idat->data() + at, std::min(kChunk, job->idat->size() - at));
  png_write_chunk(png, kIend, nullptr, 0);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void PngReadFn(png_structp png, png_bytep data, png_size_t length) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (length > in->size - in->pos) png_error(png, "file ends early");
  std::memcpy(data, in->data + in->pos, length);
  in->pos += length;
}

struct PngReadJob {
  PngInput input;
  png_structp png;
  png_infop info;
  png_uint_32 width;
  png_uint_32 height;
  std::size_t rowBytes;
  int channels;
};

void DestroyRead(PngReadJob* job) {
  if (job->png) png_destroy_read_struct(&job->png, job->info ? &job->info : nullptr, nullptr);
  job->png = nullptr;
  job->info = nullptr;
}

// Reads the header and sets the transforms that give 8-bit RGB or RGBA rows.
bool RunPngReadHeader(PngReadJob* job) {
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorFn, PngWarningFn);
  if (!job->png) return false;
  job->info = png_create_info_struct(job->png);
  if (!job->info) {
    DestroyRead(job);
    return false;
  }
  if (setjmp(png_jmpbuf(job->png))) {
    DestroyRead(job);
    return false;
  }
  png_set_read_fn(job->png, &job->input, PngReadFn);
  png_read_info(job->png, job->info);
  int bitDepth = png_get_bit_depth(job->png, job->info);
  int colorType = png_get_color_type(job->png, job->info);
  png_set_expand(job->png);
  if (bitDepth == 16) png_set_strip_16(job->png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(job->png);
  png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  job->width = png_get_image_width(job->png, job->info);
  job->height = png_get_image_height(job->png, job->info);
  job->rowBytes = png_get_rowbytes(job->png, job->info);
  job->channels = png_get_channels(job->png, job->info);
  return true;
}

bool RunPngReadRows(PngReadJob* job, png_bytepp rows) {
  if (setjmp(png_jmpbuf(job->png))) {
    DestroyRead(job);
    return false;
  }
  png_read_image(job->png, rows);
  png_read_end(job->png, nullptr);
  DestroyRead(job);
  return true;
}

std::uint8_t ClampRound(double v) {
  if (!(v > 0)) return 0;  // also catches NaN
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(std::nearbyint(v));
}

// The RGBA value of one pixel of the effect transparency (mode 3).
class EffectAlpha {
 public:
  EffectAlpha(const gdi::Bitmap& source, const PngEffectMasks& masks)
      : source_(source),
        text_(masks.DistanceMap),
        shadow_(masks.ShadowMask),
        stride_(masks.Stride > 0 ? masks.Stride : source.Width()),
        intensity_(std::max(0.0, masks.ShadowIntensity)),
        shadowColor_{gdi::RValue(masks.ShadowColor), gdi::GValue(masks.ShadowColor), gdi::BValue(masks.ShadowColor)} {
    std::size_t need = static_cast<std::size_t>(stride_) * (source.Height() - 1) + source.Width();
    if (stride_ < source.Width() || text_.size() < need || (!shadow_.empty() && shadow_.size() < need))
      throw Error("The transparency masks do not match the picture");
  }

  // `r` counts rows from the bottom, as the source and the masks store them.
  void Pixel(int x, int r, std::uint8_t* out) const {
    const std::uint8_t* src = source_.Row(r) + 3 * x;
    int m = Text(x, r);
    int s = shadow_.empty() ? 0 : shadow_[Index(x, r)];
    auto copySource = [&](std::uint8_t alpha) {
      out[0] = src[2], out[1] = src[1], out[2] = src[0], out[3] = alpha;
    };
    auto shadowPixel = [&] {
      for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(shadowColor_[i]);
      out[3] = ClampRound(intensity_ * s);
    };
    if (m != 0 && m != 253 && m != 254) return copySource(255);
    if (m == 0) {
      if (s > 0) return shadowPixel();
      return copySource(0);
    }
    int c = 0;
    double sum[3] = {0, 0, 0};  // red, green, blue
    for (int dr = -1; dr <= 1; ++dr)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, nr = r + dr;
        if (nx < 0 || nr < 0 || nx >= source_.Width() || nr >= source_.Height()) continue;
        int v = Text(nx, nr);
        if (v == 0 || v == 253) continue;
        const std::uint8_t* p = source_.Row(nr) + 3 * nx;
        ++c;
        sum[0] += p[2], sum[1] += p[1], sum[2] += p[0];
      }
    double I = intensity_;
    if (m == 253 && c == 0) {
      // No letter pixel around it: it is background, shadowed or not.
      if (s > 0) return shadowPixel();
      return copySource(0);
    }
    if (m == 253 && s == 0) {
      for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(sum[i]) / c));
      out[3] = ClampRound(c / 13.0 * 255);
    } else if (m == 254 && s == 0) {
      copySource(ClampRound(c / 9.0 * 255));
    } else if (m == 253) {
      double k = 3.0 * (9 - c);
      double denominator = I * k + c - 1;
      for (int i = 0; i < 3; ++i)
        out[i] = denominator > 0 ? ClampRound((I * k * shadowColor_[i] + sum[i]) / denominator)
                                 : ClampRound(sum[i] / c);
      out[3] = ClampRound((I * s * (13 - c) + 255.0 * (c - 4)) / 9 + 10);
    } else {
      double k = 9 - c;
      double denominator = I * k + 2.0 * c - 1;
      for (int i = 0; i < 3; ++i) out[i] = ClampRound((I * k * shadowColor_[i] + 2 * sum[i]) / denominator);
      out[3] = 3 * c - 3 == 0 ? 255 : ClampRound((I * s * (13 - c) + 1020.0 * (c - 4)) / (3 * c - 3) + 50);
    }
  }

 private:
  std::size_t Index(int x, int r) const { return static_cast<std::size_t>(r) * stride_ + x; }
  int Text(int x, int r) const { return text_[Index(x, r)]; }

  const gdi::Bitmap& source_;
  std::span<const std::uint8_t> text_;
  std::span<const std::uint8_t> shadow_;
  int stride_;
  double intensity_;
  int shadowColor_[3];
};

}  // namespace

namespace {

// The image data: every row filtered with Up (each byte less the byte above it; the first row
// has a row of zeros above), which is both faster and smaller here than a filter chosen per row,
// and deflated at level 6 with a shorter match search (below). A large picture is cut into bands
// of rows deflated on the pool, each as raw deflate data primed with the 32 KiB before it and
// ended by a full flush, and joined into one zlib stream with the checksums combined, as
// parallel compressors do. `row(r, out)` writes picture row r (counted from the top) as
// `rowBytes` bytes; it is called from any thread.
//
// The search stops after 32 candidates instead of level 6's 128: on effect pictures (large even
// areas, gradients, soft shadows; photos as textures) that deflates in 0.64 to 0.85 of the time
// for 0.6 to 7.6 % more bytes, where levels 3 and 4 cost up to 43 % and 20 % more bytes.
constexpr int kLevel = 6;
constexpr int kGoodLength = 8, kMaxLazy = 16, kNiceLength = 128, kMaxChain = 32;
// A row equal to the one above filters to zeros, which run-length matching deflates as small as
// the full search does, in a quarter of its time (a band of such rows: 1.2 KiB in 1.1 ms against
// 1.3 KiB in 4.2 ms). From the 16th such row in a row on, the stream matches runs only, and it
// takes up the full search again at the first row that differs; each switch ends a deflate block.
constexpr int kRunRows = 16;

Bytes DeflateRows(int height, std::size_t rowBytes, const std::function<void(int, std::uint8_t*)>& row) {
  const std::size_t lineBytes = rowBytes + 1;
  // Bands of about 1 MiB of data keep the cost of priming and flushing small, and the file's
  // bytes do not depend on the thread count.
  const std::ptrdiff_t bandRows =
      std::max<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>((std::size_t{1} << 20) / lineBytes));
  const int bands = static_cast<int>((height + bandRows - 1) / bandRows);
  struct Band {
    Bytes data;
    uLong adler = 1;
    std::size_t length = 0;
    bool failed = false;
  };
  std::vector<Band> out(static_cast<std::size_t>(bands));
  ParallelFor(bands, 1, [&](std::ptrdiff_t b0, std::ptrdiff_t b1) {
    std::vector<std::uint8_t> previous(rowBytes), current(rowBytes), line(lineBytes);
    // Row r filtered into `line`, with `previous` holding row r - 1 (zeros for the first).
    auto filtered = [&](int r) {
      row(r, current.data());
      const std::uint8_t* __restrict now = current.data();
      const std::uint8_t* __restrict before = previous.data();
      std::uint8_t* __restrict out = line.data() + 1;
      line[0] = 2;  // Up
      for (std::size_t i = 0, n = rowBytes; i < n; ++i) out[i] = static_cast<std::uint8_t>(now[i] - before[i]);
      std::swap(previous, current);
    };
    // One stream and one output buffer serve all bands this thread takes: a stream is reset
    // rather than set up afresh, and the output is written into memory nobody clears first.
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      for (std::ptrdiff_t b = b0; b < b1; ++b) out[static_cast<std::size_t>(b)].failed = true;
      return;
    }
    // Room for every block a switch of matching may end, too.
    const std::size_t capacity = deflateBound(&z, static_cast<uLong>(lineBytes * bandRows)) + 64 + 8 * bandRows;
    const auto scratch = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    for (std::ptrdiff_t b = b0; b < b1; ++b) {
      Band& band = out[static_cast<std::size_t>(b)];
      const int first = static_cast<int>(b * bandRows),
                last = static_cast<int>(std::min<std::ptrdiff_t>(height, first + bandRows));
      deflateReset(&z);  // which takes the level's own search parameters again, but not its strategy
      int strategy = Z_DEFAULT_STRATEGY, sameRows = 0;
      deflateParams(&z, kLevel, strategy);
      deflateTune(&z, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
      std::fill(previous.begin(), previous.end(), 0);
      if (first > 0) {
        // The window the stream would have had: the filtered rows just before the band.
        const int primed = static_cast<int>(std::min<std::size_t>(first, (32768 + lineBytes - 1) / lineBytes + 1));
        std::vector<std::uint8_t> window;
        if (first - primed > 0) row(first - primed - 1, previous.data());
        for (int r = first - primed; r < first; ++r) {
          filtered(r);
          window.insert(window.end(), line.begin(), line.end());
        }
        const std::size_t keep = std::min<std::size_t>(window.size(), 32768);
        deflateSetDictionary(&z, window.data() + window.size() - keep, static_cast<uInt>(keep));
      }
      z.next_out = scratch.get();
      z.avail_out = static_cast<uInt>(capacity);
      for (int r = first; r < last && !band.failed; ++r) {
        filtered(r);
        std::uint8_t any = 0;  // a byte, so that the test vectorises without widening
        for (std::size_t i = 1; i < lineBytes; ++i) any |= line[i];
        sameRows = any == 0 ? sameRows + 1 : 0;
        const int wanted = sameRows >= kRunRows ? Z_RLE : sameRows == 0 ? Z_DEFAULT_STRATEGY : strategy;
        if (wanted != strategy && deflateParams(&z, kLevel, wanted) != Z_OK) band.failed = true;
        strategy = wanted;
        band.adler = adler32(band.adler, line.data(), static_cast<uInt>(lineBytes));
        z.next_in = line.data();
        z.avail_in = static_cast<uInt>(lineBytes);
        const int flush = r + 1 < last ? Z_NO_FLUSH : (last == height ? Z_FINISH : Z_FULL_FLUSH);
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR || z.avail_in != 0 || (flush == Z_FINISH && result != Z_STREAM_END))
          band.failed = true;
      }
      band.data.assign(scratch.get(), scratch.get() + z.total_out);  // only the deflated bytes wait for the join
      band.length = lineBytes * static_cast<std::size_t>(last - first);
    }
    deflateEnd(&z);
  });
  Bytes stream = {0x78, 0x9C};  // deflate, 32 KiB window, default level
  uLong adler = 1;
  for (const Band& band : out) {
    if (band.failed) throw Error("Error Writing PNG File!");
    stream.insert(stream.end(), band.data.begin(), band.data.end());
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
  }
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<std::uint8_t>(adler >> shift));
  return stream;
}

}  // namespace

Bytes EncodePng(const gdi::Bitmap& sourceIn, int mode, gdi::ColorRef color, const PngEffectMasks* masks) {
  if (mode != kPngOpaque && mode != kPngEffectAlpha && mode != kPngTransparentColor)
    throw Error("Unknown PNG export mode " + std::to_string(mode));
  if (sourceIn.Empty()) throw Error("Error Writing PNG File!");
  gdi::Bitmap converted;
  const gdi::Bitmap* source = &sourceIn;
  if (sourceIn.Format() != gdi::PixelFormat::Bgr24) {
    converted = sourceIn.Converted(gdi::PixelFormat::Bgr24);
    source = &converted;
  }
  if (mode == kPngEffectAlpha && (!masks || masks->DistanceMap.empty())) mode = kPngTransparentColor;
  const int width = source->Width(), height = source->Height();
  const int channels = mode == kPngOpaque ? 3 : 4;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::optional<EffectAlpha> effect;
  if (mode == kPngEffectAlpha) effect.emplace(*source, *masks);
  const int tr = gdi::RValue(color), tg = gdi::GValue(color), tb = gdi::BValue(color);
  // Rows are read straight from the picture (bottom-up, blue first) as the filter needs them,
  // one loop for each mode so that none tests the mode per pixel.
  const Bytes idat = DeflateRows(height, rowBytes, [&](int y, std::uint8_t* __restrict dst) {
    const int r = height - 1 - y;
    const std::uint8_t* __restrict src = source->Row(r);
    if (effect) {
      for (int x = 0; x < width; ++x) effect->Pixel(x, r, dst + 4 * x);
    } else if (channels == 4) {
      for (int x = 0; x < width; ++x, dst += 4, src += 3) {
        dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
        dst[3] = (src[2] == tr && src[1] == tg && src[0] == tb) ? 0 : 255;
      }
    } else {
      for (int x = 0; x < width; ++x, dst += 3, src += 3) dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
    }
  });
  Bytes bytes;
  bytes.reserve(idat.size() + 256);
  PngOutput output{&bytes, false};
  PngWriteJob job{static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                  channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, &idat, &output};
  if (!RunPngWrite(&job)) throw Error("Error Writing PNG File!");
  return bytes;
}

void WritePng(const std::string& file, const gdi::Bitmap& source, int mode, gdi::ColorRef color,
              const PngEffectMasks* masks) {
  Bytes bytes = EncodePng(source, mode, color, masks);
  std::optional<AtomicFile> out;
  try {
    out.emplace(file);
  } catch (const Error&) {
    throw Error("Error Opening File " + file + "!");
  }
  try {
    out->Write(bytes.data(), bytes.size());
    out->Commit();
  } catch (const Error&) {
    throw Error("Error Writing PNG File!");
  }
}

void WritePngFromPicture(const std::string& file, const gdi::Bitmap& picture, std::optional<gdi::ColorRef> color) {
  if (color)
    WritePng(file, picture, kPngTransparentColor, *color);
  else
    WritePng(file, picture, kPngOpaque);
}

namespace {

// libpng allocates an ancillary chunk's stated length before it reads the chunk, so a few
// hundred bytes claiming a text chunk of a gigabyte would have it allocated. A chunk that
// claims more than the file has left cannot be read anyway: such a file is refused first.
bool ChunksFitTheData(ByteView data) {
  for (std::size_t at = 8; at + 12 <= data.size();) {
    const std::uint32_t length = static_cast<std::uint32_t>(data[at]) << 24 | data[at + 1] << 16 |
                                 data[at + 2] << 8 | data[at + 3];
    if (length > data.size() - at - 12) return false;
    if (std::memcmp(data.data() + at + 4, "IEND", 4) == 0) break;
    at += 12 + static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace

PngPixels DecodePng(ByteView data) {
  const Error failure("Error Reading File!");
  PngReadJob job{};
  job.input = PngInput{data.data(), data.size(), 0};
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0 || !ChunksFitTheData(data)) throw failure;
  if (!RunPngReadHeader(&job)) throw failure;
  // Deflate packs at most about 1032 bytes into one, so a small file claiming a huge
  // picture is refused before anything is allocated for it.
  double rawBytes = static_cast<double>(job.rowBytes + 1) * job.height;
  if (!PictureSizeAcceptable(job.width, job.height) || (job.channels != 3 && job.channels != 4) ||
      job.rowBytes != static_cast<std::size_t>(job.width) * job.channels ||
      rawBytes > 1040.0 * static_cast<double>(data.size()) + 65536) {
    DestroyRead(&job);
    throw failure;
  }
  PngPixels out;
  std::vector<png_bytep> rows;
  try {
    out.Data.resize(job.rowBytes * job.height);
    rows.resize(job.height);
  } catch (...) {
    DestroyRead(&job);
    throw;
  }
  for (png_uint_32 y = 0; y < job.height; ++y) rows[y] = out.Data.data() + y * job.rowBytes;
  if (!RunPngReadRows(&job, rows.data())) throw failure;
  out.Width = static_cast<int>(job.width);
  out.Height = static_cast<int>(job.height);
  out.Channels = job.channels;
  return out;
}

void DecodePngIntoBitmap(ByteView data, gdi::Bitmap& bitmap) {
  PngPixels png = DecodePng(data);
  if (bitmap.Format() != gdi::PixelFormat::Bgr24) bitmap = bitmap.Converted(gdi::PixelFormat::Bgr24);
  bitmap.Resize(png.Width, png.Height);
  for (int y = 0; y < png.Height; ++y) {
    const std::uint8_t* src = png.Pixel(0, y);
    std::uint8_t* dst = bitmap.ScanLine(y);
    for (int x = 0; x < png.Width; ++x, src += png.Channels, dst += 3) {
      int a = png.Channels == 4 ? src[3] : 255;
      if (a == 255) {
        dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
      } else if (a != 0) {
        int t = 255 - a;  // transparency, 255 keeps what the bitmap held
        for (int i = 0; i < 3; ++i) dst[i] = static_cast<std::uint8_t>((t * dst[i] + a * src[2 - i]) / 255);
      }
    }
  }
}

void ReadPngIntoBitmap(const std::string& file, gdi::Bitmap& bitmap) {
  Bytes bytes;
  if (!LoadFileBytes(file, bytes)) throw Error("Error Opening File " + file + "!");
  DecodePngIntoBitmap(bytes, bitmap);
}

}  // namespace lwhirl::codecs
