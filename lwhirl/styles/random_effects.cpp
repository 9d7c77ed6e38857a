/*
 * Draws random variations of an effect from a seed, so that a stored key can make its variation
 * again. StartRun numbers a run and keeps the current effect as its base; Generate starts from
 * that base, seeds the random numbers, draws colours and presets, hands them to SetStyleBasics,
 * then overwrites single fields and renders. A new variation can enter History with its key, and
 * Recreate sends that key through Generate again. The order of the random draws is part of the
 * result: adding, removing or swapping one changes what stored keys produce.
 */
#include "styles/random_effects.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "base/error.h"
#include "base/text_case.h"
#include "files/document.h"
#include "gdi/bitmap_ops.h"
#include "styles/builtin_styles.h"
#include "styles/list_pictures.h"
#include "styles/presets.h"
#include "tools/random.h"
#include "tools/temp_folder.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

// Fresh seeds run from 0 to 2147483646, so they fit a positive 32-bit integer and the mask for
// PinTick in Generate leaves them unchanged.
constexpr std::int32_t SeedRange = 2147483647;

TColor MapPixel(const gdi::Bitmap& map, int x, int y) {
  return map.Contains(x, y) ? map.GetPixel(x, y) : 0;  // no map: black
}

std::uint32_t ParseNumber(const std::string& text, const char* what) {
  // At most ten digits reach std::stoull, which therefore cannot overflow; "4294967296" passes
  // this test and is refused by the 32-bit limit below.
  if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    throw Error(std::string("The ") + what + " of a random variation is not a number: \"" + text + "\"");
  const unsigned long long value = std::stoull(text);
  if (value > 0xFFFFFFFFull) throw Error(std::string("The ") + what + " of a random variation is too large");
  return static_cast<std::uint32_t>(value);
}

// Restores a flag of the session when the variation is done.
struct Restore {
  bool& flag;
  bool saved;
  ~Restore() { flag = saved; }
};

void RandomGradient(TSurface& s, bool text, const gdi::Bitmap& map) {
  s.Kind = 1;
  // Styles 1 to 6; for text a further one in four draws forces style 6. The count comes out as 2
  // for the draws 0, 1 and 2, otherwise as 3, 4 or 5.
  s.VerlaufStyle = 1 + RandomBelow(6);
  if (text && RandomBelow(4) == 0) s.VerlaufStyle = 6;
  s.VerlaufCount = std::max(2, RandomBelow(6));
  s.VerlaufRepeat = 0;
  for (int i = 0; i < s.VerlaufCount; ++i) s.VerlaufColors[i] = RandomColorAny(map);
}

int Lightness(TColor c) {
  int h, l, s;
  RgbToHls(gdi::RValue(c), gdi::GValue(c), gdi::BValue(c), h, l, s);
  return l;
}

// True for a blurred shadow that lies exactly behind the text in the text's own colour. Generate
// then keeps the shadow colour, since a drawn one would break the match with the text.
bool GlowInTextColor(const TVuzuDO& e) {
  const TShadowGroup& s = e.Shadow;
  return s.ShadowBlur != -1 && s.ShadowX == 0 && s.ShadowY == 0 && s.ShadowAngle == 0 && s.ShadowSize == 100 &&
         s.ShadowColor == e.TextSurface.Color && e.TextSurface.Kind == 2;
}

}  // namespace

bool FlagSet(const std::string& flags, int flag) {
  return flag >= 0 && flag < static_cast<int>(flags.size()) && flags[flag] == '1';
}

int GroupCount(const std::string& flags) {
  // Example: twelve "1" count as 12, less one for the text surface and one for the background, so
  // 10. Generate compares this number with 4 and 5 to decide how often a group stays plain.
  int g = static_cast<int>(std::count(flags.begin(), flags.end(), '1'));
  if (FlagSet(flags, FlagTextColor) && FlagSet(flags, FlagTextTexture)) --g;
  if (FlagSet(flags, FlagBGColor) && FlagSet(flags, FlagBGTexture)) --g;
  return g;
}

