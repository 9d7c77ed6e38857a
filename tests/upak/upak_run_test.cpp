// upak run as a process on self-extracting files made by upak-pack: switches, extraction,
// the installer and space checks, the dialog's cancel, the welcome step, and broken files.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "broken_containers.h"
#include "container.h"
#include "test_support.h"

namespace {

using upak_test::ProcessResult;
using upak_test::ReadFile;
using upak_test::WriteFile;
namespace fs = std::filesystem;

// Splits at newlines. A final newline doesn't add an empty line, so "a\nb" and "a\nb\n" both give
// two, and an empty text gives none. Empty lines in the middle are kept, as is a carriage return
// at the end of a line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// The tests put the mount point in place of %s. The 3 MB fits the packages of 2300000 bytes they
// use: 2300000 / 1048576 is 2, plus one.
const std::string kDiskMessage = "There is not enough diskspace available on drive %s:. Setup requires about 3 MB of diskspace.";
const std::string kQuestion = upak::DefaultTexts().InstallerQuestion;

// Runs packed files against a make-believe system: a folder with a fake msiexec.exe and msi.dll,
// and scripts in place of the installer and the browser opener. Pack makes the file, Run starts
// it, and the helpers below read what the scripts, the error log and the message log recorded.
class UpakRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!upak_test::StubCanCarryContainer()) GTEST_SKIP() << "the stub of this build is too large to carry a container";
    for (const char* sub : {"tmp", "sys", "bin", "run"}) fs::create_directory(dir_ / sub);
    ::chmod((dir_ / "run").c_str(), 0700);
    // The content doesn't matter for these tests; the file only has to be there.
    WriteFile(dir_ / "sys/msiexec.exe", "MZ");
    // Version 3.1 satisfies the default requirement of 1.2, so tests that don't touch this file
    // get past the installer check.
    WriteFile(dir_ / "sys/msi.dll", upak_test::MakeVersionPe(std::pair{3, 1}));
    // Writes its arguments one to a line, then copies the last one, the package, to installed.msi.
    // The empty loop walks over all arguments and leaves the last in the variable. The copy lets a
    // test compare the package as the installer saw it.
    WriteScript(dir_ / "record-installer",
                "printf '%s\\n' \"$@\" > '" + (dir_ / "installer-args") + "'\n"
                "for last; do :; done\ncp \"$last\" '" + (dir_ / "installed.msi") + "'\n");
    // The bin folder comes first in the PATH that Run sets, so this script is found before a real
    // xdg-open and no browser starts.
    WriteScript(dir_ / "bin/xdg-open", "printf '%s\\n' \"$1\" > '" + (dir_ / "opened") + "'\n");
  }

  // Packs `package` with upak-pack and the options given; the path of the result.
  std::string Pack(const std::string& package, std::vector<std::string> options = {}) {
    WriteFile(dir_ / "package.msi", package);
    std::vector<std::string> argv = {UPAK_PACK_EXE, "--package", dir_ / "package.msi", "--output", dir_ / "setup"};
    argv.insert(argv.end(), options.begin(), options.end());
    ProcessResult packed = upak_test::RunProcess(argv, {"PATH=/usr/bin:/bin"}, dir_.Path());
    // An ASSERT can't be used in a function that returns a value, so a failed packing is recorded
    // here and the test carries on.
    EXPECT_TRUE(packed.Exited && packed.ExitCode == 0) << "upak-pack failed";
    return dir_ / "setup";
  }

  // Without `answers` the run has no display at all; with them it runs offscreen,
  // unattended, recording its messages.
  ProcessResult Run(const std::vector<std::string>& args, std::optional<std::string> answers = std::nullopt,
                    const std::vector<std::string>& extraEnv = {}, const std::string& exe = "") {
    std::vector<std::string> argv = {exe.empty() ? dir_ / "setup" : exe};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = {"PATH=" + (dir_ / "bin") + ":/usr/bin:/bin", "HOME=" + dir_.Path(),
                                    "TMPDIR=" + (dir_ / "tmp"), "UPAK_SYSTEM_DIR=" + (dir_ / "sys"),
                                    "UPAK_MSIEXEC=" + (dir_ / "record-installer")};
    // An empty string still counts as answers: the run gets its offscreen display but no scripted
    // reply. Only a missing value leaves the display out.
    if (answers) {
      env.push_back("QT_QPA_PLATFORM=offscreen");
      env.push_back("XDG_RUNTIME_DIR=" + (dir_ / "run"));
      env.push_back("UPAK_ANSWERS=" + *answers);
      env.push_back("UPAK_MESSAGE_LOG=" + (dir_ / "messages"));
    }
    for (const std::string& extra : extraEnv) {
      // The name keeps its equals sign, so "TMPDIR=" matches that variable alone and not a longer
      // name that starts the same way. The old entry is removed first so that the child doesn't
      // see the variable twice.
      const std::string name = extra.substr(0, extra.find('=') + 1);
      std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      env.push_back(extra);
    }
    return upak_test::RunProcess(argv, env, dir_.Path());
  }

  // Tests that expect no messages compare this with an empty list although the file was never
  // written, so they rely on a missing file reading as empty.
  std::vector<std::string> Messages() const { return Lines(ReadFile(dir_ / "messages")); }
  std::string ErrorLog() const { return ReadFile(dir_ / "error.log"); }
  std::vector<std::string> InstallerArgs() const { return Lines(ReadFile(dir_ / "installer-args")); }
  // Lists everything in the folder, not just packages, so stray files are noticed too. With the
  // error code overload, a folder that doesn't exist gives an empty list instead of an exception.
  std::vector<std::string> Packages(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().string());
    return names;
  }
  // Forgets what the previous run left.
  void Reset() {
    // Removing a file that isn't there is no error, so this works before the first run as well.
    // The packed file and the system folder stay, which lets a test run the same setup several
    // times.
    for (const char* name : {"messages", "error.log", "installer-args", "installed.msi", "opened"})
      fs::remove(dir_ / name);
    fs::remove_all(dir_ / "tmp");
    // The folder has to exist again because Run names it as TMPDIR.
    fs::create_directory(dir_ / "tmp");
  }
  // Asks df for the mount point, since the disk space message names that and not the folder. tail
  // drops the heading line. The result is empty if df can't be run or prints nothing, so callers
  // should check it.
  std::string MountOf(const std::string& folder) const {
    std::string root;
    if (std::FILE* df = ::popen(("df --output=target '" + folder + "' | tail -n 1").c_str(), "r")) {
      char line[4096];
      if (std::fgets(line, sizeof line, df)) root = line;
      ::pclose(df);
    }
    while (!root.empty() && root.back() == '\n') root.pop_back();
    return root;
  }

  upak_test::TempDir dir_;
};

