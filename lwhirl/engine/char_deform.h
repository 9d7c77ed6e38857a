#pragma once
// Editing the two character-deformation curves, which share the text block's width and
// height among nine bands: the curve pictures, the hit test of their points, the rubber band
// of a point drag, and the preview of the text filling its box.
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"

namespace lwhirl {

enum CharDeformCurve : int { CurveHorizontal = 0, CurveVertical = 1 };

// A curve picture shows the square -505..505 of the curves (y upward) over its whole size.
// Mouse positions map by thousandths of the picture, curve points back the same way.
GPoint CurveFromPixel(GPoint pixel, int width, int height);
GPoint CurveToPixel(GPoint point, int width, int height);

// The preview: the effect's text in its font, stretched to fill the picture, black on white.
void DrawCharDeformPreview(const TVuzuDO& engine, gdi::Bitmap& preview);

class CharDeformEditor {
 public:
  explicit CharDeformEditor(TVuzuDO& engine) : engine_(engine) {}

  // Both curve pictures white with the curve and its green point marks.
  void DrawCurves(gdi::Bitmap& horizontal, gdi::Bitmap& vertical) const;
  // The point of the picture's curve nearest to the pixel and closer than 50 units.
  int HitTest(int curve, GPoint pixel, int width, int height) const;

  // A press on a point starts its drag, drawing the rubber band into the picture; false
  // elsewhere. Moves inside the picture move the band; the release stores the point.
  bool Press(int curve, GPoint pixel, gdi::Bitmap& picture);
  void Move(GPoint pixel, gdi::Bitmap& picture);
  // True when a point was stored: the caller draws the curves again and renders the effect.
  bool Release(GPoint pixel, gdi::Bitmap& picture);
  bool Dragging() const { return selected_ >= 0; }
  int Operation() const { return operation_; }
  int Selected() const { return selected_; }

 private:
  std::vector<GPoint>& Curve(int curve) { return curve == CurveHorizontal ? engine_.CharDeformH : engine_.CharDeformV; }
  const std::vector<GPoint>& Curve(int curve) const {
    return curve == CurveHorizontal ? engine_.CharDeformH : engine_.CharDeformV;
  }
  void DrawBand(gdi::Bitmap& picture) const;

  TVuzuDO& engine_;
  int operation_ = CurveHorizontal;
  int selected_ = -1;
  GPoint previous_, point_, next_;  // the band's pixels
};

}  // namespace lwhirl
