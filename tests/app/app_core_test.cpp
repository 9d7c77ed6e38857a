// The window's core: its texts, settings, recent files, document names, file reading and help.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "../tools/recording_host.h"
#include "app/document_commands.h"
#include "app/help_topics.h"
#include "app/recent_files.h"
#include "app/texts.h"
#include "app/window_settings.h"
#include "base/error.h"
#include "codecs/metafile_writer.h"
#include "codecs/png_codec.h"
#include "engine/vuzu_do.h"
#include "files/document.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, so that tests can all use short names such as "s.ini" and
// "lwhirl.ini" and still begin without stored settings. The bodies reach the folder through Path
// and Write.
class AppCore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart and the test's name keeps the tests of
    // one process apart, as in "app-4711-FirstStartTakesTheDefaults".
    dir = fs::temp_directory_path() / ("app-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by a broken-off run could hand its old
    // settings to this one. Removing a folder that does not exist is no error.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Replaces a file already there. The stream is a temporary and closes at the end of the
  // statement, so the bytes are in the file before the code under test opens it.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  fs::path dir;
};

// A file that cannot be opened gives an empty string instead of an error; the callers then fail at
// their own check of the contents.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// ---------------------------------------------------------------- texts

TEST(Texts, MenusHaveTheirEntriesAndHintsByPosition) {
  // The counts take in the separators and the places kept for recent files, since the window
  // addresses entries by position.
  const std::pair<std::string_view, std::size_t> counts[] = {{"&File", 14}, {"&Edit", 7}, {"&View", 5}, {"&Help", 8}};
  auto menus = texts::MainMenus();
  // Stops the test on a mismatch, because the loop below indexes counts by menu and a fifth menu
  // would read past its end.
  ASSERT_EQ(menus.size(), 4u);
  for (std::size_t m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(menus[m].caption, counts[m].first);
    EXPECT_EQ(menus[m].entries.size(), counts[m].second) << menus[m].caption;
    for (const texts::MenuEntry& e : menus[m].entries) {
      // Separators and the recent files carry no hint; every other entry a caption and a hint.
      const bool quiet = e.IsSeparator() || (e.name.starts_with("File") && e.caption.empty());
      EXPECT_EQ(e.hint.empty(), quiet) << e.name;
      if (!quiet) {
        EXPECT_FALSE(e.caption.empty()) << e.name;
      }
    }
  }
  EXPECT_EQ(texts::FindMenuEntry("UndoMenu")->hint, "Redo the last change");
  EXPECT_EQ(texts::FindMenuEntry("KostenloseTexturenMenu")->caption, "Free &styles, textures, samples");
  // An unknown name gives a null pointer, so the two lookups above may be dereferenced only
  // because their names exist.
  EXPECT_EQ(texts::FindMenuEntry("NoSuchMenu"), nullptr);
}

TEST(Texts, EveryControlHasItsOwnLongHint) {
  std::set<std::string_view> names;
  for (const texts::ControlHint& row : texts::ControlHints()) {
    // The insert reports false for a name already in the set. A doubled row is named here and also
    // leaves the total below short.
    EXPECT_TRUE(names.insert(row.control).second) << row.control << " twice";
    EXPECT_GE(row.hint.size(), 12u) << row.control;
  }
  EXPECT_EQ(names.size(), 97u);
  EXPECT_EQ(texts::ControlHintFor("TextureAlterSpeedButton"), "Edits the selected texture");
  EXPECT_EQ(texts::ControlHintFor("SmoothFontSpeedButton"), "Best output quality including smoothness and antialiasing");
  // A control without a row gets an empty hint, not an error.
  EXPECT_EQ(texts::ControlHintFor("Image1"), "");
}

