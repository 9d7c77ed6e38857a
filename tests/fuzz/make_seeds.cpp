// Writes the seed inputs of the fuzz corpora with our own writers: documents with every
// feature on, the five partial files, pictures of every kind our encoders make, metafiles,
// installer containers, version resources and flash-screen configurations. Run it as
//   build/tests/fuzz/fuzz_make_seeds tests/fuzz/corpus
// and commit what changed. It also writes "fault-*" inputs made to hit each fault found so far;
// inputs a fuzzer found are added by hand beside them and never written by this program.
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../upak/broken_containers.h"
#include "../upak/test_support.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "codecs/metafile_writer.h"
#include "codecs/png_codec.h"
#include "codecs/tiff_codec.h"
#include "container.h"
#include "engine/parameters.h"
#include "engine/vuzu_do.h"
#include "files/document.h"
#include "wizard_config.h"

namespace fs = std::filesystem;
using namespace lwhirl;
using codecs::Bytes;

namespace {

// The corpus folder from the command line. main sets it before the first Put, which makes one
// subfolder per corpus below it.
fs::path root;

// Opening truncates, so a second run replaces a seed of the same name and leaves other files in
// the folder alone.
void Put(const std::string& corpus, const std::string& name, const void* data, std::size_t size) {
  fs::create_directories(root / corpus);
  std::ofstream out(root / corpus / name, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
void Put(const std::string& corpus, const std::string& name, const Bytes& bytes) {
  Put(corpus, name, bytes.data(), bytes.size());
}
void Put(const std::string& corpus, const std::string& name, const std::string& bytes) {
  Put(corpus, name, bytes.data(), bytes.size());
}
Bytes ReadBytes(const fs::path& path) {
  Bytes bytes;
  codecs::LoadFileBytes(path.string(), bytes);
  return bytes;
}

// A fixed pattern with no randomness, so the seeds come out the same at every run. The channels
// wrap at 256: at x = 7 red is 259 % 256 = 3. Only column 0 has red 0 in the small sizes used
// here, which the colour key in Pictures relies on.
gdi::Bitmap Picture(int w, int h) {
  gdi::Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, gdi::Rgb(x * 37 % 256, y * 23 % 256, (x * y) % 256));
  return b;
}

// The outline of a ring, in the path types the metafile writer takes.
void RingOutline(std::vector<gdi::Point>& points, std::vector<std::uint8_t>& types) {
  // Two closed figures: seven points make two cubic curves that return to (10, 50), then three
  // points make a triangle inside them. Points and types run in parallel, ten of each, and curve
  // points must come in threes after the starting point.
  points = {{10, 50}, {10, 20}, {90, 20}, {90, 50}, {90, 80}, {10, 80}, {10, 50}, {30, 50}, {70, 50}, {50, 60}};
  types = {gdi::PT_MOVETO, gdi::PT_BEZIERTO, gdi::PT_BEZIERTO, gdi::PT_BEZIERTO, gdi::PT_BEZIERTO, gdi::PT_BEZIERTO,
           gdi::PT_BEZIERTO | gdi::PT_CLOSEFIGURE, gdi::PT_MOVETO, gdi::PT_LINETO, gdi::PT_LINETO | gdi::PT_CLOSEFIGURE};
}

// An effect with every stored group away from its defaults and every section present.
void EveryFeature(TVuzuDO& e, const fs::path& scratch) {
  // The line break gives two lines, so that the vertical spacing has something to act on.
  e.Text = "Whirl\r\nAway";
  e.TextFormat = gdi::DT_NOPREFIX | gdi::DT_WORDBREAK | gdi::DT_RIGHT;
  e.HochTief = 10;
  e.HochTiefSeed = 99;
  e.Kipp = 20;
  e.KippSeed = 7;
  e.HorizontalSpace = 5;
  e.VerticalSpace = -5;
  e.LogFont.lfItalic = 1;
  e.BGSurface.Kind = 0;
  e.BGSurface.Texture = Picture(16, 16);
  // The background carries only a bitmap, the text surface a bitmap and a file name. The JPEG is
  // really written, so the name leads to a readable file while the documents are being saved.
  const fs::path jpeg = scratch / "texture.jpg";
  codecs::WriteJpeg(jpeg.string(), Picture(16, 16), 70);
  e.TextSurface.Kind = 0;
  e.TextSurface.TextureName = jpeg.string();
  e.TextSurface.Texture = Picture(16, 16);
  e.Shadow.ShadowBlur = 4;
  e.Shadow.ShadowX = 3;
  e.Shadow.ShadowY = -2;
  e.Shadow.ShadowAngle = 30;
  e.Shadow.ShadowSize = 150;
  TBevelGroup& b = e.Bevel;
  b.BevelSegments[0].SegmentShape = 1;
  // The count leaves out entry 0: three segments fill entries 1 to 3. Their fifth values rise 300,
  // 700, 1000; the fault documents below break that order.
  b.BevelSegmentCount = 3;
  b.BevelSegments[1] = {0, 3, {}, 0, 300, 800, 0, {}};
  b.BevelSegments[2] = {2, 2, {}, 0x0000FF, 700, 200, 40, {}};
  b.BevelSegments[3] = {1, 1, {}, 0, 1000, 0, 0, {}};
  b.BevelAddPixel = 3;
  e.Outline.OutlineStyle = 3;
  e.Outline.OutlinePoints = 8;
  e.Outline.OutlineX = 4;
  e.Outline.OutlineY = 3;
  e.Outline.OutlineSeed = 5;
  e.OutlineInner = 3;
  e.Frame.FrameStyle = 19;
  e.Frame.FrameBGSize = 8;
  e.Frame.FrameHeight = 40;
  e.Imprint.ImprintOn = 1;
  // Reduced to one bit per pixel before it is stored, unlike the textures above.
  e.ImprintBitmap = Picture(8, 8).Converted(gdi::PixelFormat::Mono1);
  // Top and bottom run left to right, the sides run downwards, and neighbours share their corners:
  // top ends and right begins at (90, 12), bottom and right both end at (92, 58). Keep the corners
  // equal when moving a point.
  e.GuidePoints[GuideTop] = {{5, 12}, {30, 4}, {60, 2}, {90, 12}};
  e.GuidePoints[GuideRight] = {{90, 12}, {92, 58}};
  e.GuidePoints[GuideBottom] = {{4, 60}, {50, 50}, {92, 58}};
  e.GuidePoints[GuideLeft] = {{5, 12}, {4, 60}};
  e.CharDeformH[3].y = 120;
  e.CharDeformV[6].x = -80;
}

void Documents(const fs::path& scratch) {
  const gdi::Bitmap preview = Picture(40, 30);
  // SaveEffectDocument takes a file name, so a document goes through the scratch folder and its
  // bytes are then copied into the corpus with the prefix "seed-".
  auto document = [&](const std::string& name, TVuzuDO& e) {
    const fs::path file = scratch / name;
    SaveEffectDocument(e, file.string(), preview);
    Put("document", "seed-" + name, ReadBytes(file));
  };
  {
    TVuzuDO e({0, 0, 96, 64});
    document("default.lwh", e);
  }
  // Lives outside a block of its own because the partial files below are cut from the same engine.
  TVuzuDO every({0, 0, 96, 64});
  EveryFeature(every, scratch);
  document("every-feature.lwh", every);
  for (int kind = PartialDeform; kind <= PartialOutline; ++kind) {
    const fs::path file = scratch / "partial";
    SavePartialEffectFile(every, file.string(), kind);
    Bytes bytes = ReadBytes(file);
    // The kind goes in front as one byte, so a single corpus can hold all the kinds: the first
    // byte names the kind and the rest is the file as SavePartialEffectFile wrote it.
    bytes.insert(bytes.begin(), static_cast<std::uint8_t>(kind));
    Put("partial_effect", "seed-kind" + std::to_string(kind), bytes);
  }
  {
    TVuzuDO e({0, 0, 96, 64});
    // Kind 1 on both surfaces uses the Verlauf fields, where the document before had Kind 0 and
    // textures.
    e.TextSurface.Kind = 1;
    e.TextSurface.VerlaufStyle = 6;
    e.TextSurface.VerlaufCount = 4;
    e.BGSurface.Kind = 1;
    e.BGSurface.VerlaufStyle = 5;
    e.BGSurface.VerlaufAngle = 30;
    e.BGSurface.VerlaufRepeat = 2;
    e.Frame.FrameStyle = 15;
    e.Frame.FrameIsFrame = 0;
    e.Outline.OutlineStyle = 2;
    e.Outline.OutlinePoints = 100;
    e.Outline.OutlineX = 5;
    document("gradients.lwh", e);
  }
  {
    // The metafile shape: the ring drawn into the guide box.
    std::vector<gdi::Point> points;
    std::vector<std::uint8_t> types;
    RingOutline(points, types);
    TVuzuDO e({0, 0, 96, 64});
    e.WmfMode = 1;
    // The name is passed without an extension, so the path to store is the one WriteMetafile
    // returns, not the one passed in.
    e.WmfFileName = codecs::WriteMetafile(points, types, 100, 100, (scratch / "ring").string(), codecs::MetafileKind::Enhanced);
    e.TextWidth = 100;
    e.TextHeight = 100;
    // A plain rectangle from (8, 8) to (88, 56), which leaves a border of 8 pixels in the 96 x 64
    // image.
    e.GuidePoints[GuideTop] = {{8, 8}, {88, 8}};
    e.GuidePoints[GuideRight] = {{88, 8}, {88, 56}};
    e.GuidePoints[GuideBottom] = {{8, 56}, {88, 56}};
    e.GuidePoints[GuideLeft] = {{8, 8}, {8, 56}};
    document("metafile-shape.lwh", e);
  }
}

void Pictures() {
  // A width of 19 leaves BMP rows that need padding to four bytes at 1, 8, 16 and 24 bits: at 24
  // bits 57 bytes become 60. Only 32 bits needs none. Nor does 19 x 11 fill whole 8 x 8 JPEG
  // blocks, while the 40 x 24 picture below does.
  const gdi::Bitmap picture = Picture(19, 11);
  for (int bits : {1, 8, 16, 24, 32})
    Put("bmp", "seed-" + std::to_string(bits) + ".bmp",
        codecs::EncodeBmp(bits == 1 ? picture.Converted(gdi::PixelFormat::Mono1) : picture, bits));
  Put("png", "seed-opaque.png", codecs::EncodePng(picture, codecs::kPngOpaque));
  // The key is the colour of exactly one pixel, (0, 1): red 0, green 23, blue 0. Changing the
  // formula in Picture would leave the key matching nothing.
  Put("png", "seed-colour.png", codecs::EncodePng(picture, codecs::kPngTransparentColor, gdi::Rgb(0, 23, 0)));
  // One byte per pixel in both masks, so their size must follow the picture's.
  std::vector<std::uint8_t> text(19 * 11), shadow(19 * 11);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The first test that holds wins: index 35 gives 253 although 5 divides it too, 15 gives 254,
    // 9 gives 100 and 1 gives 0. The mask so mixes the values 253 and 254 with a middle value and
    // zero.
    text[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 253 : i % 5 == 0 ? 254 : i % 3 == 0 ? 100 : 0);
    // The cast keeps the low eight bits: index 20 gives 260, stored as 4.
    shadow[i] = static_cast<std::uint8_t>(i * 13);
  }
  codecs::PngEffectMasks masks;
  masks.DistanceMap = text;
  masks.ShadowMask = shadow;
  Put("png", "seed-effect-alpha.png", codecs::EncodePng(picture, codecs::kPngEffectAlpha, 0, &masks));
  Put("jpeg", "seed-q80.jpg", codecs::EncodeJpeg(picture, 80));
  Put("jpeg", "seed-q5.jpg", codecs::EncodeJpeg(Picture(40, 24), 5));
  Put("tiff", "seed-rgb.tif", codecs::EncodeTiff(picture));
  // We write no GIF; the smallest one of two colours stands in.
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255, 0x2C, 0, 0, 0, 0, 2,
                     0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0, 0x3B};
  Put("gif", "seed-two-colours.gif", gif);
}