std::optional<VariationKey> ParseVariationKey(const std::string& key) {
  if (key.size() <= 11) return std::nullopt;
  // "123~4~111111111111" gives seed 123, run 4 and the twelve flags. A key that starts with "~"
  // has no seed and asks for a new variation; without a second "~" the flags stay empty and
  // nothing is varied.
  const std::size_t first = key.find('~');
  if (first == std::string::npos) throw Error("A random variation is written seed~run~flags: \"" + key + "\"");
  const std::string rest = key.substr(first + 1, 100);
  const std::size_t second = rest.find('~');
  VariationKey v;
  if (first > 0) v.seed = ParseNumber(key.substr(0, first), "seed");
  v.run = static_cast<int>(ParseNumber(rest.substr(0, second), "run"));
  v.flags = second == std::string::npos ? std::string() : rest.substr(second + 1);
  return v;
}

std::string FormatVariationSpec(std::uint32_t seed, int run, const std::string& flags) {
  return std::to_string(seed) + "~" + std::to_string(run) + "~" + flags;
}

TColor RandomColorLow(const gdi::Bitmap& map) {
  if (RandomBelow(2) == 0) {
    // With a map 100 rows high this draws rows 50 to 99; RandomColorHigh draws 0 to 49.
    const int y = map.Height() / 2 + RandomBelow(map.Height() / 2);
    const int x = RandomBelow(map.Width());
    return MapPixel(map, x, y);
  }
  // Drawn into variables first, because C++ does not fix the order in which call arguments are
  // evaluated; drawing inside the call could give another colour for the same seed.
  const int s = RandomBelow(256), l = RandomBelow(256), h = RandomBelow(128);
  return HlsColor(h, l, s);
}

TColor RandomColorHigh(const gdi::Bitmap& map) {
  if (RandomBelow(2) == 0) {
    const int y = RandomBelow(map.Height() / 2);
    const int x = RandomBelow(map.Width());
    return MapPixel(map, x, y);
  }
  const int s = RandomBelow(256), l = RandomBelow(256), h = 128 + RandomBelow(128);
  return HlsColor(h, l, s);
}

TColor RandomColorAny(const gdi::Bitmap& map) {
  if (RandomBelow(2) == 0) {
    const int y = RandomBelow(map.Height());
    const int x = RandomBelow(map.Width());
    return MapPixel(map, x, y);
  }
  const int b = RandomBelow(256), g = RandomBelow(256), r = RandomBelow(256);
  return gdi::Rgb(r, g, b);
}

std::string BaseDocumentName(int run) { return TempFolder() + "~" + std::to_string(run) + ".lwh"; }

std::string GeneratorSavePrefix(const std::string& folder) {
  std::string dir = folder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a folder that cannot be made fails at the first save
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // Looks only for document 1 of each prefix, so the name tested here must stay the one
  // GeneratorSaveName builds for k = 1. With "FX000001.lwh" present, p becomes 1.
  int p = 0;
  while (p < 1100 && std::filesystem::exists(dir + "FX" + std::to_string(p) + "00001.lwh", ec)) ++p;
  return dir + "FX" + std::to_string(p);
}

std::string GeneratorSaveName(const std::string& prefix, int k) {
  char number[16];
  // The precision pads with zeros to five digits, 42 becoming "00042"; a k above 99999 simply gets
  // longer, and the buffer holds any 32-bit integer.
  std::snprintf(number, sizeof number, "%.5d", k);
  return prefix + number + ".lwh";
}

RandomEffects::RandomEffects() = default;
RandomEffects::~RandomEffects() = default;

