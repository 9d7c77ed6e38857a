/*
 * Answers what depends on the machine: paths, mounts, free space, the clock and child processes.
 * The functions keep no state between calls and report trouble by an empty result, false or a
 * fallback value. Environment variables can replace the system folder, the installer command and
 * the measured space, and a variable set to nothing counts as unset. RunAndWait and OpenAddress
 * both start their child through Spawn and then collect it with waitpid.
 */
#include "platform.h"

#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pe_version.h"
#include "setup_steps.h"

extern char** environ;

namespace upak {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  return value ? value : "";
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<pid_t> Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  std::vector<char*> args;
  // The pointers refer to the strings in `argv`, which outlive the call; the const_cast only meets
  // the signature, as the strings are not written to.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return std::nullopt;
  return pid;
}

// Mount points in mountinfo escape blanks and backslashes as octal.
std::string UnescapeMountPoint(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash with fewer than three characters behind it is copied as it is. "\040" gives 4 *
    // 8 = 32, a blank.
    if (field[i] == '\\' && i + 3 < field.size()) {
      int value = 0;
      bool octal = true;
      for (std::size_t k = 1; k <= 3; ++k) {
        char c = field[i + k];
        if (c < '0' || c > '7') octal = false;
        value = value * 8 + (c - '0');
      }
      if (octal) {
        out += static_cast<char>(value);
        // Three digits are skipped here and the loop's own step passes the backslash.
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

}  // namespace

std::string SelfPath() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // A full buffer may be a cut path.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
  // readlink adds no closing zero, so the length has to come from its result.
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::string> TempFolder() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error || !std::filesystem::is_directory(temp, error)) return std::nullopt;
  std::string folder = temp.string();
  // Callers append a file name directly, so the separator must be there.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string MountRoot(const std::string& path) {
  std::error_code error;
  // Links are resolved first, because the comparison below is by text and mountinfo lists real
  // paths.
  std::string target = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error).string();
  if (error) return "/";
  // The longest mount point that holds the path, bind mounts included, as df reports it.
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line, best = "/";
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (!(fields >> id >> parent >> device >> root >> point)) continue;
    point = UnescapeMountPoint(point);
    // The "/" demanded after the prefix keeps /mnt/data from claiming /mnt/database. The root
    // needs its own test, since it already ends in that slash.
    bool holds = point == "/" || target == point ||
                 (target.size() > point.size() && target.compare(0, point.size(), point) == 0 &&
                  target[point.size()] == '/');
    if (holds && point.size() > best.size()) best = point;
  }
  return best;
}

std::optional<std::uint64_t> FreeBytes(const std::string& folder) {
  std::string injected = Env("UPAK_FREE_BYTES");
  if (!injected.empty()) {
    std::uint64_t value;
    auto [end, ec] = std::from_chars(injected.data(), injected.data() + injected.size(), value);
    // The whole text has to be a number: "12k" stops at the k and gives nothing rather than 12.
    if (ec != std::errc() || end != injected.data() + injected.size()) return std::nullopt;
    return value;
  }
  struct statvfs fs;
  if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
  // f_bavail counts blocks of f_frsize bytes; widening it first keeps the product from overflowing
  // where the fields are narrow.
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::uint32_t TickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The cast wraps the count after about 49.7 days. 3 s and 250000000 ns give 3250.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
}

std::string SystemFolder() {
  std::string folder = Env("UPAK_SYSTEM_DIR");
  if (folder.empty()) {
    std::string prefix = Env("WINEPREFIX");
    if (prefix.empty()) prefix = Env("HOME") + "/.wine";
    folder = prefix + "/drive_c/windows/system32";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool InstallerPresent(const std::string& systemFolder, int requiredMajor, int requiredMinor) {
  if (!IsFile(systemFolder + "/msiexec.exe") || !IsFile(systemFolder + "/msi.dll")) return false;
  std::optional<ProductVersion> version = ReadProductVersionFile(systemFolder + "/msi.dll");
  return version && InstallerVersionSuffices(version->Major, version->Minor, requiredMajor, requiredMinor);
}

std::vector<std::string> InstallerCommand(const std::string& systemFolder, const std::string& package, bool quiet) {
  std::vector<std::string> argv;
  std::string own = Env("UPAK_MSIEXEC");
  if (!own.empty()) {
    // The variable is taken as one argument and not split at blanks, so it has to name a program
    // alone. The system folder plays no part then.
    argv.push_back(own);
  } else {
    argv.push_back("wine");
    argv.push_back(systemFolder + "/msiexec.exe");
  }
  if (quiet) argv.push_back("/q");
  argv.push_back("/i");
  argv.push_back(package);
  return argv;
}

std::optional<int> RunAndWait(const std::vector<std::string>& argv, const std::function<void()>& started) {
  std::optional<pid_t> pid = Spawn(argv);
  if (!pid) return std::nullopt;
  // Runs on the calling thread before the wait. It is not called when the start failed, so a
  // caller that relies on it must handle that case itself.
  if (started) started();
  int status = 0;
  while (::waitpid(*pid, &status, 0) < 0) {
    // EINTR means a signal cut the wait short, so it is taken up again. After another error the
    // status is unknown, and 1 keeps it from passing for success.
    if (errno != EINTR) return 1;
  }
  // A child ended by signal 9 gives 137, as in a shell.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool OpenAddress(const std::string& address) {
  std::optional<pid_t> pid = Spawn({"xdg-open", address});
  // Only a failed start counts as failure; the exit status of xdg-open is not looked at.
  if (!pid) return false;
  // xdg-open hands over to the browser and ends; reap it so no zombie stays behind.
  int status;
  ::waitpid(*pid, &status, 0);
  return true;
}

}  // namespace upak
