#pragma once
// The bevel profile editor of the 3D Bevel page without its widgets: the cross section of a
// letter's edge drawn into three pictures (a sample of the background, the profile, a sample
// of the letter), the hit tests on the profile picture and the edits of its points and
// segments. Positions are pixels of the profile picture, W x H, y downwards; the profile's X
// and Y are thousandths of W and H.
#include <string>
#include <vector>

#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"
#include "gdi/types.h"

namespace lwhirl::styles {

constexpr int MaxBevelSegments = 10;
// The width of the two sample pictures beside the profile.
constexpr int BevelSampleWidth = 41;

// Where record i of the profile lies in the picture.
gdi::Point BevelPointPosition(const TBevelGroup& bevel, int i, int W, int H);
// The profile always starts at mid height (record 0 at X 0, Y 500) and ends at the far edge
// (the last record's X 1000).
void KeepBevelProfileEnds(TBevelGroup& bevel);

// The point (1 to the segment count) within 5 pixels of `p`, the lowest on equal distances;
// -1 for none.
int FindBevelPoint(const TBevelGroup& bevel, int W, int H, gdi::Point p);
// The segment whose span of X holds `p` strictly inside (1 to the count); 0 for none.
int SegmentUnderCursor(const TBevelGroup& bevel, int W, gdi::Point p);
// "Point %d, %d%%, %d%%" for point i.
std::string BevelPointStatus(const TBevelGroup& bevel, int i);

// Splits the segment under `p` by a point there, the new segment keeping the split one's
// fill, shape, colour and opacity; false (nothing changed) outside every segment or at the
// most segments.
bool AddBevelPoint(TBevelGroup& bevel, int W, int H, gdi::Point p);
// Deletes the inner point at `pressed` (where the right button went down), else the end point
// of segment `menuSegment`; false when neither can go (one segment is always left).
bool DeleteBevelPoint(TBevelGroup& bevel, int W, int H, gdi::Point pressed, int menuSegment);

// The drag of point i: the mouse position kept between the neighbours' X and inside the
// picture's height.
gdi::Point DragBevelPosition(const TBevelGroup& bevel, int W, int H, int i, gdi::Point mouse);
// The status text during the drag.
std::string DragBevelStatus(int i, gdi::Point at, int W, int H);
// The drop of point i at `at` (a position DragBevelPosition gave): the last point dropped
// well inside the picture adds a point there instead and stays at the far edge (with room for
// another segment); the profile's ends are kept.
void DropBevelPoint(TBevelGroup& bevel, int W, int H, int i, gdi::Point at);

// The popup menu over segment `segment` (0: over no segment, which shows only the opacity
// entry and acts on record 0).
struct SegmentMenuState {
  int segment = 0;
  bool allEntries = false;
  int shape = 0;    // 1 line, 2 concave, 3 convex
  int fill = 0;     // 0 text surface, 1 background, 2 own colour
  int opacity = 0;  // percent
};
SegmentMenuState SegmentMenuAt(const TBevelGroup& bevel, int segment);
// The popup's choices for a segment (1 to the count): its edge's shape and its fill.
void SetSegmentShape(TBevelGroup& bevel, int segment, int shape);
void SetSegmentFill(TBevelGroup& bevel, int segment, int fill, TColor color);

// A text on one of the pictures; the window writes it in its font, on a transparent ground.
struct ProfileLabel {
  enum Place { TopLeft, BottomLeft, BottomCentre };
  std::string text;
  gdi::Rect rect;  // TopLeft from the corner, BottomLeft above the bottom, BottomCentre centred on one line
  Place place = TopLeft;
  TColor color = 0;
};

struct BevelProfilePictures {
  gdi::Bitmap left, profile, right;
  std::vector<ProfileLabel> leftLabels, profileLabels, rightLabels;
};

// Draws the editor for a profile picture of W x H (the samples are BevelSampleWidth wide and
// as high), the window's button face colour behind the samples. Switches a flat bevel on when
// none is, keeps the profile's ends and marks the profile changed.
BevelProfilePictures DrawBevelProfile(TVuzuDO& engine, int W, int H, TColor buttonFace);

}  // namespace lwhirl::styles
