/*
 * Writes one ring path as both metafile kinds, loads the bytes back and walks the records by hand.
 * Record sizes count bytes in the enhanced kind and 16-bit words in the Windows kind, so each test
 * steps with its own unit. The file is removed as soon as its bytes are in memory, before the
 * content checks run.
 */
#include "codecs/metafile_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "codecs/byte_io.h"
#include "gdi/path.h"
#include "ring_path.h"

using namespace lwhirl;
using codecs::MetafileKind;
using codecs::WriteMetafile;
namespace fs = std::filesystem;

namespace {

struct Record {
  std::uint32_t type;
  std::size_t offset, size;
};

// The process id keeps test processes running at the same time from writing over each other's
// files.
std::string TempName(const std::string& name) {
  return (fs::temp_directory_path() / ("mf-" + std::to_string(::getpid()) + "-" + name)).string();
}

}  // namespace

TEST(MetafileWriter, EnhancedMetafileRecordsEachContourFromItsStart) {
  gdi::Path e = RingPath();
  // The name asks for .wmf but the enhanced kind is written under .emf, so the returned path is
  // the one to load and remove.
  std::string written = WriteMetafile(e.points, e.types, 100, 100, TempName("ring.wmf"), MetafileKind::Enhanced);
  EXPECT_EQ(fs::path(written).extension(), ".emf");
  codecs::Bytes bytes;
  ASSERT_TRUE(codecs::LoadFileBytes(written, bytes));
  fs::remove(written);
  codecs::ByteReader r(bytes, "short");
  EXPECT_EQ(r.U32(40), 0x464D4520u);
  EXPECT_EQ(r.U32(48), bytes.size());
  std::vector<Record> records;
  for (std::size_t at = 0; at < bytes.size();) {
    Record rec{r.U32(at), at, r.U32(at + 4)};
    // A size below 8 could not hold the type and size fields, and a size of 0 would keep this loop
    // from advancing.
    ASSERT_GE(rec.size, 8u);
    ASSERT_EQ(rec.size % 4, 0u);
    records.push_back(rec);
    at += rec.size;
  }
  EXPECT_EQ(r.U32(52), records.size());
  EXPECT_EQ(records.front().type, 1u);
  EXPECT_EQ(records.back().type, 14u);
  // The frame is the image in hundredths of a millimetre at 96 pixels per inch.
  EXPECT_EQ(r.I32(32), 2646);
  // Pen and brush, then per contour a move and the drawing back to the start point.
  std::vector<std::uint32_t> types;
  for (const Record& rec : records) types.push_back(rec.type);
  EXPECT_EQ(types, (std::vector<std::uint32_t>{1, 37, 37, 27, 88, 88, 27, 54, 54, 54, 14}));
  EXPECT_EQ(r.U32(records[1].offset + 8), 0x80000007u);
  EXPECT_EQ(r.U32(records[2].offset + 8), 0x80000001u);
  const Record& secondCurve = records[5];
  // Three points are one Bezier segment. They are pairs of 16-bit values from offset 28, so the
  // end point is the third pair, at 28 + 8.
  EXPECT_EQ(r.U32(secondCurve.offset + 24), 3u);
  EXPECT_EQ(static_cast<std::int16_t>(r.U16(secondCurve.offset + 28 + 8)), 10);  // ends where the contour began
  EXPECT_EQ(static_cast<std::int16_t>(r.U16(secondCurve.offset + 28 + 10)), 50);
  // The curves' control points are consumed, the path's last point keeps its type.
  EXPECT_EQ(e.types[2], 0);
  EXPECT_EQ(e.types[3], 0);
  EXPECT_EQ(e.types.back(), gdi::PT_LINETO | gdi::PT_CLOSEFIGURE);
}

TEST(MetafileWriter, WindowsMetafileFlattensCurvesIntoPolylines) {
  gdi::Path e = RingPath();
  std::string name = TempName("ring.wmf");
  EXPECT_EQ(WriteMetafile(e.points, e.types, 120, 90, name, MetafileKind::Windows), name);
  codecs::Bytes bytes;
  ASSERT_TRUE(codecs::LoadFileBytes(name, bytes));
  fs::remove(name);
  codecs::ByteReader r(bytes, "short");
  EXPECT_EQ(r.U16(2), 9u);
  EXPECT_EQ(r.U32(6) * 2, bytes.size());
  std::vector<std::uint16_t> functions;
  std::size_t at = 18;
  int polylinePoints = 0;
  while (at < bytes.size()) {
    std::uint32_t words = r.U32(at);
    std::uint16_t function = r.U16(at + 4);
    functions.push_back(function);
    if (function == 0x0325) {
      int n = r.U16(at + 6);
      polylinePoints += n;
      // Three words of record header, one of point count and two per point: 5 points give 14
      // words.
      EXPECT_EQ(words, 4u + 2u * n);
    }
    if (function == 0) break;
    ASSERT_GE(words, 3u);
    at += words * 2;
  }
  // The loop stops on the end record without stepping over it; its 3 words, 6 bytes, must close
  // the file.
  EXPECT_EQ(at + 6, bytes.size());
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x0325), 2);
  EXPECT_GT(polylinePoints, 8);  // the curves became many short segments
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x0213), 3);
  EXPECT_EQ(functions[0], 0x02FA);
}
