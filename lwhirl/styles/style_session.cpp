/*
 * Carries values between the engine, the text boxes of the panels and the window's hooks. A
 * refresh copies frame settings and text from the engine into the boxes as strings, then lets the
 * window redraw its panels; BoxInteger turns box text back into a number. The session borrows its
 * engine and hooks by pointer, so both must outlive their use here.
 */
#include "styles/style_session.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "base/error.h"
#include "gdi/canvas.h"
#include "styles/presets.h"
#include "tools/host.h"
#include "whirllib/resource_library.h"

namespace lwhirl::styles {

namespace {

}  // namespace

void PanelBoxes::ShowEngine(const TVuzuDO& engine) {
  const TFrameGroup& f = engine.Frame;
  FrameColor = f.FrameBGColor;
  // A frame kind with neither points nor height leaves the earlier text in FrameSecond; if both
  // tests hold, the height wins.
  if (FrameKindHasPoints(f.FrameStyle)) FrameSecond = std::to_string(f.FrameBGPoints);
  if (FrameKindHasHeight(f.FrameStyle)) FrameSecond = std::to_string(f.FrameHeight);
  FrameSize = std::to_string(f.FrameBGSize);
  Memo = engine.Text;
}

std::vector<std::string> PanelBoxes::MemoLines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only CR LF splits: "a\r\n\r\nb" gives "a", "" and "b", "a\r\n" gives just "a", and empty text
  // gives no lines.
  while (start < Memo.size()) {
    std::size_t end = Memo.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(Memo.substr(start));
      break;
    }
    lines.push_back(Memo.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

StyleContent LibraryContent() {
  StyleContent content;
  content.Textures = whirllib::TextureItems();
  content.Imprints = whirllib::ImprintItems();
  if (whirllib::FindResource(whirllib::ResourceType::Bitmap, "ColorMap")) {
    const gdi::Bitmap map = whirllib::LoadResourceBitmap("ColorMap");
    content.ColorMap = gdi::Bitmap(ColorMapWidth, ColorMapHeight);
    gdi::Canvas canvas(content.ColorMap);
    canvas.StretchBlt(0, 0, ColorMapWidth, ColorMapHeight, map, 0, 0, map.Width(), map.Height());
  }
  content.Fonts = gdi::FontSystem::Instance().Families();
  return content;
}

// Null hooks select the session's own defaultHooks_, so hooks_ can be called without a null check.
StyleSession::StyleSession(TVuzuDO& engine, StyleContent content, StyleHooks* hooks)
    : Content(std::move(content)), engine_(&engine), hooks_(hooks ? hooks : &defaultHooks_) {}

void StyleSession::SetHooks(StyleHooks* hooks) { hooks_ = hooks ? hooks : &defaultHooks_; }

std::int32_t StyleSession::Tick() const {
  // Tests for presence, not value, so a pinned 0 still overrides the clock.
  if (PinnedTick) return *PinnedTick;
  return static_cast<std::int32_t>(CurrentHost().TickCount());
}

void StyleSession::RefreshPanels() {
  Boxes.ShowEngine(*engine_);
  hooks_->RefreshPanels();
}

void StyleSession::ResizeImage(int width, int height) {
  engine_->ImageRect = {0, 0, width, height};
  hooks_->ImageResized();
}

std::int32_t BoxInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t digits = i;
  std::int64_t value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    // Stops before value can overflow 64 bits. The extra 1 lets 2147483648 through for
    // "-2147483648"; without a minus sign the range check below rejects it.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
  }
  const std::int64_t signedValue = negative ? -value : value;
  // Rejects "", "-" and "12 ": leading blanks are skipped, trailing ones are not.
  if (i == digits || i != text.size() || signedValue > std::numeric_limits<std::int32_t>::max() ||
      signedValue < std::numeric_limits<std::int32_t>::min())
    throw Error("'" + text + "' is not a valid integer value");
  return static_cast<std::int32_t>(signedValue);
}

}  // namespace lwhirl::styles
