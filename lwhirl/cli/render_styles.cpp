/*
 * Turns the style, preset and random options into fields of RenderOptions, and later carries those
 * fields out on a style session. The parsers check ranges and names first and throw Error, so the
 * later steps use the stored numbers without testing them again. ParsePreset and ApplyStyleOptions
 * share the positions of kPresetLists as the index into the presets field. MakeVariation starts
 * from the effect the engine holds, so styles and presets must be applied before it.
 */
#include "cli/render_styles.h"

#include <array>
#include <charconv>
#include <ostream>

#include "base/cp1252.h"
#include "base/error.h"
#include "styles/builtin_styles.h"
#include "styles/presets.h"
#include "styles/random_effects.h"
#include "tools/host.h"

namespace lwhirl::cli {

namespace {

using styles::PresetList;

// The preset lists by their names on the command line, in the order they apply.
constexpr std::array<std::pair<const char*, PresetList>, 6> kPresetLists = {{
    {"guide", PresetList::Guide},
    {"bevel", PresetList::Bevel},
    {"shadow", PresetList::Shadow},
    {"outline", PresetList::Outline},
    {"frame", PresetList::Frame},
    {"gradient", PresetList::Gradient},
}};

// The generator's twelve groups, in the order of its flags.
constexpr std::array<const char*, styles::GeneratorFlagCount> kGroups = {
    "text-color", "text-texture", "background-color", "background-texture", "dance", "lines",
    "font",       "deform",       "outline",          "bevel",              "shadow", "frame"};

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" fails because end is short of last. Leading spaces and a plus sign fail too, and a value
// too large for long long is reported through ec.
long long Number(const std::string& option, const std::string& text, long long lo, long long hi) {
  long long value = 0;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, value);
  if (text.empty() || ec != std::errc() || end != last || value < lo || value > hi)
    throw Error(option + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
                text + "\"");
  return value;
}

std::string ListNames() {
  std::string names;
  // The conditional yields the string itself, with ", " appended first unless it is still empty,
  // so the name lands after the separator: "guide, bevel, ...".
  for (const auto& [name, list] : kPresetLists) (names.empty() ? names : names += ", ") += name;
  return names;
}

}  // namespace

void ParseStyle(RenderOptions& o, const std::string& argument) {
  o.style = static_cast<int>(Number("--style", argument, 0, styles::StyleCount - 1));
}

void ParsePreset(RenderOptions& o, const std::string& argument) {
  const std::size_t eq = argument.find('=');
  // Without "=", eq is npos and kind is the whole argument. A known kind then gets the KIND=N
  // message, an unknown one the list of names.
  const std::string kind = argument.substr(0, eq);
  for (std::size_t i = 0; i < kPresetLists.size(); ++i) {
    if (kind != kPresetLists[i].first) continue;
    if (eq == std::string::npos) throw Error("--preset takes KIND=N, not \"" + argument + "\"");
    const int count = styles::PresetCount(kPresetLists[i].second);
    // "bevel=3" stores 3 in presets[1]; a second bevel option replaces it.
    o.presets[i] = static_cast<int>(Number("--preset " + kind, argument.substr(eq + 1), 0, count - 1));
    return;
  }
  throw Error("--preset takes one of " + ListNames() + " before the \"=\", not \"" + kind + "\"");
}

void ParseRandom(RenderOptions& o, const std::string& argument) {
  // The number is only checked; the text is stored as typed.
  if (argument != "new") Number("--random", argument, 0, 2147483646);
  o.random = argument;
}

void ParseVary(RenderOptions& o, const std::string& argument) {
  // Starts with every group off, so the option replaces the default instead of adding to it.
  // "font,bevel" gives "000000100100".
  std::string flags(styles::GeneratorFlagCount, '0');
  std::size_t start = 0;
  // The test includes start == size so that the empty piece after a trailing comma is looked at
  // and refused, as is an empty argument.
  while (start <= argument.size()) {
    const std::size_t comma = argument.find(',', start);
    const std::string group = argument.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool known = group == "all";
    if (known) flags.assign(styles::GeneratorFlagCount, '1');
    for (std::size_t i = 0; i < kGroups.size(); ++i)
      if (group == kGroups[i]) flags[i] = '1', known = true;
    if (!known) {
      std::string names;
      for (const char* g : kGroups) names += std::string(g) + ", ";
      throw Error("--vary takes groups separated by commas (" + names + "all), not \"" + group + "\"");
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  o.vary = flags;
}

void PrintStyles(std::ostream& out) {
  const auto& recipes = styles::StyleRecipes();
  for (int p = 0; p < styles::StyleCount; ++p) {
    std::string name = recipes[p].text;
    // Each style must stay on one line of the list, so line breaks in its text become " / ".
    for (std::size_t at; (at = name.find("\r\n")) != std::string::npos;) name.replace(at, 2, " / ");
    // Character set 2 is the Windows symbol set, where letters stand for pictures, so the
    // character's code and the font are shown instead. The unsigned cast keeps codes above 127
    // positive.
    if (recipes[p].font && recipes[p].font->charSet == 2)
      name = "\xE2\x99\xA5 (character " + std::to_string(static_cast<unsigned char>(recipes[p].text[0])) + " of " +
             recipes[p].font->face + ")";
    else
      name = Cp1252ToUtf8(name);
    out << p << "\t" << name << "\n";
  }
}

// Tests whether the options are set, not their values, so style 0 or preset 0 counts.
bool UsesStyles(const RenderOptions& o) {
  if (o.style || o.random) return true;
  for (const auto& preset : o.presets)
    if (preset) return true;
  return false;
}

void ApplyStyleOptions(styles::StyleSession& session, const RenderOptions& o) {
  TVuzuDO& e = session.Engine();
  session.Boxes.Memo = e.Text;
  session.Boxes.MemoModified = o.text.has_value();
  if (o.style) styles::ApplyStyle(session, *o.style);
  // Presets apply in table order, whatever their order on the command line: a bevel goes before a
  // shadow.
  for (std::size_t i = 0; i < kPresetLists.size(); ++i)
    if (o.presets[i]) styles::ApplyPreset(session, kPresetLists[i].second, *o.presets[i], CurrentHost().Keys().shift);
  // A style can change the engine's text, so the memo is filled again to match it.
  session.Boxes.Memo = e.Text;
}

std::uint32_t MakeVariation(styles::StyleSession& session, const RenderOptions& o, std::function<void()> output) {
  // The picture is written where the generator shows the variation.
  struct Output : styles::StyleHooks {
    // The object registers itself and its destructor clears the hooks, so the session keeps no
    // pointer to this local object even when Generate throws.
    Output(styles::StyleSession& s, std::function<void()> w) : session(s), write(std::move(w)) { s.SetHooks(this); }
    ~Output() override { session.SetHooks(nullptr); }
    void RecalcAndRender() override { write(); }
    styles::StyleSession& session;
    std::function<void()> write;
  } hooks(session, std::move(output));
  session.Boxes.Memo = session.Engine().Text;
  styles::RandomEffects effects;
  effects.StartRun(session, false);
  // The random option must be set here. Seed 42 with the default groups gives "42~1~111111111111";
  // "new" leaves the part before the first "~" empty.
  const std::string seed = *o.random == "new" ? std::string() : *o.random;
  return effects.Generate(session, seed + "~1~" + o.vary)->seed;
}

}  // namespace lwhirl::cli