// The installer must get /q only on a quiet run, then /i, then the package path. The package mixes
// text and noise so that blocks that shrink and blocks that don't both pass through the whole
// chain.
TEST_F(UpakRun, SwitchesReachTheInstaller) {
  const std::string package = upak_test::TextBytes(200000) + upak_test::NoiseBytes(100000, 2);
  Pack(package);
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> answers;
    std::vector<std::string> installerArgs;
  } cases[] = {
      {{"/Q"}, std::nullopt, {"/q", "/i"}},
      {{"-q"}, std::nullopt, {"/q", "/i"}},
      {{}, "", {"/i"}},
  };
  for (const Case& c : cases) {
    Reset();
    ProcessResult r = Run(c.args, c.answers);
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitCode, 0);
    std::vector<std::string> got = InstallerArgs();
    // Has to stop the test on failure, because the next lines take the last element and everything
    // before it.
    ASSERT_EQ(got.size(), c.installerArgs.size() + 1);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end() - 1), c.installerArgs);
    // The two back references demand the same hex pair three times, as in iy3f3f3f.msi.
    EXPECT_TRUE(std::regex_match(got.back(), std::regex(".*/tmp/iy([0-9a-f]{2})\\1\\1\\.msi"))) << got.back();
    EXPECT_EQ(ReadFile(dir_ / "installed.msi"), package);
    // After an installation the package stays in the working folder.
    EXPECT_EQ(Packages(dir_ / "tmp"), std::vector<std::string>{got.back()});
    EXPECT_EQ(ErrorLog(), "");
    if (c.answers) {
      EXPECT_EQ(Messages(), std::vector<std::string>{"dialog\tprogress"});
    }
  }
}

