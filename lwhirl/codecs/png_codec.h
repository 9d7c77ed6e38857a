#pragma once
// PNG files on libpng.
//
// Writing turns a working image (a Bgr24 bitmap, rows bottom-up) into an 8-bit-per-channel
// PNG in one of the engine's export modes:
//   2 opaque RGB;
//   3 RGBA with the effect's own transparency, from the text mask and shadow mask the engine
//     hands over at its export point (PngEffectMasks below);
//   5 RGBA with one colour fully transparent and every other pixel opaque.
// Files are written through a temporary file that replaces the target only when complete.
//
// Reading draws a PNG into a bitmap, blending partly transparent pixels over what the
// bitmap held; every kind of PNG (palette, grey, 16-bit, interlaced) is converted to 8-bit
// colour first.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codecs/byte_io.h"
#include "gdi/bitmap.h"

namespace lwhirl::codecs {

inline constexpr int kPngOpaque = 2;
inline constexpr int kPngEffectAlpha = 3;
inline constexpr int kPngTransparentColor = 5;

// What mode 3 reads from the engine. Both maps hold one byte per pixel of the working image
// in its row order (bottom row first), `Stride` bytes per row (0: the image width).
//   DistanceMap: 0 outside the letters, 253 an outside pixel at the edge, 254 a letter
//                pixel at the edge, any other value inside. Empty: the engine has no text
//                mask, and mode 5 is written instead.
//   ShadowMask:  the shadow's strength 0 to 255; empty when there is no shadow.
// A map shorter than the image needs throws lwhirl::Error.
struct PngEffectMasks {
  std::span<const std::uint8_t> DistanceMap;
  std::span<const std::uint8_t> ShadowMask;
  int Stride = 0;
  gdi::ColorRef ShadowColor = 0;
  double ShadowIntensity = 1.0;
};

// `color` is the transparent colour of mode 5 (and of mode 3 when it falls back to 5).
// `masks` is read in mode 3 only; nullptr there counts as "no text mask".
// Errors: "Error Opening File <file>!" when the target cannot be created, "Error Writing
// PNG File!" when encoding fails.
void WritePng(const std::string& file, const gdi::Bitmap& source, int mode, gdi::ColorRef color = 0,
              const PngEffectMasks* masks = nullptr);
// The same PNG in memory.
Bytes EncodePng(const gdi::Bitmap& source, int mode, gdi::ColorRef color = 0, const PngEffectMasks* masks = nullptr);
// Opaque without a colour, else with that colour transparent.
void WritePngFromPicture(const std::string& file, const gdi::Bitmap& picture,
                         std::optional<gdi::ColorRef> color = std::nullopt);

// Gives the bitmap the PNG's size (keeping its top-left pixels, new area white, and making
// it Bgr24) and draws the PNG over it. Errors: "Error Opening File <file>!" when the file
// cannot be read, "Error Reading File!" when it is not a readable PNG.
void ReadPngIntoBitmap(const std::string& file, gdi::Bitmap& bitmap);
// The same from memory (throws "Error Reading File!").
void DecodePngIntoBitmap(ByteView data, gdi::Bitmap& bitmap);

// A decoded PNG: rows from the top, no padding, red, green, blue (and alpha when
// Channels is 4; alpha 255 is opaque).
struct PngPixels {
  int Width = 0;
  int Height = 0;
  int Channels = 3;
  std::vector<std::uint8_t> Data;
  const std::uint8_t* Pixel(int x, int y) const {
    return Data.data() + (static_cast<std::size_t>(y) * Width + x) * Channels;
  }
};
// Throws "Error Reading File!".
PngPixels DecodePng(ByteView data);

}  // namespace lwhirl::codecs
