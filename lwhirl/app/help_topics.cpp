/*
 * Turns the help text into topics and answers lookups by context number, keyword and link. Parse
 * reads line by line: an @topic or @popup line starts a topic, and the index and body lines after
 * it belong to that topic until the next one starts. Parse calls Find on the topics read so far to
 * reject a repeated context, so a number names one topic at most.
 */
#include "app/help_topics.h"

#include <algorithm>
#include <charconv>

#include "base/error.h"
#include "base/text_case.h"

namespace lwhirl {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseNumber(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a positive number that fits an int: "12x", "0", "-5" and an empty text
  // fail. A failed call may still have changed value, as "12x" stores 12.
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace

HelpFile HelpFile::Parse(std::string_view text) {
  HelpFile file;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) -> Error {
    return Error("Help file, line " + std::to_string(lineNumber) + ": " + what);
  };
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    std::string_view trimmed = Trim(line);
    if (trimmed.starts_with("@topic ") || trimmed.starts_with("@popup ")) {
      std::string_view rest = Trim(trimmed.substr(7));
      std::size_t space = rest.find(' ');
      HelpTopic topic;
      if (!ParseNumber(rest.substr(0, space), topic.context)) throw fail("a topic needs a context number");
      if (file.Find(topic.context)) throw fail("context " + std::to_string(topic.context) + " is used twice");
      // "@topic 12 Main window" gives context 12 and the title "Main window"; without a space
      // after the number the title stays empty.
      topic.title = space == std::string_view::npos ? std::string() : std::string(Trim(rest.substr(space)));
      topic.popup = trimmed[1] == 'p';
      file.topics_.push_back(std::move(topic));
    } else if (trimmed.starts_with("@index ")) {
      if (file.topics_.empty()) throw fail("index entries before the first topic");
      std::string_view list = trimmed.substr(7);
      while (!list.empty()) {
        std::size_t semicolon = list.find(';');
        std::string_view keyword = Trim(list.substr(0, semicolon));
        // Empty entries are dropped, so "print; ;page" adds two keywords. Further @index lines add
        // to the same topic.
        if (!keyword.empty()) file.topics_.back().keywords.emplace_back(keyword);
        list = semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
      }
    } else if (trimmed.starts_with("@")) {
      throw fail("unknown line \"" + std::string(trimmed) + "\"");
    } else if (!file.topics_.empty()) {
      std::string& body = file.topics_.back().body;
      // Blank lines before the body are skipped and later ones kept. The untrimmed line is
      // appended, so indentation survives.
      if (!trimmed.empty() || !body.empty()) body.append(line).append("\n");
    }
  }
  for (HelpTopic& topic : file.topics_)
    while (!topic.body.empty() && (topic.body.back() == '\n' || topic.body.back() == ' ')) topic.body.pop_back();
  return file;
}

const HelpTopic* HelpFile::Find(int context) const {
  for (const HelpTopic& topic : topics_)
    if (topic.context == context) return &topic;
  return nullptr;
}

std::vector<HelpIndexEntry> HelpFile::Index() const {
  std::vector<HelpIndexEntry> index;
  for (const HelpTopic& topic : topics_)
    for (const std::string& keyword : topic.keywords) index.push_back({keyword, topic.context});
  // The stable sort keeps file order among keywords that differ only in case.
  std::stable_sort(index.begin(), index.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
    return LowerCase(a.keyword) < LowerCase(b.keyword);
  });
  return index;
}

int HelpLinkContext(std::string_view href) {
  constexpr std::string_view prefix = "topic:";
  int context = 0;
  if (!href.starts_with(prefix) || !ParseNumber(href.substr(prefix.size()), context)) return 0;
  return context;
}

}  // namespace lwhirl
