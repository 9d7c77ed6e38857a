#include "cli/render_options.h"

#include <charconv>

#include "base/cp1252.h"
#include "base/error.h"

namespace lwhirl::cli {

namespace {

bool ParseInt(const std::string& text, long long& value, int base = 10) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value, base);
  return ec == std::errc() && end == last;
}

int IntIn(const std::string& option, const std::string& text, long long lo, long long hi) {
  long long v = 0;
  if (!ParseInt(text, v) || v < lo || v > hi)
    throw Error(option + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
                text + "\"");
  return static_cast<int>(v);
}

std::vector<GPoint> ParsePoints(const std::string& option, const std::string& list) {
  std::vector<long long> numbers;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long long v = 0;
    if (!ParseInt(item, v) || v < -100000 || v > 100000)
      throw Error(option + ": \"" + item + "\" is not a coordinate");
    numbers.push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (numbers.size() < 4 || numbers.size() % 2 != 0)
    throw Error(option + " needs at least two points as x1,y1,x2,y2,...");
  std::vector<GPoint> points;
  for (std::size_t i = 0; i < numbers.size(); i += 2)
    points.push_back({static_cast<std::int32_t>(numbers[i]), static_cast<std::int32_t>(numbers[i + 1])});
  return points;
}

}  // namespace

TColor ParseColor(const std::string& text) {
  long long v = -1;
  bool ok = false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    ok = ParseInt(text.substr(2), v, 16);
  } else if (text.size() == 7 && text[0] == '#') {
    long long rgb = 0;
    ok = ParseInt(text.substr(1), rgb, 16);
    v = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  } else {
    ok = ParseInt(text, v);
  }
  if (!ok || v < 0 || v > 0xFFFFFF) throw Error("\"" + text + "\" is not a colour (0xBBGGRR, #RRGGBB or a number)");
  return static_cast<TColor>(v);
}

RenderOptions ParseRenderOptions(const std::vector<std::string>& args) {
  RenderOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw Error(a + " needs a value");
      return args[++i];
    };
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--list-parameters") {
      o.listParameters = true;
    } else if (a == "-o" || a == "--output") {
      o.output = value();
    } else if (a == "--text") {
      o.text = Utf8ToCp1252(value());
    } else if (a == "--font") {
      std::string face = Utf8ToCp1252(value());
      if (face.empty() || face.size() > 31) throw Error("--font takes a face name of 1 to 31 characters");
      o.font = face;
    } else if (a == "--size") {
      const std::string& v = value();
      std::size_t x = v.find_first_of("xX");
      if (x == std::string::npos) throw Error("--size takes WIDTHxHEIGHT, not \"" + v + "\"");
      o.width = IntIn("--size", v.substr(0, x), 1, 9999);
      o.height = IntIn("--size", v.substr(x + 1), 1, 9999);
      o.sizeGiven = true;
    } else if (a == "--quality") {
      const std::string& v = value();
      if (v == "draft")
        o.quality = Quality::Draft;
      else if (v == "normal")
        o.quality = Quality::Normal;
      else if (v == "smooth")
        o.quality = Quality::Smooth;
      else
        throw Error("--quality takes draft, normal or smooth, not \"" + v + "\"");
    } else if (a == "--transparent") {
      const std::string& v = value();
      if (v != "background") ParseColor(v);
      o.transparent = v;
    } else if (a == "--jpeg-quality") {
      o.jpegQuality = IntIn(a, value(), 0, 100);
    } else if (a == "--bmp-bits") {
      o.bmpBits = IntIn(a, value(), 1, 32);
      if (o.bmpBits != 8 && o.bmpBits != 16 && o.bmpBits != 24 && o.bmpBits != 32)
        throw Error("--bmp-bits takes 8, 16, 24 or 32");
    } else if (a == "--set") {
      const std::string& v = value();
      std::size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) throw Error("--set takes FIELD=VALUE, not \"" + v + "\"");
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--guide") {
      const std::string& v = value();
      std::size_t eq = v.find('=');
      if (eq == std::string::npos) throw Error("--guide takes N=x1,y1,x2,y2,...");
      int guide = IntIn("--guide", v.substr(0, eq), 0, 3);
      o.guides.emplace_back(guide, ParsePoints("--guide " + std::to_string(guide), v.substr(eq + 1)));
    } else if (a == "--threads") {
      o.threads = IntIn(a, value(), 1, 256);
    } else if (a == "--alt-form") {
      o.altForm = true;
    } else if (a == "--shape") {
      o.shape = value();
    } else if (!a.empty() && a[0] == '-') {
      throw Error("Unknown option " + a);
    } else if (o.document.empty()) {
      o.document = a;
    } else {
      throw Error("Only one document can be rendered at a time (\"" + a + "\")");
    }
  }
  if (!o.help && !o.listParameters && o.output.empty()) throw Error("No output file: give -o OUT.png");
  return o;
}

const char* RenderUsage() {
  return "usage: lwhirl-render [DOCUMENT.lwh] [--text TEXT] [--font FACE] [--size WxH]\n"
         "                     [--quality draft|normal|smooth] [--set FIELD=VALUE]...\n"
         "                     [--guide N=x1,y1,x2,y2,...]... [--alt-form] [--shape FILE.emf|FILE.wmf]\n"
         "                     [--transparent background|COLOR] [--jpeg-quality Q] [--bmp-bits N]\n"
         "                     [--threads N]\n"
         "                     -o OUT.{png,jpg,bmp,tif,emf,wmf,lwh}\n"
         "       lwhirl-render --list-parameters\n";
}

}  // namespace lwhirl::cli