// The counter grows first, because the document's name and the base in memory both carry the new
// number. Without a saved document the run can be made again only while its base is the one in
// memory.
void RandomEffects::StartRun(StyleSession& session, bool saveBaseDocument) {
  TVuzuDO& e = session.Engine();
  ++RunCounter;
  if (saveBaseDocument) {
    const gdi::Bitmap* shown = session.Hooks().Picture();
    // Stands in when there is no picture to save; at least 1 x 1, even if the engine's picture
    // size is zero.
    const gdi::Bitmap blank(std::max(1, e.ImageWidth()), std::max(1, e.ImageHeight()));
    SaveEffectDocument(e, BaseDocumentName(RunCounter), shown ? *shown : blank);
  }
  KeepBase(session, RunCounter);
}

void RandomEffects::KeepBase(StyleSession& session, int run) {
  // Built with the engine's present picture rectangle, which RestoreBase later compares to decide
  // whether the picture must be resized. Only one base is held, so keeping another run replaces
  // it.
  base_ = std::make_unique<TVuzuDO>(session.Engine().ImageRect);
  base_->AssignEffect(session.Engine());
  baseBoxes_ = session.Boxes;
  loadedRun_ = run;
}

void RandomEffects::RestoreBase(StyleSession& session, int run, bool keepSize) {
  TVuzuDO& e = session.Engine();
  // A run other than the one in memory is read from its document, which also sets the picture size
  // whatever keepSize says. KeepBase comes last there, since it copies the boxes that ShowEngine
  // has just filled.
  if (run != loadedRun_ || !base_) {
    ImageSize size{e.ImageWidth(), e.ImageHeight()};
    LoadEffectDocument(e, BaseDocumentName(run), size);
    session.ResizeImage(size.width, size.height);
    session.Boxes.ShowEngine(e);  // as the panels show a document just read
    KeepBase(session, run);
    return;
  }
  e.AssignEffect(*base_);
  if (!keepSize && e.ImageRect != base_->ImageRect) session.ResizeImage(base_->ImageWidth(), base_->ImageHeight());
  // Only the frame boxes go back to their state at the base; the memo and the other boxes keep
  // what they hold now.
  session.Boxes.FrameSize = baseBoxes_.FrameSize;
  session.Boxes.FrameSecond = baseBoxes_.FrameSecond;
  session.Boxes.FrameColor = baseBoxes_.FrameColor;
}

// A slot starts as "-" and is settled on first use: it takes the installed family of its name,
// compared without regard to case, or becomes "x". An "x" slot draws a family anew on each use and
// so consumes a random number, which a settled name does not.
void RandomEffects::UseFontSlot(StyleSession& session, int slot) {
  static const char* const names[5] = {"Courier New", "Times New Roman", "Brush", "Arial", ""};
  const auto& fonts = session.Content.Fonts;
  FontSlot& s = fontSlots_[slot];
  if (!s.text.empty() && s.text[0] == '-') {
    s.text = "x";
    for (const gdi::FontFamily& f : fonts)
      if (EqualsNoCase(f.name, names[slot])) {
        s.text = f.name;
        s.word = f.Object();
        break;
      }
  }
  std::string face = s.text;
  int word = s.word;
  if (s.text == "x") {
    if (fonts.empty()) return;  // no font list: the face stays
    const gdi::FontFamily& f = fonts[RandomBelow(static_cast<std::int32_t>(fonts.size()))];
    face = f.name;
    word = f.Object();
  }
  TVuzuDO& e = session.Engine();
  e.LogFont.SetFaceName(face);
  // The word packs two bytes: 0x2201 gives character set 0x01 and pitch and family 0x22.
  e.LogFont.lfCharSet = static_cast<std::uint8_t>(word & 0xFF);
  e.LogFont.lfPitchAndFamily = static_cast<std::uint8_t>((word >> 8) & 0xFF);
}

