/*
 * Carries one command line through to a written file. The parsed options choose the output type by
 * file extension, an effect is set up from defaults or a document, the options are laid onto it,
 * and the result is rendered into a bitmap and exported. The same TVuzuDO object passes through
 * all these stages, and later ones rely on what earlier ones wrote into it. CliHost stands by for
 * messages from the engine and keeps the latest error box, so that a failing render can give it as
 * the reason. The stage in which an error surfaces decides the exit code.
 */
#include "cli/render_app.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/text_case.h"
#include "cli/render_checks.h"
#include "cli/render_colors.h"
#include "cli/render_options.h"
#include "cli/render_styles.h"
#include "codecs/metafile_player.h"
#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "files/picture_export.h"
#include "files/temporary_files.h"
#include "gdi/canvas.h"
#include "gdi/font_system.h"
#include "styles/style_session.h"
#include "tools/host.h"
#include "tools/parallel.h"
#include "whirllib/resource_library.h"

namespace lwhirl::cli {

namespace {

enum class OutputType { Png, Jpeg, Bmp, Tiff, Emf, Wmf, Document };

// A name without an extension ends in the error, and so does a bare ".png", because the filesystem
// library takes a leading dot as part of the name and reports an empty extension.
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

// The article belongs to the text because the caller continues it as a sentence: "a JPEG holds no
// transparency".
const char* TypeName(OutputType type) {
  switch (type) {
    case OutputType::Png: return "PNG";
    case OutputType::Jpeg: return "a JPEG";
    case OutputType::Bmp: return "a BMP";
    case OutputType::Tiff: return "a TIFF";
    case OutputType::Emf:
    case OutputType::Wmf: return "a metafile";
    case OutputType::Document: return "an effect document";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "";
}

// The engine's message texts break lines with CR (message boxes); a terminal gets one line.
std::string OneLine(const std::string& text) {
  std::string line;
  std::size_t start = 0;
  // A start equal to the size is still valid for substr and gives an empty piece, which is dropped
  // below. So "One\r\n Two" yields the pieces "One", "" and "Two" and becomes "One Two".
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    // For a piece of blanks the search returns npos, so this erases all of it; the next line then
    // erases from npos + 1, which is 0, and that is harmless on an empty string.
    piece.erase(0, piece.find_first_not_of(' '));
    piece.erase(piece.find_last_not_of(' ') + 1);
    if (!piece.empty()) (line.empty() ? line : line += ' ') += piece;
    start = end + 1;
  }
  return line;
}

// The engine's messages on a command line. Information boxes become warnings at once; an
// error box is held, to be the reason of the failure that follows it, or a warning when the
// run goes on. Questions take the positive answer; a short read is not retried.
class CliHost : public Host {
 public:
  // The host registers itself for the whole program and its destructor sets the registration back
  // to null, so a second CliHost must not overlap this one.
  CliHost(std::ostream& err, bool altForm) : err_(err), altForm_(altForm) { SetHost(this); }
  ~CliHost() override { SetHost(nullptr); }

  MessageResult ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    // Answered before the text is looked at, so a retry box prints nothing and leaves nothing
    // held.
    if (buttons == MessageButtons::RetryCancel) return MessageResult::Cancel;
    std::string line = OneLine(text);
    // The information box shows ">text< number"; the number is for the developer.
    if (caption == "si" && line.size() > 1 && line.front() == '>') {
      // The last "< " is taken, so an earlier one inside the text survives. In ">Too long< 12" it
      // stands at 9, and substr(1, 8) leaves "Too long".
      std::size_t close = line.rfind("< ");
      if (close != std::string::npos) line = line.substr(1, close - 1);
    }
    if (icon == MessageIcon::Error) {
      // An error still held from before did not end the run, so it goes out as a warning before
      // the new one takes its place; otherwise it would be lost.
      Flush();
      held_ = line;
    } else {
      Warn(line);
    }
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageResult::Yes
                                                                                      : MessageResult::Ok;
  }
  // The --alt-form option is reported as a key held down for the whole run; the other two flags
  // stay off.
  KeyState Keys() override { return {altForm_, false, false}; }

  void Warn(const std::string& line) { err_ << "lwhirl-render: warning: " << line << "\n"; }
  // The held error, now the reason of a failure.
  std::string TakeHeld() { return std::exchange(held_, {}); }
  // TakeHeld empties the field, so a second Flush prints nothing.
  void Flush() {
    if (!held_.empty()) Warn(TakeHeld());
  }

