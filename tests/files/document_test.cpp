/*
 * Saves effects from a TVuzuDO as documents or partial files, reads them into an engine and
 * compares field groups, pictures, raw bytes and error texts. Many tests patch or shorten the
 * saved bytes at fixed offsets before loading, so a change of the file layout breaks them. Loading
 * fails in two ways: Error for content it refuses, and Abort when the box shown for a short file
 * is cancelled. A RecordingHost stands in for the user where that box is expected.
 */
#include "files/document.h"
#include "files/temporary_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "../tools/recording_host.h"
#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "engine/parameters.h"
#include "tools/temp_folder.h"
#include "tools/utils.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, which is why file names can repeat between tests. Copies
// that loading puts into the temporary folder normally lie outside it, so tests remove those
// themselves.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart that run at the same time in separate
    // processes.
    dir = fs::temp_directory_path() / ("doc-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;

  static gdi::Bitmap Picture(int w, int h) {
    gdi::Bitmap b(w, h);
    // The channels depend on the position in different ways, so swapped axes or shifted rows show:
    // (1, 0) gives 7, 0, 1 and (0, 1) gives 0, 5, 1. Equal sizes give equal pictures, which lets a
    // test compare with a second call.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.SetPixel(x, y, gdi::Rgb(x * 7 % 256, y * 5 % 256, (x + y) % 256));
    return b;
  }

  // An effect that sets every stored group away from its defaults.
  static void Customise(TVuzuDO& e) {
    // The escape ends before the t, which is no hex digit, and leaves one byte above 127. Together
    // with the CR LF it checks that text is stored byte for byte.
    e.Text = "Line one\r\nLine \xE9two";
    e.TextFormat = gdi::DT_NOPREFIX | gdi::DT_WORDBREAK | gdi::DT_RIGHT;
    e.LogFont.SetFaceName("Times New Roman");
    e.LogFont.lfItalic = 1;
    e.LogFont.lfWeight = 400;
    e.HochTief = 15;
    e.HochTiefSeed = 12345;
    e.Kipp = 30;
    e.KippSeed = 777;
    e.HorizontalSpace = -5;
    e.VerticalSpace = 10;
    e.TextSurface.Kind = 1;
    e.TextSurface.VerlaufStyle = 5;
    e.TextSurface.VerlaufAngle = 30;
    e.TextSurface.VerlaufCount = 3;
    e.TextSurface.VerlaufColors[2] = 0x123456;
    e.BGSurface.Color = 0x00AA00;
    e.BGSurface.TextureName = "C:\\old\\name.bmp";
    e.Shadow.ShadowX = 5;
    e.Shadow.ShadowY = -7;
    e.Shadow.ShadowBlur = 12;
    e.Shadow.ShadowIntensity = Real48(0.63);
    e.Shadow.ShadowColor = 0x404040;
    e.Bevel.BevelSegments[0].SegmentShape = 1;
    e.Bevel.BevelSegmentCount = 2;
    e.Bevel.BevelSegments[1] = {0, 2, {}, 0xFF, 400, 900, 10, {}};
    // The last record ends at X = 1000, and such a profile loads unchanged.
    // StoredValuesTheReaderAdjusts shows one ending at 500 being stretched, which would spoil a
    // byte comparison.
    e.Bevel.BevelSegments[2] = {2, 3, {}, 0xFF00, 1000, 100, 0, {}};
    e.Bevel.BevelAddPixel = 4;
    e.Bevel.BevelAngle = 120;
    e.Bevel.BevelInverse = -1;
    e.Outline.OutlineStyle = 3;
    e.Outline.OutlinePoints = 12;
    e.Outline.OutlineX = 4;
    e.Outline.OutlineSeed = 99;
    e.OutlineInner = -3;
    e.Frame.FrameStyle = 19;
    e.Frame.FrameBGColor = 0x0000FF;
    e.Frame.FrameSeed = 42;
    e.GuideStyle = 7;
    // The lines are top, right, bottom and left, and they share their corners: the top ends at
    // (190, 10), where the right one begins. Keep them joined when changing a point.
    e.GuidePoints[0] = {{10, 10}, {100, 0}, {190, 10}};
    e.GuidePoints[1] = {{190, 10}, {190, 90}};
    e.GuidePoints[2] = {{10, 90}, {190, 90}};
    e.GuidePoints[3] = {{10, 10}, {10, 90}};
    e.CharDeformH[3] = {-200, 40};
    e.Handles.CenterHandle = {100, 50};
    e.Print.PrintWidth = 100;
    e.Print.PrintOptions = 9;
  }

  template <class T>
  static bool SameBytes(const T& a, const T& b) {
    // Compares padding and unused bytes too, so a group passes only if the file carries it whole.
    // T must be trivially copyable.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
};

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  codecs::Bytes bytes;
  codecs::LoadFileBytes(path, bytes);
  return bytes;
}

