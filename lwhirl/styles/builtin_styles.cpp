#include "styles/builtin_styles.h"

#include <cstdio>

#include "styles/list_pictures.h"
#include "styles/presets.h"
#include "tools/host.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace {

// A style's random parts (random jags, point frames) use a seed of its own, so a click gives
// the picture its preview shows.
std::int32_t StyleSeed(int position) { return 0x5717E000 + position; }

TColor Complement(TColor c) { return gdi::Rgb(255 - gdi::RValue(c), 255 - gdi::GValue(c), 255 - gdi::BValue(c)); }

// The colour that best stands for a surface: its first gradient colour or its texture's
// top-left pixel.
TColor RepresentativeColor(const TSurface& s) {
  if (s.Kind == 1) return s.VerlaufColors[0];
  if (s.Kind == 0 && !s.Texture.Empty()) return s.Texture.GetPixel(0, 0);
  return s.Color;
}

void ResetForStyle(TVuzuDO& e) {
  e.GuidesShown = 0;
  e.Imprint.ImprintOn = 0;
  e.HorizontalSpace = e.VerticalSpace = 0;
  e.HochTief = e.HochTiefSeed = 0;
  e.Kipp = e.KippSeed = 0;
  e.LogFont.SetFaceName("Arial");
  e.LogFont.lfCharSet = 0;
  e.LogFont.lfPitchAndFamily = 34;
  e.LogFont.lfWeight = 1000;
  e.LogFont.lfItalic = 0;
  e.LogFont.lfUnderline = 0;
  e.TextFormat = 2065;
  for (TBevelSegment& r : e.Bevel.BevelSegments) r.SegmentTransparency = 0;
  e.OutlineInner = 0;
}

void StyleWhirl(StyleSession& session) {
  TVuzuDO& e = session.Engine();
  e.Print = TPrintLayout{};
  e.TextSurface.Color = RepresentativeColor(e.TextSurface);
  e.BGSurface.Color = RepresentativeColor(e.BGSurface);
  if (e.TextSurface.Color == e.BGSurface.Color) e.TextSurface.Color = Complement(e.TextSurface.Color);
  SetStyleBasics(session, "Whirl", static_cast<int>(e.TextSurface.Color), static_cast<int>(e.BGSurface.Color), Keep,
                 Keep, 0, 0, 0, 0, 0);
}

void RunRecipe(StyleSession& session, const StyleRecipe& r, double styleScale) {
  TVuzuDO& e = session.Engine();
  auto u = [styleScale](int n) { return Round(n * styleScale); };
  SetStyleBasics(session, r.text, r.textColor, r.bgColor, r.textTexture, r.bgTexture, 0, 0, 0, 0, 0);
  if (r.guides) {
    const GuideRecipe& g = *r.guides;
    SetGuideParameter(e, GuideTop, g.top.xs, g.top.ys);
    SetGuideParameter(e, GuideBottom, g.bottom.xs, g.bottom.ys);
    if (g.right) SetGuideParameter(e, GuideRight, g.right->xs, g.right->ys);
    if (g.left) SetGuideParameter(e, GuideLeft, g.left->xs, g.left->ys);
    e.JoinGuides(GuideTop);
    e.JoinGuides(GuideBottom);
  }
  if (r.bevel) {
    SetBevelSegments(e, r.bevel->segments);
    e.Bevel.BevelHeight = r.bevel->height;
    e.Bevel.BevelSize = r.bevel->size;
    e.Bevel.BevelAddPixel = u(r.bevel->addPixel);
    e.Bevel.BevelAngle = r.bevel->angle;
    e.BevelDirty = 1;
  }
  for (const GradientRecipe& g : r.gradients) SetGradient(e, g.surface, g.style, g.repeat, g.angle, g.colors);
  if (r.shadow) {
    TShadowGroup& s = e.Shadow;
    s.ShadowBlur = u(r.shadow->blur);
    s.ShadowIntensity = Real48(r.shadow->intensity);
    s.ShadowX = u(r.shadow->x);
    s.ShadowY = u(r.shadow->y);
    s.ShadowAngle = r.shadow->angle;
    s.ShadowSize = r.shadow->size;
    s.ShadowColor = r.shadow->color;
  }
  if (r.outline) {
    e.Outline.OutlineStyle = static_cast<std::uint8_t>(r.outline->style);
    e.Outline.OutlinePoints = r.outline->points;
    e.Outline.OutlineX = u(r.outline->x);
    e.Outline.OutlineY = u(r.outline->y);
  }
  if (r.frame) {
    TFrameGroup& f = e.Frame;
    f.FrameStyle = static_cast<std::uint8_t>(r.frame->style);
    f.FrameIsFrame = static_cast<std::uint8_t>(r.frame->isFrame);
    f.FrameBGSize = u(r.frame->size);
    f.FrameBGPoints = r.frame->points;
    f.FrameHeight = r.frame->height;
    f.FrameBGColor = r.frame->color;
  }
  if (r.imprint) {
    e.Imprint.ImprintOn = 1;
    LoadListTexture(session.Content.Imprints, e.ImprintBitmap, e.Imprint.ImprintName, r.imprint->position);
    if (r.imprint->invert) InvertImprint(e);
  }
  if (r.font) {
    e.LogFont.SetFaceName(r.font->face);
    e.LogFont.lfCharSet = r.font->charSet;
    e.LogFont.lfPitchAndFamily = r.font->pitchAndFamily;
    if (r.font->weight) e.LogFont.lfWeight = *r.font->weight;
    e.LogFont.lfItalic = r.font->italic ? 1 : 0;
  }
  if (r.spacing) {
    e.HorizontalSpace = r.spacing->horizontal;
    e.VerticalSpace = r.spacing->vertical;
    e.HochTief = r.spacing->hochTief;
    e.HochTiefSeed = static_cast<std::int32_t>(r.spacing->hochTiefSeed);
    e.Kipp = r.spacing->kipp;
    e.KippSeed = static_cast<std::int32_t>(r.spacing->kippSeed);
  }
}

}  // namespace

