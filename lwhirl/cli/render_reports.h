#pragma once
// What the informational options print instead of rendering.
#include <iosfwd>

namespace lwhirl::cli {

void PrintHelp(std::ostream& out);        // --help: the manual as text
void PrintVersion(std::ostream& out);     // --version
void PrintParameters(std::ostream& out);  // --list-parameters: name, range, default
void PrintFonts(std::ostream& out);       // --list-fonts: Windows names first

}  // namespace lwhirl::cli
