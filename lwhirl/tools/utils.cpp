/*
 * Shared helpers for rounding, colours, gradients, pixel copies, messages, temporary names and
 * system figures. RoundHalfEven is the base of the rounding: RoundSlow adds the range limits, and
 * the inline Round falls back on it for large values. The gradient colour functions pack what
 * GradientRgb computes, and both memory queries draw on ReadMemoryInfo. Ticks, captions and
 * message boxes go through CurrentHost, so a host must be in place before those helpers run.
 * TempFileName keeps a counter between calls.
 */
#include "tools/utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "base/error.h"
#include "base/text_case.h"
#include "tools/host.h"
#include "tools/settings_store.h"
#include "tools/temp_folder.h"
#include "tools/user_dirs.h"

namespace lwhirl {

// Works from the floor, so negative halves follow the same rule: 2.5 gives 2, 3.5 gives 4, and
// -2.5 has floor -3, which is odd, and gives -2.
double RoundHalfEven(double value) {
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff > 0.5) return floor + 1.0;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int32_t RoundSlow(double value) {
  if (std::isnan(value)) return 0;
  double r = RoundHalfEven(value);
  // The limits are tested before the cast, because converting a double outside the 32-bit range is
  // undefined.
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// Halves go to the even neighbour here, unlike in MulDiv: 5 * 1 / 2 gives 2 here and 3 there. The
// product a * b must fit in 64 bits.
std::int32_t ScaleRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  return Round(static_cast<double>(a * b) / static_cast<double>(c));
}

std::int64_t MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return -1;
  std::int64_t p = a * b;
  std::int64_t q = p / c, r = p % c;
  // Division truncates towards zero, so a remainder of at least half the divisor moves the
  // quotient one step away from zero. For -5 * 1 / 2, q is -2 and r is -1, and the result is -3.
  if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c)) q += ((p < 0) != (c < 0)) ? -1 : 1;
  return q;
}

