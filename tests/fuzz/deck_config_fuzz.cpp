// glimdeck's configuration file, as it reads glimdeck.ini from the medium.
#include <QByteArray>

#include <cstdint>

#include "deck_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimdeck::ParseDeckConfig(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