void Metafiles(const fs::path& scratch) {
  std::vector<gdi::Point> points;
  std::vector<std::uint8_t> types;
  RingOutline(points, types);
  // Read back from the returned path, since the name passed here has no extension; the Windows one
  // below is named in full.
  const std::string emf = codecs::WriteMetafile(points, types, 100, 100, (scratch / "ring").string(), codecs::MetafileKind::Enhanced);
  Put("metafile", "seed-ring.emf", ReadBytes(emf));
  RingOutline(points, types);
  const std::string wmf = codecs::WriteMetafile(points, types, 100, 100, (scratch / "ring.wmf").string(), codecs::MetafileKind::Windows);
  Put("metafile", "seed-ring.wmf", ReadBytes(wmf));
}

void Installer() {
  const std::string stub(upak::kMarker, upak::kMarkerSize);  // the stub's own copy of the marker
  const std::string header = upak::SerialiseHeader(upak::DefaultTexts());
  std::string package(3000, '\0');
  // Repeats the twelve characters of the literal; the index stays below 12, so its closing zero is
  // not taken.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>("MSI package "[i % 12]);
  std::string good = stub + header;
  // The number of blocks, which must match what follows: 2000 bytes and the remaining 1000, built
  // once with the flag true and once with false. A zero byte closes the container.
  upak::AppendU32(good, 2);
  good += upak_test::BlockOf(package.substr(0, 2000), true) + upak_test::BlockOf(package.substr(2000), false);
  good += '\0';
  Put("upak_container", "seed-good", good);
  // Counts only the containers that are written, so the names have no gaps; adding or reordering
  // entries in the list renames the seeds after them.
  int n = 0;
  for (const upak_test::BrokenContainer& broken : upak_test::BrokenContainers())
    if (broken.Tail.size() < 8192) Put("upak_container", "seed-broken-" + std::to_string(n++), stub + broken.Tail);

  Put("pe_version", "seed-version", upak_test::MakeVersionPe(std::pair{5, 1}));
  Put("pe_version", "seed-version-wide", upak_test::MakeVersionPe(std::pair{4, 5}, true));
  Put("pe_version", "seed-no-version", upak_test::MakeVersionPe(std::nullopt));
}

