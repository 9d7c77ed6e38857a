// whirllib-gen: draws the pictures of the resource library at build time.
//
//   whirllib-gen library FOLDER   textures, imprint patterns, gradient samples, colour map
//
// The pictures land in FOLDER/JPG and FOLDER/BITMAP, named as the library names them. A file
// is rewritten only when its bytes change, and files of earlier runs that are no longer drawn
// are removed, so the folder holds exactly this run's pictures.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "tools/atomic_file.h"
#include "whirllib/gen/pictures.h"
#include "whirllib/gen/textures.h"
#include "whirllib/gradient_presets.h"
#include "whirllib/pak.h"

namespace fs = std::filesystem;
using namespace lwhirl;
using namespace lwhirl::whirllib;

namespace {

class Output {
 public:
  explicit Output(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_ / "JPG");
    fs::create_directories(folder_ / "BITMAP");
  }

  void Write(const std::string& subfolder, const std::string& file, const codecs::Bytes& bytes) {
    const fs::path path = folder_ / subfolder / file;
    codecs::Bytes old;
    if (!codecs::LoadFileBytes(path.string(), old) || old != bytes)
      WriteFileAtomically(path.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::lock_guard<std::mutex> lock(mutex_);
    written_.insert(path);
  }

  // Removes what an earlier run left that this one did not write.
  void Prune() {
    for (const char* sub : {"JPG", "BITMAP"})
      for (const auto& entry : fs::directory_iterator(folder_ / sub))
        if (!written_.count(entry.path())) fs::remove(entry.path());
  }

 private:
  fs::path folder_;
  std::mutex mutex_;
  std::set<fs::path> written_;
};

void DrawLibrary(Output& out) {
  const int count = static_cast<int>(gen::Textures().size());
  std::atomic<int> next{0};
  // The textures are independent of each other: a few threads share them.
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  std::vector<std::thread> pool;
  std::exception_ptr failure;
  std::mutex failureMutex;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (int p = next++; p < count; p = next++) {
        try {
          out.Write("JPG", NumberedName("JPG_", p + 1) + ".jpg",
                    codecs::EncodeJpeg(gen::DrawTexture(p), gen::kTextureJpegQuality));
        } catch (...) {
          std::lock_guard<std::mutex> lock(failureMutex);
          failure = std::current_exception();
        }
      }
    });
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);

  for (const gen::Imprint& imprint : gen::DrawImprints())
    out.Write("BITMAP", imprint.name + ".bmp", codecs::EncodeBmp(imprint.pattern, 1));
  for (int k = 0; k < kGradientPresetCount; ++k)
    out.Write("BITMAP", NumberedName("FARBVERL_", k + 1) + ".bmp", codecs::EncodeBmp(gen::DrawSwatch(k), 24));
  out.Write("BITMAP", "COLORMAP.bmp", codecs::EncodeBmp(gen::DrawColorMap(), 24));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "library") {
    std::fprintf(stderr, "usage: whirllib-gen library FOLDER\n");
    return 2;
  }
  try {
    Output out(argv[2]);
    DrawLibrary(out);
    out.Prune();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "whirllib-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
