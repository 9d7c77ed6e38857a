/*
 * Gives the tests folders that clean up after themselves, child processes with a fixed environment
 * and a time limit, file access, repeatable sample data and small PE images. The PE builder writes
 * each field at its fixed offset through one little-endian helper and appends the resource section
 * last. Apart from the folders, the helpers keep no state between calls.
 */
#include "test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace upak_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "upak-test-XXXXXX").string();
  // mkdtemp replaces the X characters in the string itself, so the pattern holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& cwd, int seconds, const std::string& outputPath) {
  // The pointers refer to the caller's strings, which outlive the call. Both lists must end in
  // null for execve, and they are built before the fork so that the child has little left to do.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The alarm outlives exec, so a hanging program is killed.
    alarm(static_cast<unsigned>(seconds));
    // The folder is changed first, so a relative output path or program path is taken from cwd.
    // _exit leaves the parent's buffered output and exit handlers alone; a failed start shows as
    // exit code 127.
    if (chdir(cwd.c_str()) != 0) _exit(127);
    if (!outputPath.empty()) {
      int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0) _exit(127);
      dup2(fd, 1);
      dup2(fd, 2);
    }
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // Tries again when a signal interrupts the wait. wait4 also delivers the resource usage of this
  // one child.
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  ProcessResult result;
  result.PeakRssKb = usage.ru_maxrss;
  result.Exited = WIFEXITED(status);
  // Death by a signal gives its negative number, so a run stopped by the alarm gives -SIGALRM and
  // cannot be mistaken for an exit code.
  result.ExitCode = result.Exited ? WEXITSTATUS(status) : -WTERMSIG(status);
  return result;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string NoiseBytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  // The shifts below would keep a state of 0 at 0 for good; adding 1 lets seed 0 start from 1.
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return out;
}

std::string TextBytes(std::size_t size) {
  std::string out;
  for (int line = 0; out.size() < size; ++line) out += "record " + std::to_string(line) + " of the package\n";
  // Whole lines are added until there is enough, then the last is cut: size 10 gives "record 0 o".
  out.resize(size);
  return out;
}

bool StubCanCarryContainer() {
  std::error_code error;
  auto size = std::filesystem::file_size(UPAK_EXE, error);
  // A stub of 524280 bytes still passes, one of 524281 does not. A missing stub gives false as
  // well.
  return !error && size + 7 < 524288;
}

namespace {

// Writes the lowest byte first and lengthens the string with zeros where needed: 0x14C in two
// bytes becomes 4C 01.
void Put(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  if (out.size() < at + bytes) out.resize(at + bytes, '\0');
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MakeVersionPe(std::optional<std::pair<int, int>> productVersion, bool wide) {
  // Layout: DOS header, "PE\0\0", file header, optional header with 16 data directories,
  // one section ".rsrc" at RVA 0x1000 whose raw data starts at file offset 0x200.
  constexpr std::size_t kPe = 0x40, kCoff = kPe + 4, kOptional = kCoff + 20;
  const std::size_t optionalSize = wide ? 240 : 224;
  // The 16 directories of 8 bytes take 128 bytes and end the optional header: 96 + 128 = 224, or
  // 112 + 128 = 240.
  const std::size_t dirs = kOptional + (wide ? 112 : 96);
  const std::size_t sectionTable = kOptional + optionalSize;
  constexpr std::size_t kRaw = 0x200;
  constexpr std::uint32_t kRva = 0x1000;

  std::string pe(kRaw, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  Put(pe, 0x3C, kPe, 4);
  pe.replace(kPe, 4, std::string("PE\0\0", 4));
  Put(pe, kCoff, wide ? 0x8664 : 0x14C, 2);
  Put(pe, kCoff + 2, 1, 2);
  Put(pe, kCoff + 16, optionalSize, 2);
  Put(pe, kOptional, wide ? 0x20B : 0x10B, 2);
  Put(pe, dirs - 4, 16, 4);

  // Resource tree: type 16 -> name 1 -> language 0x409 -> data entry -> VS_VERSIONINFO.
  std::string rsrc;
  if (productVersion) {
    // One directory is a 16-byte header with a single 8-byte entry, 0x18 in all, so the three
    // levels start at 0x00, 0x18 and 0x30. The high bit of a target marks another directory;
    // without it the target is the data entry at 0x48.
    auto directory = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
      Put(rsrc, at + 14, 1, 2);
      Put(rsrc, at + 16, id, 4);
      Put(rsrc, at + 20, target, 4);
    };
    directory(0x00, 16, 0x80000000u | 0x18);
    directory(0x18, 1, 0x80000000u | 0x30);
    directory(0x30, 0x409, 0x48);
    const std::size_t info = 0x58;
    // Six bytes of lengths and type and the 32-byte key make 38, padded to 40; the fixed version
    // block adds 52.
    const std::size_t infoSize = 40 + 52;
    // The data entry holds an address in the loaded image, not an offset in the section, hence the
    // added kRva.
    Put(rsrc, 0x48, kRva + info, 4);
    Put(rsrc, 0x4C, infoSize, 4);
    Put(rsrc, info, infoSize, 2);
    Put(rsrc, info + 2, 52, 2);
    const std::string key = "VS_VERSION_INFO";
    for (std::size_t i = 0; i <= key.size(); ++i) Put(rsrc, info + 6 + 2 * i, i < key.size() ? key[i] : 0, 2);
    const std::size_t fixed = info + 40;
    Put(rsrc, fixed, 0xFEEF04BD, 4);
    Put(rsrc, fixed + 4, 0x00010000, 4);
    Put(rsrc, fixed + 8, 0x00050006, 4);  // the file version differs on purpose
    // The major number goes into the high half: 5 and 2 give 0x00050002.
    Put(rsrc, fixed + 16, static_cast<std::uint32_t>(productVersion->first) << 16 | productVersion->second, 4);
    Put(rsrc, fixed + 20, 0x00070008, 4);
    rsrc.resize(info + infoSize, '\0');
    // The resource directory is the third entry, 2 * 8 bytes into the table.
    Put(pe, dirs + 16, kRva, 4);
    Put(pe, dirs + 20, rsrc.size(), 4);
  } else {
    rsrc = std::string(64, '\0');  // a section, but no resource directory pointing at it
  }
  pe.replace(sectionTable, 6, ".rsrc\0", 6);
  Put(pe, sectionTable + 8, rsrc.size(), 4);
  Put(pe, sectionTable + 12, kRva, 4);
  Put(pe, sectionTable + 16, rsrc.size(), 4);
  // The headers fit within the first 0x200 bytes, so the section appended below starts exactly at
  // this offset.
  Put(pe, sectionTable + 20, kRaw, 4);
  return pe + rsrc;
}

}  // namespace upak_test
