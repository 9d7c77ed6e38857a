/*
 * Keeps a short list of paths in memory and mirrors it slot by slot to the settings store. The
 * constructor reads the stored list back; Add enters a path and leaves the reordering to
 * MoveToTop. Positions count from 1 in keys and arguments, so entry p sits at entries_[p - 1].
 */
#include "app/recent_files.h"

#include <algorithm>

namespace lwhirl {

namespace {
constexpr const char* kFiles = "Files";
}

RecentFiles::RecentFiles(SettingsStore& store) : store_(store) {
  // A stored count of 99 is cut to 4 and a negative one to 0.
  int count = std::clamp(store_.ReadInteger(kFiles, "Count", 0), 0, kMaxEntries);
  for (int p = 1; p <= count; ++p) {
    std::string path = store_.ReadString(kFiles, std::to_string(p), "");
    if (path.empty()) break;
    entries_.push_back(path);
  }
}

void RecentFiles::Write(int p) { store_.WriteString(kFiles, std::to_string(p), entries_[p - 1]); }

void RecentFiles::Add(const std::string& path) {
  auto found = std::find(entries_.begin(), entries_.end(), path);
  if (found != entries_.end()) {
    MoveToTop(static_cast<int>(found - entries_.begin()) + 1);
    return;
  }
  store_.BeginUpdate();
  if (static_cast<int>(entries_.size()) < kMaxEntries) {
    entries_.push_back(path);
    Write(static_cast<int>(entries_.size()));
    store_.WriteInteger(kFiles, "Count", static_cast<int>(entries_.size()));
  } else {
    // With a, b, c, d listed, adding e gives a, b, c, e here and e, a, b, c after the move.
    entries_.back() = path;
    Write(kMaxEntries);
    MoveToTop(kMaxEntries);
  }
  store_.EndUpdate();
}

void RecentFiles::MoveToTop(int p) {
  if (p < 1 || p > static_cast<int>(entries_.size())) return;
  std::string taken = entries_[p - 1];
  store_.BeginUpdate();
  // Goes from p upward in the list, so that each entry is copied before its place is overwritten.
  for (int a = p; a >= 2; --a) {
    entries_[a - 1] = entries_[a - 2];
    Write(a);
  }
  entries_[0] = taken;
  Write(1);
  store_.EndUpdate();
}

std::string RecentFiles::Caption(int p) const {
  const std::string& path = entries_.at(p - 1);
  std::size_t cut = path.find_last_of('/');
  std::string caption = "&" + std::to_string(p) + " ";
  // An "&" of the name is doubled, so that it shows and does not mark a mnemonic.
  for (char c : cut == std::string::npos ? path : path.substr(cut + 1)) caption += c == '&' ? "&&" : std::string(1, c);
  return caption;
}

}  // namespace lwhirl
