#pragma once
// What the harnesses share: a scratch folder of the process for readers that take file names,
// and a host that answers every question silently (Cancel where there is a choice).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/host.h"

namespace fuzz {

// A file of this name in the process's own scratch folder, holding the bytes.
std::string WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size);
// The scratch folder, also the program's temporary folder (TMPDIR points there).
const std::string& ScratchFolder();
// Removes the files a run left in the program's temporary folder.
void ClearTemporaryFolder();

class SilentHost : public lwhirl::Host {
 public:
  lwhirl::MessageResult ShowMessage(const std::string&, const std::string&, lwhirl::MessageIcon,
                                    lwhirl::MessageButtons buttons) override {
    return buttons == lwhirl::MessageButtons::Ok ? lwhirl::MessageResult::Ok : lwhirl::MessageResult::Cancel;
  }
  std::uint32_t TickCount() override { return 12345; }
};

}  // namespace fuzz
