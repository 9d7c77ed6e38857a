/*
 * Writes the picture as a JPEG to the target and decodes it again, so the result shows the real
 * losses. A temporary 24-bit BMP supplies the size to compare with, so ValueText belongs after
 * Preview.
 */
#include "files/jpeg_preview.h"

#include <cstdio>

#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "tools/edit_texts.h"
#include "tools/utils.h"

namespace lwhirl {

bool JpegPreview::PreviewBusy = false;

JpegPreview::JpegPreview(const gdi::Bitmap& picture, std::string target)
    : picture_(picture), target_(std::move(target)), reference_(TempFileName("original.bmp")) {
  codecs::WriteBmp(reference_, picture_, 24);
}

// Only the reference goes here; the target stays unless Cancel removes it.
JpegPreview::~JpegPreview() { std::remove(reference_.c_str()); }

bool JpegPreview::Preview(int quality) {
  if (PreviewBusy) return false;
  // The flag is shared by all objects; the destructor clears it even when encoding throws.
  struct Busy {
    Busy() { PreviewBusy = true; }
    ~Busy() { PreviewBusy = false; }
  } busy;
  std::remove(target_.c_str());
  codecs::WriteJpeg(target_, picture_, quality);
  decoded_ = codecs::ReadJpeg(target_);
  quality_ = quality;
  return true;
}

void JpegPreview::Cancel() { std::remove(target_.c_str()); }

std::string JpegPreview::ValueText() const {
  return texts::Format(texts::kJpegValues, quality_, static_cast<int>(FileSizeOf(target_) / 1024),
                       static_cast<int>(FileSizeOf(reference_) / 1024));
}

}  // namespace lwhirl
