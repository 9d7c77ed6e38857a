#include "tools/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"

namespace lwhirl {

namespace {

constexpr char kTempInfix[] = ".lwtmp-";
constexpr std::size_t kTempSuffix = 6;  // mkstemp's XXXXXX

std::string SystemText() { return std::strerror(errno); }

std::string Folder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the chain of symbolic links starting at `path` ends (the path itself when it is none).
// A link to a file that does not exist yet leads to that name; a loop is left as it is, and
// the rename then replaces the link.
std::string FollowLinks(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return at;
    link.resize(static_cast<std::size_t>(n));
    at = link.front() == '/' ? link : Folder(at) + link;
  }
  return path;
}

// Temporaries of this target left by a crash: our names, our files, and no writer holds
// them (a live save keeps its temporary locked).
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = Folder(target);
  const std::string prefix = target.substr(folder.size()) + kTempInfix;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTempSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = folder + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  target_ = FollowLinks(path_);
  RemoveStaleTemporaries(target_);
  tempPath_ = target_ + kTempInfix + std::string(kTempSuffix, 'X');
  int fd = ::mkstemp(tempPath_.data());
  if (fd < 0) throw Error("Cannot write \"" + path_ + "\": " + SystemText());
  ::flock(fd, LOCK_EX);
  // mkstemp creates the file 0600. A file that is replaced keeps its permissions, owner and
  // group (as far as the user may give them); a new one gets the usual permissions.
  struct stat old;
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not ours to give: the file becomes the writer's, as any new file would.
    }
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    ::unlink(tempPath_.c_str());
    throw Error("Cannot write \"" + path_ + "\": " + SystemText());
  }
}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (!committed_) ::unlink(tempPath_.c_str());
}

void AtomicFile::Write(const void* data, std::size_t size) {
  if (size == 0) return;
  if (!file_ || std::fwrite(data, 1, size, file_) != size)
    throw Error("Error while writing \"" + path_ + "\": " + SystemText());
}

void AtomicFile::Commit() {
  if (committed_) return;
  if (!file_) throw Error("Error while writing \"" + path_ + "\"");
  const bool written = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0 && !std::ferror(file_);
  // Renamed while the lock is held, so that no other save takes the temporary for stale.
  const bool renamed = written && ::rename(tempPath_.c_str(), target_.c_str()) == 0;
  const std::string reason = SystemText();
  // Renamed, the bytes are flushed and synced in place; closing only lets go of the lock.
  std::fclose(file_);
  file_ = nullptr;
  if (!written) throw Error("Error while writing \"" + path_ + "\": " + reason);
  if (!renamed) throw Error("Cannot write \"" + path_ + "\": " + reason);
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace lwhirl
