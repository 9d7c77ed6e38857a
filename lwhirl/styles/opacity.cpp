/*
 * Converts between the opacity the user sees and the transparency the engine stores, each being
 * 100 less the other.
 */
#include "styles/opacity.h"

#include <algorithm>
#include <cstdio>

namespace lwhirl::styles {

const std::vector<std::string>& OpacityItems() {
  static const std::vector<std::string> items = {"   0 %", "  10 %", "  20 %", "  30 %", "  40 %", "  50 %",
                                                 "  60 %", "  70 %", "  80 %", "  90 %", "100 %"};
  return items;
}

std::string OpacityText(int transparency) {
  char text[16];
  // Padding to three places gives the same form as the items: transparency 30 becomes "  70 %".
  std::snprintf(text, sizeof text, "%3d %%", 100 - transparency);
  return text;
}

void SetOpacity(TVuzuDO& engine, int segment, int opacity) {
  // Clamping first keeps the result within 0 to 100, so the byte cannot wrap: 120 is stored as 0.
  const auto transparency = static_cast<std::uint8_t>(100 - std::clamp(opacity, 0, 100));
  // A negative segment stands for all of them; one past the end changes nothing.
  if (segment < 0) {
    for (TBevelSegment& record : engine.Bevel.BevelSegments) record.SegmentTransparency = transparency;
  } else if (segment < static_cast<int>(std::size(engine.Bevel.BevelSegments))) {
    engine.Bevel.BevelSegments[segment].SegmentTransparency = transparency;
  }
}

}  // namespace lwhirl::styles
