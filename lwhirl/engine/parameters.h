#pragma once
// Every effect parameter by its name ("BevelHeight", "TextSurface.Color",
// "BevelSegments[1].X"), with the range it may take. The one table serves scripts and the
// command line, which set parameters by name, and the document readers, which refuse a file
// holding a value outside its range: nothing beyond these ranges reaches the engine.
//
// A range holds everything the program itself produces (panels, presets, random effects, the
// scaling of lengths with the image) and what the engine renders in bounded time and memory.
#include <string>
#include <vector>

#include "engine/vuzu_do.h"

namespace lwhirl {

// The parameter groups as the files store them, so that a reader checks what it just read.
enum class StoredGroup {
  Text,          // text format, font, jump, tilt, spacing
  Print,         // print layout
  TextSurface,   // kinds, colours, gradients (the texture name is free text)
  BGSurface,
  Shadow,
  Bevel,         // the bevel's values and its profile records as stored
  Outline,       // edge effect and OutlineInner
  Frame,
  GuideStyle,
  Imprint,
  Guides,        // guide points, handles and the character-deformation curves
  Metafile,      // the metafile shape's size
  NotStored,     // set by name only (quality, the export's transparent colour)
};

// Positions (guide points, handles, curve points) stay valid in tenths of a pixel, which the
// deformation works in; the guide editing refuses to go further.
inline constexpr int kMaxPosition = 214748364;
// Lengths in pixels (shadow offsets and blur, outline sizes, the outer bevel width, the frame
// width) and the sizes in the same files stay within ten times the largest image side; the
// scaling of lengths with the image stops there.
inline constexpr int kMaxLength = 100000;

struct ParameterInfo {
  std::string name;
  double minimum;
  double maximum;
  bool isColor;
  bool isReal;
  StoredGroup group;
  // False for what only files carry (derived values, point lists): not set or listed by name.
  bool settable = true;
};

// The parameters that can be set by name.
std::vector<ParameterInfo> ListParameters();
// Sets the named parameter from its text (decimal, "0x" hexadecimal, or a real where the
// parameter is one). Throws lwhirl::Error for an unknown name, a value that is not a number
// or one outside the parameter's range.
void SetParameter(TVuzuDO& engine, const std::string& name, const std::string& value);
// The parameter's current value as text (colours in hexadecimal).
std::string GetParameter(const TVuzuDO& engine, const std::string& name);

// The first field of the group whose value in the engine lies outside its range, or nullptr.
const ParameterInfo* FirstOutOfRange(const TVuzuDO& engine, StoredGroup group);

}  // namespace lwhirl
