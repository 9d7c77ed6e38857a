// Build tool: writes the manual page or the bash completion of lwhirl-render.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/render_manual.h"

int main(int argc, char** argv) {
  // With any other argument count the word stays empty and fails the test below, so argv[2] is
  // read only when it exists.
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "man" && what != "bash-completion") {
    std::cerr << "usage: lwhirl-render-docs man|bash-completion FILE\n";
    return 2;
  }
  const std::filesystem::path file = argv[2];
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  if (what == "man")
    lwhirl::cli::WriteManPage(out);
  else
    lwhirl::cli::WriteBashCompletion(out);
  // Closing writes out the buffer, so the test after it also sees a failure that comes with the
  // last bytes, as well as a failed open.
  out.close();
  if (!out) {
    std::cerr << "lwhirl-render-docs: cannot write " << file << "\n";
    return 1;
  }
  return 0;
}
