/*
 * Sets an effect engine to its defaults, copies parameters between engines, keeps the corners of
 * the four guide lines shared, records and inverts one editing step, and recycles the byte maps of
 * a render. A reset copies from a freshly built engine, so the defaults come from the constructor
 * and the member initialisers alone. SetUndoRecord stores one step in a few shared fields whose
 * meaning depends on the kind, and Undo reads them by that same kind. Kinds that save current
 * state (1, 4, 8, 9 and 13) have to be recorded before the edit is made.
 */
#include "engine/vuzu_do.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "base/error.h"
#include "engine/guide_geometry.h"
#include "tools/host.h"
#include "tools/parallel.h"
#include "tools/temp_folder.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

void SetDefaultFont(gdi::LogFont& font) {
  font = gdi::LogFont{};
  font.lfHeight = 120;
  font.lfWeight = gdi::FW_BOLD;
  font.lfOutPrecision = 7;
  font.lfPitchAndFamily = 0x22;
  font.SetFaceName("Arial");
}

// One pair of calls shared by all engines. Recording tests only Save, and Undo then uses both, so
// the two are to be lent together.
GuideSetFile guideSetFile;

}  // namespace

void SetGuideSetFile(GuideSetFile file) { guideSetFile = file; }

// The name is appended without a separator, so the folder has to end in one.
std::string GuideUndoFileName() { return TempFolder() + "~lw_undo.tmp"; }

TVuzuDO::TVuzuDO(gdi::Rect imageRect) : ImageRect(imageRect) {
  SetDefaultFont(LogFont);
  SetGuidesAutomatic();
  // Handles are relative to the image, hence width and height without the left and top offsets:
  // 400 x 240 puts the centre at (200, 120) and the rotation handle at (200, 30).
  CenterHandle = {(imageRect.right - imageRect.left) / 2, (imageRect.bottom - imageRect.top) / 2};
  RotateHandle = {(imageRect.right - imageRect.left) / 2, (imageRect.bottom - imageRect.top) / 8};
  // The divisor 9 is the point count less one, so that i / 9 runs from 0 to 1 over the ten points;
  // a change of the counts needs it changed too.
  for (int i = 0; i < CharDeformHCount; ++i) CharDeformH.push_back({ScaleRound(1000, i, 9) - 500, 0});
  for (int i = 0; i < CharDeformVCount; ++i) CharDeformV.push_back({0, 500 - ScaleRound(1000, i, 9)});

  BGSurface.Color = gdi::Rgb(255, 255, 255);
  BGSurface.VerlaufColors[0] = 0x00FF00;
  BGSurface.VerlaufColors[1] = 0x00FFFF;
  TextSurface.Color = gdi::Rgb(0, 127, 255);
  TextSurface.VerlaufColors[0] = 0xFF0000;
  TextSurface.VerlaufColors[1] = 0xFFFF00;
}

void TVuzuDO::ResetEffect() {
  TVuzuDO fresh(ImageRect);
  AssignEffect(fresh);
  // AssignEffect leaves the undo record alone, but the old one refers to lines and colours that
  // have just been replaced.
  UndoKind = 0;
  UndoPoints.clear();
  UndoSegments.clear();
}

