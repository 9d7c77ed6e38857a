/*
 * Builds the path of the user's temporary folder, creates the folder and checks it on each call
 * before the path is returned.
 */
#include "tools/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/error.h"

namespace lwhirl {

std::string TempFolder() {
  std::string base;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
    base = tmp;
  } else {
    std::error_code ec;
    base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
  }
  if (base.back() != '/') base += '/';
  std::string folder = base + "lwhirl-" + std::to_string(::getuid());
  // An existing entry is no error here; the checks below decide about it.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw Error("Cannot create the temporary folder \"" + folder + "\": " + std::strerror(errno));
  struct stat st;
  // lstat does not follow a symbolic link, so a link under this name fails the directory test.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    throw Error("The temporary folder \"" + folder + "\" is not a private folder of this user");
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    throw Error("The temporary folder \"" + folder + "\" is not a private folder of this user");
  return folder + "/";
}

}  // namespace lwhirl
