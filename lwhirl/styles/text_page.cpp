/*
 * Moves the Text page's boxes into the session's engine and turns engine values back into what the
 * page shows. ApplyTextPage is the main path: it writes font, style, memo, alignment, spacing and
 * jitter one after the other and ends with ApplyFontSizeRule, whose answer it returns. Nothing is
 * rolled back when a number box throws, so the order of the writes decides what has already
 * changed.
 */
#include "styles/text_page.h"

#include <algorithm>

#include "base/text_case.h"
#include "engine/parameters.h"
#include "gdi/text.h"
#include "styles/panel_values.h"
#include "styles/presets.h"
#include "tools/host.h"
#include "tools/random.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

std::int32_t BoxValue(std::string_view parameter, const std::string& text) {
  return ClampToParameter(parameter, ComboNumberText(text));
}

// The cast matters for Windows-1252 letters: where char is signed, 0xE4 would be negative and
// count as blank.
bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

bool IsAutoSize(const std::string& size) { return EqualsNoCase(size, "Auto"); }

int MaxFontSize() { return kMaxLength; }

bool HasVisibleCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return !Blank(c); });
}

void ApplyMemoText(StyleSession& session, const std::string& memo) {
  TVuzuDO& e = session.Engine();
  // SetText overwrites the engine's text even for a blank memo, so the old one is kept for
  // restoring. The box copy is taken before trimming and keeps its outer blanks.
  const std::string before = e.Text;
  e.SetText(memo);
  session.Boxes.Memo = e.Text;
  if (!HasVisibleCharacter(memo)) {
    e.Text = before;
    return;
  }
  // The early return above matters here: in an all-blank text first would be the end and last the
  // beginning, a reversed range.
  const auto first = std::find_if_not(e.Text.begin(), e.Text.end(), Blank);
  const auto last = std::find_if_not(e.Text.rbegin(), e.Text.rend(), Blank).base();
  e.Text = std::string(first, last);
}

bool ApplyFontSizeRule(StyleSession& session, const std::string& size) {
  TVuzuDO& e = session.Engine();
  if (IsAutoSize(size)) {
    if (e.IsUndeformed()) {
      const KeyState keys = CurrentHost().Keys();
      ApplyGuidePreset(session, 0, keys.shift || keys.control);
    }
    return false;
  }
  // A request already waiting for the next layout stays as it is.
  if (e.GuidesFixedSize()) return false;
  // The number is read before any guide line is touched, so a throw leaves them intact. A size of
  // 40 gives the right line (1, 40), (1, 1); a size of 3 leaves (1, 1) everywhere.
  const int n = std::min(ComboNumberText(size), MaxFontSize());
  for (auto& line : e.GuidePoints) line.assign(2, GPoint{1, 1});
  if (n > 4) e.GuidePoints[GuideRight][0] = {1, n};
  return true;
}

bool ApplyTextPage(StyleSession& session, const TextPageBoxes& boxes, TextControl changed) {
  TVuzuDO& e = session.Engine();
  // Has to come before ApplyFontSizeRule, which replaces the guide points.
  if (changed == TextControl::Size && !IsAutoSize(boxes.size) && !e.IsUndeformed()) e.SetUndoRecord(13);
  if (boxes.font) {
    e.LogFont.SetFaceName(boxes.font->name);
    e.LogFont.lfCharSet = boxes.font->charSet;
    e.LogFont.lfPitchAndFamily = boxes.font->pitchAndFamily;
  }
  e.LogFont.lfWeight = boxes.bold ? gdi::FW_BOLD : gdi::FW_NORMAL;
  e.LogFont.lfItalic = boxes.italic ? 1 : 0;
  e.LogFont.lfUnderline = boxes.underline ? 1 : 0;
  ApplyMemoText(session, boxes.memo);
  e.TextFormat = TextFormatFor(boxes.alignment);
  e.HorizontalSpace = BoxValue("HorizontalSpace", boxes.horizontalSpace);
  e.VerticalSpace = BoxValue("VerticalSpace", boxes.verticalSpace);
  Randomize();
  e.HochTief = BoxValue("HochTief", boxes.hochTief);
  // Other changes, such as bold, keep the old seed and so the letters' present jumps.
  if (changed == TextControl::HochTief || changed == TextControl::HochTiefSeed)
    e.HochTiefSeed = RandomBelow(2147483647);
  e.Kipp = BoxValue("Kipp", boxes.kipp);
  if (changed == TextControl::Kipp || changed == TextControl::KippSeed) e.KippSeed = RandomBelow(2147483647);
  return ApplyFontSizeRule(session, boxes.size);
}

// Weight 600 shows as bold, and the next ApplyTextPage then writes FW_BOLD, 700.
bool ShowsBold(const gdi::LogFont& font) { return font.lfWeight > 500; }

// Left has no bit of its own, so it is what remains; centre wins if both bits are set.
TextAlignment AlignmentOf(std::uint16_t textFormat) {
  if (textFormat & gdi::DT_CENTER) return TextAlignment::Centre;
  if (textFormat & gdi::DT_RIGHT) return TextAlignment::Right;
  return TextAlignment::Left;
}

std::uint16_t TextFormatFor(TextAlignment alignment) {
  std::uint16_t format = gdi::DT_NOPREFIX | gdi::DT_WORDBREAK;
  if (alignment == TextAlignment::Centre) format |= gdi::DT_CENTER;
  if (alignment == TextAlignment::Right) format |= gdi::DT_RIGHT;
  return format;
}

int FindFontEntry(const std::vector<gdi::FontFamily>& fonts, const std::string& face) {
  for (std::size_t i = 0; i < fonts.size(); ++i)
    if (EqualsNoCase(fonts[i].name, face)) return static_cast<int>(i);
  return -1;
}

}  // namespace lwhirl::styles
