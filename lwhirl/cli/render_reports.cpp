/*
 * Each function writes one plain-text report to the stream it is given, so it fits the report
 * pointer of an option row. The parameter report reads its defaults from a newly built engine, and
 * the font report asks the font system for its families.
 */
#include "cli/render_reports.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "base/cp1252.h"
#include "cli/render_colors.h"
#include "cli/render_manual.h"
#include "engine/parameters.h"
#include "gdi/font_system.h"

#ifndef LWHIRL_VERSION
#define LWHIRL_VERSION "unknown"
#endif

namespace lwhirl::cli {

void PrintHelp(std::ostream& out) { WriteHelpText(out); }

void PrintVersion(std::ostream& out) { out << "lwhirl-render (LetterWhirl) " << LWHIRL_VERSION << "\n"; }

void PrintParameters(std::ostream& out) {
  const TVuzuDO defaults({0, 0, 640, 240});
  for (const ParameterInfo& p : ListParameters()) {
    std::string range, value = GetParameter(defaults, p.name);
    char text[96];
    if (p.isColor) {
      range = "colour";
      // A colour arrives as hexadecimal digits, hence base 16; the other kinds print the engine's
      // text as it is.
      value = ColorText(static_cast<TColor>(std::stoul(value, nullptr, 16)));
    } else if (p.isReal) {
      std::snprintf(text, sizeof text, "%g..%g", p.minimum, p.maximum);
      range = text;
    } else {
      std::snprintf(text, sizeof text, "%lld..%lld", static_cast<long long>(p.minimum),
                    static_cast<long long>(p.maximum));
      range = text;
    }
    // The widths pad but do not cut: a name longer than 38 characters pushes the later columns
    // right.
    std::snprintf(text, sizeof text, "%-38s %-24s ", p.name.c_str(), range.c_str());
    out << text << "default " << value << "\n";
  }
}

void PrintFonts(std::ostream& out) {
  // The stable partition keeps the font system's own order within both groups.
  std::vector<gdi::FontFamily> families = gdi::FontSystem::Instance().Families();
  // Documents name the Windows families; those come first, with the family that serves them.
  std::stable_partition(families.begin(), families.end(),
                        [](const gdi::FontFamily& f) { return !f.aliasOf.empty(); });
  for (const gdi::FontFamily& f : families) {
    out << Cp1252ToUtf8(f.name);
    if (!f.aliasOf.empty()) out << "\t(" << Cp1252ToUtf8(f.aliasOf) << ")";
    out << "\n";
  }
}

}  // namespace lwhirl::cli
