// whirllib-previews FOLDER: renders the previews of the style list and the preset lists into
// FOLDER/BITMAP (24-bit BMP files named as the library names them), from the pictures that
// LWHIRL_WHIRLLIB names (the textures and imprint patterns drawn before).
//
// The engine's random generator is one per process, so the previews are shared out among a
// few worker processes rather than threads. A file is rewritten only when its bytes change,
// and files that are no longer drawn are removed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "base/error.h"
#include "base/text_case.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "tools/atomic_file.h"
#include "tools/parallel.h"
#include "whirllib/gen/previews.h"
#include "whirllib/resource_library.h"

namespace fs = std::filesystem;
using namespace lwhirl;
using namespace lwhirl::whirllib;

namespace {

fs::path FileOf(const fs::path& folder, const gen::PreviewItem& item) {
  return folder / "BITMAP" / (UpperCase(item.name) + ".bmp");
}

// Worker `index` of `count` draws every count-th preview.
int DrawShare(const fs::path& folder, const std::vector<gen::PreviewItem>& items, int index, int count) {
  try {
    OpenResourceLibrary(nullptr);
    if (!LibraryLoaded()) throw Error("LWHIRL_WHIRLLIB names no pictures of the library");
    SetThreadCount(1);
    const styles::StyleContent content = styles::LibraryContent();
    for (std::size_t k = static_cast<std::size_t>(index); k < items.size(); k += static_cast<std::size_t>(count)) {
      const codecs::Bytes bytes = codecs::EncodeBmp(gen::DrawPreview(items[k], content), 24);
      const fs::path path = FileOf(folder, items[k]);
      codecs::Bytes old;
      if (!codecs::LoadFileBytes(path.string(), old) || old != bytes)
        WriteFileAtomically(path.string(),
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whirllib-previews: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: LWHIRL_WHIRLLIB=PICTURES whirllib-previews FOLDER\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const fs::path folder = argv[1];
  fs::create_directories(folder / "BITMAP");
  const std::vector<gen::PreviewItem> items = gen::PreviewItems();
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));

  std::vector<pid_t> children;
  for (int w = 0; w < workers; ++w) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::fflush(stderr);
      ::_exit(DrawShare(folder, items, w, workers));
    }
    if (pid < 0) {
      std::perror("whirllib-previews: fork");
      return 1;
    }
    children.push_back(pid);
  }
  bool failed = false;
  for (pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }
  if (failed) return 1;

  std::set<fs::path> drawn;
  for (const gen::PreviewItem& item : items) drawn.insert(FileOf(folder, item));
  for (const auto& entry : fs::directory_iterator(folder / "BITMAP"))
    if (!drawn.count(entry.path())) fs::remove(entry.path());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("whirllib-previews: %zu previews in %.2f s on %d processes\n", items.size(), seconds, workers);
  return 0;
}
