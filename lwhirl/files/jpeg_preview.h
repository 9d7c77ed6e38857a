#pragma once
// The JPEG quality preview: the effect picture encoded at a quality straight into the chosen
// file, decoded again to show its artefacts, with the file's size beside the size of the
// same picture as an uncompressed bitmap.
#include <cstdint>
#include <string>

#include "gdi/bitmap.h"

namespace lwhirl {

class JpegPreview {
 public:
  // Writes the picture as a 24-bit Windows bitmap to a temporary reference file.
  JpegPreview(const gdi::Bitmap& picture, std::string target);
  // Deletes the reference file; the target stays unless cancelled.
  ~JpegPreview();
  JpegPreview(const JpegPreview&) = delete;
  JpegPreview& operator=(const JpegPreview&) = delete;

  // Encodes at the quality (0 counts as 1), replaces the target with it and decodes it for
  // the preview. A request while one runs is dropped (false). Errors propagate.
  bool Preview(int quality);
  // Deletes the target.
  void Cancel();

  const gdi::Bitmap& Decoded() const { return decoded_; }
  // "<quality> %", the target's and the reference's sizes in whole KB, on three lines.
  std::string ValueText() const;
  int Quality() const { return quality_; }
  const std::string& Target() const { return target_; }
  const std::string& Reference() const { return reference_; }

  // Set while a preview is made.
  static bool PreviewBusy;

 private:
  const gdi::Bitmap& picture_;
  std::string target_;
  std::string reference_;
  gdi::Bitmap decoded_;
  int quality_ = 0;
};

}  // namespace lwhirl
