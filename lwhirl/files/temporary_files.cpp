/*
 * Names and removes the temporary files kept in the program's private folder. The clean-up first
 * finds the folder, then deletes the files this engine still refers to, and last sweeps the folder
 * for old leftovers. A texture or metafile name taken from the engine must pass the folder and
 * prefix tests before it is removed, and failures are passed over in silence.
 */
#include "files/temporary_files.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "tools/temp_folder.h"
#include "tools/utils.h"

namespace lwhirl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMetafileCopyTemplate = "lwhirl.wmf";
constexpr auto kStaleAge = std::chrono::hours(48);

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// For a path that ends in a separator, parent_path drops it, giving the form InFolder compares
// with.
fs::path Folder() { return fs::path(TempFolder()).parent_path(); }

// Files directly in the private folder only: a name from a document or a setting that points
// anywhere else is never removed.
bool InFolder(const fs::path& file, const fs::path& folder) { return !file.empty() && file.parent_path() == folder; }

bool MetafileCopyIn(const fs::path& file, const fs::path& folder) {
  return StartsWith(file.filename().string(), "lwh") && file.extension() == ".wmf" && InFolder(file, folder);
}

// A file that is already gone is no error here.
void Remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

bool IsMetafileCopy(const std::string& fileName) { return MetafileCopyIn(fileName, Folder()); }

std::string NewMetafileCopyName() { return TempFileName(kMetafileCopyTemplate); }

void RemoveTemporaryFiles(TVuzuDO& e) {
  fs::path folder;
  try {
    folder = Folder();
  } catch (...) {
    return;  // no private folder, nothing of ours in it
  }
  for (const TSurface* surface : {&e.BGSurface, &e.TextSurface}) {
    const fs::path texture(surface->TextureName.Str());
    if (InFolder(texture, folder) && StartsWith(texture.filename().string(), "LW")) Remove(texture);
  }
  if (MetafileCopyIn(e.WmfFileName, folder)) Remove(e.WmfFileName);
  if (e.UndoKind == 13) Remove(GuideUndoFileName());

  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  // The error code overloads end the sweep instead of throwing. A .jpg counts whatever its name,
  // and a file aged exactly 48 hours stays.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& file = it->path();
    const std::string extension = file.extension().string();
    std::error_code entry;
    if ((extension != ".jpg" && extension != ".wmf") || !it->is_regular_file(entry)) continue;
    const auto written = it->last_write_time(entry);
    if (!entry && now - written > kStaleAge) Remove(file);
  }
}

}  // namespace lwhirl
