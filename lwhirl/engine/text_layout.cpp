// Text layout: lines, alignment, spacing, the random per-character jump and tilt, kerning,
// and the undeformed draft drawing stretched into the guide rectangle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error.h"
#include "engine/vuzu_do.h"
#include "gdi/font_system.h"
#include "gdi/text.h"
#include "tools/random.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr std::size_t kMaxLayoutChars = 1998;
constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<const gdi::Font> MakeFont(const gdi::LogFont& logFont) {
  return gdi::FontSystem::Instance().CreateFont(logFont);
}

// Text output into what the canvas records: outlines into an open path, else the hinted
// glyphs onto the picture in the text colour.
void OutputText(gdi::Canvas& canvas, const gdi::Font& font, gdi::Point at, std::string_view text, int extra,
                std::span<const int> dx = {}) {
  if (canvas.PathRecording()) {
    gdi::Path outlines;
    gdi::AppendTextPath(font, outlines, at, text, extra, dx);
    canvas.AppendToPath(outlines);
  } else {
    gdi::DrawTextBitmap(font, canvas.Target(), at, text, canvas.State().textColor, extra, dx);
  }
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trimmed(std::string_view s) {
  std::size_t first = 0, last = s.size();
  while (first < last && IsBlankOrControl(s[first])) ++first;
  while (last > first && IsBlankOrControl(s[last - 1])) --last;
  return std::string(s.substr(first, last - first));
}

// Restores the engine's font record and the canvas's font when a draft drawing ends.
struct FontRestore {
  gdi::LogFont& field;
  gdi::LogFont saved;
  gdi::Canvas& canvas;
  std::shared_ptr<const gdi::Font> selected;
  ~FontRestore() {
    field = saved;
    canvas.SelectFont(selected);
  }
};

}  // namespace

void TVuzuDO::SetText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      kept += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      kept += text[i];
    }
  }
  Text = std::move(kept);
}

// The sums below stay far inside 32 bits for every value the parameter table lets in (spacing
// within +-100, jump within 100, font sizes within 2000) over the at most 1998 characters laid
// out; documents and scripts never hold more.
gdi::Extent TVuzuDO::LayoutText(gdi::Canvas& canvas, bool offsetFlag, int xOffset, int yOffset) {
  std::shared_ptr<const gdi::Font> font = canvas.CurrentFont();
  if (!font) throw Error("LayoutText: no font selected");
  const bool kerning = font->UsesKerning();
  std::string text = Text.substr(0, std::min(Text.size(), kMaxLayoutChars));

  const gdi::Rect block = gdi::MeasureDrawText(*font, text, TextFormat | gdi::DT_CALCRECT, HorizontalSpace);
  const int blockWidth = block.Width(), blockHeight = block.Height();
  TextWidth = 0;
  TextHeight = -VerticalSpace;
  LineCount = 1 + static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\r'));

  // The tables get one entry per character plus one; both are filled even for amounts of 0.
  const std::size_t entries = text.size() + 1;
  std::vector<std::int32_t> tiltTable(entries), jumpTable(entries);
  RandomSeed = static_cast<std::uint32_t>(KippSeed);
  for (auto& t : tiltTable) t = Round((RandomReal() - 0.5) * 20 * Kipp);
  RandomSeed = static_cast<std::uint32_t>(HochTiefSeed);
  for (auto& j : jumpTable) j = Round((RandomReal() - 0.5) * 2 * HochTief);

  std::string_view remaining = text;
  std::size_t k = 0;
  for (int i = 0; i < LineCount; ++i) {
    std::string line;
    std::size_t cr = remaining.find('\r');
    if (cr != std::string_view::npos) {
      line = Trimmed(remaining.substr(0, cr + 1));
      remaining.remove_prefix(cr + 1);
      if (!remaining.empty() && remaining.front() == '\n') remaining.remove_prefix(1);
    } else {
      line = std::string(remaining);
      remaining = {};
    }

    std::vector<int> advances;
    int lineWidth = 0;
    if (kerning) {
      advances = gdi::KernedAdvances(*font, line);
      for (int& a : advances) {
        a += HorizontalSpace;
        lineWidth += a;
      }
    } else {
      lineWidth = gdi::GetTextExtent(*font, line, HorizontalSpace).cx;
    }

    int x = 0;
    if (TextFormat & gdi::DT_CENTER)
      x = (blockWidth - lineWidth) / 2;
    else if (TextFormat & gdi::DT_RIGHT)
      x = blockWidth - lineWidth;
    if (offsetFlag) x += xOffset;
    int y = LineCount < 2 ? yOffset : blockHeight * i / LineCount + yOffset;
    y += VerticalSpace * i;
    x += ImageRect.left;
    y += ImageRect.top;

    if (HochTief != 0 || Kipp != 0) {
      for (std::size_t c = 0; c < line.size(); ++c, ++k) {
        const std::size_t entry = std::min(k, entries - 1);
        std::string_view one(&line[c], 1);
        std::shared_ptr<const gdi::Font> charFont = font;
        gdi::Point offset{0, 0};
        if (Kipp != 0) {
          gdi::LogFont turned = font->Log();
          turned.lfEscapement = turned.lfOrientation = tiltTable[entry];
          charFont = MakeFont(turned);
          gdi::Rect cell = gdi::MeasureDrawText(*charFont, one, TextFormat | gdi::DT_CALCRECT, HorizontalSpace);
          int w = cell.Width(), h = cell.Height();
          gdi::Point v{w / 2, -(h / 2)};
          RotatePoint({0, 0}, v, 1.0, -tiltTable[entry] / 10.0 * kPi / 180.0);
          offset = {w / 2 - v.x, v.y + h / 2};
        }
        OutputText(canvas, *charFont, {x + offset.x, y + jumpTable[entry] + offset.y}, one,
                   kerning ? 0 : HorizontalSpace);
        x += kerning ? advances[c] : font->AbcWidths(static_cast<unsigned char>(line[c])).Total() + HorizontalSpace;
      }
    } else {
      k += line.size();
      if (kerning)
        OutputText(canvas, *font, {x, y}, line, 0, advances);
      else
        OutputText(canvas, *font, {x, y}, line, HorizontalSpace);
    }
    TextWidth = std::max(TextWidth, lineWidth);
  }
  TextHeight = (LineCount - 1) * VerticalSpace + blockHeight;
  return {TextWidth, TextHeight};
}

