#pragma once
// TVuzuDO, the effect engine: every parameter of the current text effect, the data derived
// from them, the cached intermediate maps and the one-level undo record. Modules write the
// fields directly and then ask for a recalculation or a re-render.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/groups.h"
#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "gdi/logfont.h"
#include "gdi/text.h"
#include "gdi/types.h"

namespace lwhirl {

constexpr int CharDeformHCount = 10;
constexpr int CharDeformVCount = 10;
constexpr int GuideCount = 4;

enum GuideLine : int { GuideTop = 0, GuideRight = 1, GuideBottom = 2, GuideLeft = 3 };

struct TextBox {
  std::int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  friend bool operator==(const TextBox&, const TextBox&) = default;
};

class TVuzuDO {
 public:
  // Create: every parameter at its default for an image with the given client rectangle.
  explicit TVuzuDO(gdi::Rect imageRect);
  // Destroy: all buffers are owned containers and go with the object.
  ~TVuzuDO() = default;
  TVuzuDO(const TVuzuDO&) = delete;
  TVuzuDO& operator=(const TVuzuDO&) = delete;

  // Every effect parameter back to its default, for the image rectangle held now; the caches
  // are discarded and the undo record is cleared.
  void ResetEffect();

  // 1. Image geometry
  gdi::Rect ImageRect;
  std::int32_t TextWidth = 0;
  std::int32_t TextHeight = 0;
  int ImageWidth() const { return ImageRect.right - ImageRect.left; }
  int ImageHeight() const { return ImageRect.bottom - ImageRect.top; }

  // 2. Text group
  std::string Text = "Whirl";  // Windows-1252, lines joined by CR LF
  std::int32_t LineCount = 1;
  std::uint16_t TextFormat = gdi::DT_NOPREFIX | gdi::DT_WORDBREAK | gdi::DT_CENTER;
  gdi::LogFont LogFont;
  std::int32_t HochTief = 0;
  std::int32_t HochTiefSeed = 0;
  std::int32_t Kipp = 0;
  std::int32_t KippSeed = 0;
  std::int32_t HorizontalSpace = 0;
  std::int32_t VerticalSpace = 0;

  // 3. Outline path (tenths of a pixel while built, image pixels after the deformation)
  std::vector<gdi::Point> PathPoints;
  std::vector<std::uint8_t> PathTypes;
  std::int32_t PathCount() const { return static_cast<std::int32_t>(PathPoints.size()); }

  // 4. Guide lines: 0 top, 1 right, 2 bottom, 3 left; point counts are the vectors' sizes.
  std::array<std::vector<GPoint>, GuideCount> GuidePoints;
  std::uint16_t NumGuidePoints(int guide) const { return static_cast<std::uint16_t>(GuidePoints[guide].size()); }
  std::int16_t SelectedGuide = 0;
  std::int32_t SelectedPoint = -1;
  std::int32_t SelectedPointGuide = -1;
  std::int32_t NearestSegment = -1;
  TGuideHandles Handles;  // GuideMiddles, CenterHandle, RotateHandle as documents store them
  GPoint (&GuideMiddles)[4] = Handles.GuideMiddles;
  GPoint& CenterHandle = Handles.CenterHandle;
  GPoint& RotateHandle = Handles.RotateHandle;
  std::vector<GPoint> CharDeformH;
  std::vector<GPoint> CharDeformV;
  std::int32_t GuideStyle = 0;

  // All guide lines two points at (0,0): placed automatically at the next path build.
  bool GuidesAutomatic() const;
  // Two points each, top start (1,1) and bottom end (1,1): placed for a fixed font size.
  bool GuidesFixedSize() const;
  void SetGuidesAutomatic();
  // Copies the changed line's end points onto its neighbours, so the corners stay shared.
  void JoinGuides(int guide);

  // 5. Surfaces: index 0 background, 1 text
  TSurface BGSurface;
  TSurface TextSurface;
  TSurface& Surface(int index) { return index == 0 ? BGSurface : TextSurface; }
  const TSurface& Surface(int index) const { return index == 0 ? BGSurface : TextSurface; }

  // 6.-10. The stored groups
  TShadowGroup Shadow;
  TBevelGroup Bevel;
  TOutlineGroup Outline;
  std::int16_t OutlineInner = 0;
  TFrameGroup Frame;
  TImprintGroup Imprint;
  gdi::Bitmap ImprintBitmap{0, 0, gdi::PixelFormat::Mono1};
  bool BevelOn() const { return Bevel.BevelSegments[0].SegmentShape != 0; }

  // Derived bevel profile
  std::array<std::int16_t, 256> ProfileSlope{};
  std::array<std::uint8_t, 256> ProfileFill{};
  std::array<std::uint8_t, 256> ProfileSegment{};

