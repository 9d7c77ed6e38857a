#pragma once
// Helpers for the codec tests: a scratch folder, a picture with many colours, running the
// image tools, and the plain PPM files through which our pixels meet theirs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace codec_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lwhirl-codec-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Colours that change along both axes, so swapped channels, flipped rows or a wrong
// stride all show.
inline gdi::Bitmap MakePicture(int width, int height) {
  gdi::Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, gdi::Rgb((x * 37 + y * 3) & 255, (y * 29 + 7) & 255, (x * 11 + y * 17 + 100) & 255));
  return b;
}

// A smooth picture, for lossy coding and colour reduction, which keep such pictures close.
inline gdi::Bitmap MakeGradient(int width, int height) {
  gdi::Bitmap b(width, height);
  int w = std::max(1, width - 1), h = std::max(1, height - 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, gdi::Rgb(x * 255 / w, y * 255 / h, 128 + (x - y) / 4));
  return b;
}

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

inline lwhirl::codecs::Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return lwhirl::codecs::Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const lwhirl::codecs::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WritePpm(const std::string& path, const gdi::Bitmap& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << picture.Width() << " " << picture.Height() << "\n255\n";
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      gdi::ColorRef c = picture.GetPixel(x, y);
      char rgb[3] = {static_cast<char>(gdi::RValue(c)), static_cast<char>(gdi::GValue(c)),
                     static_cast<char>(gdi::BValue(c))};
      out.write(rgb, 3);
    }
}

// Reads a binary 8-bit PPM as written by the image tools (no comments).
inline gdi::Bitmap ReadPpm(const std::string& path) {
  lwhirl::codecs::Bytes bytes = ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  std::istringstream header(text);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  header >> magic >> width >> height >> maxValue;
  if (magic != "P6" || maxValue != 255) return {};
  std::size_t at = static_cast<std::size_t>(header.tellg()) + 1;
  if (bytes.size() < at + 3ull * width * height) return {};
  gdi::Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, at += 3) b.SetPixel(x, y, gdi::Rgb(bytes[at], bytes[at + 1], bytes[at + 2]));
  return b;
}

// Every channel of every pixel within `tolerance`; reports the first difference.
inline ::testing::AssertionResult SamePixels(const gdi::Bitmap& expected, const gdi::Bitmap& actual,
                                             int tolerance = 0) {
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height())
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                         << expected.Width() << "x" << expected.Height();
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x) {
      gdi::ColorRef e = expected.GetPixel(x, y), a = actual.GetPixel(x, y);
      if (std::abs(gdi::RValue(e) - gdi::RValue(a)) > tolerance ||
          std::abs(gdi::GValue(e) - gdi::GValue(a)) > tolerance ||
          std::abs(gdi::BValue(e) - gdi::BValue(a)) > tolerance)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << a
                                             << ", expected " << e;
    }
  return ::testing::AssertionSuccess();
}

// Mean absolute difference per channel, for lossy formats.
inline double MeanDifference(const gdi::Bitmap& a, const gdi::Bitmap& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      gdi::ColorRef p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      sum += std::abs(gdi::RValue(p) - gdi::RValue(q)) + std::abs(gdi::GValue(p) - gdi::GValue(q)) +
             std::abs(gdi::BValue(p) - gdi::BValue(q));
    }
  return sum / (3.0 * a.Width() * a.Height());
}

// Converts with ImageMagick; the test skips when it is not installed.
#define REQUIRE_TOOL(name)                                           \
  do {                                                               \
    if (!::codec_test::HaveTool(name)) GTEST_SKIP() << name << " is not installed"; \
  } while (0)

}  // namespace codec_test