TEST(Texts, FormatFillsPlaceholdersInTurn) {
  EXPECT_EQ(texts::Format(texts::kSaveChanges, {"/a/b.lwh"}), "Save changes in\"/a/b.lwh\"?");
  EXPECT_EQ(texts::Format(texts::kStylePosition, {"5", "106"}), "5 / 106");
  // "%d" takes the first value although it is text, "%%" becomes one percent sign without using a
  // value, and the last "%s" stays as it is because the two values are used up.
  EXPECT_EQ(texts::Format("%d%% of %s, %s", {"50", "x"}), "50% of x, %s");
  EXPECT_EQ(texts::UndoCaption(0), "None");
  // 13 is the last kind with a caption; a number past either end gives "?".
  EXPECT_EQ(texts::UndoCaption(13), "Deform");
  EXPECT_EQ(texts::UndoCaption(14), "?");
  EXPECT_EQ(texts::UndoCaption(-1), "?");
}

// ---------------------------------------------------------------- settings

TEST_F(AppCore, FirstStartTakesTheDefaults) {
  // The file does not exist yet, so each value read below is a default.
  SettingsStore store(Path("s.ini"));
  WindowSettings s(store);
  // The argument limits the height: 1080 leaves the default of 580, while 480 further down cuts it
  // to 480.
  const WindowGeometry g = s.Geometry(1080);
  EXPECT_EQ(g.width, 640);
  EXPECT_EQ(g.height, 580);
  EXPECT_EQ(g.left, -1);
  EXPECT_EQ(g.top, 93);
  EXPECT_FALSE(g.maximized);
  EXPECT_EQ(s.Geometry(480).height, 480);  // a small screen
  // With nothing stored, the size passed in comes back unchanged, so the caller decides the
  // default.
  EXPECT_EQ(s.ImageSize({400, 200}), (ImageExtent{400, 200}));
  EXPECT_EQ(s.ImageSize({360, 150}), (ImageExtent{360, 150}));
  EXPECT_TRUE(s.ShortHelp());
  EXPECT_TRUE(s.TipOfDay());
  EXPECT_FALSE(s.Profi());
  EXPECT_EQ(s.Smooth(), 2);
  EXPECT_EQ(s.DirPreview(), 2);
  EXPECT_EQ(s.CustomColors(), std::vector<std::uint32_t>(16, 0xFFFFFF));
}

TEST_F(AppCore, StoredImageSizesOutsideTheirRangeAreReplaced) {
  // Each axis is judged alone: 20 x 100 keeps its height and takes 400 for the width. The rows
  // show 50 and 1000 accepted as widths and 1001 refused, 30 and 700 accepted as heights and 29
  // refused. Text that is no number counts as out of range.
  const struct {
    const char* width;
    const char* height;
    ImageExtent expected;
  } cases[] = {
      {"20", "100", {400, 100}}, {"1200", "800", {400, 200}}, {"50", "30", {50, 30}},
      {"1000", "700", {1000, 700}}, {"1001", "29", {400, 200}}, {"abc", "", {400, 200}},
  };
  for (const auto& c : cases) {
    SettingsStore store(Path("s.ini"));
    store.WriteString("Image", "Width", c.width);
    store.WriteString("Image", "Height", c.height);
    EXPECT_EQ(WindowSettings(store).ImageSize({400, 200}), c.expected) << c.width << " x " << c.height;
  }
}

