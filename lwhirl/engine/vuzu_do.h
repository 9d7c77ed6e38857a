#pragma once
// TVuzuDO, the effect engine: every parameter of the current text effect, the data derived
// from them, the cached intermediate maps and the one-level undo record. Modules write the
// fields directly and then ask for a recalculation or a re-render.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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
  // Every effect parameter copied from another engine (not the image rectangle, the caches,
  // the derived data or the undo record); the caches are discarded.
  void AssignEffect(const TVuzuDO& other);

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
  // Discarding hands the memory to a spare buffer, which the next render of the same size
  // takes back and clears in bands rather than having the empty map cleared all at once.
  void DiscardDistanceMap() {
    RenderBuffers::Discard(DistanceMap, Buffers.SpareDistanceMap);
    RenderBuffers::Discard(NormalMap, Buffers.SpareNormalMap);
  }
  void DiscardShadowMask() { RenderBuffers::Discard(ShadowMask, Buffers.SpareShadowMask); }
  void DiscardCaches() {
    DiscardDistanceMap();
    DiscardShadowMask();
  }

  // Buffers kept from one render to the next, so that a render of the same size neither
  // allocates nor clears what it rewrites anyway. Never part of the effect.
  struct RenderBuffers {
    gdi::Bitmap Mask;                         // the text mask, one byte per pixel (render.cpp)
    // A map's worth of bytes for one stage at a time: the edges' directions while the distance
    // map is built (bevel_map.cpp), the shadow before its blur (shadow.cpp).
    std::vector<std::uint8_t> Scratch;
    std::vector<std::uint8_t> ShadowBlend;    // CompositeShadow's table for this colour and intensity
    TColor ShadowBlendColor = 0;
    double ShadowBlendIntensity = 0;
    std::vector<std::uint8_t> SpareDistanceMap, SpareNormalMap, SpareShadowMask;  // discarded maps

    // Empties `map`, its memory kept in `spare` (an empty map leaves the spare as it is).
    static void Discard(std::vector<std::uint8_t>& map, std::vector<std::uint8_t>& spare) {
      if (!map.empty()) map.swap(spare);
      map.clear();
    }
    // Gives `map` `size` bytes: its own memory or the spare's when either has that size (true:
    // its old bytes are still there, for the caller to clear), else fresh zeros (and a spare of
    // another size is let go).
    static bool Take(std::vector<std::uint8_t>& map, std::size_t size, std::vector<std::uint8_t>* spare = nullptr);
    // Take, then the old bytes cleared in bands on the pool.
    static void Zeroed(std::vector<std::uint8_t>& map, std::size_t size, std::vector<std::uint8_t>* spare = nullptr);
  };
  mutable RenderBuffers Buffers;

  // 15. Undo record
  std::uint8_t UndoKind = 0;
  std::vector<GPoint> UndoPoints;           // saved guide points (kind 1)
  std::vector<TBevelSegment> UndoSegments;  // saved profile records 0..10 (kind 9)
  std::int32_t UndoValue = 0;
  std::int32_t UndoIndex = 0;
  std::int32_t UndoCount = 0;
  GPoint UndoDelta;

  // Records one step; a later record replaces it. The values by kind:
  //   1  guide                 (its points are copied)
  //   2  guide or -1, dx, dy   (lines moved by (dx, dy); the offset is kept negated)
  //   3  corner, dx, dy        (scaled by a corner drag; the offset is kept negated)
  //   4  guide, point          (the point's current position is kept)
  //   5  dx, dy                (centre handle moved; the offset is kept negated)
  //   6  dx, dy, flags         (rotation handle moved; the offset is kept negated; flags 1
  //                            snapped, 2 lines kept)
  //   7  guide, point          (index of a point just added)
  //   8  guide, point          (a point about to be deleted; its position is kept)
  //   9  -                     (the profile records 0..10 and the segment count are copied;
  //                            the tenth segment's end point too)
  //   10 surface, old colour
  //   11 surface, slot, old colour
  //   13 -                     (all guide lines go to the undo file)
  // Any other kind releases the buffers and reports "Intern: SetUndoRecord not defined".
  void SetUndoRecord(int kind, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0);
  // Inverts the recorded step, leaving a record that undoes the undo. False for kind 0.
  bool Undo();

  // The stages, one file each. Each block below belongs to its stage files.

  // --- Text layout (text_layout.cpp) ---

  // Takes text from outside (the command line, the window's text box, the clipboard): every
  // line break, LF, lone CR or CR LF, becomes the CR LF pair at which the layout splits lines.
  void SetText(std::string_view text);

  // Lays the text out with the canvas's font into whatever the canvas records (an open path
  // or its picture, in its text colour); stores and returns the block's size.
  gdi::Extent LayoutText(gdi::Canvas& canvas, bool offsetFlag, int xOffset, int yOffset);
  // Measures the text (and, unless measuring only, replaces the outline path) and places
  // guide lines that are in the automatic or fixed-size state.
  bool BuildTextPath(gdi::Canvas& canvas, bool measureOnly);
  // Draws the undeformed text stretched into the rectangle of the guide lines.
  void DrawDraftText(gdi::Canvas& canvas);

  // --- Edge effects (edge_effects.cpp) ---

  // Resamples the flattened outline (pixels, move-to and line-to points) into points about
  // OutlinePoints pixels apart, in tenths of a pixel. At most MaxEffectPoints are kept; a
  // longer outline is cut there and the user told once.
  void DensifyPath();
  // The outline replayed with the edge effect's drawing steps, as a drawing path with its
  // last figure closed; the caller fills, clips or strokes it. The random steps start from
  // OutlineSeed, so every render draws the same outline. Bezier control points it consumes
  // get the type 0 in PathTypes (the last point of the path keeps its type).
  gdi::Path BuildEffectPath();

  // --- Bevel maps (bevel_map.cpp) ---
  // From the text mask (8-bit byte or 24-bit blue byte non-zero = inside): DistanceMap, and with the bevel
  // on also NormalMap and MaxDistance. TextBounds becomes the box of the inside pixels, widened
  // by the outer zone when the bevel is on.
  void BuildDistanceMap(const gdi::Bitmap& mask);
  // The profile table per distance from the profile records; clears BevelDirty.
  void BuildProfileTable();
  // Switches on a flat one-segment bevel when none is on, so that the distance map is built.
  void EnsureBevel();
  // Width of the bevel zone in distance units: round((MaxDistance + 1) * BevelSize / 100).
  std::int32_t BevelZoneWidth() const;

  // --- Surface fill (surface_fill.cpp) ---

  // --- Shadow (shadow.cpp) ---

  // Projects the casting pixels (distance map entries whose ProfileFill is not 1) by the
  // offset, slant and stretch into `map` (width x height bytes, rows from the bottom) and
  // sets ShadowBounds to their box widened by the blur radius, inside the image.
  void ProjectShadow(std::vector<std::uint8_t>& map, int width, int height);
  // Replaces ShadowMask (the projection, blurred by ShadowBlur) and ShadowBounds for a
  // working image of this size.
  void BuildShadowMask(const gdi::Bitmap& image);
  // Blends ShadowColor into the working image by the mask's coverage and ShadowIntensity. With
  // lettersCovered (the text composite will overwrite every letter pixel of the text box with
  // colours that do not depend on what lies under it), the letter pixels are left as they are.
  void CompositeShadow(gdi::Bitmap& image, bool lettersCovered = false) const;

  // --- Frames (frame.cpp) ---

  // Draws frame kinds 1 to 13, 18 and 19 into the 24-bit working image (any other kind or
  // pixel format draws nothing) and leaves the frame width it used in FrameBGSize. Holding
  // Shift or Ctrl selects the alternative relief of kinds 2, 3, 18 and 19 and paints white.
  void DrawFrame(gdi::Bitmap& image);
  // Fills the border pattern of kinds 14 to 17 in the frame colour over the finished picture
  // of width x height on the canvas; leaves the clamped FrameBGSize and FrameBGPoints behind.
  void DrawBackgroundPoints(gdi::Canvas& canvas, int width, int height);

  // --- Guide lines and deformation (guides.cpp, deform.cpp) ---

  // Writes real guide lines for the automatic state (the text block fills the image less a
  // margin) or, with fixedSize, for the font size held in the right line's first y. With
  // measureOnly (or fixedSize) TextHeight is first trimmed to the letters.
  void AutoPlaceGuides(bool fixedSize, bool measureOnly = false);
  // Bends PathPoints (tenths of a pixel) into the envelope of the guide lines, leaving image
  // pixels and TextBounds. False, with PathPoints untouched, when the lines cannot be used.
  bool DeformPath();
  // Gives line `guide` the shape of the opposite line, keeping its own end points; -1 puts a
  // copy of the top line a third of the image height lower as the bottom line.
  bool CopyGuideShape(int guide, bool mirror);
  void ComputeGuideMiddles();
  // Moves the selected line; its neighbours pivot about their far ends and stretch.
  void MoveGuide(GPoint offset);
  void MoveAllGuides(GPoint offset);
  // Corner 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
  GPoint GuideCorner(int corner) const;
  // Scales the envelope about the corner opposite `corner` by |start + offset - F| / |start - F|,
  // the length parameters with it. False (nothing changed) when start lies on that corner.
  bool ScaleGuides(int corner, GPoint start, GPoint offset);
  void RotateGuides(GPoint start, GPoint offset, bool snap, bool keepGuides);
  void MoveCenterHandle(GPoint start, GPoint offset);
  void MoveGuidePoint(GPoint position);
  bool AddGuidePoint(GPoint position);
  bool DeleteGuidePoint();
  void DecreaseGuidePoints();
  void StraightenGuide();
  // Why the guide lines cannot shape the text, as a sentence for the user; empty when they
  // can. The automatic and fixed-size states count as usable: the next build places them.
  std::string GuideLinesProblem() const;

  // The one rescaling of the effect to a new picture size, for the image size dialog, the
  // picture's resize handles, the style folders and the command line. From a picture of
  // oldWidth x oldHeight to one of newWidth x newHeight:
  //  - maximizeText: the box of the text and its shadow (TextBounds, ShadowBounds of the last
  //    render) is stretched to fill the new picture less a margin of 1 pixel, or 1 +
  //    FrameBGSize with a frame; the effect sizes are then scaled whatever was passed;
  //  - else minimizeImage: the picture shrinks to that box plus the margin, the lines move
  //    with it, and the new size is ignored; the effect sizes stay;
  //  - else every guide point is scaled by the new to the old size in each direction.
  // scaleEffectSizes scales OutlineX, OutlineY, OutlineInner, ShadowX, ShadowY, ShadowBlur
  // (unless the shadow is off), FrameBGSize and BevelAddPixel by the ratio of the widths and
  // refreshes the panels. With no box (nothing rendered) both modes scale plainly; lines in
  // the automatic state stay so and the fixed-size state scales its font size only.
  // Discards the caches, sets ImageRect to the picture's new size and returns that size.
  // Throws lwhirl::Error, changing nothing, when either size is below 1 x 1.
  gdi::Extent RescaleGuides(int oldWidth, int oldHeight, int newWidth, int newHeight, bool maximizeText,
                            bool minimizeImage, bool scaleEffectSizes);

  // --- Guide overlay, hit tests and drag ends on the picture (guide_overlay.cpp) ---

  // Draws the guide lines into the picture: mode 0 with the move handles, 1 with every point
  // marked, 2 and 3 the lines alone; in mode 3 the line `selection` (or selection - 1000, a
  // hover highlight) dashed red on yellow. A highlight equal to the last request is skipped
  // (false). Sets GuidesShown.
  bool DrawGuideOverlay(gdi::Canvas& canvas, int mode, int selection);
  std::int32_t LastOverlayRequest = -1;
  // The part of a picture the overlay of the current lines and handles can touch.
  gdi::Rect GuideOverlayBounds() const;
  // The line nearest to `cursor` along the line walk of its segments: SelectedGuide when it
  // lies closer than `tolerance` (else -1), with NearestSegment; a hit draws the highlight
  // into `canvas` when one is given.
  bool HitTestGuide(gdi::Canvas* canvas, int mode, int tolerance, GPoint cursor);
  // The guide point closer than 10 pixels: SelectedPoint of SelectedPointGuide.
  bool HitTestPoint(GPoint cursor);
  // 0..3 the corners (top first, top last, bottom last, bottom first), 4 the centre, 5 the
  // rotation handle within 10 pixels, else -1.
  int HitTestHandle(GPoint cursor) const;

  // The end of a drag of the envelope. A commit applies it and records it for undo when the
  // offset is not (0, 0); a replay takes the offset from UndoDelta and the start from the
  // data (the corner, the centre, the rotation handle), as undo does, and records nothing; a
  // preview applies without recording.
  enum class DragApply { Preview, Commit, Replay };
  struct DragEnd {
    GPoint start;
    GPoint offset;
    int corner = 0;           // scaling: the dragged corner
    bool snap = false;        // rotation: to steps of 22.5 degrees
    bool keepGuides = false;  // rotation: only the handle moves
  };
  void DragMove(const DragEnd& end, DragApply how);
  bool DragScale(const DragEnd& end, DragApply how);
  void DragCenter(const DragEnd& end, DragApply how);
  void DragRotate(const DragEnd& end, DragApply how);

  // Told when an engine operation changed parameters that the panels show (scaling changes
  // the length parameters); the main window refreshes its panels.
  struct PanelRefresher {
    virtual void RefreshPanels() = 0;

   protected:
    ~PanelRefresher() = default;
  };
  PanelRefresher* Panels = nullptr;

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

  // True when the guide lines form an upright rectangle and nothing changes the letters'
  // outline: the text is then drawn undeformed.
  bool IsUndeformed() const;
  // Renders the effect into the canvas's picture: the outline-only preview (draft quality) or
  // the full pipeline with its caches, the export pass and the background-point frames.
  bool Render(gdi::Canvas& canvas, bool outlineOnly);
  // After a change of the text's shape: the path (or the measuring), the deformation, the
  // caches discarded, then a render. False when the path or the deformation failed.
  bool RecalcAndRender(gdi::Canvas& canvas, bool outlineOnly);
  // The export pass writes here; empty means the temporary folder's "whirl.png" or "whirl.tif".
  std::string ExportFileName;
  // Set by the main window while the bevel page is the active one: lighting edits reuse the
  // previous picture and shadow.
  bool BevelPageActive = false;
  // What the last render saw, so a change forces the mask or the shadow to be rebuilt.
  bool LastBevelOn = false;
  std::array<bool, 11> LastSegmentFillBackground{};
  // The export point: the working image goes to the TIFF or PNG writer by ExportAlpha.
  void ExportWorkingImage(const gdi::Bitmap& work);

  // --- Text composite (composite.cpp) ---
  // The letters with fill, bevel lighting, opacity and erosion into the working image (24-bit,
  // the size of the mask the distance map came from); then the smoothing, or in the coverage
  // export pass the edge marks in DistanceMap.
  void CompositeText(gdi::Bitmap& image);
  // True when CompositeText gives every letter pixel of the text box a colour that does not
  // depend on what lay there (no erosion, no opacity, no zone filled with the background).
  bool LettersCoverTheirPixels() const;
};

// Undo kind 13 keeps a whole set of guide lines in a file. The engine knows no file format,
// so the document layer lends it its partial effect file through these two calls; until it
// does, kind 13 records nothing.
struct GuideSetFile {
  void (*Save)(TVuzuDO& engine, const std::string& fileName) = nullptr;
  void (*Load)(TVuzuDO& engine, const std::string& fileName) = nullptr;
};
void SetGuideSetFile(GuideSetFile file);

// The undo file of the guide lines, "~lw_undo.tmp" in the temporary folder.
std::string GuideUndoFileName();

}  // namespace lwhirl
