#include "whirllib/gen/previews.h"

#include <algorithm>

#include "base/error.h"
#include "gdi/canvas.h"
#include "styles/builtin_styles.h"
#include "styles/list_layout.h"
#include "styles/style_builders.h"

namespace lwhirl::whirllib::gen {

namespace {

using gdi::Rgb;
using styles::PresetList;

// Drawn this much larger and filtered down: smooth edges and thin lines at list size.
constexpr int kOversample = 4;
constexpr gdi::ColorRef kWhite = Rgb(255, 255, 255);
// White where it must show: the lists take pure white for their ground.
constexpr gdi::ColorRef kShownWhite = Rgb(254, 254, 254);
// Random parts of presets and styles (jags, point frames) draw from this seed, so a build
// gives the same pictures every time.
constexpr std::int32_t kPreviewTick = 0x5EED1234;

styles::PreviewLayout LayoutOf(const PreviewItem& item) {
  return item.style ? styles::StyleListLayout : styles::PresetListLayout(item.list);
}

// A preview that cannot be rendered stops the build rather than ship a blank picture.
gdi::Bitmap Render(TVuzuDO& e, const PreviewItem& item) {
  e.SmoothFont = 1;
  gdi::Bitmap picture(e.ImageWidth(), e.ImageHeight());
  gdi::Canvas canvas(picture);
  if (!e.RecalcAndRender(canvas, false)) throw Error("The preview " + item.name + " cannot be rendered");
  return picture;
}

// The mean of each kOversample x kOversample block, so a block of pure white stays pure white.
gdi::Bitmap Reduce(const gdi::Bitmap& big, int width, int height) {
  gdi::Bitmap small(width, height);
  constexpr int n = kOversample * kOversample;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = small.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < kOversample; ++j) {
        const int by = std::min(y * kOversample + j, big.Height() - 1);
        const std::uint8_t* in = big.ScanLine(by);
        for (int i = 0; i < kOversample; ++i) {
          const int bx = std::min(x * kOversample + i, big.Width() - 1);
          for (int c = 0; c < 3; ++c) sum[c] += in[3 * bx + c];
        }
      }
      for (int c = 0; c < 3; ++c) out[3 * x + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return small;
}

void ReplaceColor(gdi::Bitmap& b, gdi::ColorRef from, gdi::ColorRef to) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.GetPixel(x, y) == from) b.SetPixel(x, y, to);
}

// A fresh engine of the rendering size with a session on the lists' content, its seeds of
// the clock pinned.
struct Scene {
  Scene(const styles::PreviewLayout& l, const styles::StyleContent& content)
      : engine({0, 0, l.previewWidth * kOversample, l.previewHeight * kOversample}), session(engine, content),
        pin(session, kPreviewTick) {
    session.Boxes.Memo = engine.Text;
  }
  TVuzuDO engine;
  styles::StyleSession session;
  styles::PinTick pin;
};

gdi::Bitmap DrawStyle(const PreviewItem& item, const styles::StyleContent& content) {
  const styles::PreviewLayout l = styles::StyleListLayout;
  Scene scene(l, content);
  styles::ApplyStyle(scene.session, item.position);
  gdi::Bitmap small = Reduce(Render(scene.engine, item), l.previewWidth, l.previewHeight);
  ReplaceColor(small, kWhite, kShownWhite);
  return small;
}

// Straight top and bottom lines round a box, in percent of the inner area.
void SetBox(TVuzuDO& e, int left, int top, int right, int bottom) {
  const int xs[] = {left, right}, tops[] = {top, top}, bottoms[] = {bottom, bottom};
  styles::SetGuideParameter(e, GuideTop, xs, tops);
  styles::SetGuideParameter(e, GuideBottom, xs, bottoms);
  e.JoinGuides(GuideTop);
  e.JoinGuides(GuideBottom);
}

