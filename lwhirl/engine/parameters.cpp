#include "engine/parameters.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>

#include "base/error.h"
#include "base/text_case.h"

namespace lwhirl {

namespace {

struct Parameter {
  ParameterInfo info;
  std::function<double(const TVuzuDO&)> get;
  std::function<void(TVuzuDO&, double)> set;
};

constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

template <class Field>
void Add(std::vector<Parameter>& table, std::string name, double lo, double hi, Field field, bool color = false) {
  using Value = std::remove_reference_t<decltype(field(std::declval<TVuzuDO&>()))>;
  table.push_back({{std::move(name), lo, hi, color, false},
                   [field](const TVuzuDO& e) { return static_cast<double>(field(const_cast<TVuzuDO&>(e))); },
                   [field](TVuzuDO& e, double v) { field(e) = static_cast<Value>(static_cast<long long>(v)); }});
}

void AddSurface(std::vector<Parameter>& t, const std::string& prefix, int index) {
  auto s = [index](TVuzuDO& e) -> TSurface& { return e.Surface(index); };
  Add(t, prefix + ".Kind", 0, 3, [s](TVuzuDO& e) -> auto& { return s(e).Kind; });
  Add(t, prefix + ".Color", 0, 0xFFFFFF, [s](TVuzuDO& e) -> auto& { return s(e).Color; }, true);
  Add(t, prefix + ".VerlaufAngle", -360, 360, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufAngle; });
  Add(t, prefix + ".VerlaufRepeat", 0, 100, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufRepeat; });
  Add(t, prefix + ".VerlaufStyle", 0, 6, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufStyle; });
  Add(t, prefix + ".VerlaufCount", 1, 10, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufCount; });
  for (int i = 0; i < 11; ++i)
    Add(t, prefix + ".VerlaufColors[" + std::to_string(i) + "]", 0, 0xFFFFFF,
        [s, i](TVuzuDO& e) -> auto& { return s(e).VerlaufColors[i]; }, true);
  Add(t, prefix + ".HatchStyle", 0, 5, [s](TVuzuDO& e) -> auto& { return s(e).HatchStyle; });
  Add(t, prefix + ".HatchColor", 0, 0xFFFFFF, [s](TVuzuDO& e) -> auto& { return s(e).HatchColor; }, true);
}

std::vector<Parameter> BuildTable() {
  std::vector<Parameter> t;
#define LW_FIELD(name, lo, hi, expr) Add(t, name, lo, hi, [](TVuzuDO& e) -> auto& { return expr; })
#define LW_COLOR(name, expr) Add(t, name, 0, 0xFFFFFF, [](TVuzuDO& e) -> auto& { return expr; }, true)
  LW_FIELD("TextFormat", 0, 0xFFFF, e.TextFormat);
  LW_FIELD("LogFont.lfHeight", -2000, 2000, e.LogFont.lfHeight);
  LW_FIELD("LogFont.lfWidth", 0, 2000, e.LogFont.lfWidth);
  LW_FIELD("LogFont.lfEscapement", -3600, 3600, e.LogFont.lfEscapement);
  LW_FIELD("LogFont.lfOrientation", -3600, 3600, e.LogFont.lfOrientation);
  LW_FIELD("LogFont.lfWeight", 0, 1000, e.LogFont.lfWeight);
  LW_FIELD("LogFont.lfItalic", 0, 1, e.LogFont.lfItalic);
  LW_FIELD("LogFont.lfUnderline", 0, 1, e.LogFont.lfUnderline);
  LW_FIELD("LogFont.lfStrikeOut", 0, 1, e.LogFont.lfStrikeOut);
  LW_FIELD("LogFont.lfCharSet", 0, 255, e.LogFont.lfCharSet);
  LW_FIELD("HochTief", 0, 100, e.HochTief);
  LW_FIELD("HochTiefSeed", kIntMin, kIntMax, e.HochTiefSeed);
  LW_FIELD("Kipp", 0, 90, e.Kipp);
  LW_FIELD("KippSeed", kIntMin, kIntMax, e.KippSeed);
  LW_FIELD("HorizontalSpace", -100, 100, e.HorizontalSpace);
  LW_FIELD("VerticalSpace", -100, 100, e.VerticalSpace);
  LW_FIELD("GuideStyle", 0, 100, e.GuideStyle);
  AddSurface(t, "BGSurface", 0);
  AddSurface(t, "TextSurface", 1);
  LW_FIELD("ShadowX", -1000, 1000, e.Shadow.ShadowX);
  LW_FIELD("ShadowY", -1000, 1000, e.Shadow.ShadowY);
  LW_FIELD("ShadowBlur", -1, 200, e.Shadow.ShadowBlur);
  LW_FIELD("ShadowAngle", -360, 360, e.Shadow.ShadowAngle);
  LW_FIELD("ShadowSize", 0, 1000, e.Shadow.ShadowSize);
  t.push_back({{"ShadowIntensity", 0, 1, false, true},
               [](const TVuzuDO& e) { return e.Shadow.ShadowIntensity.ToDouble(); },
               [](TVuzuDO& e, double v) { e.Shadow.ShadowIntensity = Real48(v); }});
  LW_COLOR("ShadowColor", e.Shadow.ShadowColor);
  LW_FIELD("BevelOn", 0, 1, e.Bevel.BevelSegments[0].SegmentShape);
  for (int i = 0; i <= 10; ++i) {
    std::string p = "BevelSegments[" + std::to_string(i) + "].";
    Add(t, p + "SegmentFill", 0, 2, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentFill; });
    if (i > 0)
      Add(t, p + "SegmentShape", 1, 3, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentShape; });
    Add(t, p + "SegmentColor", 0, 0xFFFFFF, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentColor; },
        true);
    Add(t, p + "X", 0, 1000, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].X; });
    Add(t, p + "Y", 0, 1000, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].Y; });
    Add(t, p + "SegmentTransparency", 0, 100,
        [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentTransparency; });
  }
  LW_FIELD("BevelSegmentCount", 0, 10, e.Bevel.BevelSegmentCount);
  LW_FIELD("BevelHeight", 1, 500, e.Bevel.BevelHeight);
  LW_FIELD("BevelSize", 1, 100, e.Bevel.BevelSize);
  LW_FIELD("BevelAddPixel", 0, 50, e.Bevel.BevelAddPixel);
  LW_FIELD("BevelAngle", -180, 180, e.Bevel.BevelAngle);
  LW_FIELD("BevelInverse", -1, 1, e.Bevel.BevelInverse);
  LW_FIELD("OutlineStyle", 0, 4, e.Outline.OutlineStyle);
  LW_FIELD("OutlinePoints", 1, 100, e.Outline.OutlinePoints);
  LW_FIELD("OutlineX", 0, 100, e.Outline.OutlineX);
  LW_FIELD("OutlineY", 0, 100, e.Outline.OutlineY);
  LW_FIELD("OutlineSeed", kIntMin, kIntMax, e.Outline.OutlineSeed);
  LW_FIELD("OutlineInner", -100, 100, e.OutlineInner);
  LW_FIELD("FrameStyle", 0, 19, e.Frame.FrameStyle);
  LW_FIELD("FrameBGSize", 0, 5000, e.Frame.FrameBGSize);
  LW_FIELD("FrameBGPoints", 0, 999, e.Frame.FrameBGPoints);
  LW_FIELD("FrameHeight", 0, 500, e.Frame.FrameHeight);
  LW_FIELD("FrameIsFrame", 0, 1, e.Frame.FrameIsFrame);
  LW_COLOR("FrameBGColor", e.Frame.FrameBGColor);
  LW_FIELD("FrameSeed", kIntMin, kIntMax, e.Frame.FrameSeed);
  LW_FIELD("ImprintOn", 0, 1, e.Imprint.ImprintOn);
  LW_FIELD("SmoothFont", 0, 1, e.SmoothFont);
  LW_COLOR("TransparentColor", e.TransparentColor);
