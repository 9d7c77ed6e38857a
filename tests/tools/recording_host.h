/*
 * Installs itself as the host while it lives and keeps the messages it is given, answering Ok at
 * once so that no test waits for a user.
 */
#pragma once
// A host that records what the core shows, for tests.
#include <string>
#include <vector>

#include "tools/host.h"

struct RecordingHost : lwhirl::Host {
  struct Message {
    std::string text, caption;
  };
  std::vector<Message> messages;
  std::string activeCaption;
  std::string windowCaption = "LetterWhirl - a rather long window caption";
  std::uint32_t ticks = 1000;

  RecordingHost() { lwhirl::SetHost(this); }
  // Leaves no host behind instead of restoring an earlier one, so two of these should not overlap.
  ~RecordingHost() override { lwhirl::SetHost(nullptr); }

  lwhirl::MessageResult ShowMessage(const std::string& text, const std::string& caption, lwhirl::MessageIcon,
                                    lwhirl::MessageButtons) override {
    messages.push_back({text, caption});
    return lwhirl::MessageResult::Ok;
  }
  std::string WindowCaption(std::intptr_t) override { return windowCaption; }
  void SetActiveWindowCaption(const std::string& caption) override { activeCaption = caption; }
  // Time stands still until a test changes ticks.
  std::uint32_t TickCount() override { return ticks; }
};
