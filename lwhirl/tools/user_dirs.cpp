#include "tools/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lwhirl {

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

// The value of a key such as XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted path that may start
// with $HOME.
std::string XdgEntry(const std::string& key, const std::string& home) {
  std::ifstream in(ConfigFolder() + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

// The folder the key names when it exists, else the home folder's `standard` one when that
// exists; empty when neither does.
std::string UserFolder(const std::string& key, const std::string& standard) {
  const std::string home = HomeFolder();
  std::error_code ec;
  const std::string named = XdgEntry(key, home);
  if (!named.empty() && std::filesystem::is_directory(named, ec)) return named;
  if (!home.empty() && std::filesystem::is_directory(home + "/" + standard, ec)) return home + "/" + standard;
  return {};
}

}  // namespace

std::string ConfigFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  std::string home = HomeFolder();
  return home.empty() ? std::string(".config") : home + "/.config";
}

std::string DocumentsFolder() {
  const std::string documents = UserFolder("XDG_DOCUMENTS_DIR", "Documents");
  return documents.empty() ? HomeFolder() : documents;
}

std::string PicturesFolder() { return UserFolder("XDG_PICTURES_DIR", "Pictures"); }

}  // namespace lwhirl
