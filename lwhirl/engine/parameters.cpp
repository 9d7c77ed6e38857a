/*
 * Ties the name and limits of each parameter to closures that read and write the matching engine
 * field, all held in one table. The table is built on first use and does not change afterwards, so
 * references into it stay good. Setting by name runs from the lookup through the number parser and
 * the range test, and reaches the field last. The check of a stored group walks the same table,
 * but also sees entries that the lookup by name passes over, such as point lists.
 */
#include "engine/parameters.h"

#include <algorithm>
#include <array>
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

// A scalar entry fills get and set and leaves listInRange empty; a point list does the reverse.
// Calling an empty std::function throws, so an entry without get and set must have settable false,
// which keeps Find from returning it.
struct Parameter {
  ParameterInfo info;
  std::function<double(const TVuzuDO&)> get;
  std::function<void(TVuzuDO&, double)> set;
  // For point lists, whether all of their coordinates lie in [lo, hi]; scalars compare get.
  std::function<bool(const TVuzuDO&, double, double)> listInRange;

  // Both limits are inclusive. The list test has to come first, because get is empty for a point
  // list. A NaN fails both comparisons and so counts as out of range.
  bool InRange(const TVuzuDO& e) const {
    if (listInRange) return listInRange(e, info.minimum, info.maximum);
    const double v = get(e);
    return v >= info.minimum && v <= info.maximum;
  }
};

constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr double kMaxColor = 0xFFFFFF;

// Builds the table group by group: each entry is tagged with the group set last.
class TableBuilder {
 public:
  void Group(StoredGroup group) { group_ = group; }

  // A scalar field, reached through an accessor returning a reference to it.
  template <class Field>
  void Add(std::string name, double lo, double hi, Field field, bool color = false, bool settable = true) {
    using Value = std::remove_reference_t<decltype(field(std::declval<TVuzuDO&>()))>;
    // Value is the field's own type, taken from the reference the accessor returns. The const_cast
    // lets one accessor serve both closures; the getter itself writes nothing through it. Storing
    // goes through long long because casting a negative double straight to an unsigned type is
    // undefined. The narrowing to Value is not checked here, so lo and hi must fit the field.
    table_.push_back({{std::move(name), lo, hi, color, false, group_, settable},
                      [field](const TVuzuDO& e) { return static_cast<double>(field(const_cast<TVuzuDO&>(e))); },
                      [field](TVuzuDO& e, double v) { field(e) = static_cast<Value>(static_cast<long long>(v)); },
                      nullptr});
  }
  template <class Field>
  void Color(std::string name, Field field) {
    Add(std::move(name), 0, kMaxColor, field, true);
  }
  // A stored point: its x and y as two entries.
  template <class Field>
  void Point(const std::string& name, Field field) {
    // Two entries let a failed check name the coordinate, such as "CenterHandle.x". The lambda
    // must return auto&: a plain auto would return a copy, which the setter made in Add could not
    // assign to.
    Add(name + ".x", -kMaxPosition, kMaxPosition, [field](TVuzuDO& e) -> auto& { return field(e).x; }, false, false);
    Add(name + ".y", -kMaxPosition, kMaxPosition, [field](TVuzuDO& e) -> auto& { return field(e).y; }, false, false);
  }
  // Point lists of any length, checked as a whole; not set by name.
  template <class Lists>
  void PointLists(std::string name, Lists lists) {
    table_.push_back({{std::move(name), -kMaxPosition, kMaxPosition, false, false, group_, false},
                      nullptr,
                      nullptr,
                      [lists](const TVuzuDO& e, double l, double h) {
                        // The callable returns pointers to the engine's own vectors, so no points
                        // are copied for the check. An empty list passes.
                        for (const std::vector<GPoint>* list : lists(e))
                          for (const GPoint& p : *list)
                            if (p.x < l || p.x > h || p.y < l || p.y > h) return false;
                        return true;
                      }});
  }
  void Real(std::string name, double lo, double hi, std::function<double(const TVuzuDO&)> get,
            std::function<void(TVuzuDO&, double)> set) {
    table_.push_back({{std::move(name), lo, hi, false, true, group_, true}, std::move(get), std::move(set), nullptr});
  }
  std::vector<Parameter> Take() { return std::move(table_); }

 private:
  StoredGroup group_ = StoredGroup::Text;
  std::vector<Parameter> table_;
};

