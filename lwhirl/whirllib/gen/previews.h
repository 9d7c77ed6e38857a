#pragma once
// The previews of the style list and the preset lists, rendered by the engine from the
// styles' and presets' own tables with the library's textures and imprint patterns.
//
// Each is drawn four times larger in the smooth quality and filtered down to the size its
// list shows whole (styles/list_layout.h). The lists paint pure white in their ground colour:
// a style preview is a whole picture and holds no pure white (254 stands for white), while a
// preset preview keeps pure white where its list's ground shows through.
#include <string>
#include <vector>

#include "gdi/bitmap.h"
#include "styles/presets.h"
#include "styles/style_session.h"

namespace lwhirl::whirllib::gen {

struct PreviewItem {
  std::string name;  // the bitmap resource, as the list's item names it
  bool style;        // a built-in style at `position`, else preset `position` of `list`
  styles::PresetList list;
  int position;
};

// The 101 style previews ("Style_ENG_02" ...; the style list's first item shares "Deform_01")
// and the 107 preset previews, in list order.
std::vector<PreviewItem> PreviewItems();

// Renders one preview. `content` is what the window's lists hold (styles::LibraryContent()).
gdi::Bitmap DrawPreview(const PreviewItem& item, const styles::StyleContent& content);

}  // namespace lwhirl::whirllib::gen
