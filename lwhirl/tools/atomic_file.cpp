#include "tools/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"

namespace lwhirl {

namespace {

std::string SystemText() { return std::strerror(errno); }

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  tempPath_ = path_ + ".XXXXXX";
  int fd = ::mkstemp(tempPath_.data());
  if (fd < 0) throw Error("Cannot write \"" + path_ + "\": " + SystemText());
  // mkstemp creates the file 0600; a finished file gets the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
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
  bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0 && !std::ferror(file_);
  int closed = std::fclose(file_);
  file_ = nullptr;
  if (!ok || closed != 0) throw Error("Error while writing \"" + path_ + "\": " + SystemText());
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0)
    throw Error("Cannot write \"" + path_ + "\": " + SystemText());
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace lwhirl
