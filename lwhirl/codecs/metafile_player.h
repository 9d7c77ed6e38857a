#pragma once
// Reading and playing metafiles: enhanced metafiles, placeable Windows metafiles and plain
// Windows metafiles, drawn aliased through a gdi::Canvas and stretched into a target
// rectangle (the enhanced frame, the placeable box or the plain file's window mapped onto it).
//
// Loading checks the header only; playback reads every record against its own size and the
// file, skips records it does not know or cannot trust, and stops at the end record or at the
// first record that claims more bytes than are left.
#include <string>

#include "codecs/byte_io.h"
#include "gdi/canvas.h"
#include "gdi/font.h"
#include "gdi/types.h"

namespace lwhirl::codecs {

enum class MetafileFormat { Enhanced, Placeable, Windows };

class Metafile {
 public:
  // Throws lwhirl::Error when the data is not a metafile of one of the three kinds.
  static Metafile FromBytes(Bytes data);
  // As FromBytes; an unreadable file throws lwhirl::Error naming it.
  static Metafile Load(const std::string& path);

  MetafileFormat Format() const { return format_; }
  // The picture's size at 96 pixels per inch: the enhanced frame (hundredths of a millimetre),
  // the placeable box in its units per inch, or a plain file's window extent, else the
  // bounding box of its drawing records, counted as pixels.
  gdi::Extent Size() const { return size_; }

  // Draws the picture with its picture rectangle mapped onto `target` (a negative width or
  // height mirrors). The canvas's state is the same afterwards; an empty picture draws nothing.
  void Play(gdi::Canvas& canvas, const gdi::Rect& target) const;

  // The picture rectangle in the records' own space: for an enhanced metafile the frame in
  // reference-device pixels, for a Windows metafile the logical window that is shown.
  struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
  };
  const Frame& PictureFrame() const { return frame_; }

 private:
  Metafile() = default;
  void ReadEnhancedHeader();
  void ReadWindowsHeader();

  Bytes data_;
  MetafileFormat format_ = MetafileFormat::Enhanced;
  gdi::Extent size_;
  Frame frame_;
  std::size_t firstRecord_ = 0;    // offset of the first record after the header(s)
  double devicePerMm_[2] = {96 / 25.4, 96 / 25.4};  // reference device resolution
};

}  // namespace lwhirl::codecs
