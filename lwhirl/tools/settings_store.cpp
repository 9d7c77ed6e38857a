/*
 * Keeps an INI file in memory as an ordered list of sections and entries, loaded by the
 * constructor. Reads are answered from that list, and names match without regard to case. Writing
 * or deleting an entry or a section goes through Changed, which rewrites the whole file at once
 * or, while an update is open, leaves that to EndUpdate. dirty_ marks changes not yet on disk, and
 * the destructor makes a last attempt to write them.
 */
#include "tools/settings_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/error.h"
#include "base/text_case.h"
#include "tools/atomic_file.h"
#include "tools/user_dirs.h"

namespace lwhirl {

namespace {

// Values may hold line breaks; they are escaped so that every value stays on its line.
std::string Escape(const std::string& value) {
  // The backslash is doubled so that Unescape can tell a stored backslash before the letter n from
  // a line break.
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Reads escapes in pairs from left to right, so a doubled backslash followed by n yields a
// backslash and the letter n. An unknown escape yields its second character, and a lone backslash
// at the end stays.
std::string Unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char next = value[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += value[i];
    }
  }
  return out;
}

// Also drops a trailing carriage return, which getline leaves on files with CR LF line ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string SettingsStore::DefaultPath() { return ConfigFolder() + "/Brasswick/LetterWhirl.ini"; }

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { Load(); }

SettingsStore::~SettingsStore() {
  if (dirty_) {
    try {
      Flush();
    } catch (const Error&) {
      // Nothing to report to at this point; the old file is intact.
    }
  }
}

// A file that cannot be opened leaves the store empty. Blank lines, comments, lines without an
// equals sign and entries before the first section are skipped, so they do not reappear when Flush
// rewrites the file.
void SettingsStore::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::string line;
  Section* current = nullptr;
  while (std::getline(in, line)) {
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == ';' || text.front() == '#') continue;
    if (text.front() == '[' && text.back() == ']') {
      std::string name(Trim(text.substr(1, text.size() - 2)));
      current = FindSection(name);
      if (!current) {
        sections_.push_back({name, {}});
        // push_back may move the sections, so the pointer is taken afterwards.
        current = &sections_.back();
      }
      continue;
    }
    // The first equals sign splits the line, so a value may contain more of them.
    std::size_t eq = text.find('=');
    if (!current || eq == std::string_view::npos) continue;
    std::string name(Trim(text.substr(0, eq)));
    std::string value = Unescape(text.substr(eq + 1));
    auto it = std::find_if(current->entries.begin(), current->entries.end(),
                           [&](const Entry& e) { return EqualsNoCase(e.name, name); });
    // For a repeated name the last value wins, in the place of the first.
    if (it != current->entries.end())
      it->value = value;
    else
      current->entries.push_back({name, value});
  }
}

SettingsStore::Section* SettingsStore::FindSection(const std::string& section) {
  for (Section& s : sections_)
    if (EqualsNoCase(s.name, section)) return &s;
  return nullptr;
}

const SettingsStore::Section* SettingsStore::FindSection(const std::string& section) const {
  for (const Section& s : sections_)
    if (EqualsNoCase(s.name, section)) return &s;
  return nullptr;
}

std::string SettingsStore::ReadString(const std::string& section, const std::string& name,
                                      const std::string& defaultValue) const {
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries)
      if (EqualsNoCase(e.name, name)) return e.value;
  return defaultValue;
}

// The whole text must be a number in the range of int: 12px or an overflowing value gives
// defaultValue, as does a missing or blank one.
int SettingsStore::ReadInteger(const std::string& section, const std::string& name, int defaultValue) const {
  std::string text(Trim(ReadString(section, name, "")));
  if (text.empty()) return defaultValue;
  int value = 0;
  const char* first = text.data();
  // from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

// Any nonzero integer counts as true; text such as yes does not parse and gives defaultValue.
bool SettingsStore::ReadBool(const std::string& section, const std::string& name, bool defaultValue) const {
  return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value) {
  Section* s = FindSection(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  auto it = std::find_if(s->entries.begin(), s->entries.end(), [&](const Entry& e) { return EqualsNoCase(e.name, name); });
  if (it != s->entries.end()) {
    // An unchanged value causes no write to disk.
    if (it->value == value) return;
    it->value = value;
  } else {
    s->entries.push_back({name, value});
  }
  Changed();
}

void SettingsStore::WriteInteger(const std::string& section, const std::string& name, int value) {
  WriteString(section, name, std::to_string(value));
}

void SettingsStore::WriteBool(const std::string& section, const std::string& name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

bool SettingsStore::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

bool SettingsStore::ValueExists(const std::string& section, const std::string& name) const {
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries)
      if (EqualsNoCase(e.name, name)) return true;
  return false;
}

std::vector<std::string> SettingsStore::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> SettingsStore::ReadSection(const std::string& section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries) names.push_back(e.name);
  return names;
}

void SettingsStore::DeleteKey(const std::string& section, const std::string& name) {
  Section* s = FindSection(section);
  if (!s) return;
  auto it = std::find_if(s->entries.begin(), s->entries.end(), [&](const Entry& e) { return EqualsNoCase(e.name, name); });
  if (it == s->entries.end()) return;
  s->entries.erase(it);
  Changed();
}

void SettingsStore::EraseSection(const std::string& section) {
  auto it = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return EqualsNoCase(s.name, section); });
  if (it == sections_.end()) return;
  sections_.erase(it);
  Changed();
}

void SettingsStore::DeleteAll() {
  sections_.clear();
  // Cleared so that neither EndUpdate nor the destructor writes back the file removed below.
  dirty_ = false;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

void SettingsStore::EndUpdate() {
  // The outermost of nested updates does the writing: from batch_ 2 the first call leaves 1, the
  // second reaches 0 and flushes if anything changed. A call with no update open does nothing.
  if (batch_ > 0 && --batch_ == 0 && dirty_) Flush();
}

void SettingsStore::Changed() {
  dirty_ = true;
  if (batch_ == 0) Flush();
}

void SettingsStore::Flush() {
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::ostringstream out;
  for (const Section& s : sections_) {
    out << '[' << s.name << "]\n";
    for (const Entry& e : s.entries) out << e.name << '=' << Escape(e.value) << '\n';
    out << '\n';
  }
  WriteFileAtomically(path_, out.str());
  // Reached only when the write did not throw; after a failure dirty_ stays set, so a later Flush
  // can try again.
  dirty_ = false;
}

}  // namespace lwhirl