// The fields are listed by hand: a new parameter missing here would also survive ResetEffect
// unchanged.
void TVuzuDO::AssignEffect(const TVuzuDO& other) {
  Text = other.Text;
  LineCount = other.LineCount;
  TextFormat = other.TextFormat;
  LogFont = other.LogFont;
  HochTief = other.HochTief;
  HochTiefSeed = other.HochTiefSeed;
  Kipp = other.Kipp;
  KippSeed = other.KippSeed;
  HorizontalSpace = other.HorizontalSpace;
  VerticalSpace = other.VerticalSpace;
  // The outline was built from the replaced text and font, so it is dropped rather than copied.
  PathPoints.clear();
  PathTypes.clear();
  GuidePoints = other.GuidePoints;
  SelectedGuide = other.SelectedGuide;
  SelectedPoint = other.SelectedPoint;
  SelectedPointGuide = other.SelectedPointGuide;
  // GuideMiddles, CenterHandle and RotateHandle are references into this group, so they show the
  // copied values without lines of their own.
  Handles = other.Handles;
  CharDeformH = other.CharDeformH;
  CharDeformV = other.CharDeformV;
  GuideStyle = other.GuideStyle;
  BGSurface = other.BGSurface;
  TextSurface = other.TextSurface;
  Shadow = other.Shadow;
  Bevel = other.Bevel;
  Outline = other.Outline;
  OutlineInner = other.OutlineInner;
  Frame = other.Frame;
  Imprint = other.Imprint;
  ImprintBitmap = other.ImprintBitmap;
  SmoothFont = other.SmoothFont;
  WmfMode = other.WmfMode;
  WmfFileName = other.WmfFileName;
  ExportAlpha = other.ExportAlpha;
  TransparentColor = other.TransparentColor;
  Print = other.Print;
  DiscardCaches();
  BevelDirty = 1;
}

bool TVuzuDO::GuidesAutomatic() const {
  for (const auto& guide : GuidePoints) {
    if (guide.size() != 2) return false;
    for (const GPoint& p : guide)
      if (p.x != 0 || p.y != 0) return false;
  }
  return true;
}

bool TVuzuDO::GuidesFixedSize() const {
  for (const auto& guide : GuidePoints)
    if (guide.size() != 2) return false;
  // The size check above makes both indices valid. The points not compared here are free to carry
  // other values, such as the font size.
  return GuidePoints[GuideTop][0] == GPoint{1, 1} && GuidePoints[GuideBottom][1] == GPoint{1, 1};
}

void TVuzuDO::SetGuidesAutomatic() {
  for (auto& guide : GuidePoints) guide.assign(2, GPoint{0, 0});
}

// Top and bottom run from left to right, left and right from top to bottom; that decides which
// ends meet. The line passed in wins: after a change to the top line, its last point overwrites
// the first point of the right line.
void TVuzuDO::JoinGuides(int guide) {
  auto& top = GuidePoints[GuideTop];
  auto& right = GuidePoints[GuideRight];
  auto& bottom = GuidePoints[GuideBottom];
  auto& left = GuidePoints[GuideLeft];
  for (const auto& g : GuidePoints)
    if (g.empty()) return;  // nothing to join while a line has no points
  switch (guide) {
    case GuideTop:
      left.front() = top.front();
      right.front() = top.back();
      break;
    case GuideRight:
      top.back() = right.front();
      bottom.back() = right.back();
      break;
    case GuideBottom:
      left.back() = bottom.front();
      right.back() = bottom.back();
      break;
    case GuideLeft:
      top.front() = left.front();
      bottom.front() = left.back();
      break;
    default:
      break;
  }
}

