/*
 * Supplies the fallback answers of Host and the pointer through which the host in use is reached.
 * CurrentHost follows that pointer, which starts at the built-in default and moves only through
 * SetHost.
 */
#include "tools/host.h"

#include <chrono>
#include <cstdio>

namespace lwhirl {

namespace {
Host defaultHost;
Host* currentHost = &defaultHost;
}  // namespace

MessageResult Host::ShowMessage(const std::string& text, const std::string& caption, MessageIcon, MessageButtons buttons) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageResult::Yes;
    case MessageButtons::RetryCancel:
      return MessageResult::Cancel;  // retrying without a user would loop
    default:
      return MessageResult::Ok;
  }
}

std::string Host::WindowCaption(std::intptr_t) { return {}; }
void Host::SetActiveWindowCaption(const std::string&) {}
void Host::SetStatusText(const std::string&) {}

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned subtraction
// still gives short intervals correctly across the wrap.
std::uint32_t Host::TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

Host& CurrentHost() { return *currentHost; }
void SetHost(Host* host) { currentHost = host ? host : &defaultHost; }

}  // namespace lwhirl
