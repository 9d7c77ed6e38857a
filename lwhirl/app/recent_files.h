#pragma once
// The list of recently used documents: up to four full paths, kept in the settings section
// "Files" as "Count" and "1" to "4", entry 1 on top.
#include <string>
#include <vector>

#include "tools/settings_store.h"

namespace lwhirl {

class RecentFiles {
 public:
  static constexpr int kMaxEntries = 4;

  // Reads the stored list.
  explicit RecentFiles(SettingsStore& store);

  const std::vector<std::string>& Entries() const { return entries_; }

  // Enters a document: one already listed moves to the top; a new one is appended while
  // there is room, else it takes the last place and moves to the top, so the former last
  // entry drops out. Paths are compared exactly, as the file system tells files apart.
  void Add(const std::string& path);
  // Moves entry p (1 to the entry count) to the top, the entries above it one down.
  void MoveToTop(int p);

  // The menu caption of entry p: "&" p " " and the file name without its folder.
  std::string Caption(int p) const;

 private:
  void Write(int p);
  SettingsStore& store_;
  std::vector<std::string> entries_;
};

}  // namespace lwhirl