TEST_F(AppCore, GeometryIsWrittenOnlyInTheNormalStateAndTheExitValuesAlways) {
  SettingsStore store(Path("s.ini"));
  WindowSettings s(store);
  s.WriteGeometry({10, 20, 800, 600, false}, true);
  // The maximized size must not replace 800 x 600, or the window would have no normal size to go
  // back to. Of this call just the maximized flag is kept.
  s.WriteGeometry({0, 0, 1920, 1050, true}, false);
  EXPECT_EQ(store.ReadInteger("Options", "Width", 0), 800);
  EXPECT_EQ(store.ReadInteger("Options", "Left", 0), 10);
  EXPECT_TRUE(store.ReadBool("Options", "maximized", false));

  ExitSettings exit;
  exit.shortHelp = false;
  exit.image = {321, 123};
  exit.smooth = 0;
  exit.profi = true;
  // Stored before the exit so that the white at index 1 of the list below has an older colour to
  // leave in place.
  store.WriteString("CustomColors", "1", "123456");
  exit.customColors = {0x0000FF, 0xFFFFFF, 0xABCDEF};
  s.WriteExit(exit);
  // The first store is still open here, so the values must have reached the file without waiting
  // for its destruction.
  SettingsStore again(Path("s.ini"));
  WindowSettings read(again);
  EXPECT_FALSE(read.ShortHelp());
  EXPECT_EQ(read.ImageSize({400, 200}), (ImageExtent{321, 123}));
  EXPECT_EQ(read.Smooth(), 0);
  EXPECT_TRUE(read.Profi());
  // White is not written, so the colour stored before under its number stays.
  EXPECT_EQ(again.ReadString("CustomColors", "0", ""), "0000FF");
  EXPECT_EQ(again.ReadString("CustomColors", "1", ""), "123456");
  // The count includes the white that was left out, so a reader has to expect gaps among the
  // numbers.
  EXPECT_EQ(again.ReadInteger("CustomColors", "Count", 0), 3);
  EXPECT_EQ(read.CustomColors()[2], 0xABCDEFu);
  // A number that was never stored reads as white.
  EXPECT_EQ(read.CustomColors()[3], 0xFFFFFFu);
}

TEST_F(AppCore, FirstRunImportsTheIniBesideTheProgramOnce) {
  // Covers what the reader must cope with: a comment line, an empty line, CR LF line ends, blanks
  // around "=" and backslashes that are plain characters, not escapes.
  Write("lwhirl.ini", "; old settings\r\n[Options]\r\nWidth=777\r\nOpenDir=C:\\My Files\r\n\r\n[Files]\r\nCount = 1\r\n1=/x/y.lwh\r\n");
  SettingsStore store(Path("s.ini"));
  WindowSettings s(store);
  EXPECT_TRUE(s.ImportFirstRun(Path("lwhirl.ini")));
  EXPECT_EQ(store.ReadInteger("Options", "Width", 0), 777);
  EXPECT_EQ(store.ReadString("Options", "OpenDir", ""), "C:\\My Files");
  EXPECT_EQ(store.ReadString("Files", "1", ""), "/x/y.lwh");
  // Once a window has written its height, the file is not read again.
  store.WriteInteger("Options", "Height", 500);
  Write("lwhirl.ini", "[Options]\r\nWidth=111\r\n");
  EXPECT_FALSE(s.ImportFirstRun(Path("lwhirl.ini")));
  EXPECT_EQ(store.ReadInteger("Options", "Width", 0), 777);
  EXPECT_FALSE(WindowSettings(store).ImportFirstRun(Path("missing.ini")));
}

TEST_F(AppCore, ResetAllSettingsWipesTheStoreAndTheIni) {
  Write("lwhirl.ini", "[Options]\nWidth=777\n");
  {
    SettingsStore store(Path("s.ini"));
    store.WriteInteger("Options", "Width", 900);
    // Without the key in the store, the call reports false and both files stay.
    EXPECT_FALSE(WindowSettings(store).ResetIfAsked(Path("lwhirl.ini")));
    EXPECT_TRUE(fs::exists(Path("s.ini")));
    store.WriteString("Options", "ResetAllSettings", "1");
    EXPECT_TRUE(WindowSettings(store).ResetIfAsked(Path("lwhirl.ini")));
  }
  // Checked after the block has destroyed the store, so a store that wrote its values back on the
  // way out would be caught.
  EXPECT_FALSE(fs::exists(Path("s.ini")));
  EXPECT_FALSE(fs::exists(Path("lwhirl.ini")));
  SettingsStore fresh(Path("s.ini"));
  EXPECT_EQ(WindowSettings(fresh).Geometry(1080).width, 640);
}

