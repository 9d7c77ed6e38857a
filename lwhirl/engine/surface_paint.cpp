// Painting a surface onto the effect image through the canvas.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/vuzu_do.h"
#include "tools/parallel.h"
#include "tools/utils.h"

namespace lwhirl {

void TVuzuDO::PaintSurface(int index, gdi::Canvas& canvas) {
  const TSurface& s = Surface(index);
  const int W = canvas.Target().Width(), H = canvas.Target().Height();
  switch (s.Kind) {
    case 2:
      if (index == 0 && W > 0 && H > 0 && !canvas.HasClip() && canvas.Target().Format() == gdi::PixelFormat::Bgr24) {
        // The whole picture in one colour, as the fill through the canvas would give it, in
        // bands of rows on the pool.
        gdi::Bitmap& picture = canvas.Target();
        const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(gdi::BValue(s.Color)),
                                     static_cast<std::uint8_t>(gdi::GValue(s.Color)),
                                     static_cast<std::uint8_t>(gdi::RValue(s.Color))};
        ParallelFor(H, LineGrain(W), [&](std::ptrdiff_t b, std::ptrdiff_t e) {
          // One pixel, then the row doubled by copies.
          const std::size_t total = 3 * static_cast<std::size_t>(W);
          for (std::ptrdiff_t y = b; y < e; ++y) {
            std::uint8_t* row = picture.Row(static_cast<int>(y));
            std::memcpy(row, bgr, 3);
            for (std::size_t done = 3; done < total; done *= 2)
              std::memcpy(row + done, row, std::min(done, total - done));
          }
        });
        break;
      }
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