void FlashScreen() {
  glimmerwiz::WizardChoices choices = glimmerwiz::DefaultChoices(QStringLiteral("MEDIUM"));
  // Writes nothing when no configuration could be built from the choices.
  if (auto text = glimmerwiz::BuildConfiguration(choices)) Put("deck_config", "seed-default.ini", text->toStdString());
}

// ---------------------------------------------------------------- inputs that found faults

// An enhanced metafile of `records` (type, body) over a 100 x 100 picture.
Bytes Emf(const std::vector<std::pair<std::uint32_t, Bytes>>& records) {
  // A record is its type, its whole size including these eight bytes, and its body. Nothing is
  // padded here, so callers must hand in bodies whose length is a multiple of four, as the format
  // asks.
  Bytes body;
  for (const auto& [type, data] : records) {
    codecs::PutU32(body, type);
    codecs::PutU32(body, static_cast<std::uint32_t>(8 + data.size()));
    body.insert(body.end(), data.begin(), data.end());
  }
  Bytes out;
  codecs::PutU32(out, 1);
  codecs::PutU32(out, 108);
  for (std::uint32_t v : {0u, 0u, 99u, 99u, 0u, 0u, 2645u, 2645u}) codecs::PutU32(out, v);
  codecs::PutU32(out, 0x464D4520);
  codecs::PutU32(out, 0x10000);
  // The sums cover the 108-byte header and the 20-byte end record as well. One record with a body
  // of 116 bytes gives 108 + 124 + 20 = 252 bytes and a count of 3.
  codecs::PutU32(out, static_cast<std::uint32_t>(108 + body.size() + 20));
  codecs::PutU32(out, static_cast<std::uint32_t>(records.size() + 2));
  codecs::PutU16(out, 0);
  codecs::PutU16(out, 0);
  for (std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u, 0u, 0u, 0u, 508000u, 285750u}) codecs::PutU32(out, v);
  out.insert(out.end(), body.begin(), body.end());
  // The end record, whose last field repeats its size of 20.
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) codecs::PutU32(out, v);
  return out;
}
// Takes 64 bits so that negative numbers and values above INT_MAX both pass; the cast wraps, and
// -1 becomes 0xFFFFFFFF.
void PutI32(Bytes& b, std::int64_t v) { codecs::PutU32(b, static_cast<std::uint32_t>(v)); }

