/*
 * Builds metafiles byte by byte, plays them into small bitmaps and probes single pixels. The two
 * builder classes collect records in call order and add headers, sizes and the end record in their
 * Finish methods; Play then parses the bytes and draws them onto a fresh bitmap. Further tests
 * play files from WriteMetafile, feed damaged and oversized data to the player, and check how
 * TVuzuDO places a metafile in the box of its guide points. Objects must be created before they
 * are selected, and their handles or slots must match in both records.
 */
#include "codecs/metafile_player.h"
#include "ring_path.h"

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/error.h"
#include "codecs/byte_io.h"
#include "codecs/metafile_writer.h"
#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "gdi/path.h"

using namespace lwhirl;
using codecs::MetafileKind;
using codecs::WriteMetafile;
using codecs::Bytes;
using codecs::Metafile;
namespace fs = std::filesystem;

namespace {

constexpr gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);
constexpr gdi::ColorRef kBlack = gdi::Rgb(0, 0, 0);
constexpr gdi::ColorRef kRed = gdi::Rgb(255, 0, 0);

void PutI32(Bytes& b, std::int32_t v) { codecs::PutU32(b, static_cast<std::uint32_t>(v)); }
// Keeps the low 16 bits, so -30 is stored as FFE2 and a value up to 65535 also survives.
void PutI16(Bytes& b, int v) { codecs::PutU16(b, static_cast<std::uint16_t>(v)); }

// The record builder takes integers, so a float travels as its bit pattern: 1.0 becomes 3F800000.
// Copying the bytes avoids reading a float through an integer pointer, which C++ does not define.
std::uint32_t FloatBits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Enhanced metafile records written by hand: 32-bit words after type and size.
class Emf {
 public:
  // The size counts the 8 bytes of type and size as well, so a rectangle with four words is 24
  // bytes long. The 64-bit words let one list hold both 0x80000000 and -1; the cast keeps their
  // low 32 bits. Returning the object allows chains, and playback follows the order of the calls.
  Emf& Rec(std::uint32_t type, std::initializer_list<std::int64_t> words) {
    codecs::PutU32(records_, type);
    codecs::PutU32(records_, static_cast<std::uint32_t>(8 + 4 * words.size()));
    for (std::int64_t w : words) codecs::PutU32(records_, static_cast<std::uint32_t>(w));
    ++count_;
    return *this;
  }
  // For bodies that mix 16-bit, 32-bit and byte fields. Nothing is padded here, so the caller has
  // to bring the body to a multiple of four bytes.
  Emf& Raw(std::uint32_t type, const Bytes& body) {
    codecs::PutU32(records_, type);
    codecs::PutU32(records_, static_cast<std::uint32_t>(8 + body.size()));
    records_.insert(records_.end(), body.begin(), body.end());
    ++count_;
    return *this;
  }
  // Stock objects are selected by their number with the high bit set.
  Emf& Stock(std::uint32_t id) { return Rec(37, {0x80000000u | id}); }
  // Without this a closed shape also gets a black outline from the default pen, as the red
  // rectangle test shows.
  Emf& NullPen() { return Stock(8); }
  // Creates the brush and selects it at once. The handle goes into the select record without the
  // high bit, which is what tells it from a stock object.
  Emf& Brush(std::uint32_t handle, gdi::ColorRef color) {
    Rec(39, {handle, 0, color, 0});
    return Rec(37, {handle});
  }
  // A picture of width x height reference pixels at 96 per inch (1920 x 1080, 508000 x 285750 um).
  Bytes Finish(int width, int height) const {
    Bytes out;
    codecs::PutU32(out, 1);
    codecs::PutU32(out, 108);
    for (int v : {0, 0, width - 1, height - 1}) PutI32(out, v);
    for (int v : {0, 0, width * 2540 / 96, height * 2540 / 96}) PutI32(out, v);
    codecs::PutU32(out, 0x464D4520);
    codecs::PutU32(out, 0x10000);
    // The total covers the 108-byte header, the records and the 20-byte end record. The count in
    // the next field likewise adds two, for the header and the end record.
    codecs::PutU32(out, static_cast<std::uint32_t>(108 + records_.size() + 20));
    codecs::PutU32(out, count_ + 2);
    codecs::PutU16(out, 8);
    codecs::PutU16(out, 0);
    for (int v : {0, 0, 0, 1920, 1080, 508, 286, 0, 0, 0, 508000, 285750}) PutI32(out, v);
    out.insert(out.end(), records_.begin(), records_.end());
    for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) codecs::PutU32(out, v);
    return out;
  }

 private:
  Bytes records_;
  std::uint32_t count_ = 0;
};

// Windows metafile records: 16-bit parameter words after size and function.
class Wmf {
 public:
  // Sizes count 16-bit words and include two for the size and one for the function, so four
  // parameters give 7. Most fixed parameters are stored last to first: a window extent is written
  // height, width.
  Wmf& Rec(std::uint16_t function, std::initializer_list<int> words) {
    codecs::PutU32(records_, static_cast<std::uint32_t>(3 + words.size()));
    codecs::PutU16(records_, function);
    for (int w : words) PutI16(records_, w);
    return *this;
  }
  Wmf& Brush(gdi::ColorRef color) {  // solid; takes the next object slot
    // The colour is split into its low and high 16 bits. Unlike the brush of the enhanced builder
    // this only creates the object; a record 0x012D with the slot number has to select it. After a
    // pen in slot 0 the brush is in slot 1.
    return Rec(0x02FC, {0, static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16), 0});
  }
  Wmf& NullPen() { return Rec(0x02FA, {5, 0, 0, 0, 0}); }
  // The size is halved to words, so an odd byte would be written but not counted and every later
  // record would be read from the wrong place.
  Wmf& Raw(std::uint16_t function, const Bytes& params) {  // params of an even length
    codecs::PutU32(records_, static_cast<std::uint32_t>(3 + params.size() / 2));
    codecs::PutU16(records_, function);
    records_.insert(records_.end(), params.begin(), params.end());
    return *this;
  }
  Bytes Finish() const {
    Bytes out;
    codecs::PutU16(out, 1);
    codecs::PutU16(out, 9);
    codecs::PutU16(out, 0x0300);
    // The file size is in words: 18 header bytes plus 6 for the end record make 12 for an empty
    // picture.
    codecs::PutU32(out, static_cast<std::uint32_t>((18 + records_.size() + 6) / 2));
    codecs::PutU16(out, 4);
    codecs::PutU32(out, 64);
    codecs::PutU16(out, 0);
    out.insert(out.end(), records_.begin(), records_.end());
    for (int v : {3, 0, 0}) codecs::PutU16(out, v);
    return out;
  }
  Bytes FinishPlaceable(int left, int top, int right, int bottom, int inch) const {
    Bytes out;
    codecs::PutU32(out, 0x9AC6CDD7);
    codecs::PutU16(out, 0);
    for (int v : {left, top, right, bottom, inch}) PutI16(out, v);
    codecs::PutU32(out, 0);
    // The checksum is the exclusive or of the ten little-endian words before it, so it can only be
    // taken once all 20 bytes are in place. The ordinary metafile, with its own header, follows
    // after these 22 bytes.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2) sum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
    codecs::PutU16(out, sum);
    Bytes body = Finish();
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  Bytes records_;
};

