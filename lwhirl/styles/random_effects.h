#pragma once
// Random variations of the current effect: twelve groups of properties varied by one seed,
// each variation re-creatable from its key seed "~" run "~" flags.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"
#include "styles/builtin_styles.h"
#include "styles/style_session.h"

namespace lwhirl::styles {

// Positions in the generator flags, a string of twelve "0" or "1" in this order.
enum GeneratorFlag : int {
  FlagTextColor,
  FlagTextTexture,
  FlagBGColor,
  FlagBGTexture,
  FlagDance,
  FlagTextLines,
  FlagFont,
  FlagDeform,
  FlagOutline,
  FlagBevel,
  FlagShadow,
  FlagFrame,
  GeneratorFlagCount
};
constexpr const char* AllGroups = "111111111111";

// Whether a flag is "1" (missing flags count as "0").
bool FlagSet(const std::string& flags, int flag);
// The number of groups varied: colour and texture of one surface count as one group.
int GroupCount(const std::string& flags);

struct VariationKey {
  std::optional<std::uint32_t> seed;  // none: a new variation with a fresh seed
  int run = 0;
  std::string flags;
};
// Nothing for a key of 11 characters or fewer; throws lwhirl::Error when the seed
// or the run is not a number.
std::optional<VariationKey> ParseVariationKey(const std::string& key);
std::string FormatVariationSpec(std::uint32_t seed, int run, const std::string& flags);

// The colours the generator draws from the surface panel's colour map: its lower (dark) half,
// its upper (light) half, or anywhere; half the draws are HLS or RGB colours instead.
TColor RandomColorLow(const gdi::Bitmap& colorMap);
TColor RandomColorHigh(const gdi::Bitmap& colorMap);
TColor RandomColorAny(const gdi::Bitmap& colorMap);

// "~" run ".lwh" in the temporary folder: the effect a generator run started from.
std::string BaseDocumentName(int run);

// The save folder's name prefix of a generator run: the folder (created when missing, with a
// trailing slash) and "FX" followed by the smallest p from 0 to 1099 whose first document
// "FX" p "00001.lwh" does not exist yet (1100 when all do).
std::string GeneratorSavePrefix(const std::string& folder);
// The k-th document of a run: prefix and k as five digits, ".lwh".
std::string GeneratorSaveName(const std::string& prefix, int k);

// What one variation drew: the seed, the colours and textures handed to the style basics
// (Keep when unchanged) and the preset of each group (NoPreset when not varied).
struct Variation {
  std::uint32_t seed = 0;
  bool shown = true;  // the picture shows it (see StyleHooks::Rendered); only then is it kept
  int textColor = Keep, bgColor = Keep, textTexture = Keep, bgTexture = Keep;
  int deform = NoPreset, outline = NoPreset, bevel = NoPreset, shadow = NoPreset, frame = NoPreset;
};

struct HistoryItem {
  std::string key;        // seed "~" run "~" flags
  gdi::Bitmap thumbnail;  // until the window's list takes it over
};

// The state of the effect generator that lives as long as the main window: the run counter,
// the base effects, the history of variations and the font slots.
class RandomEffects {
 public:
  RandomEffects();
  ~RandomEffects();

  int RunCounter = 0;
  std::vector<HistoryItem> History;
  std::uint32_t LastRandom = 0;  // the seed of the latest variation, for the settings
  bool Preview = true;           // history items are kept (with thumbnails)
  bool ScreenSaver = false;      // variations are neither kept nor refreshed into the panels
  int ThumbnailWidth = 0;        // the box the picture is shrunk into; 0: items without a picture
  int ThumbnailHeight = 0;

  // A generator run begins: the counter grows and the current effect becomes the run's base,
  // saved as its base document unless only this process will make its variations.
  void StartRun(StyleSession& session, bool saveBaseDocument = true);
  // One new variation of the current run; its key is returned (and kept in the
  // history when Preview is on).
  std::string NewVariation(StyleSession& session, const std::string& flags);
  // Makes the variation of a key (GenerateRandomEffect): a new one for "~" run
  // "~" flags, the same one again for seed "~" run "~" flags. Nothing for a key
  // too short. Errors (a missing base document) are thrown.
  std::optional<Variation> Generate(StyleSession& session, const std::string& key);
  // A click on history item `index`: the variation is made again; errors are ignored.
  void Recreate(StyleSession& session, int index);
  // Back to the built-in styles: the history and every base document are forgotten.
  void Forget();

 private:
  struct FontSlot {
    std::string text = "-";
    int word = 0;
  };
  void UseFontSlot(StyleSession& session, int slot);
  // Every variation of a run starts from the run's base effect, kept in memory once read,
  // with the frame panel's boxes as they were then (the frame presets read them); a
  // re-created one also at the base's picture size, a new one at the picture's size.
  void RestoreBase(StyleSession& session, int run, bool keepSize);
  void KeepBase(StyleSession& session, int run);

  std::array<FontSlot, 5> fontSlots_;
  int loadedRun_ = -1;
  std::unique_ptr<TVuzuDO> base_;
  PanelBoxes baseBoxes_;
  int selected_ = -1;
};

}  // namespace lwhirl::styles