// Both surfaces get the same limits. The accessors capture s by value because they stay in the
// table after this function has returned.
void AddSurface(TableBuilder& t, const std::string& prefix, int index) {
  auto s = [index](TVuzuDO& e) -> TSurface& { return e.Surface(index); };
  t.Add(prefix + ".Kind", 0, 3, [s](TVuzuDO& e) -> auto& { return s(e).Kind; });
  t.Color(prefix + ".Color", [s](TVuzuDO& e) -> auto& { return s(e).Color; });
  t.Add(prefix + ".VerlaufAngle", -360, 360, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufAngle; });
  t.Add(prefix + ".VerlaufRepeat", 0, 100, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufRepeat; });
  t.Add(prefix + ".VerlaufStyle", 0, 6, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufStyle; });
  // Fewer than two colours paint the first one; the record has 11 slots.
  t.Add(prefix + ".VerlaufCount", 0, 11, [s](TVuzuDO& e) -> auto& { return s(e).VerlaufCount; });
  for (int i = 0; i < 11; ++i)
    t.Color(prefix + ".VerlaufColors[" + std::to_string(i) + "]",
            [s, i](TVuzuDO& e) -> auto& { return s(e).VerlaufColors[i]; });
  t.Add(prefix + ".HatchStyle", 0, 5, [s](TVuzuDO& e) -> auto& { return s(e).HatchStyle; });
  t.Color(prefix + ".HatchColor", [s](TVuzuDO& e) -> auto& { return s(e).HatchColor; });
}

