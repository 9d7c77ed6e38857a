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

namespace lwhirl {

// A cancelled operation: it ends silently, without a message.
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "aborted"; }
};

}  // namespace lwhirl