// ---------------------------------------------------------------- recent files

TEST_F(AppCore, RecentFilesAppendUntilFullThenTheNewestTakesTheTop) {
  SettingsStore store(Path("s.ini"));
  RecentFiles recent(store);
  // Four places for five files: 1 to 4 are appended in order, then 5 goes to the top and 4, the
  // last, drops out, which gives 5, 1, 2, 3.
  for (const char* f : {"/d/1.lwh", "/d/2.lwh", "/d/3.lwh", "/d/4.lwh", "/d/5.lwh"}) recent.Add(f);
  const std::vector<std::string> expected = {"/d/5.lwh", "/d/1.lwh", "/d/2.lwh", "/d/3.lwh"};
  EXPECT_EQ(recent.Entries(), expected);
  // Kept in the store, read back by the next window.
  EXPECT_EQ(RecentFiles(store).Entries(), expected);
  EXPECT_EQ(store.ReadInteger("Files", "Count", 0), 4);

  // Entries are counted from 1, as in the menu, so this takes "/d/1.lwh" from behind "/d/5.lwh".
  recent.MoveToTop(2);  // re-opening the second entry
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/d/1.lwh", "/d/5.lwh", "/d/2.lwh", "/d/3.lwh"}));
  // A file already listed moves to the top and is not entered twice; the other three keep their
  // order.
  recent.Add("/d/3.lwh");
  EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/d/3.lwh", "/d/1.lwh", "/d/5.lwh", "/d/2.lwh"}));
  EXPECT_EQ(RecentFiles(store).Entries(), recent.Entries());
  // Two files whose names differ only in case are two files.
  recent.Add("/d/1.LWH");
  EXPECT_EQ(recent.Entries().front(), "/d/1.LWH");
  EXPECT_EQ(recent.Entries()[1], "/d/3.lwh");
  EXPECT_EQ(recent.Caption(1), "&1 1.LWH");
}

TEST_F(AppCore, RecentCaptionsShowAnAmpersandOfTheName) {
  SettingsStore store(Path("s.ini"));
  RecentFiles recent(store);
  recent.Add("/d/Tom & Jerry.lwh");
  // In a menu text a single ampersand marks the shortcut letter, so one that belongs to the name
  // has to be doubled.
  EXPECT_EQ(recent.Caption(1), "&1 Tom && Jerry.lwh");
}

// ---------------------------------------------------------------- document names

TEST(DocumentNames, ProposedNameIsTheTextsLettersAndDigits) {
  // An unnamed document takes its name from the text: lower case, with blanks, punctuation and
  // line breaks dropped.
  EXPECT_EQ(ProposedSaveName("unnamed.lwh", "Hello, World!"), "helloworld");
  EXPECT_EQ(ProposedSaveName("unnamed.lwh", "Happy\r\nBirthday 2024!"), "happybirthday2024");
  // The name is cut at 60 characters, so the end of a longer text never shows.
  EXPECT_EQ(ProposedSaveName("unnamed.lwh", std::string(70, 'a') + "bc"), std::string(60, 'a'));
  EXPECT_EQ(ProposedSaveName("unnamed.lwh", "\xE9t\xE9"), "t");
  // A document that has a name proposes it again without folder and extension, with its capital
  // and blank kept and the text ignored.
  EXPECT_EQ(ProposedSaveName("/home/u/My Logo.lwh", "anything"), "My Logo");
}

