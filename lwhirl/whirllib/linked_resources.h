#pragma once
// For the programs: opens the resource library on the linked libwhirllib.so, with the
// program's own pictures. A program that includes this links the CMake target
// whirllib_linked; build-time tools that run before the library exists call
// OpenResourceLibrary with LWHIRL_WHIRLLIB set instead.
#include <cstddef>

#include "whirllib/resource_library.h"
#include "whirllib/whirllib.h"

extern "C" const unsigned char lwhirl_program_pak[];
extern "C" const unsigned char lwhirl_program_pak_end[];

namespace lwhirl::whirllib {

inline void OpenLinkedResources() {
  static const LinkedLibrary library{&GetDLLHandle, &GetMaxTextureFromDLL, &GetMaxImprintFromDLL, &WhirlFindResource};
  OpenResourceLibrary(&library, {lwhirl_program_pak, static_cast<std::size_t>(lwhirl_program_pak_end - lwhirl_program_pak)});
}

}  // namespace lwhirl::whirllib