// The last row passes two separate arguments, which are judged together as "/q now" and refused.
// Nothing may be unpacked or installed in any of the rows.
TEST_F(UpakRun, IllegalCommandLines) {
  Pack("package");
  for (std::vector<std::string> args : {std::vector<std::string>{"/qx"}, {"/x"}, {"q"}, {"/q", "now"}}) {
    Reset();
    ProcessResult r = Run(args, "");
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitCode, 1);
    // The message log keeps each message on one line: tabs part caption, text and style, and a
    // line break in the text appears as a backslash and an n.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Pavonix Software\tIllegal command line\\n\\nUPAK for Windows "
                                                   "Installer\\nVersion 3.00\twarning/ok"})
        << args[0];
    EXPECT_TRUE(Packages(dir_ / "tmp").empty());
    EXPECT_TRUE(InstallerArgs().empty());
  }
}

// The folder may be a separate argument, may end in a slash, or may be joined to the switch. Each
// form must leave exactly one file with the bytes of the package.
TEST_F(UpakRun, ExtractOnlyUnpacksTheExactBytes) {
  const std::string package = upak_test::NoiseBytes(150000, 3) + upak_test::TextBytes(150000);
  Pack(package);
  // No installer and no room: neither is asked about when only extracting.
  fs::remove(dir_ / "sys/msi.dll");
  struct Case {
    std::vector<std::string> args;
    std::string folder;
  } cases[] = {
      {{"/e", dir_ / "out"}, dir_ / "out"},
      {{"-E", dir_ / "out2/"}, dir_ / "out2"},
      {{"/e" + (dir_ / "out3")}, dir_ / "out3"},
  };
  for (const Case& c : cases) {
    Reset();
    ProcessResult r = Run(c.args, std::nullopt, {"UPAK_FREE_BYTES=0"});
    EXPECT_TRUE(r.Exited);
    EXPECT_EQ(r.ExitCode, 0);
    std::vector<std::string> files = Packages(c.folder);
    ASSERT_EQ(files.size(), 1u) << c.folder;
    EXPECT_EQ(ReadFile(files[0]), package);
    EXPECT_TRUE(InstallerArgs().empty());
    EXPECT_EQ(ErrorLog(), "");
  }
  // Only one level of folder is made.
  Reset();
  // The folder "a" doesn't exist, so "a/b" can't be made and the run ends with code 8 in the log.
  ProcessResult deep = Run({"/e", dir_ / "a/b"});
  EXPECT_EQ(deep.ExitCode, 1);
  EXPECT_TRUE(std::regex_search(ErrorLog(), std::regex("- Setup - An error occurred .* \\| 8\r\n$")));
}

TEST_F(UpakRun, TooLittleSpaceAsksAbortRetryIgnore) {
  const std::string setup = Pack(upak_test::NoiseBytes(2300000, 4));
  const auto size = fs::file_size(setup);
  // The expected text says 3 MB, which holds only while the size is at least 2 MB and below 3 MB.
  // The check stops the test if a change in size breaks that.
  ASSERT_TRUE(size >= (2u << 20) && size < (3u << 20)) << size;
  const std::string root = MountOf(dir_ / "tmp");
  ASSERT_FALSE(root.empty());
  std::string message = kDiskMessage;
  message.replace(message.find("%s"), 2, root);
  const std::string line = "Setup\t" + message + "\tstop/abortretryignore";

  // Only 1 MB is reported as free. Retry looks again, finds the same amount and asks a second
  // time, so the message is logged twice before abort ends the run.
  ProcessResult r = Run({}, "retry,abort", {"UPAK_FREE_BYTES=1048576"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{line, line}));
  EXPECT_TRUE(Packages(dir_ / "tmp").empty());
  EXPECT_TRUE(InstallerArgs().empty());

  Reset();
  // Ignore goes on despite the shortage, up to the installer.
  r = Run({}, "ignore", {"UPAK_FREE_BYTES=1048576"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{line, "dialog\tprogress"}));
  EXPECT_FALSE(InstallerArgs().empty());
}

