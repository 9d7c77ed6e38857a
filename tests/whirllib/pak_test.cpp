// The pack: what the builder writes the view reads back, damaged packs are refused, and the
// folder form packs what it holds.
#include "whirllib/pak.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "whirllib/pak_folder.h"

using namespace lwhirl;
using namespace lwhirl::whirllib;
namespace fs = std::filesystem;

namespace {

// Builds packs in memory or from a temporary folder and checks what PakView makes of them: counts,
// lookup by type and name, extraction and refusal. SmallPack supplies the six-entry pack that the
// reading and damage tests share, and Put32 overwrites single fields in copies of it. The byte
// vector must exist before a view is opened on it, and an entry found through a view is what
// Extract takes to give the data back.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t fill) { return std::vector<std::uint8_t>(n, fill); }

std::vector<std::uint8_t> SmallPack() {
  PakBuilder b;
  // Added in lower case on purpose: Open refuses a stored name in lower case, so the builder has
  // to write it in upper case for the pack to open.
  b.Add(ResourceType::Jpeg, "jpg_01", Bytes(10, 1));
  b.Add(ResourceType::Jpeg, "JPG_02", Bytes(20, 2));
  b.Add(ResourceType::Jpeg, "JPG_04", Bytes(5, 4));  // after a gap: not counted
  b.Add(ResourceType::Bitmap, "Imprint_01", Bytes(4000, 7));  // compresses
  b.Add(ResourceType::Bitmap, "ImprintX_01", Bytes(3, 8));
  b.Add(ResourceType::Bitmap, "ColorMap", Bytes(300, 9));
  return b.Build();
}

// Writes v with its lowest byte first, so 1000 (0x3E8) becomes E8 03 00 00. The four bytes from at
// must already exist, since nothing here grows the vector.
void Put32(std::vector<std::uint8_t>& pak, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) pak[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(Pak, BuiltPackReadsBackWithCountsAndAnyCase) {
  const auto pak = SmallPack();
  auto view = PakView::Open(pak);
  ASSERT_TRUE(view);
  // Two textures, one IMPRINTX_ and one IMPRINT_ picture. JPG_04 and ColorMap are entries too,
  // which is why there are six entries but the counts add up to four.
  EXPECT_EQ(view->Counts(), (PakCounts{2, 1, 1}));
  EXPECT_EQ(view->Entries().size(), 6u);
  const PakView::Entry* imprint = view->Find(ResourceType::Bitmap, "IMPRINT_01");
  ASSERT_TRUE(imprint);
  // A size of 0 marks an entry stored as it is; otherwise the entry is compressed and storedSize
  // is what it takes up in the pack.
  EXPECT_NE(imprint->size, 0u) << "a bitmap that compresses well is stored compressed";
  EXPECT_LT(imprint->storedSize, 4000u);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(view->Extract(*imprint, out));
  EXPECT_EQ(out, Bytes(4000, 7));
  const PakView::Entry* jpeg = view->Find(ResourceType::Jpeg, "jPg_02");
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->size, 0u) << "JPEG files are stored as they are";
  // out still holds the 4000 bytes of the imprint, so this also checks that Extract replaces the
  // old content instead of appending to it.
  ASSERT_TRUE(view->Extract(*jpeg, out));
  EXPECT_EQ(out, Bytes(20, 2));
  EXPECT_FALSE(view->Find(ResourceType::Bitmap, "JPG_02"));
  EXPECT_FALSE(view->Find(ResourceType::Jpeg, "JPG_03"));
  // Without compression every entry is stored as it is.
  PakBuilder plain;
  plain.Add(ResourceType::Bitmap, "A", Bytes(4000, 7));
  auto plainPak = plain.Build(false);
  EXPECT_EQ(PakView::Open(plainPak)->Entries()[0].size, 0u);
  // Numbers are padded to two digits and longer ones are not cut.
  EXPECT_EQ(NumberedName("JPG_", 7), "JPG_07");
  EXPECT_EQ(NumberedName("JPG_", 123), "JPG_123");
}

TEST(Pak, BuilderRefusesNamesThatCannotBeLookedUp) {
  PakBuilder b;
  b.Add(ResourceType::Jpeg, "JPG_01", {});
  EXPECT_THROW(b.Add(ResourceType::Jpeg, "jpg_01", {}), Error);  // the same without case
  EXPECT_NO_THROW(b.Add(ResourceType::Bitmap, "JPG_01", {}));    // another type, another name
  // The only bitmap name so far is JPG_01, so this and the next two are refused for the name
  // itself and not as duplicates.
  EXPECT_THROW(b.Add(ResourceType::Bitmap, "", {}), Error);
  EXPECT_THROW(b.Add(ResourceType::Bitmap, std::string(32, 'A'), {}), Error);
  EXPECT_THROW(b.Add(ResourceType::Bitmap, "TWO WORDS", {}), Error);
}

TEST(Pak, DamagedPacksAreRefused) {
  const auto good = SmallPack();
  struct Damage {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> apply;
  };
  // The entry table starts right after the header. Within an entry the cases below use the type at
  // +0, the name from +4 and the inflated size at +44.
  const std::size_t entry0 = kPakHeaderSize;
  // Each case spoils one thing in an otherwise good pack. The texture count, for example, goes
  // from 2 to 3, and JPG_03 is just the gap SmallPack leaves.
  const Damage cases[] = {
      {"empty", [](auto& p) { p.clear(); }},
      {"short header", [](auto& p) { p.resize(20); }},
      {"magic", [](auto& p) { p[0] = 'X'; }},
      {"version", [](auto& p) { Put32(p, 8, 2); }},
      {"more entries than the file holds", [](auto& p) { Put32(p, 12, 1000); }},
      {"a texture count naming a missing entry", [](auto& p) { Put32(p, 16, 3); }},
      {"an unknown type", [entry0](auto& p) { Put32(p, entry0, 9); }},
      {"a name in lower case", [entry0](auto& p) { p[entry0 + 4] = 'c'; }},
      {"an empty name", [entry0](auto& p) { p[entry0 + 4] = 0; }},
      {"a name without its zero", [entry0](auto& p) { std::fill_n(p.begin() + entry0 + 4, kPakNameField, 'A'); }},
      {"data past the end", [entry0](auto& p) { Put32(p, entry0 + 40, 0x7FFFFFFF); }},
      {"entries out of order",
       [entry0](auto& p) {
         // Both entries stay whole and only trade places, so the order alone is the reason for
         // refusal.
         std::swap_ranges(p.begin() + entry0, p.begin() + entry0 + kPakEntrySize, p.begin() + entry0 + kPakEntrySize);
       }},
      {"a huge inflated size", [entry0](auto& p) { Put32(p, entry0 + 44, 0xFFFFFFFF); }},
  };
  // The undamaged pack must open first, or an Open that refused everything would pass all the
  // cases.
  ASSERT_TRUE(PakView::Open(good));
  for (const Damage& d : cases) {
    auto pak = good;
    d.apply(pak);
    EXPECT_FALSE(PakView::Open(pak)) << d.what;
  }
  // A compressed entry whose stream is broken fails to extract instead of giving junk.
  auto pak = good;
  auto view = PakView::Open(pak);
  const PakView::Entry* imprint = view->Find(ResourceType::Bitmap, "IMPRINT_01");
  // Flipping all eight bits guarantees a changed byte, and it lies in the entry's data, so the
  // header and the table stay valid.
  pak[imprint->offset + 2] ^= 0xFF;
  std::vector<std::uint8_t> out;
  // Open still succeeds here and the damage shows only in Extract. The temporary views last until
  // the end of the full expression, so the entry pointer stays valid during the call.
  EXPECT_FALSE(PakView::Open(pak)->Extract(*PakView::Open(pak)->Find(ResourceType::Bitmap, "IMPRINT_01"), out));
  EXPECT_TRUE(out.empty());
}

TEST(Pak, FolderFormAddsItsBitmapsAndJpegs) {
  const fs::path dir = fs::temp_directory_path() / ("pakfolder-" + std::to_string(::getpid()));
  fs::create_directories(dir / "BITMAP");
  fs::create_directories(dir / "JPG");
  codecs::WriteBmp((dir / "BITMAP" / "IMPRINT_01.bmp").string(), gdi::Bitmap(8, 8, gdi::PixelFormat::Mono1), 1);
  // Plain text is enough, as the pictures are added without decoding the JPEG. The unnamed stream
  // closes at the end of the statement, so the bytes are on disk before AddPictures reads them.
  std::ofstream(dir / "JPG" / "JPG_01.jpg") << "not really a jpeg";
  std::ofstream(dir / "JPG" / "notes.txt") << "ignored";
  std::ofstream(dir / "loose.jpg") << "a single file";
  PakBuilder b;
  AddPictures(b, dir.string());
  AddPictures(b, (dir / "loose.jpg").string());
  // loose is a JPEG entry but not part of the JPG_ run, so the texture count stays 1 while the
  // pack holds three entries.
  EXPECT_EQ(b.Counts(), (PakCounts{1, 0, 1}));
  auto pak = b.Build();
  auto view = PakView::Open(pak);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Entries().size(), 3u);
  EXPECT_TRUE(view->Find(ResourceType::Jpeg, "loose"));
  // The same file was passed over while its folder was added; named directly, it is an error.
  EXPECT_THROW(AddPictures(b, (dir / "JPG" / "notes.txt").string()), Error);
  EXPECT_THROW(AddPictures(b, (dir / "missing").string()), Error);
  EXPECT_THROW(AddPictures(b, (dir / "loose.jpg").string()), Error);  // given twice
  fs::remove_all(dir);
}

}  // namespace