// Replaces an existing file. The temporary stream closes at the end of the statement, so the bytes
// are on disk before the next line reads them.
void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(DocumentTest, EveryStoredGroupRoundTrips) {
  TVuzuDO original({0, 0, 200, 100});
  Customise(original);
  SaveEffectDocument(original, Path("a.lwh"), Picture(200, 100));
  // The target starts at another size, so the 200 x 100 checked below can only have come from the
  // file.
  TVuzuDO loaded({0, 0, 50, 50});
  ImageSize size{50, 50};
  LoadEffectDocument(loaded, Path("a.lwh"), size);
  EXPECT_EQ(size.width, 200);
  EXPECT_EQ(size.height, 100);
  EXPECT_EQ(loaded.Text, original.Text);
  EXPECT_EQ(loaded.TextFormat, original.TextFormat);
  EXPECT_TRUE(SameBytes(loaded.LogFont, original.LogFont));
  EXPECT_EQ(loaded.HochTiefSeed, 12345);
  EXPECT_EQ(loaded.KippSeed, 777);
  EXPECT_EQ(loaded.HorizontalSpace, -5);
  EXPECT_EQ(loaded.VerticalSpace, 10);
  EXPECT_TRUE(SameBytes(loaded.TextSurface.Fields(), original.TextSurface.Fields()));
  EXPECT_TRUE(SameBytes(loaded.BGSurface.Fields(), original.BGSurface.Fields()));
  EXPECT_TRUE(SameBytes(loaded.Shadow, original.Shadow));
  EXPECT_TRUE(SameBytes(loaded.Bevel, original.Bevel));
  EXPECT_TRUE(SameBytes(loaded.Outline, original.Outline));
  EXPECT_EQ(loaded.OutlineInner, -3);
  EXPECT_TRUE(SameBytes(loaded.Frame, original.Frame));
  EXPECT_EQ(loaded.GuideStyle, 7);
  EXPECT_EQ(loaded.GuidePoints, original.GuidePoints);
  EXPECT_EQ(loaded.CharDeformH, original.CharDeformH);
  EXPECT_TRUE(SameBytes(loaded.Handles, original.Handles));
  EXPECT_TRUE(SameBytes(loaded.Print, original.Print));
  // Set by loading, so that the bevel is computed anew for the profile just read.
  EXPECT_EQ(loaded.BevelDirty, 1);
}

