/*
 * Keeps a table of rules that tell when a --set leaves no visible trace. A rule joins a test on
 * the setting's name, a test on the finished effect that returns the advice to print, and a line
 * for the manual. IneffectiveSettings runs the names given by the user through the table, while
 * the manual reads the help lines through SettingNeeds, so both speak from the same rules. The
 * tests just read the effect, and they make sense only once all options have been applied to it.
 */
#include "cli/render_checks.h"

#include <algorithm>

#include "base/text_case.h"

namespace lwhirl::cli {

namespace {

bool StartsNoCase(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && EqualsNoCase(name.substr(0, prefix.size()), prefix);
}

// Names beginning with `prefix`, except those beginning with one of `but`.
auto Prefix(std::string prefix, std::vector<std::string> but = {}) {
  // The strings are moved into the closure because it lives on in the static table long after the
  // arguments are gone. Prefix("Bevel", {"BevelSize"}) takes "BevelSegmentCount" and leaves
  // "bevelsize" alone.
  return [prefix = std::move(prefix), but = std::move(but)](std::string_view name) {
    return StartsNoCase(name, prefix) &&
           std::none_of(but.begin(), but.end(), [&](const std::string& b) { return StartsNoCase(name, b); });
  };
}

// The order of the entries is the order of the manual's lines and of the warnings. One name may
// concern several rules: BevelOn meets the first one and also the check of the profile's width.
std::vector<SettingNeed> BuildNeeds() {
  std::vector<SettingNeed> needs;
  needs.push_back(
      {"BevelOn=1 needs a profile: BevelSegmentCount=N (1 to 10) and, for each segment i from 1 to N, "
       "BevelSegments[i].SegmentShape (1 straight, 2 concave, 3 convex), .X (0 to 1000 across the bevel zone, "
       "growing from segment to segment) and .Y (its height, 0 to 1000; record 0 starts at X=0, Y=500).",
       Prefix("BevelOn"), [](const TVuzuDO& e) -> std::string {
         // Nothing is missing when the bevel is off or has a segment; just the combination of on
         // and no segment gets the advice.
         if (!e.BevelOn() || e.Bevel.BevelSegmentCount > 0) return {};
         return "BevelOn=1 draws no bevel without a profile segment: add BevelSegmentCount=1, "
                "BevelSegments[1].SegmentShape=3, BevelSegments[1].X=1000 and BevelSegments[1].Y=1000";
       }});
  // The three excluded names have rules of their own, since the general advice to switch the bevel
  // on does not fit them.
  needs.push_back({"The other Bevel settings show only with BevelOn=1.",
                   Prefix("Bevel", {"BevelOn", "BevelSegments[0].SegmentTransparency", "BevelSize"}),
                   [](const TVuzuDO& e) -> std::string {
                     return e.BevelOn() ? "" : "the bevel is off, so its profile shows nothing: add --set BevelOn=1";
                   }});
  // The letters' own opacity makes a flat bevel of its own, whose zone BevelSize sets.
  needs.push_back({"", Prefix("BevelSize"), [](const TVuzuDO& e) -> std::string {
                     return e.BevelOn() || e.Bevel.BevelSegments[0].SegmentTransparency > 0
                                ? ""
                                : "the bevel is off, so BevelSize shows nothing: add --set BevelOn=1";
                   }});
  needs.push_back({"", Prefix("Bevel"), [](const TVuzuDO& e) -> std::string {
                     // The count is also the index of the last segment, so it is capped at 10, and
                     // a count below 1 returns before the array is read. With one segment and
                     // record 0 at X=0, a segment at X=0 is reported and one at X=1000 passes.
                     const int n = std::min<int>(e.Bevel.BevelSegmentCount, 10);
                     if (!e.BevelOn() || n < 1 || e.Bevel.BevelSegments[n].X > e.Bevel.BevelSegments[0].X) return {};
                     return "the bevel profile has no width: BevelSegments[" + std::to_string(n) +
                            "].X must be greater than BevelSegments[0].X";
                   }});
  needs.push_back(
      {"BevelSegments[0].SegmentTransparency makes the letters see-through beyond the bevel zone only; with "
       "BevelSize=100, the default, the zone covers the whole letter: lower BevelSize, or give the segments' "
       "SegmentTransparency too.",
       Prefix("BevelSegments[0].SegmentTransparency"), [](const TVuzuDO& e) -> std::string {
         // A BevelSize below 100 leaves letter area beyond the zone, where the transparency can be
         // seen, so it passes.
         if (e.Bevel.BevelSegments[0].SegmentTransparency == 0 || e.Bevel.BevelSize < 100) return {};
         return "BevelSegments[0].SegmentTransparency shows only beyond the bevel zone, which BevelSize=100 makes "
                "the whole letter: lower BevelSize (1 leaves almost nothing to the zone) or set "
                "BevelSegments[1].SegmentTransparency as well";
       }});
  needs.push_back({"The shadow shows only with ShadowBlur 0 (hard) or more (soft); -1, the default, switches it off.",
                   Prefix("Shadow", {"ShadowBlur"}), [](const TVuzuDO& e) -> std::string {
                     // 0 is a valid hard shadow, so the test is for a negative value and not for
                     // zero.
                     return e.Shadow.ShadowBlur >= 0 ? "" : "the shadow is off: add --set ShadowBlur=0 or more";
                   }});
  needs.push_back({"Frame settings show only with FrameStyle 1 to 19.", Prefix("Frame", {"FrameStyle"}),
                   [](const TVuzuDO& e) -> std::string {
                     // FrameStyle itself is excluded: setting it to 0 is a way to ask for no
                     // frame, not a mistake.
                     return e.Frame.FrameStyle != 0 ? "" : "no frame is drawn: add --set FrameStyle=1 (to 19)";
                   }});
  needs.push_back({"FrameStyle also sets FrameIsFrame, as lwhirl's frame page does: 0 for the point patterns 14 to "
                   "17, which are drawn over the finished picture, 1 for the other kinds. Kinds 18 and 19 paint in "
                   "white, not in FrameBGColor.",
                   Prefix("FrameIsFrame"), [](const TVuzuDO& e) -> std::string {
                     const int kind = e.Frame.FrameStyle;
                     const bool points = kind >= 14 && kind <= 17;
                     // Kind 0 is left to the rule above, so one cause does not give two warnings.
                     // FrameStyle=15 with FrameIsFrame=1 is reported: the kind is a point pattern,
                     // the flag is not 0, and the advice names 0.
                     if (kind == 0 || (e.Frame.FrameIsFrame == 0) == points) return {};
                     return "FrameStyle=" + std::to_string(kind) + " is drawn only with FrameIsFrame=" +
                            (points ? "0" : "1");
                   }});
  needs.push_back({"", Prefix("FrameBGColor"), [](const TVuzuDO& e) -> std::string {
                     const int kind = e.Frame.FrameStyle;
                     if (kind != 18 && kind != 19) return {};
                     return "FrameStyle=" + std::to_string(kind) + " paints in white: FrameBGColor is not used";
                   }});
  // Both surfaces get the same checks, but the help text is filled in on the TextSurface round
  // alone, so the manual prints it once.
  for (const char* surface : {"TextSurface", "BGSurface"}) {
    const std::string s = surface;
    const bool text = s == "TextSurface";
    // Surface 1 fills the letters and surface 0 the background. The flag is captured by value, and
    // the checks copy this lambda, because they outlive the round of the loop.
    auto kind = [text](const TVuzuDO& e) { return e.Surface(text ? 1 : 0).Kind; };
    needs.push_back({text ? "A surface's gradient (.Verlauf...) shows only with its Kind=1, its hatch (.Hatch...) "
                            "only with Kind=3."
                          : "",
                     Prefix(s + ".Verlauf"), [s, kind](const TVuzuDO& e) -> std::string {
                       return kind(e) == 1 ? "" : "the gradient shows only with " + s + ".Kind=1";
                     }});
    needs.push_back({"", Prefix(s + ".Hatch"), [s, kind](const TVuzuDO& e) -> std::string {
                       return kind(e) == 3 ? "" : "the hatch shows only with " + s + ".Kind=3";
                     }});
    needs.push_back({text ? "Kind=0 fills a surface with a texture picture, which only a document brings." : "",
                     Prefix(s + ".Kind"), [s, text](const TVuzuDO& e) -> std::string {
                       const TSurface& surface = e.Surface(text ? 1 : 0);
                       // A texture from --texture satisfies this just as one from a document does,
                       // because the test looks at the loaded picture and not at its source.
                       if (surface.Kind != 0 || !surface.Texture.Empty()) return {};
                       return s + ".Kind=0 takes a texture picture and none is loaded";
                     }});
  }
  needs.push_back(
      {"The edge effect (OutlineStyle 0 regular jags, 1 random jags, 2 regular bumps, 3 random bumps, 4 noise) needs "
       "OutlineX or OutlineY above 0 and OutlinePoints below 100, the spacing of its points; OutlineStyle=2 with "
       "OutlinePoints=100 smooths the outline instead.",
       Prefix("Outline", {"OutlineInner"}), [](const TVuzuDO& e) -> std::string {
         const TOutlineGroup& o = e.Outline;
         // Reported first and alone: without an extent the spacing of the points makes no
         // difference.
         if (o.OutlineX == 0 && o.OutlineY == 0) return "the edge effect needs OutlineX or OutlineY above 0";
         // Style 2 is let through at 100 because there it smooths the outline; style 0 at 100 gets
         // the advice.
         if (o.OutlinePoints == 100 && o.OutlineStyle != 2)
           return "OutlineStyle=" + std::to_string(o.OutlineStyle) +
                  " needs OutlinePoints below 100 (the spacing of its points, such as 8)";
         return {};
       }});
  needs.push_back({"HochTiefSeed and KippSeed vary the jump (HochTief) and the tilt (Kipp) of the characters; "
                   "they need those amounts above 0.",
                   Prefix("HochTiefSeed"), [](const TVuzuDO& e) -> std::string {
                     // The seed varies an amount, so with an amount of 0 there is nothing for it
                     // to vary.
                     return e.HochTief != 0 ? "" : "HochTiefSeed needs HochTief above 0";
                   }});
  needs.push_back({"", Prefix("KippSeed"), [](const TVuzuDO& e) -> std::string {
                     return e.Kipp != 0 ? "" : "KippSeed needs Kipp above 0";
                   }});
  needs.push_back({"ImprintOn=1 needs an imprint pattern, which only a document brings.", Prefix("ImprintOn"),
                   [](const TVuzuDO& e) -> std::string {
                     // Switching the imprint off passes; switching it on needs a pattern in the
                     // effect.
                     return e.Imprint.ImprintOn == 0 || !e.ImprintBitmap.Empty()
                                ? ""
                                : "ImprintOn=1 needs an imprint pattern and none is loaded";
                   }});
  // This check ignores the effect and always answers, because RenderAndExport overwrites
  // SmoothFont from --quality whatever was set.
  needs.push_back({"SmoothFont follows --quality, and TransparentColor follows --transparent.",
                   Prefix("SmoothFont"),
                   [](const TVuzuDO&) -> std::string { return "SmoothFont is set by --quality: use that"; }});
  // Likewise unconditional: naming the parameter is enough for the hint to the option.
  needs.push_back({"", Prefix("TransparentColor"), [](const TVuzuDO&) -> std::string {
                     return "TransparentColor is set by --transparent COLOUR: use that";
                   }});
  return needs;
}

}  // namespace

const std::vector<SettingNeed>& SettingNeeds() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<SettingNeed> needs = BuildNeeds();
  return needs;
}

std::vector<std::string> IneffectiveSettings(const TVuzuDO& e, const std::vector<std::string>& namesSet) {
  std::vector<std::string> warnings;
  for (const SettingNeed& need : SettingNeeds()) {
    // A rule counts when at least one given name concerns it. Settings that came with a document
    // or a style therefore raise no warning, and several names under one rule raise a single one.
    if (std::none_of(namesSet.begin(), namesSet.end(), [&](const std::string& n) { return need.concerns(n); }))
      continue;
    std::string missing = need.missing(e);
    if (!missing.empty()) warnings.push_back(std::move(missing));
  }
  return warnings;
}

}  // namespace lwhirl::cli
