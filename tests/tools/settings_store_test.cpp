/*
 * Checks the settings file by writing through one store and reading through another on the same
 * path, so that a value must have reached the disk to be found. The tests cover lookup without
 * regard to case, fallbacks, batched writes and a process that dies while saving. The last one
 * goes through ReadRegString, which maps registry-style keys to the store and to the user's
 * documents folder.
 */
#include "tools/settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/atomic_file.h"
#include "tools/utils.h"

using namespace lwhirl;
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only clears the folder and does not create it, so the first write has to make the missing
    // directories of the path itself.
    fs::remove_all(dir);
    path = (dir / "Brasswick" / "LetterWhirl.ini").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

TEST_F(SettingsStoreTest, ValuesPersistAndMatchWithoutCase) {
  {
    // The inner scope ends this store before the next one opens the file.
    SettingsStore store(path);
    store.WriteInteger("Options", "Width", 640);
    store.WriteBool("Options", "ShortHelp", false);
    store.WriteString("Files", "1", "/home/a/b c.lwh");
    // Line breaks and a backslash are the characters a line-based file must escape; they have to
    // come back unchanged.
    store.WriteString("Files", "Text", "two\r\nlines \\ here");
  }
  SettingsStore store(path);
  EXPECT_EQ(store.ReadInteger("OPTIONS", "width", 0), 640);
  EXPECT_FALSE(store.ReadBool("options", "SHORTHELP", true));
  EXPECT_EQ(store.ReadString("files", "1", ""), "/home/a/b c.lwh");
  EXPECT_EQ(store.ReadString("Files", "Text", ""), "two\r\nlines \\ here");
  // Sections are listed in the order and spelling of their first write, although lookups ignore
  // case.
  EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"Options", "Files"}));
}

TEST_F(SettingsStoreTest, IntegersFallBackAndBooleansAreIntegers) {
  SettingsStore store(path);
  // Text that only begins with a number is refused as a whole: the read gives the fallback 93, not
  // 12.
  store.WriteString("Options", "Top", "12x");
  store.WriteString("Options", "Flag", "7");
  store.WriteString("Options", "Empty", "");
  EXPECT_EQ(store.ReadInteger("Options", "Top", 93), 93);
  EXPECT_EQ(store.ReadInteger("Options", "Empty", 5), 5);
  EXPECT_EQ(store.ReadInteger("Options", "Missing", -1), -1);
  EXPECT_EQ(store.ReadInteger("Options", "Flag", 0), 7);
  // A boolean is read as an integer, and 7 counts as true like 1.
  EXPECT_TRUE(store.ReadBool("Options", "Flag", false));
  store.WriteBool("Options", "On", true);
  EXPECT_EQ(store.ReadString("Options", "On", ""), "1");
}

TEST_F(SettingsStoreTest, EraseSectionAndDeleteAll) {
  SettingsStore store(path);
  store.WriteInteger("Options", "Width", 1);
  store.WriteInteger("Files", "Count", 2);
  store.EraseSection("files");
  // A fresh store reads the file again, which shows that the erase was written and not just made
  // in memory. The name matched despite its different case.
  EXPECT_FALSE(SettingsStore(path).SectionExists("Files"));
  EXPECT_TRUE(SettingsStore(path).ValueExists("Options", "Width"));
  store.DeleteAll();
  EXPECT_FALSE(fs::exists(path));
  // A missing file reads as an empty store, not as an error.
  EXPECT_TRUE(SettingsStore(path).ReadSections().empty());
}

TEST_F(SettingsStoreTest, BatchWritesOnceAtTheEnd) {
  SettingsStore store(path);
  // Holds back the file until EndUpdate; without it the first write below would already create the
  // file.
  store.BeginUpdate();
  store.WriteInteger("Options", "A", 1);
  EXPECT_FALSE(fs::exists(path));
  store.WriteInteger("Options", "B", 2);
  store.EndUpdate();
  EXPECT_EQ(SettingsStore(path).ReadInteger("Options", "B", 0), 2);
}

TEST_F(SettingsStoreTest, ACrashMidWriteLeavesTheOldFileReadable) {
  {
    SettingsStore store(path);
    store.WriteInteger("Options", "Width", 640);
  }
  // A child process starts rewriting the file and dies before the write completes.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The text goes to a temporary file, and the target is replaced only by a commit, which the
    // child never reaches.
    AtomicFile file(path);
    file.Write("[Options]\nWid");
    // Pushes the half-written text out of the stdio buffer. The _exit that follows flushes nothing
    // and runs no destructors, so the temporary file stays behind as after a crash.
    std::fflush(file.Stream());
    ::_exit(0);
  }
  // Waiting makes sure the child has ended before the file is read.
  int status = 0;
  ::waitpid(child, &status, 0);
  SettingsStore store(path);
  EXPECT_EQ(store.ReadInteger("Options", "Width", 0), 640);
  // The abandoned temporary file is no settings file and does not disturb later writes.
  store.WriteInteger("Options", "Width", 800);
  EXPECT_EQ(SettingsStore(path).ReadInteger("Options", "Width", 0), 800);
}

TEST_F(SettingsStoreTest, ReadRegStringReadsTheStoreAndTheDocumentsFolder) {
  fs::create_directories(dir / "home" / "Docs");
  fs::create_directories(dir / "config");
  std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  // The environment belongs to the whole process, so both variables are put back at the end. They
  // are copied into strings because setenv may invalidate the pointers from getenv.
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  std::string savedConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", (dir / "home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  {
    // Without a path the store finds its file through the environment, so this has to come after
    // the variables are set.
    SettingsStore store;
    store.WriteString("Options", "OpenDir", "/data");
  }
  // The last part of the key names the section of the store.
  EXPECT_EQ(ReadRegString("Software\\Brasswick\\LetterWhirl\\Options", "OpenDir", "x"), "/data");
  EXPECT_EQ(ReadRegString("Software\\Brasswick\\LetterWhirl\\Options", "Missing", "x"), "x");
  EXPECT_EQ(ReadRegString("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal", ""),
            (dir / "home" / "Docs").string());
  // The value name alone is not enough: "Personal" under another key gives the default.
  EXPECT_EQ(ReadRegString("Software\\Other", "Personal", "d"), "d");
  ::setenv("HOME", oldHome.c_str(), 1);
  // An unset variable differs from an empty one, so the pointer's being null decides whether to
  // restore or to unset.
  if (oldConfig)
    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}
