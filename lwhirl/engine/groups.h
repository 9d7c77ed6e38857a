#pragma once
// The parameter groups of the effect engine. Documents store these as byte copies, so the
// field order, widths and offsets of every group are part of the file format; the natural
// alignment already gives the stored layout, which the assertions pin.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "gdi/bitmap.h"
#include "gdi/types.h"
#include "tools/real48.h"

namespace lwhirl {

using TColor = gdi::ColorRef;

// A length byte followed by 255 character bytes.
struct ShortString {
  std::uint8_t length = 0;
  char chars[255] = {};

  std::string Str() const { return std::string(chars, length); }
  // Keeps at most 255 characters; the rest of the field is cleared.
  void Assign(std::string_view text) {
    std::memset(chars, 0, sizeof chars);
    length = static_cast<std::uint8_t>(text.size() < 255 ? text.size() : 255);
    std::memcpy(chars, text.data(), length);
  }
  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
};
static_assert(sizeof(ShortString) == 256);

struct GPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  GPoint() = default;
  constexpr GPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}
  constexpr GPoint(gdi::Point p) : x(p.x), y(p.y) {}
  constexpr operator gdi::Point() const { return {x, y}; }
  friend constexpr bool operator==(const GPoint&, const GPoint&) = default;
};
static_assert(sizeof(GPoint) == 8);

// How an area is filled. The picture itself is held by TSurface beside this record.
struct TSurfaceFields {
  std::uint8_t Kind = 2;  // 0 texture, 1 gradient, 2 plain colour, 3 hatch (background only)
  std::uint8_t Reserved1[3] = {};
  std::uint32_t TextureSlot = 0;  // the picture's place in memory; meaningless in files
  ShortString TextureName;
  std::uint32_t Reserved2 = 0;
  TColor Color = 0xFFFFFF;
  std::int32_t VerlaufAngle = 45;
  std::int32_t VerlaufRepeat = 0;
  std::int32_t VerlaufStyle = 1;
  std::int32_t VerlaufCount = 2;
  TColor VerlaufColors[11] = {};
  std::int32_t HatchStyle = 0;
  TColor HatchColor = 0;
  std::uint8_t Reserved3[4] = {};
  std::uint32_t ReservedWords[11] = {};
};
static_assert(sizeof(TSurfaceFields) == 388);
static_assert(offsetof(TSurfaceFields, TextureName) == 8);
static_assert(offsetof(TSurfaceFields, Color) == 268);
static_assert(offsetof(TSurfaceFields, VerlaufColors) == 288);
static_assert(offsetof(TSurfaceFields, HatchStyle) == 332);
static_assert(offsetof(TSurfaceFields, ReservedWords) == 344);

struct TShadowGroup {
  std::int32_t ShadowX = 0;
  std::int32_t ShadowY = 0;
  std::int32_t ShadowBlur = -1;  // -1: no shadow
  std::int32_t ShadowAngle = 40;
  std::int32_t ShadowSize = 100;
  Real48 ShadowIntensity{1.0};
  std::uint8_t Reserved1[2] = {};
  TColor ShadowColor = 0;
  std::uint8_t Reserved[44] = {};
};
static_assert(sizeof(TShadowGroup) == 76);
static_assert(offsetof(TShadowGroup, ShadowIntensity) == 20);
static_assert(offsetof(TShadowGroup, ShadowColor) == 28);

struct TBevelSegment {
  std::uint8_t SegmentFill = 0;   // 0 text surface, 1 background (pixels kept), 2 own colour
  std::uint8_t SegmentShape = 0;  // 1 straight, 2 concave, 3 convex; in record 0: BevelOn
  std::uint8_t Reserved1[2] = {};
  TColor SegmentColor = 0;
  std::int32_t X = 0;  // thousandths across the bevel width
  std::int32_t Y = 0;  // thousandths of the height
  std::uint8_t SegmentTransparency = 0;  // percent
  std::uint8_t Reserved2[11] = {};
};
static_assert(sizeof(TBevelSegment) == 28);
static_assert(offsetof(TBevelSegment, X) == 8);
static_assert(offsetof(TBevelSegment, SegmentTransparency) == 16);

struct TBevelGroup {
  TBevelSegment BevelSegments[11];
  std::uint8_t BevelSegmentCount = 0;
  std::uint8_t Reserved1[3] = {};
  std::int32_t BevelHeight = 140;
  std::int32_t BevelSize = 100;
  std::int32_t MaxDistance = 0;
  std::int32_t BevelAddPixel = 0;
  std::int32_t BevelAngle = -45;
  std::int16_t BevelInverse = 1;
  std::uint8_t Reserved2[2] = {};
  std::uint8_t Reserved[44] = {};

  TBevelGroup() { BevelSegments[0].Y = 500; }
};
static_assert(sizeof(TBevelGroup) == 380);
static_assert(offsetof(TBevelGroup, BevelSegmentCount) == 308);
static_assert(offsetof(TBevelGroup, BevelHeight) == 312);
static_assert(offsetof(TBevelGroup, BevelInverse) == 332);
static_assert(offsetof(TBevelGroup, Reserved) == 336);

struct TOutlineGroup {
  std::uint8_t OutlineStyle = 0;  // 0 jags, 1 random jags, 2 bumps, 3 random bumps, 4 noise
  std::uint8_t Reserved1[3] = {};
  std::int32_t OutlinePoints = 100;  // 100 switches the edge effect off
  std::int32_t OutlineX = 0;
  std::int32_t OutlineY = 0;
  std::int32_t OutlineSeed = 0;
  std::uint8_t Reserved[40] = {};
};
static_assert(sizeof(TOutlineGroup) == 60);

struct TFrameGroup {
  std::uint8_t FrameStyle = 0;
  std::uint8_t Reserved1[3] = {};
  std::int32_t FrameBGSize = 20;
  std::int32_t FrameBGPoints = 20;
  std::int32_t FrameHeight = 60;
  std::uint8_t FrameIsFrame = 1;
  std::uint8_t Reserved2[3] = {};
  TColor FrameBGColor = 0;
  std::int32_t FrameSeed = 0;
  std::uint8_t Reserved[40] = {};
};
static_assert(sizeof(TFrameGroup) == 68);
static_assert(offsetof(TFrameGroup, FrameBGColor) == 20);

struct TImprintGroup {
  std::uint32_t ImprintSlot = 0;  // the picture's place in memory; meaningless in files
  std::uint8_t ImprintOn = 0;
  ShortString ImprintName;
  std::uint8_t Reserved1[3] = {};
  std::uint8_t Reserved[44] = {};
};
static_assert(sizeof(TImprintGroup) == 308);
static_assert(offsetof(TImprintGroup, Reserved) == 264);

struct TPrintLayout {
  std::int32_t PrintLeft = 0;
  std::int32_t PrintTop = 0;
  std::int32_t PrintWidth = 0;
  std::int32_t PrintHeight = 0;
  std::int32_t PrintOptions = 3;  // bit 0 portrait, 1 keep aspect, 2 full page, 3 centred
  std::uint8_t Reserved[8] = {};
};
static_assert(sizeof(TPrintLayout) == 28);

struct TGuideHandles {
  GPoint GuideMiddles[4];
  GPoint CenterHandle;
  GPoint RotateHandle;
};
static_assert(sizeof(TGuideHandles) == 48);

// A surface: the stored record and the picture it names.
struct TSurface : TSurfaceFields {
  gdi::Bitmap Texture;

  TSurfaceFields& Fields() { return *this; }
  const TSurfaceFields& Fields() const { return *this; }
};

}  // namespace lwhirl