 private:
  std::ostream& err_;
  bool altForm_;
  // Empty means that no error is held.
  std::string held_;
};

// Gives the number ExportBmp expects as its option; a depth other than 32, 16 or 8 gets 1.
int BmpSubtype(int bits) {
  switch (bits) {
    case 32: return 0;
    case 16: return 2;
    case 8: return 3;
    default: return 1;
  }
}

// True for an empty text as well. The cast matters where char is signed: the accented letters of
// Windows-1252 lie above 127, would be negative, and would count as blank.
bool NothingToDraw(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Returns null for an unknown name. The table is built once and not changed afterwards, so the
// returned pointers stay valid.
const ParameterInfo* FindParameter(const std::string& name) {
  static const std::vector<ParameterInfo> parameters = ListParameters();
  for (const ParameterInfo& p : parameters)
    if (EqualsNoCase(p.name, name)) return &p;
  return nullptr;
}

// Colour fields take every colour form; the engine's table reads numbers. A frame kind brings
// the FrameIsFrame it is drawn with, as choosing it on the frame page does.
void Apply(TVuzuDO& e, const std::string& name, const std::string& value) {
  const ParameterInfo* p = FindParameter(name);
  // A colour goes on as a decimal number: "#FF0000" is red in the low byte, so "255" is written.
  // With an unknown name p is null and the value is passed on as typed.
  SetParameter(e, name, p && p->isColor ? std::to_string(ParseColor(value)) : value);
  // The kind is read back from the effect after it was set. Because settings are applied in order,
  // a FrameIsFrame given after FrameStyle stands, while one given before it is overwritten here.
  if (EqualsNoCase(name, "FrameStyle")) e.Frame.FrameIsFrame = e.Frame.FrameStyle >= 14 && e.Frame.FrameStyle <= 17 ? 0 : 1;
}

void Export(TVuzuDO& e, gdi::Canvas& canvas, const RenderOptions& o, OutputType type) {
  ExportOptions options;
  options.jpegQuality = o.jpegQuality;
  switch (type) {
    case OutputType::Png:
      // The word "background" has to be tested first, because any other value is parsed as a
      // colour. Without --transparent the options keep their default.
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
      // The document is saved with the rendered picture beside the effect, which is why saving
      // waits for the render like the other types.
      SaveEffectDocument(e, o.output, canvas.Target());
      break;
  }
}

// The options onto the loaded effect, in the order the manual gives: the size (scaling a
// document), the text, the style and presets, the font, the textures, each --set, each
// --guide, the shape.
// Errors are bad arguments.
void ApplyOptions(TVuzuDO& e, styles::StyleSession* session, const RenderOptions& o, CliHost& host,
                  ImageSize documentSize, int width, int height) {
  if (o.document.empty()) {
    // The handles have no document to come from, so they are placed by the picture size: 640 x 240
    // puts the centre at 320,120 and the rotation handle at 320,30.
    e.CenterHandle = {width / 2, height / 2};
    e.RotateHandle = {width / 2, height / 8};
    if (o.keepLayout) host.Warn("--keep-layout keeps a document's layout; there is no document");
  } else {
    // The rectangle has the document's own size while the guides are rescaled from it, and gets
    // the final size afterwards. With --keep-layout the guides stay as loaded and just the
    // rectangle changes.
    e.ImageRect = {0, 0, documentSize.width, documentSize.height};
    if (o.keepLayout && !o.sizeGiven) host.Warn("--keep-layout matters only with --size");
    if (!o.keepLayout && (width != documentSize.width || height != documentSize.height))
      e.RescaleGuides(documentSize.width, documentSize.height, width, height, false, false, true);
  }
  e.ImageRect = {0, 0, width, height};
  if (o.text) e.SetText(*o.text);
  if (session) ApplyStyleOptions(*session, o);
  if (!o.random && o.vary.find('0') != std::string::npos) host.Warn("--vary matters only with --random");
  if (o.font) e.LogFont.SetFaceName(*o.font);
  for (const auto& [index, name] : o.textures) {
    TSurface& surface = e.Surface(index);
    // The picture is loaded into a local first, so the surface is still untouched when the error
    // is thrown.
    gdi::Bitmap picture;
    whirllib::LoadListPicture(name, picture);
    if (picture.Empty()) throw Error("The texture \"" + name + "\" is not there: the resource library is missing");
    surface.Kind = 0;
    // The surface is always given 24-bit pixels; a picture that has them already is moved instead
    // of converted.
    surface.Texture = picture.Format() == gdi::PixelFormat::Bgr24 ? std::move(picture)
                                                                   : picture.Converted(gdi::PixelFormat::Bgr24);
    surface.TextureName = name;
  }
  std::vector<std::string> namesSet;
  for (const auto& [name, value] : o.settings) {
    Apply(e, name, value);
    namesSet.push_back(name);
  }
  // Lines not given keep their automatic place, so a single bent line bends the text.
  if (!o.guides.empty() && e.GuidesAutomatic()) {
    // This bitmap serves for measuring alone and is dropped after the path has been built.
    gdi::Bitmap scratch(e.ImageWidth(), e.ImageHeight());
    gdi::Canvas measure(scratch);
    e.BuildTextPath(measure, true);
  }
  for (const auto& [guide, points] : o.guides) {
    // A given line replaces all points of the old one, and joining then moves the ends of its
    // neighbours. If two given neighbours disagree about their corner, the one handled later
    // decides.
    e.GuidePoints[guide] = points;
    e.JoinGuides(guide);
  }
  if (!o.shape.empty()) {
    if (!std::filesystem::is_regular_file(o.shape)) throw Error("The shape \"" + o.shape + "\" does not exist");
    e.WmfFileName = o.shape;
    // A mode other than 0 makes RenderAndExport skip the text and font checks and take the size
    // from the metafile.
    e.WmfMode = 2;
  }
  // Checked after all options are in, so two settings that need each other may come in either
  // order, and a piece supplied by a document, style or texture counts too.
  for (const std::string& warning : IneffectiveSettings(e, namesSet)) host.Warn(warning);
}

// The render and the export; an effect that has nothing to draw is an error, not a blank picture.
void RenderAndExport(TVuzuDO& e, const RenderOptions& o, OutputType type, CliHost& host, int width, int height) {
  if (e.WmfMode == 0) {
    if (NothingToDraw(e.Text)) throw Error("The text is empty, so there is nothing to draw: give one with --text");
    auto font = gdi::FontSystem::Instance().CreateFont(e.LogFont);
    if (font->IsSubstitute())
      host.Warn("font \"" + Cp1252ToUtf8(font->RequestedName()) + "\" not found, using " +
                Cp1252ToUtf8(font->FaceName()));
  } else {
    // A shape has no text to measure, so its own size stands in for the text's width and height.
    gdi::Extent size = codecs::Metafile::Load(e.WmfFileName).Size();
    e.TextWidth = size.cx;
    e.TextHeight = size.cy;
  }
  if (std::string problem = e.GuideLinesProblem(); !problem.empty())
    throw Error("The guide lines cannot hold the text: " + problem);
  // Written just before the render, so --quality overrides whatever a document or a --set put
  // here.
  e.SmoothFont = o.quality == Quality::Smooth ? 1 : 0;
  gdi::Bitmap picture(width, height);
  gdi::Canvas canvas(picture);
  if (!e.RecalcAndRender(canvas, o.quality == Quality::Draft)) {
    // Taking the held message, not just reading it, keeps the Flush in RunRender from printing it
    // a second time as a warning.
    std::string reason = host.TakeHeld();
    throw Error(reason.empty() ? "The text cannot be placed between these guide lines" : reason);
  }
  Export(e, canvas, o, type);
}

}  // namespace

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto fail = [&err](int code, const std::string& message) {
    err << "lwhirl-render: " << message << "\n";
    return code;
  };
  RenderOptions o;
  OutputType type = OutputType::Png;
  try {
    o = ParseRenderOptions(args);
    // A report needs neither an output file nor an effect, so it ends the run before either is
    // looked at.
    if (o.report) {
      o.report(out);
      return 0;
    }
    type = OutputTypeOf(o.output);
    if (o.transparent && type != OutputType::Png)
      throw Error(std::string("--transparent needs a .png output: ") + TypeName(type) + " holds no transparency");
    if (o.threads > 0) SetThreadCount(o.threads);
  } catch (const Error& error) {
    return fail(2, OneLine(error.what()));
  }

