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

#include "pe_version.h"
#include "setup_steps.h"

extern char** environ;

namespace upak {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<pid_t> Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return std::nullopt;
  return pid;
}

}  // namespace

std::string SelfPath() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // A full buffer may be a cut path.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::string> TempFolder() {
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error || !std::filesystem::is_directory(temp, error)) return std::nullopt;
  std::string folder = temp.string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string MountRoot(const std::string& path) {
  std::error_code error;
  std::filesystem::path current = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  if (error) return "/";
  struct stat st;
  if (::stat(current.c_str(), &st) != 0) return "/";
  while (current.has_relative_path()) {
    std::filesystem::path parent = current.parent_path();
    struct stat up;
    if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    current = parent;
  }
  return current.string();
}

std::optional<std::uint64_t> FreeBytes(const std::string& folder) {
  std::string injected = Env("UPAK_FREE_BYTES");
  if (!injected.empty()) {
    std::uint64_t value;
    auto [end, ec] = std::from_chars(injected.data(), injected.data() + injected.size(), value);
    if (ec != std::errc() || end != injected.data() + injected.size()) return std::nullopt;
    return value;
  }
  struct statvfs fs;
  if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::uint32_t TickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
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
  if (started) started();
  int status = 0;
  while (::waitpid(*pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool OpenAddress(const std::string& address) {
  std::optional<pid_t> pid = Spawn({"xdg-open", address});
  if (!pid) return false;
  // xdg-open hands over to the browser and ends; reap it so no zombie stays behind.
  int status;
  ::waitpid(*pid, &status, 0);
  return true;
}

}  // namespace upak
