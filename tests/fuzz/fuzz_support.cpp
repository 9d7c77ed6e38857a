/*
 * Gives the process one scratch folder, made at the first call that needs it and removed at exit,
 * and points TMPDIR at it so that inputs and temporary files share one place.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tools/temp_folder.h"

namespace fuzz {

namespace {

// Made at the first use; the folder goes with the process.
struct Scratch {
  std::string folder;
  Scratch() {
    const char* base = std::getenv("TMPDIR");
    folder = std::string(base && *base ? base : "/tmp") + "/lwhirl-fuzz-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so the string must own its characters.
    if (!::mkdtemp(folder.data())) throw std::runtime_error("no scratch folder");
    // The program's temporary files land here too.
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static const Scratch scratch;
  return scratch.folder;
}

std::string WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  // An empty input may come with a null pointer; opening has already emptied the file.
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

void ClearTemporaryFolder() {
  std::error_code ec;
  // Not recursive: a subfolder that still holds files stays, and its error is dropped.
  for (const auto& entry : std::filesystem::directory_iterator(lwhirl::TempFolder(), ec))
    std::filesystem::remove(entry.path(), ec);
}

}  // namespace fuzz