TEST_F(UpakRun, QuietRunWithTooLittleSpaceLogsOneLine) {
  Pack(upak_test::NoiseBytes(2300000, 5));
  ProcessResult r = Run({"/q"}, std::nullopt, {"UPAK_FREE_BYTES=1048576"});
  EXPECT_TRUE(r.Exited);
  EXPECT_EQ(r.ExitCode, 1);
  std::string message = kDiskMessage;
  message.replace(message.find("%s"), 2, MountOf(dir_ / "tmp"));
  // The message and the mount point contain characters with a meaning in regular expressions, such
  // as the dots. The replacement puts a backslash before each so that they match literally. The
  // time can't be known in advance and is matched by its shape.
  const std::regex line("INSTALLATION ERROR: \\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2} - Setup - " +
                        std::regex_replace(message, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + " \\| 6\r\n");
  EXPECT_TRUE(std::regex_match(ErrorLog(), line)) << ErrorLog();
  EXPECT_TRUE(Packages(dir_ / "tmp").empty());
  EXPECT_TRUE(InstallerArgs().empty());
}

// Each row sets the installed version and the one the package asks for. A file missing from the
// system folder, or an msi.dll without a version, counts as not good enough, even when the other
// file is in order.
TEST_F(UpakRun, InstallerCheck) {
  struct Case {
    const char* name;
    std::optional<std::pair<int, int>> installed;  // nothing: msi.dll without a version resource
    const char* missing;                           // a file of the system folder taken away
    const char* required;
    bool passes;
  } cases[] = {
      {"1.1 against 1.2", std::pair{1, 1}, nullptr, "1.2", false},
      {"1.2 against 1.2", std::pair{1, 2}, nullptr, "1.2", true},
      {"2.0 against 1.2", std::pair{2, 0}, nullptr, "1.2", true},
      {"1.9 against 2.0", std::pair{1, 9}, nullptr, "2.0", false},
      {"no version resource", std::nullopt, nullptr, "1.2", false},
      {"no msi.dll", std::pair{3, 0}, "msi.dll", "1.2", false},
      {"no msiexec.exe", std::pair{3, 0}, "msiexec.exe", "1.2", false},
  };
  for (const Case& c : cases) {
    Reset();
    Pack("package bytes", {"--installer-version", c.required});
    // Both files are written afresh for each row, because an earlier row may have removed one of
    // them.
    WriteFile(dir_ / "sys/msiexec.exe", "MZ");
    WriteFile(dir_ / "sys/msi.dll", upak_test::MakeVersionPe(c.installed));
    if (c.missing) fs::remove(dir_ / (std::string("sys/") + c.missing));
    // The answer is used only by rows that fail the check; the others are never asked the
    // question.
    ProcessResult r = Run({}, "no");
    EXPECT_EQ(r.ExitCode, c.passes ? 0 : 1) << c.name;
    if (c.passes) {
      EXPECT_EQ(Messages(), std::vector<std::string>{"dialog\tprogress"}) << c.name;
      EXPECT_EQ(ReadFile(dir_ / "installed.msi"), "package bytes") << c.name;
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{"Setup\t" + kQuestion + "\texclamation/yesno"}) << c.name;
      EXPECT_TRUE(Packages(dir_ / "tmp").empty()) << c.name;
      EXPECT_TRUE(InstallerArgs().empty()) << c.name;
    }
  }
}

