/*
 * Lists a folder's pictures, turns pictures into list thumbnails and keeps the history of texture
 * folders. ThumbnailCache loads the pictures in list order, cuts each with TilePart and fills the
 * cell with Tiled. The history lives in memory and reaches the settings only through Read and
 * Write.
 */
#include "styles/texture_lists.h"

#include <algorithm>
#include <filesystem>

#include "base/text_case.h"
#include "gdi/canvas.h"
#include "styles/list_pictures.h"

namespace lwhirl::styles {

namespace fs = std::filesystem;

std::vector<std::string> FolderPictures(const std::string& folder, bool sorted) {
  static const char* const kPatterns[] = {".bmp", ".jpg", ".png", ".tif", ".gif"};
  std::vector<std::vector<std::string>> found(std::size(kPatterns));
  std::error_code ec;
  // Errors go into ec instead of being thrown: a folder that cannot be opened gives an empty list,
  // and an error on the way ends the search with what was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    const std::string extension = it->path().extension().string();
    for (std::size_t p = 0; p < std::size(kPatterns); ++p)
      if (EqualsNoCase(extension, kPatterns[p]))
        found[p].push_back((fs::path(folder) / it->path().filename()).string());
  }
  std::vector<std::string> files;
  for (std::vector<std::string>& pattern : found) {
    std::sort(pattern.begin(), pattern.end());
    files.insert(files.end(), pattern.begin(), pattern.end());
  }
  if (sorted) std::sort(files.begin(), files.end());
  return files;
}

gdi::Bitmap Tiled(const gdi::Bitmap& tile, int width, int height) {
  gdi::Bitmap out(width, height);
  // An empty tile would mean a division by zero below.
  if (tile.Empty()) return out;
  gdi::Canvas canvas(out);
  canvas.TileBlt(tile, width / tile.Width(), height / tile.Height());
  return out;
}

gdi::Bitmap TilePart(const gdi::Bitmap& picture, int width, int height) {
  if (picture.Width() <= width && picture.Height() <= height) return picture;
  // Width and height are limited separately: 200 x 20 in a 60 x 40 cell becomes 60 x 20.
  gdi::Bitmap part(std::min(picture.Width(), width), std::min(picture.Height(), height));
  gdi::Canvas canvas(part);
  canvas.BitBlt(0, 0, part.Width(), part.Height(), picture, 0, 0);
  return part;
}

const gdi::Bitmap* ThumbnailCache::At(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return &thumbnails_[position];
}

void ThumbnailCache::BuildUpTo(std::vector<std::string>& items, int position) {
  const int last = std::min(position, static_cast<int>(items.size()) - 1);
  // Count() is also the next position to build: with 3 built, position 5 adds 3, 4 and 5. An
  // exception leaves the loop before anything is appended, so the cache still matches the items
  // before the failed one.
  while (Count() <= last) {
    gdi::Bitmap picture;
    ShortString name;
    LoadListTexture(items, picture, name, Count());
    if (picture.Empty()) {
      // The empty entry holds the place, so that later thumbnails keep the positions of their
      // items.
      thumbnails_.emplace_back();
      continue;
    }
    // 24-bit, whatever depth the picture has (imprint patterns are 1-bit).
    gdi::Bitmap colour(picture.Width(), picture.Height());
    gdi::Canvas(colour).BitBlt(0, 0, picture.Width(), picture.Height(), picture, 0, 0);
    thumbnails_.push_back(Tiled(TilePart(colour, kWidth, kHeight), kWidth, kHeight));
  }
}

void TextureFolderHistory::Use(const std::string& folder) {
  // Removed first, so a known folder moves to the top instead of appearing twice.
  Remove(folder);
  folders_.insert(folders_.begin(), folder);
}

void TextureFolderHistory::Remove(const std::string& folder) { std::erase(folders_, folder); }

void TextureFolderHistory::Read(const SettingsStore& store, const std::string& fallback) {
  folders_.clear();
  // Of equal names the first keeps its place.
  for (const std::string& folder : store.ReadSection("TextureDir"))
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end()) folders_.push_back(folder);
  if (folders_.empty() && !fallback.empty()) folders_.push_back(fallback);
}

void TextureFolderHistory::Write(SettingsStore& store) const {
  // The folders are the names of the entries, so without erasing the section, dropped folders
  // would come back at the next Read.
  store.EraseSection("TextureDir");
  for (std::size_t i = 0; i < folders_.size() && i < kKept; ++i) store.WriteString("TextureDir", folders_[i], "x");
}

std::string TextureFolderHistory::Caption(const std::string& folder) {
  fs::path path(folder);
  std::string last = path.filename().string();
  // A path with a separator at its end has an empty file name, so the part before it is taken:
  // "/a/b/" gives "B", a tab and "/a/b/". For "/" both are empty and the caption starts with the
  // tab.
  if (last.empty()) last = path.parent_path().filename().string();
  if (!last.empty()) last[0] = static_cast<char>(UpperAscii(last[0]));
  return last + "\t" + folder;
}

}  // namespace lwhirl::styles