TEST_F(DocumentTest, TexturesImprintAndMetafileTravelInTheDocument) {
  TVuzuDO e({0, 0, 64, 48});
  gdi::Bitmap texture = Picture(13, 7);
  e.BGSurface.Kind = 0;
  // This texture exists only in memory and has no file name, unlike the JPEG below; the two take
  // different ways through the document.
  e.BGSurface.Texture = texture;
  // A JPEG texture from a file keeps its JPEG form.
  std::string jpegPath = Path("wood.jpg");
  codecs::WriteJpeg(jpegPath, Picture(16, 16), 90);
  e.TextSurface.Kind = 0;
  e.TextSurface.TextureName = jpegPath;
  e.TextSurface.Texture = codecs::ReadJpeg(jpegPath);
  e.Imprint.ImprintOn = 1;
  e.ImprintBitmap = gdi::Bitmap(9, 5, gdi::PixelFormat::Mono1);
  // One pixel at index 0 among pixels at index 1, off both axes of symmetry, reveals inverted
  // values or mirrored rows.
  e.ImprintBitmap.SetIndex(2, 3, 0);
  std::string wmf = Path("shape.wmf");
  // Not a real metafile: the bytes only have to come back the same, so saving and loading must
  // carry them without parsing.
  WriteAll(wmf, {1, 2, 3, 4, 5, 6, 7, 8});
  e.WmfMode = 2;
  e.WmfFileName = wmf;
  e.TextWidth = 321;
  SaveEffectDocument(e, Path("t.lwh"), Picture(64, 48));

  TVuzuDO loaded({0, 0, 64, 48});
  ImageSize size;
  LoadEffectDocument(loaded, Path("t.lwh"), size);
  // A texture stored as a picture comes back under this marker instead of a path. The JPEG comes
  // back as a new file, and its name points to that copy.
  EXPECT_EQ(loaded.BGSurface.TextureName.Str(), "READFROMLWH");
  EXPECT_EQ(loaded.BGSurface.Texture, texture);
  std::string jpegCopy = loaded.TextSurface.TextureName.Str();
  EXPECT_NE(jpegCopy, jpegPath);
  EXPECT_EQ(fs::path(jpegCopy).filename().string().substr(0, 3), "LW1");
  EXPECT_EQ(fs::path(jpegCopy).extension(), ".jpg");
  EXPECT_EQ(ReadAll(jpegCopy), ReadAll(jpegPath));  // the JPEG travels byte for byte
  EXPECT_EQ(loaded.TextSurface.Texture.Width(), 16);
  EXPECT_EQ(loaded.ImprintBitmap.Width(), 9);
  EXPECT_EQ(loaded.ImprintBitmap.GetIndex(2, 3), 0);
  EXPECT_EQ(loaded.ImprintBitmap.GetIndex(3, 3), 1);
  EXPECT_EQ(ReadAll(loaded.WmfFileName), ReadAll(wmf));
  EXPECT_EQ(loaded.TextWidth, 321);

  // Saving the loaded effect again keeps the BMP form and replaces the older JPEG copy.
  SaveEffectDocument(loaded, Path("t2.lwh"), Picture(64, 48));
  LoadEffectDocument(loaded, Path("t2.lwh"), size);
  EXPECT_EQ(loaded.BGSurface.TextureName.Str(), "READFROMLWH");
  EXPECT_FALSE(fs::exists(jpegCopy));
  // No later load replaces this copy, and TearDown does not reach it.
  fs::remove(loaded.TextSurface.TextureName.Str());
}

TEST_F(DocumentTest, PreviewIsSmallAndReachableThroughItsOffset) {
  TVuzuDO e({0, 0, 425, 212});
  SaveEffectDocument(e, Path("p.lwh"), Picture(425, 212));
  std::vector<std::uint8_t> bytes = ReadAll(Path("p.lwh"));
  codecs::ByteReader r(bytes, "short");
  // Byte 580 holds the offset of the preview block. The block is the length n, then n bytes of
  // JPEG, then n again, and exactly 100 bytes follow it to the end of the file.
  std::uint32_t offset = r.U32(580);
  std::uint32_t n = r.U32(offset);
  EXPECT_EQ(r.U32(offset + 4 + n), n);
  EXPECT_EQ(offset + 8 + n + 100, bytes.size());
  std::string preview = ReadDocumentPreview(Path("p.lwh"));
  ASSERT_EQ(preview.size(), n);
  gdi::Bitmap small = codecs::DecodeJpeg(codecs::ByteView(reinterpret_cast<const std::uint8_t*>(preview.data()), n));
  // Half of 425 x 212, with the fraction of 212.5 dropped.
  EXPECT_EQ(small.Width(), 212);
  EXPECT_EQ(small.Height(), 106);
  EXPECT_EQ(std::memcmp(bytes.data(), "LWH\x01\x01\x03\x01", 7), 0);
}