void Faults(const fs::path& scratch) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const gdi::Bitmap preview = Picture(20, 15);
  // Like the helper in Documents, but starts from a default engine and applies one change, so that
  // a document differs from the defaults only in what it is about.
  auto document = [&](const std::string& name, auto change) {
    TVuzuDO e({0, 0, 96, 64});
    change(e);
    const fs::path file = scratch / name;
    SaveEffectDocument(e, file.string(), preview);
    Put("document", "fault-" + name, ReadBytes(file));
  };
  // Stored values far beyond their ranges, each of which once overflowed or exhausted memory.
  document("outline-far.lwh", [](TVuzuDO& e) {
    e.Outline = {2, {}, 1, 2000000000, 2000000000, 1, {}};
  });
  document("spacing.lwh", [](TVuzuDO& e) {
    e.Text = "Two\r\nlines";
    e.HorizontalSpace = kMin;
    e.VerticalSpace = kMin;
  });
  document("jump.lwh", [](TVuzuDO& e) { e.HochTief = kMax; });
  document("gradient-count.lwh", [](TVuzuDO& e) {
    e.TextSurface.Kind = 1;
    e.TextSurface.VerlaufStyle = 6;
    e.TextSurface.VerlaufCount = kMin;
  });
  document("bevel.lwh", [](TVuzuDO& e) {
    e.Bevel.BevelSegments[0].SegmentShape = 1;
    e.Bevel.BevelSegmentCount = 2;
    e.Bevel.BevelSegments[1] = {0, 2, {}, 0, kMin, kMax, 0, {}};
    e.Bevel.BevelSegments[2] = {0, 1, {}, 0, 1000, kMin, 0, {}};
    e.Bevel.BevelHeight = kMax;
  });
  document("guide-points.lwh", [&](TVuzuDO& e) {
    std::vector<gdi::Point> points;
    std::vector<std::uint8_t> types;
    RingOutline(points, types);
    e.WmfMode = 2;
    e.WmfFileName = codecs::WriteMetafile(points, types, 100, 100, (scratch / "ring").string(), codecs::MetafileKind::Enhanced);
    // The distance from kMin to kMax is 4294967295, which no signed 32-bit integer holds. The side
    // lines keep what the engine gave them.
    e.GuidePoints[GuideTop] = {{kMin, kMin}, {kMax, kMin}};
    e.GuidePoints[GuideBottom] = {{kMin, kMax}, {kMax, kMax}};
  });
  // The same faults at the ends of the ranges, which load and render in bounded time.
  document("outline-widest.lwh", [](TVuzuDO& e) {
    e.Text = std::string(40, 'W');
    e.Outline = {2, {}, 1, kMaxLength, kMaxLength, 1, {}};
  });
  document("spacing-ends.lwh", [](TVuzuDO& e) {
    e.Text = "Two\r\nlines";
    e.HorizontalSpace = -100;
    e.VerticalSpace = 100;
    e.HochTief = 100;
    e.Kipp = 90;
  });
  document("old-profile.lwh", [](TVuzuDO& e) {
    // The fifth values go 0, 1100, 1 and so do not rise from entry to entry, and the middle one
    // lies beyond the 1000 at which the profile in EveryFeature ends.
    e.Bevel.BevelSegments[0] = {0, 1, {}, 0, 0, 1000, 0, {}};
    e.Bevel.BevelSegmentCount = 2;
    e.Bevel.BevelSegments[1] = {0, 3, {}, 0, 1100, 0, 0, {}};
    e.Bevel.BevelSegments[2] = {0, 2, {}, 0, 1, 1000, 0, {}};
    e.Bevel.BevelHeight = 1000;
    e.Bevel.BevelSize = 1000;
  });
  document("guides-far.lwh", [](TVuzuDO& e) {
    // The four lines meet at shared corners, as in EveryFeature, so the box is 2 * kMaxPosition
    // wide and high.
    e.GuidePoints[GuideTop] = {{-kMaxPosition, -kMaxPosition}, {kMaxPosition, -kMaxPosition}};
    e.GuidePoints[GuideRight] = {{kMaxPosition, -kMaxPosition}, {kMaxPosition, kMaxPosition}};
    e.GuidePoints[GuideBottom] = {{-kMaxPosition, kMaxPosition}, {kMaxPosition, kMaxPosition}};
    e.GuidePoints[GuideLeft] = {{-kMaxPosition, -kMaxPosition}, {-kMaxPosition, kMaxPosition}};
  });

  // A stretched DIB whose source height is INT_MIN.
  Bytes dib;
  // A 40-byte header for one pixel of 24 bits, then its row padded to four bytes.
  for (std::uint32_t v : {40u, 1u, 1u}) codecs::PutU32(dib, v);
  codecs::PutU16(dib, 1);
  codecs::PutU16(dib, 24);
  for (int i = 0; i < 6; ++i) codecs::PutU32(dib, 0);
  for (int v : {0, 0, 255, 0}) dib.push_back(static_cast<std::uint8_t>(v));
  Bytes stretch;
  for (std::int64_t v : {0, 0, 99, 99, 0, 0, 0, 0, 1}) PutI32(stretch, v);
  PutI32(stretch, kMin);
  // The first four numbers are offsets from the start of the record and lengths: the header lies
  // at 80, after 8 bytes of record head and 18 fields of 4, and the pixels at 80 + 40 = 120.
  // Adding a field in front would shift both.
  for (std::int64_t v : {80, 40, 120, 4, 0, 0x00CC0020, 100, 100}) PutI32(stretch, v);
  stretch.insert(stretch.end(), dib.begin(), dib.end());
  Put("metafile", "fault-dib-source-height.emf", Emf({{81, stretch}}));
  // A polygon whose edges all cross (every point on the far side from the last).
  Bytes polygon;
  constexpr int kPoints = 4000;
  for (std::int64_t v : {0, 0, 99, 99, kPoints}) PutI32(polygon, v);
  std::uint32_t seed = 1;
  for (int i = 0; i < kPoints; ++i) {
    // Unsigned arithmetic wraps by definition and the start is fixed, so the file is the same at
    // every run. The top seven bits give heights from 0 to 127, some of them outside the bounds of
    // 99.
    seed = seed * 1664525u + 1013904223u;
    PutI32(polygon, i % 2 ? 0 : 99);
    PutI32(polygon, seed >> 25);
  }
  Put("metafile", "fault-crossing-polygon.emf", Emf({{3, polygon}}));

  // A JPEG whose header claims 8192 x 8192 pixels its few hundred bytes cannot hold.
  Bytes lying = codecs::EncodeJpeg(Picture(16, 16), 80);
  for (std::size_t i = 0; i + 8 < lying.size(); ++i)
    if (lying[i] == 0xFF && lying[i + 1] == 0xC0) {
      // After the two marker bytes come two of length and one of precision, so the height stands
      // at 5 and 6 and the width at 7 and 8, high byte first: 0x2000 is 8192. Only the first such
      // marker is changed.
      lying[i + 5] = lying[i + 7] = 0x20;
      lying[i + 6] = lying[i + 8] = 0x00;
      break;
    }
  Put("jpeg", "fault-lying-size.jpg", lying);

  // TIFF: a chain of directories sharing one strip, and directories that overlap.
  Bytes chain = codecs::EncodeTiff(Picture(64, 64));
  const std::uint32_t first = chain[4] | chain[5] << 8 | chain[6] << 16 | static_cast<std::uint32_t>(chain[7]) << 24;
  // Two bytes of count and 15 entries of 12 bytes, without the link that follows. The 15 must
  // equal the number of entries EncodeTiff writes, or the link would be patched in the wrong
  // place.
  const Bytes directory(chain.begin() + first, chain.begin() + first + 2 + 15 * 12);
  std::size_t link = first + directory.size();
  // Each turn points the last link at the end of the file, appends a copy there and closes it with
  // a zero link, so the chain is well ended at every step. The 199 copies and the original make
  // 200 directories; the offsets inside a copy are unchanged and lead to the same strip.
  for (int i = 1; i < 200; ++i) {
    codecs::PatchU32(chain, link, static_cast<std::uint32_t>(chain.size()));
    chain.insert(chain.end(), directory.begin(), directory.end());
    link = chain.size();
    codecs::PutU32(chain, 0);
  }
  Put("tiff", "fault-directory-chain.tif", chain);
  constexpr std::uint32_t kDirectories = 4000, kEntries = 1400;
  // Room for the file header, the last directory in full and eight spare bytes: that directory
  // starts at 16004 and ends, link included, at 32810 of 32818.
  Bytes overlapping(8 + 2 + 12 * kEntries + 4 * kDirectories + 8, 0);
  overlapping[0] = overlapping[1] = 'I';
  overlapping[2] = 42;
  codecs::PatchU32(overlapping, 4, 8);
  for (std::uint32_t i = 0; i < kDirectories; ++i) {
    // A directory starts four bytes after the one before, though it is 16806 bytes long. The
    // writes still do not collide: the counts end at 16005 and the first link stands at 16810.
    const std::uint32_t at = 8 + 4 * i;
    overlapping[at] = kEntries & 0xFF;
    overlapping[at + 1] = kEntries >> 8;
    codecs::PatchU32(overlapping, at + 2 + 12 * kEntries, i + 1 < kDirectories ? at + 4 : 0);
  }
  Put("tiff", "fault-overlapping-directories.tif", overlapping);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
    return 2;
  }
  root = argv[1];
  // A fixed folder, so that the paths stored in the documents are the same at every run.
  const fs::path scratch = fs::temp_directory_path() / "lwhirl-fuzz-seeds";
  // Clears what an interrupted run may have left, so that old files cannot mix with new ones. The
  // writers below need the folder to exist and root to be set.
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  Documents(scratch);
  Pictures();
  Metafiles(scratch);
  Installer();
  FlashScreen();
  Faults(scratch);
  fs::remove_all(scratch);
  return 0;
}