std::optional<Variation> RandomEffects::Generate(StyleSession& session, const std::string& key) {
  const std::optional<VariationKey> v = ParseVariationKey(key);
  if (!v) return std::nullopt;
  TVuzuDO& e = session.Engine();
  const std::string& flags = v->flags;
  auto flag = [&flags](int f) { return FlagSet(flags, f); };
  std::string text = e.Text;
  const std::vector<std::string> lines = session.Boxes.MemoLines();

  std::uint32_t seed;
  if (!v->seed) {
    Randomize();
    seed = static_cast<std::uint32_t>(RandomBelow(SeedRange));
    if (flag(FlagTextLines) && lines.size() > 1) text = lines[History.size() % lines.size()];
    // The full-screen show makes its variations at the screen's size.
    if (v->run == loadedRun_ && base_) RestoreBase(session, v->run, true);
  } else {
    seed = *v->seed;
    RestoreBase(session, v->run, false);
    if (flag(FlagTextLines) && lines.size() > 1) text = lines[static_cast<std::size_t>(std::max(0, selected_)) % lines.size()];
  }

  // Must follow Randomize and the draw of the seed itself; from here on the draws depend on this
  // seed alone, for new and repeated variations alike.
  RandomSeed = seed;
  const int g = GroupCount(flags);
  LastRandom = seed;
  if (text.empty()) text = " ";
  // The panels' clock seeds and the generator's guide shortcuts belong to the variation, so
  // the same seed makes the same picture whenever it is made.
  PinTick pin(session, static_cast<std::int32_t>(seed & 0x7FFFFFFF));
  // Puts back the earlier value rather than false, and does so on a thrown error too.
  Restore running{session.GeneratorRunning, session.GeneratorRunning};
  session.GeneratorRunning = true;
  const gdi::Bitmap& map = session.Content.ColorMap;
  const int textures = static_cast<int>(session.Content.Textures.size());

  int tc = Keep, bc = Keep, tt = Keep, bt = Keep;
  // With both groups of both surfaces on, text and background are drawn as a pair, so that a dark
  // text can meet a light ground or the reverse. Otherwise each surface is drawn on its own below.
  if (flag(FlagTextColor) && flag(FlagTextTexture) && flag(FlagBGColor) && flag(FlagBGTexture)) {
    switch (RandomBelow(7)) {
      case 0: tc = static_cast<int>(RandomColorLow(map)); bc = static_cast<int>(RandomColorHigh(map)); break;
      case 1: tc = static_cast<int>(RandomColorHigh(map)); bc = static_cast<int>(RandomColorLow(map)); break;
      case 2: tc = static_cast<int>(RandomColorAny(map)); bt = RandomBelow(textures); break;
      case 3: tt = RandomBelow(textures); bc = static_cast<int>(RandomColorAny(map)); break;
      case 4: tt = RandomBelow(textures); bt = RandomBelow(textures); break;
      case 5: tt = RandomBelow(textures); bc = 0xFFFFFF; break;
      default: tc = static_cast<int>(RandomColorLow(map)); bc = 0xFFFFFF; break;
    }
    // Text in the background's colour would be invisible, so an equal pair gets one new text
    // colour. Testing for Keep leaves out textured text.
    if (tc != Keep && tc == bc) tc = static_cast<int>(RandomColorAny(map));
    if (RandomBelow(8) == 0) {
      // The gradient is written straight into the engine, so colour and texture go back to Keep
      // and SetStyleBasics gets nothing that would replace it.
      tt = tc = Keep;
      RandomGradient(e.TextSurface, true, map);
    }
    if (RandomBelow(11) == 0) {
      bt = bc = Keep;
      RandomGradient(e.BGSurface, false, map);
    }
  } else {
    auto surface = [&](int colorFlag, int textureFlag, int& color, int& texture) {
      const bool c = flag(colorFlag), t = flag(textureFlag);
      if (c && t) {
        if (RandomBelow(2) == 0)
          texture = RandomBelow(textures);
        else
          color = static_cast<int>(RandomColorAny(map));
      } else if (c) {
        color = static_cast<int>(RandomColorAny(map));
      } else if (t) {
        texture = RandomBelow(textures);
      }
    };
    surface(FlagTextColor, FlagTextTexture, tc, tt);
    surface(FlagBGColor, FlagBGTexture, bc, bt);
  }

  int deform = NoPreset, outline = NoPreset, bevel = NoPreset, shadow = NoPreset, frame = NoPreset;
  if (flag(FlagDeform)) {
    // Draws 0 to 29, leaving out the last three presets. With four or more groups a second draw
    // turns one in four into preset 0; with fewer groups that draw is not made, so the flags also
    // shape the sequence of random numbers.
    deform = RandomBelow(GuidePresetCount - 3);
    if (g >= 4 && RandomBelow(4) == 0) deform = 0;
  }
  if (flag(FlagOutline)) {
    // Only 0 to 17, the presets with an edge effect; the inner value is drawn separately further
    // down.
    outline = RandomBelow(OutlinePresetCount - 4);
    if (g >= 4 && RandomBelow(1000) == 0) outline = 0;
  }
  if (flag(FlagBevel)) {
    bevel = RandomBelow(BevelPresetCount);
    if (g >= 4 && RandomBelow(5) == 0) bevel = 0;
  }
  if (flag(FlagShadow)) {
    shadow = RandomBelow(ShadowPresetCount);
    if (g >= 4 && RandomBelow(1000) == 0) shadow = 0;
  }
  if (flag(FlagFrame)) {
    // Of 13 equal chances, four give positions 1 to 5, two give 8 to 15 and three give 16 to 19.
    // The last four give 0 when many groups vary, else any position, which is the only way to
    // reach 6 and 7.
    const int k = RandomBelow(13);
    if (k <= 3)
      frame = 1 + RandomBelow(5);
    else if (k <= 5)
      frame = 8 + RandomBelow(8);
    else if (k <= 8)
      frame = 16 + RandomBelow(4);
    else
      frame = g >= 4 ? 0 : RandomBelow(FramePresetCount);
  }

  // A light background shows the background-filled bevels badly.
  if (flag(FlagBevel) && bevel > 8 && bc != Keep && Lightness(static_cast<TColor>(bc)) > 200) bevel = RandomBelow(9);
  if (flag(FlagDeform)) {
    // One redraw only, so a bold preset can still come out. The test for 14 and 17 stands after it
    // in order to cover the redrawn value as well.
    if (g < 5 && IsBoldGuidePreset(deform)) deform = RandomBelow(GuidePresetCount - 3);
    if (deform == 14 || deform == 17) deform = 0;
  }
  if (flag(FlagOutline))
    e.OutlineInner = RandomBelow(10) != 0 ? 0 : static_cast<std::int16_t>(OutlineInnerForTrack(RandomBelow(20) - 10));

  session.Boxes.MemoModified = false;
  SetStyleBasics(session, text, tc, bc, tt, bt, deform, outline, bevel, shadow, frame);
  // This and the settings below come after SetStyleBasics because they replace values its presets
  // may have set.
  for (TBevelSegment& r : e.Bevel.BevelSegments) r.SegmentTransparency = 0;

  if (flag(FlagFrame)) {
    e.Frame.FrameBGColor = RandomColorAny(map);
    // For a picture of 640 x 360 the size lies between 2 and 21 and the points between 8 and 167.
    e.Frame.FrameBGSize = RandomBelow(e.ImageHeight() / 18) + 2;
    e.Frame.FrameBGPoints = RandomBelow(e.ImageWidth() / 4) + 8;
  }
  if (flag(FlagShadow) && !GlowInTextColor(e)) e.Shadow.ShadowColor = RandomBelow(3) != 0 ? 0 : RandomColorAny(map);
  if (flag(FlagTextColor) && flag(FlagTextTexture)) {
    if (RandomBelow(4) != 0) {
      e.Imprint.ImprintOn = 0;
    } else {
      e.Imprint.ImprintOn = 1;
      LoadListTexture(session.Content.Imprints, e.ImprintBitmap, e.Imprint.ImprintName,
                      RandomBelow(static_cast<std::int32_t>(session.Content.Imprints.size())));
    }
  }
  if (flag(FlagDance)) {
    e.HochTiefSeed = RandomBelow(SeedRange);
    e.KippSeed = RandomBelow(SeedRange);
    e.HochTief = RandomBelow(10);
    e.Kipp = RandomBelow(20);
  }
  if (flag(FlagFont)) {
    // With five or more groups, slots 0, 1 and 2 get one chance in nine each, slots 3 and 4 three
    // each; with fewer groups slot 4 is used without a draw.
    const int k = g >= 5 ? RandomBelow(9) : 4;
    UseFontSlot(session, k <= 2 ? k : (k <= 5 ? 4 : 3));
    e.LogFont.lfHeight = 60;
    // Draws of 10 to 14 are all capped at 1000, so a third of the fonts get the heaviest weight.
    e.LogFont.lfWeight = std::min(1000, RandomBelow(15) * 100);
  }

  e.DiscardCaches();
  session.Hooks().RecalcAndRender();
  const bool shown = session.Hooks().Rendered();
  // Only after rendering: the picture needs the chosen line and the drawn height. Putting the
  // whole memo back keeps a single line from becoming the text of the next variation.
  e.LogFont.lfHeight = 120;
  e.Text = session.Boxes.Memo;

  if (!ScreenSaver) {
    if (!v->seed) {
      // A variation the picture does not show would get another's thumbnail.
      if (Preview && shown) {
        HistoryItem item{FormatVariationSpec(seed, v->run, flags), {}};
        const gdi::Bitmap* shown = session.Hooks().Picture();
        // Averaged, so that a full-screen picture still reads at thumbnail size.
        if (shown && !shown->Empty() && ThumbnailWidth > 0 && ThumbnailHeight > 0)
          item.thumbnail = gdi::ShrinkToFit(*shown, ThumbnailWidth, ThumbnailHeight);
        History.push_back(std::move(item));
        selected_ = static_cast<int>(History.size()) - 1;
      }
    } else {
      session.RefreshPanels();
    }
  }
  // The presets are reported after the corrections above; a drawn gradient shows only as Keep in
  // its colour and texture.
  return Variation{seed, shown, tc, bc, tt, bt, deform, outline, bevel, shadow, frame};
}

