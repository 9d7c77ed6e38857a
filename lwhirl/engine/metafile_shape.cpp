// The metafile shape: an imported metafile drawn instead of the text, stretched into the
// box of the guide lines, for the outline-only preview and for the text mask.
#include <algorithm>

#include "codecs/metafile_player.h"
#include "engine/vuzu_do.h"

namespace lwhirl {

namespace {

constexpr gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);
constexpr gdi::ColorRef kBlack = gdi::Rgb(0, 0, 0);

bool BoxEmpty(const gdi::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Guide points lie within +-kMaxPosition (the readers refuse others), so the box's width and
// height fit 32 bits.
gdi::Rect TVuzuDO::MetafileBox() const {
  // The empty box holds until the first point: seeding the sides with 10000 and 0 would pull
  // the box to x or y 0 (or 10000) when every point lies beyond it.
  gdi::Rect box{10000, 10000, 0, 0};
  bool first = true;
  for (const std::vector<GPoint>& guide : GuidePoints) {
    for (const GPoint& p : guide) {
      if (first) box = {p.x, p.y, p.x, p.y};
      first = false;
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
  }
  return box;
}

void TVuzuDO::DrawMetafilePreview(gdi::Canvas& canvas) {
  gdi::Bitmap& image = canvas.Target();
  canvas.FillRect({0, 0, image.Width(), image.Height()}, gdi::Brush::Solid(kWhite));
  const gdi::Rect box = MetafileBox();
  if (BoxEmpty(box)) return;
  codecs::Metafile::Load(WmfFileName).Play(canvas, box);
}

void TVuzuDO::DrawMetafileMask(gdi::Canvas& mask) {
  gdi::Bitmap& target = mask.Target();
  target.Fill(kBlack);
  const gdi::Rect box = MetafileBox();
  if (BoxEmpty(box)) return;
  const codecs::Metafile metafile = codecs::Metafile::Load(WmfFileName);
  // Only the part of the box inside the mask is drawn, so a box far larger than the image
  // (guide points dragged far out) costs no more than the image itself.
  const gdi::Rect visible{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, target.Width()),
                          std::min(box.bottom, target.Height())};
  if (BoxEmpty(visible)) return;
  gdi::Bitmap picture(visible.Width(), visible.Height());
  gdi::Canvas canvas(picture);
  metafile.Play(canvas, {box.left - visible.left, box.top - visible.top, box.right - visible.left,
                         box.bottom - visible.top});
  const bool anyColour = WmfMode == 1;
  // A palette mask takes white's entry, looked up once.
  const bool indexed = target.Format() == gdi::PixelFormat::Indexed8;
  const int white = indexed ? target.NearestIndex(kWhite) : 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const gdi::ColorRef c = picture.GetPixel(x, y);
      const bool shape = anyColour ? c != kWhite : c == kBlack;
      if (!shape) continue;
      if (indexed)
        target.SetIndex(visible.left + x, visible.top + y, white);
      else
        target.SetPixel(visible.left + x, visible.top + y, kWhite);
    }
  }
}

}  // namespace lwhirl
