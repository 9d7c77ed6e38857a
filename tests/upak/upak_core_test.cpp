// The stub's rules tested in-process: command line, names, messages, the PE version
// reader, the container's byte layout and block pacing, and the logo resource.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <set>

#include "broken_containers.h"
#include "container.h"
#include "logo.h"
#include "pe_version.h"
#include "setup_steps.h"
#include "test_support.h"

namespace {

using namespace upak;
using upak_test::TempDir;

// Each row holds the raw text after the program name and what it must parse to. The quiet switch
// takes nothing behind it, so "/qx" and "/q x" are illegal, while the extract switch takes the
// rest of the text as its folder: "/eout" gives "out", and "-E   /tmp/a b" loses the leading
// spaces but keeps the inner one.
TEST(CommandLine, Forms) {
  struct Case {
    const char* text;
    CommandLine::Kind mode;
    const char* folder;
  } cases[] = {
      {"", CommandLine::Normal, ""},          {"  \t", CommandLine::Normal, ""},
      {"/q", CommandLine::Quiet, ""},         {"-Q", CommandLine::Quiet, ""},
      {" \t/Q", CommandLine::Quiet, ""},      {"/qx", CommandLine::Illegal, ""},
      {"/q x", CommandLine::Illegal, ""},     {"q", CommandLine::Illegal, ""},
      {"/x", CommandLine::Illegal, ""},       {"/e", CommandLine::Extract, ""},
      {"-E   /tmp/a b", CommandLine::Extract, "/tmp/a b"}, {"/eout", CommandLine::Extract, "out"},
  };
  for (const Case& c : cases) {
    CommandLine parsed = ParseCommandLine(c.text);
    EXPECT_EQ(parsed.Mode, c.mode) << '"' << c.text << '"';
    EXPECT_EQ(parsed.ExtractFolder, c.folder) << '"' << c.text << '"';
    // Extracting counts as quiet as well, so the expected flag is worked out from the mode instead
    // of having its own column.
    EXPECT_EQ(parsed.IsQuiet(), c.mode == CommandLine::Quiet || c.mode == CommandLine::Extract);
  }
}

// A name is one byte written three times in hex: 63 is 0x3f, hence "iy3f3f3f.msi". The draw must
// hand out each usable name once and then return nothing, which is what ends the loop.
TEST(PackageNames, AreWellFormedDistinctAndRunDry) {
  EXPECT_EQ(PackageName(63), "iy3f3f3f.msi");
  PackageNameDraw draw(0x12345678);
  std::set<std::string> names;
  while (std::optional<std::string> name = draw.Next()) {
    ASSERT_EQ(name->size(), 12u);
    EXPECT_EQ(name->substr(0, 2), "iy");
    EXPECT_EQ(name->substr(2, 2), name->substr(4, 2));
    EXPECT_TRUE(names.insert(*name).second) << *name;
  }
  // There are 256 byte values, and 0xff is left out, so 255 names remain.
  EXPECT_EQ(names.size(), 255u);
  EXPECT_FALSE(names.count("iyffffff.msi"));
}

// The size is given in whole megabytes plus one: 2430277 / 1048576 is 2, shown as 3, and an exact
// 1048576 already shows 2. The row of 5 << 40 bytes needs 64-bit arithmetic and gives 5242880 + 1.
// A stray percent sign, an unknown name such as %x% and a placeholder without its closing sign
// stay as they are.
TEST(DiskSpaceMessage, FillsPlaceholders) {
  const std::string shipped = DefaultTexts().DiskSpaceMessage;
  EXPECT_EQ(FillDiskSpaceMessage(shipped, "/home", 2430277),
            "There is not enough diskspace available on drive /home:. Setup requires about 3 MB of diskspace.");
  struct Case {
    const char* message;
    std::uint64_t size;
    const char* expected;
  } cases[] = {
      {"%fd_mbytes%", 0, "1"},
      {"%fd_mbytes%", 1048575, "1"},
      {"%fd_mbytes%", 1048576, "2"},
      {"%fd_mbytes%", 5ull << 40, "5242881"},
      {"100% on %ofd_drive%%ofd_drive% %x%", 0, "100% on CC %x%"},
      {"%fd_mbytes", 0, "%fd_mbytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillDiskSpaceMessage(c.message, "C", c.size), c.expected) << c.message;
}

TEST(ErrorLog, LineFormat) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so month 0 has to come out as "01" in the
  // line.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  EXPECT_EQ(ErrorLogLine(when, "Setup", "No room", 6), "INSTALLATION ERROR: 2026/01/02 03:04 - Setup - No room | 6\r\n");
}

// The log is appended to and created 0644 at most; a link named error.log (or a folder, a
// FIFO) is refused and what it points to stays untouched.
TEST(ErrorLog, AppendsToAPlainFileOnly) {
  upak_test::TempDir dir;
  // With the umask cleared, the mode checked below is the one AppendToLog asks for itself; a umask
  // such as 077 would hide bits that are too wide. The mask belongs to the whole process, so it is
  // put back right after the two writes.
  const mode_t mask = ::umask(0);
  const std::string log = dir / "error.log";
  EXPECT_TRUE(AppendToLog(log, "one\r\n"));
  EXPECT_TRUE(AppendToLog(log, "two\r\n"));
  ::umask(mask);
  EXPECT_EQ(upak_test::ReadFile(log), "one\r\ntwo\r\n");
  struct stat st;
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  const std::string victim = dir / "victim";
  upak_test::WriteFile(victim, "precious");
  const std::string linked = dir / "linked.log";
  ASSERT_EQ(::symlink(victim.c_str(), linked.c_str()), 0);
  EXPECT_FALSE(AppendToLog(linked, "line\r\n"));
  EXPECT_EQ(upak_test::ReadFile(victim), "precious");
  // Nobody reads from this FIFO, and a plain blocking open for writing would wait for a reader, so
  // the case also shows that the call returns at all.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(AppendToLog(dir / "fifo", "line\r\n"));
}

// The major number decides first and the minor one counts only between equal majors: 2.0 satisfies
// 1.2 although 0 is less than 2, and 0.9 does not satisfy 1.0.
TEST(InstallerVersion, Comparison) {
  struct Case {
    int major, minor, rmajor, rminor;
    bool ok;
  } cases[] = {{1, 1, 1, 2, false}, {1, 2, 1, 2, true}, {1, 3, 1, 2, true},
               {2, 0, 1, 2, true},  {0, 9, 1, 0, false}, {3, 0, 3, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(InstallerVersionSuffices(c.major, c.minor, c.rmajor, c.rminor), c.ok)
        << c.major << '.' << c.minor << " vs " << c.rmajor << '.' << c.rminor;
}

// The span only points into the string, so the string must outlive it. A temporary passed in lives
// to the end of the full expression, which is enough for calls that finish within one statement;
// don't keep the span of a temporary in a variable.
std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(PeVersion, ReadsProductVersion) {
  for (bool wide : {false, true}) {
    // 65535 is the largest value a 16-bit version part can hold, so a reader that treated the part
    // as signed would fail here.
    for (auto version : {std::pair{1, 1}, std::pair{4, 5}, std::pair{65535, 7}}) {
      std::optional<ProductVersion> read = ReadProductVersion(Bytes(upak_test::MakeVersionPe(version, wide)));
      ASSERT_TRUE(read) << wide;
      EXPECT_EQ(read->Major, version.first);
      EXPECT_EQ(read->Minor, version.second);
    }
  }
}

TEST(PeVersion, RejectsFilesWithoutOne) {
  EXPECT_FALSE(ReadProductVersion(Bytes(upak_test::MakeVersionPe(std::nullopt))));
  EXPECT_FALSE(ReadProductVersion(Bytes("MZ not a program")));
  EXPECT_FALSE(ReadProductVersion({}));
  std::string badSignature = upak_test::MakeVersionPe(std::pair{1, 2});
  // This offset belongs to the image that MakeVersionPe builds. If that layout changes, the offset
  // has to change with it, or the flipped bit lands in some other field and the test no longer
  // checks the signature.
  badSignature[0x200 + 0x58 + 40] ^= 1;
  EXPECT_FALSE(ReadProductVersion(Bytes(badSignature)));
  // Every cut through the image fails cleanly, never reading past its end.
  const std::string whole = upak_test::MakeVersionPe(std::pair{1, 2});
  // The lengths run from 0 to one byte short of the whole image, so even the loss of the last byte
  // must be noticed.
  for (std::size_t size = 0; size < whole.size(); ++size)
    EXPECT_FALSE(ReadProductVersion(Bytes(whole.substr(0, size)))) << size;
}

// A file with something in front of the container, as a stub would be.
std::string WithStub(const std::string& container) { return std::string("stub ") + kMarker + " stub" + container; }

// The outcome of one UnpackFile call. When the container can't be opened, ok stays false and the
// other two members stay empty.
struct Unpacked {
  bool ok = false;
  std::string data;
  // The progress values in the order they were reported.
  std::vector<int> reports;
};

// Writes the bytes to a file in a folder of its own, opens it as a container and unpacks it into a
// second file, which is read back into the result. The texts are copied out only after a
// successful Open, so on failure the caller's object keeps its old values.
Unpacked UnpackFile(const std::string& fileBytes, ContainerTexts* texts = nullptr) {
  TempDir dir;
  upak_test::WriteFile(dir / "setup", fileBytes);
  ContainerReader reader;
  Unpacked result;
  if (!reader.Open(dir / "setup")) return result;
  if (texts) *texts = reader.Texts();
  int out = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT, 0600);
  result.ok = reader.Unpack(out, [&](int p) { result.reports.push_back(p); }, [] { return false; });
  ::close(out);
  result.data = upak_test::ReadFile(dir / "out");
  return result;
}

using upak_test::U32Bytes;

// The explicit lengths, 22 and 9, are needed because the literals contain zero bytes, at which a
// std::string built from a plain literal would stop. The block reads as type 1, length 3 in
// little-endian order, "abc", and then the zero that ends the list: 1 + 4 + 3 + 1 = 9 bytes.
TEST(Container, HandWrittenLayout) {
  // Welcome off, progress off, version bytes 03 01, one stored block.
  std::string container = std::string("DvoUPAKT\0E\0\0\x03\x01\0Q\0U\0D\0\0", 22) + U32Bytes(1) +
                          std::string("\x01\x03\0\0\0abc\0", 9);
  ContainerTexts t;
  Unpacked u = UnpackFile(WithStub(container), &t);
  EXPECT_TRUE(u.ok);
  EXPECT_EQ(u.data, "abc");
  EXPECT_EQ(t.Title, "T");
  EXPECT_EQ(t.ErrorText, "E");
  // Version parts are stored one higher than their value, so the bytes 03 01 mean 2.0 and a part
  // of 0 doesn't look like the end of the text.
  EXPECT_EQ(t.RequiredMajor, 2);
  EXPECT_EQ(t.RequiredMinor, 0);
  EXPECT_EQ(t.InstallerQuestion, "Q");
  EXPECT_EQ(t.DownloadAddress, "U");
  EXPECT_EQ(t.DiskSpaceMessage, "D");
  EXPECT_FALSE(t.Progress);
}

TEST(Container, PresenceRules) {
  struct Case {
    bool welcome, dialog, progress;
  } cases[] = {{false, false, true}, {true, false, true}, {true, true, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    ContainerTexts in = DefaultTexts();
    in.Welcome = c.welcome;
    in.WelcomeDialog = c.dialog;
    in.Progress = c.progress;
    // These texts are set even when the flags leave them out, so a field written or read by
    // mistake would show up in the checks below.
    in.WelcomeText = "W";
    in.WelcomeCancelText = "C";
    in.WelcomeContinueText = "N";
    const std::string header = SerialiseHeader(in);
    // Fields 5 to 8 and 14 to 17 take room only when their flags call for them.
    std::size_t expected = SerialiseHeader(DefaultTexts()).size();  // the shipped layout
    // A welcome adds one byte for the dialog flag and two for "W" with its end zero. The dialog
    // adds four more, for "C" and "N" with theirs.
    if (c.welcome) expected += 1 + 2 + (c.dialog ? 4 : 0);
    if (!c.progress) {
      const ContainerTexts d = DefaultTexts();
      // The 4 stands for the end zeros of the four texts that disappear; the progress flag itself
      // stays in the header.
      expected -= d.Heading.size() + d.ProgressText.size() + d.ProgressCancelText.size() + d.CancelQuestion.size() + 4;
    }
    EXPECT_EQ(header.size(), expected);
    ContainerTexts out;
    Unpacked u = UnpackFile(WithStub(header + U32Bytes(1) + StoredBlock(Bytes("xyz")) + '\0'), &out);
    EXPECT_TRUE(u.ok);
    EXPECT_EQ(u.data, "xyz");
    EXPECT_EQ(out.Welcome, c.welcome);
    EXPECT_EQ(out.WelcomeDialog, c.welcome && c.dialog);
    EXPECT_EQ(out.WelcomeText, c.welcome ? "W" : "");
    EXPECT_EQ(out.WelcomeCancelText, c.welcome && c.dialog ? "C" : "");
    EXPECT_EQ(out.Progress, c.progress);
    EXPECT_EQ(out.CancelQuestion, c.progress ? in.CancelQuestion : "");
    EXPECT_EQ(out.RequiredMajor, 1);
    EXPECT_EQ(out.RequiredMinor, 2);
  }
}

// The marker in front of a container is part of the stub's own data. Alone it must not be taken
// for a container start, and since no header was read there is no error text either.
TEST(Container, MarkerOnlyOnce) {
  TempDir dir;
  upak_test::WriteFile(dir / "stub", std::string("a stub ") + kMarker + " and nothing behind it");
  ContainerReader reader;
  EXPECT_FALSE(reader.Open(dir / "stub"));
  EXPECT_FALSE(reader.HasErrorText());
}

// Code 8 marks containers whose header is sound, so they open and fail only in Unpack; the others
// already fail in Open. With code 2 the reader doesn't get as far as the error text.
TEST(Container, BrokenOnesFail) {
  for (const upak_test::BrokenContainer& c : upak_test::BrokenContainers()) {
    TempDir dir;
    upak_test::WriteFile(dir / "setup", std::string("stub ") + kMarker + " stub" + c.Tail);
    ContainerReader reader;
    const bool opened = reader.Open(dir / "setup");
    EXPECT_EQ(opened, c.Code == 8) << c.Name;
    EXPECT_EQ(reader.HasErrorText(), c.Code != 2) << c.Name;
    if (opened) {
      int out = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT, 0600);
      // Both callbacks are empty here, so Unpack also has to cope with having nobody to report to
      // or to ask.
      EXPECT_FALSE(reader.Unpack(out, nullptr, nullptr)) << c.Name;
      ::close(out);
    }
  }
}

TEST(Container, ProgressPacing) {
  // The shipped layout: 43 blocks, the last one short.
  std::string blocks;
  std::string package = upak_test::TextBytes(42 * 65536 + 4096);
  for (std::size_t at = 0; at < package.size(); at += kMaxBlock)
    blocks += EncodeBlock(Bytes(package.substr(at, kMaxBlock)));
  const std::string header = SerialiseHeader(DefaultTexts());
  Unpacked shipped = UnpackFile(WithStub(header + U32Bytes(43) + blocks + '\0'));
  ASSERT_TRUE(shipped.ok);
  EXPECT_EQ(shipped.data, package);
  // One report for each block. Progress starts from 10 and shares out the other 90: 90 / 43 is
  // about 2.09, which gives 12 and 14 for the first two. The last report is 99, so 100 can't serve
  // as the sign that unpacking is done.
  ASSERT_EQ(shipped.reports.size(), 43u);
  EXPECT_EQ(shipped.reports.front(), 12);
  EXPECT_EQ(shipped.reports[1], 14);
  EXPECT_EQ(shipped.reports.back(), 99);

  const std::string three = StoredBlock(Bytes("a")) + StoredBlock(Bytes("b")) + StoredBlock(Bytes("c"));
  // The count only sets the pace; the end mark closes the list, so all three blocks are unpacked
  // whatever the count says. A count of 3 gives steps of 30, a count of 1 reaches 100 at once and
  // is held there, and 0 leaves the value at 10.
  struct Case {
    std::uint32_t count;
    std::vector<int> reports;
  } cases[] = {{1, {100, 100, 100}}, {0, {10, 10, 10}}, {3, {40, 70, 100}}};
  for (const Case& c : cases) {
    Unpacked u = UnpackFile(WithStub(header + U32Bytes(c.count) + three + '\0'));
    EXPECT_TRUE(u.ok) << c.count;
    EXPECT_EQ(u.data, "abc");
    EXPECT_EQ(u.reports, c.reports) << c.count;
  }
}

// A block may unpack to at most kMaxBlock bytes, and one byte more is refused. An empty block is
// valid and differs from the end of the list, because its type byte isn't zero.
TEST(Container, BlockLimits) {
  const std::string header = SerialiseHeader(DefaultTexts()) + U32Bytes(1);
  const std::string full = upak_test::NoiseBytes(kMaxBlock, 1);
  const std::string packed = DeflatedBlock(Bytes(upak_test::TextBytes(kMaxBlock)));
  struct Case {
    const char* name;
    std::string blocks;
    bool ok;
  } cases[] = {
      {"stored 65536", StoredBlock(Bytes(full)), true},
      {"stored 65537", StoredBlock(Bytes(full + "x")), false},
      {"deflated 65536", packed, true},
      {"stored 0", StoredBlock({}), true},
      {"deflated 0", DeflatedBlock({}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(UnpackFile(WithStub(header + c.blocks + '\0')).ok, c.ok) << c.name;
}

// Builds a resource as LoadLogo expects it: a four-byte size followed by a zlib stream. The stated
// size is passed separately so that a test can make it disagree with the data.
std::string LogoResource(const std::string& file, std::uint32_t statedSize) {
  std::vector<unsigned char> packed(compressBound(file.size()));
  // Goes in as the room available and comes out as the length used. compressBound covers the worst
  // case, so compress2 can't run out of room.
  uLongf size = packed.size();
  compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(file.data()), file.size(), 9);
  std::string out;
  AppendU32(out, statedSize);
  out.append(reinterpret_cast<const char*>(packed.data()), size);
  return out;
}

TEST(LogoResource, Validation) {
  // A 1 x 1 24-bit bitmap: file header, info header, one padded row.
  std::string bmp = std::string("BM") + U32Bytes(58) + U32Bytes(0) + U32Bytes(54) + U32Bytes(40) + U32Bytes(1) + U32Bytes(1) +
                    std::string("\x01\0\x18\0", 4) + std::string(24, '\0') + std::string("\xff\0\0\0", 4);
  // The file header takes 14 bytes and the info header 40, so the pixels start at 54. One 3-byte
  // pixel padded to 4 bytes makes 58.
  ASSERT_EQ(bmp.size(), 58u);
  std::optional<Logo> good = LoadLogo(Bytes(LogoResource(bmp, 58)));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->BitsOffset, 54u);
  EXPECT_EQ(good->File, std::vector<unsigned char>(bmp.begin(), bmp.end()));

  std::string notBitmap = bmp;
  notBitmap[0] = 'X';
  std::string bitsOutside = bmp;
  // Byte 10 is the low byte of the offset to the pixels. It changes from 54 to 80, beyond the 58
  // bytes of the file.
  bitsOutside[10] = 80;
  const std::string resource = LogoResource(bmp, 58);
  // Each row spoils one thing about a good resource. The sizes 59 and 57 lie on either side of the
  // true 58, "ab" is too short for the size field, and cutting three bytes leaves the zlib
  // checksum at the end incomplete.
  struct Case {
    const char* name;
    std::string resource;
  } bad[] = {
      {"states more than it holds", LogoResource(bmp, 59)},
      {"states less than it holds", LogoResource(bmp, 57)},
      {"states more than 1 MB", LogoResource(bmp, kMaxLogoSize + 1)},
      {"cut stream", resource.substr(0, resource.size() - 3)},
      {"no size", "ab"},
      {"not a bitmap", LogoResource(notBitmap, 58)},
      {"bits outside", LogoResource(bitsOutside, 58)},
  };
  for (const Case& c : bad) EXPECT_FALSE(LoadLogo(Bytes(c.resource))) << c.name;
}

TEST(StubImage, HoldsTheMarkerOnceAndFits) {
  const std::string stub = upak_test::ReadFile(UPAK_EXE);
  ASSERT_FALSE(stub.empty());
  // A second copy of the marker inside the program could be taken for the start of the container.
  EXPECT_EQ(CountMarkers(stub), 1u);
#if !defined(__SANITIZE_ADDRESS__)
  // The container follows the stub directly, so its marker ends at stub.size() + kMarkerSize,
  // which has to stay below kScanSize. Builds with the address sanitizer are much larger and skip
  // this check.
  EXPECT_LT(stub.size() + kMarkerSize, kScanSize);
#endif
}

}  // namespace