TEST(DocumentNames, TypedNamesAreCompletedByTheirType) {
  // A bitmap name with ".bmp" before a further ending is left alone, while a document name gets
  // ".lwh" even after ".png". The enhanced flag turns a metafile's ".wmf" into ".emf". Type 12 has
  // no extension, so nothing is added.
  const struct {
    const char* typed;
    int type;
    bool enhanced;
    const char* written;
  } cases[] = {
      {"/d/logo", SaveBmp, false, "/d/logo.bmp"},
      {"/d/my.bmp.old", SaveBmp, false, "/d/my.bmp.old"},
      {"/d/LOGO.BMP", SaveBmp, false, "/d/LOGO.BMP"},
      {"/d/logo", SaveDocument, false, "/d/logo.lwh"},
      {"/d/logo.png", SaveDocument, false, "/d/logo.png.lwh"},
      {"/d/logo", SaveMetafile, false, "/d/logo.wmf"},
      {"/d/logo", SaveMetafile, true, "/d/logo.emf"},
      {"/d/logo", 10, false, "/d/logo.shadow"},
      {"/d/logo", 12, false, "/d/logo"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteSaveName(c.typed, c.type, c.enhanced), c.written) << c.typed;
}

TEST(DocumentNames, FilesAreOpenedByTheirExtension) {
  // Case does not matter. An extension that is not known, even ".jpeg", and a name without one
  // both fall to Document. The partial number is -1 except for the partial kinds, where it tells
  // which part the file holds.
  const struct {
    const char* path;
    OpenKind kind;
    int partial;
  } cases[] = {
      {"a.jpg", OpenKind::Picture, -1},   {"a.PNG", OpenKind::Picture, -1}, {"a.rle", OpenKind::Picture, -1},
      {"a.jpeg", OpenKind::Document, -1}, {"a.Wmf", OpenKind::Metafile, -1}, {"a.emf", OpenKind::Metafile, -1},
      {"a.deform", OpenKind::Partial, 0}, {"a.OUTLINE", OpenKind::Partial, 4}, {"a.lwh", OpenKind::Document, -1},
      {"noext", OpenKind::Document, -1},
  };
  for (const auto& c : cases) {
    OpenTarget t = ClassifyOpenFile(c.path);
    EXPECT_EQ(t.kind, c.kind) << c.path;
    EXPECT_EQ(t.partialKind, c.partial) << c.path;
  }
  EXPECT_EQ(DocumentNameFor("/p/photo.jpg"), "/p/photo.lwh");
  // Just the last extension is exchanged.
  EXPECT_EQ(DocumentNameFor("/p/shape.tar.wmf"), "/p/shape.tar.lwh");
}

TEST_F(AppCore, APictureBecomesTheBackgroundTextureOnlyWhenItReads) {
  RecordingHost host;
  gdi::Bitmap photo(30, 20);
  photo.Fill(gdi::Rgb(10, 200, 30));
  codecs::WritePngFromPicture(Path("photo.png"), photo);
  TVuzuDO e({0, 0, 400, 200});
  // Set as if a metafile were loaded, so that the 0 expected below shows that a picture ends that
  // mode.
  e.WmfMode = 2;
  ImageSize size = ReadIntoEngine(e, Path("photo.png"), ClassifyOpenFile(Path("photo.png")), false);
  EXPECT_EQ(size.width, 30);
  EXPECT_EQ(size.height, 20);
  EXPECT_EQ(e.BGSurface.Kind, 0);
  EXPECT_EQ(e.BGSurface.TextureName.Str(), Path("photo.png"));
  EXPECT_EQ(e.BGSurface.Texture.GetPixel(3, 3), gdi::Rgb(10, 200, 30));
  EXPECT_EQ(e.WmfMode, 0);

  // A text file named like a picture changes nothing.
  Write("fake.jpg", "not a picture at all");
  // Moved away from 0, the kind a picture sets, so that a failed read which had already switched
  // it would be noticed.
  e.BGSurface.Kind = 2;
  EXPECT_THROW(ReadIntoEngine(e, Path("fake.jpg"), ClassifyOpenFile(Path("fake.jpg")), false), Error);
  EXPECT_EQ(e.BGSurface.Kind, 2);
  EXPECT_EQ(e.BGSurface.TextureName.Str(), Path("photo.png"));
  EXPECT_THROW(ReadIntoEngine(e, Path("missing.png"), ClassifyOpenFile(Path("missing.png")), false), Error);
}

TEST_F(AppCore, AMetafileBecomesTheShapeOfTheText) {
  RecordingHost host;
  TVuzuDO source({0, 0, 200, 100});
  gdi::Bitmap picture(200, 100);
  gdi::Canvas canvas(picture);
  ASSERT_TRUE(source.RecalcAndRender(canvas, false));
  ASSERT_TRUE(source.BuildTextPath(canvas, false) && source.DeformPath());
  // Makes the input from the engine's own deformed text path, so no metafile has to be kept with
  // the tests. The call returns the name it wrote.
  const std::string file =
      codecs::WriteMetafile(source.PathPoints, source.PathTypes, 200, 100, Path("shape.emf"), codecs::MetafileKind::Enhanced);

  TVuzuDO e({0, 0, 400, 200});
  // A line unlike the automatic ones, so that GuidesAutomatic below proves the load put them back.
  e.GuidePoints[GuideTop] = {{5, 5}, {300, 9}};
  ReadIntoEngine(e, file, ClassifyOpenFile(file), true);
  EXPECT_EQ(e.WmfMode, 1);
  EXPECT_EQ(e.WmfFileName, file);
  EXPECT_TRUE(e.Text.empty());
  EXPECT_TRUE(e.GuidesAutomatic());
  EXPECT_GT(e.TextWidth, 0);
  // The last argument chooses the mode: true gave 1 above, false gives 2.
  ReadIntoEngine(e, file, ClassifyOpenFile(file), false);
  EXPECT_EQ(e.WmfMode, 2);

  Write("bad.wmf", "garbage");
  // The loads above emptied the text, so it is filled again to show that a failed read leaves it
  // alone.
  e.Text = "kept";
  EXPECT_THROW(ReadIntoEngine(e, Path("bad.wmf"), ClassifyOpenFile(Path("bad.wmf")), false), Error);
  EXPECT_EQ(e.Text, "kept");
}

TEST_F(AppCore, EachSaveTypeWritesItsFormat) {
  // Passed to none of the calls, yet it holds their messages at the end: it collects them for as
  // long as it lives.
  RecordingHost host;
  TVuzuDO e({0, 0, 120, 60});
  gdi::Bitmap picture(120, 60);
  gdi::Canvas canvas(picture);
  ASSERT_TRUE(e.RecalcAndRender(canvas, false));
  // The first bytes of each file tell the format, so a file of the right name with the wrong
  // contents fails.
  const struct {
    int type;
    const char* name;
    const char* magic;
  } cases[] = {
      {SaveDocument, "a.lwh", "LWH"}, {SaveBmp, "a.bmp", "BM"}, {SaveJpeg, "a.jpg", "\xFF\xD8"},
      {SavePng, "a.png", "\x89PNG"},   {SaveTiff, "a.tif", "II"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteSaveType(e, canvas, Path(c.name), c.type, {}), Path(c.name));
    EXPECT_TRUE(ReadFile(Path(c.name)).starts_with(c.magic)) << c.name;
  }
  ExportOptions enhanced;
  enhanced.option = 1;
  EXPECT_EQ(WriteSaveType(e, canvas, Path("m.emf"), SaveMetafile, enhanced), Path("m.emf"));
  EXPECT_EQ(WriteSaveType(e, canvas, Path("a.bevel"), 8, {}), Path("a.bevel"));
  TVuzuDO back({0, 0, 120, 60});
  // Changed after the first write, so 321 can reach the second engine only by way of the file
  // written next.
  e.Bevel.BevelHeight = 321;
  WriteSaveType(e, canvas, Path("a.bevel"), 8, {});
  LoadPartialEffectFile(back, Path("a.bevel"), PartialBevel);
  EXPECT_EQ(back.Bevel.BevelHeight, 321);
  // An unknown type writes nothing and says so.
  EXPECT_EQ(WriteSaveType(e, canvas, Path("a.xyz"), 12, {}), "");
  EXPECT_FALSE(fs::exists(Path("a.xyz")));
  ASSERT_FALSE(host.messages.empty());
  EXPECT_EQ(host.messages.back().text, ">not supported< 12");
}

// ---------------------------------------------------------------- help

TEST(Help, TopicsPopupsAndIndexAreRead) {
  // Two keywords on one index line are split at the semicolon. The text holds an empty line inside
  // the first body, which must stay, and one after it, which must go.
  const HelpFile help = HelpFile::Parse(
      "@topic 101 Style page\n@index styles; built-in styles\n<p>One</p>\n\n<p>Two</p>\n\n"
      "@popup 5 Tip\n@index tips\nA tip.\n@topic 30 Assistant\n<p>Step</p>\n");
  ASSERT_EQ(help.Topics().size(), 3u);
  const HelpTopic* style = help.Find(101);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->title, "Style page");
  EXPECT_FALSE(style->popup);
  EXPECT_EQ(style->body, "<p>One</p>\n\n<p>Two</p>");
  EXPECT_TRUE(help.Find(5)->popup);
  EXPECT_EQ(help.Find(7), nullptr);
  const std::vector<HelpIndexEntry> index = help.Index();
  // Three entries from two index lines, sorted by keyword and not by topic: "built-in styles",
  // "styles", "tips".
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index[0].keyword, "built-in styles");
  EXPECT_EQ(index[2].context, 5);
  EXPECT_EQ(HelpLinkContext("topic:102"), 102);
  // 0 stands for a link that leads to no topic, be it a bad number or another kind of address.
  EXPECT_EQ(HelpLinkContext("topic:x"), 0);
  EXPECT_EQ(HelpLinkContext("https://x"), 0);
}

