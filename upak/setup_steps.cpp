/*
 * Works out the answers a setup run needs from plain values: the meaning of the command line, the
 * next package name, the wording of messages and log lines, and whether a version is enough.
 * PackageNameDraw alone carries state from one call to the next, and AppendToLog alone touches the
 * file system.
 */
#include "setup_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace upak {

namespace {

bool IsSwitchChar(char c) { return c == '/' || c == '-'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CommandLine ParseCommandLine(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  text.remove_prefix(i);
  CommandLine result;
  if (text.empty()) return result;
  // Quiet must be exactly two characters, so "/quiet" is illegal. Extract takes whatever follows
  // its letter: "/e/tmp/x" and "/e /tmp/x" both give the folder /tmp/x.
  if (text.size() == 2 && IsSwitchChar(text[0]) && Lower(text[1]) == 'q') {
    result.Mode = CommandLine::Quiet;
  } else if (text.size() >= 2 && IsSwitchChar(text[0]) && Lower(text[1]) == 'e') {
    result.Mode = CommandLine::Extract;
    std::string_view rest = text.substr(2);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    result.ExtractFolder = std::string(rest);
  } else {
    result.Mode = CommandLine::Illegal;
  }
  return result;
}

std::string IllegalCommandLineText() {
  return "Illegal command line\n\nUPAK for Windows Installer\nVersion 3.00";
}

std::string PackageName(int b) {
  char name[32];
  // The same byte is written three times: 10 gives "iy0a0a0a.msi".
  std::snprintf(name, sizeof name, "iy%02x%02x%02x.msi", b, b, b);
  return name;
}

std::optional<std::string> PackageNameDraw::Next() {
  // Every name comes up well within this many draws; the bound only guards the loop.
  constexpr std::uint64_t kMaxDraws = 1u << 24;
  while (!drawn_.all() && draws_ < kMaxDraws) {
    ++draws_;
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on.
    x_ = x_ * 1170746341u - 755606699u;
    // The mask keeps 15 bits and drops the copies of the sign bit, leaving 0 to 32767; the
    // remainder, 0 to 254, fits the 255 places of `drawn_`.
    int b = ((static_cast<std::int32_t>(x_) >> 16) & 32767) % 255;
    if (drawn_.test(b)) continue;
    drawn_.set(b);
    return PackageName(b);
  }
  return std::nullopt;
}

std::string FillDiskSpaceMessage(std::string_view message, std::string_view drive, std::uint64_t sizeNeeded) {
  static constexpr std::string_view kDrive = "%ofd_drive%";
  static constexpr std::string_view kMbytes = "%fd_mbytes%";
  // Rounds down and adds one, so the figure is not below the need: 5.5 MB gives 6, and exactly 5
  // MB gives 6 as well.
  const std::string mbytes = std::to_string((sizeNeeded >> 20) + 1);
  std::string out;
  for (std::size_t i = 0; i < message.size();) {
    // Near the end substr returns a shorter piece, which is merely unequal. Inserted text is not
    // searched again, since `i` moves through `message` alone.
    if (message.substr(i, kDrive.size()) == kDrive) {
      out += drive;
      i += kDrive.size();
    } else if (message.substr(i, kMbytes.size()) == kMbytes) {
      out += mbytes;
      i += kMbytes.size();
    } else {
      out += message[i++];
    }
  }
  return out;
}

std::string ErrorLogLine(const std::tm& local, std::string_view caption, std::string_view text, int code) {
  char stamp[64];
  // std::tm counts years from 1900 and months from 0.
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
  std::string line = "INSTALLATION ERROR: ";
  line += stamp;
  line += " - ";
  line += caption;
  line += " - ";
  line += text;
  line += " | " + std::to_string(code) + "\r\n";
  return line;
}

bool InstallerVersionSuffices(int major, int minor, int requiredMajor, int requiredMinor) {
  // The minor number matters only when the major ones are equal: 3.1 satisfies 2.5.
  return major > requiredMajor || (major == requiredMajor && minor >= requiredMinor);
}

bool AppendToLog(const std::string& path, std::string_view line) {
  // O_NOFOLLOW refuses a link; O_NONBLOCK keeps a FIFO from stalling the run before fstat
  // refuses it.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st;
  // Looks at the file that was opened, not at what the path names by now.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  for (std::size_t done = 0; ok && done < line.size();) {
    // write may take only part of the line, so the loop goes on from there. After a failure, the
    // part already written stays in the log.
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return ok;
}

}  // namespace upak
