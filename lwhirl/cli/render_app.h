#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace lwhirl::cli {

// Runs lwhirl-render: 0 on success, 2 for bad arguments, 1 for a file or render error, with
// a one-line message on `err` naming what was wrong.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lwhirl::cli
