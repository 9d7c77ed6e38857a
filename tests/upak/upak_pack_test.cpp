// upak-pack: its settings and their defaults, the author's INI file, the choice between
// stored and deflated blocks, and errors that name the field or file at fault.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "container.h"
#include "test_support.h"

namespace {

using upak_test::ReadFile;
using upak_test::WriteFile;
namespace fs = std::filesystem;

// Runs the real upak-pack as a child process in a temporary folder. The tests then look at its
// exit code, its captured output and the file it wrote, which they read back with ContainerReader
// or byte by byte.
class UpakPack : public testing::Test {
 protected:
  // A build whose stub is too large can't produce any packed file, so the tests are skipped
  // instead of failing for a reason unrelated to packing.
  void SetUp() override {
    if (!upak_test::StubCanCarryContainer()) GTEST_SKIP() << "the stub of this build is too large to carry a container";
  }
  // The child gets only these two variables, so the settings of whoever runs the tests can't
  // change the result.
  upak_test::ProcessResult Pack(std::vector<std::string> args) {
    args.insert(args.begin(), UPAK_PACK_EXE);
    return upak_test::RunProcess(args, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, dir_.Path(), 60, dir_ / "output.txt");
  }
  std::string Output() const { return ReadFile(dir_ / "output.txt"); }
  upak_test::TempDir dir_;
};

TEST_F(UpakPack, DefaultsAreTheShippedValues) {
  WriteFile(dir_ / "Product.msi", "x");
  ASSERT_EQ(Pack({"--package", dir_ / "Product.msi", "--output", dir_ / "setup"}).ExitCode, 0) << Output();
  // The packed file takes over the stub's mode, with full rights for the owner added: a stub of
  // 0555 would give 0755.
  EXPECT_TRUE(fs::status(dir_ / "setup").permissions() == (fs::status(UPAK_EXE).permissions() | fs::perms::owner_all));
  upak::ContainerReader reader;
  ASSERT_TRUE(reader.Open(dir_ / "setup"));
  upak::ContainerTexts expected = upak::DefaultTexts();
  const upak::ContainerTexts& got = reader.Texts();
  EXPECT_EQ(got.Title, "Setup");
  EXPECT_EQ(got.ErrorText, expected.ErrorText);
  EXPECT_FALSE(got.Welcome);
  EXPECT_EQ(got.RequiredMajor, 1);
  EXPECT_EQ(got.RequiredMinor, 2);
  EXPECT_EQ(got.InstallerQuestion, expected.InstallerQuestion);
  EXPECT_EQ(got.DiskSpaceMessage, expected.DiskSpaceMessage);
  EXPECT_TRUE(got.Progress);
  EXPECT_EQ(got.Heading, "Welcome to the Product Setup Wizard");
  EXPECT_EQ(got.ProgressText, expected.ProgressText);
  EXPECT_EQ(got.ProgressCancelText, "&Cancel");
  EXPECT_EQ(got.CancelQuestion, "Are you sure you want to cancel?");
}

// The INI file is UTF-8 and gives version 3.1, while the option gives 2.0. The option is written
// with an equals sign, so this form is covered next to the one with a separate value.
TEST_F(UpakPack, ConfigFileAndCommandLine) {
  WriteFile(dir_ / "p.msi", "x");
  WriteFile(dir_ / "setup.ini",
            "# author's settings\n[upak]\ntitle = Instalación €\nprogress = 0\n"
            "welcome = 1\nwelcome-dialog = 0\nwelcome-text = \"Line one\\rline two\"\ninstaller-version = 3.1\n");
  ASSERT_EQ(Pack({"--config", dir_ / "setup.ini", "--package", dir_ / "p.msi", "--output", dir_ / "setup",
                  "--installer-version=2.0"})
                .ExitCode,
            0)
      << Output();
  upak::ContainerReader reader;
  ASSERT_TRUE(reader.Open(dir_ / "setup"));
  const upak::ContainerTexts& t = reader.Texts();
  EXPECT_EQ(t.Title, "Instalaci\xf3n \x80");  // stored as Windows-1252
  EXPECT_FALSE(t.Progress);
  EXPECT_TRUE(t.Welcome);
  EXPECT_FALSE(t.WelcomeDialog);
  // The file holds a backslash and an r, which become one carriage return, and the quotes around
  // the value are dropped.
  EXPECT_EQ(t.WelcomeText, "Line one\rline two");
  // The command line wins over the file.
  EXPECT_EQ(t.RequiredMajor, 2);
  EXPECT_EQ(t.RequiredMinor, 0);
}

// Three blocks are expected: a full one of text, which shrinks, a full one of noise, which
// doesn't, and the four bytes of "tail", which deflate would only make longer.
TEST_F(UpakPack, StoresWhatDeflateCannotShrink) {
  const std::string text = upak_test::TextBytes(upak::kMaxBlock);
  const std::string noise = upak_test::NoiseBytes(upak::kMaxBlock, 9);
  WriteFile(dir_ / "p.msi", text + noise + "tail");
  ASSERT_EQ(Pack({"--package", dir_ / "p.msi", "--output", dir_ / "setup", "--heading", "H"}).ExitCode, 0);
  upak::ContainerTexts texts = upak::DefaultTexts();
  // The same heading is passed to upak-pack, so the header serialised here has exactly the length
  // of the one in the file. The position of the block count below depends on that.
  texts.Heading = "H";
  const std::string file = ReadFile(dir_ / "setup");
  std::size_t at = fs::file_size(UPAK_EXE) + upak::SerialiseHeader(texts).size();
  // Reads a little-endian number. The cast to unsigned char comes first because a plain char may
  // be signed, and a byte such as 0xff would then fill the upper bits.
  auto u32 = [&](std::size_t p) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(file[p])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(file[p + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(file[p + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(file[p + 3])) << 24;
  };
  EXPECT_EQ(u32(at), 3u);
  at += 4;
  std::vector<int> types;
  while (at < file.size() && file[at] != 0) {
    types.push_back(file[at]);
    // Steps to the next block. A deflated one has a type byte and two four-byte numbers, the
    // second being the packed length, so 9 bytes precede its data; a stored one has only its
    // length, so 5 do. For "tail" the step is 5 + 4 = 9.
    at += file[at] == upak::kDeflatedBlock ? 9 + u32(at + 5) : 5 + u32(at + 1);
  }
  EXPECT_EQ(types, (std::vector<int>{upak::kDeflatedBlock, upak::kStoredBlock, upak::kStoredBlock}));
  EXPECT_EQ(at, file.size() - 1);  // the end mark is the last byte
}

// Exit code 2 stands for wrong options or settings, 1 for a file that can't be used. In either
// case the message has to name the culprit.
TEST_F(UpakPack, ErrorsNameTheFieldOrFile) {
  WriteFile(dir_ / "p.msi", "x");
  WriteFile(dir_ / "bad.ini", "title = fine\nno equals sign here\n");
  WriteFile(dir_ / "big-stub", std::string(600000, 's') + upak::kMarker);
  const std::string p = dir_ / "p.msi", out = dir_ / "out";
  // This packed file later serves as a stub. It already holds the stub's marker and the
  // container's, hence the "2 times" expected below.
  ASSERT_EQ(Pack({"--package", p, "--output", dir_ / "packed"}).ExitCode, 0);
  // Version 255.0 is refused because parts are stored one higher in a single byte, so 254 is the
  // largest that fits. The Chinese title has no form in Windows-1252.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string named;
  } cases[] = {
      {{"--output", out}, 2, "--package"},
      {{"--package", p}, 2, "--output"},
      {{"--package", dir_ / "none.msi", "--output", out}, 1, dir_ / "none.msi"},
      {{"--package", p, "--output", out, "--welcome", "2"}, 2, "--welcome"},
      {{"--package", p, "--output", out, "--installer-version", "1"}, 2, "--installer-version"},
      {{"--package", p, "--output", out, "--installer-version", "255.0"}, 2, "--installer-version"},
      {{"--package", p, "--output", out, "--title", "安装"}, 2, "--title"},
      {{"--package", p, "--output", out, "--colour", "red"}, 2, "colour"},
      {{"--package", p, "--output", out, "--config", dir_ / "bad.ini"}, 2, "bad.ini line 2"},
      {{"--package", p, "--output", out, "--config", dir_ / "none.ini"}, 1, "none.ini"},
      {{"--package", p, "--output", out, "--stub", dir_ / "packed"}, 1, "2 times"},
      {{"--package", p, "--output", out, "--stub", dir_ / "none"}, 1, dir_ / "none"},
      {{"--package", p, "--output", out, "--stub", dir_ / "big-stub"}, 1, "too large"},
      {{"--package", p, "--output", dir_ / "missing/out"}, 1, dir_ / "missing/out"},
      {{"--package", p, "--output"}, 2, "--output"},
  };
  for (const Case& c : cases) {
    upak_test::ProcessResult r = Pack(c.args);
    EXPECT_EQ(r.ExitCode, c.exitCode) << c.named;
    EXPECT_NE(Output().find(c.named), std::string::npos) << c.named << ": " << Output();
    // A failed run must not leave an output file behind. This also gives the next row a clean
    // start.
    EXPECT_FALSE(fs::exists(out)) << c.named;
  }
}

}  // namespace
