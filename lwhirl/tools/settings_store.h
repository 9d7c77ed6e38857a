#pragma once
// The program's settings: an INI file with one section per settings group, names and
// sections matched without regard to case, integers as decimal text, booleans "0"/"1".
// Every change is written through at once (or at the end of an update batch), always to a
// temporary file renamed over the old one, so a crash leaves the old or the new file.
#include <string>
#include <vector>

namespace lwhirl {

class SettingsStore {
 public:
  // $XDG_CONFIG_HOME/Brasswick/LetterWhirl.ini
  static std::string DefaultPath();

  SettingsStore() : SettingsStore(DefaultPath()) {}
  // A store in the given file; a missing file is an empty store.
  explicit SettingsStore(std::string path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::string& Path() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& name, const std::string& defaultValue) const;
  // Falls back to the default when the value is missing or not a number.
  int ReadInteger(const std::string& section, const std::string& name, int defaultValue) const;
  // True when the value's integer is not 0.
  bool ReadBool(const std::string& section, const std::string& name, bool defaultValue) const;
  void WriteString(const std::string& section, const std::string& name, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& name, int value);
  void WriteBool(const std::string& section, const std::string& name, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& name) const;
  std::vector<std::string> ReadSections() const;
  std::vector<std::string> ReadSection(const std::string& section) const;  // the names
  void DeleteKey(const std::string& section, const std::string& name);
  void EraseSection(const std::string& section);
  // Removes every setting and the file itself.
  void DeleteAll();

  // Changes between Begin and End are written once, at End.
  void BeginUpdate() { ++batch_; }
  void EndUpdate();

  // Writes now; throws lwhirl::Error when the file cannot be written.
  void Flush();

 private:
  struct Entry {
    std::string name;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  Section* FindSection(const std::string& section);
  const Section* FindSection(const std::string& section) const;
  void Load();
  void Changed();

  std::string path_;
  std::vector<Section> sections_;
  int batch_ = 0;
  bool dirty_ = false;
};

}  // namespace lwhirl