double PointDistance(gdi::Point p, gdi::Point q) {
  double dx = static_cast<double>(p.x) - q.x;
  double dy = static_cast<double>(p.y) - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

void RotatePoint(gdi::Point centre, gdi::Point& point, double scale, double angle) {
  RotatePoint(centre, point, scale, std::cos(angle), std::sin(angle));
}

// The result lies in 0 to n - 1 and depends on the tick count alone, so calls that see the same
// ticks return the same number. With both ticks at 1000 and n 7 it is 1250 % 7 = 4.
std::int32_t TickRandom(std::int32_t n) {
  if (n <= 0) return 0;
  std::uint32_t t1 = CurrentHost().TickCount();
  std::uint32_t t2 = CurrentHost().TickCount();
  return static_cast<std::int32_t>((t1 / 4 + t2) % static_cast<std::uint32_t>(n));
}

std::int32_t HexToInt(const std::string& text, std::int32_t defaultValue) {
  if (text.empty()) return defaultValue;
  // Unsigned arithmetic wraps, so "FFFFFFFF" gives -1. The weight becomes 0 after eight digits,
  // and characters further to the left no longer count.
  std::uint32_t value = 0, weight = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    int c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*it)));
    int digit = c > '9' ? c - 55 : c - 48;
    value += static_cast<std::uint32_t>(digit) * weight;
    weight *= 16;
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t ComboNumberText(std::string_view text) {
  if (text == "None") return -1;
  std::string number;
  // Everything but digits and minus signs is dropped, so "50 %" gives 50 and "1 000" gives 1000. A
  // minus sign inside the number, as in "5-3", stops from_chars early and leads to the error.
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '-') number += c;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size())
    throw Error("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

void RgbToHls(int r, int g, int b, int& h, int& l, int& s) {
  int mx = std::max({r, g, b});
  int mn = std::min({r, g, b});
  double L = RoundHalfEven(((mx + mn) * 255.0 + 255.0) / 510.0);
  double H, S;
  // Grey has no hue and gets the fixed value 170. Handling it apart also keeps the divisors below
  // from being 0.
  if (mx == mn) {
    S = 0;
    H = 170;
  } else {
    double d = mx - mn;
    if (L > 127.5)
      S = RoundHalfEven((d * 255.0 + (510.0 - mx - mn) / 2.0) / (510.0 - mx - mn));
    else
      S = RoundHalfEven((d * 255.0 + (mx + mn) / 2.0) / (mx + mn));
    // Each value is the channel's distance below the largest one, scaled so that the full spread d
    // makes a sixth of the hue circle, 42.5. The largest channel then sets the base: 0 for red, 85
    // for green, 170 for blue.
    double rd = RoundHalfEven(((mx - r) * 42.5 + d / 2.0) / d);
    double gd = RoundHalfEven(((mx - g) * 42.5 + d / 2.0) / d);
    double bd = RoundHalfEven(((mx - b) * 42.5 + d / 2.0) / d);
    if (r == mx)
      H = bd - gd;
    else if (g == mx)
      H = 85 + rd - bd;
    else
      H = 170 + gd - rd;
    // Hues between blue and red come out negative and wrap: (255, 0, 200) gives 10 - 43 = -33,
    // which becomes 222.
    if (H < 0) H += 255;
    if (H >= 256) H -= 255;
  }
  // The clamp is needed: pure red reaches an S of 255.5, which rounds to 256.
  h = ClampByte(static_cast<int>(H));
  l = ClampByte(static_cast<int>(L));
  s = ClampByte(static_cast<int>(S));
}

namespace {

// One channel along the hue circle: it rises from m1 to m2 over the first sixth, holds m2 up to
// the half, falls back until two thirds and then stays at m1. One wrap is enough for the offsets
// of 85 that the caller adds.
double HueChannel(double m1, double m2, double hue) {
  if (hue < 0) hue += 255;
  if (hue > 255) hue -= 255;
  double v;
  if (hue < 42.5)
    v = m1 + ((m2 - m1) * hue + 21.25) / 42.5;
  else if (hue < 127.5)
    v = m2;
  else if (hue < 170)
    v = m1 + ((170 - hue) * (m2 - m1) + 21.25) / 42.5;
  else
    v = m1;
  return RoundHalfEven(v);
}

}  // namespace

void HlsToRgb(int h, int l, int s, int& r, int& g, int& b) {
  if (s == 0) {
    r = g = b = ClampByte(l);
    return;
  }
  // m2 is the upper and m1 the lower level of the channels. Rounding makes the way back inexact:
  // pure red becomes hue 0, lightness 128, saturation 255, for which m2 is 254 and m1 is 2, and
  // returns as (254, 2, 2).
  double m2 = l > 127.5 ? l + s - (static_cast<double>(l) * s + 127.5) / 255.0
                        : (static_cast<double>(l) * (s + 255) + 127.5) / 255.0;
  m2 = RoundHalfEven(m2);
  double m1 = 2.0 * l - m2;
  auto out = [](double v) { return ClampByte(static_cast<int>(RoundHalfEven((v * 255.0 + 127.5) / 255.0))); };
  r = out(HueChannel(m1, m2, h + 85));
  g = out(HueChannel(m1, m2, h));
  b = out(HueChannel(m1, m2, h - 85));
}

TColor HlsColor(int h, int l, int s) {
  int r, g, b;
  HlsToRgb(h, l, s, r, g, b);
  return gdi::Rgb(r, g, b);
}

TColor ContrastColor(TColor color, int mode) {
  int r = gdi::RValue(color), g = gdi::GValue(color), b = gdi::BValue(color);
  if (mode == 0) return gdi::Rgb(255 - r, 255 - g, 255 - b);
  // Weighted brightness decides between white and black: pure red gives 96 and takes white, pure
  // green gives 159 and takes black.
  return (3 * r + 5 * g + b + 4) / 8 < 128 ? gdi::Rgb(255, 255, 255) : gdi::Rgb(0, 0, 0);
}

RgbValue GradientRgb(std::span<const TColor> colors, int count, int repetitions, int len, int p) {
  if (colors.empty()) return {};
  auto slot = [&](long long i) {
    return colors[static_cast<std::size_t>(std::clamp<long long>(i, 0, static_cast<long long>(colors.size()) - 1))];
  };
  // This also keeps count - 1 and len from being 0 as divisors below.
  if (count < 2 || len <= 0) {
    TColor c = slot(0);
    return {gdi::RValue(c), gdi::GValue(c), gdi::BValue(c)};
  }
  long long pos = p;
  if (repetitions > 0) {
    pos *= repetitions + 1;
    if (pos > len) {
      // Subtracting 1 keeps an exact multiple of len at the end of its run instead of the start of
      // the next. With one repetition and len 100, p 60 becomes 120, wraps once to 20 and, running
      // backwards, reads position 80.
      long long k = (pos - 1) / len;  // the number of wraps the stepwise walk would make
      pos -= k * len;
      if (k % 2 == 1) pos = len - pos;
    }
  }
  // s is the colour slot to the left and sl the length of one step. Three colours over 100 at
  // position 75 give s 1, sl 50 and o 25, halfway between the second and third colours.
  long long s = pos * (count - 1) / len;
  long long sl = len / (count - 1);
  // With fewer positions than steps there is nothing to blend, and mix would divide by 0.
  if (sl <= 0) {
    TColor c = slot(s);
    return {gdi::RValue(c), gdi::GValue(c), gdi::BValue(c)};
  }
  // sl is cut to a whole number, so o can exceed it: 8 colours over 100 at position 99 give sl 14,
  // s 6 and o 15. mix then overshoots and may leave 0 to 255, which is why the colour functions
  // clamp.
  long long o = pos - s * sl;
  TColor c0 = slot(s), c1 = slot(s + 1);
  auto mix = [&](int a, int b) { return static_cast<int>(((sl - o) * a + o * b) / sl); };
  return {mix(gdi::RValue(c0), gdi::RValue(c1)), mix(gdi::GValue(c0), gdi::GValue(c1)),
          mix(gdi::BValue(c0), gdi::BValue(c1))};
}

TColor GradientColor(std::span<const TColor> colors, int count, int repetitions, int len, int p) {
  RgbValue v = GradientRgb(colors, count, repetitions, len, p);
  return gdi::Rgb(ClampByte(v.r), ClampByte(v.g), ClampByte(v.b));
}

TColor GradientColorSwapped(std::span<const TColor> colors, int count, int repetitions, int len, int p) {
  RgbValue v = GradientRgb(colors, count, repetitions, len, p);
  return gdi::Rgb(ClampByte(v.b), ClampByte(v.g), ClampByte(v.r));
}

PixelSource GraphicToDib(const gdi::Bitmap& picture) {
  PixelSource src;
  src.width = picture.Width();
  src.height = picture.Height();
  src.stride = gdi::Bitmap::StrideFor(src.width, 24);
  src.turnedStride = gdi::Bitmap::StrideFor(src.height, 24);
  // Allows twelve bytes a row beyond the pixels, as room for the row padding.
  std::size_t bitsSize = static_cast<std::size_t>(src.height) * (static_cast<std::size_t>(src.width) + 4) * 3;
  src.block.assign(40 + bitsSize, 0);
  std::uint8_t* header = src.block.data();
  // Writes the low byte first, whatever the byte order of the processor.
  auto put32 = [&](int offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(src.width));
  put32(8, static_cast<std::uint32_t>(src.height));
  header[12] = 1;   // planes
  header[14] = 24;  // bits per pixel
  put32(24, 1);     // resolution fields
  put32(28, 1);
  // bits points into block, so block must not be resized afterwards, and a copied record still
  // points into the block of the original.
  src.bits = src.block.data() + 40;
  if (picture.Format() == gdi::PixelFormat::Bgr24) {
    for (int r = 0; r < src.height; ++r) std::memcpy(src.Row(r), picture.Row(r), static_cast<std::size_t>(src.width) * 3);
  } else {
    for (int y = 0; y < src.height; ++y) {
      // GetPixel counts from the top while the record's rows run bottom-up, so y 0 goes into the
      // last row.
      std::uint8_t* row = src.Row(src.height - 1 - y);
      for (int x = 0; x < src.width; ++x) {
        TColor c = picture.GetPixel(x, y);
        row[x * 3] = static_cast<std::uint8_t>(gdi::BValue(c));
        row[x * 3 + 1] = static_cast<std::uint8_t>(gdi::GValue(c));
        row[x * 3 + 2] = static_cast<std::uint8_t>(gdi::RValue(c));
      }
    }
  }
  return src;
}

gdi::Bitmap DibToBitmap(const PixelSource& source) {
  gdi::Bitmap out(source.width, source.height);
  for (int r = 0; r < source.height; ++r)
    std::memcpy(out.Row(r), source.bits + static_cast<std::size_t>(r) * source.stride,
                static_cast<std::size_t>(source.width) * 3);
  return out;
}

std::string ShowInfo(const std::string& text, std::intptr_t number) {
  std::string built = ">" + text + "< " + std::to_string(number);
  Host& host = CurrentHost();
  // The minus sign only chooses the place of display and stays in the text: "-a" with 5 gives
  // ">-a< 5".
  if (!text.empty() && text[0] == '-') {
    std::string caption = host.WindowCaption(number).substr(0, 19);
    host.SetActiveWindowCaption(caption + "   -  " + built);
  } else {
    host.ShowMessage(built, "si", MessageIcon::Information, MessageButtons::Ok);
  }
  return built;
}

void RaiseError(const std::string& text) {
  // errno is taken first, before the string work can change it.
  int code = errno;
  if (code == 0) throw Error("ERROR: " + text);
  throw Error(text + "\r" + std::strerror(code));
}

std::string TempFileName(const std::string& templateName) {
  std::string base = templateName;
  std::size_t slash = base.find_last_of('/');
  if (slash != std::string::npos) base = base.substr(slash + 1);
  std::string extension;
  std::size_t dot = base.find('.');
  if (dot != std::string::npos) {
    // The name is cut at the first full stop but the extension starts at the last: "Letter.x.png"
    // gives the prefix "Let" and the extension ".png".
    extension = base.substr(base.rfind('.'));
    base = base.substr(0, dot);
  }
  std::string prefix = base.substr(0, 3);
  std::string folder = TempFolder();
  // Four hexadecimal digits, tried from a start that differs between processes; a name is
  // claimed by creating the file exclusively and released again at once.
  // Successive calls step on, since callers may take several names before creating files.
  static unsigned calls = 0;
  unsigned start = static_cast<unsigned>(::getpid()) * 2654435761u + CurrentHost().TickCount() + 7919u * calls++;
  for (unsigned attempt = 0; attempt < 0x10000; ++attempt) {
    char digits[8];
    // The mask wraps the count, so the 65536 attempts try each four-digit name once from any
    // start.
    std::snprintf(digits, sizeof digits, "%04X", (start + attempt) & 0xFFFF);
    std::string name = folder + prefix + digits + extension;
    int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(name.c_str());
      return name;
    }
    // Only a name already taken is worth another try; other errors would meet the next name as
    // well.
    if (errno != EEXIST) RaiseError("Cannot create a temporary file in " + folder);
  }
  throw Error("No free temporary file name in " + folder);
}

