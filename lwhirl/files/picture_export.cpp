#include "files/picture_export.h"

#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/jpeg_codec.h"
#include "codecs/metafile_writer.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"

namespace lwhirl {

namespace {

// One render with the export mode set; the mode and the hand-over name are cleared however
// the render ends.
void RenderRoute(TVuzuDO& e, gdi::Canvas& canvas, const std::string& file, std::uint8_t mode, TColor transparent) {
  struct Reset {
    TVuzuDO& e;
    ~Reset() {
      e.ExportAlpha = 0;
      e.ExportFileName.clear();
    }
  } reset{e};
  e.ExportAlpha = mode;
  e.TransparentColor = transparent;
  e.ExportFileName = file;
  e.Render(canvas, false);
}

bool FrameDrawnIntoTheImage(const TVuzuDO& e) { return e.Frame.FrameStyle == 0 || e.Frame.FrameIsFrame != 0; }

JpegSaver& LentJpegSaver() {
  static JpegSaver saver;
  return saver;
}

}  // namespace

void SetJpegSaver(JpegSaver saver) { LentJpegSaver() = std::move(saver); }

std::string ExportPicture(TVuzuDO& e, gdi::Canvas& canvas, const std::string& file, int type,
                          const ExportOptions& options) {
  const gdi::Bitmap& picture = canvas.Target();
  switch (type) {
    case ExportBmp:
      codecs::ExportBmp(file, picture, options.option);
      return file;
    case ExportJpeg:
      if (LentJpegSaver())
        LentJpegSaver()(picture, file);
      else
        codecs::WriteJpeg(file, picture, options.jpegQuality);
      return file;
    case ExportPng:
      if (options.option == 0) {
        codecs::WritePngFromPicture(file, picture);
      } else if (options.option == 1) {
        RenderRoute(e, canvas, file, 3, gdi::Rgb(0, 0, 0));
        // The coverage pass marked the edges in the distance map; the display needs it clean.
        e.DiscardCaches();
        e.Render(canvas, false);
      } else {
        TColor color = options.option == 2 ? e.Frame.FrameBGColor : options.chosenColor.value_or(e.TransparentColor);
        if (FrameDrawnIntoTheImage(e))
          RenderRoute(e, canvas, file, 5, color);
        else
          codecs::WritePngFromPicture(file, picture, color);
      }
      return file;
    case ExportTiff:
      if (FrameDrawnIntoTheImage(e))
        RenderRoute(e, canvas, file, 1, e.TransparentColor);
      else
        codecs::WriteTiffFromPicture(file, picture);
      return file;
    case ExportMetafile:
      // Undeformed text is drawn without a path; the metafile needs the outline of the
      // letters as they are shown, so it is built for the export.
      if (e.PathPoints.empty() && e.WmfMode == 0 && !(e.BuildTextPath(canvas, false) && e.DeformPath()))
        throw Error("The text has no outline to write");
      return codecs::WriteMetafile(e.PathPoints, e.PathTypes, picture.Width(), picture.Height(), file,
                           options.option != 0 ? codecs::MetafileKind::Enhanced : codecs::MetafileKind::Windows);
    default:
      throw Error("Unknown picture type " + std::to_string(type));
  }
}

}  // namespace lwhirl