// An all-zero target stands for the whole bitmap. Nothing is painted before playback, so the white
// probes of the tests rely on the ground of a new Bitmap.
gdi::Bitmap Play(const Bytes& bytes, int width, int height, gdi::Rect target = {}) {
  if (target == gdi::Rect{}) target = {0, 0, width, height};
  gdi::Bitmap bmp(width, height);
  gdi::Canvas canvas(bmp);
  Metafile::FromBytes(bytes).Play(canvas, target);
  return bmp;
}

// The process number keeps test programs running at the same time apart. Within one process the
// same name gives the same path, so a file must be gone before its name is used again.
std::string TempName(const std::string& name) {
  return (fs::temp_directory_path() / ("mfplay-" + std::to_string(::getpid()) + "-" + name)).string();
}

// Removes the file after reading, so a path can be read only once. A failed load is recorded with
// EXPECT because the fatal ASSERT form cannot be used in a function that returns a value.
Bytes ReadFile(const std::string& path) {
  Bytes b;
  EXPECT_TRUE(codecs::LoadFileBytes(path, b));
  fs::remove(path);
  return b;
}

// Outer square with a square hole, both counter-clockwise on screen.
constexpr int kOuter[] = {0, 0, 0, 40, 40, 40, 40, 0};
constexpr int kInner[] = {10, 10, 10, 30, 30, 30, 30, 10};

// Because both squares run the same way round, a point in the hole has winding number 2 but lies
// behind two edges. Mode 1 counts edges and leaves it open, since two is even; mode 2 fills it,
// since the winding number is not zero.
Bytes EmfHolePolygon(int fillMode) {
  Emf e;
  e.NullPen().Stock(4).Rec(19, {fillMode});
  Bytes body;
  for (int v : {0, 0, 40, 40}) PutI32(body, v);  // bounds
  // Two polygons with eight points in all, then the length of each. The points follow as 16-bit
  // pairs, 32 bytes, which keeps the record aligned.
  codecs::PutU32(body, 2);
  codecs::PutU32(body, 8);
  codecs::PutU32(body, 4);
  codecs::PutU32(body, 4);
  for (int v : kOuter) PutI16(body, v);
  for (int v : kInner) PutI16(body, v);
  e.Raw(91, body);  // polypolygon, 16-bit points
  return e.Finish(40, 40);
}

Bytes WmfHolePolygon(int fillMode) {
  Wmf w;
  // The window of 40 x 40 maps one unit to one pixel when played at that size. The pen lands in
  // slot 0 and the brush in slot 1, and each is selected right after its creation.
  w.Rec(0x020B, {0, 0}).Rec(0x020C, {40, 40}).NullPen().Rec(0x012D, {0}).Brush(kBlack).Rec(0x012D, {1});
  w.Rec(0x0106, {fillMode});
  // Polygon count, the length of each polygon, then the points. There is no total here, unlike in
  // the enhanced record, and points are stored x before y although extents are not.
  w.Rec(0x0538, {2, 4, 4, kOuter[0], kOuter[1], kOuter[2], kOuter[3], kOuter[4], kOuter[5], kOuter[6], kOuter[7],
                 kInner[0], kInner[1], kInner[2], kInner[3], kInner[4], kInner[5], kInner[6], kInner[7]});
  return w.Finish();
}

// A 2 x 2 DIB, 24 bits, bottom-up: bottom row blue, white; top row red, green.
Bytes TinyDib() {
  Bytes d;
  for (std::uint32_t v : {40u, 2u, 2u}) codecs::PutU32(d, v);
  codecs::PutU16(d, 1);
  codecs::PutU16(d, 24);
  for (int i = 0; i < 6; ++i) codecs::PutU32(d, 0);
  for (int v : {255, 0, 0, 255, 255, 255, 0, 0}) d.push_back(static_cast<std::uint8_t>(v));  // blue, white, pad
  for (int v : {0, 0, 255, 0, 255, 0, 0, 0}) d.push_back(static_cast<std::uint8_t>(v));      // red, green, pad
  return d;
}

// The DIB's source rows ySrc.. ySrc + height, counted from its bottom row as the record does.
Bytes EmfStretchDib(int destW, int destH, int ySrc = 0, int height = 2) {
  Bytes dib = TinyDib();
  Bytes body;
  for (int v : {0, 0, destW, destH}) PutI32(body, v);
  for (int v : {0, 0, 0, ySrc, 2, height}) PutI32(body, v);  // dest x, y; source x, y, w, h
  codecs::PutU32(body, 80);                           // header offset, from the record start
  codecs::PutU32(body, 40);
  codecs::PutU32(body, 120);
  codecs::PutU32(body, 16);
  codecs::PutU32(body, 0);
  codecs::PutU32(body, 0x00CC0020);
  PutI32(body, destW);
  PutI32(body, destH);
  body.insert(body.end(), dib.begin(), dib.end());
  Emf e;
  e.Raw(81, body);
  return e.Finish(destW, destH);
}

