#pragma once
// The command line of lwhirl-render. Every option is one row of RenderOptionTable(): its
// name, argument, default, help and shell completion, and the function that stores it.
// Parsing, --help, the manual page and the bash completion are all made from that table, so a
// new option is a row here, a field in RenderOptions and its use in the run.
#include <array>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/groups.h"

namespace lwhirl::cli {

enum class Quality { Draft, Normal, Smooth };

struct RenderOptions {
  std::string document;            // an effect document to start from
  std::optional<std::string> text; // Windows-1252, line breaks as given
  std::optional<std::string> font;
  int width = 640;
  int height = 240;
  bool sizeGiven = false;
  bool keepLayout = false;
  Quality quality = Quality::Smooth;
  std::string output;
  // "background", or a colour for one transparent colour
  std::optional<std::string> transparent;
  int jpegQuality = 80;
  int bmpBits = 24;
  std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE, in order
  std::vector<std::pair<int, std::vector<GPoint>>> guides;    // --guide N=x1,y1,...
  bool altForm = false;
  int threads = 0;  // 0: LWHIRL_THREADS or every core
  std::string shape;  // a metafile drawn instead of the text
  // --texture SURFACE=NAME: the surface (0 background, 1 text) and a list item string, a
  // library texture ":JPG_08" or a picture file.
  std::vector<std::pair<int, std::string>> textures;
  std::optional<int> style;                   // --style N
  std::array<std::optional<int>, 6> presets;  // --preset KIND=N: guide, bevel, shadow, outline, frame, gradient
  std::optional<std::string> random;          // --random SEED, or "new"
  std::string vary = "111111111111";          // --vary GROUPS as the generator's flags
  // An option that prints something instead of rendering (--help, --list-fonts).
  void (*report)(std::ostream& out) = nullptr;
};

// What the shell completes after an option.
enum class Completion {
  None,
  Files,        // files with one of the extensions in `completionWords` ("png jpg"), and folders
  Words,        // one of `completionWords`
  Listed,       // the first field of each line that the option `completionWords` prints
  ListedNames,  // as Listed, followed by "=" (names of NAME=VALUE)
};

struct RenderOption {
  const char* name;                  // "--size"
  const char* alias = nullptr;       // "-o"
  const char* argument = nullptr;    // "WxH"; none for a switch
  const char* defaultValue = nullptr;
  const char* help = "";             // one paragraph, wrapped by the pages
  Completion completion = Completion::None;
  const char* completionWords = "";
  void (*apply)(RenderOptions&, const std::string& argument) = nullptr;
  void (*report)(std::ostream& out) = nullptr;  // instead of apply: prints and ends the run
};

std::span<const RenderOption> RenderOptionTable();

// Throws lwhirl::Error with a one-line message for bad arguments. "--name=value" and
// "--name value" are the same.
RenderOptions ParseRenderOptions(const std::vector<std::string>& args);

}  // namespace lwhirl::cli
