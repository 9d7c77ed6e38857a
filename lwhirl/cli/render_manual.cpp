/*
 * Puts the manual together as a list of sections and writes it as plain help text or as a roff man
 * page; a third writer makes the bash completion. RenderManual mixes fixed prose with entries
 * drawn from the option table, the setting rules and the example list, so a new option or rule
 * reaches the outputs without a change here. The two manual writers walk the same sections and
 * differ in markup alone. They share two conventions: an item whose term is "*" is a bullet, and
 * an example keeps its command in the term and its explanation in the text.
 */
#include "cli/render_manual.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/render_checks.h"
#include "cli/render_options.h"

#ifndef LWHIRL_VERSION
// Stands in when the build defines no version; it appears in the title line of the man page.
#define LWHIRL_VERSION "unknown"
#endif

namespace lwhirl::cli {

namespace {

using Kind = ManualEntry::Kind;

ManualEntry Para(std::string text) { return {Kind::Paragraph, "", std::move(text)}; }
ManualEntry Item(std::string term, std::string text) { return {Kind::Item, std::move(term), std::move(text)}; }

// The alias and the argument may be null and are then left out. With both, the result has the form
// "-x, --name ARG".
std::string OptionTerm(const RenderOption& option) {
  std::string term = option.alias ? std::string(option.alias) + ", " + option.name : option.name;
  if (option.argument) term += std::string(" ") + option.argument;
  return term;
}

std::vector<ManualEntry> OptionEntries() {
  // The document is a bare argument and not an option, so it has no row in the table and is
  // written here, ahead of the rest.
  std::vector<ManualEntry> entries{
      Item("DOCUMENT.lwh", "An effect document saved by lwhirl (or by -o FILE.lwh) to start from instead of the "
                           "default effect: its text, font, size and every parameter.")};
  for (const RenderOption& option : RenderOptionTable()) {
    std::string text = option.help;
    // The default is appended as a sentence of its own, so the help text has to end its own
    // sentence.
    if (option.defaultValue) text += std::string(" Default: ") + option.defaultValue + ".";
    entries.push_back(Item(OptionTerm(option), text));
  }
  return entries;
}

std::vector<ManualEntry> NeedEntries() {
  std::vector<ManualEntry> entries{
      Para("Some settings show only together with others; a render warns when a --set names one of them while "
           "its other piece is missing:")};
  // A rule without a help line is covered by the line of another rule, so it would print an empty
  // bullet here.
  for (const SettingNeed& need : SettingNeeds())
    if (!need.help.empty()) entries.push_back(Item("*", need.help));
  return entries;
}

}  // namespace

const std::vector<ManualExample>& ManualExamples() {
  // The commands are kept as separate arguments, not as shell lines, so the quoting is left to
  // ShellCommand. The order matters to a reader who tries them in turn: the example that makes
  // sale.jpg reads the sale.lwh written by the one before it.
  static const std::vector<ManualExample> examples = {
      {{"-o", "whirl.png"}, "The default effect: the word Whirl in bold blue letters on white."},
      {{"--text", "Hello", "--set", "BevelOn=1", "--set", "BevelSegmentCount=1", "--set",
        "BevelSegments[1].SegmentShape=3", "--set", "BevelSegments[1].X=1000", "--set", "BevelSegments[1].Y=1000",
        "--set", "ShadowBlur=8", "--set", "ShadowX=6", "--set", "ShadowY=-6", "--set", "ShadowAngle=0", "-o",
        "hello.png"},
       "Raised letters: a convex bevel lit from the upper left, and a soft shadow to the lower right."},
      {{"--text", "Happy\nBirthday", "--size", "600x400", "--set", "BGSurface.Color=midnightblue", "--set",
        "TextSurface.Kind=1", "--set", "TextSurface.VerlaufCount=2", "--set", "TextSurface.VerlaufColors[0]=gold",
        "--set", "TextSurface.VerlaufColors[1]=orangered", "--set", "TextSurface.VerlaufStyle=1", "--set",
        "BevelOn=1", "--set", "BevelSegmentCount=1", "--set", "BevelSegments[1].SegmentShape=3", "--set",
        "BevelSegments[1].X=1000", "--set", "BevelSegments[1].Y=1000", "--set", "BevelSize=40", "--set",
        "ShadowBlur=10", "--set", "ShadowX=5", "--set", "ShadowY=-5", "--set", "ShadowAngle=0", "-o", "card.png"},
       "A card of two lines in a gold to orange-red gradient with a thin bevel, on midnight blue."},
      {{"--text", "Summer Sale", "--size", "640x300", "--guide", "0=90,110,200,60,320,45,440,60,550,110", "--guide",
        "2=90,220,320,250,550,220", "--set", "TextSurface.Color=gold", "--set", "BevelOn=1", "--set",
        "BevelSegmentCount=1", "--set", "BevelSegments[1].SegmentShape=3", "--set", "BevelSegments[1].X=1000",
        "--set", "BevelSegments[1].Y=1000", "--set", "BevelSize=50", "--set", "ShadowBlur=6", "--set", "ShadowX=5",
        "--set", "ShadowY=-5", "--set", "ShadowAngle=0", "--set", "BGSurface.Color=steelblue", "--set",
        "FrameStyle=19", "-o", "sale.lwh"},
       "Arched golden letters on an oval blue button, saved as an effect document that lwhirl opens."},
      {{"sale.lwh", "--size", "1920x900", "-o", "sale.jpg", "--jpeg-quality", "92"},
       "The document as a large JPEG: the whole effect is scaled to the new size."},
      {{"--text", "Logo", "--size", "300x150", "--set", "BevelOn=1", "--set", "BevelSegmentCount=1", "--set",
        "BevelSegments[1].SegmentShape=3", "--set", "BevelSegments[1].X=1000", "--set", "BevelSegments[1].Y=1000",
        "--set", "ShadowBlur=6", "--set", "ShadowX=4", "--set", "ShadowY=-4", "--set", "ShadowAngle=0",
        "--transparent", "background", "-o", "logo.png"},
       "A logo to lay over any background: only the letters and their soft shadow are opaque."},
      {{"--text", "Shop now", "--size", "240x100", "--guide", "0=36,28,204,28", "--guide", "2=36,72,204,72", "--set",
        "FrameStyle=19", "--set", "TextSurface.Color=gold",
        "--set", "BGSurface.Color=seagreen", "--set", "ShadowBlur=3", "--set", "ShadowX=2", "--set", "ShadowY=-2",
        "--set", "ShadowAngle=0", "--transparent", "white", "-o", "button.png"},
       "A web button: an oval with gold letters, its white corners transparent."},
      {{"--style", "24", "--size", "400x200", "-o", "gold.png"},
       "The built-in style Gold: bevelled golden letters with a highlight, on dark brown."},
      {{"--style", "59", "--text", "Open", "--size", "400x200", "-o", "neon.png"},
       "The style Neon with a text of your own: glowing pink tubes on a dark wall."},
      {{"--style", "2", "--preset", "shadow=3", "--size", "600x300", "-o", "birthday.png"},
       "The style Happy Birthday with the fourth shadow preset added: a soft shadow to the lower right."},
      {{"--random", "7", "--vary", "deform,outline,bevel,shadow,frame", "--text", "Party", "-o", "party.png"},
       "A random variation of shape, edge, bevel, shadow and frame; the seed makes it again."},
      {{"--text", "Cork", "--size", "400x200", "--set", "BevelOn=1", "--set", "BevelSegmentCount=1", "--set",
        "BevelSegments[1].SegmentShape=3", "--set", "BevelSegments[1].X=1000", "--texture", "text=:JPG_37",
        "--texture", "background=:JPG_38", "-o", "cork.png"},
       "Bevelled letters of cork on pale wood, both textures from the resource library."},
      {{"--list-parameters"}, "Every name that --set takes, with its range and default."},
  };
  return examples;
}

// Joins the arguments into a line that bash splits back into the same arguments, with as little
// quoting as each one needs: Hello stays bare, Summer Sale gets single quotes, and a text with a
// line break gets the $'...' form.
std::string ShellCommand(const std::vector<std::string>& args) {
  std::string line = "lwhirl-render";
  for (const std::string& a : args) {
    line += ' ';
    // An empty argument is not plain, since without quotes it would vanish from the line. Brackets
    // are missing from the list on purpose: bash would read BevelSegments[1].X=1000 as a file name
    // pattern, so it is quoted.
    const bool plain = !a.empty() && std::all_of(a.begin(), a.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-_.,=/:+").find(c) != std::string_view::npos;
    });
    if (plain) {
      line += a;
    } else if (a.find_first_of("\n\r'") != std::string::npos) {
      // Plain single quotes cannot contain a single quote, and a raw line break would tear the
      // command apart in the printed manual. In this form a backslash starts an escape, so it has
      // to be doubled as well.
      line += "$'";
      for (char c : a) {
        if (c == '\n')
          line += "\\n";
        else if (c == '\r')
          line += "\\r";
        else if (c == '\'' || c == '\\')
          line += std::string("\\") + c;
        else
          line += c;
      }
      line += "'";
    } else {
      // Between single quotes bash leaves blanks, dollar signs and backslashes alone, and a quote
      // inside the argument was already dealt with by the branch above.
      line += "'" + a + "'";
    }
  }
  return line;
}