// Each case that succeeds returns with its kind set; a break leads to the end, where the kind
// becomes 0. The previous record is therefore lost even when the new one is refused.
void TVuzuDO::SetUndoRecord(int kind, std::int32_t a, std::int32_t b, std::int32_t c) {
  UndoPoints.clear();
  UndoSegments.clear();
  switch (kind) {
    case 1:
      if (a < 0 || a >= GuideCount) break;
      try {
        UndoPoints = GuidePoints[a];
      } catch (const std::bad_alloc&) {
        // The old points are already gone, so the kind is cleared before the throw and Undo finds
        // nothing to replay.
        UndoKind = 0;
        throw Error("To less memory Undo.Points");
      }
      UndoIndex = a;
      UndoCount = static_cast<std::int32_t>(UndoPoints.size());
      UndoKind = 1;
      return;
    case 2:
    case 3:
      // A move with the line it moved (-1 all), a scaling with its corner.
      if (a < (kind == 2 ? -1 : 0) || a >= GuideCount) break;
      // A move by (5, -3) is kept as (-5, 3), which Undo can apply as it stands.
      UndoDelta = guides::Negated({b, c});
      UndoIndex = a;
      UndoKind = static_cast<std::uint8_t>(kind);
      return;
    case 5:
    case 6:
      // A rotation keeps how it turned (snapped, lines kept), so that its replay turns back.
      UndoDelta = guides::Negated({a, b});
      UndoIndex = kind == 6 ? c : 0;
      UndoKind = static_cast<std::uint8_t>(kind);
      return;
    case 7:
      // The index of the point just added, which an undo deletes again.
      if (a < 0 || a >= GuideCount || b <= 0) break;
      UndoIndex = a;
      UndoCount = b;
      UndoKind = 7;
      return;
    case 8:
      // An inner point about to be deleted, with its position for adding it back.
      if (a < 0 || a >= GuideCount || b <= 0 || b + 1 >= static_cast<std::int32_t>(GuidePoints[a].size())) break;
      UndoDelta = GuidePoints[a][b];
      UndoIndex = a;
      UndoCount = b;
      UndoKind = 8;
      return;
    case 4:
      if (a < 0 || a >= GuideCount || b < 0 || b >= static_cast<std::int32_t>(GuidePoints[a].size())) break;
      UndoDelta = GuidePoints[a][b];
      UndoIndex = a;
      UndoCount = b;
      UndoKind = 4;
      return;
    case 9:
      try {
        // The whole array is copied whatever the segment count, so that the swap in Undo covers
        // ranges of equal length.
        UndoSegments.assign(std::begin(Bevel.BevelSegments), std::end(Bevel.BevelSegments));
      } catch (const std::bad_alloc&) {
        UndoKind = 0;
        throw Error("To less memory Bevel Undo.Points");
      }
      UndoCount = Bevel.BevelSegmentCount;
      UndoKind = 9;
      return;
    case 10:
      if (a < 0 || a > 1) break;
      UndoIndex = a;
      UndoValue = b;
      UndoKind = 10;
      return;
    case 11:
      if (a < 0 || a > 1 || b < 0 || b >= 11) break;
      UndoIndex = a;
      UndoCount = b;
      UndoValue = c;
      UndoKind = 11;
      return;
    case 13:
      if (!guideSetFile.Save) break;
      guideSetFile.Save(*this, GuideUndoFileName());
      UndoKind = 13;
      return;
    default:
      UndoKind = 0;
      ShowInfo("Intern: SetUndoRecord not defined", kind);
      return;
  }
  // A known kind with values that name nothing recordable leaves no record.
  UndoKind = 0;
}

