#pragma once
// The command line of lwhirl-render.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/groups.h"
#include "engine/vuzu_do.h"

namespace lwhirl::cli {

enum class Quality { Draft, Normal, Smooth };

struct RenderOptions {
  std::string document;            // an effect document to start from
  std::optional<std::string> text; // Windows-1252
  std::optional<std::string> font;
  int width = 640;
  int height = 240;
  bool sizeGiven = false;
  Quality quality = Quality::Smooth;
  std::string output;
  // "background", or a colour for one transparent colour
  std::optional<std::string> transparent;
  int jpegQuality = 80;
  int bmpBits = 24;
  std::vector<std::pair<std::string, std::string>> settings;  // --set FIELD=VALUE, in order
  std::vector<std::pair<int, std::vector<GPoint>>> guides;    // --guide N=x1,y1,...
  bool altForm = false;
  int threads = 0;  // 0: LWHIRL_THREADS or every core
  std::string shape;  // a metafile drawn instead of the text
  bool listParameters = false;
  bool help = false;
};

// Throws lwhirl::Error with a one-line message for bad arguments.
RenderOptions ParseRenderOptions(const std::vector<std::string>& args);
// Parses "0xBBGGRR", "#RRGGBB" or a decimal colour value; throws lwhirl::Error.
TColor ParseColor(const std::string& text);
const char* RenderUsage();

}  // namespace lwhirl::cli
