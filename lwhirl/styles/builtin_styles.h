#pragma once
// The 102 built-in styles: recipes as data, applied by one interpreter in a fixed order
// (basics, guide lines, bevel, gradients, shadow, outline, frame, imprint, font, spacing);
// style 0 "Whirl" computes its colours from the current effect instead.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "styles/style_builders.h"
#include "styles/style_session.h"

namespace lwhirl::styles {

constexpr int StyleCount = 102;
// The style list also holds four empty items, the note area.
constexpr int StyleListCount = 106;

// SetStyleBasics: leave this colour or texture as it is.
constexpr int Keep = -1;
// SetStyleBasics: leave this group alone instead of applying a preset.
constexpr int NoPreset = -13;

// Lengths marked "u" are style units: the engine value is round(n x picture height / 10000),
// so a style looks the same at every picture size.
struct GuideLineRecipe {
  std::vector<int> xs = {}, ys = {};  // percent of the inner area
};
struct GuideRecipe {
  GuideLineRecipe top = {}, bottom = {};
  std::optional<GuideLineRecipe> right = std::nullopt, left = std::nullopt;  // only "Speed"
};
struct BevelRecipe {
  std::vector<BevelSegmentSpec> segments = {};  // percent of the profile box
  int height = 120;
  int size = 100;
  int addPixel = 0;  // u
  int angle = -45;
};
struct GradientRecipe {
  int surface = 1;  // 0 background, 1 text
  int style = 1;
  int angle = 0;
  int repeat = 0;
  std::vector<TColor> colors = {};
};
struct ShadowRecipe {
  int blur = 0;  // u
  int x = 0;     // u
  int y = 0;     // u
  int angle = 0;
  int size = 100;
  double intensity = 1.0;
  TColor color = 0;
};
struct OutlineRecipe {
  int style = 0;
  int points = 100;
  int x = 0;  // u
  int y = 0;  // u
};
struct FrameRecipe {
  int style = 0;
  int isFrame = 1;
  int size = 0;  // u
  int points = 20;
  int height = 60;
  TColor color = 0;
};
struct ImprintRecipe {
  int position = 0;
  bool invert = false;
};
struct FontRecipe {
  std::string face = {};
  std::uint8_t charSet = 0;
  std::uint8_t pitchAndFamily = 0;
  std::optional<int> weight = std::nullopt;  // the reset's 1000 otherwise
  bool italic = false;
};
struct SpacingRecipe {
  int horizontal = 0;
  int vertical = 0;
  int hochTief = 0;
  std::uint32_t hochTiefSeed = 0;
  int kipp = 0;
  std::uint32_t kippSeed = 0;
};

struct StyleRecipe {
  std::string text = {};  // the sample text, also the style's name; lines joined by CR LF
  int textColor = Keep;
  int bgColor = Keep;
  int textTexture = Keep;  // positions of the texture list
  int bgTexture = Keep;
  std::optional<GuideRecipe> guides = std::nullopt;
  std::optional<BevelRecipe> bevel = std::nullopt;
  std::vector<GradientRecipe> gradients = {};
  std::optional<ShadowRecipe> shadow = std::nullopt;
  std::optional<OutlineRecipe> outline = std::nullopt;
  std::optional<FrameRecipe> frame = std::nullopt;
  std::optional<ImprintRecipe> imprint = std::nullopt;
  std::optional<FontRecipe> font = std::nullopt;
  std::optional<SpacingRecipe> spacing = std::nullopt;
};

// All 102 recipes by position; position 0 holds only Whirl's text.
const std::vector<StyleRecipe>& StyleRecipes();

// The item string of the style list at a position: the preview's resource name, empty for
// the note area (102..105).
std::string StyleItemString(int position);

// Sets the text (unless the user typed one or a metafile is shown), the colours and
// textures that are not Keep, then applies each preset that is not NoPreset, in the order
// guide lines, outline, bevel, shadow, frame.
void SetStyleBasics(StyleSession& session, const std::string& text, int textColor, int bgColor, int textTexture,
                    int bgTexture, int guidePreset, int outlinePreset, int bevelPreset, int shadowPreset,
                    int framePreset);

// What a click on style `position` does to the effect: the reset every click makes and the
// recipe; the session's boxes then show the new values. The window's panel refresh and the
// render are the caller's. Throws lwhirl::Error when a texture file of the recipe cannot be
// read (the rest of the recipe is then not run).
void ApplyStyle(StyleSession& session, int position);

}  // namespace lwhirl::styles
