/*
 * Follows one JPEG preview through its life: construction writes an uncompressed reference bitmap,
 * Preview encodes to the target file, Cancel deletes that file and destruction removes the
 * reference. The sizes in the text are read from the files on disk, so they must agree with what
 * was really written.
 */
#include "files/jpeg_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../codecs/codec_fixtures.h"
#include "codecs/jpeg_codec.h"
#include "tools/utils.h"

using namespace lwhirl;

TEST(JpegPreview, TheSizeShownIsTheFileWritten) {
  codec_test::TempDir dir;
  const std::string target = dir / "effect.jpg";
  const gdi::Bitmap picture = codec_test::MakeGradient(300, 200);
  std::string reference;
  std::string bitmapLine;
  {
    JpegPreview preview(picture, target);
    reference = preview.Reference();
    // A 54 byte header, then 200 rows of 300 * 3 = 900 bytes. As 900 is a multiple of four, the
    // rows need no padding; the total of 180054 bytes shows as 175 KB, rounded down.
    EXPECT_EQ(FileSizeOf(reference), 54 + 300 * 3 * 200);
    for (int quality : {80, 0, 100, 35}) {
      SCOPED_TRACE(quality);
      ASSERT_TRUE(preview.Preview(quality));
      const std::int64_t size = FileSizeOf(target);
      EXPECT_EQ(codec_test::ReadBytes(target), codecs::EncodeJpeg(picture, quality));
      const std::string text = preview.ValueText();
      EXPECT_EQ(text.substr(0, text.find('\r')), std::to_string(quality) + " %");
      EXPECT_EQ(text.substr(text.find('\r') + 1, text.rfind('\r') - text.find('\r') - 1),
                std::to_string(size / 1024) + " KB");
      // The bitmap's line stays the same whatever the quality.
      if (bitmapLine.empty()) bitmapLine = text.substr(text.rfind('\r'));
      EXPECT_EQ(text.substr(text.rfind('\r')), bitmapLine);
      EXPECT_EQ(preview.Decoded().Width(), 300);
    }
    // A request while a preview is being made is dropped.
    JpegPreview::PreviewBusy = true;
    EXPECT_FALSE(preview.Preview(50));
    JpegPreview::PreviewBusy = false;
    EXPECT_EQ(preview.Quality(), 35);
    preview.Cancel();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(preview.ValueText(), "35 %\r0 KB\r175 KB");  // a missing file counts 0
  }
  EXPECT_FALSE(std::filesystem::exists(reference));
}