// The same DIB in a Windows metafile's stretch record, over a 20 x 20 window.
Bytes WmfStretchDib(int ySrc, int height) {
  Bytes params;
  // The parameters run backwards: the two halves of the copy operation 0x00CC0020, the colour
  // usage, source height, width, y and x, then destination height, width, y and x. The DIB follows
  // directly.
  for (int v : {0x0020, 0x00CC, 0, height, 2, ySrc, 0, 20, 20, 0, 0}) PutI16(params, v);
  Bytes dib = TinyDib();
  params.insert(params.end(), dib.begin(), dib.end());
  return Wmf().Rec(0x020B, {0, 0}).Rec(0x020C, {20, 20}).Raw(0x0F43, params).Finish();
}

// The "H" of EmfTextH as a Windows metafile: a 30-pixel Arial at the baseline (5, 35).
Bytes WmfTextH() {
  Bytes font;
  // Nine words make 18 bytes and the face name fills a fixed field of 32, padded with zeros. The
  // negative height asks for a character height of 30 rather than a cell height.
  for (int v : {-30, 0, 0, 0, 400, 0, 0, 0, 0}) PutI16(font, v);
  for (char c : std::string("Arial")) font.push_back(static_cast<std::uint8_t>(c));
  font.resize(18 + 32, 0);
  Bytes text;
  // Length, text, then y before x. The single letter takes a whole word, its upper byte being the
  // pad that keeps the record even.
  for (int v : {1, int{'H'}, 35, 5}) PutI16(text, v);
  return Wmf()
      .Rec(0x020B, {0, 0})
      .Rec(0x020C, {40, 40})
      .Raw(0x02FB, font)
      .Rec(0x012D, {0})
      .Rec(0x0102, {1})
      .Rec(0x012E, {24})
      .Raw(0x0521, text)
      .Finish();
}

struct Probe {
  int x, y;
  gdi::ColorRef color;
};

// Goes through all the probes even after a mismatch, so one run shows the whole pattern of wrong
// pixels.
void ExpectPixels(const gdi::Bitmap& bmp, const std::vector<Probe>& probes, const std::string& what) {
  for (const Probe& p : probes)
    EXPECT_EQ(bmp.GetPixel(p.x, p.y), p.color) << what << " at (" << p.x << ", " << p.y << ")";
}

// An Arial "H" of 30 pixels at the baseline (5, 35), transparent background, black.
Bytes EmfTextH() {
  Bytes font;
  codecs::PutU32(font, 1);
  // The font description is 92 bytes after the handle: 20 for these values, 8 single bytes and 64
  // for a name of 16-bit characters, filled up with zeros.
  for (int v : {-30, 0, 0, 0, 400}) PutI32(font, v);
  for (int i = 0; i < 8; ++i) font.push_back(0);
  for (char16_t c : std::u16string(u"Arial")) codecs::PutU16(font, c);
  while (font.size() < 4 + 92) font.push_back(0);
  Bytes text;
  for (int v : {0, 0, 40, 40, 1}) PutI32(text, v);
  codecs::PutU32(text, FloatBits(1));
  codecs::PutU32(text, FloatBits(1));
  // The string offset counts from the record's start: 8 bytes of type and size plus 17 words
  // before the text give 76. The zero word after the letter pads the record to a multiple of four.
  for (int v : {5, 35, 1, 76, 0, 0, 0, 0, 0, 0}) PutI32(text, v);  // reference, count, string offset, options, rect, dx
  codecs::PutU16(text, 'H');
  codecs::PutU16(text, 0);
  Emf e;
  e.Raw(82, font).Rec(37, {1}).Rec(18, {1}).Rec(22, {24});
  e.Raw(84, text);
  return e.Finish(40, 40);
}

}  // namespace

// ---------------------------------------------------------------- our own writer's files

TEST(MetafilePlayer, PlaysBackTheWritersOutlinesInBothFormats) {
  std::vector<gdi::Bitmap> pictures;
  for (MetafileKind kind : {MetafileKind::Enhanced, MetafileKind::Windows}) {
    gdi::Path p = RingPath();
    // Reads the path that WriteMetafile returns, not the name handed in, which is the same for
    // both kinds.
    Bytes bytes = ReadFile(WriteMetafile(p.points, p.types, 100, 100, TempName("ring.wmf"), kind));
    Metafile m = Metafile::FromBytes(bytes);
    EXPECT_EQ(m.Format(), kind == MetafileKind::Enhanced ? codecs::MetafileFormat::Enhanced
                                                         : codecs::MetafileFormat::Windows);
    EXPECT_EQ(m.Size(), (gdi::Extent{100, 100}));
    gdi::Bitmap bmp = Play(bytes, 100, 100);
    // Strokes only: the line of the triangle is black, the inside of the ring stays white.
    for (int x = 30; x < 70; ++x) EXPECT_EQ(bmp.GetPixel(x, 50), kBlack) << x;
    ExpectPixels(bmp, {{10, 50, kBlack}, {50, 40, kWhite}, {50, 56, kWhite}, {5, 5, kWhite}}, "ring");
    // Searches down the middle column for the first black pixel. If there is none, top stays at -1
    // and the comparison below fails.
    int top = -1;  // the top of the outer curve, at y 27.5
    for (int y = 0; y < 50 && top < 0; ++y)
      if (bmp.GetPixel(50, y) == kBlack) top = y;
    EXPECT_NEAR(top, 27.5, 1);
    pictures.push_back(std::move(bmp));
  }
  // The flattened curves of the Windows metafile land within a pixel of the curves.
  int differ = 0, black = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      black += pictures[0].GetPixel(x, y) == kBlack;
      differ += pictures[0].GetPixel(x, y) != pictures[1].GetPixel(x, y);
    }
  // Guards the next check, which two nearly empty pictures could otherwise pass. The allowed
  // difference is measured against the stroke pixels, as the white ground would hide it in a share
  // of the whole picture.
  EXPECT_GT(black, 150);
  EXPECT_LT(differ, black / 4);
}

