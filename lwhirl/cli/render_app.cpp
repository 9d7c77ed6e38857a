#include "cli/render_app.h"

#include <algorithm>
#include <filesystem>

#include "base/error.h"
#include "base/text_case.h"
#include "cli/render_options.h"
#include "codecs/metafile_player.h"
#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "files/picture_export.h"
#include "gdi/canvas.h"
#include "tools/host.h"
#include "tools/parallel.h"

namespace lwhirl::cli {

namespace {

enum class OutputType { Png, Jpeg, Bmp, Tiff, Emf, Wmf, Document };

OutputType OutputTypeOf(const std::string& file) {
  const std::string ext = LowerCase(std::filesystem::path(file).extension().string());
  if (ext == ".png") return OutputType::Png;
  if (ext == ".jpg" || ext == ".jpeg") return OutputType::Jpeg;
  if (ext == ".bmp") return OutputType::Bmp;
  if (ext == ".tif" || ext == ".tiff") return OutputType::Tiff;
  if (ext == ".emf") return OutputType::Emf;
  if (ext == ".wmf") return OutputType::Wmf;
  if (ext == ".lwh") return OutputType::Document;
  throw Error("Unknown output type \"" + ext + "\": use .png, .jpg, .bmp, .tif, .emf, .wmf or .lwh");
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Holds Shift for the frames' alternative form; everything else as the default host.
struct AltFormHost : Host {
  KeyState Keys() override { return {true, false, false}; }
};

int BmpSubtype(int bits) {
  switch (bits) {
    case 32: return 0;
    case 16: return 2;
    case 8: return 3;
    default: return 1;
  }
}

}  // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RenderOptions o;
  OutputType type = OutputType::Png;
  TVuzuDO e({0, 0, 640, 240});
  try {
    o = ParseRenderOptions(args);
    if (o.help) {
      out << RenderUsage();
      return 0;
    }
    if (o.listParameters) {
      for (const ParameterInfo& p : ListParameters()) out << p.name << " " << p.minimum << ".." << p.maximum << "\n";
      return 0;
    }
    type = OutputTypeOf(o.output);
    if (o.threads > 0) SetThreadCount(o.threads);
  } catch (const Error& error) {
    err << "lwhirl-render: " << OneLine(error.what()) << "\n";
    return 2;
  }

  AltFormHost altForm;
  if (o.altForm) SetHost(&altForm);
  struct HostReset {
    ~HostReset() { SetHost(nullptr); }
  } hostReset;

  int width = o.width, height = o.height;
  try {
    if (!o.document.empty()) {
      ImageSize size{width, height};
      LoadEffectDocument(e, o.document, size);
      if (!o.sizeGiven) {
        width = size.width;
        height = size.height;
      }
    }
  } catch (const Error& error) {
    err << "lwhirl-render: " << OneLine(error.what()) << "\n";
    return 1;
  } catch (const Abort&) {
    err << "lwhirl-render: \"" << o.document << "\" could not be read to its end\n";
    return 1;
  }

  try {
    e.ImageRect = {0, 0, width, height};
    if (o.document.empty()) {
      e.CenterHandle = {width / 2, height / 2};
      e.RotateHandle = {width / 2, height / 8};
    }
    if (o.text) e.Text = *o.text;
    if (o.font) e.LogFont.SetFaceName(*o.font);
    for (const auto& [name, value] : o.settings) SetParameter(e, name, value);
    // Lines not given keep their automatic place, so a single bent line bends the text.
    if (!o.guides.empty() && e.GuidesAutomatic()) {
      gdi::Bitmap scratch(width, height);
      gdi::Canvas measure(scratch);
      e.BuildTextPath(measure, true);
    }
    for (const auto& [guide, points] : o.guides) {
      e.GuidePoints[guide] = points;
      e.JoinGuides(guide);
    }
    if (!o.shape.empty()) {
      if (!std::filesystem::is_regular_file(o.shape)) throw Error("The shape \"" + o.shape + "\" does not exist");
      e.WmfFileName = o.shape;
      e.WmfMode = 2;
    }
  } catch (const Error& error) {
    err << "lwhirl-render: " << OneLine(error.what()) << "\n";
    return 2;
  }

  try {
    if (e.WmfMode != 0) {
      gdi::Extent size = codecs::Metafile::Load(e.WmfFileName).Size();
      e.TextWidth = size.cx;
      e.TextHeight = size.cy;
    }
    const bool draft = o.quality == Quality::Draft;
    e.SmoothFont = o.quality == Quality::Smooth ? 1 : 0;
    gdi::Bitmap picture(width, height);
    gdi::Canvas canvas(picture);
    if (!e.RecalcAndRender(canvas, draft)) throw Error("The text cannot be placed between these guide lines");
    ExportOptions options;
    options.jpegQuality = o.jpegQuality;
    switch (type) {
      case OutputType::Png:
        if (o.transparent && *o.transparent == "background") {
          options.option = 1;
        } else if (o.transparent) {
          options.option = 3;
          options.chosenColor = ParseColor(*o.transparent);
        }
        ExportPicture(e, canvas, o.output, ExportPng, options);
        break;
      case OutputType::Jpeg:
        ExportPicture(e, canvas, o.output, ExportJpeg, options);
        break;
      case OutputType::Bmp:
        options.option = BmpSubtype(o.bmpBits);
        ExportPicture(e, canvas, o.output, ExportBmp, options);
        break;
      case OutputType::Tiff:
        ExportPicture(e, canvas, o.output, ExportTiff, options);
        break;
      case OutputType::Emf:
      case OutputType::Wmf:
        options.option = type == OutputType::Emf ? 1 : 0;
        ExportPicture(e, canvas, o.output, ExportMetafile, options);
        break;
      case OutputType::Document:
        SaveEffectDocument(e, o.output, picture);
        break;
    }
  } catch (const Error& error) {
    err << "lwhirl-render: " << OneLine(error.what()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace lwhirl::cli
