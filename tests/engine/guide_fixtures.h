#pragma once
// Guide-line set-ups shared by the guide and deformation tests.
#include <vector>

#include "engine/vuzu_do.h"

// Straight guide lines along the rectangle (left, top)-(right, bottom), corners joined.
inline void SetGuideRect(lwhirl::TVuzuDO& e, int left, int top, int right, int bottom) {
  using namespace lwhirl;
  e.GuidePoints[GuideTop] = {{left, top}, {right, top}};
  e.GuidePoints[GuideRight] = {{right, top}, {right, bottom}};
  e.GuidePoints[GuideBottom] = {{left, bottom}, {right, bottom}};
  e.GuidePoints[GuideLeft] = {{left, top}, {left, bottom}};
}

// Every guide point of the engine, line after line, for comparing whole states.
inline std::vector<lwhirl::GPoint> AllGuidePoints(const lwhirl::TVuzuDO& e) {
  std::vector<lwhirl::GPoint> all;
  for (const auto& line : e.GuidePoints) all.insert(all.end(), line.begin(), line.end());
  return all;
}