// ---------------------------------------------------------------- hand-made fixtures

TEST(MetafilePlayer, RedRectangleKeepsThePixelRulesAndStretches) {
  Emf e;
  // No pen is selected, so the default black one draws the border. Right and bottom are exclusive:
  // the shape covers columns 10 to 29 and rows 10 to 19, which the probes at 29, 19 and at 30 and
  // 20 tell apart.
  e.Brush(1, kRed).Rec(43, {10, 10, 30, 20});
  Bytes bytes = e.Finish(40, 40);
  ExpectPixels(Play(bytes, 40, 40),
               {{15, 15, kRed}, {10, 10, kBlack}, {29, 19, kBlack}, {30, 15, kWhite}, {15, 20, kWhite}, {5, 5, kWhite}},
               "1:1");
  // Into a target twice the size, offset by (10, 5): the rectangle covers 30..70 x 25..45.
  ExpectPixels(Play(bytes, 100, 100, {10, 5, 90, 85}),
               {{50, 35, kRed}, {31, 26, kRed}, {68, 43, kRed}, {75, 35, kWhite}, {50, 22, kWhite}}, "stretched");
}

TEST(MetafilePlayer, MirroredTargetsAndTheCanvasStateAfterwards) {
  Emf e;
  // Changes fill mode, background mode, text colour, saved levels and clip, so the comparison
  // after playback has something to detect in each of them.
  e.NullPen().Brush(1, kRed).Rec(19, {2}).Rec(18, {1}).Rec(24, {0xFF}).Rec(33, {}).Rec(30, {0, 0, 20, 20});
  e.Rec(43, {0, 0, 10, 10}).Rec(59, {});  // a path left open, and a save never restored
  const Bytes bytes = e.Finish(40, 40);
  // Right-to-left and bottom-to-top targets mirror the picture.
  ExpectPixels(Play(bytes, 40, 40, {40, 0, 0, 40}), {{35, 5, kRed}, {5, 5, kWhite}}, "mirrored in x");
  // With top and bottom exchanged, rows 0 to 10 of the picture land on 30 to 40.
  ExpectPixels(Play(bytes, 40, 40, {0, 40, 40, 0}), {{5, 35, kRed}, {5, 5, kWhite}}, "mirrored in y");
  gdi::Bitmap bmp(40, 40);
  gdi::Canvas canvas(bmp);
  // Settings other than the defaults, so a playback that merely reset the canvas would be noticed.
  canvas.SelectPen(gdi::Pen::Solid(gdi::Rgb(0, 0, 255), 3));
  canvas.SelectBrush(gdi::Brush::Solid(gdi::Rgb(0, 255, 0)));
  canvas.MoveTo(7, 9);
  // A copy, because the reference taken after playback shows the live state and would otherwise be
  // compared with itself.
  const gdi::CanvasState before = canvas.State();
  Metafile::FromBytes(bytes).Play(canvas, {0, 0, 40, 40});
  const gdi::CanvasState& after = canvas.State();
  EXPECT_EQ(after.pen, before.pen);
  EXPECT_EQ(after.brush, before.brush);
  EXPECT_EQ(after.polyFillMode, before.polyFillMode);
  EXPECT_EQ(after.bkMode, before.bkMode);
  EXPECT_EQ(after.textColor, before.textColor);
  EXPECT_EQ(after.position, before.position);
  EXPECT_FALSE(canvas.HasClip());
  EXPECT_FALSE(canvas.PathRecording());
  EXPECT_EQ(canvas.SaveDC(), 1);  // no save of the playback is left behind
}

TEST(MetafilePlayer, PolygonWithHoleFollowsTheFillMode) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool holeFilled;
  };
  const Case cases[] = {{"EMF alternate", EmfHolePolygon(1), false},
                        {"EMF winding", EmfHolePolygon(2), true},
                        {"WMF alternate", WmfHolePolygon(1), false},
                        {"WMF winding", WmfHolePolygon(2), true}};
  for (const Case& c : cases) {
    gdi::Bitmap bmp = Play(c.bytes, 40, 40);
    // The hole starts at 10, so (9, 20) and (11, 11) pin its edge from both sides.
    ExpectPixels(bmp, {{5, 5, kBlack}, {35, 35, kBlack}, {20, 20, c.holeFilled ? kBlack : kWhite},
                       {11, 11, c.holeFilled ? kBlack : kWhite}, {9, 20, kBlack}},
                 c.name);
  }
}

TEST(MetafilePlayer, PlaceableWindowsMetafileStretchesIntoATwoToOneBox) {
  // A circle filling a square box of 1000 units at 1000 per inch.
  Wmf w;
  w.Rec(0x0103, {8}).Rec(0x020B, {0, 0}).Rec(0x020C, {1000, 1000});
  // The ellipse's box is given as bottom, right, top, left. The pen and brush take slots 0 and 1
  // in the order of creation.
  w.NullPen().Rec(0x012D, {0}).Brush(kBlack).Rec(0x012D, {1}).Rec(0x0418, {1000, 1000, 0, 0});
  Bytes bytes = w.FinishPlaceable(0, 0, 1000, 1000, 1000);
  Metafile m = Metafile::FromBytes(bytes);
  EXPECT_EQ(m.Format(), codecs::MetafileFormat::Placeable);
  // 1000 units at 1000 per inch are one inch, 96 pixels. This natural size does not limit the
  // target, which may have other proportions.
  EXPECT_EQ(m.Size(), (gdi::Extent{96, 96}));
  // The circle becomes an ellipse of 200 x 100: at row 10 it spans x 40..160.
  ExpectPixels(Play(bytes, 200, 100),
               {{100, 50, kBlack}, {2, 50, kBlack}, {197, 50, kBlack}, {100, 1, kBlack}, {45, 10, kBlack},
                {155, 10, kBlack}, {35, 10, kWhite}, {165, 10, kWhite}, {10, 10, kWhite}, {190, 90, kWhite}},
               "ellipse");
}

