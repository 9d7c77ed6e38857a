#pragma once
// Helpers of the upak tests: temporary folders, running a program with a chosen
// environment, and writing the small PE files the installer check reads.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace upak_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ProcessResult {
  bool Exited = false;  // false: killed by a signal (a crash, or the time limit)
  int ExitCode = -1;
  long PeakRssKb = 0;  // the child's peak resident set
};

// Runs argv[0] with exactly `env`, in `cwd`; killed after `seconds`. Its output goes to
// `outputPath` when one is given.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& cwd, int seconds = 60, const std::string& outputPath = "");

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Deterministic pseudo-random bytes (incompressible) or a repeating text (compressible).
std::string NoiseBytes(std::size_t size, unsigned seed);
std::string TextBytes(std::size_t size);

// Sanitizer builds make the stub too large to carry a container (it must begin within the
// first 512 KB); the tests that run it are skipped there.
bool StubCanCarryContainer();

// A PE image with a version resource holding product version major.minor, or none at all;
// `wide` picks the 64-bit optional header.
std::string MakeVersionPe(std::optional<std::pair<int, int>> productVersion, bool wide = false);

}  // namespace upak_test