// Builds the whole manual anew on each call and returns it by value. The sections are printed in
// the order in which they are pushed.
std::vector<ManualSection> RenderManual() {
  std::vector<ManualSection> manual;
  manual.push_back({"NAME", {Para("lwhirl-render - render a LetterWhirl text effect to a picture, without a window")}});
  // Options with a report function work without -o FILE, so they get a synopsis line of their own,
  // joined as alternatives.
  std::string reports;
  for (const RenderOption& option : RenderOptionTable())
    if (option.report) (reports.empty() ? reports : reports += " | ") += option.name;
  manual.push_back({"SYNOPSIS", {Para("lwhirl-render [DOCUMENT.lwh] [OPTION]... -o FILE"), Para("lwhirl-render " + reports)}});
  // The order of options promised in this text is the one in which ApplyOptions works, with
  // --random following in RunRender; a change there has to be repeated here.
  manual.push_back(
      {"DESCRIPTION",
       {Para("lwhirl-render renders a text effect, letters with a fill, a gradient, a 3D bevel, a shadow, an edge "
             "effect and a frame, bent between four guide lines, and writes it as a picture. It starts from the "
             "default effect (the word Whirl in bold Arial, blue on white, 640 x 240 pixels) or from an effect "
             "document saved by lwhirl, and then applies the options, in this order: --size, --text, --style, "
             "each --preset, --font, each --texture, each --set, each --guide, --shape, --random."),
        Para("Every message is one line on standard error that begins with \"lwhirl-render:\". A warning (a font "
             "that is not installed, a setting that shows nothing on its own) leaves the exit status 0.")}});
  manual.push_back({"OPTIONS", OptionEntries()});

  // Kept as a local until the setting rules have been appended, then moved into the manual.
  ManualSection parameters{
      "EFFECT PARAMETERS",
      {Para("--set NAME=VALUE writes one field of the effect. NAME is one of those that --list-parameters prints, "
            "in any case: TextFormat, LogFont.lfWeight, TextSurface.Color, BevelSegments[1].X and so on. VALUE is "
            "a whole number, decimal or 0x hexadecimal, inside the range listed; ShadowIntensity takes a real "
            "number (0 to 1, the opacity of the shadow)."),
       Para("Colours. Every field listed as \"colour\", and --transparent, take #RRGGBB or #RGB as on the web, a "
            "colour name of SVG and CSS (red, navy, gold, seagreen, ...), or the number the effect stores, "
            "0xBBGGRR, with blue in the high byte and red in the low byte (0x0000FF is red), also in decimal. "
            "--list-parameters shows colours as #RRGGBB."),
       Para("Surfaces. TextSurface fills the letters and BGSurface the background; Kind selects 0 a texture "
            "picture, 1 a gradient of VerlaufCount colours VerlaufColors[0..10] in VerlaufStyle 0 to 6 (1 runs "
            "from top to bottom), 2 the plain Color, 3 a hatch of HatchStyle 0 to 5 in HatchColor.")}};
  // The loop owns the vector that NeedEntries returns, so its entries can be moved out instead of
  // copied.
  for (ManualEntry& entry : NeedEntries()) parameters.entries.push_back(std::move(entry));
  manual.push_back(std::move(parameters));

  // In the example at the end y grows downwards, so the middle point at y=5 lies 75 pixels above
  // the two ends at y=80, and the top line rises into an arch.
  manual.push_back(
      {"GUIDE LINES",
       {Para("Four lines enclose the text and bend it: 0 the top line, 1 the right line, 2 the bottom line and 3 "
             "the left line. Their points are pixels of the picture, x to the right and y down from its top-left "
             "corner. The top and bottom lines run from left to right, the side lines from top to bottom, and "
             "neighbours share their corners: a line given with --guide moves the ends of the two lines next to "
             "it. Lines not given keep their automatic place, the text's box fitted into the picture less a "
             "margin of 3 percent of the width on every side."),
        Para("A line needs at least two points, and it must not collapse to one point; the corners of the top "
             "line must differ. While the lines form an upright rectangle and no edge effect is set, the text is "
             "drawn undeformed with its font's own hinted shapes, stretched to fill the rectangle; otherwise its "
             "outline is bent into the region the lines enclose. Example: --guide 0=20,80,320,5,620,80 arches the "
             "top of a 640-pixel-wide picture.")}});
  // Presets are counted from 0, which is why the examples call shadow=3 the fourth shadow preset.
  manual.push_back(
      {"STYLES AND RANDOM EFFECTS",
       {Para("--style N starts from one of lwhirl's 102 built-in styles, as a click on it applies it: style 0 "
             "(Whirl) keeps the colours of the effect and drops everything else; the others set their own "
             "colours or textures and whichever of guide lines, bevel, gradient, shadow, outline, frame, "
             "imprint, font and spacing they use. Their lengths follow the picture's height, so a style looks "
             "the same at every size. --text keeps its text; --font, --preset, --set and --guide change the "
             "style further."),
        Para("--preset KIND=N is a click on entry N (from 0) of one of the preset lists: the guide-line shapes "
             "of the Deform page, the bevel profiles, shadows, edge effects and frames, and the gradients of the "
             "Surface page, which go to the letters. With --alt-form the guide presets take their Shift form "
             "(the other phase of a zigzag or wave, circles for ellipses). Guide preset 19 is a spiral of one "
             "and a half coils."),
        Para("--random SEED varies the effect made so far as lwhirl's effect generator does, in the groups "
             "--vary names, and prints the seed. The same seed, groups, starting effect and text give the same "
             "picture again.")}});
  // ShadowY counts upwards while the y of a guide point counts downwards, so the text has to spell
  // out the direction.
  manual.push_back(
      {"SHADOWS",
       {Para("ShadowBlur -1, the default, switches the shadow off; 0 draws a hard shadow, and larger values blur it "
             "by that many pixels. A positive ShadowX moves the shadow to the right and a positive ShadowY moves it "
             "up, so ShadowX=6 ShadowY=-6 puts it to the lower right. ShadowAngle (default 40 degrees) slants the "
             "shadow about the bottom guide line, as if it lay on the ground; ShadowAngle=0 keeps it upright. "
             "ShadowSize stretches it in percent, ShadowColor colours it, ShadowIntensity sets its opacity.")}});
  // These are the codes RunRender returns: 2 while arguments are parsed and applied, 1 while a
  // document is loaded or the picture is rendered and exported. The two places have to change
  // together.
  manual.push_back(
      {"EXIT STATUS",
       {Item("0", "The picture was written; warnings may have been printed."),
        Item("1", "A file could not be read or written, or the effect cannot be drawn: the text is empty, or the "
                  "guide lines enclose nothing."),
        Item("2", "The arguments are wrong: an unknown option or parameter, a value out of its range, a missing "
                  "output file, an output type that cannot hold what was asked.")}});
  manual.push_back(
      {"ENVIRONMENT",
       {Item("LWHIRL_DUMP_STAGES=FOLDER", "Each render also writes its text mask, distance map, normal map and "
                                          "composite into FOLDER as PNG files, to trace a wrong picture to its stage."),
        Item("LWHIRL_WHIRLLIB=PATH", "Takes the resource library's pictures from PATH, a pack file or a folder "
                                     "with JPG/ and BITMAP/ subfolders, instead of libwhirllib.so."),
        Item("TMPDIR", "The folder in which the private temporary folder lwhirl-UID is made.")}});
  // The removal described here is done by the Cleanup object in RunRender, which also acts when
  // the run ends in an error.
  manual.push_back(
      {"FILES",
       {Item("$TMPDIR/lwhirl-UID/", "The private temporary folder (mode 0700). Textures and metafiles taken from a "
                                    "document live there while the render runs and are removed when it ends.")}});
  ManualSection examples{"EXAMPLES", {}};
  // The quoted command goes into the term and the explanation into the text; the writers print the
  // explanation first.
  for (const ManualExample& example : ManualExamples())
    examples.entries.push_back({Kind::Example, ShellCommand(example.args), example.text});
  manual.push_back(std::move(examples));
  return manual;
}

