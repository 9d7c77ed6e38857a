#pragma once
// The functions of the linked libwhirllib.so, for OpenResourceLibrary. Whoever includes this
// links the CMake target whirllib_linked; build-time tools that run before the library exists
// open the client with LWHIRL_WHIRLLIB set instead.
#include "whirllib/resource_library.h"
#include "whirllib/whirllib.h"

namespace lwhirl::whirllib {

inline const LinkedLibrary& LinkedWhirllib() {
  static const LinkedLibrary library{&GetDLLHandle, &GetMaxTextureFromDLL, &GetMaxImprintFromDLL, &WhirlFindResource};
  return library;
}

}  // namespace lwhirl::whirllib