  // 11. Quality and font metrics
  std::uint8_t SmoothFont = 1;
  std::int32_t TmInternalLeading = 0;
  std::int32_t TmDescent = 0;
  std::int32_t TmHeight = 1;
  std::int32_t TmExternalLeading = 0;
  std::int32_t TmLineHeight = 1;

  // 12. Metafile shape and export pass
  std::uint8_t WmfMode = 0;
  std::string WmfFileName;
  std::uint8_t ExportAlpha = 0;  // 0 none, 1 TIFF, 2 opaque PNG, 3 PNG from coverage, 5 PNG one colour
  TColor TransparentColor = 0xFFFFFF;
  TPrintLayout Print;

  // 13. Derived boxes and flags (rows counted from the bottom of the image)
  TextBox TextBounds;
  TextBox ShadowBounds;
  std::uint8_t GuidesShown = 0;
  std::uint8_t Modified = 0;
  std::uint8_t BevelDirty = 0;

  // 14. Cached intermediate maps; empty means recompute at the next render.
  std::vector<std::uint8_t> DistanceMap;
  std::vector<std::uint8_t> NormalMap;
  std::vector<std::uint8_t> ShadowMask;
  void DiscardDistanceMap() {
    DistanceMap.clear();
    DistanceMap.shrink_to_fit();
    NormalMap.clear();
    NormalMap.shrink_to_fit();
  }
  void DiscardShadowMask() {
    ShadowMask.clear();
    ShadowMask.shrink_to_fit();
  }
  void DiscardCaches() {
    DiscardDistanceMap();
    DiscardShadowMask();
  }

  // 15. Undo record
  std::uint8_t UndoKind = 0;
  std::vector<GPoint> UndoPoints;           // saved guide points (kind 1)
  std::vector<TBevelSegment> UndoSegments;  // saved profile records 0..9 (kind 9)
  std::int32_t UndoValue = 0;
  std::int32_t UndoIndex = 0;
  std::int32_t UndoCount = 0;
  GPoint UndoDelta;

  // Records one step; a later record replaces it. The values by kind:
  //   1  guide                 (its points are copied)
  //   4  guide, point          (the point's current position is kept)
  //   9  -                     (profile records 0..9 and the segment count are copied)
  //   10 surface, old colour
  //   11 surface, slot, old colour
  //   13 -                     (all guide lines go to the undo file)
  // Any other kind releases the buffers and reports "Intern: SetUndoRecord not defined".
  void SetUndoRecord(int kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0);
  // Inverts the recorded step, leaving a record that undoes the undo. False for kind 0.
  bool Undo();

  // The stages, one file each. Each block below belongs to its stage files.

  // --- Text layout (text_layout.cpp) ---

  // Lays the text out with the canvas's font into whatever the canvas records (an open path
  // or its picture, in its text colour); stores and returns the block's size.
  gdi::Extent LayoutText(gdi::Canvas& canvas, bool offsetFlag, int xOffset, int yOffset);
  // Measures the text (and, unless measuring only, replaces the outline path) and places
  // guide lines that are in the automatic or fixed-size state.
  bool BuildTextPath(gdi::Canvas& canvas, bool measureOnly);
  // Draws the undeformed text stretched into the rectangle of the guide lines.
  void DrawDraftText(gdi::Canvas& canvas);

  // --- Edge effects (edge_effects.cpp) ---

  // --- Bevel maps (bevel_map.cpp) ---

  // --- Surface fill (surface_fill.cpp) ---

  // --- Shadow (shadow.cpp) ---

  // --- Frames (frame.cpp) ---

  // --- Guide lines and deformation (guides.cpp, deform.cpp) ---

  // --- Surface painting (surface_paint.cpp) ---

  // Paints surface 0 over the whole image or surface 1 into the text box, through the
  // canvas's clip: plain colour, tiled texture, hatch (background) or gradient.
  void PaintSurface(int index, gdi::Canvas& canvas);

  // --- Metafile shape (metafile_shape.cpp) ---

  // The bounding box of all guide points; (10000, 10000, 0, 0), empty, when there are none.
  gdi::Rect MetafileBox() const;
  // Outline-only preview: the image white and WmfFileName played stretched into the box.
  void DrawMetafilePreview(gdi::Canvas& canvas);
  // Text mask: black, and white inside the box where the metafile, stretched into it on
  // white, is not white (WmfMode 1) or is black (any other mode).
  void DrawMetafileMask(gdi::Canvas& mask);

  // --- Render pipeline (render.cpp) ---

  // --- Text composite (composite.cpp) ---
};

}  // namespace lwhirl
