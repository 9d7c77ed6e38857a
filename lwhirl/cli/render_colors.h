#pragma once
// Colours on the command line: #RRGGBB, #RGB, the SVG colour names, and the engine's own
// number 0xBBGGRR (red in the low byte) in hexadecimal or decimal.
#include <string>
#include <string_view>

#include "engine/groups.h"

namespace lwhirl::cli {

// Throws lwhirl::Error naming the forms it takes.
TColor ParseColor(std::string_view text);
// The colour as #RRGGBB.
std::string ColorText(TColor color);
// The SVG colour names, in alphabetical order, for the shell completion.
std::string ColorNames();

}  // namespace lwhirl::cli
