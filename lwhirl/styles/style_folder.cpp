/*
 * Finds the documents of a folder, gets a small picture for each and carries out the file commands
 * on them. A scan starts worker threads that each draw the next index from a shared counter, read
 * that thumbnail without a lock and store it under the mutex; the owner polls TakeReady, which
 * hands results over in list order. File commands return an empty text on success and are built so
 * that an existing file is not replaced. The last functions are plain arithmetic and text for the
 * lists.
 */
#include "styles/style_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/text_case.h"
#include "codecs/bmp_codec.h"
#include "codecs/byte_io.h"
#include "codecs/jpeg_codec.h"
#include "files/document.h"
#include "gdi/bitmap_ops.h"
#include "tools/edit_texts.h"
#include "tools/utils.h"

namespace lwhirl::styles {

namespace fs = std::filesystem;

namespace {

// Side-car pictures are small thumbnails; anything much larger is not read.
constexpr std::size_t kMaxSideCarBytes = std::size_t{8} << 20;

std::string Failure(int error, const std::string& path) { return std::generic_category().message(error) + "\r" + path; }
std::string Failure(const std::error_code& ec, const std::string& path) { return Failure(ec.value(), path); }

gdi::Bitmap Decoded(const std::string& bytes, bool jpeg) {
  const codecs::ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return jpeg ? codecs::DecodeJpeg(view) : codecs::DecodeBmp(view);
}

// A rename that never replaces the target: the kernel's no-replace rename, else a hard link
// and the removal of the old name where the file system has no such rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL comes from a file system without the flag and ENOSYS from a kernel without the call.
  // Any other error, such as EEXIST for a taken name, is final.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A hard link fails when the name exists, so this way does not replace the target either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    // Saved first, because the unlink that takes the new name back may overwrite errno.
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

}  // namespace

std::vector<std::string> ListStyleDocuments(const std::string& folder) {
  std::vector<std::string> documents;
  std::error_code ec;
  // An error ends the loop, and what was found until then is still returned; a folder that cannot
  // be opened gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const fs::path& path = it->path();
    if (EqualsNoCase(path.extension().string(), ".lwh")) documents.push_back(path.string());
  }
  // Names that differ in case alone are ordered by the exact text, so the order does not depend on
  // how the folder was read.
  std::sort(documents.begin(), documents.end(), [](const std::string& a, const std::string& b) {
    const std::string la = LowerCase(a), lb = LowerCase(b);
    return la != lb ? la < lb : a < b;
  });
  return documents;
}

std::string SideCarName(const std::string& document) { return fs::path(document).replace_extension(".bmp").string(); }

// Equal times count as not newer.
bool IsNewer(const std::string& file, const std::string& than) {
  std::error_code a, b;
  const auto t1 = fs::last_write_time(file, a);
  const auto t2 = fs::last_write_time(than, b);
  return !a && !b && t1 > t2;
}

void WriteSideCar(const std::string& document, const gdi::Bitmap& thumbnail) {
  codecs::WriteBmp(SideCarName(document), thumbnail.Converted(gdi::PixelFormat::Bgr24), 24);
}

// Tries the stored preview, then the side-car. A preview of a size outside the limits falls
// through to the side-car, but one that fails to decode makes the document Damaged at once.
FolderThumbnail ReadFolderThumbnail(const std::string& document, int maxWidth, int maxHeight) {
  FolderThumbnail thumbnail;
  const StoredPreview stored = ReadStoredPreview(document, MaxPreviewBytes);
  if (stored.status != StoredPreview::Found) {
    thumbnail.kind = FolderThumbnail::Damaged;
    return thumbnail;
  }
  try {
    if (stored.count >= MinPreviewBytes && stored.count <= MaxPreviewBytes) {
      thumbnail.picture = gdi::ShrinkToFit(Decoded(stored.jpeg, true), maxWidth, maxHeight);
      thumbnail.kind = FolderThumbnail::Preview;
      return thumbnail;
    }
  } catch (const std::exception&) {
    thumbnail.kind = FolderThumbnail::Damaged;
    return thumbnail;
  }
  const std::string sideCar = SideCarName(document);
  codecs::Bytes bytes;
  if (IsNewer(sideCar, document) && codecs::LoadFileBytes(sideCar, bytes, kMaxSideCarBytes)) {
    try {
      thumbnail.picture = gdi::ShrinkToFit(codecs::DecodeBmp(bytes), maxWidth, maxHeight);
      thumbnail.kind = FolderThumbnail::SideCar;
      return thumbnail;
    } catch (const std::exception&) {
      // A side-car that cannot be read is made again when the document is opened.
    }
  }
  thumbnail.kind = FolderThumbnail::NoPreview;
  return thumbnail;
}