void TVuzuDO::DrawDraftText(gdi::Canvas& canvas) {
  const auto& top = GuidePoints[GuideTop];
  const auto& bottom = GuidePoints[GuideBottom];
  if (top.empty() || bottom.empty()) return;
  gdi::Rect box{top.front().x, top.front().y, bottom.back().x, bottom.back().y};
  const int H = ImageHeight();
  TextBounds = {box.left, H - box.bottom, box.right, H - box.top};
  box.bottom -= (LineCount - 1) * VerticalSpace;

  FontRestore restore{LogFont, LogFont, canvas, canvas.CurrentFont()};
  const double lines = static_cast<double>(std::max(LineCount, 1)) * std::max(TmLineHeight, 1);
  double q = (TmInternalLeading + TmDescent) / lines;
  if (q >= 1.0 || q < 0.0) q = 0.0;  // metrics that leave no room for the letters themselves
  const int cellHeight = Round(box.Height() / (1.0 - q));
  // Guide lines may span up to 2 kMaxPosition pixels, so the product is taken in doubles.
  const int leading = Round(static_cast<double>(cellHeight) * (TmInternalLeading + TmExternalLeading) / lines);
  LogFont.lfHeight = std::max(cellHeight / std::max(LineCount, 1), 1);
  LogFont.lfWidth = 30;
  canvas.SelectFont(MakeFont(LogFont));

  // The letters widen with the font width while the spacing stays HorizontalSpace pixels
  // between two characters: each line's glyphs measured at width 30 give the width at which
  // its glyphs and gaps together fill the box, and the narrowest of these fits every line.
  const std::string text = Text.substr(0, std::min(Text.size(), kMaxLayoutChars));
  const gdi::DrawTextLayout measured = gdi::LayoutDrawText(*canvas.CurrentFont(), text, TextFormat | gdi::DT_CALCRECT);
  double width = 0;
  bool measurable = false;
  for (const gdi::DrawTextLine& line : measured.lines) {
    if (line.width <= 0) continue;  // an empty line has nothing to stretch
    const int gaps = std::max(static_cast<int>(line.text.size()) - 1, 0);
    const double fit = 30.0 * (box.Width() - static_cast<double>(gaps) * HorizontalSpace) / line.width;
    width = measurable ? std::min(width, fit) : fit;
    measurable = true;
  }
  if (measurable) LogFont.lfWidth = std::clamp(Round(width), 1, 100000);
  canvas.SelectFont(MakeFont(LogFont));
  gdi::Extent size = LayoutText(canvas, true, box.left, box.top - leading);
  TextWidth = size.cx;
  TextHeight = size.cy;
}

}  // namespace lwhirl