TEST_F(DocumentTest, StoredValuesTheReaderAdjusts) {
  TVuzuDO e({0, 0, 100, 100});
  e.Text = std::string(600, 'x');
  e.Print.PrintOptions = 12;
  e.Bevel.BevelSegments[0].SegmentShape = 1;
  e.Bevel.BevelSegmentCount = 2;
  // On loading, this profile is stretched to a width of 1000: X doubles, from 250 to 500 and from
  // 500 to 1000. Y is multiplied by 1000 / 136, so 136 becomes 1000 and 68 becomes 500. Record 0
  // takes the same factor, and its 500 becomes 3676.
  e.Bevel.BevelSegments[1].X = 250;
  e.Bevel.BevelSegments[1].Y = 136;
  e.Bevel.BevelSegments[2].X = 500;
  e.Bevel.BevelSegments[2].Y = 68;
  SaveEffectDocument(e, Path("old.lwh"), Picture(20, 10));
  // Another program's version bytes and an image width of 10000 or more.
  std::vector<std::uint8_t> bytes = ReadAll(Path("old.lwh"));
  bytes[3] = 9;
  bytes[20] = 'Q';
  // Byte 600 holds the image width. The loader does not take 12000 and leaves the caller's 77,
  // while the stored height of 10 still replaces 66, so each side is judged by itself.
  codecs::PatchU32(bytes, 600, 12000);
  WriteAll(Path("old.lwh"), bytes);

  TVuzuDO loaded({0, 0, 100, 100});
  ImageSize size{77, 66};
  LoadEffectDocument(loaded, Path("old.lwh"), size);
  EXPECT_EQ(size.width, 77);
  EXPECT_EQ(size.height, 10);
  // The loaded text is cut to 449 characters.
  EXPECT_EQ(loaded.Text, std::string(449, 'x'));
  // 12 is not kept and becomes 3, the value of a fresh engine. The 9 that Customise sets does
  // survive a round trip.
  EXPECT_EQ(loaded.Print.PrintOptions, 3);
  EXPECT_EQ(loaded.Bevel.BevelSegments[1].X, 500);
  EXPECT_EQ(loaded.Bevel.BevelSegments[2].X, 1000);
  EXPECT_EQ(loaded.Bevel.BevelSegments[1].Y, 1000);
  EXPECT_EQ(loaded.Bevel.BevelSegments[2].Y, 500);
  EXPECT_EQ(loaded.Bevel.BevelSegments[0].Y, Round(500 * 1000.0 / 136));
}

TEST_F(DocumentTest, NotADocumentAndDamagedSeparators) {
  // Long enough that the wrong signature, not an early end, is the reason for refusal.
  WriteAll(Path("x.lwh"), std::vector<std::uint8_t>(3000, 'A'));
  TVuzuDO e({0, 0, 100, 100});
  ImageSize size;
  try {
    LoadEffectDocument(e, Path("x.lwh"), size);
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "\"" + Path("x.lwh") + "\" is not a LetterWhirl file!");
  }
  TVuzuDO good({0, 0, 100, 100});
  SaveEffectDocument(good, Path("g.lwh"), Picture(10, 10));
  std::vector<std::uint8_t> bytes = ReadAll(Path("g.lwh"));
  bytes[680] = 1;  // inside the verified separator after the font
  WriteAll(Path("g.lwh"), bytes);
  // Moves the text away from the default; without this the reset checked below could not be told
  // from an untouched engine.
  e.Text = "changed";
  try {
    LoadEffectDocument(e, Path("g.lwh"), size);
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "Error occured while reading file\r\"" + Path("g.lwh") + "\".");
  }
  EXPECT_EQ(e.Text, "Whirl");  // back to the default effect
  EXPECT_THROW(LoadEffectDocument(e, Path("missing.lwh"), size), Error);
}