TEST(MetafilePlayer, StretchedDibKeepsItsRowOrder) {
  // Bottom-up rows: the first stored row is the picture's bottom.
  const gdi::ColorRef green = gdi::Rgb(0, 255, 0), blue = gdi::Rgb(0, 0, 255);
  // Each source pixel covers 10 x 10 target pixels, so the probes sit well inside the four blocks.
  ExpectPixels(Play(EmfStretchDib(20, 20), 20, 20), {{5, 5, kRed}, {15, 5, green}, {5, 15, blue}, {15, 15, kWhite}},
               "whole");
  ExpectPixels(Play(WmfStretchDib(0, 2), 20, 20), {{5, 5, kRed}, {15, 5, green}, {5, 15, blue}, {15, 15, kWhite}},
               "whole, Windows metafile");
  // Source row 1 from the bottom is the picture's top row.
  ExpectPixels(Play(EmfStretchDib(20, 20, 1, 1), 20, 20), {{5, 2, kRed}, {15, 17, green}}, "top row");
  // One source row fills the whole height, so probes near the top and near the bottom must both
  // show that row's colours.
  ExpectPixels(Play(EmfStretchDib(20, 20, 0, 1), 20, 20), {{5, 2, blue}, {15, 17, kWhite}}, "bottom row");
  ExpectPixels(Play(WmfStretchDib(1, 1), 20, 20), {{5, 2, kRed}, {15, 17, green}}, "top row, Windows metafile");
}

// In the region case 64 is the byte length, 32 of header and two rectangles of 16 each, and mode 2
// adds them to the clip. A length of 0 with mode 5 removes the clip. Pie and chord run
// counter-clockwise from their first point to their second, so (40, 20) to (20, 0) is the upper
// right quarter.
TEST(MetafilePlayer, StateRecordsShapeTheDrawing) {
  struct Case {
    const char* name;
    Emf records;
    std::vector<Probe> probes;
  };
  const std::uint32_t two = FloatBits(2), one = FloatBits(1), zero = FloatBits(0), five = FloatBits(5);
  // Takes the builder by value and each case starts from a copy of base, so records added for one
  // case do not reach another.
  auto square = [](Emf e) { return e.Rec(43, {0, 0, 10, 10}); };
  Emf base;
  base.NullPen().Stock(4);
  // Scale 2 and shift 5 put the square's corner at 10 * 2 + 5 = 25, between the probes at 23 and
  // 26. In the second case the new scale must act before the shift already set; the other order
  // would start the square at 10 and leave (6, 6) white. The anisotropic case maps 10 units to 30
  // x 20 pixels from (2, 2), ending at 32 and 22.
  const Case cases[] = {
      {"world transform: scale 2, shift 5", square(Emf(base).Rec(35, {two, zero, zero, two, five, five})),
       {{6, 6, kBlack}, {23, 23, kBlack}, {26, 26, kWhite}, {3, 3, kWhite}}},
      {"modified world transform, applied first",
       square(Emf(base).Rec(35, {one, zero, zero, one, five, five}).Rec(36, {two, zero, zero, two, zero, zero, 2})),
       {{6, 6, kBlack}, {23, 23, kBlack}, {26, 26, kWhite}}},
      {"anisotropic window onto viewport",
       square(Emf(base).Rec(17, {8}).Rec(9, {10, 10}).Rec(11, {30, 20}).Rec(10, {0, 0}).Rec(12, {2, 2})),
       {{3, 3, kBlack}, {30, 20, kBlack}, {33, 20, kWhite}, {30, 23, kWhite}}},
      {"restore brings back the saved mapping",
       square(Emf(base).Rec(33, {}).Rec(35, {two, zero, zero, two, five, five}).Rec(34, {-1})),
       {{5, 5, kBlack}, {12, 12, kWhite}}},
      {"filled path",
       Emf(base).Rec(59, {}).Rec(27, {0, 0}).Rec(54, {30, 0}).Rec(54, {0, 30}).Rec(61, {}).Rec(60, {}).Rec(
           62, {0, 0, 30, 30}),
       {{5, 5, kBlack}, {20, 5, kBlack}, {25, 25, kWhite}}},
      {"stroked bezier path leaves the inside white",
       Emf(base).Rec(59, {}).Rec(27, {2, 20}).Rec(5, {0, 0, 0, 0, 3, 2, 2, 38, 2, 38, 20}).Rec(60, {}).Stock(7).Rec(
           64, {0, 0, 0, 0}),
       {{2, 20, kBlack}, {38, 19, kBlack}, {20, 15, kWhite}}},
      {"clip rectangle, then a region of two rectangles added",
       Emf(base).Rec(30, {2, 2, 8, 8}).Rec(43, {0, 0, 40, 40}).Rec(
           75, {64, 2, 32, 1, 2, 32, 0, 0, 40, 40, 20, 20, 30, 30, 30, 30, 40, 40}).Rec(43, {0, 0, 40, 40}),
       {{5, 5, kBlack}, {1, 1, kWhite}, {9, 9, kWhite}, {25, 25, kBlack}, {35, 35, kBlack}, {15, 15, kWhite},
        {25, 35, kWhite}}},
      {"clip reset by an empty region",
       Emf(base).Rec(30, {2, 2, 8, 8}).Rec(75, {0, 5}).Rec(43, {0, 0, 40, 40}),
       {{1, 1, kBlack}, {30, 30, kBlack}}},
      {"pie of the upper right quarter",
       Emf(base).Rec(47, {0, 0, 40, 40, 40, 20, 20, 0}),
       {{30, 10, kBlack}, {22, 18, kBlack}, {10, 10, kWhite}, {30, 30, kWhite}, {10, 30, kWhite}}},
      {"chord of the lower half",
       Emf(base).Rec(46, {0, 0, 40, 40, 0, 20, 40, 20}),
       {{20, 30, kBlack}, {5, 22, kBlack}, {20, 10, kWhite}}},
      {"ellipse with a pen of width 3",
       Emf(base).Rec(38, {1, 0, 3, 0, static_cast<std::int64_t>(kRed)}).Rec(37, {1}).Stock(0).Rec(42, {4, 4, 36, 36}),
       {{5, 20, kRed}, {20, 20, kWhite}, {1, 1, kWhite}}},
  };
  for (const Case& c : cases) ExpectPixels(Play(c.records.Finish(40, 40), 40, 40), c.probes, c.name);
}