// Saying yes opens the address, but the run still ends with 1 because nothing was installed. A
// quiet run can't ask, so it logs the question with code 4 and opens nothing.
TEST_F(UpakRun, MissingInstallerOffersTheDownload) {
  Pack("package", {"--download-url", "https://example.org/get"});
  fs::remove(dir_ / "sys/msi.dll");
  ProcessResult r = Run({}, "yes");
  EXPECT_EQ(r.ExitCode, 1);
  // The newline comes from the script's printf and isn't part of the address.
  EXPECT_EQ(ReadFile(dir_ / "opened"), "https://example.org/get\n");
  EXPECT_TRUE(Packages(dir_ / "tmp").empty());

  Reset();
  r = Run({"/q"});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(std::regex_match(ErrorLog(), std::regex("INSTALLATION ERROR: [0-9/: ]+ - Setup - You do not have "
                                                      "the required version .* now\\? \\| 4\r\n")))
      << ErrorLog();
  EXPECT_FALSE(fs::exists(dir_ / "opened"));
}

TEST_F(UpakRun, CancelDuringUnpacking) {
  // Large enough that the unpacking is still running when the dialog sees its first report.
  const std::string package = upak_test::NoiseBytes(24u << 20, 6);
  Pack(package);
  // The first answer presses Cancel in the progress dialog, the second confirms the question that
  // follows. The partly written package must then be gone.
  ProcessResult r = Run({}, "cancel,yes");
  EXPECT_TRUE(r.Exited);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"dialog\tprogress",
                                                  "Setup\tAre you sure you want to cancel?\texclamation/yesno"}));
  EXPECT_TRUE(Packages(dir_ / "tmp").empty());
  EXPECT_TRUE(InstallerArgs().empty());

  // Answering No lets the unpacking run to its end.
  Reset();
  r = Run({}, "cancel,no");
  EXPECT_EQ(r.ExitCode, 0);
  // Comparing the whole package shows that the question didn't cost any data.
  EXPECT_EQ(ReadFile(dir_ / "installed.msi"), package);
}

// The welcome is a message box or a dialog, depending on the option. Declining either ends the run
// with 1 before the progress dialog appears; accepting goes on to the installation.
TEST_F(UpakRun, WelcomeStep) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::optional<std::string> answers;
    std::vector<std::string> messages;
    bool installs;
  } cases[] = {
      {"box, no", {"--welcome-dialog", "0"}, "no", {"Setup\tHello\tinformation/yesno"}, false},
      {"box, yes", {"--welcome-dialog", "0"}, "yes", {"Setup\tHello\tinformation/yesno", "dialog\tprogress"}, true},
      {"dialog, cancel", {"--welcome-dialog", "1"}, "cancel", {"dialog\twelcome"}, false},
      {"dialog, continue", {"--welcome-dialog", "1"}, "continue", {"dialog\twelcome", "dialog\tprogress"}, true},
      {"quiet skips it", {"--welcome-dialog", "1"}, std::nullopt, {}, true},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<std::string> options = {"--welcome", "1", "--welcome-text", "Hello"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    Pack("welcome package", options);
    // A row without answers stands for a quiet run, which must pass over the welcome instead of
    // waiting for a reply.
    ProcessResult r = Run(c.answers ? std::vector<std::string>{} : std::vector<std::string>{"/q"}, c.answers);
    EXPECT_EQ(r.ExitCode, c.installs ? 0 : 1) << c.name;
    EXPECT_EQ(Messages(), c.messages) << c.name;
    EXPECT_EQ(fs::exists(dir_ / "installed.msi"), c.installs) << c.name;
  }
}