// A sample of the stored fields: both ends of a field's range load, one past either end makes
// the document damaged (the default effect comes back, the message names the field), and the
// same holds for the partial file of the field's group.
TEST_F(DocumentTest, StoredValuesOutsideTheirRangesAreRefused) {
  // The name must match an entry of ListParameters, since it is used both to look up the range and
  // to find the field in the error text. The setters capture nothing and so convert to plain
  // function pointers.
  struct Field {
    const char* name;
    void (*set)(TVuzuDO&, std::int64_t);
    int partial;  // the partial file that carries the field, -1 for none
  };
  const Field fields[] = {
      {"HorizontalSpace", [](TVuzuDO& e, std::int64_t v) { e.HorizontalSpace = static_cast<std::int32_t>(v); }, -1},
      {"LogFont.lfEscapement",
       [](TVuzuDO& e, std::int64_t v) { e.LogFont.lfEscapement = static_cast<std::int32_t>(v); }, -1},
      {"TextSurface.VerlaufCount",
       [](TVuzuDO& e, std::int64_t v) { e.TextSurface.VerlaufCount = static_cast<std::int32_t>(v); }, PartialColor},
      {"BGSurface.VerlaufRepeat",
       [](TVuzuDO& e, std::int64_t v) { e.BGSurface.VerlaufRepeat = static_cast<std::int32_t>(v); }, PartialColor},
      {"ShadowBlur", [](TVuzuDO& e, std::int64_t v) { e.Shadow.ShadowBlur = static_cast<std::int32_t>(v); },
       PartialShadow},
      {"BevelHeight", [](TVuzuDO& e, std::int64_t v) { e.Bevel.BevelHeight = static_cast<std::int32_t>(v); },
       PartialBevel},
      {"BevelSegments[2].X",
       [](TVuzuDO& e, std::int64_t v) { e.Bevel.BevelSegments[2].X = static_cast<std::int32_t>(v); }, PartialBevel},
      {"OutlineX", [](TVuzuDO& e, std::int64_t v) { e.Outline.OutlineX = static_cast<std::int32_t>(v); },
       PartialOutline},
      {"OutlinePoints", [](TVuzuDO& e, std::int64_t v) { e.Outline.OutlinePoints = static_cast<std::int32_t>(v); },
       PartialOutline},
      {"FrameBGSize", [](TVuzuDO& e, std::int64_t v) { e.Frame.FrameBGSize = static_cast<std::int32_t>(v); }, -1},
      {"GuideStyle", [](TVuzuDO& e, std::int64_t v) { e.GuideStyle = static_cast<std::int32_t>(v); }, -1},
  };
  // The limits come from the table, not from numbers written here, so the test follows when a
  // range is changed.
  const std::vector<ParameterInfo> table = ListParameters();
  // Saves the default effect with one field changed and reads it back (as a document, or as
  // the partial file `partial`): the empty text when it loads, else the error's text.
  auto roundTrip = [&](const Field& f, std::int64_t value, int partial) -> std::string {
    TVuzuDO e({0, 0, 100, 100});
    f.set(e, value);
    TVuzuDO target({0, 0, 100, 100});
    // Differs from the default text, so the check in the handler can see that a refused load reset
    // the engine.
    target.Text = "mine";
    try {
      if (partial < 0) {
        SaveEffectDocument(e, Path("f.lwh"), Picture(10, 10));
        ImageSize size;
        LoadEffectDocument(target, Path("f.lwh"), size);
      } else {
        SavePartialEffectFile(e, Path("f.part"), partial);
        LoadPartialEffectFile(target, Path("f.part"), partial);
      }
      return {};
    } catch (const Error& error) {
      EXPECT_EQ(target.Text, "Whirl") << f.name << " = " << value << ": the default effect comes back";
      return error.what();
    }
  };
  for (const Field& f : fields) {
    auto info = std::find_if(table.begin(), table.end(), [&](const ParameterInfo& p) { return p.name == f.name; });
    ASSERT_NE(info, table.end()) << f.name;
    // Widened to 64 bits so that lo - 1 and hi + 1 below cannot overflow.
    const auto lo = static_cast<std::int64_t>(info->minimum), hi = static_cast<std::int64_t>(info->maximum);
    for (int partial : {-1, f.partial}) {
      SCOPED_TRACE(std::string(f.name) + (partial < 0 ? " in a document" : " in a partial file"));
      EXPECT_EQ(roundTrip(f, lo, partial), "");
      EXPECT_EQ(roundTrip(f, hi, partial), "");
      for (std::int64_t past : {lo - 1, hi + 1})
        EXPECT_NE(roundTrip(f, past, partial).find(std::string("The value of ") + f.name + " is out of range"),
                  std::string::npos)
            << past;
      // Without a partial file both entries of the list are -1, and the document round would only
      // run twice.
      if (f.partial == -1) break;
    }
  }
  // Point lists have one range for every coordinate.
  TVuzuDO e({0, 0, 100, 100});
  // Saving accepts the value; it is the load that must refuse it. A default guide line has two
  // points, so index 1 exists.
  e.GuidePoints[GuideRight][1].y = kMaxPosition + 1;
  SavePartialEffectFile(e, Path("far.deform"), PartialDeform);
  EXPECT_THROW(LoadPartialEffectFile(e, Path("far.deform"), PartialDeform), Error);
  // The failed load has put the default guides back, so the same point can be set again, this time
  // to the lowest value allowed.
  e.GuidePoints[GuideRight][1].y = -kMaxPosition;
  SaveEffectDocument(e, Path("far.lwh"), Picture(10, 10));
  ImageSize size;
  EXPECT_NO_THROW(LoadEffectDocument(e, Path("far.lwh"), size));
  EXPECT_EQ(e.GuidePoints[GuideRight][1].y, -kMaxPosition);
}