TEST(MetafilePlayer, TextLandsAboveItsBaseline) {
  std::vector<gdi::Bitmap> pictures;
  for (const Bytes& bytes : {EmfTextH(), WmfTextH()}) {
    gdi::Bitmap bmp = Play(bytes, 40, 40);
    // Row 35 is the first one below the baseline and the letter has no part that hangs under it,
    // so the count there must be exactly zero. The minimum of 60 dark pixels rules out an empty
    // picture.
    int inked = 0, belowBaseline = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (bmp.GetPixel(x, y) == kBlack) {
          ++inked;
          belowBaseline += y >= 35;
        }
    EXPECT_GT(inked, 60);
    EXPECT_EQ(belowBaseline, 0);
    EXPECT_EQ(bmp.GetPixel(3, 20), kWhite);  // left of the reference point
    pictures.push_back(std::move(bmp));
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);  // both formats draw the same glyph
}

TEST(MetafilePlayer, SizesFromFrameBoxWindowOrBounds) {
  struct Case {
    const char* name;
    Bytes bytes;
    gdi::Extent size;
  };
  // The twips box is 2880 x 1440 units at 1440 per inch, so 2 x 1 inches or 192 x 96 pixels. The
  // bounding box case spans x 5 to 65 and y 5 to 45; the later position (20, 20) lies inside and
  // does not widen it.
  const Case cases[] = {
      {"enhanced frame", Emf().Rec(43, {0, 0, 5, 5}).Finish(96, 48), {96, 48}},
      {"placeable box in twips", Wmf().FinishPlaceable(100, 100, 2980, 1540, 1440), {192, 96}},
      {"plain window extent", Wmf().Rec(0x020B, {7, 3}).Rec(0x020C, {200, 300}).Finish(), {300, 200}},
      {"plain bounding box", Wmf().Rec(0x0324, {3, 5, 5, 65, 5, 30, 45}).Rec(0x0214, {20, 20}).Finish(), {60, 40}},
      {"plain and empty", Wmf().Finish(), {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Metafile::FromBytes(c.bytes).Size(), c.size) << c.name;
}

TEST(MetafilePlayer, ForeignDataIsRefused) {
  Bytes bmp{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  Bytes emfWithoutSignature = Emf().Finish(10, 10);
  // The signature follows type, size, bounds and frame, 8 + 16 + 16 bytes, so offset 40 is its
  // first byte.
  emfWithoutSignature[40] = 'X';
  Bytes placeableTruncated = Wmf().FinishPlaceable(0, 0, 10, 10, 96);
  // Keeps the 22-byte placeable header and 8 of the 18 bytes of the header after it.
  placeableTruncated.resize(30);
  for (const Bytes& b : {Bytes{}, Bytes{1, 0}, bmp, emfWithoutSignature, placeableTruncated})
    EXPECT_THROW(Metafile::FromBytes(b), Error);
  EXPECT_THROW(Metafile::Load(TempName("missing.emf")), Error);
}

// ---------------------------------------------------------------- hostile input

TEST(MetafilePlayer, DamagedFilesNeverCrash) {
  const std::uint32_t huge = FloatBits(1e30f), nan = 0x7FC00000;
  Emf rich;
  rich.Brush(1, kRed).Rec(43, {1, 1, 30, 30}).Rec(42, {0, 0, 40, 40}).Rec(35, {huge, 0, 0, huge, nan, 0});
  // The second polygon claims 0x7FFFFFFF points but brings only one, so the count has to be held
  // against the record's size. The records below do the same for regions and add restores to
  // levels that were never saved and an unknown type.
  rich.Rec(3, {0, 0, 9, 9, 3, 1, 1, 9, 1, 5, 9}).Rec(3, {0, 0, 0, 0, 0x7FFFFFFF, 1, 1});
  rich.Rec(9, {1, 1}).Rec(17, {8}).Rec(11, {0x7FFFFFFF, 0x7FFFFFFF}).Rec(54, {0x7FFFFFF, -0x7FFFFFF});
  rich.Rec(38, {2, 0, 0x7FFFFFFF, 0, 0}).Rec(37, {2}).Rec(4, {0, 0, 0, 0, 2, 0, 0, 40, 40});
  rich.Rec(75, {48, 5, 32, 1, 0x7FFFFFFF, 32, 0, 0, 1, 1, 0, 0, 1, 1}).Rec(75, {48, 1, 32, 1, 1, 16, 0, 0, 9, 9, 1, 1, 9, 9});
  rich.Rec(45, {0, 0, 0x7FFFFFF, 0x7FFFFFF, 1, 2, 3, 4}).Rec(47, {0, 0, 40, 40, 20, 20, 20, 20}).Rec(46, {5, 5, 5, 9, 1, 1, 1, 1});
  rich.Rec(34, {-100}).Rec(34, {7}).Rec(8, {0, 0, 0, 0, 0xFFFFFFF, 4, 5}).Rec(999, {1, 2, 3});
  Bytes emfDib = EmfStretchDib(16, 16);
  Bytes wmfPoly = WmfHolePolygon(2);
  Wmf wmf;
  // The 16-bit counterpart: counts of 0x7FFF with almost nothing behind them, and boxes with
  // reversed corners at both ends of the 16-bit range.
  wmf.Rec(0x0324, {0x7FFF, 1, 2}).Rec(0x0538, {0x7FFF, 1}).Rec(0x020C, {1, 1}).Rec(0x0418, {32767, 32767, -32768, -32768});
  wmf.Rec(0x0521, {0x7FFF}).Rec(0x0A32, {1, 1, 0x7FFF, 6}).Rec(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 40, 40, 0, 0});
  wmf.Rec(0x081A, {0, 0, 40, 40, 32767, 32767, -32768, -32768}).Rec(0x0830, {1, 2, 3, 4, 5, 5, 5, 5});
  wmf.Rec(0x01F0, {0x7FFF}).Rec(0x012D, {0x7FFF}).Rec(0x0127, {-5});
  const std::vector<gdi::Point> points{{5, 5}, {60, 5}, {60, 60}, {5, 60}, {30, 30}, {10, 10}};
  std::vector<std::uint8_t> types{gdi::PT_MOVETO, gdi::PT_BEZIERTO, gdi::PT_BEZIERTO, gdi::PT_BEZIERTO, gdi::PT_LINETO,
                                  gdi::PT_LINETO | gdi::PT_CLOSEFIGURE};
  std::vector<Bytes> seeds{rich.Finish(48, 48), emfDib, wmfPoly, wmf.Finish(),
                           wmf.FinishPlaceable(0, 0, 1, 1, 1), EmfHolePolygon(1), EmfTextH(), WmfTextH(), WmfStretchDib(0, 2)};
  seeds.push_back(ReadFile(WriteMetafile(points, types, 64, 64, TempName("seed.emf"), MetafileKind::Enhanced)));
  types[1] = types[2] = gdi::PT_BEZIERTO;  // the writer marks control points consumed
  seeds.push_back(ReadFile(WriteMetafile(points, types, 64, 64, TempName("seed.wmf"), MetafileKind::Windows)));

  // A fixed start makes the damage the same in every run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  std::uint32_t random = 12345;
  auto next = [&] { return random = random * 1103515245u + 12345u; };
  int played = 0, refused = 0;
  auto attempt = [&](const Bytes& bytes) {
    try {
      Metafile m = Metafile::FromBytes(bytes);
      gdi::Bitmap bmp(32, 24);
      gdi::Canvas canvas(bmp);
      m.Play(canvas, {0, 0, 32, 24});
      // Plays the same object again into a target that is mirrored in x and reaches past the
      // bitmap, so the first playback must leave the metafile usable.
      m.Play(canvas, {30, -5, -10, 40});
      ++played;
    } catch (const Error&) {
      ++refused;
    }
  };
  for (const Bytes& seed : seeds) {
    attempt(seed);
    // About sixty cuts at most for each seed, starting with an empty file. A seed of 300 bytes
    // moves on by 6 each time and gives 50.
    for (std::size_t len = 0; len < seed.size(); len += 1 + seed.size() / 60) attempt(Bytes(seed.begin(), seed.begin() + len));
    for (int round = 0; round < 150; ++round) {
      Bytes damaged = seed;
      const int flips = 1 + static_cast<int>(next() % 4);
      for (int i = 0; i < flips; ++i) damaged[next() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (next() % 8));
      // Now and then a record size or count is made huge or zero.
      if (round % 5 == 0 && damaged.size() > 120) {
        // The size check keeps the unsigned subtraction from wrapping. Rounding down to a multiple
        // of four hits whole words of an enhanced metafile, and at + 4 stays inside the data: with
        // 121 bytes the last possible position is 116.
        const std::size_t at = 100 + (next() % (damaged.size() - 104)) / 4 * 4;
        codecs::PatchU32(damaged, at, round % 10 == 0 ? 0 : 0xFFFFFFF0u);
      }
      attempt(damaged);
    }
  }
  // Ensures that enough of the damaged data gets past the header checks to reach the record code.
  EXPECT_GT(played, 500);
  EXPECT_GT(refused, 0);
}

TEST(MetafilePlayer, HugeCurvesAndDeepClipsStayBoundedAndPlayOn) {
  // Thousands of curves spanning millions of pixels recorded into one path, thousands of
  // nested clips; then a restore to the first level and a red square that must still show.
  Emf e;
  // One unit becomes 1000 pixels, so the coordinates of 30000 below reach 30 million.
  e.Rec(17, {8}).Rec(9, {1, 1}).Rec(11, {1000, 1000});
  e.Rec(59, {});
  for (int i = 0; i < 3000; ++i)
    e.Rec(85, {0, 0, 0, 0, 4, (-30000 & 0xFFFF) | (i << 16), 30000 | (-30000 << 16), -30000 & 0xFFFF, 30000 | (30000 << 16)});
  e.Rec(60, {}).Rec(62, {0, 0, 0, 0});
  e.Rec(17, {1});
  // Each round saves before it clips, so the levels pile up to 3000. The clips keep narrowing to
  // their common part, from (6, 4) to (38, 40), and never become empty.
  for (int i = 0; i < 3000; ++i) e.Rec(33, {}).Rec(30, {i % 7, i % 5, 40 - i % 3, 40});
  // A positive number names a saved level, whereas the -1 used elsewhere counts back from the
  // newest.
  e.Rec(34, {1}).NullPen().Brush(1, kRed).Rec(43, {10, 10, 30, 30});
  gdi::Bitmap bmp = Play(e.Finish(40, 40), 40, 40);
  EXPECT_EQ(bmp.GetPixel(20, 20), kRed);
  EXPECT_EQ(bmp.GetPixel(12, 12), kRed);
}

// A polygon of a million points whose edges all cross one another (each point on the far
// side from the last) took minutes to fill; now it fills like any big shape. A source height
// of INT_MIN in a stretched DIB leaves the picture unharmed.
TEST(MetafilePlayer, HostilePolygonsAndSourceRowsStayBounded) {
  constexpr int kPoints = 1000000;
  Bytes body;
  for (int v : {0, 0, 99, 99, kPoints}) PutI32(body, v);
  std::uint32_t seed = 1;
  for (int i = 0; i < kPoints; ++i) {
    seed = seed * 1664525u + 1013904223u;
    PutI32(body, i % 2 ? 0 : 99);
    // The top seven bits give rows 0 to 127, so some points fall below the 100 rows of the
    // picture.
    PutI32(body, static_cast<std::int32_t>(seed >> 25));
  }
  Emf polygon;
  polygon.NullPen().Brush(1, kRed).Raw(3, body);
  gdi::Bitmap bmp = Play(polygon.Finish(100, 100), 100, 100);
  int red = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) red += bmp.GetPixel(x, y) == kRed;
  // The crossing edges must leave both filled and open pixels, so neither giving up nor flooding
  // the picture passes.
  EXPECT_GT(red, 0);
  EXPECT_LT(red, 100 * 100);

  // INT_MIN has no positive counterpart in an int, so code that turns the height around by
  // negating it would overflow.
  gdi::Bitmap dib = Play(EmfStretchDib(20, 20, 0, std::numeric_limits<int>::min()), 20, 20);
  EXPECT_EQ(dib.GetPixel(10, 10), kWhite);
}

// ---------------------------------------------------------------- the engine's metafile shape

namespace {

// Black on the left third, red in the middle third, white on the right.
std::string ThreeBandsFile() {
  Emf e;
  // Without a pen the bands meet exactly at 10 and 20. The right third is not drawn at all, so its
  // white is only the ground the picture is played on.
  e.NullPen().Stock(4).Rec(43, {0, 0, 10, 30}).Brush(1, kRed).Rec(43, {10, 0, 20, 30});
  std::string name = TempName("bands.emf");
  Bytes bytes = e.Finish(30, 30);
  FILE* f = std::fopen(name.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // The file stays on disk for the caller to remove, since the shape loads it by name when it
  // draws.
  return name;
}

void PlaceGuides(TVuzuDO& e) {
  // Top, right, bottom and left lines spanning the box 20..80 x 10..40.
  e.GuidePoints[GuideTop] = {{20, 10}, {80, 10}};
  e.GuidePoints[GuideRight] = {{80, 10}, {80, 40}};
  // The middle point (50, 25) lies inside the box and must not change it.
  e.GuidePoints[GuideBottom] = {{80, 40}, {50, 25}, {20, 40}};
  e.GuidePoints[GuideLeft] = {{20, 40}, {20, 10}};
}

}  // namespace

TEST(MetafileShape, BoxStartsEmptyAndWidensByEveryGuidePoint) {
  TVuzuDO e({0, 0, 100, 60});
  for (auto& g : e.GuidePoints) g.clear();
  // The box starts inverted, with left and top at 10000 and right and bottom at 0, so the first
  // point inside that range replaces all four. With no points it stays inverted.
  EXPECT_EQ(e.MetafileBox(), (gdi::Rect{10000, 10000, 0, 0}));
  PlaceGuides(e);
  EXPECT_EQ(e.MetafileBox(), (gdi::Rect{20, 10, 80, 40}));
  // Points all left of and above the image, or all beyond 10000, keep their own box.
  for (auto& g : e.GuidePoints)
    for (GPoint& p : g) p = {p.x - 200, p.y - 100};
  EXPECT_EQ(e.MetafileBox(), (gdi::Rect{-180, -90, -120, -60}));
  for (auto& g : e.GuidePoints)
    for (GPoint& p : g) p = {p.x + 20200, p.y + 20100};
  // The shifts add up: -200 and then 20200 move x by 20000 in all, so 20 becomes 20020. Here the
  // start value 10000 must not remain as left or top.
  EXPECT_EQ(e.MetafileBox(), (gdi::Rect{20020, 20010, 20080, 20040}));
}

TEST(MetafileShape, PreviewPlaysIntoTheGuideBoxOnWhite) {
  TVuzuDO e({0, 0, 100, 60});
  PlaceGuides(e);
  e.WmfMode = 1;
  e.WmfFileName = ThreeBandsFile();
  gdi::Bitmap image(100, 60);
  // Blue is neither the ground nor a band colour, so white at (90, 50) shows that the preview also
  // paints outside the guide box.
  image.Fill(gdi::Rgb(0, 0, 255));
  gdi::Canvas canvas(image);
  e.DrawMetafilePreview(canvas);
  fs::remove(e.WmfFileName);
  // Each band is 20 pixels wide in the 60-pixel box.
  ExpectPixels(image,
               {{20, 10, kBlack}, {39, 39, kBlack}, {40, 20, kRed}, {59, 20, kRed}, {60, 20, kWhite},
                {19, 20, kWhite}, {50, 9, kWhite}, {50, 40, kWhite}, {90, 50, kWhite}},
               "preview");
}

TEST(MetafileShape, MaskRulesOfBothModes) {
  struct Case {
    int mode;
    gdi::ColorRef redBand;
  };
  const std::string file = ThreeBandsFile();
  // White in the mask is shape. Mode 1 takes both drawn bands, whatever their colour, and mode 2
  // only the black one. The undrawn third and everything outside the box stay black in both.
  for (const Case& c : {Case{1, kWhite}, Case{2, kBlack}}) {
    TVuzuDO e({0, 0, 100, 60});
    PlaceGuides(e);
    e.WmfMode = static_cast<std::uint8_t>(c.mode);
    e.WmfFileName = file;
    gdi::Bitmap mask(100, 60);
    gdi::Canvas canvas(mask);
    e.DrawMetafileMask(canvas);
    ExpectPixels(mask,
                 {{25, 20, kWhite}, {50, 20, c.redBand}, {70, 20, kBlack}, {10, 20, kBlack}, {50, 5, kBlack},
                  {50, 50, kBlack}},
                 "mode " + std::to_string(c.mode));
  }
  // A box reaching far outside the image still draws only the image's part.
  TVuzuDO e({0, 0, 100, 60});
  // The top and bottom lines alone span the box. Its bands are some 666667 pixels wide, so the
  // whole image falls into the middle one.
  e.GuidePoints[GuideTop] = {{-1000000, -1000000}, {1000000, -1000000}};
  e.GuidePoints[GuideBottom] = {{1000000, 1000000}, {-1000000, 1000000}};
  e.WmfMode = 2;
  e.WmfFileName = file;
  gdi::Bitmap mask(100, 60);
  gdi::Canvas canvas(mask);
  e.DrawMetafileMask(canvas);
  EXPECT_EQ(mask.GetPixel(50, 30), kBlack);  // the picture's middle band, red, is no shape in mode 2
  fs::remove(file);
}