// ---------------------------------------------------------------- plain text

namespace {

// Words filled into lines of `width`, indented; the first line starts with `lead` (a bullet or
// a short term) in the indent's place when it fits there.
void Wrapped(std::ostream& out, const std::string& text, std::size_t indent, const std::string& lead = "",
             std::size_t width = 80) {
  // Reading word by word drops the text's own line breaks and repeated blanks, so the source may
  // be laid out freely.
  std::istringstream words(text);
  std::string word, line;
  // The lead must not be longer than the indent, because the subtraction is unsigned and would
  // wrap. The callers stay within that: the bullet lead has 7 characters and a short term at most
  // 4 + 3, against an indent of 8.
  std::string margin = lead.empty() ? std::string(indent, ' ') : lead + std::string(indent - lead.size(), ' ');
  // After the first line the margin turns into blanks, so the lead appears once. An empty text
  // prints nothing, not even its lead.
  auto flush = [&] {
    if (!line.empty()) out << margin << line << "\n";
    margin = std::string(indent, ' ');
    line.clear();
  };
  while (words >> word) {
    // The 1 counts the blank before the word. With an indent of 8 and 66 characters in the line, a
    // word of 5 ends exactly at 80 and stays, and one of 6 moves down. A word too long for a line
    // is never split and runs over the edge.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) flush();
    (line.empty() ? line : line += ' ') += word;
  }
  flush();
}

// A command longer than the line continues after a backslash, broken before an option.
void Command(std::ostream& out, const std::string& command, std::size_t indent, std::size_t width = 80) {
  std::string line;
  std::size_t start = 0;
  while (start < command.size()) {
    // A piece begins at the blank before its dash, so the search starts one character later;
    // otherwise it would find the same place again and never advance.
    std::size_t next = command.find(" -", start + 1);
    std::string piece = command.substr(start, next == std::string::npos ? std::string::npos : next - start);
    // The 2 keeps room for the blank and the backslash. With an indent of 8 and a width of 80,
    // line and piece together may reach 70 characters. The first piece is never broken off,
    // because the line is still empty then.
    if (!line.empty() && indent + line.size() + piece.size() + 2 > width) {
      out << std::string(indent, ' ') << line << " \\\n";
      // Drops the piece's leading blank and sets four in its place, so continued lines stand
      // further in than the first.
      line = "    " + piece.substr(1);
    } else {
      line += piece;
    }
    // Continues at the blank that was found, so the next piece brings its own separator along.
    start = next == std::string::npos ? command.size() : next;
  }
  // The last line goes out without a backslash, which is what ends the command for the shell.
  out << std::string(indent, ' ') << line << "\n";
}

}  // namespace

