/*
 * Turns the argument list of lwhirl-render into one RenderOptions, driven by a table that keeps an
 * option's spelling, help, completion words and handler together. ParseRenderOptions walks the
 * arguments once, looks each option up in the table and either passes its value to the entry's
 * apply or remembers the entry's report for the caller to run. The handlers here check the form of
 * a value and record it; no picture is read or drawn. A malformed value ends the parse with an
 * Error, so the caller gets a whole result or none. RenderOptionTable exposes the same table, so
 * an edit to an entry reaches every reader of it.
 */
#include "cli/render_options.h"

#include <charconv>

#include "base/cp1252.h"
#include "base/error.h"
#include "cli/render_colors.h"
#include "cli/render_reports.h"
#include "cli/render_styles.h"

namespace lwhirl::cli {

namespace {

// Accepts a decimal number only if it fills the whole text. from_chars skips no blanks and takes
// no plus sign, so "-5" passes while " 5", "+5" and "5x" fail, as does a number too large for long
// long. On failure the caller must not rely on value.
bool ParseInt(const std::string& text, long long& value) {
  if (text.empty()) return false;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, value);
  // Without the test on end, "12abc" would count as 12, since from_chars stops quietly at the
  // first character it cannot use.
  return ec == std::errc() && end == last;
}

// Both bounds are inclusive and the option's name is used only for the message. The range is
// tested in long long before the cast, so the cast keeps the value as long as lo and hi themselves
// fit an int, which holds for the calls in this file.
int IntIn(const std::string& option, const std::string& text, long long lo, long long hi) {
  long long v = 0;
  if (!ParseInt(text, v) || v < lo || v > hi)
    throw Error(option + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
                text + "\"");
  return static_cast<int>(v);
}

// Reads a flat comma list and pairs it up: "0,10,640,10" becomes the points (0,10) and (640,10).
// Coordinates may be negative or lie outside the picture; their relation to the picture's size is
// not checked here.
std::vector<GPoint> ParsePoints(const std::string& option, const std::string& list) {
  std::vector<long long> numbers;
  std::size_t start = 0;
  // The comparison is <= so that the empty item after a trailing comma is still looked at: in
  // "1,2,3,4," start reaches 8, the list's length, and the empty item is refused. An empty list is
  // refused the same way.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long long v = 0;
    // The limit also guarantees that the later narrowing to 32 bits loses nothing.
    if (!ParseInt(item, v) || v < -100000 || v > 100000)
      throw Error(option + ": \"" + item + "\" is not a coordinate");
    numbers.push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Two points need four numbers, and an odd count would leave an x without its y; the loop below
  // reads numbers[i + 1] and depends on this check.
  if (numbers.size() < 4 || numbers.size() % 2 != 0)
    throw Error(option + " needs at least two points as x1,y1,x2,y2,...");
  std::vector<GPoint> points;
  for (std::size_t i = 0; i < numbers.size(); i += 2)
    points.push_back({static_cast<std::int32_t>(numbers[i]), static_cast<std::int32_t>(numbers[i + 1])});
  return points;
}

// Splits at the first x of either case, so "800X600" gives 800 and 600. A second x stays in the
// height part and makes it fail as a number, and an empty side fails likewise.
void ParseSize(RenderOptions& o, const std::string& v) {
  std::size_t x = v.find_first_of("xX");
  if (x == std::string::npos) throw Error("--size takes WIDTHxHEIGHT, not \"" + v + "\"");
  o.width = IntIn("--size", v.substr(0, x), 1, 9999);
  o.height = IntIn("--size", v.substr(x + 1), 1, 9999);
  // Records that the size came from the command line, which the numbers alone cannot show: a user
  // may ask for exactly the default size.
  o.sizeGiven = true;
}

// The words are matched exactly, so "Draft" is refused.
void ParseQuality(RenderOptions& o, const std::string& v) {
  if (v == "draft")
    o.quality = Quality::Draft;
  else if (v == "normal")
    o.quality = Quality::Normal;
  else if (v == "smooth")
    o.quality = Quality::Smooth;
  else
    throw Error("--quality takes draft, normal or smooth, not \"" + v + "\"");
}

// Splits at the first equals sign, so the value may contain more of them or be empty, but the name
// may not be empty. Neither name nor value is looked up here. The pairs are kept in command-line
// order, with repeats, because a later value has to win when they are applied.
void ParseSetting(RenderOptions& o, const std::string& v) {
  std::size_t eq = v.find('=');
  if (eq == std::string::npos || eq == 0) throw Error("--set takes NAME=VALUE, not \"" + v + "\"");
  o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
}

// In "1=640,0,640,240" the part before the equals sign picks guide 1 and the rest gives its two
// points. A missing number, as in "=0,0,5,5", is caught by IntIn.
void ParseGuide(RenderOptions& o, const std::string& v) {
  std::size_t eq = v.find('=');
  if (eq == std::string::npos) throw Error("--guide takes N=x1,y1,x2,y2,...");
  int guide = IntIn("--guide", v.substr(0, eq), 0, 3);
  // The guide's number goes into the option name, so that with several --guide options the message
  // tells which one is wrong.
  o.guides.emplace_back(guide, ParsePoints("--guide " + std::to_string(guide), v.substr(eq + 1)));
}

// Without an equals sign substr takes the whole text as the surface, which does no harm because
// the first test below then refuses it. The name may contain further equals signs, as a file name
// can.
void ParseTexture(RenderOptions& o, const std::string& v) {
  const std::size_t eq = v.find('=');
  const std::string surface = v.substr(0, eq);
  if (eq == std::string::npos || (surface != "text" && surface != "background") || eq + 1 == v.size())
    throw Error("--texture takes text=NAME or background=NAME, not \"" + v + "\"");
  // The surface is stored as a number, 1 for the letters and 0 for the background, and the entries
  // keep their command-line order.
  o.textures.emplace_back(surface == "text" ? 1 : 0, v.substr(eq + 1));
}

// An entry has either apply or report, never both: the parser calls apply whenever report is not
// set, so an entry with neither would call through a null pointer. Leaving out argument makes the
// option a plain switch, and apply then gets an empty string. The designated initializers must
// follow the order in which RenderOption declares its fields.
constexpr RenderOption kOptions[] = {
    {.name = "--output",
     .alias = "-o",
     .argument = "FILE",
     .help = "The picture to write. Its extension gives the type: .png, .jpg or .jpeg, .bmp, .tif or .tiff, .emf "
             "and .wmf (the outlines of the letters as a metafile), or .lwh (an effect document that lwhirl "
             "opens). An existing file is replaced only once the new one is complete.",
     .completion = Completion::Files,
     .completionWords = "png jpg jpeg bmp tif tiff emf wmf lwh",
     .apply = [](RenderOptions& o, const std::string& v) { o.output = v; }},
    {.name = "--text",
     .argument = "TEXT",
     .defaultValue = "Whirl, or the document's text",
     .help = "The text, in UTF-8; it may use every character that Windows-1252 holds. A line break (LF, CR or "
             "CR LF; $'One\\nTwo' in bash) starts a new line.",
     .apply = [](RenderOptions& o, const std::string& v) { o.text = Utf8ToCp1252(v); }},
    {.name = "--style",
     .argument = "N",
     .help = "Starts from built-in style N, 0 to 101, as a click on lwhirl's Style page applies it: its colours, "
             "textures, guide lines, bevel, gradient, shadow, outline, frame, imprint, font and spacing, with "
             "lengths in proportion to the picture's height. The text is the style's name unless --text gives "
             "one. --list-styles names every style. See STYLES AND RANDOM EFFECTS.",
     .completion = Completion::Listed,
     .completionWords = "--list-styles",
     .apply = ParseStyle},
    {.name = "--preset",
     .argument = "KIND=N",
     .help = "Applies preset N of one of the lists of lwhirl's effect pages, as a click on it does: guide (0 to "
             "32), bevel (0 to 19), shadow (0 to 11), outline (0 to 21), frame (0 to 19) or gradient (0 to 14, on "
             "the letters). The option may be repeated, one per kind; the kinds apply in this order, after "
             "--style, whatever their order on the command line. Preset 0 of each list switches its group off.",
     .completion = Completion::Words,
     .completionWords = "guide= bevel= shadow= outline= frame= gradient=",
     .apply = ParsePreset},
    {.name = "--random",
     .argument = "SEED",
     .help = "Varies the effect at random, as lwhirl's effect generator does, after every other option: SEED, 0 "
             "to 2147483646, makes the same variation every time, and new draws a fresh seed. The seed used is "
             "printed as \"random seed N\", so that a variation worth keeping can be made again.",
     .completion = Completion::Words,
     .completionWords = "new",
     .apply = ParseRandom},
    {.name = "--vary",
     .argument = "GROUPS",
     .defaultValue = "all",
     .help = "The groups that --random varies, separated by commas: text-color, text-texture, background-color, "
             "background-texture, dance (letters jumping and tilting), lines (one line of the text per "
             "variation), font, deform, outline, bevel, shadow, frame; or all.",
     .completion = Completion::Words,
     .completionWords = "all text-color text-texture background-color background-texture dance lines font deform "
                        "outline bevel shadow frame",
     .apply = ParseVary},
    {.name = "--font",
     .argument = "FAMILY",
     .defaultValue = "Arial, bold, or the document's font",
     .help = "The font family, as --list-fonts names it: Arial, Times New Roman, Courier New and Symbol are served "
             "by the installed Liberation and URW families. For a family that is not installed a warning names "
             "the one used instead.",
     .completion = Completion::Listed,
     .completionWords = "--list-fonts",
     .apply = [](RenderOptions& o, const std::string& v) {
       // The conversion comes before the length test, so the limit of 31 counts Windows-1252
       // bytes, one per character; an accented letter that takes two bytes in UTF-8 counts once.
       std::string face = Utf8ToCp1252(v);
       if (face.empty() || face.size() > 31) throw Error("--font takes a family name of 1 to 31 characters");
       o.font = face;
     }},
    {.name = "--size",
     .argument = "WxH",
     .defaultValue = "640x240, or the document's size",
     .help = "The picture's width and height in pixels, 1 to 9999 each. A document is scaled to the new size: its "
             "guide lines stretch with the picture, and the sizes of its outline, shadow, frame and bevel follow "
             "the ratio of the widths.",
     .apply = ParseSize},
    {.name = "--keep-layout",
     .help = "With a document and --size: keep the guide lines and effect sizes in pixels, so that a larger "
             "picture gets more background on the right and at the bottom and a smaller one is cut there.",
     .apply = [](RenderOptions& o, const std::string&) { o.keepLayout = true; }},
    {.name = "--quality",
     .argument = "LEVEL",
     .defaultValue = "smooth",
     .help = "draft: the outline of the letters on white, as lwhirl shows it while a drag lasts; normal: the whole "
             "effect with hard edges; smooth: the whole effect with smoothed edges.",
     .completion = Completion::Words,
     .completionWords = "draft normal smooth",
     .apply = ParseQuality},
    {.name = "--set",
     .argument = "NAME=VALUE",
     .help = "Sets one effect parameter; the option may be repeated, and a later value wins. It applies after the "
             "document and --size, before --guide. --list-parameters prints every NAME with its range and default; "
             "see EFFECT PARAMETERS.",
     .completion = Completion::ListedNames,
     .completionWords = "--list-parameters",
     .apply = ParseSetting},
    {.name = "--guide",
     .argument = "N=X1,Y1,X2,Y2,...",
     .help = "Gives guide line N (0 top, 1 right, 2 bottom, 3 left) these points, in pixels of the picture; the "
             "option may be repeated. See GUIDE LINES.",
     .completion = Completion::Words,
     .completionWords = "0= 1= 2= 3=",
     .apply = ParseGuide},
    {.name = "--texture",
     .argument = "SURFACE=NAME",
     .help = "Fills the letters (text=NAME) or the background (background=NAME) with a tiled texture: one of "
             "the resource library's, :JPG_01 to :JPG_60 (make gallery shows them all), or a picture file. "
             "An effect document keeps a library texture as its name and its JPEG.",
     .completion = Completion::Words,
     .completionWords = "text= background=",
     .apply = ParseTexture},
    {.name = "--shape",
     .argument = "FILE",
     .help = "Draws the black parts of an EMF or WMF metafile instead of the text, stretched into the guide lines' "
             "box, with every effect the letters would get.",
     .completion = Completion::Files,
     .completionWords = "emf wmf",
     .apply = [](RenderOptions& o, const std::string& v) { o.shape = v; }},
    {.name = "--alt-form",
     .help = "Draws frame styles 2, 3, 18 and 19 in their alternative form, as holding Shift does in lwhirl.",
     .apply = [](RenderOptions& o, const std::string&) { o.altForm = true; }},
    {.name = "--transparent",
     .argument = "WHAT",
     .help = "PNG only. background: everything but the letters and their shadow becomes transparent, with soft "
             "edges; a colour (see Colours): every pixel of exactly that colour becomes transparent.",
     .completion = Completion::Words,
     .completionWords = "background white black",
     .apply = [](RenderOptions& o, const std::string& v) {
       // The colour that ParseColor returns is dropped and the text itself is kept, so the word
       // background and a colour share one field. The word must skip the call because it is not
       // meant as a colour.
       if (v != "background") ParseColor(v);
       o.transparent = v;
     }},
    {.name = "--jpeg-quality",
     .argument = "Q",
     .defaultValue = "80",
     .help = "The JPEG quality, 0 to 100 (0 counts as 1). From 90 on the colours keep their full resolution "
             "(4:4:4), below it they are halved both ways (4:2:0).",
     .apply = [](RenderOptions& o, const std::string& v) { o.jpegQuality = IntIn("--jpeg-quality", v, 0, 100); }},
    {.name = "--bmp-bits",
     .argument = "N",
     .defaultValue = "24",
     .help = "Bits per pixel of a BMP: 8 (a palette of 256 colours), 16, 24 or 32.",
     .completion = Completion::Words,
     .completionWords = "8 16 24 32",
     .apply = [](RenderOptions& o, const std::string& v) {
       // IntIn handles text that is not a number and values far out of range; the list below then
       // sorts out those in between, such as 12.
       o.bmpBits = IntIn("--bmp-bits", v, 1, 32);
       if (o.bmpBits != 8 && o.bmpBits != 16 && o.bmpBits != 24 && o.bmpBits != 32)
         throw Error("--bmp-bits takes 8, 16, 24 or 32");
     }},
    {.name = "--threads",
     .argument = "N",
     .defaultValue = "all cores",
     .help = "How many threads the render and the PNG writer use, 1 to 256; LWHIRL_THREADS sets the same. "
             "The picture is the same for every count.",
     .apply = [](RenderOptions& o, const std::string& v) { o.threads = IntIn("--threads", v, 1, 256); }},
    {.name = "--list-parameters",
     .help = "Lists every NAME that --set takes, with its range and its default; colour fields say \"colour\".",
     .report = PrintParameters},
    {.name = "--list-styles",
     .help = "Lists the built-in styles that --style takes, each with its position and name.",
     .report = PrintStyles},
    {.name = "--list-fonts",
     .help = "Lists the font families that --font and documents may name, the Windows names first, each with "
             "the installed family that serves it.",
     .report = PrintFonts},
    {.name = "--help", .alias = "-h", .help = "Shows this manual.", .report = PrintHelp},
    {.name = "--version", .help = "Prints the program's name and version.", .report = PrintVersion},
};

// Names must match in full, so a shortened long option is not found. The alias is tested first
// because most entries have none and a std::string must not be compared with a null pointer. The
// result points into the static table and stays valid.
const RenderOption* FindOption(const std::string& name) {
  for (const RenderOption& option : kOptions)
    if (name == option.name || (option.alias && name == option.alias)) return &option;
  return nullptr;
}

}  // namespace