std::int64_t FileSizeOf(const std::string& path) {
  struct stat st;
  // A missing path, a folder and an empty file all give 0, so callers cannot tell them apart.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

std::string ReadRegString(const std::string& keyPath, const std::string& name, const std::string& defaultValue) {
  std::string value;
  if (EqualsNoCase(keyPath, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders")) {
    if (!EqualsNoCase(name, "Personal")) return defaultValue;
    value = DocumentsFolder();
    if (value.empty()) return defaultValue;
  } else {
    static constexpr std::string_view kOwnKey = "Software\\Brasswick\\LetterWhirl";
    if (keyPath.size() < kOwnKey.size() || !EqualsNoCase(std::string_view(keyPath).substr(0, kOwnKey.size()), kOwnKey))
      return defaultValue;
    // The part after the program's own key and its backslash is the section: a key ending in
    // "\Transp" reads section "Transp".
    std::string section = keyPath.size() > kOwnKey.size() + 1 ? keyPath.substr(kOwnKey.size() + 1) : "";
    SettingsStore store;
    if (!store.ValueExists(section, name)) return defaultValue;
    value = store.ReadString(section, name, defaultValue);
  }
  // Only a value that was found is cut to 256 bytes; the default is returned whole.
  if (value.size() > 256) value.resize(256);
  return value;
}

int FreeResources(int) { return 0; }

namespace {

// The memory figures of the system, in kilobytes.
struct MemoryInfo {
  long long memTotal = 0, memAvailable = 0, swapTotal = 0, swapFree = 0;
};

MemoryInfo ReadMemoryInfo() {
  std::ifstream meminfo("/proc/meminfo");
  MemoryInfo info;
  std::string key;
  long long value;
  std::string unit;
  // The rest of each line, with its unit, is thrown away by getline. Figures that are not found
  // stay 0, as they all do when the file cannot be opened.
  while (meminfo >> key >> value) {
    std::getline(meminfo, unit);
    if (key == "MemTotal:") info.memTotal = value;
    else if (key == "MemAvailable:") info.memAvailable = value;
    else if (key == "SwapTotal:") info.swapTotal = value;
    else if (key == "SwapFree:") info.swapFree = value;
  }
  return info;
}

}  // namespace

int FreeMemory() {
  const MemoryInfo info = ReadMemoryInfo();
  long long total = info.memTotal + info.swapTotal;
  // Without any figures the share is reported as 0 instead of dividing by 0. Otherwise 4000 free
  // of 10000 in total gives 40 percent.
  if (total <= 0) return 0;
  return Round(static_cast<double>(info.memAvailable + info.swapFree) * 100.0 / static_cast<double>(total));
}

std::int64_t AvailableMemoryBytes() {
  const MemoryInfo info = ReadMemoryInfo();
  return (info.memAvailable + info.swapFree) * 1024;
}

}  // namespace lwhirl
