// The installer stub's container: found behind its marker, its fields read, its blocks
// unpacked (into /dev/null).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "container.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratchFile("fuzz.exe", data, size);
  upak::ContainerReader reader;
  if (!reader.Open(path)) return 0;
  const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  reader.Unpack(out, [](int) {}, [] { return false; });
  ::close(out);
  return 0;
}