void WriteHelpText(std::ostream& out) {
  // Blank lines are written before a section, and below before an entry, instead of after it, so
  // the text neither begins nor ends with one.
  bool firstSection = true;
  for (const ManualSection& section : RenderManual()) {
    if (!firstSection) out << "\n";
    firstSection = false;
    out << section.title << "\n";
    bool first = true;
    for (const ManualEntry& e : section.entries) {
      switch (e.kind) {
        case Kind::Paragraph:
          if (!first) out << "\n";
          Wrapped(out, e.text, 4);
          break;
        case Kind::Item:
          if (e.term == "*") {
            // The dash stands under the indent of a short term and the text lines up at 8. Bullets
            // follow each other without blank lines.
            Wrapped(out, e.text, 8, "      -");
          } else if (e.term.size() < 4) {
            // A term of up to three characters, such as an exit code, fits in front of its text:
            // four blanks and "0" are padded to the indent of 8.
            Wrapped(out, e.text, 8, "    " + e.term);
          } else {
            // A longer term takes a line of its own, with a blank line to part it from the entry
            // before.
            if (!first) out << "\n";
            out << "    " << e.term << "\n";
            Wrapped(out, e.text, 8);
          }
          break;
        case Kind::Example:
          if (!first) out << "\n";
          // The explanation comes first and the command stands below it, indented twice as far.
          Wrapped(out, e.text, 4);
          out << "\n";
          Command(out, e.term, 8);
          break;
      }
      first = false;
    }
  }
}

