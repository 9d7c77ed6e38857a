#pragma once
// What the core asks of the program around it: showing messages, the status line, letting
// pending window messages run, the held keys and the clock. The main window fills this in;
// headless tools and tests use the default, which writes messages to stderr, or a recorder.
#include <cstdint>
#include <string>

namespace lwhirl {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

struct KeyState {
  bool shift = false;
  bool control = false;
  bool escape = false;
};

class Host {
 public:
  virtual ~Host() = default;
  // A modal message box; headless hosts answer with the first button's "positive" result.
  virtual MessageResult ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                    MessageButtons buttons);
  // The caption of a window known by its handle (at most the first characters are used).
  virtual std::string WindowCaption(std::intptr_t handle);
  virtual void SetActiveWindowCaption(const std::string& caption);
  virtual void SetStatusText(const std::string& text);
  // Lets pending window messages run during long operations.
  virtual void ProcessMessages() {}
  virtual KeyState Keys() { return {}; }
  // Milliseconds of a monotonic clock.
  virtual std::uint32_t TickCount();
  // The surface panel lists a restored gradient colour, the profile editor redraws.
  virtual void GradientColorRestored(int /*surface*/, int /*slot*/) {}
  virtual void BevelProfileChanged() {}
};

// The host in use; never null.
Host& CurrentHost();
// Installs a host (nullptr restores the default). The caller keeps ownership.
void SetHost(Host* host);

}  // namespace lwhirl
