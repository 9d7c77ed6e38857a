#pragma once
// Style folders: the effect documents of a folder shown as thumbnails, read from each
// document's stored preview (or its side-car picture) and never from the whole document, on
// worker threads so that a folder of a thousand documents lists while the window goes on
// working; the copy, move, delete and rename commands of the browser with their rules and
// messages; the status texts of a list item and the layout of the thumbnail lists.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl::styles {

// The documents of a folder: its regular files named "*.lwh" in any letter case, not those of
// subfolders, as full paths sorted by name without regard to case.
std::vector<std::string> ListStyleDocuments(const std::string& folder);

// A stored preview is used when it holds this many bytes.
constexpr std::uint32_t MinPreviewBytes = 10;
constexpr std::uint32_t MaxPreviewBytes = 100000;

// The side-car picture of a document: a bitmap beside it with the same name and ".bmp".
std::string SideCarName(const std::string& document);
// Whether `file` was written after `than` (false when either is missing).
bool IsNewer(const std::string& file, const std::string& than);
// Writes the side-car picture of a document; throws lwhirl::Error when it cannot.
void WriteSideCar(const std::string& document, const gdi::Bitmap& thumbnail);

struct FolderThumbnail {
  enum Kind {
    Preview,    // the document's stored preview
    SideCar,    // no usable stored preview, but a side-car picture newer than the document
    NoPreview,  // neither: the picture is made once the document is opened
    Damaged,    // not a document, or its preview lies beyond its end or cannot be read
  } kind = NoPreview;
  gdi::Bitmap picture;  // Preview and SideCar: shrunk to fit the box asked for
};
FolderThumbnail ReadFolderThumbnail(const std::string& document, int maxWidth, int maxHeight);

// Reads the thumbnails of documents on worker threads and hands them over in the order of the
// list. The destructor stops the workers and waits for them.
class FolderScan {
 public:
  FolderScan(std::vector<std::string> documents, int maxWidth, int maxHeight, int threads);
  ~FolderScan();
  FolderScan(const FolderScan&) = delete;
  FolderScan& operator=(const FolderScan&) = delete;

  const std::vector<std::string>& Documents() const { return documents_; }
  // The thumbnails ready since the last call that follow the last one taken, with their
  // positions in the list.
  std::vector<std::pair<int, FolderThumbnail>> TakeReady();
  // No thumbnail is taken after this; the workers end after the document they are reading.
  void Stop();
  // Every thumbnail has been taken, or the scan was stopped.
  bool Finished() const;

 private:
  void Work();

  std::vector<std::string> documents_;
  int maxWidth_, maxHeight_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::optional<FolderThumbnail>> ready_;
  std::size_t taken_ = 0;
  std::vector<std::thread> workers_;
};

// The commands of the browser's popup menu. Each gives an empty text when it succeeded, else
// the message to show: the system's error text, a line break and the path it failed on.
// Copying fails when the target exists; moving and renaming never replace a file, and a move
// to another file system copies and then deletes.
std::string CopyDocument(const std::string& from, const std::string& to);
std::string MoveDocument(const std::string& from, const std::string& to);
std::string DeleteDocument(const std::string& path);
// The path a document takes when renamed to the typed name: its folder and that name, with
// ".lwh" appended unless the name ends in ".lwh" in any case. Nothing when the typed text is
// not a plain file name (empty, "." or "..", or holding a "/"), so a rename never moves a
// document into another folder.
std::optional<std::string> RenamedPath(const std::string& path, const std::string& typed);

// What the status bar shows for the item under the mouse in a list of files (the folder list,
// the texture and imprint lists): nothing changes for library entries (":" or "*" names);
// otherwise panel 0 holds the file's size in KB and panel 1 the item with its place.
struct ItemStatus {
  bool show = false;
  std::string sizeText;
  std::string itemText;
};
ItemStatus ListItemStatus(const std::string& item, int position, int count);

// The thumbnail lists' layout from their preview size: rows of items in columns twice as wide
// as they are high, as many columns as the room left beside the button strip holds, and the
// size of the thumbnails the program makes for them.
struct ThumbnailLayout {
  int rows = 2;
  int itemHeight = 8;
  int columnWidth = 16;
  int columns = 1;
  int thumbnailWidth = 1;
  int thumbnailHeight = 1;
};
// 1 large, 3 small, anything else medium (2), as the settings store the preview size.
int PreviewRows(int setting);
ThumbnailLayout ComputeThumbnailLayout(int rows, int listWidth, int listHeight, int roomWidth, int scrollBar);

}  // namespace lwhirl::styles
