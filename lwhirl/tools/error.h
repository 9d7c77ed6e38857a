#pragma once
// The one error type of the program: it carries the text the user is shown.
#include <stdexcept>
#include <string>

namespace lwhirl {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lwhirl
