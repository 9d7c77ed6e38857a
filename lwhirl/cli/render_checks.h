#pragma once
// Settings that show nothing on their own. Each rule names the --set parameters it is about,
// what they need (a line of the manual) and, for a given effect, the piece that is missing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vuzu_do.h"

namespace lwhirl::cli {

struct SettingNeed {
  std::string help;  // for the manual; empty when another rule's line says it
  std::function<bool(std::string_view name)> concerns;
  std::function<std::string(const TVuzuDO&)> missing;  // empty when the settings take effect
};

const std::vector<SettingNeed>& SettingNeeds();

// One warning for each rule that concerns a name set and whose piece is missing.
std::vector<std::string> IneffectiveSettings(const TVuzuDO& engine, const std::vector<std::string>& namesSet);

}  // namespace lwhirl::cli
