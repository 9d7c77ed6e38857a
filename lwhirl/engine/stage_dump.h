#pragma once
// A debugging aid: with LWHIRL_DUMP_STAGES set to a folder, the render writes its
// intermediate pictures there as PNG files, so a wrong picture can be traced to its stage.
#include <cstdint>
#include <span>

#include "gdi/bitmap.h"

namespace lwhirl {

bool StageDumpEnabled();
// Writes "<folder>/<name>.png"; failures are reported on stderr and never stop the render.
void DumpStage(const char* name, const gdi::Bitmap& picture);
// A byte map of `width` x `height` with rows from the bottom, shown as grey.
void DumpStageMap(const char* name, std::span<const std::uint8_t> map, int width, int height);

}  // namespace lwhirl
