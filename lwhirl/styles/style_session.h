#pragma once
// What the built-in styles, the presets and the random effects work on besides the engine:
// the values the panels hold in their boxes, the lists of library pictures and fonts, the
// active page, and the few calls back into the window (refresh, render, input box). The
// window owns one session and its panels show and set these values; headless callers and
// tests fill them in themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"
#include "gdi/font_system.h"

namespace lwhirl::styles {

// The pages of the main window's page control, in their order.
enum class Page { Style, Text, Surface, Deform, Outline, Bevel, Shadow, Frame };

// Values that the presets read from panel boxes rather than from the engine.
struct PanelBoxes {
  // Frame panel: the size box, the second box (FrameHeight or FrameBGPoints by kind) and the
  // colour of the selected colour item.
  std::string FrameSize = "30";
  std::string FrameSecond = "10";
  TColor FrameColor = 0;
  // Shadow panel: the position + 1 of the last preset applied (0 none) and the text
  // surface's fill kind saved by that click.
  int ShadowLastPreset = 0;
  std::uint8_t ShadowSavedKind = 2;
  // Text panel: the memo's text, lines joined by CR LF, and whether the user typed in it.
  std::string Memo = "Whirl";
  bool MemoModified = false;

  // What a panel refresh writes into these boxes from the engine.
  void ShowEngine(const TVuzuDO& engine);
  // Lines of the memo as the memo counts them (a break at the very end opens no line).
  std::vector<std::string> MemoLines() const;
};

// The content the lists offer: item strings of the texture and imprint lists (a ":" or "*"
// library name, or a file path), the colour map picture of the surface panel and the
// installed fonts of the font list. What a random variation draws depends on all of them.
struct StyleContent {
  std::vector<std::string> Textures;
  std::vector<std::string> Imprints;
  gdi::Bitmap ColorMap;
  std::vector<gdi::FontFamily> Fonts;
};

// The size of the colour map as the surface panel shows it.
constexpr int ColorMapWidth = 360;
constexpr int ColorMapHeight = 126;

// The lists as the resource library fills them at the first panel refresh: ":JPG_01" to
// ":JPG_" textures, "*IMPRINTX_01".. then "*IMPRINT_01"..; the colour map stretched to the
// surface panel's picture; the installed font families.
StyleContent LibraryContent();

// Calls back into the window. The defaults do what a headless caller needs.
class StyleHooks {
 public:
  virtual ~StyleHooks() = default;
  // Every panel re-reads the engine (the session's boxes are refreshed before this call).
  virtual void RefreshPanels() {}
  // Lays the text out again and renders into the shown picture.
  virtual void RecalcAndRender() {}
  // Whether the latest RecalcAndRender drew the picture: a text that no glyph of the font
  // draws, or lines that cannot bend it, leave the picture as it was.
  virtual bool Rendered() { return true; }
  // The picture shown, for base documents and thumbnails; null when there is none.
  virtual const gdi::Bitmap* Picture() { return nullptr; }
  // The shown picture takes a new size (the engine's ImageRect is already set).
  virtual void ImageResized() {}
  // The system input box; no value when the user cancelled.
  virtual std::optional<std::string> InputBox(const std::string& /*caption*/, const std::string& /*prompt*/,
                                              const std::string& defaultText) {
    return defaultText;
  }
};

class StyleSession {
 public:
  explicit StyleSession(TVuzuDO& engine, StyleContent content = {}, StyleHooks* hooks = nullptr);

  // The engine of the moment: the window may replace its engine object (New, Open).
  TVuzuDO& Engine() const { return *engine_; }
  void SetEngine(TVuzuDO& engine) { engine_ = &engine; }

  StyleContent Content;
  PanelBoxes Boxes;
  Page ActivePage = Page::Style;
  // The effect generator is running (its button is down).
  bool GeneratorRunning = false;

  StyleHooks& Hooks() { return *hooks_; }
  void SetHooks(StyleHooks* hooks);

  // The seeds that panels take from the clock (OutlineSeed, FrameSeed). A style or a random
  // variation pins it so that applying it again gives the same picture.
  std::int32_t Tick() const;
  std::optional<std::int32_t> PinnedTick;

  // The boxes re-read the engine, then the window's panels.
  void RefreshPanels();
  // Gives the engine and the shown picture a new size.
  void ResizeImage(int width, int height);

 private:
  TVuzuDO* engine_;
  StyleHooks defaultHooks_;
  StyleHooks* hooks_;
};

// Pins the session's tick for the lifetime of the object.
class PinTick {
 public:
  PinTick(StyleSession& session, std::int32_t tick) : session_(session), previous_(session.PinnedTick) {
    session.PinnedTick = tick;
  }
  ~PinTick() { session_.PinnedTick = previous_; }
  PinTick(const PinTick&) = delete;
  PinTick& operator=(const PinTick&) = delete;

 private:
  StyleSession& session_;
  std::optional<std::int32_t> previous_;
};

// A box's text as a whole number, as the run time's conversion reads it; throws lwhirl::Error
// "'text' is not a valid integer value".
std::int32_t BoxInteger(const std::string& text);

}  // namespace lwhirl::styles
