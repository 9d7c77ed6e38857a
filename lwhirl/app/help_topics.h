#pragma once
// The program's help: topics known by their context numbers, written in one text file of
// this form:
//
//   @topic 101 Style page          a topic of the contents, with its context and title
//   @popup 1 Tip of the day        a popup topic (tips, short help), not in the contents
//   @index style; built-in styles  index entries of the topic above, separated by ";"
//   any other line                 the topic's body, simple HTML
//
// Links between topics are written <a href="topic:102">.
#include <string>
#include <string_view>
#include <vector>

namespace lwhirl {

struct HelpTopic {
  int context = 0;
  std::string title;
  bool popup = false;
  std::vector<std::string> keywords;
  std::string body;
};

struct HelpIndexEntry {
  std::string keyword;
  int context = 0;
};

class HelpFile {
 public:
  // Throws lwhirl::Error naming the line of a malformed "@" line or a context used twice.
  static HelpFile Parse(std::string_view text);

  const std::vector<HelpTopic>& Topics() const { return topics_; }
  const HelpTopic* Find(int context) const;
  // Every keyword with its topic, sorted without regard to case.
  std::vector<HelpIndexEntry> Index() const;

 private:
  std::vector<HelpTopic> topics_;
};

// The context of a link target "topic:N", or 0.
int HelpLinkContext(std::string_view href);

}  // namespace lwhirl