#undef LW_FIELD
#undef LW_COLOR
  return t;
}

const std::vector<Parameter>& Table() {
  static const std::vector<Parameter> table = BuildTable();
  return table;
}

const Parameter& Find(const std::string& name) {
  for (const Parameter& p : Table())
    if (EqualsNoCase(p.info.name, name)) return p;
  throw Error("Unknown parameter \"" + name + "\"");
}

// Numbers are read in the C locale whatever the user's locale is.
double ParseNumber(const std::string& name, const std::string& text, bool real) {
  std::string s = text;
  bool negative = !s.empty() && s[0] == '-';
  std::string digits = negative ? s.substr(1) : s;
  bool ok = false;
  double value = 0;
  if (!real && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(digits.data() + 2, digits.data() + digits.size(), v, 16);
    ok = ec == std::errc() && end == digits.data() + digits.size();
    value = static_cast<double>(v);
  } else if (!real) {
    long long v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    ok = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    value = static_cast<double>(v);
  } else {
    std::istringstream in(digits);
    in.imbue(std::locale::classic());
    in >> value;
    ok = !digits.empty() && !in.fail() && in.eof() && std::isfinite(value);
  }
  if (!ok) throw Error("The value \"" + text + "\" of " + name + " is not a number");
  return negative ? -value : value;
}

}  // namespace

std::vector<ParameterInfo> ListParameters() {
  std::vector<ParameterInfo> list;
  for (const Parameter& p : Table()) list.push_back(p.info);
  return list;
}

void SetParameter(TVuzuDO& engine, const std::string& name, const std::string& value) {
  const Parameter& p = Find(name);
  double v = ParseNumber(p.info.name, value, p.info.isReal);
  if (v < p.info.minimum || v > p.info.maximum) {
    std::ostringstream range;
    range.imbue(std::locale::classic());
    range << p.info.minimum << " to " << p.info.maximum;
    throw Error("The value " + value + " of " + p.info.name + " is out of range (" + range.str() + ")");
  }
  p.set(engine, v);
}

std::string GetParameter(const TVuzuDO& engine, const std::string& name) {
  const Parameter& p = Find(name);
  double v = p.get(engine);
  char text[64];
  if (p.info.isColor)
    std::snprintf(text, sizeof text, "0x%06llX", static_cast<unsigned long long>(v));
  else if (p.info.isReal)
    std::snprintf(text, sizeof text, "%.6g", v);
  else
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  return text;
}

}  // namespace lwhirl
