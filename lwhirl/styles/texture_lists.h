#pragma once
// The texture and imprint lists of the Surface page: the pictures of a folder, the list's
// thumbnails, and the history of texture folders with its settings.
#include <string>
#include <vector>

#include "gdi/bitmap.h"
#include "tools/settings_store.h"

namespace lwhirl::styles {

// The picture files of a folder, "*.bmp", "*.jpg", "*.png", "*.tif" and "*.gif" (extensions in
// any case), as folder + file name. `sorted`: all of them sorted by name; otherwise pattern
// after pattern, each sorted by name (so the order does not depend on the file system).
std::vector<std::string> FolderPictures(const std::string& folder, bool sorted);

// Thumbnails of a list's pictures: 60 x 40, the picture's top-left part, or the picture tiled
// from its top-left corner when it is smaller. Built in order, on demand.
class ThumbnailCache {
 public:
  static constexpr int kWidth = 60;
  static constexpr int kHeight = 40;

  void Clear() { thumbnails_.clear(); }
  int Count() const { return static_cast<int>(thumbnails_.size()); }
  // The thumbnail of `position`, null while it is not built. An empty one: the item names a
  // library picture while the library is missing, and the list shows the item's text.
  const gdi::Bitmap* At(int position) const;
  // Builds the thumbnails up to `position` (or the list's end). A picture that cannot be read
  // leaves the list without its item and throws, as LoadListTexture does; the thumbnails
  // before it stay.
  void BuildUpTo(std::vector<std::string>& items, int position);

 private:
  std::vector<gdi::Bitmap> thumbnails_;
};

// The part of a picture a list cell of at most `width` x `height` shows when the picture is
// tiled from the cell's top-left corner: the picture itself when it is smaller, else its
// top-left part.
gdi::Bitmap TilePart(const gdi::Bitmap& picture, int width, int height);
// `tile` repeated from (0, 0) over a bitmap of width x height.
gdi::Bitmap Tiled(const gdi::Bitmap& tile, int width, int height);

// The texture folders of the folder menu, the most recent first. The settings keep at most 11
// of them in the section TextureDir, one name per folder with the value "x".
class TextureFolderHistory {
 public:
  static constexpr int kKept = 11;

  const std::vector<std::string>& Folders() const { return folders_; }
  // Puts the folder at the top, once.
  void Use(const std::string& folder);
  void Remove(const std::string& folder);
  // The folders in the order the section names them; with none, `fallback` when not empty.
  void Read(const SettingsStore& store, const std::string& fallback);
  void Write(SettingsStore& store) const;
  // A menu entry's caption: the folder's last part with its first letter upper-cased, a tab
  // and the whole path.
  static std::string Caption(const std::string& folder);

 private:
  std::vector<std::string> folders_;
};

}  // namespace lwhirl::styles
