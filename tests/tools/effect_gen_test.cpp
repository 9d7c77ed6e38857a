// The effect generator's settings: the first start's defaults, the delay's text both ways, and
// writing, where a delay that is no number leaves the old one.
#include "tools/effect_gen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tools/user_dirs.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

// Gives a test a settings path with no file behind it and removes the file afterwards. The process
// id keeps test programs running at the same time apart. Declare it before the store, so that the
// store is destroyed first.
struct StoreFile {
  StoreFile() : path((fs::temp_directory_path() / ("effect-gen-" + std::to_string(::getpid()) + ".ini")).string()) {
    fs::remove(path);
  }
  ~StoreFile() { fs::remove(path); }
  std::string path;
};

TEST(GeneratorSettings, AFirstStartVariesEverythingAndSavesNothing) {
  StoreFile file;
  SettingsStore store(file.path);
  const GeneratorSettings s = ReadGeneratorSettings(store, "/opt/lwhirl");
  EXPECT_EQ(s.Flags(), "111111111111");
  EXPECT_FALSE(s.details);
  EXPECT_FALSE(s.autoSave);
  // The documents folder depends on the machine. Where there is none, the program folder passed to
  // the read takes its place.
  const std::string documents = DocumentsFolder().empty() ? "/opt/lwhirl" : DocumentsFolder();
  EXPECT_EQ(s.autoSaveDir, documents + "/LetterWhirl");
  EXPECT_TRUE(s.preview);
  EXPECT_EQ(s.genPreview, 2);
  EXPECT_FALSE(s.fullMode);
  EXPECT_FALSE(s.isPause);
  EXPECT_EQ(s.demoPause, 1500);
  // The pause is off, so its length counts as 0 although 1500 ms are kept for the field.
  EXPECT_EQ(s.PauseMs(), 0);
  EXPECT_EQ(FormatDelay(s.demoPause), "1.5");
}

TEST(GeneratorSettings, DelaysReadAndShowAsSeconds) {
  // An empty optional means the text is refused. Spaces around a number are accepted, but a comma
  // is not. 2147483 seconds make 2147483000 ms, which still fits an int, while 99999999 seconds do
  // not.
  const std::pair<const char*, std::optional<int>> texts[] = {
      {"1.5", 1500}, {"2", 2000},         {"2.25", 2250},        {" 0.1 ", 100},  {"0", 0},
      {"abc", {}},   {"", {}},            {"2,25", {}},          {"-1", {}},      {"1.5s", {}},
      {"inf", {}},   {"99999999", {}},    {"2147483", 2147483000},
  };
  for (const auto& [text, ms] : texts) EXPECT_EQ(ParseDelay(text), ms) << '"' << text << '"';
  // One decimal at most is shown, and none for whole seconds: 12340 ms become "12.3" and 2000 ms
  // become "2".
  const std::pair<int, const char*> shown[] = {{1500, "1.5"}, {2000, "2"}, {0, "0"}, {100, "0.1"}, {12340, "12.3"}};
  for (const auto& [ms, text] : shown) EXPECT_EQ(FormatDelay(ms), text) << ms;
}

TEST(GeneratorSettings, WritingStopsBeforeADelayThatIsNoNumber) {
  StoreFile file;
  SettingsStore store(file.path);
  GeneratorSettings s;
  // Indices 5 and 11 are the sixth and twelfth characters of the flags, hence "111110111110"
  // below; index 5 is stored under FX_tl.
  s.vary[5] = s.vary[11] = false;
  s.autoSave = true;
  s.autoSaveDir = "/tmp/My Effects";
  s.preview = false;
  s.genPreview = 3;
  s.isPause = true;
  // The delay is passed as the text of the field, and the 2250 read back comes from it.
  EXPECT_TRUE(WriteGeneratorSettings(store, s, "2.25"));
  GeneratorSettings back = ReadGeneratorSettings(store, "");
  EXPECT_EQ(back.Flags(), "111110111110");
  EXPECT_EQ(store.ReadString("Options", "FX_tl", ""), "0");
  EXPECT_TRUE(back.autoSave);
  EXPECT_EQ(back.autoSaveDir, "/tmp/My Effects");
  EXPECT_FALSE(back.preview);
  EXPECT_EQ(back.genPreview, 3);
  EXPECT_EQ(back.demoPause, 2250);
  EXPECT_EQ(back.PauseMs(), 2250);

  // Changed before the failing call to show that it is no rollback: the values written ahead of
  // the delay stay, and only the delay keeps its old 2250.
  s.fullMode = true;
  EXPECT_FALSE(WriteGeneratorSettings(store, s, "abc"));
  back = ReadGeneratorSettings(store, "");
  EXPECT_TRUE(back.fullMode);
  EXPECT_EQ(back.demoPause, 2250);

  // Values that no dialog writes fall back to their defaults.
  store.WriteInteger("Options", "GenPreview", 7);
  store.WriteInteger("Options", "DemoPause", -5);
  // 7 and -5 are readable integers, so the store returns them as they are and the reading of the
  // settings has to reject them by range.
  back = ReadGeneratorSettings(store, "");
  EXPECT_EQ(back.genPreview, 2);
  EXPECT_EQ(back.demoPause, 1500);
}

}  // namespace