// The sample each preset list shows its presets on, before the preset: text, font and fill.
void SetUpSample(TVuzuDO& e, styles::StyleSession& session, PresetList list, int position) {
  // The first guide preset is the automatic state, whose picture the style list also shows
  // for the default style: the default effect.
  const bool whirl = list == PresetList::Guide && position == 0;
  e.SetText(whirl ? "Whirl"
            : list == PresetList::Outline ? "A"
            : list == PresetList::Shadow ? "S"
            : list == PresetList::Guide ? "Abc"
                                        : "Ab");
  session.Boxes.Memo = e.Text;
  e.TextSurface.Kind = 2;
  switch (list) {
    case PresetList::Bevel:
      e.TextSurface.Color = Rgb(120, 150, 200);
      break;
    case PresetList::Frame: {
      session.Boxes.FrameSize = "36";
      session.Boxes.FrameSecond = "10";
      session.Boxes.FrameColor = Rgb(0, 128, 128);
      // The text keeps to the middle, where no frame reaches.
      SetBox(e, 18, 28, 82, 72);
      break;
    }
    case PresetList::Guide:
      // The flips turn a plain box, so the text shows mirrored or upside down.
      if (position >= 30) SetBox(e, 0, 0, 100, 100);
      break;
    default:
      break;
  }
}

// The guide lines the deformation presets bend the text between, thin and light.
void DrawGuides(const TVuzuDO& e, gdi::Bitmap& picture) {
  gdi::Canvas canvas(picture);
  canvas.SelectPen(gdi::Pen::Solid(Rgb(255, 150, 110), kOversample));
  for (int g : {GuideTop, GuideBottom}) {
    const std::vector<gdi::Point> points(e.GuidePoints[g].begin(), e.GuidePoints[g].end());
    canvas.Polyline(points);
  }
}

// One render of a preset on its sample with the background in `ground`.
gdi::Bitmap DrawPresetOn(const PreviewItem& item, const styles::StyleContent& content, gdi::ColorRef ground) {
  const styles::PreviewLayout l = LayoutOf(item);
  Scene scene(l, content);
  TVuzuDO& e = scene.engine;
  SetUpSample(e, scene.session, item.list, item.position);
  e.BGSurface.Kind = 2;
  e.BGSurface.Color = ground;
  styles::ApplyPreset(scene.session, item.list, item.position);
  // The automatic lines are placed by the render and belong to no preset's shape.
  const bool guidesShown = item.list == PresetList::Guide && !e.GuidesAutomatic();
  gdi::Bitmap big = Render(e, item);
  if (guidesShown) DrawGuides(e, big);
  return Reduce(big, l.previewWidth, l.previewHeight);
}

// The ground the list paints behind a preset.
gdi::ColorRef GroundOf(const PreviewItem& item) {
  return item.list == PresetList::Bevel && item.position >= styles::FirstDarkBevelPreset ? styles::DarkBevelGround
                                                                                         : kWhite;
}

// Rendered on the list's ground and on another colour: what changes with the ground and
// equals it is ground, shown pure white; what keeps its colour is the preset's own, with its
// white kept visible.
gdi::Bitmap DrawPreset(const PreviewItem& item, const styles::StyleContent& content) {
  const gdi::ColorRef ground = GroundOf(item);
  const gdi::ColorRef other = ground ^ 0x808080;
  gdi::Bitmap onGround = DrawPresetOn(item, content, ground);
  const gdi::Bitmap onOther = DrawPresetOn(item, content, other);
  for (int y = 0; y < onGround.Height(); ++y)
    for (int x = 0; x < onGround.Width(); ++x) {
      const gdi::ColorRef c = onGround.GetPixel(x, y);
      if (c == onOther.GetPixel(x, y)) {
        if (c == kWhite) onGround.SetPixel(x, y, kShownWhite);
      } else if (c == ground) {
        onGround.SetPixel(x, y, kWhite);
      }
    }
  return onGround;
}

}  // namespace

std::vector<PreviewItem> PreviewItems() {
  std::vector<PreviewItem> items;
  for (int p = 1; p < styles::StyleCount; ++p) items.push_back({styles::StyleItemString(p), true, PresetList::Guide, p});
  for (PresetList list : {PresetList::Guide, PresetList::Outline, PresetList::Bevel, PresetList::Shadow, PresetList::Frame})
    for (int k = 0; k < styles::PresetCount(list); ++k) items.push_back({styles::PresetItemName(list, k), false, list, k});
  return items;
}

gdi::Bitmap DrawPreview(const PreviewItem& item, const styles::StyleContent& content) {
  return item.style ? DrawStyle(item, content) : DrawPreset(item, content);
}

}  // namespace lwhirl::whirllib::gen
