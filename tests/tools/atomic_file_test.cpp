#include "tools/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static mode_t Mode(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

}  // namespace

// Saving over a private file keeps it private; a new file gets the usual permissions.
TEST_F(AtomicFileTest, SavingOverAFileKeepsItsPermissions) {
  const std::string doc = Path("private.lwh");
  WriteFileAtomically(doc, "old");
  ASSERT_EQ(::chmod(doc.c_str(), 0600), 0);
  WriteFileAtomically(doc, "new contents");
  EXPECT_EQ(Read(doc), "new contents");
  EXPECT_EQ(Mode(doc), 0600u);
  ASSERT_EQ(::chmod(doc.c_str(), 0640), 0);
  WriteFileAtomically(doc, "again");
  EXPECT_EQ(Mode(doc), 0640u);

  const mode_t mask = ::umask(0);
  ::umask(mask);
  WriteFileAtomically(Path("fresh.bmp"), "x");
  EXPECT_EQ(Mode(Path("fresh.bmp")), 0666u & ~mask);
}

// Through a symbolic link (and a chain of them, relative or absolute) the file it leads to is
// replaced and the link stays a link; a dangling link creates the file it names.
TEST_F(AtomicFileTest, SavingThroughALinkWritesTheFileItLeadsTo) {
  fs::create_directories(dir / "real");
  const std::string target = Path("real/effect.lwh");
  WriteFileAtomically(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink("real/effect.lwh", dir / "link.lwh");
  fs::create_symlink(dir / "link.lwh", dir / "link2.lwh");

  WriteFileAtomically(Path("link2.lwh"), "through two links");
  EXPECT_TRUE(fs::is_symlink(dir / "link.lwh"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2.lwh"));
  EXPECT_EQ(Read(target), "through two links");
  EXPECT_EQ(Mode(target), 0600u);

  fs::create_symlink("real/new.lwh", dir / "dangling.lwh");
  WriteFileAtomically(Path("dangling.lwh"), "created");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.lwh"));
  EXPECT_EQ(Read(Path("real/new.lwh")), "created");
  EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.lwh", "link.lwh", "link2.lwh", "real"}));
}

// What a crash leaves beside a target goes at the next save of that target; temporaries of
// other targets, files that merely look alike and a save still writing are left alone.
TEST_F(AtomicFileTest, StaleTemporariesGoAtTheNextSave) {
  const std::string doc = Path("a.bmp");
  for (const char* name : {"a.bmp.lwtmp-Ab12Cd", "a.bmp.lwtmp-zzzzzz", "b.bmp.lwtmp-Ab12Cd", "a.bmp.backup1",
                           "a.bmp.lwtmp-toolong1"})
    std::ofstream(Path(name)) << "left";
  {
    AtomicFile writing(Path("a.bmp"));  // another save, still open
    writing.Write("live");
    WriteFileAtomically(doc, "saved");
    EXPECT_TRUE(fs::exists(writing.TempPath()));
    writing.Commit();
  }
  EXPECT_EQ(Read(doc), "live");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.bmp", "a.bmp.backup1", "a.bmp.lwtmp-toolong1", "b.bmp.lwtmp-Ab12Cd"}));
}

TEST_F(AtomicFileTest, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  const std::string doc = Path("keep.png");
  WriteFileAtomically(doc, "old");
  {
    AtomicFile abandoned(doc);
    abandoned.Write("half");
  }
  EXPECT_EQ(Read(doc), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"keep.png"});
  EXPECT_THROW(WriteFileAtomically(Path("missing/x.png"), "x"), Error);
}
