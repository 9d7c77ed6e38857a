#pragma once
// Writing a file so that a failure never leaves a half-written one: the bytes go to a
// temporary file beside the target, which is flushed and renamed over the target only
// when everything was written.
//
// The new file respects the old one: it keeps the old file's permissions (and owner and group
// where the user may set them); a target that is a symbolic link is written where the link
// leads, atomically there, and the link stays. Temporaries that a crash left beside the
// target ("NAME.lwtmp-XXXXXX") are removed at the next save of that target.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace lwhirl {

class AtomicFile {
 public:
  // Opens a temporary file next to `path` (or the file its links lead to); throws
  // lwhirl::Error naming the path on failure.
  explicit AtomicFile(std::string path);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Without Commit the temporary file is removed and the target stays as it was.
  ~AtomicFile();

  // Throws lwhirl::Error when the bytes cannot be written.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
  // The stream, for libraries that write to a FILE* themselves (check Failed() afterwards).
  std::FILE* Stream() { return file_; }
  // Flushes, syncs and renames into place; throws lwhirl::Error on failure.
  void Commit();

  const std::string& Path() const { return path_; }
  // The file that is replaced: Path(), or where its symbolic links lead.
  const std::string& Target() const { return target_; }
  const std::string& TempPath() const { return tempPath_; }

 private:
  std::string path_;
  std::string target_;
  std::string tempPath_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

// Writes a whole file atomically.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace lwhirl
