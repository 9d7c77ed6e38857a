/*
 * Turns a path into drawing steps, encodes them in memory as an enhanced or a Windows metafile,
 * and writes the finished bytes in one call. Both encoders take the same steps and build their
 * records first, because the header placed in front must state totals known only at the end, such
 * as sizes and record counts. The enhanced encoder stores curves as they are and tracks the
 * picture's bounds; the Windows encoder flattens curves, so it has to follow the pen position
 * itself. The caller's type array is changed during the walk.
 */
#include "codecs/metafile_writer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "base/error.h"
#include "codecs/byte_io.h"
#include "gdi/flatten.h"
#include "gdi/path.h"
#include "tools/atomic_file.h"
#include "tools/utils.h"

namespace lwhirl::codecs {

namespace {

// One drawing step of the outline, as the writers record it.
struct Step {
  enum Kind { Move, Line, Curve } kind;
  gdi::Point points[3];
};

// Walks the path in order: a line-to draws a line, a Bézier-to a curve with this point and
// the next as controls and the one after as its end (those two are marked consumed, except
// the path's last point), a move-to moves; other types draw nothing.
std::vector<Step> OutlineSteps(const std::vector<gdi::Point>& pts, std::vector<std::uint8_t>& types) {
  std::vector<Step> steps;
  const std::size_t n = std::min(pts.size(), types.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Dropping the close flag lets a line or curve point that also closes its figure still match
    // below.
    std::uint8_t type = types[i] & ~gdi::PT_CLOSEFIGURE;
    if (types[i] == gdi::PT_MOVETO) {
      steps.push_back({Step::Move, {pts[i]}});
    } else if (type == gdi::PT_LINETO) {
      steps.push_back({Step::Line, {pts[i]}});
    } else if (type == gdi::PT_BEZIERTO && i + 2 < n) {
      steps.push_back({Step::Curve, {pts[i], pts[i + 1], pts[i + 2]}});
      // Type 0 matches none of the branches, so the walk passes over these two points. With a move
      // and one curve (n = 4, i = 1), point 2 is cleared and point 3 keeps its type; at i = 3 it
      // still draws no second curve, since 3 + 2 is not below 4. The first control point also
      // keeps its type, so walking the same arrays again gives the same steps.
      for (std::size_t k = i + 1; k <= i + 2; ++k)
        if (k + 1 < n) types[k] = 0;
    }
  }
  return steps;
}

struct Box {
  // The edges start inverted, so the first point added sets all four. Testing one axis for
  // emptiness is enough, as Add updates both together.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void Add(gdi::Point p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  bool Empty() const { return left > right; }
};

bool FitsInt16(gdi::Point p) { return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767; }

void PutI32(Bytes& b, std::int32_t v) { PutU32(b, static_cast<std::uint32_t>(v)); }
// Keeps the low 16 bits, so the same helper stores signed coordinates and unsigned patterns such
// as 0xC0C0.
void PutI16(Bytes& b, int v) { PutU16(b, static_cast<unsigned>(static_cast<std::uint16_t>(v))); }

// ---------------------------------------------------------------- enhanced metafile

enum : std::uint32_t {
  EMR_HEADER = 1,
  EMR_POLYBEZIERTO = 5,
  EMR_EOF = 14,
  EMR_MOVETOEX = 27,
  EMR_SELECTOBJECT = 37,
  EMR_LINETO = 54,
  EMR_POLYBEZIERTO16 = 88,
};
constexpr std::uint32_t kStockBlackPen = 0x80000007;
constexpr std::uint32_t kStockLightGreyBrush = 0x80000001;

Bytes EnhancedMetafile(const std::vector<Step>& steps, int width, int height) {
  Bytes records;
  std::uint32_t count = 0;
  auto record = [&](std::uint32_t type, const Bytes& body) {
    PutU32(records, type);
    // An enhanced record's size is in bytes and includes the 8 bytes of type and size, so
    // selecting an object gives 12.
    PutU32(records, static_cast<std::uint32_t>(8 + body.size()));
    records.insert(records.end(), body.begin(), body.end());
    ++count;
  };
  for (std::uint32_t object : {kStockBlackPen, kStockLightGreyBrush}) {
    Bytes body;
    PutU32(body, object);
    record(EMR_SELECTOBJECT, body);
  }
  Box bounds;
  for (const Step& s : steps) {
    Bytes body;
    if (s.kind == Step::Curve) {
      // The box is taken over the control points as well as the end, which may make it larger than
      // the drawn curve.
      Box box;
      for (const gdi::Point& p : s.points) {
        box.Add(p);
        bounds.Add(p);
      }
      PutI32(body, box.left);
      PutI32(body, box.top);
      PutI32(body, box.right);
      PutI32(body, box.bottom);
      PutU32(body, 3);
      // The compact record needs all three points in 16-bit range; a single x of 40000 switches
      // the whole curve to 32-bit points. The sizes are 40 and 52 bytes, both multiples of four as
      // the format requires.
      bool small = std::all_of(std::begin(s.points), std::end(s.points), FitsInt16);
      for (const gdi::Point& p : s.points) {
        if (small) {
          PutI16(body, p.x);
          PutI16(body, p.y);
        } else {
          PutI32(body, p.x);
          PutI32(body, p.y);
        }
      }
      record(small ? EMR_POLYBEZIERTO16 : EMR_POLYBEZIERTO, body);
    } else {
      bounds.Add(s.points[0]);
      PutI32(body, s.points[0].x);
      PutI32(body, s.points[0].y);
      record(s.kind == Step::Move ? EMR_MOVETOEX : EMR_LINETO, body);
    }
  }
  {
    Bytes body;
    PutU32(body, 0);   // no palette entries
    PutU32(body, 16);  // where they would be
    PutU32(body, 20);  // this record's size again
    record(EMR_EOF, body);
  }

  using namespace std::string_literals;
  // The s suffix keeps the embedded nulls, which end the description; a plain literal converted to
  // a string would stop at the first one.
  const std::u16string description = u"Created by LetterWhirl\0\0"s;
  constexpr std::uint32_t kHeaderSize = 108;
  Bytes header;
  PutU32(header, EMR_HEADER);
  std::uint32_t headerRecordSize = kHeaderSize + static_cast<std::uint32_t>(description.size() * 2);
  // Rounds up to a multiple of four. The 24 characters take 48 bytes, and 108 + 48 = 156 already
  // is one, but a changed text may need the zero padding added below.
  headerRecordSize = (headerRecordSize + 3) / 4 * 4;
  PutU32(header, headerRecordSize);
  if (bounds.Empty()) bounds = {0, 0, -1, -1};  // an empty picture has empty bounds
  PutI32(header, bounds.left);
  PutI32(header, bounds.top);
  PutI32(header, bounds.right);
  PutI32(header, bounds.bottom);
  // The frame in hundredths of a millimetre at 96 pixels per inch.
  PutI32(header, 0);
  PutI32(header, 0);
  // A picture 96 pixels wide gets 2540 here, which is 25.4 mm.
  PutI32(header, Round(width * 2540.0 / 96.0));
  PutI32(header, Round(height * 2540.0 / 96.0));
  PutU32(header, 0x464D4520);  // " EMF"
  PutU32(header, 0x10000);
  PutU32(header, static_cast<std::uint32_t>(headerRecordSize + records.size()));
  // The header counts as a record too, but the lambda has not counted it.
  PutU32(header, count + 1);
  PutU16(header, 1);  // handles: the table's reserved entry
  PutU16(header, 0);
  // The length is in characters, not bytes. The text follows the fixed header directly, so that
  // header's size is also the text's offset.
  PutU32(header, static_cast<std::uint32_t>(description.size()));
  PutU32(header, kHeaderSize);
  PutU32(header, 0);  // palette entries
  PutI32(header, kReferenceScreenWidth);
  PutI32(header, kReferenceScreenHeight);
  // Gives 508 by 286 mm for 1920 by 1080 pixels. The device size uses the same 96 pixels per inch
  // as the frame; if only one of them changed, players would scale the picture.
  PutI32(header, Round(kReferenceScreenWidth * 25.4 / 96.0));
  PutI32(header, Round(kReferenceScreenHeight * 25.4 / 96.0));
  PutU32(header, 0);  // no pixel format
  PutU32(header, 0);
  PutU32(header, 0);  // not OpenGL
  PutI32(header, Round(kReferenceScreenWidth * 25400.0 / 96.0));
  PutI32(header, Round(kReferenceScreenHeight * 25400.0 / 96.0));
  for (char16_t c : description) PutU16(header, c);
  while (header.size() < headerRecordSize) header.push_back(0);
  header.insert(header.end(), records.begin(), records.end());
  return header;
}

// ---------------------------------------------------------------- Windows metafile

enum : std::uint16_t {
  META_EOF = 0x0000,
  META_SELECTOBJECT = 0x012D,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYLINE = 0x0325,
};

// Limits instead of wrapping: 40000 becomes 32767, where a plain 16-bit cast would give -25536 and
// throw the point to the other side.
int Clamp16(long long v) { return static_cast<int>(std::clamp<long long>(v, -32768, 32767)); }

Bytes WindowsMetafile(const std::vector<Step>& steps, int width, int height) {
  Bytes records;
  std::uint32_t largest = 0;
  auto record = [&](std::uint16_t function, const std::vector<int>& words) {
    // Sizes here count 16-bit words: two for the size itself, one for the function, then the
    // parameters. The largest one goes into the file header.
    std::uint32_t size = static_cast<std::uint32_t>(3 + words.size());
    largest = std::max(largest, size);
    PutU32(records, size);
    PutU16(records, function);
    for (int w : words) PutI16(records, w);
  };
  // A metafile has no stock objects: the pen and brush are created and selected.
  record(META_CREATEPENINDIRECT, {0, 1, 0, 0, 0});            // solid, width 1, black
  // Created objects take the lowest free slot, so the pen is 0 and the brush 1. Changing the order
  // of creation means changing these indexes.
  record(META_SELECTOBJECT, {0});
  record(META_CREATEBRUSHINDIRECT, {0, 0xC0 | (0xC0 << 8), 0xC0, 0});  // solid light grey
  record(META_SELECTOBJECT, {1});
  // The window extent tells players the picture's size in its own units.
  record(META_SETWINDOWORG, {0, 0});
  // Windows records store these parameters in reverse, height before width and y before x. The
  // points of a polyline are the exception and keep x first.
  record(META_SETWINDOWEXT, {Clamp16(height), Clamp16(width)});
  // Held without clamping, so a curve is flattened from its true start and only the resulting
  // points are limited to 16 bits.
  gdi::Point position{0, 0};
  for (const Step& s : steps) {
    if (s.kind == Step::Move) {
      record(META_MOVETO, {Clamp16(s.points[0].y), Clamp16(s.points[0].x)});
      position = s.points[0];
    } else if (s.kind == Step::Line) {
      record(META_LINETO, {Clamp16(s.points[0].y), Clamp16(s.points[0].x)});
      position = s.points[0];
    } else {
      std::vector<gdi::PointF> flat;
      auto f = [](gdi::Point p) { return gdi::PointF{static_cast<double>(p.x), static_cast<double>(p.y)}; };
      gdi::FlattenBezier(f(position), f(s.points[0]), f(s.points[1]), f(s.points[2]), gdi::kFlattenTolerance, flat);
      // The start point is put in front of the flattened ones, hence the extra one in the count.
      std::vector<int> words{static_cast<int>(flat.size() + 1), Clamp16(position.x), Clamp16(position.y)};
      for (const gdi::PointF& p : flat) {
        words.push_back(Clamp16(std::llround(p.x)));
        words.push_back(Clamp16(std::llround(p.y)));
      }
      record(META_POLYLINE, words);
      // A polyline leaves the current position alone; the pen moves on to the curve's end.
      position = s.points[2];
      // Without this move a following line would start where the curve began.
      record(META_MOVETO, {Clamp16(position.y), Clamp16(position.x)});
    }
  }
  record(META_EOF, {});

  Bytes out;
  PutU16(out, 1);  // a file on disk
  PutU16(out, 9);  // header words
  PutU16(out, 0x0300);
  // The total is in words and includes the 18-byte header. Everything is written in units of 2 or
  // 4 bytes, so the division is exact.
  PutU32(out, static_cast<std::uint32_t>((18 + records.size()) / 2));
  PutU16(out, 2);  // objects: pen and brush
  PutU32(out, largest);
  PutU16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace

std::string WriteMetafile(const std::vector<gdi::Point>& points, std::vector<std::uint8_t>& types, int imageWidth,
                          int imageHeight, const std::string& fileName, MetafileKind kind) {
  std::string target = fileName;
  // Replaces an existing extension or adds one: both "a.wmf" and "a" become "a.emf". Callers need
  // the returned name to find the file.
  if (kind == MetafileKind::Enhanced) target = std::filesystem::path(fileName).replace_extension(".emf").string();
  std::vector<Step> steps = OutlineSteps(points, types);
  Bytes bytes = kind == MetafileKind::Enhanced ? EnhancedMetafile(steps, imageWidth, imageHeight)
                                               : WindowsMetafile(steps, imageWidth, imageHeight);
  WriteFileAtomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return target;
}

}  // namespace lwhirl::codecs