TEST_F(DocumentTest, TruncatedAndFlippedDocumentsNeverCrash) {
  RecordingHost host;  // answers the Retry/Cancel box with Cancel
  TVuzuDO e({0, 0, 64, 48});
  Customise(e);
  e.BGSurface.Kind = 0;
  e.BGSurface.Texture = Picture(8, 8);
  e.Imprint.ImprintOn = 1;
  e.ImprintBitmap = gdi::Bitmap(8, 8, gdi::PixelFormat::Mono1);
  SaveEffectDocument(e, Path("c.lwh"), Picture(64, 48));
  const std::vector<std::uint8_t> good = ReadAll(Path("c.lwh"));
  int outcomes[3] = {};
  // Counts loads in outcomes[0], Error in [1] and Abort in [2]; another exception escapes and
  // fails the test. Each call uses a fresh target, so one damaged file cannot affect the next. The
  // size bound reckons with 8 bytes for each point.
  auto attempt = [&](const std::vector<std::uint8_t>& bytes) {
    WriteAll(Path("bad.lwh"), bytes);
    TVuzuDO target({0, 0, 64, 48});
    ImageSize size;
    try {
      LoadEffectDocument(target, Path("bad.lwh"), size);
      ++outcomes[0];
    } catch (const Error&) {
      ++outcomes[1];
    } catch (const Abort&) {
      ++outcomes[2];
    }
    // No array grows beyond what the file could hold (or the two points it started with).
    for (const auto& guide : target.GuidePoints) EXPECT_LE(guide.size(), std::max<std::size_t>(2, bytes.size() / 8));
  };
  // The odd step makes the cuts fall at changing alignments, inside fields as well as between
  // them.
  for (std::size_t cut = 0; cut < good.size(); cut += 97) attempt({good.begin(), good.begin() + cut});
  std::uint32_t seed = 1;
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> bytes = good;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      // The remainder picks the byte, and the top three bits of the seed, 0 to 7, pick the bit.
      // The fixed start value makes a failing run repeat.
      bytes[seed % bytes.size()] ^= static_cast<std::uint8_t>(1u << (seed >> 29));
    }
    attempt(bytes);
  }
  // Hostile guide counts: far more points than the file holds.
  std::vector<std::uint8_t> hostile = good;
  // Raises the stored count through these two bytes. The loader may fail or not, but the size
  // bound in attempt shows that it does not trust the number.
  hostile[2498] = 0xFF;
  hostile[2499] = 0xFF;
  attempt(hostile);
  EXPECT_GT(outcomes[2], 0);  // truncations end in the cancelled Retry/Cancel box
  EXPECT_GT(outcomes[0], 0);  // flips inside plain values still load
}

TEST_F(DocumentTest, PartialFilesCarryOneGroupEach) {
  TVuzuDO source({0, 0, 200, 100});
  Customise(source);
  // The kinds run from 0 to 4 without gaps, which gives the names part0 to part4 used below.
  for (int kind = PartialDeform; kind <= PartialOutline; ++kind)
    SavePartialEffectFile(source, Path("part" + std::to_string(kind)), kind);
  EXPECT_EQ(fs::file_size(Path("part1")), 480u);
  EXPECT_EQ(fs::file_size(Path("part3")), 176u);
  EXPECT_EQ(fs::file_size(Path("part4")), 162u);
  // Two surfaces of 65 bytes and 100 more make 230. That leaves no room for the texture names,
  // which is why the target's own name must still be there after loading.
  EXPECT_EQ(fs::file_size(Path("part2")), 2u * 65 + 100);

  TVuzuDO target({0, 0, 200, 100});
  target.BGSurface.TextureName = "keep.jpg";
  LoadPartialEffectFile(target, Path("part2"), PartialColor);
  EXPECT_EQ(target.TextSurface.Kind, 1);
  EXPECT_EQ(target.TextSurface.VerlaufColors[2], 0x123456u);
  EXPECT_EQ(target.BGSurface.Color, 0x00AA00u);
  EXPECT_EQ(target.BGSurface.TextureName.Str(), "keep.jpg");
  // Still the default: the colour file must not touch the shadow. Each load below is checked in
  // the same way for its own group.
  EXPECT_EQ(target.Shadow.ShadowBlur, -1);
  LoadPartialEffectFile(target, Path("part3"), PartialShadow);
  EXPECT_TRUE(SameBytes(target.Shadow, source.Shadow));
  LoadPartialEffectFile(target, Path("part1"), PartialBevel);
  EXPECT_TRUE(SameBytes(target.Bevel, source.Bevel));
  LoadPartialEffectFile(target, Path("part4"), PartialOutline);
  EXPECT_TRUE(SameBytes(target.Outline, source.Outline));
  EXPECT_EQ(target.OutlineInner, -3);
  LoadPartialEffectFile(target, Path("part0"), PartialDeform);
  EXPECT_EQ(target.GuidePoints, source.GuidePoints);
  EXPECT_EQ(target.CharDeformH, source.CharDeformH);
  EXPECT_EQ(target.Text, "Whirl");
}