std::string StyleItemString(int position) {
  char name[32] = "";
  if (position == 0)
    std::snprintf(name, sizeof name, "DEFORM_01");
  else if (position == 4 || (position >= 11 && position < StyleCount))
    std::snprintf(name, sizeof name, "Style_%.3d", position + 1);
  else if (position > 0 && position < 11)
    std::snprintf(name, sizeof name, "Style_ENG_%.2d", position + 1);
  return name;
}

void SetStyleBasics(StyleSession& session, const std::string& text, int textColor, int bgColor, int textTexture,
                    int bgTexture, int guidePreset, int outlinePreset, int bevelPreset, int shadowPreset,
                    int framePreset) {
  TVuzuDO& e = session.Engine();
  if (!session.Boxes.MemoModified && e.WmfMode == 0) e.Text = text;
  if (textColor != Keep) {
    e.TextSurface.Kind = 2;
    e.TextSurface.Color = static_cast<TColor>(textColor);
  }
  if (bgColor != Keep) {
    e.BGSurface.Kind = 2;
    e.BGSurface.Color = static_cast<TColor>(bgColor);
  }
  if (textTexture != Keep) {
    e.TextSurface.Kind = 0;
    LoadListTexture(session.Content.Textures, e.TextSurface.Texture, e.TextSurface.TextureName, textTexture);
  }
  if (bgTexture != Keep) {
    e.BGSurface.Kind = 0;
    LoadListTexture(session.Content.Textures, e.BGSurface.Texture, e.BGSurface.TextureName, bgTexture);
  }
  const KeyState keys = CurrentHost().Keys();
  if (guidePreset != NoPreset) ApplyGuidePreset(session, guidePreset, keys.shift || keys.control);
  if (outlinePreset != NoPreset) ApplyOutlinePreset(session, outlinePreset);
  if (bevelPreset != NoPreset) ApplyBevelPreset(session, bevelPreset);
  if (shadowPreset != NoPreset) ApplyShadowPreset(session, shadowPreset);
  if (framePreset != NoPreset) ApplyFramePreset(session, framePreset);
}

void ApplyStyle(StyleSession& session, int position) {
  if (position < 0 || position >= StyleCount) return;
  TVuzuDO& e = session.Engine();
  const double styleScale = e.ImageHeight() / 10000.0;
  PinTick pin(session, StyleSeed(position));
  ResetForStyle(e);
  if (position == 0)
    StyleWhirl(session);
  else
    RunRecipe(session, StyleRecipes()[position], styleScale);
  session.Boxes.ShowEngine(e);
}

}  // namespace lwhirl::styles