// Puts each broken tail straight behind the real stub and extracts. The run must end normally with
// code 1 and one line in the log that carries the code of that case.
TEST_F(UpakRun, BrokenFilesEndWithTheError) {
  const std::string stub = ReadFile(UPAK_EXE);
  for (const upak_test::BrokenContainer& c : upak_test::BrokenContainers()) {
    Reset();
    // Reset doesn't cover this folder, and a file left from the row before would spoil the check
    // that it's empty.
    fs::remove_all(dir_ / "out");
    WriteFile(dir_ / "setup", stub + c.Tail);
    ::chmod((dir_ / "setup").c_str(), 0755);
    ProcessResult r = Run({"/e", dir_ / "out"});
    EXPECT_TRUE(r.Exited) << c.Name;
    EXPECT_EQ(r.ExitCode, 1) << c.Name;
    const std::string log = ErrorLog();
    EXPECT_EQ(Lines(log).size(), 1u) << c.Name;
    // With code 2 the container's own texts couldn't be read, so the line falls back on a fixed
    // caption and message. The other codes use the title and error text from the header.
    const std::string caption = c.Code == 2 ? " - ERROR - Internal Error | 2\r\n" : " - Setup - An error occurred";
    EXPECT_NE(log.find(caption), std::string::npos) << c.Name << ": " << log;
    EXPECT_TRUE(log.ends_with(" | " + std::to_string(c.Code) + "\r\n")) << c.Name << ": " << log;
    // Nothing half-written stays behind.
    EXPECT_TRUE(Packages(dir_ / "out").empty()) << c.Name;
  }

  // A block count of 0 only leaves the bar unpaced.
  Reset();
  fs::remove_all(dir_ / "out");
  const std::string first = upak_test::TextBytes(upak::kMaxBlock), second = upak_test::TextBytes(1000);
  // Builds the container by hand, since a count that disagrees with the two blocks is needed. The
  // zero at the end closes the list, and both blocks must still be unpacked.
  WriteFile(dir_ / "setup", stub + upak::SerialiseHeader(upak::DefaultTexts()) + upak_test::U32Bytes(0) +
                                upak_test::BlockOf(first, true) + upak_test::BlockOf(second, false) + '\0');
  ::chmod((dir_ / "setup").c_str(), 0755);
  ProcessResult r = Run({"/e", dir_ / "out"});
  EXPECT_EQ(r.ExitCode, 0);
  std::vector<std::string> files = Packages(dir_ / "out");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadFile(files[0]), first + second);
}

// Occupies each name the draw can give, with bytes from 0 to 254, as 0xff is never used. The run
// has to give up with code 8 instead of trying for ever.
TEST_F(UpakRun, AllPackageNamesTaken) {
  Pack("package");
  for (int b = 0; b < 255; ++b) {
    char name[32];
    std::snprintf(name, sizeof name, "iy%02x%02x%02x.msi", b, b, b);
    WriteFile(dir_ / (std::string("tmp/") + name), "");
  }
  ProcessResult r = Run({"/q"});
  EXPECT_TRUE(r.Exited);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(ErrorLog().ends_with(" | 8\r\n")) << ErrorLog();
  EXPECT_EQ(Packages(dir_ / "tmp").size(), 255u);
  // The files were created empty, so any other size would mean that an existing file had been
  // overwritten.
  for (const std::string& file : Packages(dir_ / "tmp")) EXPECT_EQ(fs::file_size(file), 0u) << file;
  EXPECT_TRUE(InstallerArgs().empty());
}


TEST_F(UpakRun, UnusableTemporaryFolder) {
  Pack("package");
  // The setting given here replaces the TMPDIR that Run would pass, so the working folder doesn't
  // exist. This failure has code 1, unlike the 8 for names that ran out.
  ProcessResult r = Run({"/q"}, std::nullopt, {"TMPDIR=" + (dir_ / "no-such-folder")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(std::regex_match(ErrorLog(), std::regex("INSTALLATION ERROR: [0-9/: ]+ - Setup - An error occurred .* \\| 1\r\n")))
      << ErrorLog();
  EXPECT_TRUE(InstallerArgs().empty());
}


// Without a quiet switch the program wants its windows, but no display is set up. Qt aborts by
// default in that situation, so a regular exit with code 1 shows that the program deals with it
// before that, and before anything is unpacked.
TEST_F(UpakRun, WindowedRunWithoutDisplayEndsAtOnce) {
  Pack("package");
  ProcessResult r = Run({});
  EXPECT_TRUE(r.Exited);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(Packages(dir_ / "tmp").empty());
  EXPECT_TRUE(InstallerArgs().empty());
}

}  // namespace