  // Declared before the effect, so it is destroyed after it: the cleanup runs first, then the
  // effect goes, then the host.
  CliHost host(err, o.altForm);
  TVuzuDO e({0, 0, o.width, o.height});
  // Whatever the render leaves in the temporary folder goes with it, however it ends.
  struct Cleanup {
    TVuzuDO& e;
    ~Cleanup() { RemoveTemporaryFiles(e); }
  } cleanup{e};

  // Starts as the size from the options, and the loader replaces it. Without a document the two
  // sizes are therefore equal and nothing is scaled.
  ImageSize documentSize{o.width, o.height};
  try {
    if (!o.document.empty()) LoadEffectDocument(e, o.document, documentSize);
  } catch (const Error& error) {
    return fail(1, OneLine(error.what()));
  } catch (const Abort&) {
    // Abort carries no text for the user and does not derive from Error, so it needs its own
    // handler and its own message.
    return fail(1, "\"" + o.document + "\" ends early: it is cut short or damaged");
  }
  const int width = o.sizeGiven ? o.width : documentSize.width;
  const int height = o.sizeGiven ? o.height : documentSize.height;
  std::optional<styles::StyleSession> session;
  try {
    // The random branch further down dereferences this session, so UsesStyles must be true
    // whenever --random is given.
    if (UsesStyles(o)) session.emplace(e, styles::LibraryContent());
    ApplyOptions(e, session ? &*session : nullptr, o, host, documentSize, width, height);
  } catch (const Error& error) {
    return fail(2, OneLine(error.what()));
  }
  try {
    // A style may have evened the picture's height (the button frame needs a middle row).
    auto output = [&] { RenderAndExport(e, o, type, host, e.ImageWidth(), e.ImageHeight()); };
    if (o.random)
      out << "random seed " << MakeVariation(*session, o, output) << "\n";
    else
      output();
  } catch (const Error& error) {
    // A held error that was not used as the reason still appears, as a warning ahead of the
    // failure line.
    host.Flush();
    return fail(1, OneLine(error.what()));
  }
  host.Flush();
  return 0;
}

}  // namespace lwhirl::cli
