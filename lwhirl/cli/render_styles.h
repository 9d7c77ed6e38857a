#pragma once
// The built-in styles, the preset lists and the random effects on the command line.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "cli/render_options.h"
#include "styles/style_session.h"

namespace lwhirl::cli {

void ParseStyle(RenderOptions& o, const std::string& argument);
void ParsePreset(RenderOptions& o, const std::string& argument);
void ParseRandom(RenderOptions& o, const std::string& argument);
void ParseVary(RenderOptions& o, const std::string& argument);
// --list-styles: each style's position and name.
void PrintStyles(std::ostream& out);

// Whether the run needs a style session (the options below do).
bool UsesStyles(const RenderOptions& o);
// --style as a click on it applies it (a --text given stays), then each --preset.
void ApplyStyleOptions(styles::StyleSession& session, const RenderOptions& o);
// --random: a variation of the effect made so far; `output` renders and writes it while the
// variation is shown, as the generator shows it. Returns the seed.
std::uint32_t MakeVariation(styles::StyleSession& session, const RenderOptions& o, std::function<void()> output);

}  // namespace lwhirl::cli
