#include "codecs/jpeg_codec.h"

#include <stdio.h>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/error.h"
#include "tools/atomic_file.h"

namespace lwhirl::codecs {

namespace {

// libjpeg's default error handler exits the process. Ours jumps back to the setjmp of the
// C-style function that made the library call; no C++ object with a destructor lives in
// those functions, and the caller turns the flag into an exception.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool endedEarly;
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  // The data ran out (the file ends, or a marker comes before the picture's last block): the
  // library would make up the rest, a picture the file does not hold.
  if (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER) errors->endedEarly = true;
  ++cinfo->err->num_warnings;
}

void InitErrors(JpegErrors* errors) {
  jpeg_std_error(&errors->manager);
  errors->manager.error_exit = JpegErrorExit;
  errors->manager.emit_message = JpegEmitMessage;
  errors->message[0] = 0;
  errors->endedEarly = false;
}

struct JpegDecodeJob {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  const unsigned char* data;
  unsigned long size;
  bool created;
  int width;
  int height;
  bool cmyk;
  bool adobe;
  long long blocks;  // 8 x 8 blocks of the largest component
  bool arithmetic;
};

bool RunJpegReadHeader(JpegDecodeJob* job) {
  InitErrors(&job->errors);
  job->cinfo.err = &job->errors.manager;
  if (setjmp(job->errors.jump)) {
    if (job->created) jpeg_destroy_decompress(&job->cinfo);
    job->created = false;
    return false;
  }
  jpeg_create_decompress(&job->cinfo);
  job->created = true;
  jpeg_mem_src(&job->cinfo, job->data, job->size);
  jpeg_read_header(&job->cinfo, TRUE);
  J_COLOR_SPACE space = job->cinfo.jpeg_color_space;
  job->cmyk = space == JCS_CMYK || space == JCS_YCCK;
  job->adobe = job->cinfo.saw_Adobe_marker;
  job->cinfo.out_color_space = job->cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_calc_output_dimensions(&job->cinfo);
  job->width = static_cast<int>(job->cinfo.output_width);
  job->height = static_cast<int>(job->cinfo.output_height);
  job->arithmetic = job->cinfo.arith_code;
  job->blocks = 0;
  for (int i = 0; i < job->cinfo.num_components; ++i) {
    const jpeg_component_info& c = job->cinfo.comp_info[i];
    job->blocks = std::max(job->blocks, static_cast<long long>(c.width_in_blocks) * c.height_in_blocks);
  }
  return true;
}

// Rows are filled top to bottom; `rows` has one pointer per output row.
bool RunJpegReadRows(JpegDecodeJob* job, JSAMPROW* rows) {
  if (setjmp(job->errors.jump)) {
    jpeg_destroy_decompress(&job->cinfo);
    job->created = false;
    return false;
  }
  jpeg_start_decompress(&job->cinfo);
  while (job->cinfo.output_scanline < job->cinfo.output_height) {
    JDIMENSION line = job->cinfo.output_scanline;
    if (jpeg_read_scanlines(&job->cinfo, rows + line, job->cinfo.output_height - line) == 0) break;
  }
  jpeg_finish_decompress(&job->cinfo);
  jpeg_destroy_decompress(&job->cinfo);
  job->created = false;
  return true;
}

void DestroyDecode(JpegDecodeJob* job) {
  if (job->created) jpeg_destroy_decompress(&job->cinfo);
  job->created = false;
}

struct JpegEncodeJob {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  JSAMPROW* rows;
  int width;
  int height;
  int quality;
  unsigned char* buffer;
  unsigned long size;
};

bool RunJpegEncode(JpegEncodeJob* job) {
  InitErrors(&job->errors);
  job->cinfo.err = &job->errors.manager;
  if (setjmp(job->errors.jump)) {
    jpeg_destroy_compress(&job->cinfo);
    return false;
  }
  jpeg_create_compress(&job->cinfo);
  jpeg_mem_dest(&job->cinfo, &job->buffer, &job->size);
  job->cinfo.image_width = static_cast<JDIMENSION>(job->width);
  job->cinfo.image_height = static_cast<JDIMENSION>(job->height);
  job->cinfo.input_components = 3;
  job->cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&job->cinfo);
  jpeg_set_quality(&job->cinfo, job->quality, TRUE);
  // High qualities keep the colour at full resolution (4:4:4): with the chroma halved, thin
  // coloured edges stay blurred however many bits the quality spends.
  if (job->quality >= 90) {
    job->cinfo.comp_info[0].h_samp_factor = 1;
    job->cinfo.comp_info[0].v_samp_factor = 1;
  }
  jpeg_start_compress(&job->cinfo, TRUE);
  while (job->cinfo.next_scanline < job->cinfo.image_height)
    jpeg_write_scanlines(&job->cinfo, job->rows + job->cinfo.next_scanline,
                         job->cinfo.image_height - job->cinfo.next_scanline);
  jpeg_finish_compress(&job->cinfo);
  jpeg_destroy_compress(&job->cinfo);
  return true;
}

