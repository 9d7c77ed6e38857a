#pragma once
// Every scalar effect parameter by its name ("BevelHeight", "TextSurface.Color",
// "BevelSegments[1].X"), with the range it may take, for scripts and the command line.
#include <string>
#include <vector>

#include "engine/vuzu_do.h"

namespace lwhirl {

struct ParameterInfo {
  std::string name;
  double minimum;
  double maximum;
  bool isColor;
  bool isReal;
};

std::vector<ParameterInfo> ListParameters();
// Sets the named parameter from its text (decimal, "0x" hexadecimal, or a real where the
// parameter is one). Throws lwhirl::Error for an unknown name, a value that is not a number
// or one outside the parameter's range.
void SetParameter(TVuzuDO& engine, const std::string& name, const std::string& value);
// The parameter's current value as text (colours in hexadecimal).
std::string GetParameter(const TVuzuDO& engine, const std::string& name);

}  // namespace lwhirl