// The order of the entries shows outside: ListParameters returns it, and FirstOutOfRange reports
// the first offender in it. Settable names must differ under EqualsNoCase, since Find stops at the
// first match.
std::vector<Parameter> BuildTable() {
  TableBuilder t;
// These lambdas capture nothing, so expr can use e but no local variable. Entries that need a loop
// index or other flags call the builder directly.
#define LW_FIELD(name, lo, hi, expr) t.Add(name, lo, hi, [](TVuzuDO& e) -> auto& { return expr; })
#define LW_COLOR(name, expr) t.Color(name, [](TVuzuDO& e) -> auto& { return expr; })
  t.Group(StoredGroup::Text);
  LW_FIELD("TextFormat", 0, 0xFFFF, e.TextFormat);
  LW_FIELD("LogFont.lfHeight", -2000, 2000, e.LogFont.lfHeight);
  LW_FIELD("LogFont.lfWidth", 0, 2000, e.LogFont.lfWidth);
  // Windows counts this angle in tenths of a degree, so the limits allow one full turn either way.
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

  t.Group(StoredGroup::Print);  // millimetres; only the print dialog reads them
  t.Add("PrintLeft", -kMaxLength, kMaxLength, [](TVuzuDO& e) -> auto& { return e.Print.PrintLeft; }, false, false);
  t.Add("PrintTop", -kMaxLength, kMaxLength, [](TVuzuDO& e) -> auto& { return e.Print.PrintTop; }, false, false);
  t.Add("PrintWidth", 0, kMaxLength, [](TVuzuDO& e) -> auto& { return e.Print.PrintWidth; }, false, false);
  t.Add("PrintHeight", 0, kMaxLength, [](TVuzuDO& e) -> auto& { return e.Print.PrintHeight; }, false, false);
  t.Add("PrintOptions", 0, 15, [](TVuzuDO& e) -> auto& { return e.Print.PrintOptions; }, false, false);

  t.Group(StoredGroup::BGSurface);
  AddSurface(t, "BGSurface", 0);
  t.Group(StoredGroup::TextSurface);
  AddSurface(t, "TextSurface", 1);

  // Offsets and the blur are lengths, scaled with the image.
  t.Group(StoredGroup::Shadow);
  LW_FIELD("ShadowX", -kMaxLength, kMaxLength, e.Shadow.ShadowX);
  LW_FIELD("ShadowY", -kMaxLength, kMaxLength, e.Shadow.ShadowY);
  // -1 turns the shadow off, since Render asks for one from a blur of 0 upwards; 0 gives a shadow
  // that is projected but not blurred.
  LW_FIELD("ShadowBlur", -1, kMaxLength, e.Shadow.ShadowBlur);
  LW_FIELD("ShadowAngle", -360, 360, e.Shadow.ShadowAngle);
  // A percentage, where 100 keeps the size. ProjectShadow divides it by 100, so 1000 stretches
  // tenfold and needs up to 10 extra steps per pixel to close the gaps.
  LW_FIELD("ShadowSize", 0, 1000, e.Shadow.ShadowSize);
  // The shadow panel offers up to 300 %.
  t.Real("ShadowIntensity", 0, 3, [](const TVuzuDO& e) { return e.Shadow.ShadowIntensity.ToDouble(); },
         [](TVuzuDO& e, double v) { e.Shadow.ShadowIntensity = Real48(v); });
  LW_COLOR("ShadowColor", e.Shadow.ShadowColor);

  // The random profile puts its shape draw (1 to 3) into record 0's byte.
  t.Group(StoredGroup::Bevel);
  LW_FIELD("BevelOn", 0, 3, e.Bevel.BevelSegments[0].SegmentShape);
  LW_FIELD("BevelSegmentCount", 0, 10, e.Bevel.BevelSegmentCount);
  // The panel's minus buttons stop at 0 and its plus buttons go past the track bars.
  LW_FIELD("BevelHeight", 0, 1000, e.Bevel.BevelHeight);
  LW_FIELD("BevelSize", 0, 1000, e.Bevel.BevelSize);
  t.Add("MaxDistance", 0, 255, [](TVuzuDO& e) -> auto& { return e.Bevel.MaxDistance; }, false, false);
  LW_FIELD("BevelAddPixel", 0, kMaxLength, e.Bevel.BevelAddPixel);
  LW_FIELD("BevelAngle", -180, 180, e.Bevel.BevelAngle);
  LW_FIELD("BevelInverse", -1, 1, e.Bevel.BevelInverse);
  // There are 11 records although BevelSegmentCount ends at 10, because Render counts the segments
  // from record 1. Record 0 gets no SegmentShape entry below: that field is already listed as
  // BevelOn, and a second entry would give it two names.
  for (int i = 0; i <= 10; ++i) {
    std::string p = "BevelSegments[" + std::to_string(i) + "].";
    t.Add(p + "SegmentFill", 0, 2, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentFill; });
    // 0 in a record beyond the segment count, which draws straight if it comes into use.
    if (i > 0)
      t.Add(p + "SegmentShape", 0, 3, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentShape; });
    t.Color(p + "SegmentColor", [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentColor; });
    // Profiles of earlier versions ending anywhere from 900 to 1100 are kept as stored; the
    // readers' rescale of other old profiles may leave X up to 1100000 and Y up to 7353.
    t.Add(p + "X", 0, 1100, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].X; });
    t.Add(p + "Y", 0, 1000, [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].Y; });
    t.Add(p + "SegmentTransparency", 0, 100,
          [i](TVuzuDO& e) -> auto& { return e.Bevel.BevelSegments[i].SegmentTransparency; });
  }

  t.Group(StoredGroup::Outline);
  LW_FIELD("OutlineStyle", 0, 4, e.Outline.OutlineStyle);
  // 100 is the neutral value: IsUndeformed requires it, along with a style, sizes and an
  // OutlineInner of 0.
  LW_FIELD("OutlinePoints", 1, 100, e.Outline.OutlinePoints);
  LW_FIELD("OutlineX", 0, kMaxLength, e.Outline.OutlineX);
  LW_FIELD("OutlineY", 0, kMaxLength, e.Outline.OutlineY);
  LW_FIELD("OutlineSeed", kIntMin, kIntMax, e.Outline.OutlineSeed);
  LW_FIELD("OutlineInner", -32768, 32767, e.OutlineInner);

  t.Group(StoredGroup::Frame);
  LW_FIELD("FrameStyle", 0, 19, e.Frame.FrameStyle);
  LW_FIELD("FrameBGSize", 0, kMaxLength, e.Frame.FrameBGSize);
  // Random frames draw up to a quarter of the image width; the drawing clamps to 3..999.
  LW_FIELD("FrameBGPoints", 0, kMaxLength, e.Frame.FrameBGPoints);
  LW_FIELD("FrameHeight", 0, 500, e.Frame.FrameHeight);
  LW_FIELD("FrameIsFrame", 0, 1, e.Frame.FrameIsFrame);
  LW_COLOR("FrameBGColor", e.Frame.FrameBGColor);
  LW_FIELD("FrameSeed", kIntMin, kIntMax, e.Frame.FrameSeed);

  t.Group(StoredGroup::GuideStyle);
  LW_FIELD("GuideStyle", 0, 100, e.GuideStyle);

  t.Group(StoredGroup::Imprint);
  LW_FIELD("ImprintOn", 0, 1, e.Imprint.ImprintOn);

  t.Group(StoredGroup::Guides);
  for (int g = 0; g < GuideCount; ++g)
    t.Point("GuideMiddles[" + std::to_string(g) + "]", [g](TVuzuDO& e) -> auto& { return e.Handles.GuideMiddles[g]; });
  t.Point("CenterHandle", [](TVuzuDO& e) -> auto& { return e.Handles.CenterHandle; });
  t.Point("RotateHandle", [](TVuzuDO& e) -> auto& { return e.Handles.RotateHandle; });
  // The four lists share one entry, so a bad point in any of them is reported as "GuidePoints",
  // without saying which list holds it.
  t.PointLists("GuidePoints", [](const TVuzuDO& e) {
    return std::array{&e.GuidePoints[0], &e.GuidePoints[1], &e.GuidePoints[2], &e.GuidePoints[3]};
  });
  t.PointLists("CharDeformH", [](const TVuzuDO& e) { return std::array{&e.CharDeformH}; });
  t.PointLists("CharDeformV", [](const TVuzuDO& e) { return std::array{&e.CharDeformV}; });

  t.Group(StoredGroup::Metafile);
  t.Add("TextWidth", 0, kMaxLength, [](TVuzuDO& e) -> auto& { return e.TextWidth; }, false, false);
  t.Add("TextHeight", 0, kMaxLength, [](TVuzuDO& e) -> auto& { return e.TextHeight; }, false, false);

  // Without a group of their own these two would keep the Metafile tag and be checked along with
  // that group.
  t.Group(StoredGroup::NotStored);
  LW_FIELD("SmoothFont", 0, 1, e.SmoothFont);
  LW_COLOR("TransparentColor", e.TransparentColor);