[[noreturn]] void ReadFailure(const std::string& reason) { throw Error("Error reading JPEG image: " + reason); }

}  // namespace

gdi::Bitmap DecodeJpeg(ByteView data) {
  if (data.size() < 3 || data[0] != 0xFF || data[1] != 0xD8) ReadFailure("not a JPEG file");
  // The job is large and must not move while libjpeg holds pointers into it.
  auto job = std::make_unique<JpegDecodeJob>();
  std::memset(job.get(), 0, sizeof(JpegDecodeJob));
  job->data = data.data();
  job->size = static_cast<unsigned long>(data.size());
  if (!RunJpegReadHeader(job.get())) ReadFailure(job->errors.message);
  if (!PictureSizeAcceptable(job->width, job->height)) {
    DestroyDecode(job.get());
    ReadFailure("unsupported size " + std::to_string(job->width) + " x " + std::to_string(job->height));
  }
  // Huffman codes take at least one bit per block, so a file shorter than that cannot hold the
  // picture its header claims; it is refused before anything of that size is allocated.
  // (Arithmetic coding can legitimately be that short.)
  if (!job->arithmetic && static_cast<long long>(data.size()) * 8 < job->blocks) {
    DestroyDecode(job.get());
    ReadFailure("the file is truncated");
  }
  gdi::Bitmap out;
  std::vector<std::uint8_t> cmykRows;
  std::vector<JSAMPROW> rows(job->height);
  try {
    out = gdi::Bitmap(job->width, job->height);
    if (job->cmyk) cmykRows.resize(static_cast<std::size_t>(job->width) * 4 * job->height);
  } catch (...) {
    DestroyDecode(job.get());
    throw;
  }
  for (int y = 0; y < job->height; ++y)
    rows[y] = job->cmyk ? cmykRows.data() + static_cast<std::size_t>(y) * job->width * 4 : out.ScanLine(y);
  if (!RunJpegReadRows(job.get(), rows.data())) ReadFailure(job->errors.message);
  if (job->errors.endedEarly) ReadFailure("the file is truncated");
  bool adobe = job->adobe;
  if (job->cmyk) {
    // Adobe's files store CMYK inverted (0 is full ink); others store it plainly.
    for (int y = 0; y < job->height; ++y) {
      const std::uint8_t* src = rows[y];
      std::uint8_t* dst = out.ScanLine(y);
      for (int x = 0; x < job->width; ++x, src += 4, dst += 3) {
        int c = src[0], m = src[1], ye = src[2], k = src[3];
        if (!adobe) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
        dst[2] = static_cast<std::uint8_t>(c * k / 255);
        dst[1] = static_cast<std::uint8_t>(m * k / 255);
        dst[0] = static_cast<std::uint8_t>(ye * k / 255);
      }
    }
  }
  return out;
}

gdi::Bitmap ReadJpeg(const std::string& path) {
  Bytes bytes;
  if (!LoadFileBytes(path, bytes)) throw Error("Cannot open \"" + path + "\"");
  return DecodeJpeg(bytes);
}

Bytes EncodeJpeg(const gdi::Bitmap& pictureIn, int quality) {
  if (pictureIn.Empty()) throw Error("Error writing JPEG image: the picture is empty");
  gdi::Bitmap converted;
  const gdi::Bitmap* picture = &pictureIn;
  if (pictureIn.Format() != gdi::PixelFormat::Bgr24) {
    converted = pictureIn.Converted(gdi::PixelFormat::Bgr24);
    picture = &converted;
  }
  std::vector<JSAMPROW> rows(picture->Height());
  // libjpeg only reads through these rows.
  for (int y = 0; y < picture->Height(); ++y) rows[y] = const_cast<JSAMPROW>(picture->ScanLine(y));
  auto job = std::make_unique<JpegEncodeJob>();
  std::memset(job.get(), 0, sizeof(JpegEncodeJob));
  job->rows = rows.data();
  job->width = picture->Width();
  job->height = picture->Height();
  job->quality = std::clamp(quality, 1, 100);
  bool ok = RunJpegEncode(job.get());
  Bytes out;
  if (ok) out.assign(job->buffer, job->buffer + job->size);
  std::free(job->buffer);
  if (!ok) throw Error(std::string("Error writing JPEG image: ") + job->errors.message);
  return out;
}

void WriteJpeg(const std::string& path, const gdi::Bitmap& picture, int quality) {
  Bytes bytes = EncodeJpeg(picture, quality);
  WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace lwhirl::codecs