TEST(Help, MalformedFilesNameTheirLine) {
  // In turn: a topic without a number, a number used twice, an index line before any topic, and an
  // unknown command.
  for (const char* bad : {"@topic Style\n", "@topic 1 A\n@topic 1 B\n", "@index x\n", "@topic 2 A\n@weird\n"}) {
    try {
      HelpFile::Parse(bad);
      // Reached only when Parse accepts the text; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << bad;
    }
  }
}

TEST(Help, TheProgramsHelpHasEveryBoundTopic) {
  // Reads the help text from the source tree, so a topic removed there fails here. If the file is
  // not found the text is empty and the first lookup below fails.
  const std::string text = ReadFile(LWHIRL_TEST_DATA "/../../lwhirl/app/help/lwhirl_help.txt");
  const HelpFile help = HelpFile::Parse(text);
  std::vector<int> bound = {30, 70, 71, 72, 73, 74, 101, 102, 103, 104, 105, 106, 107, 108, 120};
  for (int tip = 1; tip <= 17; ++tip) bound.push_back(tip);
  for (int context : bound) {
    const HelpTopic* topic = help.Find(context);
    ASSERT_NE(topic, nullptr) << "context " << context;
    EXPECT_GT(topic->body.size(), 40u) << "context " << context;
  }
  for (int tip = 1; tip <= 17; ++tip) EXPECT_TRUE(help.Find(tip)->popup) << tip;
  for (int page = 101; page <= 108; ++page) EXPECT_FALSE(help.Find(page)->popup) << page;
  // Every link leads to a topic.
  for (const HelpTopic& topic : help.Topics())
    for (std::size_t at = topic.body.find("href=\""); at != std::string::npos; at = topic.body.find("href=\"", at + 1)) {
      // The six characters of href=" are skipped and the rest runs to the closing quote, so
      // href="topic:102" gives topic:102.
      const std::string href = topic.body.substr(at + 6, topic.body.find('"', at + 6) - at - 6);
      // An address of another kind gives context 0 and fails here too, as long as no topic has
      // that number.
      EXPECT_NE(help.Find(HelpLinkContext(href)), nullptr) << topic.context << " links to " << href;
    }
}