std::string RandomEffects::NewVariation(StyleSession& session, const std::string& flags) {
  const std::optional<Variation> made = Generate(session, "~" + std::to_string(RunCounter) + "~" + flags);
  // The seed comes from the result, so the returned key repeats this variation. It is returned
  // even when the picture was not shown and no history item was made.
  return made ? FormatVariationSpec(made->seed, RunCounter, flags) : std::string();
}

void RandomEffects::Recreate(StyleSession& session, int index) {
  if (index < 0 || index >= static_cast<int>(History.size())) return;
  // Set before Generate, which picks the memo line by it. The key is passed by reference into
  // History; that holds because a key with a seed adds no item and so cannot move the list.
  selected_ = index;
  try {
    Generate(session, History[index].key);
  } catch (const Error&) {
    // A history item whose base document is gone or damaged does nothing.
  } catch (const Abort&) {
  }
}

void RandomEffects::Forget() {
  std::error_code ec;
  // Needs the old counter, so the reset follows. Runs without a saved document have no file to
  // remove, and errors are ignored.
  for (int run = 0; run <= RunCounter; ++run) std::filesystem::remove(BaseDocumentName(run), ec);
  RunCounter = 0;
  History.clear();
  selected_ = -1;
  // With no base in memory, the next repeated variation has to read a document. The font slots
  // keep what they have settled.
  loadedRun_ = -1;
  base_.reset();
}

}  // namespace lwhirl::styles