// The thread count is held between 1 and the number of documents: 4 threads for 2 documents give 2
// workers. They start in the body, when all the members they use are ready.
FolderScan::FolderScan(std::vector<std::string> documents, int maxWidth, int maxHeight, int threads)
    : documents_(std::move(documents)), maxWidth_(maxWidth), maxHeight_(maxHeight), ready_(documents_.size()) {
  const int count = std::clamp(threads, 1, std::max(1, static_cast<int>(documents_.size())));
  for (int i = 0; i < count && !documents_.empty(); ++i) workers_.emplace_back([this] { Work(); });
}

// The workers use the members, so they must be joined before those are destroyed.
FolderScan::~FolderScan() {
  Stop();
  for (std::thread& worker : workers_) worker.join();
}

void FolderScan::Work() {
  for (;;) {
    // The atomic step gives each index to one worker. documents_ does not change after
    // construction and is read without the lock.
    const std::size_t i = next_.fetch_add(1);
    if (i >= documents_.size() || stop_) return;
    FolderThumbnail thumbnail;
    // An exception leaving a thread's function would end the program.
    try {
      thumbnail = ReadFolderThumbnail(documents_[i], maxWidth_, maxHeight_);
    } catch (const std::exception&) {
      thumbnail.kind = FolderThumbnail::Damaged;  // out of memory for a picture, say
    }
    std::lock_guard lock(mutex_);
    ready_[i] = std::move(thumbnail);
  }
}

std::vector<std::pair<int, FolderThumbnail>> FolderScan::TakeReady() {
  std::vector<std::pair<int, FolderThumbnail>> out;
  std::lock_guard lock(mutex_);
  if (stop_) return out;
  // Stops at the first gap: with 0 and 2 ready but not 1, only 0 is handed over.
  while (taken_ < ready_.size() && ready_[taken_]) {
    out.emplace_back(static_cast<int>(taken_), std::move(*ready_[taken_]));
    ready_[taken_].reset();
    ++taken_;
  }
  return out;
}

void FolderScan::Stop() { stop_ = true; }

bool FolderScan::Finished() const {
  std::lock_guard lock(mutex_);
  return stop_ || taken_ == ready_.size();
}

std::string CopyDocument(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) return Failure(ec ? ec : std::make_error_code(std::errc::file_exists), to);
  return {};
}

std::string MoveDocument(const std::string& from, const std::string& to) {
  const int error = RenameNoReplace(from, to);
  if (error == 0) return {};
  // EXDEV means the target is on another file system, where a rename cannot work and a copy is
  // needed.
  if (error != EXDEV) return Failure(error, to);
  std::string copied = CopyDocument(from, to);
  if (!copied.empty()) return copied;
  std::error_code ec;
  // If the old file stays, the copy is taken back, so a failed move does not leave the document in
  // two places.
  if (!fs::remove(from, ec)) {
    std::error_code ignored;
    fs::remove(to, ignored);
    return Failure(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory), from);
  }
  return {};
}

std::string DeleteDocument(const std::string& path) {
  std::error_code ec;
  // A false result without an error code means there was no such file.
  if (!fs::remove(path, ec)) return Failure(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory), path);
  return {};
}

std::optional<std::string> RenamedPath(const std::string& path, const std::string& typed) {
  if (typed.empty() || typed == "." || typed == ".." || typed.find('/') != std::string::npos) return std::nullopt;
  std::string name = typed;
  // "a.LWH" stays as it is and "a.b" becomes "a.b.lwh". A bare ".lwh" has no extension to the
  // library, so it becomes ".lwh.lwh".
  if (LowerCase(fs::path(name).extension().string()) != ".lwh") name += ".lwh";
  return (fs::path(path).parent_path() / name).string();
}

ItemStatus ListItemStatus(const std::string& item, int position, int count) {
  ItemStatus status;
  if (!item.empty() && (item[0] == ':' || item[0] == '*')) return status;
  status.show = true;
  // Whole kilobytes, rounded down: 1023 bytes show as 0.
  status.sizeText = texts::Format(texts::kFileKilobytes, static_cast<int>(FileSizeOf(item) / 1024));
  status.itemText = texts::Format(texts::kItemOfList, item.c_str(), position + 1, count);
  return status;
}

int PreviewRows(int setting) { return setting == 1 || setting == 3 ? setting : 2; }

// With 2 rows, list 600 by 230, room 600 and scroll bar 15, items are 215 / 2 - 5 = 102 high and
// columns 204 wide. Two columns fit, and thumbnails are 579 / 2 = 289 by 100. The lower limits
// keep every divisor above zero in a tiny window.
ThumbnailLayout ComputeThumbnailLayout(int rows, int listWidth, int listHeight, int roomWidth, int scrollBar) {
  ThumbnailLayout l;
  l.rows = PreviewRows(rows);
  l.itemHeight = std::max(8, (listHeight - scrollBar) / l.rows - 5);
  l.columnWidth = 2 * l.itemHeight;
  l.columns = std::max(1, roomWidth / l.columnWidth);
  l.thumbnailHeight = std::max(1, l.itemHeight - 2);
  l.thumbnailWidth = std::max(1, (listWidth - scrollBar - 6) / l.columns);
  return l;
}

}  // namespace lwhirl::styles