TEST_F(DocumentTest, GuideUndoFileUndoneTwiceReturnsTheNewLines) {
  TVuzuDO e({0, 0, 200, 100});
  Customise(e);
  auto before = e.GuidePoints;
  // Kind 13 covers all guide lines at once, so it takes no line number. It must be recorded before
  // SetGuidesAutomatic overwrites them.
  e.SetUndoRecord(13);
  e.SetGuidesAutomatic();
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.GuidePoints, before);
  ASSERT_TRUE(e.Undo());
  EXPECT_TRUE(e.GuidesAutomatic());
}

TEST_F(DocumentTest, RetryReadsOnceTheRestOfTheFileIsThere) {
  TVuzuDO source({0, 0, 100, 100});
  Customise(source);
  source.BGSurface.Kind = 0;
  source.BGSurface.Texture = Picture(8, 8);
  SaveEffectDocument(source, Path("whole.lwh"), Picture(20, 10));
  std::vector<std::uint8_t> whole = ReadAll(Path("whole.lwh"));
  // The file arrives in two parts; the box's Retry comes after the second part.
  struct CompletingHost : RecordingHost {
    std::string path;
    std::vector<std::uint8_t> rest;
    int boxes = 0;
    lwhirl::MessageResult ShowMessage(const std::string&, const std::string&, lwhirl::MessageIcon,
                                      lwhirl::MessageButtons) override {
      ++boxes;
      // The stream is temporary and closes at the end of the statement, so the added bytes are in
      // the file when Retry is returned.
      std::ofstream(path, std::ios::binary | std::ios::app)
          .write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
      // A second box would append nothing, so the file cannot grow past its true end.
      rest.clear();
      return lwhirl::MessageResult::Retry;
    }
  } host;
  std::size_t cut = 3000;  // inside the guide and curve points
  host.path = Path("part.lwh");
  host.rest.assign(whole.begin() + static_cast<std::ptrdiff_t>(cut), whole.end());
  WriteAll(host.path, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
  TVuzuDO loaded({0, 0, 100, 100});
  ImageSize size;
  LoadEffectDocument(loaded, host.path, size);
  // One box is enough: after Retry the load goes through, and the comparisons show that nothing
  // read around the cut was lost or doubled.
  EXPECT_EQ(host.boxes, 1);
  EXPECT_EQ(loaded.BGSurface.Texture, source.BGSurface.Texture);
  EXPECT_EQ(loaded.GuidePoints, source.GuidePoints);
}

TEST_F(DocumentTest, LongMetafileNameStaysTerminatedAndEachReadHasItsOwnCopy) {
  // 64 characters with the extension, too long for the stored field, so the name has to be cut.
  const std::string name = std::string(60, 'm') + ".wmf";
  WriteAll(Path(name), {1, 2, 3, 4});
  TVuzuDO e({0, 0, 64, 48});
  e.WmfMode = 2;
  e.WmfFileName = Path(name);
  SaveEffectDocument(e, Path("m.lwh"), Picture(64, 48));
  const std::vector<std::uint8_t> bytes = ReadAll(Path("m.lwh"));
  const std::string text(bytes.begin(), bytes.end());
  // Finds the start of the name in the file. Had the cut taken the terminator's place, the byte
  // checked next would be another m.
  const std::size_t field = text.find(std::string(49, 'm'));
  ASSERT_NE(field, std::string::npos);
  EXPECT_EQ(bytes[field + 49], 0);  // the 50-byte field ends in a zero after 49 characters

  // Both engines read the same document and stay alive together, so a shared copy would be deleted
  // or overwritten under one of them.
  TVuzuDO first({0, 0, 64, 48}), second({0, 0, 64, 48});
  ImageSize size;
  LoadEffectDocument(first, Path("m.lwh"), size);
  LoadEffectDocument(second, Path("m.lwh"), size);
  EXPECT_NE(first.WmfFileName, second.WmfFileName);  // renders side by side share no file
  EXPECT_TRUE(IsMetafileCopy(first.WmfFileName));
  const std::string earlier = first.WmfFileName;
  LoadEffectDocument(first, Path("m.lwh"), size);
  EXPECT_FALSE(fs::exists(earlier));  // a later read replaces the copy of an earlier one
  fs::remove(first.WmfFileName);
  fs::remove(second.WmfFileName);
}

TEST_F(DocumentTest, ShortDocumentSaysItEndsEarly) {
  RecordingHost host;
  TVuzuDO e({0, 0, 64, 48});
  SaveEffectDocument(e, Path("whole.lwh"), Picture(64, 48));
  std::vector<std::uint8_t> bytes = ReadAll(Path("whole.lwh"));
  // The signature is intact, so the loader accepts the file and then runs out of bytes. The host
  // answers with Cancel, which ends the load in Abort and not in Error.
  bytes.resize(1000);
  WriteAll(Path("short.lwh"), bytes);
  ImageSize size;
  EXPECT_THROW(LoadEffectDocument(e, Path("short.lwh"), size), Abort);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Error occured while reading file.\rThe file ends early.");
}

TEST_F(DocumentTest, TemporaryFilesOfADocumentGoWhenTheRenderEnds) {
  // A private temporary folder of this test's own.
  const char* saved = std::getenv("TMPDIR");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  ::setenv("TMPDIR", dir.c_str(), 1);
  // Puts the variable back even when an ASSERT leaves the test early. A variable that was not set
  // is removed again, since an empty value is not the same as none.
  struct Restore {
    bool had;
    std::string value;
    ~Restore() { had ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR"); }
  } restore{saved != nullptr, savedValue};
  // Asked for only after TMPDIR is set, so that it lies under this test's folder.
  const fs::path folder = fs::path(TempFolder()).parent_path();

  TVuzuDO source({0, 0, 64, 48});
  codecs::WriteJpeg(Path("wood.jpg"), Picture(16, 16), 90);
  source.TextSurface.Kind = 0;
  source.TextSurface.TextureName = Path("wood.jpg");
  source.TextSurface.Texture = codecs::ReadJpeg(Path("wood.jpg"));
  WriteAll(Path("shape.wmf"), {1, 2, 3, 4});
  source.WmfMode = 2;
  source.WmfFileName = Path("shape.wmf");
  SaveEffectDocument(source, Path("t.lwh"), Picture(64, 48));

  // Left by earlier runs: stale pictures and copies go, fresh ones and other files stay.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(72);
  // Each name tests one condition: the first two have a temporary name and are old, notes.txt is
  // old but has a foreign name, and fresh.jpg is new. The time is set after writing, since writing
  // would renew it.
  for (const char* file : {"LW0ABCD.jpg", "lwh1234.wmf", "notes.txt", "fresh.jpg"}) {
    WriteAll((folder / file).string(), {1});
    if (std::string(file) != "fresh.jpg") fs::last_write_time(folder / file, old);
  }

  TVuzuDO e({0, 0, 64, 48});
  ImageSize size;
  LoadEffectDocument(e, Path("t.lwh"), size);
  // Proves that the copies did lie in this folder; otherwise their absence below would say
  // nothing.
  ASSERT_EQ(fs::path(e.TextSurface.TextureName.Str()).parent_path(), folder);
  ASSERT_EQ(fs::path(e.WmfFileName).parent_path(), folder);
  RemoveTemporaryFiles(e);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  // Comparing the whole set shows that both copies and both stale files are gone and nothing else
  // is. A set is used because the directory comes in no fixed order.
  EXPECT_EQ(left, (std::set<std::string>{"notes.txt", "fresh.jpg"}));
  // Files of the user that a document names elsewhere are never touched.
  EXPECT_TRUE(fs::exists(Path("wood.jpg")));
  EXPECT_TRUE(fs::exists(Path("shape.wmf")));
}
