#pragma once
// The opacity of the letters and of single bevel segments, in steps of 10 percent. The engine
// keeps it as each profile record's transparency: opacity = 100 - transparency.
#include <string>
#include <vector>

#include "engine/vuzu_do.h"

namespace lwhirl::styles {

// The items of the opacity box: "   0 %", "  10 %", ... "  90 %", "100 %".
const std::vector<std::string>& OpacityItems();
// The box's text for a record's transparency, "%3d %%" of the opacity. A fully transparent
// record gives "  0 %", which is none of the items.
std::string OpacityText(int transparency);
// Sets the opacity, limited to 0..100, of every record (segment -1, the whole text) or of the
// profile record `segment` (0 to 10).
void SetOpacity(TVuzuDO& engine, int segment, int opacity);

}  // namespace lwhirl::styles
