// The render pipeline: the stages in their fixed order, the caches between them, the fast
// path for plain fills, the export point and the outline-only preview.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"
#include "engine/stage_dump.h"
#include "engine/vuzu_do.h"
#include "gdi/bitmap_ops.h"
#include "tools/parallel.h"
#include "tools/temp_folder.h"

namespace lwhirl {

namespace {

const gdi::ColorRef kBlack = gdi::Rgb(0, 0, 0);
const gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);

// The 8-bit text mask all black, as a fill through its canvas would make it, in bands of rows
// on the pool.
void ClearMask(gdi::Bitmap& mask) {
  const auto black = static_cast<std::uint8_t>(mask.NearestIndex(kBlack));
  const std::size_t width = static_cast<std::size_t>(std::max(mask.Width(), 0));
  ParallelFor(mask.Height(), LineGrain(mask.Width()), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
    for (std::ptrdiff_t y = b; y < e; ++y) std::memset(mask.Row(static_cast<int>(y)), black, width);
  });
}

// Records a path into the canvas, so that its fill, stroke and clip calls apply to it.
void RecordPath(gdi::Canvas& canvas, const gdi::Path& path) {
  canvas.BeginPath();
  canvas.AppendToPath(path);
  canvas.EndPath();
}

}  // namespace

bool TVuzuDO::IsUndeformed() const {
  for (const auto& g : GuidePoints)
    if (g.size() != 2) return false;
  const auto& top = GuidePoints[GuideTop];
  const auto& bottom = GuidePoints[GuideBottom];
  return WmfMode == 0 && top[0].y == top[1].y && bottom[0].y == bottom[1].y && top[0].x == bottom[0].x &&
         top[1].x == bottom[1].x && Outline.OutlineStyle == 0 && Outline.OutlinePoints == 100 &&
         Outline.OutlineX == 0 && Outline.OutlineY == 0 && OutlineInner == 0 && top[1].x >= top[0].x &&
         bottom[0].y >= top[0].y;
}

bool TVuzuDO::RecalcAndRender(gdi::Canvas& canvas, bool outlineOnly) {
  // A metafile shape has no outline path to bend: it is drawn into the guide lines' box.
  bool built = IsUndeformed()  ? BuildTextPath(canvas, true)
               : WmfMode != 0 ? BuildTextPath(canvas, false)
                              : BuildTextPath(canvas, false) && DeformPath();
  if (!built) return false;
  DiscardCaches();
  Render(canvas, outlineOnly);
  Modified = 1;
  return true;
}