bool TVuzuDO::Undo() {
  switch (UndoKind) {
    case 0:
      return false;
    case 1: {
      auto& guide = GuidePoints[UndoIndex];
      // Swapping keeps the replaced points as the new record, so the next undo restores them.
      std::swap(guide, UndoPoints);
      UndoCount = static_cast<std::int32_t>(UndoPoints.size());
      JoinGuides(UndoIndex);
      return true;
    }
    // The drags replay their offset; each replay leaves the offset that takes it back.
    case 2:
      // The empty drag end is enough, since a replay takes its offset from UndoDelta. Negating
      // afterwards turns (-5, 3) into (5, -3), and a second undo repeats the original move.
      DragMove({}, DragApply::Replay);
      UndoDelta = guides::Negated(UndoDelta);
      return true;
    case 3:
      // A refused scaling changed nothing, so the offset keeps its sign and the record stays
      // usable.
      if (!DragScale({}, DragApply::Replay)) return false;
      UndoDelta = guides::Negated(UndoDelta);
      return true;
    case 5:
      DragCenter({}, DragApply::Replay);
      UndoDelta = guides::Negated(UndoDelta);
      return true;
    case 6:
      DragRotate({}, DragApply::Replay);
      UndoDelta = guides::Negated(UndoDelta);
      return true;
    case 7:
      // Deleting records the point, so a second undo adds it back.
      SelectedPointGuide = UndoIndex;
      SelectedPoint = UndoCount;
      return DeleteGuidePoint();
    case 8:
      // Adding records the new index, so a second undo deletes it again.
      SelectedGuide = static_cast<std::int16_t>(UndoIndex);
      // A point deleted at index 3 lay between points 2 and 4, which segment 2 now joins.
      // UndoDelta is passed by value, so the record made while adding can overwrite it without
      // disturbing the position.
      NearestSegment = UndoCount - 1;
      return AddGuidePoint(UndoDelta);
    case 4: {
      auto& guide = GuidePoints[UndoIndex];
      // The line may have lost points since the record was made, so the index is checked again.
      if (UndoCount < 0 || UndoCount >= static_cast<std::int32_t>(guide.size())) return false;
      std::swap(guide[UndoCount], UndoDelta);
      // An end point is shared with the neighbouring line.
      if (UndoCount == 0 || UndoCount + 1 == static_cast<std::int32_t>(guide.size())) JoinGuides(UndoIndex);
      return true;
    }
    case 9: {
      std::swap_ranges(UndoSegments.begin(), UndoSegments.end(), Bevel.BevelSegments);
      std::int32_t count = Bevel.BevelSegmentCount;
      Bevel.BevelSegmentCount = static_cast<std::uint8_t>(UndoCount);
      UndoCount = count;
      // The profile table is derived from the segments and has to be rebuilt from those just
      // swapped in.
      BevelDirty = 1;
      CurrentHost().BevelProfileChanged();
      return true;
    }
    case 10: {
      TColor old = Surface(UndoIndex).Color;
      // The record now takes the replaced colour, so repeated undos alternate between the two.
      Surface(UndoIndex).Color = static_cast<TColor>(UndoValue);
      UndoValue = static_cast<std::int32_t>(old);
      return true;
    }
    case 11: {
      TColor& slot = Surface(UndoIndex).VerlaufColors[UndoCount];
      TColor old = slot;
      slot = static_cast<TColor>(UndoValue);
      UndoValue = static_cast<std::int32_t>(old);
      CurrentHost().GradientColorRestored(UndoIndex, UndoCount);
      return true;
    }
    case 13: {
      // The lines now in place go to a file of their own first, which then becomes the
      // undo file, so that undoing again brings them back.
      std::string redo = TempFileName("~lw_redo.tmp");
      guideSetFile.Save(*this, redo);
      guideSetFile.Load(*this, GuideUndoFileName());
      std::rename(redo.c_str(), GuideUndoFileName().c_str());
      return true;
    }
    default:
      ShowInfo("Undo not defined", UndoKind);
      return false;
  }
}

// The result tells whether stale bytes remain: true means the memory was reused uncleared, false
// that the map is all zeros.
bool TVuzuDO::RenderBuffers::Take(std::vector<std::uint8_t>& map, std::size_t size, std::vector<std::uint8_t>* spare) {
  // After a discard the map is empty and its bytes sit in the spare; a request for that same size
  // swaps them back without allocating.
  if (map.size() != size && spare && spare->size() == size) map.swap(*spare);
  if (map.size() == size) return true;
  if (spare) *spare = {};
  map.assign(size, 0);
  return false;
}

void TVuzuDO::RenderBuffers::Zeroed(std::vector<std::uint8_t>& map, std::size_t size,
                                    std::vector<std::uint8_t>* spare) {
  // Fresh memory was already zeroed by Take, so clearing it again would be wasted work.
  if (!Take(map, size, spare)) return;
  // Bands of 64 KiB; below 8 of them the calling thread clears it alone.
  constexpr std::ptrdiff_t kBand = 65536;
  // Rounded up so that a partial band counts: 200000 bytes make 4 bands, the last starting at
  // 196608.
  const std::ptrdiff_t bands = static_cast<std::ptrdiff_t>((size + kBand - 1) / kBand);
  ParallelFor(bands, 4, [&](std::ptrdiff_t b, std::ptrdiff_t e) {
    const std::size_t from = static_cast<std::size_t>(b) * kBand;
    // The end is clipped to the map's size, since the last band may be short: 3392 bytes in that
    // example, not 65536.
    std::memset(map.data() + from, 0, std::min(size, static_cast<std::size_t>(e) * kBand) - from);
  }, 1);
}

}  // namespace lwhirl
