#pragma once
// The manual of lwhirl-render, one text for three readers: --help prints it as plain text,
// the build writes it as the man page lwhirl-render.1, and the bash completion is made from
// the same option table.
#include <iosfwd>
#include <string>
#include <vector>

namespace lwhirl::cli {

struct ManualEntry {
  enum Kind { Paragraph, Item, Example } kind = Paragraph;
  std::string term;  // Item: the term; Example: the command line as a shell would take it
  std::string text;
};

struct ManualSection {
  std::string title;
  std::vector<ManualEntry> entries;
};

// Each example with the arguments it runs lwhirl-render with; they run in this order in one
// folder (a later one may read what an earlier one wrote).
struct ManualExample {
  std::vector<std::string> args;
  std::string text;
};
const std::vector<ManualExample>& ManualExamples();

std::vector<ManualSection> RenderManual();
// The words quoted for a POSIX shell where they need it, joined by blanks.
std::string ShellCommand(const std::vector<std::string>& args);

void WriteHelpText(std::ostream& out);  // wrapped at 80 columns
void WriteManPage(std::ostream& out);   // man(7) roff
void WriteBashCompletion(std::ostream& out);

}  // namespace lwhirl::cli