#undef LW_FIELD
#undef LW_COLOR
  return t.Take();
}

// A local static is built once, even when several threads make the first call together. Find and
// FirstOutOfRange hand out addresses inside this vector, so it must not be changed later.
const std::vector<Parameter>& Table() {
  static const std::vector<Parameter> table = BuildTable();
  return table;
}

// Entries with settable false are passed over, so "PrintLeft" ends in the same error as a misspelt
// name, for reading as well as for setting.
const Parameter& Find(const std::string& name) {
  for (const Parameter& p : Table())
    if (p.info.settable && EqualsNoCase(p.info.name, name)) return p;
  throw Error("Unknown parameter \"" + name + "\"");
}

// Numbers are read in the C locale whatever the user's locale is.
double ParseNumber(const std::string& name, const std::string& text, bool real) {
  std::string s = text;
  // The sign is cut off before the test for 0x, so "-0x10" is read as 16 and then negated to -16.
  bool negative = !s.empty() && s[0] == '-';
  std::string digits = negative ? s.substr(1) : s;
  bool ok = false;
  double value = 0;
  // A bare "0x" is too short for this branch; the decimal one reads its 0, stops at the x and
  // refuses it.
  if (!real && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(digits.data() + 2, digits.data() + digits.size(), v, 16);
    ok = ec == std::errc() && end == digits.data() + digits.size();
    value = static_cast<double>(v);
  } else if (!real) {
    long long v = 0;
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused. So is
    // "2.5", where reading stops at the point before the end of the text.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    ok = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    value = static_cast<double>(v);
  } else {
    std::istringstream in(digits);
    in.imbue(std::locale::classic());
    in >> value;
    // The stream is at its end only if the number used up the whole text: "1.5" passes, "1.5x"
    // does not. The finite test matters because a NaN would slip past both comparisons in
    // SetParameter.
    ok = !digits.empty() && !in.fail() && in.eof() && std::isfinite(value);
  }
  if (!ok) throw Error("The value \"" + text + "\" of " + name + " is not a number");
  return negative ? -value : value;
}

}  // namespace

std::vector<ParameterInfo> ListParameters() {
  std::vector<ParameterInfo> list;
  for (const Parameter& p : Table())
    if (p.info.settable) list.push_back(p.info);
  return list;
}

// Parsing and the range test both come before the write, so a call that throws leaves the engine
// unchanged.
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
  // A colour of 255 comes out as 0x0000FF, a form ParseNumber reads back. Reals keep six
  // significant digits, so 1.2345678 becomes 1.23457.
  if (p.info.isColor)
    std::snprintf(text, sizeof text, "0x%06llX", static_cast<unsigned long long>(v));
  else if (p.info.isReal)
    std::snprintf(text, sizeof text, "%.6g", v);
  else
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  return text;
}

// Unlike Find, this also tests entries that cannot be set by name. The returned pointer leads into
// the static table, so the caller must not free it and may keep it. A group with no entries gives
// nullptr.
const ParameterInfo* FirstOutOfRange(const TVuzuDO& engine, StoredGroup group) {
  for (const Parameter& p : Table())
    if (p.info.group == group && !p.InRange(engine)) return &p.info;
  return nullptr;
}

}  // namespace lwhirl