// The span views the static array without copying it, so it may be kept for the life of the
// program.
std::span<const RenderOption> RenderOptionTable() { return kOptions; }

// Handlers run in command-line order on the same object: a repeated -o overwrites the earlier
// file, while --set, --guide and --texture add to their lists. The first error ends the parse.
RenderOptions ParseRenderOptions(const std::vector<std::string>& args) {
  RenderOptions o;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty string count as a document rather than an option, and so does
    // everything after "--".
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      if (!o.document.empty()) throw Error("Only one document can be rendered at a time (\"" + a + "\")");
      o.document = a;
      continue;
    }
    // Only the first "--" is a marker; a document whose name starts with a dash can follow it.
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // Only long options may carry their value after an equals sign. The split is at the first one,
    // so "--guide=1=0,0,5,5" gives the name --guide and the value "1=0,0,5,5". A short form such
    // as "-o=a.png" is looked up whole and is unknown.
    const std::size_t eq = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
    const std::string name = a.substr(0, eq);
    const RenderOption* option = FindOption(name);
    if (!option) throw Error("Unknown option " + name + " (lwhirl-render --help lists them)");
    std::string argument;
    if (option->argument) {
      // A value after the equals sign wins even when empty, so "--text=" does not swallow the next
      // argument. Otherwise the next argument is taken whatever it looks like, even with a leading
      // dash, and ++i keeps the loop from reading it again.
      if (eq != std::string::npos)
        argument = a.substr(eq + 1);
      else if (i + 1 < args.size())
        argument = args[++i];
      else
        throw Error(name + " needs " + option->argument);
    } else if (eq != std::string::npos) {
      // "--alt-form=no" ends in an error, as ignoring the value would switch the option on against
      // the user's wish.
      throw Error(name + " takes no value");
    }
    // The report is only stored, and the first one wins: "--help --version" keeps PrintHelp.
    // Parsing goes on, so a mistake later in the line is still an error.
    if (option->report) {
      if (!o.report) o.report = option->report;
    } else {
      option->apply(o, argument);
    }
  }
  // This has to wait until the loop is over, since -o and the reports may stand anywhere. A report
  // needs no output file.
  if (!o.report && o.output.empty()) throw Error("No output file: give -o OUT.png");
  return o;
}

}  // namespace lwhirl::cli
