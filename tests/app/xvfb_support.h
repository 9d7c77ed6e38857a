#pragma once
// What the tests of lwhirl under a virtual X server share: a home and a settings folder of the
// run's own, the session script run by xvfb-run, and the files it leaves.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "codecs/byte_io.h"
#include "codecs/png_codec.h"
#include "tools/settings_store.h"

namespace lwhirl::testing {

inline bool Found(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline codecs::PngPixels Png(const std::filesystem::path& path) {
  codecs::Bytes bytes;
  if (!codecs::LoadFileBytes(path.string(), bytes)) return {};
  return codecs::DecodePng(bytes);
}

// The folders of one run: home (with Documents), config (no tip of the day) and out.
class XSession {
 public:
  explicit XSession(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(Home() / "Documents");
    std::filesystem::create_directories(Out());
    SettingsStore store(SettingsPath());
    store.WriteBool("Options", "TipOfDay", false);
  }
  ~XSession() { std::filesystem::remove_all(root_); }

  std::filesystem::path Root() const { return root_; }
  std::filesystem::path Home() const { return root_ / "home"; }
  std::filesystem::path Config() const { return root_ / "config"; }
  std::filesystem::path Out() const { return root_ / "out"; }
  std::string SettingsPath() const { return (Config() / "Brasswick" / "LetterWhirl.ini").string(); }

  // Runs `script` with the program and the out folder under xvfb-run on a 1280 x 800 screen;
  // its exit status.
  int Run(const std::string& script, const std::string& program) const {
    const std::string command = "env HOME='" + Home().string() + "' XDG_CONFIG_HOME='" + Config().string() +
                                "' QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x800x24 -br' sh '" + script +
                                "' '" + program + "' '" + Out().string() + "' > '" + (Out() / "session.log").string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }

 private:
  std::filesystem::path root_;
};

}  // namespace lwhirl::testing