// ---------------------------------------------------------------- man page

namespace {

// Text for a roff line: backslashes and minus signs escaped, no control character at the start.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A backslash starts an escape in roff, so it is written as \e. A bare minus may be set as a
    // hyphen, and an option copied from the page would then not work, so it is written as \-.
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // The zero-width \& keeps roff from reading the line as a request: ".png" becomes "\&.png". Just
  // the start of the text is examined, so a text of several lines has to be passed line by line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string UpperCase(std::string text) {
  // toupper is defined for unsigned char values, so the cast keeps a negative char away from it.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void WriteManPage(std::ostream& out) {
  // A roff comment, which does not show in the formatted page.
  out << ".\\\" Made by lwhirl-render-docs from the program's own option table.\n";
  // The third field, the date, is left empty, so the same sources give the same page whenever it
  // is built.
  out << ".TH LWHIRL-RENDER 1 \"\" \"LetterWhirl " << LWHIRL_VERSION << "\" \"User Commands\"\n";
  for (const ManualSection& section : RenderManual()) {
    out << ".SH " << UpperCase(section.title) << "\n";
    for (const ManualEntry& e : section.entries) {
      switch (e.kind) {
        case Kind::Paragraph:
          out << ".PP\n" << Roff(e.text) << "\n";
          break;
        case Kind::Item:
          if (e.term == "*")
            out << ".IP \\(bu 2\n" << Roff(e.text) << "\n";
          else
            out << ".TP\n.B " << Roff(e.term) << "\n" << Roff(e.text) << "\n";
          break;
        case Kind::Example: {
          // .nf switches filling off; otherwise roff would join the command's lines and leave
          // their backslashes in mid-line. The indent comes from .RS.
          out << ".PP\n" << Roff(e.text) << "\n.PP\n.RS 4\n.nf\n";
          std::ostringstream lines;
          // Broken at 66 with no indent of its own, as the page adds one. The command goes through
          // a string first because Roff has to see each line separately, and it also turns the
          // continuation backslash into \e.
          Command(lines, e.term, 0, 66);
          std::istringstream in(lines.str());
          for (std::string line; std::getline(in, line);) out << Roff(line) << "\n";
          // Closes both blocks; without this the text that follows would stay unfilled and
          // indented.
          out << ".fi\n.RE\n";
          break;
        }
      }
    }
  }
}

