// Painting a surface onto the effect image through the canvas.
#include "engine/vuzu_do.h"
#include "tools/utils.h"

namespace lwhirl {

void TVuzuDO::PaintSurface(int index, gdi::Canvas& canvas) {
  const TSurface& s = Surface(index);
  const int W = canvas.Target().Width(), H = canvas.Target().Height();
  switch (s.Kind) {
    case 2:
      canvas.FillRect({-1, -1, W + 2, H + 2}, gdi::Brush::Solid(s.Color));
      break;
    case 0:
      // A texture that could not be loaded leaves the plain colour, never the last picture.
      if (!s.Texture.Empty())
        canvas.TileBlt(s.Texture, W / s.Texture.Width(), H / s.Texture.Height());
      else
        canvas.FillRect({-1, -1, W + 2, H + 2}, gdi::Brush::Solid(s.Color));
      break;
    case 3:
      canvas.FillRect({-1, -1, W + 2, H + 2}, gdi::Brush::Hatched(s.HatchStyle, s.HatchColor));
      break;
    case 1: {
      // The letters' box is the text bounds, whose rows count from the bottom as the painter's
      // buffer rows do; the top-to-bottom style paints in screen rows and so takes it mirrored.
      gdi::Rect box{0, 0, W, H};
      bool flip = false;
      if (index == 1) {
        box = {TextBounds.MinX, TextBounds.MinY, TextBounds.MaxX, TextBounds.MaxY};
        bool paintsTopToBottom =
            s.VerlaufStyle == 1 || (s.VerlaufStyle == 5 && s.VerlaufAngle > 88 && s.VerlaufAngle <= 91);
        flip = paintsTopToBottom;
      }
      PaintGradient(canvas, s.VerlaufColors, s.VerlaufCount, s.VerlaufAngle, s.VerlaufRepeat, W, H, box,
                    s.VerlaufStyle, flip);
      break;
    }
    default:
      break;
  }
}

}  // namespace lwhirl