bool TVuzuDO::Render(gdi::Canvas& canvas, bool outlineOnly) {
  gdi::Bitmap& picture = canvas.Target();
  const int width = picture.Width(), height = picture.Height();
  const gdi::Rect whole{0, 0, width, height};

  if (outlineOnly) {
    if (WmfMode != 0) {
      DrawMetafilePreview(canvas);
    } else if (IsUndeformed()) {
      canvas.FillRect(whole, gdi::Brush::Solid(kWhite));
      DrawDraftText(canvas);
    } else {
      gdi::Path path = BuildEffectPath();
      canvas.SaveDC();
      canvas.SelectBrush(gdi::StockBrush(gdi::LTGRAY_BRUSH));
      canvas.SelectPen(gdi::StockPen(gdi::BLACK_PEN));
      canvas.FillRect(whole, gdi::Brush::Solid(kWhite));
      RecordPath(canvas, path);
      canvas.StrokeAndFillPath();
      canvas.RestoreDC(-1);
    }
    return true;
  }

  // Transparency, the contour gradient, erosion and metafile shapes read the distance map.
  if (Bevel.BevelSegments[0].SegmentTransparency > 0 || (TextSurface.Kind == 1 && TextSurface.VerlaufStyle == 6) ||
      OutlineInner != 0 || WmfMode != 0)
    EnsureBevel();

  const bool undeformed = IsUndeformed();
  const bool newMask = DistanceMap.empty() || BevelOn() != LastBevelOn;
  const bool imageFrame = Frame.FrameStyle != 0 && Frame.FrameIsFrame != 0;
  bool everySegmentTransparent = Bevel.BevelSegmentCount > 0;
  for (int i = 1; i <= std::min<int>(Bevel.BevelSegmentCount, 10); ++i)
    everySegmentTransparent = everySegmentTransparent && Bevel.BevelSegments[i].SegmentTransparency > 0;
  // While only the lighting is edited the composite overwrites every letter pixel, so the
  // previous picture serves as background.
  const bool reusePicture = !newMask && !BevelDirty && BevelPageActive && !imageFrame && !everySegmentTransparent;
  if (!reusePicture) PaintSurface(0, canvas);

  // An export pass needs the working image, which the fast path never makes.
  const bool fastPath = Shadow.ShadowBlur < 0 && !BevelOn() && SmoothFont == 0 && !undeformed &&
                        Imprint.ImprintOn == 0 && WmfMode == 0 && !imageFrame && ExportAlpha == 0;
  if (fastPath) {
    gdi::Path path = BuildEffectPath();
    canvas.SaveDC();
    RecordPath(canvas, path);
    canvas.SetPolyFillMode(gdi::WINDING);
    canvas.SelectClipPath(gdi::RGN_COPY);
    PaintSurface(1, canvas);
    canvas.RestoreDC(-1);
  } else {
    bool renderShadow;
    if (newMask) {
      // One byte per pixel (black 0, white 255) is all the distance map reads; the buffer stays
      // for the next render of this size.
      gdi::Bitmap& mask = Buffers.Mask;
      if (mask.Width() != width || mask.Height() != height || mask.Format() != gdi::PixelFormat::Indexed8)
        mask = gdi::Bitmap(width, height, gdi::PixelFormat::Indexed8);
      gdi::Canvas maskCanvas(mask);
      if (WmfMode != 0) {
        DrawMetafileMask(maskCanvas);
      } else if (undeformed) {
        ClearMask(mask);
        maskCanvas.SetTextColor(kWhite);
        maskCanvas.SetBkColor(kBlack);
        maskCanvas.SetBkMode(gdi::TRANSPARENT);
        DrawDraftText(maskCanvas);
      } else {
        gdi::Path path = BuildEffectPath();
        RecordPath(maskCanvas, path);
        maskCanvas.SetPolyFillMode(gdi::WINDING);
        ClearMask(mask);
        maskCanvas.SelectBrush(gdi::StockBrush(gdi::WHITE_BRUSH));
        maskCanvas.FillPath();
      }
      if (Imprint.ImprintOn != 0 && !ImprintBitmap.Empty()) gdi::ImprintAnd(mask, ImprintBitmap);
      DumpStage("1-mask", mask);
      BuildDistanceMap(mask);
      DumpStageMap("2-distance-map", DistanceMap, width, height);
      DumpStageMap("3-normal-map", NormalMap, width, height);
      DiscardShadowMask();
      BevelDirty = 1;
      renderShadow = Shadow.ShadowBlur >= 0;
    } else {
      renderShadow = Shadow.ShadowBlur >= 0 && (!BevelPageActive || BevelDirty);
    }
    if (BevelDirty) BuildProfileTable();

    // The stages work on the picture itself; only a picture of another format is converted.
    gdi::Bitmap converted;
    if (picture.Format() != gdi::PixelFormat::Bgr24) converted = picture.Converted(gdi::PixelFormat::Bgr24);
    gdi::Bitmap& work = converted.Empty() ? picture : converted;
    // A hard shadow right under letters of its own plain colour hides their composite.
    const bool shadowHidesLetters = Shadow.ShadowBlur != -1 && Shadow.ShadowX == 0 && Shadow.ShadowY == 0 &&
                                    Shadow.ShadowAngle == 0 && Shadow.ShadowSize == 100 &&
                                    Shadow.ShadowColor == TextSurface.Color && TextSurface.Kind == 2;
    if (renderShadow) {
      for (int i = 1; i <= std::min<int>(Bevel.BevelSegmentCount, 10); ++i) {
        bool background = Bevel.BevelSegments[i].SegmentFill == 1;
        if (background != LastSegmentFillBackground[i]) DiscardShadowMask();
        LastSegmentFillBackground[i] = background;
      }
      if (ShadowMask.empty()) BuildShadowMask(work);
      // Under letters that the composite overwrites whatever lies there, no one sees the shadow.
      CompositeShadow(work, !shadowHidesLetters && !imageFrame && LettersCoverTheirPixels());
    }
    if (imageFrame) DrawFrame(work);
    if (!shadowHidesLetters) CompositeText(work);
    DumpStage("4-composite", work);
    if (ExportAlpha != 0) ExportWorkingImage(work);
    if (&work != &picture) picture = std::move(work);
  }
  if (Frame.FrameStyle != 0 && Frame.FrameIsFrame == 0) DrawBackgroundPoints(canvas, width, height);
  LastBevelOn = BevelOn();
  return true;
}

void TVuzuDO::ExportWorkingImage(const gdi::Bitmap& work) {
  if (ExportAlpha == 1) {
    codecs::WriteTiff(ExportFileName.empty() ? TempFolder() + "whirl.tif" : ExportFileName, work);
    return;
  }
  const std::string file = ExportFileName.empty() ? TempFolder() + "whirl.png" : ExportFileName;
  codecs::PngEffectMasks masks;
  masks.DistanceMap = DistanceMap;
  masks.ShadowMask = ShadowMask;
  masks.Stride = work.Width();
  masks.ShadowColor = Shadow.ShadowColor;
  masks.ShadowIntensity = Shadow.ShadowIntensity.ToDouble();
  codecs::WritePng(file, work, ExportAlpha, TransparentColor, &masks);
}

}  // namespace lwhirl