// ---------------------------------------------------------------- bash completion

void WriteBashCompletion(std::ostream& out) {
  // Holds the option names and aliases that the script offers for a word beginning with a dash.
  std::string names;
  for (const RenderOption& option : RenderOptionTable()) {
    (names.empty() ? names : names += ' ') += option.name;
    if (option.alias) names += std::string(" ") + option.alias;
  }
  // The fixed part of the script. Blanks around both the list and the extension keep "jp" from
  // matching "jpg". Since bash splits at "=", --size=6 arrives as --size, = and 6, so the script
  // looks two words back for the option; for BevelOn=1 the word found there has no dash and
  // nothing is offered. Listed names come from running the command being completed with its own
  // listing option.
  out << "# bash completion of lwhirl-render, made by lwhirl-render-docs from the program's option table.\n"
         "\n"
         "# Files ending in one of the extensions in $1, and folders.\n"
         "_lwhirl_render_files() {\n"
         "  local f ext\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  while IFS= read -r f; do\n"
         "    ext=${f##*.}\n"
         "    if [[ -d $f || ( $f == *.* && \" $1 \" == *\" ${ext,,} \"* ) ]]; then COMPREPLY+=(\"$f\"); fi\n"
         "  done < <(compgen -f -- \"$cur\")\n"
         "}\n"
         "\n"
         "# The first field of each line that the program prints for the option $1: up to a tab (names\n"
         "# with blanks), or with a suffix $2 up to a blank (NAME of NAME=VALUE), followed by $2.\n"
         "_lwhirl_render_listed() {\n"
         "  local line word\n"
         "  [[ -n $2 ]] && compopt -o nospace 2>/dev/null\n"
         "  while IFS= read -r line; do\n"
         "    word=${line%%$'\\t'*}\n"
         "    [[ -n $2 ]] && word=${word%% *}\n"
         "    [[ $word == \"$cur\"* ]] && COMPREPLY+=(\"$(printf '%q' \"$word\")$2\")\n"
         "  done < <(\"${COMP_WORDS[0]}\" \"$1\" 2>/dev/null)\n"
         "}\n"
         "\n"
         "_lwhirl_render() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  COMPREPLY=()\n"
         "  # Bash splits words at \"=\": after --option= complete its value, after NAME= nothing.\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur=\n"
         "    [[ $prev == -* ]] || return\n"
         "  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
         "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
         "    [[ $prev == -* ]] || return\n"
         "  fi\n"
         "  case $prev in\n";
  for (const RenderOption& option : RenderOptionTable()) {
    // An option without an argument gets no branch, so the word after it is completed like any
    // other by the end of the script.
    if (!option.argument) continue;
    out << "    " << option.name;
    if (option.alias) out << "|" << option.alias;
    out << ")\n      ";
    switch (option.completion) {
      case Completion::None:
        // The colon does nothing, so the branch returns with no suggestion; a number or a free
        // text has none to offer.
        out << ":";
        break;
      case Completion::Files:
        // The words are the accepted extensions. They go into the script between single quotes,
        // here and in the next case, so the table must not use a single quote in them.
        out << "_lwhirl_render_files '" << option.completionWords << "'";
        break;
      case Completion::Words:
        out << "COMPREPLY=($(compgen -W '" << option.completionWords << "' -- \"$cur\"))";
        // A word with "=" in it still waits for its value, so bash is told not to add a blank
        // after completing it.
        if (std::string_view(option.completionWords).find('=') != std::string_view::npos)
          out << "; compopt -o nospace 2>/dev/null";
        break;
      case Completion::Listed:
        // Here the words name the listing option the script runs to learn the values.
        out << "_lwhirl_render_listed " << option.completionWords;
        break;
      case Completion::ListedNames:
        // The extra "=" is the suffix parameter of the script's function: a listed name is cut at
        // its first blank and completed up to the equals sign, ready for its value, as in
        // BevelOn=.
        out << "_lwhirl_render_listed " << option.completionWords << " =";
        break;
    }
    out << "\n      return;;\n";
  }
  // Reached when the word is not the value of an option: a leading dash brings the option names,
  // anything else effect documents and folders.
  out << "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W '"
      << names
      << "' -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  _lwhirl_render_files lwh\n"
         "}\n"
         "complete -F _lwhirl_render lwhirl-render\n";
}

}  // namespace lwhirl::cli
