#pragma once
// The stub's small rules that need neither a window nor the system: its command line, the
// package names it draws, the placeholders of the disk space message and the log line.
#include <bitset>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace upak {

struct CommandLine {
  enum Kind { Normal, Quiet, Extract, Illegal } Mode = Normal;
  std::string ExtractFolder;  // for Extract; may be empty
  bool IsQuiet() const { return Mode == Quiet || Mode == Extract; }
};

// `text` is everything after the program's own path.
CommandLine ParseCommandLine(std::string_view text);
// The text of the illegal-command-line box.
std::string IllegalCommandLineText();

// Draws the package names "iy%02x%02x%02x.msi"; runs dry once every one of the 255 names
// has been handed out, so that a folder full of them cannot keep the stub looping.
class PackageNameDraw {
 public:
  explicit PackageNameDraw(std::uint32_t seed) : x_(seed) {}
  std::optional<std::string> Next();

 private:
  std::uint32_t x_;
  std::bitset<255> drawn_;
  std::uint64_t draws_ = 0;
};
std::string PackageName(int b);

// Fills "%ofd_drive%" and "%fd_mbytes%"; every other "%" stays as it is.
std::string FillDiskSpaceMessage(std::string_view message, std::string_view drive, std::uint64_t sizeNeeded);

// One line of error.log, with its CR LF.
std::string ErrorLogLine(const std::tm& local, std::string_view caption, std::string_view text, int code);
// Appends the line to the log file `path`, creating it with mode 0644 at most. A link or
// anything but a plain file of that name is refused (false): a quiet run in a shared folder
// must not write where someone else's link points.
bool AppendToLog(const std::string& path, std::string_view line);

// Whether an installer of `major.minor` satisfies the required version.
bool InstallerVersionSuffices(int major, int minor, int requiredMajor, int requiredMinor);

}  // namespace upak
