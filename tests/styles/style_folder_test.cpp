// Style folders: which files list, the thumbnail of every kind of document (damaged ones
// included), the scan on worker threads, the file commands with their messages, the status
// texts and the layout of the thumbnail lists.
#include "styles/style_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "codecs/bmp_codec.h"
#include "files/document.h"

namespace lwhirl::styles {
namespace {

namespace fs = std::filesystem;

class StyleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name make the folder its own, so tests running side by
    // side do not clear each other's files.
    dir = fs::temp_directory_path() / ("style-folder-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // A document of a 200 x 100 picture in one colour: its preview is 200 x 100 too.
  std::string Document(const std::string& name, TColor color = gdi::Rgb(200, 40, 40)) const {
    TVuzuDO e({0, 0, 200, 100});
    gdi::Bitmap picture(200, 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) picture.SetPixel(x, y, color);
    SaveEffectDocument(e, Path(name), picture);
    return Path(name);
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so comparing two such results would
    // succeed; the tests compare files they have made.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are written
  // out before the next line reads the file.
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // Changes the preview section's byte count, or the bytes after it.
  static void PatchPreview(const std::string& path, std::uint32_t count, bool spoilJpeg = false) {
    std::string bytes = Bytes(path);
    std::uint32_t offset;
    // The four bytes at 580 hold the position of the preview section, which starts with its byte
    // count, followed by the picture data. Spoiling overwrites 36 bytes of that data, from 4 to 39
    // behind the position, and leaves the count as it is.
    std::memcpy(&offset, bytes.data() + 580, 4);
    if (spoilJpeg)
      std::fill(bytes.begin() + offset + 4, bytes.begin() + offset + 40, '\x55');
    else
      std::memcpy(bytes.data() + offset, &count, 4);
    Put(path, bytes);
  }
  fs::path dir;
};

TEST_F(StyleFolderTest, OnlyTheFolderOwnDocumentsListSortedWithoutCase) {
  for (const char* name : {"b.lwh", "A.LWH", "c.Lwh", "d.txt", "e.lwh.bak", "lwh"}) Put(Path(name), "x");
  fs::create_directories(dir / "sub");
  // A folder with a matching name must not be listed, nor a document inside a subfolder.
  fs::create_directories(dir / "folder.lwh");
  Put(Path("sub/f.lwh"), "x");
  EXPECT_EQ(ListStyleDocuments(dir.string()), (std::vector<std::string>{Path("A.LWH"), Path("b.lwh"), Path("c.Lwh")}));
  // A folder that does not exist gives an empty list instead of an exception.
  EXPECT_TRUE(ListStyleDocuments(Path("missing")).empty());
}

TEST_F(StyleFolderTest, EachKindOfDocumentGetsItsThumbnail) {
  const std::string good = Document("good.lwh");
  FolderThumbnail t = ReadFolderThumbnail(good, 400, 400);
  ASSERT_EQ(t.kind, FolderThumbnail::Preview);
  // The preview is smaller than the 400 x 400 box and keeps its size: it is not enlarged.
  EXPECT_EQ(t.picture.Width(), 200);
  EXPECT_EQ(t.picture.Height(), 100);
  const TColor shown = t.picture.GetPixel(100, 50);
  // The preview is stored as JPEG, which does not keep colours exactly, hence the margin of 8.
  EXPECT_NEAR(gdi::RValue(shown), 200, 8);
  EXPECT_NEAR(gdi::GValue(shown), 40, 8);
  // A smaller box shrinks it, keeping its proportions.
  t = ReadFolderThumbnail(good, 100, 90);
  // The width sets the scale: 100 / 200 = 0.5, which makes the height 50 and fits into the 90
  // allowed.
  EXPECT_EQ(t.picture.Width(), 100);
  EXPECT_EQ(t.picture.Height(), 50);

  // A preview of 9 bytes or more than 100000 is not used; a newer side-car picture is.
  for (std::uint32_t count : {9u, 100001u}) {
    const std::string doc = Document("count" + std::to_string(count) + ".lwh");
    std::string bytes = Bytes(doc);
    // Without this padding a count of 100001 would reach beyond the end of the file, and the
    // document would count as damaged instead of having no preview.
    bytes.resize(bytes.size() + 100001, '\0');  // room for the count to stay inside the file
    Put(doc, bytes);
    PatchPreview(doc, count);
    EXPECT_EQ(ReadFolderThumbnail(doc, 400, 400).kind, FolderThumbnail::NoPreview) << count;
    gdi::Bitmap side(60, 30);
    WriteSideCar(doc, side);
    // The time is set by hand because two files written in quick succession can carry the same
    // one, which would leave open which is newer.
    fs::last_write_time(SideCarName(doc), fs::last_write_time(doc) + std::chrono::seconds(5));
    t = ReadFolderThumbnail(doc, 400, 400);
    EXPECT_EQ(t.kind, FolderThumbnail::SideCar) << count;
    EXPECT_EQ(t.picture.Width(), 60);
    // An older side-car picture belongs to an earlier state of the document.
    fs::last_write_time(SideCarName(doc), fs::last_write_time(doc) - std::chrono::seconds(5));
    EXPECT_EQ(ReadFolderThumbnail(doc, 400, 400).kind, FolderThumbnail::NoPreview) << count;
  }

  // Damaged: no document at all, a preview beyond the end, a preview that is no picture.
  Put(Path("text.lwh"), std::string(3000, 'x'));
  Put(Path("empty.lwh"), "");
  const std::string cut = Document("cut.lwh");
  // The preview lies at the end of the document, so cutting off 300 bytes leaves its count
  // pointing beyond the file.
  Put(cut, Bytes(cut).substr(0, Bytes(cut).size() - 300));
  const std::string spoilt = Document("spoilt.lwh");
  PatchPreview(spoilt, 0, true);
  for (const std::string& doc : {Path("text.lwh"), Path("empty.lwh"), cut, spoilt, Path("missing.lwh")})
    EXPECT_EQ(ReadFolderThumbnail(doc, 400, 400).kind, FolderThumbnail::Damaged) << doc;
}

TEST_F(StyleFolderTest, TheScanHandsThumbnailsOverInTheirOrder) {
  std::vector<std::string> docs;
  for (int i = 0; i < 24; ++i) {
    // Documents 3, 10 and 17 are damaged, so the scan has to carry on after a failure and still
    // report it at the right index.
    if (i % 7 == 3) {
      Put(Path("doc" + std::to_string(i) + ".lwh"), "damaged");
      docs.push_back(Path("doc" + std::to_string(i) + ".lwh"));
    } else {
      docs.push_back(Document("doc" + std::to_string(i) + ".lwh", gdi::Rgb(i * 10, 0, 0)));
    }
  }
  FolderScan scan(docs, 50, 50, 4);
  std::vector<std::pair<int, FolderThumbnail>> got;
  // A scan that hangs ends the loop after 30 seconds and fails on the number of thumbnails instead
  // of blocking the test run.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The loop leaves as soon as Finished is true and does not collect again, so Finished may only
  // turn true once the last thumbnail has been taken.
  while (!scan.Finished() && std::chrono::steady_clock::now() < until) {
    for (auto& item : scan.TakeReady()) got.push_back(std::move(item));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(got.size(), docs.size());
  for (int i = 0; i < static_cast<int>(docs.size()); ++i) {
    // The workers can finish in another order, yet thumbnails must arrive in the order of the
    // list, each with its index.
    EXPECT_EQ(got[i].first, i);
    EXPECT_EQ(got[i].second.kind, i % 7 == 3 ? FolderThumbnail::Damaged : FolderThumbnail::Preview) << i;
    if (i % 7 != 3) {
      EXPECT_EQ(got[i].second.picture.Width(), 50);
    }
  }

  // Stopped, it hands over nothing more and ends.
  FolderScan stopped(docs, 50, 50, 2);
  stopped.Stop();
  // Finished must be true right after Stop, although documents were still waiting, or a caller
  // looping on it would go on polling.
  EXPECT_TRUE(stopped.Finished());
  EXPECT_TRUE(stopped.TakeReady().empty());
}

TEST_F(StyleFolderTest, FileCommandsNeverReplaceAndReportTheSystemText) {
  // The two documents differ in colour and so in their bytes, which lets the comparison with
  // bBytes show whether b was overwritten.
  const std::string a = Document("a.lwh"), b = Document("b.lwh", gdi::Rgb(0, 0, 255));
  const std::string bBytes = Bytes(b);
  // An error is the system's text, a carriage return and a path; success is an empty string.
  // Copying and moving name the target, even when it is the source that does not exist.
  EXPECT_EQ(CopyDocument(a, b), "File exists\r" + b);
  EXPECT_EQ(Bytes(b), bBytes);
  EXPECT_EQ(CopyDocument(a, Path("copy.lwh")), "");
  EXPECT_EQ(Bytes(Path("copy.lwh")), Bytes(a));
  EXPECT_EQ(CopyDocument(Path("none.lwh"), Path("x.lwh")), "No such file or directory\r" + Path("x.lwh"));

  EXPECT_EQ(MoveDocument(a, b), "File exists\r" + b);
  // A refused move must leave the source in place as well as the target.
  EXPECT_TRUE(fs::exists(a));
  EXPECT_EQ(Bytes(b), bBytes);
  fs::create_directories(dir / "to");
  EXPECT_EQ(MoveDocument(a, Path("to/a.lwh")), "");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(Path("to/a.lwh")));

  EXPECT_EQ(DeleteDocument(Path("copy.lwh")), "");
  EXPECT_FALSE(fs::exists(Path("copy.lwh")));
  EXPECT_EQ(DeleteDocument(Path("copy.lwh")), "No such file or directory\r" + Path("copy.lwh"));

  // Another file system: the document is copied and the original deleted.
  const fs::path other = "/dev/shm";
  std::error_code ec;
  // Systems without a writable /dev/shm skip this part. The error code overload keeps is_directory
  // from throwing there.
  if (fs::is_directory(other, ec) && ::access(other.c_str(), W_OK) == 0) {
    const std::string far = (other / ("style-folder-" + std::to_string(::getpid()) + ".lwh")).string();
    // A plain rename fails across file systems, so this succeeds only through the copy and the
    // deletion.
    EXPECT_EQ(MoveDocument(b, far), "");
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(Bytes(far), bBytes);
    // This file lies outside the test's folder, so TearDown would not remove it.
    fs::remove(far);
  }
}

TEST_F(StyleFolderTest, RenamingKeepsTheFolderAndTheExtension) {
  const std::string a = Path("a.lwh");
  // The extension is added unless the typed name already ends in it, in either case, so
  // "b.lwh.old" becomes "b.lwh.old.lwh". Empty names, dots alone and names with a slash give
  // nothing, which keeps the document in its folder.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"b", Path("b.lwh")},          {"b.LWH", Path("b.LWH")}, {"b.lwh.old", Path("b.lwh.old.lwh")},
      {"two words", Path("two words.lwh")}, {"", std::nullopt},  {".", std::nullopt},
      {"..", std::nullopt},          {"../b", std::nullopt},  {"sub/b", std::nullopt},
  };
  for (const auto& [typed, path] : cases) EXPECT_EQ(RenamedPath(a, typed), path) << '"' << typed << '"';
}

TEST(StyleFolderStatus, FilesShowTheirSizeAndPlaceLibraryEntriesNothing) {
  const std::string file = (fs::temp_directory_path() / ("status-" + std::to_string(::getpid()) + ".lwh")).string();
  std::ofstream(file, std::ios::binary) << std::string(3000, 'x');
  ItemStatus s = ListItemStatus(file, 2, 9);
  EXPECT_TRUE(s.show);
  // The size is cut, not rounded: 3000 / 1024 is about 2.9 and shows as 2 KB.
  EXPECT_EQ(s.sizeText, "2 KB");
  // The index counts from 0 and the text from 1, so item 2 of 9 reads 3 / 9.
  EXPECT_EQ(s.itemText, file + "    ( 3 / 9 )");
  fs::remove(file);
  // The file is gone by now, and its size shows as 0 KB instead of raising an error.
  EXPECT_EQ(ListItemStatus(file, 0, 1).sizeText, "0 KB");
  for (const char* resource : {":JPG_07", "*IMPRINT_01"}) EXPECT_FALSE(ListItemStatus(resource, 0, 5).show) << resource;
}

TEST(StyleFolderLayout, RowsGiveTheItemsAndTheirThumbnails) {
  struct Case {
    int setting, rows, itemHeight, columns, thumbWidth;
  };
  // A list of 500 x 206 pixels beside 420 pixels of room, scroll bars 16 pixels wide.
  const Case cases[] = {{1, 1, 185, 1, 478}, {2, 2, 90, 2, 239}, {3, 3, 58, 3, 159}, {0, 2, 90, 2, 239}, {7, 2, 90, 2, 239}};
  for (const Case& c : cases) {
    // Settings 0 and 7 fall back to two rows. The heights fit (206 - 16) / rows - 5, so two rows
    // give 95 - 5 = 90; columns of 2 x 90 = 180 then go twice into 420.
    const ThumbnailLayout l = ComputeThumbnailLayout(PreviewRows(c.setting), 500, 206, 420, 16);
    EXPECT_EQ(l.rows, c.rows) << c.setting;
    EXPECT_EQ(l.itemHeight, c.itemHeight) << c.setting;
    EXPECT_EQ(l.columnWidth, 2 * c.itemHeight) << c.setting;
    EXPECT_EQ(l.columns, c.columns) << c.setting;
    EXPECT_EQ(l.thumbnailHeight, c.itemHeight - 2) << c.setting;
    EXPECT_EQ(l.thumbnailWidth, c.thumbWidth) << c.setting;
  }
  // A list with hardly any room still has one column of items at least 8 pixels high.
  const ThumbnailLayout tiny = ComputeThumbnailLayout(3, 10, 10, 0, 16);
  EXPECT_EQ(tiny.columns, 1);
  EXPECT_EQ(tiny.itemHeight, 8);
}

}  // namespace
}  // namespace lwhirl::styles
