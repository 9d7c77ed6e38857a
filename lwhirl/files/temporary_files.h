#pragma once
// The program's own temporary files, which reading a document leaves for the surfaces and the
// metafile shape while the effect uses them.
#include <string>

#include "engine/vuzu_do.h"

namespace lwhirl {

// The clean-up when the effect is done with (a render of lwhirl-render ends, the window
// closes): removes the JPEG textures that the surfaces took from a document (a TextureName in
// the temporary folder beginning with "LW"), the metafile copy of a document, the undo file of
// the guide lines when this engine recorded one, and JPEG pictures and metafile copies that
// earlier runs left in the temporary folder more than two days ago. Only files of the
// program's private temporary folder are touched; failures are ignored.
void RemoveTemporaryFiles(TVuzuDO& engine);

// True for the metafile copy that a document read makes in the temporary folder.
bool IsMetafileCopy(const std::string& fileName);
// A fresh name for that copy: each read has its own, so that renders side by side never share one.
std::string NewMetafileCopyName();

}  // namespace lwhirl
