/*
 * Turns mouse and key events over the picture into edits of the engine's guide lines: moving,
 * scaling, rotating, recentring, shifting single points and drawing lines freehand. Hovering
 * hit-tests the guides and stores a cursor mode, which the next press reads to choose the kind of
 * drag, so hover and press depend on each other. A drag then runs through BeginDrag, DragTo and
 * EndDrag. Its previews change the engine, render and put the old state back, and the release
 * commits the result. The draw mode picks the set of gestures, while bothLines_ tracks the
 * sequence in which a top line and then a bottom line are drawn.
 */
#include "engine/canvas_interaction.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "base/error.h"
#include "engine/guide_geometry.h"
#include "gdi/canvas.h"
#include "gdi/font_system.h"
#include "gdi/text.h"
#include "tools/edit_texts.h"
#include "tools/host.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

// Reach of the guide hit tests that pick a line for an action; the highlight in mode 3 uses the
// tighter value below.
constexpr int kGuideTolerance = 10;
constexpr int kHighlightTolerance = 5;
// Caps the kept points of one stroke. BeginFreehand reserves this many up front, so adding points
// during the stroke needs no further allocation.
constexpr std::size_t kMaxFreehandPoints = 1000;
constexpr double kFreehandSpacing = 10;

// The right and bottom edges are exclusive, hence the added 1. The points (5,8) and (2,3) give
// {2,3,6,9}, and a single point still yields a rectangle of one pixel.
gdi::Rect Span(GPoint a, GPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

void ShowError(const char* text, const char* caption) {
  CurrentHost().ShowMessage(text, caption, MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace

CanvasInteraction::CanvasInteraction(TVuzuDO& engine, gdi::Bitmap& picture, CanvasWindow& window)
    : engine_(engine), picture_(picture), window_(window) {}

// --- Modes, cursor and status ---

void CanvasInteraction::EnterDrawMode(int mode) {
  // Ends a running drag while drawMode_ still holds the mode it began in. bothLines_ is reset
  // afterwards because ending a top-line stroke can itself set WaitForBottom.
  if (Dragging()) CancelDrag();
  drawMode_ = mode;
  bothLines_ = BothLines::Idle;
  switch (mode) {
    case 0:
      SetCursorMode(-2);
      break;
    case 1:
      SetCursorMode(4);
      break;
    case 2: {
      // The user starts from a white picture with the prompt in its middle.
      picture_.Fill(gdi::Rgb(255, 255, 255));
      gdi::LogFont log;
      log.lfHeight = -16;
      log.SetFaceName("Arial");
      auto font = gdi::FontSystem::Instance().CreateFont(log);
      const gdi::Rect box{0, 0, picture_.Width(), picture_.Height()};
      auto layout = gdi::LayoutDrawText(*font, texts::kDrawBothGuides, gdi::DT_CENTER | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX,
                                        0, box);
      // Centres the block of lines vertically: in a picture 200 rows high, a text 40 high starts
      // at row 80.
      const int top = (box.Height() - layout.rect.Height()) / 2;
      for (const auto& line : layout.lines)
        gdi::DrawTextBitmap(*font, picture_, {line.x, top + line.y}, line.text, gdi::Rgb(0, 0, 0));
      // Must come before the single status text, since a change of cursor mode calls
      // EndSingleText.
      SetCursorMode(3);
      window_.SetStatusSingleText(texts::kDrawTopGuide);
      PictureChanged(box);
      break;
    }
    case 3:
      SetCursorMode(3);
      break;
    default:
      ShowInfo("Intern: DrawMode", mode);
      break;
  }
}

// Acts on a change of mode alone, so hover code may call it on each mouse move without rewriting
// the status or the cursor. Zero and negative modes leave the text of panel 1 as it is.
int CanvasInteraction::SetCursorMode(int mode) {
  if (mode != cursorMode_) {
    window_.EndSingleText();
    const std::string text = texts::CursorModeText(mode);
    if (mode > 0 && !text.empty()) window_.SetStatusPanel(1, text);
    cursorMode_ = mode;
    window_.SetImageCursor(mode);
  }
  return cursorMode_;
}

void CanvasInteraction::ShowPositionStatus(GPoint p) {
  window_.SetStatusPanel(0, texts::Format(texts::kStatusPosition, p.x, p.y));
}

// Gives the place as percentages of the picture size, taken from lastMouse_: x = 50 in a picture
// 200 wide shows 25. Callers therefore update lastMouse_ first.
void CanvasInteraction::ShowPointStatus() {
  const GPoint p = lastMouse_;
  window_.SetStatusPanel(1, texts::Format(texts::kStatusPoint, engine_.SelectedPoint,
                                          static_cast<int>(MulDiv(100, p.x, picture_.Width())),
                                          static_cast<int>(MulDiv(100, p.y, picture_.Height()))));
}

// Clips the area to the picture and drops it when nothing is left, so callers may pass rectangles
// that reach past the edges.
void CanvasInteraction::PictureChanged(gdi::Rect area) {
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::min(area.right, picture_.Width());
  area.bottom = std::min(area.bottom, picture_.Height());
  if (area.left < area.right && area.top < area.bottom) window_.PictureChanged(area);
}

void CanvasInteraction::OverlayChanged() { PictureChanged(engine_.GuideOverlayBounds()); }

// --- Places on the picture ---

bool CanvasInteraction::InPicture(GPoint p) const { return picture_.Contains(p.x, p.y); }

// The inner max keeps the upper bound at 0 for an empty picture; std::clamp is undefined when its
// upper bound lies below the lower one. With a width of 100, x = 130 becomes 99.
GPoint CanvasInteraction::ClampToPicture(GPoint p) const {
  return {std::clamp(p.x, 0, std::max(picture_.Width() - 1, 0)), std::clamp(p.y, 0, std::max(picture_.Height() - 1, 0))};
}

bool CanvasInteraction::OnText(GPoint p) const {
  // The text box in picture rows, grown by a twentieth of the picture's height.
  const int h = picture_.Height();
  const std::int64_t a = MulDiv(h, 5, 100);
  const TextBox& b = engine_.TextBounds;
  // TextBounds counts y upwards while picture rows count downwards, so MaxY gives the top row.
  // With h = 200, MinY = 50 and MaxY = 150, the margin is 10 and rows 40 to 159 match.
  const bool inside = p.x >= b.MinX - a && p.x < b.MaxX + a && p.y >= std::int64_t{h} - b.MaxY - a &&
                      p.y < std::int64_t{h} - b.MinY + a;
  // A cursor mode above 1 means the last hover found a line or a handle, or that an editing mode
  // is active. Such a press counts as on the text even outside the box.
  return inside || cursorMode_ > 1;
}

// --- The overlay ---

void CanvasInteraction::DrawOverlay() {
  if (!engine_.GuidesShown) return;
  // The middles are derived from the guide points, so they are brought up to date before the
  // overlay is drawn.
  engine_.ComputeGuideMiddles();
  gdi::Canvas canvas(picture_);
  engine_.DrawGuideOverlay(canvas, drawMode_, engine_.SelectedGuide);
  OverlayChanged();
}

void CanvasInteraction::ShowGuides(bool linesOnly) {
  // The overlay of another mode leaves the picture first, or its handles would stay.
  if (engine_.GuidesShown) {
    engine_.GuidesShown = 0;
    window_.RenderIfActive();
  }
  engine_.ComputeGuideMiddles();
  gdi::Canvas canvas(picture_);
  if (linesOnly) {
    // Drops the selection and draws as mode 3 whatever drawMode_ is, so the overlay starts without
    // a selected line.
    engine_.SelectedGuide = -1;
    engine_.DrawGuideOverlay(canvas, 3, -1);
  } else {
    engine_.DrawGuideOverlay(canvas, drawMode_, engine_.SelectedGuide);
  }
  OverlayChanged();
}

void CanvasInteraction::HideGuides(bool resetCursor) {
  if (Dragging()) CancelDrag();
  // Reads GuidesShown, so it has to stand before the flag is cleared. The render at the end then
  // replaces the picture that still carries the overlay.
  if (window_.BevelPageActive() && engine_.GuidesShown) engine_.DiscardDistanceMap();
  engine_.GuidesShown = 0;
  if (resetCursor) SetCursorMode(-2);
  window_.RenderIfActive();
}

void CanvasInteraction::ScrollBoxMouseDown() { HideGuides(false); }

void CanvasInteraction::FormClick() {
  HideGuides(true);
  window_.ResetImageLayout();
}

void CanvasInteraction::FormMouseMove() {
  window_.SetStatusPanel(0, "");
  // rfind with position 0 tests for a prefix. The image size replaces the text just when the panel
  // still shows a pixel colour from hovering, which leaves other messages alone.
  if (window_.StatusPanel(1).rfind(texts::kStatusRgbPrefix, 0) == 0)
    window_.SetStatusPanel(1, texts::Format(texts::kStatusImageSize, picture_.Width(), picture_.Height()));
}

// --- Hovering ---

void CanvasInteraction::MouseMove(const MouseInput& input) {
  // A drag takes over all movement, including positions outside the picture, before the pixel
  // lookup below could report them as errors.
  if (Dragging()) {
    DragTo(input, false);
    return;
  }
  if (bothLines_ == BothLines::WaitForBottom) return;  // the wait swallows the mouse
  const GPoint p = input.position;
  lastMouse_ = p;
  ShowPositionStatus(p);
  // GetPixel hands back CLR_INVALID for a place outside the picture, which ends the hover before
  // any hit test.
  const gdi::ColorRef pixel = picture_.GetPixel(p.x, p.y, gdi::CLR_INVALID);
  if (pixel == gdi::CLR_INVALID) {
    window_.ReportDisplayError(texts::Format(texts::kPixelOutside, p.x, p.y));
    return;
  }
  window_.SetStatusPanel(1, texts::Format(texts::kStatusRgb, gdi::RValue(pixel), gdi::GValue(pixel), gdi::BValue(pixel)));
  if (!engine_.GuidesShown) return;

  if (drawMode_ == 0) {
    HoverMoveMode(input);
  } else if (drawMode_ == 1) {
    HoverEditMode(input);
  } else if (drawMode_ == 3 && !input.shift && !input.control) {
    // The line under the cursor is highlighted; elsewhere the last one stays selected.
    const std::int16_t previous = engine_.SelectedGuide;
    // A changed LastOverlayRequest after the hit test is taken as the sign that the overlay was
    // redrawn, so the window is told to update just then. The same comparison guards the other
    // hover tests that pass a canvas.
    const std::int32_t request = engine_.LastOverlayRequest;
    gdi::Canvas canvas(picture_);
    if (!engine_.HitTestGuide(&canvas, drawMode_, kHighlightTolerance, p)) engine_.SelectedGuide = previous;
    if (engine_.LastOverlayRequest != request) OverlayChanged();
  }
}

void CanvasInteraction::HoverMoveMode(const MouseInput& input) {
  const GPoint p = input.position;
  // Handles win over lines, and lines over the text box, so a handle lying on a line stays
  // reachable.
  const int handle = engine_.HitTestHandle(p);
  if (handle == -1) {
    const std::int32_t request = engine_.LastOverlayRequest;
    gdi::Canvas canvas(picture_);
    const bool line = engine_.HitTestGuide(&canvas, drawMode_, kGuideTolerance, p);
    if (engine_.LastOverlayRequest != request) OverlayChanged();
    if (!line) {
      const int h = picture_.Height();
      const TextBox& b = engine_.TextBounds;
      // Uses the bare text box, without the margin OnText adds. Cursor modes 1, 2 and -2 all lead
      // MouseDown to a plain move.
      const bool inText = p.x >= b.MinX && p.x < b.MaxX && p.y >= h - b.MaxY && p.y < h - b.MinY;
      SetCursorMode(inText ? 1 : -2);
      return;
    }
    SetCursorMode(2);
    return;
  }
  // Indexed by the handle number. Handles 0 to 3 are the corners and give 11 or 12, which
  // MouseDown turns into scaling; handle 4 gives 10 for recentring and handle 5 gives 9 for
  // rotating. The numbers must stay in step with that switch.
  static constexpr int kHandleCursor[6] = {11, 12, 11, 12, 10, 9};
  SetCursorMode(kHandleCursor[handle]);
}

void CanvasInteraction::HoverEditMode(const MouseInput& input) {
  const GPoint p = input.position;
  if (input.control) {
    // Ctrl held while moving offers deleting and adding as pressing it does.
    if (!CtrlOverEditMode(p)) SetCursorMode(4);
    return;
  }
  gdi::Canvas canvas(picture_);
  // The adding and deleting cursors stay while the mouse remains on the line or point, even with
  // Ctrl up. Leaving it returns to mode 4, and a later move can then offer dragging with mode 5.
  if (cursorMode_ == 7) {
    if (!engine_.HitTestGuide(&canvas, drawMode_, kGuideTolerance, p)) SetCursorMode(4);
  } else if (cursorMode_ == 6) {
    if (!engine_.HitTestPoint(p)) SetCursorMode(4);
  } else if (engine_.HitTestPoint(p)) {
    ShowPointStatus();
    SetCursorMode(5);
  } else {
    SetCursorMode(4);
  }
}

bool CanvasInteraction::CtrlOverEditMode(GPoint p) {
  if (engine_.HitTestPoint(p)) {
    const auto& line = engine_.GuidePoints[engine_.SelectedPointGuide];
    // The ends of a line cannot be deleted: with five points, indices 1 to 3 qualify. Over an end
    // point the code falls through to the line test, which may offer adding instead.
    if (engine_.SelectedPoint > 0 && engine_.SelectedPoint + 1 < static_cast<std::int32_t>(line.size())) {
      SetCursorMode(6);
      return true;
    }
  }
  gdi::Canvas canvas(picture_);
  const std::int32_t request = engine_.LastOverlayRequest;
  const bool line = engine_.HitTestGuide(&canvas, drawMode_, kGuideTolerance, p);
  if (engine_.LastOverlayRequest != request) OverlayChanged();
  if (line) SetCursorMode(7);
  return line;
}

// --- Presses ---

void CanvasInteraction::MouseDown(const MouseInput& input) {
  if (Dragging()) return;  // a second button during a drag changes nothing
  const GPoint p = input.position;
  lastMouse_ = p;

  if (bothLines_ == BothLines::WaitForBottom) {
    // In the wait for the bottom line, a right press derives it by CopyGuideShape, while a left
    // press starts drawing it by hand. Both return before the ordinary press handling.
    if (input.button == MouseButton::Right) {
      engine_.CopyGuideShape(-1, false);
      FinishBothLines(false);
    } else if (input.button == MouseButton::Left) {
      engine_.SelectedGuide = GuideBottom;
      bothLines_ = BothLines::Bottom;
      BeginDrag(Drag::Freehand, input);
    }
    return;
  }

  const bool onText = OnText(p);
  // A press on the text brings up a hidden overlay, and a press beside the text hides a visible
  // one. Mode 2 is exempt from hiding because its strokes may start anywhere in the picture.
  if (!engine_.GuidesShown && onText) {
    engine_.ComputeGuideMiddles();
    gdi::Canvas canvas(picture_);
    engine_.DrawGuideOverlay(canvas, 0, engine_.SelectedGuide);
    OverlayChanged();
    engine_.SelectedGuide = -1;
  } else if (engine_.GuidesShown && !onText && drawMode_ != 2) {
    HideGuides(true);
    return;
  }
  if ((!engine_.GuidesShown || !onText) && drawMode_ != 2) return;

  if (input.button == MouseButton::Right) {
    // In mode 2 a right press wipes the picture to white, which also removes the prompt text.
    if (drawMode_ == 2) {
      picture_.Fill(gdi::Rgb(255, 255, 255));
      PictureChanged({0, 0, picture_.Width(), picture_.Height()});
      return;
    }
    gdi::Canvas canvas(picture_);
    if (engine_.HitTestGuide(&canvas, drawMode_, kGuideTolerance, p)) {
      // Run for its effect on the point selection, which DeformMenu and the delete command read
      // later.
      if (drawMode_ == 1) engine_.HitTestPoint(p);
      // Kept for DeformAddPoint, because the mouse has moved on by the time a menu entry is
      // chosen.
      menuPosition_ = p;
      SetCursorMode(-2);
      OverlayChanged();
      window_.OpenDeformMenu(p);
    }
    return;
  }
  if (input.button != MouseButton::Left) return;

  switch (drawMode_) {
    case 0:
      switch (cursorMode_) {
        case 9:
          BeginDrag(Drag::Rotate, input);
          break;
        case 10:
          BeginDrag(Drag::Center, input);
          break;
        case 11:
        case 12:
          // The cursor shows just that some corner was hovered, so the press is tested again to
          // learn which one. If no corner is hit, no drag starts.
          if (const int corner = engine_.HitTestHandle(p); corner >= 0 && corner <= 3)
            BeginDrag(Drag::Scale, input, corner);
          break;
        default:
          BeginDrag(Drag::Move, input);
          break;
      }
      break;
    case 1:
      if (cursorMode_ == 5) {
        BeginDrag(Drag::Point, input);
      } else if (cursorMode_ == 6) {
        if (engine_.DeleteGuidePoint()) window_.RecalcAndRender();
      } else if (cursorMode_ == 7) {
        // Repeats the hit test at the press position before the point is added; without a canvas
        // it has nothing to draw on.
        engine_.HitTestGuide(nullptr, drawMode_, kGuideTolerance, p);
        if (engine_.AddGuidePoint(p)) window_.RecalcAndRender();
      }
      break;
    case 2:
      engine_.SetUndoRecord(13);
      engine_.SelectedGuide = GuideTop;
      bothLines_ = BothLines::Top;
      BeginDrag(Drag::Freehand, input);
      // If BeginDrag refuses, no release will follow to leave the Top state, so it is undone here.
      if (!Dragging()) bothLines_ = BothLines::Idle;
      break;
    case 3:
      // Without a selected line there is nothing to record; BeginFreehand then reports the missing
      // selection and no drag starts.
      if (engine_.SelectedGuide >= 0) engine_.SetUndoRecord(1, engine_.SelectedGuide);
      BeginDrag(Drag::Freehand, input);
      break;
    default:
      break;
  }
}

void CanvasInteraction::MouseUp(const MouseInput& input) {
  // Either button ends a drag, whichever one started it.
  if (Dragging() && (input.button == MouseButton::Left || input.button == MouseButton::Right)) EndDrag(input);
}

// Does not roll back: it runs EndDrag as if the button were released at drag_.position with the
// last known modifier keys, so changes are committed.
void CanvasInteraction::CancelDrag() {
  if (!Dragging()) return;
  MouseInput last;
  last.position = drag_.position;
  last.shift = drag_.shift;
  last.control = drag_.control;
  EndDrag(last);
}

void CanvasInteraction::DoubleClick(const MouseInput& /*input*/) {
  if (!window_.DeformPageActive()) return;
  window_.SelectDrawMode(drawMode_ == 1 ? 0 : 1);
}

// --- Drags ---

CanvasInteraction::Snapshot CanvasInteraction::Take() const {
  // Copies the engine values that previews may alter. A value changed by a preview but absent from
  // Take and Restore would keep its previewed state; Modified is handled separately in
  // RenderPreview.
  Snapshot s;
  s.guides = engine_.GuidePoints;
  s.handles = engine_.Handles;
  s.outlineX = engine_.Outline.OutlineX;
  s.outlineY = engine_.Outline.OutlineY;
  s.outlineInner = engine_.OutlineInner;
  s.shadowX = engine_.Shadow.ShadowX;
  s.shadowY = engine_.Shadow.ShadowY;
  s.shadowBlur = engine_.Shadow.ShadowBlur;
  s.bevelAddPixel = engine_.Bevel.BevelAddPixel;
  return s;
}

void CanvasInteraction::Restore(const Snapshot& s) {
  engine_.GuidePoints = s.guides;
  engine_.Handles = s.handles;
  engine_.Outline.OutlineX = s.outlineX;
  engine_.Outline.OutlineY = s.outlineY;
  engine_.OutlineInner = s.outlineInner;
  engine_.Shadow.ShadowX = s.shadowX;
  engine_.Shadow.ShadowY = s.shadowY;
  engine_.Shadow.ShadowBlur = s.shadowBlur;
  engine_.Bevel.BevelAddPixel = s.bevelAddPixel;
}

void CanvasInteraction::BeginDrag(Drag kind, const MouseInput& input, int corner) {
  drag_ = DragState{};
  drag_.kind = kind;
  drag_.corner = corner;
  drag_.start = input.position;
  drag_.position = input.position;
  drag_.shift = input.shift;
  drag_.control = input.control;
  // The lock is fixed by the keys held at the press, whereas shift and control follow the keys
  // during the drag.
  drag_.axisLock = input.shift || input.control;
  switch (kind) {
    case Drag::Point: {
      // A hit on a point records its line in SelectedPointGuide, so the selected line is matched
      // to it before the indices are checked. An index out of range turns the drag off.
      if (engine_.SelectedPointGuide >= 0) engine_.SelectedGuide = static_cast<std::int16_t>(engine_.SelectedPointGuide);
      const int g = engine_.SelectedGuide;
      if (g < 0 || g >= GuideCount || engine_.SelectedPoint < 0 ||
          engine_.SelectedPoint >= static_cast<std::int32_t>(engine_.GuidePoints[g].size())) {
        drag_.kind = Drag::None;
        return;
      }
      drag_.before = Take();
      return;
    }
    case Drag::Freehand:
      if (!BeginFreehand()) drag_.kind = Drag::None;
      return;
    case Drag::Center:
      // Draws the first band, which DragTo expects to find and erase. No snapshot is taken, as
      // recentring leaves the engine alone until the commit.
      DrawCenterBand();
      break;
    default:
      drag_.before = Take();
      break;
  }
  window_.SetStatusPanel(1, texts::Format(texts::kStatusStartAt, drag_.start.x, drag_.start.y));
}

void CanvasInteraction::DragTo(const MouseInput& input, bool release) {
  // The release counts as well, since EndDrag calls this too. A plain click therefore ends with a
  // count of 1, which EndDrag uses to tell it from a move.
  ++drag_.messages;
  drag_.shift = input.shift;
  drag_.control = input.control;
  GPoint p = input.position;
  // Moving and scaling follow the mouse to the picture's edge; the others wait for it there.
  if (drag_.kind == Drag::Move || drag_.kind == Drag::Scale)
    p = ClampToPicture(p);
  else if (!InPicture(p))
    return;

  if (drag_.kind == Drag::Freehand) {
    FreehandTo(p);
    return;
  }
  lastMouse_ = p;
  if (drag_.kind == Drag::Center) {
    DrawCenterBand();  // erases the band at the old offset
    drag_.offset = guides::Sub(p, drag_.start);
    DrawCenterBand();
  } else {
    drag_.position = p;
    drag_.offset = OffsetFor(p);
    // On release just the position and the offset are recorded, and EndDrag applies them.
    if (!release) {
      // The engine keeps the lines it had until the release commits the drag.
      ApplyPreview(p);
      RenderPreview();
      Restore(drag_.before);
    }
  }
  if (drag_.kind == Drag::Point) {
    ShowPointStatus();
    ShowPositionStatus(p);
  } else {
    // Shows the constrained target instead of the raw mouse place: a locked drag from (50,50) to
    // (80,55) has the offset (30,0) and displays 80, 50.
    ShowPositionStatus(guides::Add(drag_.start, drag_.offset));
  }
}

GPoint CanvasInteraction::OffsetFor(GPoint p) const {
  GPoint d = guides::Sub(p, drag_.start);
  if (drag_.kind == Drag::Move) {
    // The lock clears the smaller component, so (30,5) becomes (30,0); on a tie x is cleared. The
    // 64-bit values keep abs defined for the smallest int.
    if (drag_.axisLock) (std::abs(std::int64_t{d.x}) <= std::abs(std::int64_t{d.y}) ? d.x : d.y) = 0;
    // A metafile keeps its box upright: a line moves only across itself.
    const int g = engine_.SelectedGuide;
    if (engine_.WmfMode != 0 && g >= 0) (g == GuideTop || g == GuideBottom ? d.x : d.y) = 0;
  }
  return d;
}

void CanvasInteraction::ApplyPreview(GPoint p) {
  // Offsets are measured from the press, so each preview must start from the original lines.
  // Otherwise offsets of 10 and then 15 would add up to 25.
  Restore(drag_.before);
  const TVuzuDO::DragEnd end{drag_.start, drag_.offset, drag_.corner, drag_.shift, drag_.control};
  switch (drag_.kind) {
    case Drag::Move:
      engine_.DragMove(end, TVuzuDO::DragApply::Preview);
      break;
    case Drag::Scale: {
      // The panels follow the scaled sizes once, at the commit.
      auto* panels = std::exchange(engine_.Panels, nullptr);
      engine_.DragScale(end, TVuzuDO::DragApply::Preview);
      engine_.Panels = panels;
      break;
    }
    case Drag::Rotate:
      engine_.DragRotate(end, TVuzuDO::DragApply::Preview);
      break;
    case Drag::Point:
      engine_.MoveGuidePoint(p);
      break;
    default:
      break;
  }
}

void CanvasInteraction::RenderPreview() {
  // Large pictures and draft quality get outlines so that the preview keeps up with the mouse. The
  // product is taken in 64 bits because width times height can exceed an int.
  const bool outline = window_.DraftQuality() ||
                       std::int64_t{picture_.Width()} * picture_.Height() > LivePreviewLimit;
  lastPreviewOutline_ = outline;
  const std::uint8_t modified = engine_.Modified;
  gdi::Canvas canvas(picture_);
  engine_.RecalcAndRender(canvas, outline);
  // A preview is not an edit, so the flag returns to its value from before the render.
  engine_.Modified = modified;
  engine_.ComputeGuideMiddles();
  engine_.DrawGuideOverlay(canvas, drawMode_, engine_.SelectedGuide);
  PictureChanged({0, 0, picture_.Width(), picture_.Height()});
}

void CanvasInteraction::DrawCenterBand() {
  const GPoint from = guides::Add(drag_.start, drag_.offset);
  gdi::Canvas canvas(picture_);
  // With this raster mode, drawing the same line twice brings back the old pixels. Calls must
  // therefore come in pairs with an unchanged offset and RotateHandle: BeginDrag draws, DragTo
  // erases and redraws, EndDrag erases.
  canvas.SetROP2(gdi::R2_NOTXORPEN);
  canvas.SelectPen(gdi::Pen::Solid(gdi::Rgb(255, 0, 0)));
  canvas.MoveTo(from.x, from.y);
  canvas.LineTo(engine_.RotateHandle.x, engine_.RotateHandle.y);
  PictureChanged(Span(from, engine_.RotateHandle));
}

void CanvasInteraction::EndDrag(const MouseInput& input) {
  DragTo(input, true);
  // Clears the kind first, so that code called below which asks Dragging() finds no drag and
  // cannot end it a second time.
  const Drag kind = std::exchange(drag_.kind, Drag::None);
  if (kind == Drag::Freehand) {
    const bool drawn = FinishFreehand();
    if (bothLines_ == BothLines::Top) {
      if (!drawn) {
        bothLines_ = BothLines::Idle;
        return;
      }
      // The side lines shrink to two points each, as just the top and bottom are drawn by hand in
      // this mode. JoinGuides later ties the lines together.
      engine_.GuidePoints[GuideRight].resize(2);
      engine_.GuidePoints[GuideLeft].resize(2);
      window_.SetStatusSingleText(texts::kDrawBottomGuide);
      bothLines_ = BothLines::WaitForBottom;
    } else if (bothLines_ == BothLines::Bottom) {
      FinishBothLines(true);
    } else if (drawn) {
      window_.RecalcAndRender();
    }
    return;
  }
  if (kind == Drag::Center) {
    // Erases the last band before DragCenter runs, while the start, offset and handle still match
    // the line on the picture.
    DrawCenterBand();
    engine_.DragCenter({drag_.start, drag_.offset}, TVuzuDO::DragApply::Commit);
    window_.RenderIfActive();
    return;
  }

  Restore(drag_.before);
  const TVuzuDO::DragEnd end{drag_.start, drag_.offset, drag_.corner, drag_.shift, drag_.control};
  switch (kind) {
    case Drag::Move:
      engine_.DragMove(end, TVuzuDO::DragApply::Commit);
      // A click without a move changes nothing.
      if (drag_.messages > 1 || drag_.offset != GPoint{})
        window_.RecalcAndRender();
      else
        DrawOverlay();
      break;
    case Drag::Scale:
      engine_.DragScale(end, TVuzuDO::DragApply::Commit);
      window_.RecalcAndRender();
      break;
    case Drag::Rotate:
      engine_.DragRotate(end, TVuzuDO::DragApply::Commit);
      window_.RecalcAndRender();
      break;
    case Drag::Point:
      // Recorded after Restore and before the point moves, so the undo record sees the line as it
      // was at the press.
      engine_.SetUndoRecord(4, engine_.SelectedGuide, engine_.SelectedPoint);
      engine_.MoveGuidePoint(drag_.position);
      window_.RecalcAndRender();
      break;
    default:
      break;
  }
}

// --- Freehand drawing ---

bool CanvasInteraction::BeginFreehand() {
  const int g = engine_.SelectedGuide;
  if (g < 0 || g >= GuideCount) {
    ShowError(texts::kSelectGuideFirst, texts::kErrorCaption);
    return false;
  }
  try {
    // The old line is kept because a stroke that ends with fewer than two points puts it back.
    drag_.oldLine = engine_.GuidePoints[g];
    drag_.stroke.reserve(kMaxFreehandPoints);
  } catch (const std::bad_alloc&) {
    throw Error(texts::kLessMemory);
  }
  return true;
}

void CanvasInteraction::FreehandTo(GPoint p) {
  if (drag_.stored >= kMaxFreehandPoints) return;
  gdi::Canvas canvas(picture_);
  canvas.SelectPen(gdi::StockPen(gdi::BLACK_PEN));
  // The first position has no predecessor, so the line starts and ends at the same place.
  const GPoint from = drag_.penPlaced ? drag_.pen : p;
  canvas.MoveTo(from.x, from.y);
  canvas.LineTo(p.x, p.y);
  drag_.pen = p;
  drag_.penPlaced = true;
  // A position closer than the spacing to the last kept one is replaced by the next.
  if (drag_.stroke.size() <= drag_.stored)
    drag_.stroke.push_back(p);
  else
    drag_.stroke[drag_.stored] = p;
  if (drag_.stored == 0 || PointDistance(drag_.stroke[drag_.stored], drag_.stroke[drag_.stored - 1]) >= kFreehandSpacing)
    ++drag_.stored;
  ShowPositionStatus(p);
  PictureChanged(Span(from, p));
}

bool CanvasInteraction::FinishFreehand() {
  const int g = engine_.SelectedGuide;
  // Two kept points are the minimum for a line. A provisional last point beyond the stored count
  // is left out.
  if (drag_.stored > 1) {
    std::vector<GPoint> line(drag_.stroke.begin(), drag_.stroke.begin() + static_cast<std::ptrdiff_t>(drag_.stored));
    // Side lines always run from top to bottom.
    const auto& top = engine_.GuidePoints[GuideTop];
    const auto& bottom = engine_.GuidePoints[GuideBottom];
    if (!top.empty() && !bottom.empty()) {
      const GPoint first = line.front();
      // The right line is compared with the back ends of top and bottom, the left line with their
      // front ends. A right line begun 5 from the bottom's end and 90 from the top's end is
      // reversed.
      const bool reverse =
          (g == GuideRight && PointDistance(first, bottom.back()) < PointDistance(first, top.back())) ||
          (g == GuideLeft && PointDistance(first, bottom.front()) < PointDistance(first, top.front()));
      if (reverse) std::reverse(line.begin(), line.end());
    }
    try {
      engine_.GuidePoints[g] = std::move(line);
    } catch (const std::bad_alloc&) {
      throw Error(texts::kLessMemoryGuide);
    }
    engine_.JoinGuides(g);
    return true;
  }
  ShowError(texts::kNotEnoughPoints, texts::kNotEnoughPointsCaption);
  engine_.GuidePoints[g] = std::move(drag_.oldLine);
  return false;
}

void CanvasInteraction::FinishBothLines(bool bottomDrawn) {
  if (bottomDrawn) {
    engine_.JoinGuides(GuideTop);
    engine_.JoinGuides(GuideBottom);
  }
  // Idle is set before the window is called, since the waiting state makes MouseMove and KeyDown
  // treat input differently.
  bothLines_ = BothLines::Idle;
  window_.RecalcAndRender();
  // Drawing is done: back to moving the new lines.
  window_.SelectDrawMode(0);
}

// --- Keys ---

void CanvasInteraction::KeyDown(CanvasKey key) {
  // In the wait for the bottom line a key has the effect of the right button: the shape is copied
  // and the mode ends.
  if (bothLines_ == BothLines::WaitForBottom) {
    engine_.CopyGuideShape(-1, false);
    FinishBothLines(false);
    return;
  }
  // A key event carries no position, so the last mouse place decides whether deleting or adding is
  // offered.
  if (key == CanvasKey::Control && !Dragging() && window_.DeformPageActive() && drawMode_ == 1 && engine_.GuidesShown)
    CtrlOverEditMode(lastMouse_);
}

void CanvasInteraction::KeyUp(CanvasKey key) {
  if (key == CanvasKey::Control && !Dragging() && window_.DeformPageActive() && drawMode_ == 1) SetCursorMode(4);
}

// Returns true when the arrow was consumed, even if no point or line was selected to move. False
// leaves the key to the caller.
bool CanvasInteraction::ArrowKey(CanvasKey key) {
  if (!window_.DeformPageActive() || Dragging()) return false;
  GPoint d;
  switch (key) {
    case CanvasKey::Left: d = {-1, 0}; break;
    case CanvasKey::Up: d = {0, -1}; break;
    case CanvasKey::Right: d = {1, 0}; break;
    case CanvasKey::Down: d = {0, 1}; break;
    default: return false;
  }
  bool moved = false;
  if (drawMode_ == 1) {
    const int g = engine_.SelectedPointGuide;
    if (g >= 0 && g < GuideCount && engine_.SelectedPoint >= 0 &&
        engine_.SelectedPoint < static_cast<std::int32_t>(engine_.GuidePoints[g].size())) {
      engine_.SelectedGuide = static_cast<std::int16_t>(g);
      GPoint& p = engine_.GuidePoints[g][engine_.SelectedPoint];
      p = guides::Add(p, d);
      moved = true;
    }
  } else if (drawMode_ == 3) {
    const int g = engine_.SelectedGuide;
    if (g >= 0 && g < GuideCount) {
      for (GPoint& p : engine_.GuidePoints[g]) p = guides::Add(p, d);
      moved = true;
    }
  } else {
    // Moving all lines by the same step keeps their ends together, so this branch skips
    // JoinGuides.
    for (auto& line : engine_.GuidePoints)
      for (GPoint& p : line) p = guides::Add(p, d);
    window_.RecalcAndRender();
    return true;
  }
  if (moved) {
    // One point or one line moved alone can part from its neighbours, so the lines are joined
    // again before rendering.
    engine_.JoinGuides(GuideTop);
    engine_.JoinGuides(GuideBottom);
    window_.RecalcAndRender();
  }
  return true;
}

// --- The deform popup menu ---

DeformMenuState CanvasInteraction::DeformMenu() const {
  DeformMenuState s;
  s.visible.fill(true);
  s.enabled.fill(true);
  const bool edit = drawMode_ == 1;
  for (int e : {DeformAddPoint, DeformDeletePoint, DeformDecreasePoints, DeformSeparator1}) s.visible[e] = edit;
  const int g = engine_.SelectedPointGuide;
  // Same rule as in CtrlOverEditMode: the first and last points of a line cannot be deleted.
  s.enabled[DeformDeletePoint] = g >= 0 && g < GuideCount && engine_.SelectedPoint > 0 &&
                                 engine_.SelectedPoint + 1 < static_cast<std::int32_t>(engine_.GuidePoints[g].size());
  s.checked[DeformMoveLine] = drawMode_ == 0;
  s.checked[DeformEditLine] = drawMode_ == 1;
  s.checked[DeformRedrawLine] = drawMode_ == 3;
  return s;
}

void CanvasInteraction::DeformMenuCommand(int entry) {
  switch (entry) {
    case DeformAddPoint:
      engine_.AddGuidePoint(menuPosition_);
      window_.RecalcAndRender();
      break;
    case DeformDeletePoint:
      if (engine_.DeleteGuidePoint()) window_.RecalcAndRender();
      break;
    case DeformDecreasePoints:
      engine_.DecreaseGuidePoints();
      window_.RecalcAndRender();
      break;
    case DeformParallel:
    case DeformReflected:
      // Both entries copy the selected line's shape and differ just in the flag for reflection.
      engine_.CopyGuideShape(engine_.SelectedGuide, entry == DeformReflected);
      window_.RecalcAndRender();
      break;
    case DeformStraighten:
      engine_.StraightenGuide();
      window_.RecalcAndRender();
      break;
    case DeformMoveLine:
      window_.SelectDrawMode(0);
      break;
    case DeformEditLine:
      window_.SelectDrawMode(1);
      break;
    case DeformRedrawLine:
      window_.SelectDrawMode(3);
      break;
    default:
      break;
  }
}

}  // namespace lwhirl
