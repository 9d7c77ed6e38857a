/*
 * Feeds CanvasInteraction with made-up mouse and key input and checks what becomes of the engine's
 * guide lines, handles, undo record and picture pixels. The three parts form a ring: the
 * interaction calls the window, the window renders through the engine into the shared bitmap, then
 * calls the interaction back to draw the overlay. gtest builds a new fixture for each test, but
 * the cases looped over inside one test share it, so they put lines and guides back themselves.
 * The hit tests and the overlay drawing run on a bare engine without a window.
 */
#include "engine/canvas_interaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gdi/canvas.h"
#include "guide_fixtures.h"
#include "tools/host.h"

using namespace lwhirl;
using Line = std::vector<GPoint>;

namespace {

// The window around the picture as the main window behaves: renders through the engine and
// draws the overlay after them; everything it is told is kept for the checks.
class RecordingWindow : public CanvasWindow {
 public:
  RecordingWindow(TVuzuDO& engine, gdi::Bitmap& picture) : engine_(engine), picture_(picture) {}
  // Null until the fixture's constructor body fills it, because the interaction itself needs a
  // finished window first. Both render calls dereference it without a check, so neither may run
  // earlier.
  CanvasInteraction* ui = nullptr;
  std::string panel[2], single;
  // The two counters tell a recomputed path (recalcs) from a mere repaint (renders), so a test can
  // pin down which of them an action causes.
  int cursor = -2, recalcs = 0, renders = 0;
  std::vector<GPoint> menus;
  std::vector<int> modes;
  bool deformPage = true, bevelPage = false, draft = false;

  void SetStatusPanel(int p, const std::string& text) override { panel[p] = text; }
  std::string StatusPanel(int p) const override { return panel[p]; }
  void SetStatusSingleText(const std::string& text) override { single = text; }
  void SetImageCursor(int mode) override { cursor = mode; }
  void PictureChanged(gdi::Rect) override {}
  // The overlay goes into the same bitmap as the effect, so it has to follow the engine's call;
  // drawn first, it would be painted over.
  void RecalcAndRender() override {
    ++recalcs;
    gdi::Canvas canvas(picture_);
    engine_.RecalcAndRender(canvas, draft);
    ui->DrawOverlay();
  }
  void RenderIfActive() override {
    ++renders;
    gdi::Canvas canvas(picture_);
    engine_.Render(canvas, draft);
    ui->DrawOverlay();
  }
  void OpenDeformMenu(GPoint at) override { menus.push_back(at); }
  // Passes the mode straight back to the interaction. When the interaction itself asks for a mode,
  // as a menu command does, EnterDrawMode therefore runs while the asking handler is still on the
  // stack.
  void SelectDrawMode(int mode) override {
    modes.push_back(mode);
    ui->EnterDrawMode(mode);
  }
  bool DeformPageActive() const override { return deformPage; }
  bool BevelPageActive() const override { return bevelPage; }
  bool DraftQuality() const override { return draft; }
  void ReportDisplayError(const std::string&) override {}
  void ResetImageLayout() override {}

 private:
  TVuzuDO& engine_;
  gdi::Bitmap& picture_;
};

// Answers at once with Ok, so a refusal never waits for a user, and keeps the texts in order. The
// list is not cleared between messages, so the counts in a test add up.
class MessageRecorder : public Host {
 public:
  std::vector<std::string> texts;
  MessageResult ShowMessage(const std::string& text, const std::string&, MessageIcon, MessageButtons) override {
    texts.push_back(text);
    return MessageResult::Ok;
  }
};

// Screen y grows downwards, so the difference is negated to make counter-clockwise angles
// positive: from (0, 0) to (10, -10) the result is atan2(10, 10), or 45 degrees.
double ScreenDegrees(GPoint a, GPoint b) {
  return std::atan2(-(static_cast<double>(b.y) - a.y), static_cast<double>(b.x) - a.x) * 180 / std::numbers::pi;
}

// The default effect on a 400 x 200 picture: lines round (12, 40)-(388, 160), the centre
// handle at (200, 100), the rotation handle at (200, 25).
class CanvasInteractionTest : public ::testing::Test {
 protected:
  // The first render goes directly to the engine, not through the window, so the picture is filled
  // while recalcs and renders still stand at 0 when a test begins.
  CanvasInteractionTest() : engine({0, 0, 400, 200}), picture(400, 200), window(engine, picture) {
    window.ui = &ui;
    SetHost(&host);
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
  }
  // The host is a member of this fixture, so it is unregistered before it is destroyed; otherwise
  // a pointer to a dead object could stay behind for the next test.
  ~CanvasInteractionTest() override { SetHost(nullptr); }

  MouseInput At(int x, int y, MouseButton button = MouseButton::Left, bool shift = false, bool control = false) {
    return {{x, y}, button, shift, control};
  }
  // Hover at the start, press, move in steps, release at the end.
  void Drag(GPoint from, GPoint to, bool shift = false, bool control = false, int steps = 4) {
    // The hover sets the cursor mode and selects the line under the pointer, as a real mouse would
    // on its way to the press.
    ui.MouseMove(At(from.x, from.y, MouseButton::Left, shift, control));
    ui.MouseDown(At(from.x, from.y, MouseButton::Left, shift, control));
    // Multiplying before dividing makes the last step land exactly on the target. From (100, 100)
    // to (107, 97) in 4 steps, x runs 101, 103, 105, 107 and y runs 100, 99, 98, 97, as the
    // division truncates towards zero.
    for (int i = 1; i <= steps; ++i)
      ui.MouseMove(At(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, MouseButton::Left,
                      shift, control));
    ui.MouseUp(At(to.x, to.y, MouseButton::Left, shift, control));
  }
  // Press and release share one pixel inside the text, so the click brings up the guides without
  // dragging anything.
  void ShowGuides() {
    ui.MouseDown(At(100, 100));
    ui.MouseUp(At(100, 100));
  }
  // Enters the mode directly on the interaction, so window.modes stays empty until something goes
  // through SelectDrawMode.
  void EnterEditMode() {
    ShowGuides();
    ui.EnterDrawMode(1);
  }
  // A failed ASSERT leaves just this helper, which keeps the loop from reading past the shorter
  // list; the calling test goes on. The tolerance is in pixels and applies to x and y separately.
  static void ExpectNear(const std::vector<GPoint>& a, const std::vector<GPoint>& b, int tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i].x, b[i].x, tolerance) << "point " << i;
      EXPECT_NEAR(a[i].y, b[i].y, tolerance) << "point " << i;
    }
  }

  // The order of these members matters: the window holds references to the engine and the picture,
  // and the interaction is built from all three, so they must be constructed first and destroyed
  // last.
  TVuzuDO engine;
  gdi::Bitmap picture;
  RecordingWindow window;
  CanvasInteraction ui{engine, picture, window};
  MessageRecorder host;
};

}  // namespace

TEST_F(CanvasInteractionTest, AClickOnTheTextShowsTheGuidesAndChangesNothingElse) {
  const auto before = AllGuidePoints(engine);
  // A copy of the picture without overlay. It must differ once the guides are shown and match
  // again after they are hidden, which proves that the hiding render leaves no trace of them.
  const gdi::Bitmap rendered = picture;
  ShowGuides();
  EXPECT_TRUE(engine.GuidesShown);
  EXPECT_EQ(engine.SelectedGuide, -1);
  EXPECT_EQ(AllGuidePoints(engine), before);
  EXPECT_EQ(window.recalcs, 0);
  EXPECT_EQ(engine.UndoKind, 0);
  EXPECT_FALSE(picture == rendered);  // the overlay is drawn into the picture
  // A click outside the text hides them again and renders without them.
  ui.MouseDown(At(395, 5));
  EXPECT_FALSE(engine.GuidesShown);
  EXPECT_EQ(window.renders, 1);
  EXPECT_TRUE(picture == rendered);
}

// The positions lie a pixel or more off their targets, so the reach of the hit test is covered
// too: (14, 42) still finds the corner at (12, 40). Diagonally opposite corners share a cursor, 11
// for top left and bottom right, 12 for the other two.
TEST_F(CanvasInteractionTest, HoverGivesEachRoleItsCursorAndStatus) {
  ShowGuides();
  struct Case {
    GPoint at;
    int cursor;
    const char* status;
  } cases[] = {
      {{100, 100}, 1, "Normal Move Guide"}, {{100, 41}, 2, "Normal Move All"}, {{14, 42}, 11, nullptr},
      {{386, 42}, 12, nullptr},            {{386, 158}, 11, nullptr},         {{14, 158}, 12, nullptr},
      {{203, 101}, 10, nullptr},           {{198, 27}, 9, nullptr},           {{395, 5}, -2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    // Text and mode are reset before each position; otherwise a case could pass on what the
    // previous one left behind.
    window.panel[1].clear();
    ui.SetCursorMode(0);
    ui.MouseMove(At(c.at.x, c.at.y));
    EXPECT_EQ(ui.CursorMode(), c.cursor);
    EXPECT_EQ(window.cursor, c.cursor);
    // A null status means the text is not checked for this position. It must not reach the
    // comparison, since comparing a string with a null pointer is undefined.
    if (c.status) {
      EXPECT_EQ(window.panel[1], c.status);
    }
  }
  ui.MouseMove(At(100, 41));
  EXPECT_EQ(engine.SelectedGuide, GuideTop);
  EXPECT_EQ(window.panel[0], "100, 41");
}

TEST(HitTestHandle, NearestWithinTenPixelsLowerNumberOnTies) {
  TVuzuDO e({0, 0, 400, 200});
  // With a width of 20, the point (20, 10) is exactly 10 pixels from corner 0 at (10, 10) and
  // corner 1 at (30, 10). Ten still counts as a hit, and the tie goes to the lower number. Corners
  // are 0 to 3, the centre handle 4 and the rotation handle 5.
  SetGuideRect(e, 10, 10, 30, 200);
  e.CenterHandle = {300, 100};
  e.RotateHandle = {300, 80};
  EXPECT_EQ(e.HitTestHandle({20, 10}), 0);   // as near to 0 as to 1
  EXPECT_EQ(e.HitTestHandle({30, 20}), 1);
  EXPECT_EQ(e.HitTestHandle({300, 90}), 4);  // between the centre and the rotation handle
  EXPECT_EQ(e.HitTestHandle({300, 69}), -1);  // 11 pixels from the rotation handle
  EXPECT_EQ(e.HitTestHandle({300, 70}), 5);
  e.WmfMode = 1;  // a metafile has neither centre nor rotation handle
  EXPECT_EQ(e.HitTestHandle({300, 80}), -1);
}

TEST(HitTestPoint, SelectedLineFirstAndTheNearestOfARun) {
  TVuzuDO e({0, 0, 400, 200});
  SetGuideRect(e, 10, 10, 300, 190);
  // The inner points stand 4 pixels apart, so several are close to one click. (105, 14) is about
  // 2.2 pixels from (104, 12), 3.6 from (108, 12) and 5.4 from (100, 12), so index 2 must win over
  // the earlier index 1.
  e.GuidePoints[GuideTop] = {{10, 10}, {100, 12}, {104, 12}, {108, 12}, {300, 10}};
  e.SelectedGuide = GuideTop;
  ASSERT_TRUE(e.HitTestPoint({105, 14}));
  EXPECT_EQ(e.SelectedPointGuide, GuideTop);
  EXPECT_EQ(e.SelectedPoint, 2);
  // The shared corner is found on the selected line before the others.
  e.SelectedGuide = GuideLeft;
  ASSERT_TRUE(e.HitTestPoint({11, 11}));
  EXPECT_EQ(e.SelectedPointGuide, GuideLeft);
  EXPECT_EQ(e.SelectedPoint, 0);
  // A miss also resets SelectedPoint to -1, so a point found by an earlier call does not linger.
  EXPECT_FALSE(e.HitTestPoint({200, 100}));
  EXPECT_EQ(e.SelectedPoint, -1);
}

// Shift keeps the axis with the larger movement: (7, -3) becomes (7, 0), while the tie (3, 3)
// keeps y and becomes (0, 3). Grabbing inside the text moves all four lines, grabbing at (100, 41)
// moves the top line.
TEST_F(CanvasInteractionTest, MovesAndTheirUndo) {
  struct Case {
    const char* name;
    GPoint from, to;
    bool shift;
    GPoint moved;  // of every line (from the text) or of the grabbed top line
    bool topOnly;
  } cases[] = {
      {"all lines", {100, 100}, {130, 110}, false, {30, 10}, false},
      {"one axis, the larger", {100, 100}, {107, 97}, true, {7, 0}, false},
      {"one axis, y on ties", {100, 100}, {103, 103}, true, {0, 3}, false},
      {"the top line", {100, 41}, {100, 21}, false, {0, -20}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gdi::Canvas canvas(picture);
    SetGuideRect(engine, 12, 40, 388, 160);
    engine.RecalcAndRender(canvas, false);
    ShowGuides();
    const TVuzuDO& e = engine;
    const Line top = e.GuidePoints[GuideTop], bottom = e.GuidePoints[GuideBottom];
    const int recalcs = window.recalcs;
    Drag(c.from, c.to, c.shift);
    // The drag contains four moves but causes a single recalculation, because the lines change at
    // the release and the moves before it are previews.
    EXPECT_EQ(window.recalcs, recalcs + 1);
    Line movedTop;
    for (GPoint p : top) movedTop.push_back({p.x + c.moved.x, p.y + c.moved.y});
    EXPECT_EQ(e.GuidePoints[GuideTop], movedTop);
    if (c.topOnly) {
      EXPECT_EQ(e.GuidePoints[GuideBottom], bottom);
      EXPECT_EQ(e.GuidePoints[GuideLeft].front(), movedTop.front());  // the neighbours follow
    }
    // UndoKind says what Undo would take back. In these tests it is 1 after a redrawn line, 2
    // after a move, 3 after scaling, 4 after dragging a point, 5 for the centre handle, 6 for a
    // rotation, 7 for an added and 8 for a deleted point; 0 means nothing is recorded.
    EXPECT_EQ(e.UndoKind, 2);
    EXPECT_TRUE(engine.Undo());
    EXPECT_EQ(e.GuidePoints[GuideTop], top);
    EXPECT_EQ(e.GuidePoints[GuideBottom], bottom);
    // Hides the guides so that the click in the next ShowGuides starts from the same state as in
    // the first case.
    ui.HideGuides(true);
  }
}

TEST_F(CanvasInteractionTest, EachCornerScalesAboutTheOppositeOne) {
  // Corners count clockwise from the top left, so (corner + 2) % 4 is the opposite one: 0 pairs
  // with 2 and 1 with 3.
  const GPoint corners[4] = {{12, 40}, {388, 40}, {388, 160}, {12, 160}};
  const GPoint outward[4] = {{-6, -3}, {6, -3}, {6, 3}, {-6, 3}};
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    gdi::Canvas canvas(picture);
    SetGuideRect(engine, 12, 40, 388, 160);
    engine.RecalcAndRender(canvas, false);
    ui.HideGuides(true);
    ShowGuides();
    const auto before = AllGuidePoints(engine);
    const GPoint fixed = corners[(corner + 2) % 4];
    const GPoint grab = corners[corner];
    Drag(grab, {grab.x + outward[corner].x, grab.y + outward[corner].y});
    EXPECT_EQ(engine.GuideCorner((corner + 2) % 4), fixed);
    const GPoint moved = engine.GuideCorner(corner);
    // The rectangle starts 376 wide (388 - 12) and 120 high (160 - 40). Each drag points outwards,
    // so both extents must grow whichever corner is pulled.
    EXPECT_GT(std::abs(moved.x - fixed.x), 376);
    EXPECT_GT(std::abs(moved.y - fixed.y), 120);
    EXPECT_EQ(engine.UndoKind, 3);
    EXPECT_TRUE(engine.Undo());
    // Points are whole pixels, so scaling rounds them; the undo may be off by one per coordinate,
    // whereas undoing a move must be exact.
    ExpectNear(AllGuidePoints(engine), before, 1);
  }
}

TEST_F(CanvasInteractionTest, CentreHandleMovesAndUndoes) {
  ShowGuides();
  const GPoint centre = engine.CenterHandle;
  const auto lines = AllGuidePoints(engine);
  const int renders = window.renders;
  Drag(centre, {centre.x + 40, centre.y + 20});
  EXPECT_EQ(engine.CenterHandle, (GPoint{centre.x + 40, centre.y + 20}));
  EXPECT_EQ(AllGuidePoints(engine), lines);
  EXPECT_EQ(window.renders, renders + 1);  // no new path, only a render
  EXPECT_EQ(engine.UndoKind, 5);
  EXPECT_TRUE(engine.Undo());
  EXPECT_EQ(engine.CenterHandle, centre);
}

TEST_F(CanvasInteractionTest, RotationSnapsWithShiftAndUndoesExactly) {
  struct Case {
    const char* name;
    bool shift, control;
    double topAngle;  // of the top line afterwards, counter-clockwise
  } cases[] = {
      {"free", false, false, 20.0},
      {"snapped to 22.5 degrees", true, false, 22.5},
      {"lines kept", false, true, 0.0},
  };
  // The handle turned by 20 degrees about the centre (200, 100) at a radius of 75.
  const GPoint to{200 - static_cast<int>(std::lround(75 * std::sin(20 * std::numbers::pi / 180))),
                  100 - static_cast<int>(std::lround(75 * std::cos(20 * std::numbers::pi / 180)))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gdi::Canvas canvas(picture);
    SetGuideRect(engine, 12, 40, 388, 160);
    // Lines and handles are put back for each case, so each rotation starts level and turns about
    // (200, 100) at a radius of 75.
    engine.CenterHandle = {200, 100};
    engine.RotateHandle = {200, 25};
    engine.RecalcAndRender(canvas, false);
    ui.HideGuides(true);
    ShowGuides();
    const auto before = AllGuidePoints(engine);
    Drag({200, 25}, to, c.shift, c.control);
    const Line& top = engine.GuidePoints[GuideTop];
    // Rounding puts the target at (174, 30), which is atan(26 / 70), about 20.4 degrees, rather
    // than 20; the tolerance of 0.5 absorbs that.
    EXPECT_NEAR(ScreenDegrees(top.front(), top.back()), c.topAngle, 0.5);
    // The handle stays where it was released in all three cases, even when the lines snap to 22.5
    // degrees or do not turn at all.
    EXPECT_EQ(engine.RotateHandle, to);
    EXPECT_EQ(engine.UndoKind, 6);
    EXPECT_TRUE(engine.Undo());
    ExpectNear(AllGuidePoints(engine), before, 1);
    EXPECT_EQ(engine.RotateHandle, (GPoint{200, 25}));
  }
}

TEST_F(CanvasInteractionTest, EditModeAddsDragsAndDeletesPoints) {
  EnterEditMode();
  const Line top = engine.GuidePoints[GuideTop];

  // Ctrl over the line offers adding; Ctrl over its first point does not offer deleting.
  ui.MouseMove(At(14, 41));
  // A key press carries no position, so the interaction has to go by the last mouse move, at (14,
  // 41), to change the cursor.
  ui.KeyDown(CanvasKey::Control);
  EXPECT_EQ(ui.CursorMode(), 7);
  EXPECT_EQ(window.panel[1], "AddPoint");
  ui.MouseMove(At(200, 41, MouseButton::Left, false, true));
  EXPECT_EQ(ui.CursorMode(), 7);
  ui.MouseDown(At(200, 41, MouseButton::Left, false, true));
  ui.MouseUp(At(200, 41, MouseButton::Left, false, true));
  // The new point takes the pointer's own position, y 41, although the line runs at y 40, and is
  // inserted between the two ends.
  ASSERT_EQ(engine.GuidePoints[GuideTop], (Line{top[0], {200, 41}, top[1]}));
  EXPECT_EQ(engine.UndoKind, 7);
  ui.KeyUp(CanvasKey::Control);
  EXPECT_EQ(ui.CursorMode(), 4);

  // The new point is dragged; its undo puts it back.
  ui.MouseMove(At(201, 42));
  EXPECT_EQ(ui.CursorMode(), 5);
  EXPECT_EQ(window.panel[1], "MovePoint");
  // The first move onto the point announces the action; repeating it shows the point's number and
  // place as shares of the picture: 201 of 400 rounds to 50%, 42 of 200 is 21%.
  ui.MouseMove(At(201, 42));
  EXPECT_EQ(window.panel[1], "Point 1, 50%, 21%");
  Drag({201, 42}, {220, 10});
  // The point jumps to the release position. The grab was one pixel off in x and y, and that
  // offset is not carried along.
  EXPECT_EQ(engine.GuidePoints[GuideTop][1], (GPoint{220, 10}));
  EXPECT_EQ(engine.UndoKind, 4);
  EXPECT_TRUE(engine.Undo());
  EXPECT_EQ(engine.GuidePoints[GuideTop][1], (GPoint{200, 41}));

  // Ctrl over it offers deleting; the undo adds it back.
  ui.MouseMove(At(201, 42, MouseButton::Left, false, true));
  EXPECT_EQ(ui.CursorMode(), 6);
  EXPECT_EQ(window.panel[1], "DeletePoint");
  ui.MouseDown(At(201, 42, MouseButton::Left, false, true));
  ui.MouseUp(At(201, 42, MouseButton::Left, false, true));
  EXPECT_EQ(engine.GuidePoints[GuideTop], top);
  EXPECT_EQ(engine.UndoKind, 8);
  EXPECT_TRUE(engine.Undo());
  EXPECT_EQ(engine.GuidePoints[GuideTop], (Line{top[0], {200, 41}, top[1]}));
}

TEST_F(CanvasInteractionTest, FreehandRedrawKeepsPointsTenPixelsApartAndUndoes) {
  ShowGuides();
  ui.EnterDrawMode(3);
  EXPECT_EQ(ui.CursorMode(), 3);
  ui.MouseMove(At(100, 42));  // highlights and selects the top line
  ASSERT_EQ(engine.SelectedGuide, GuideTop);
  const Line top = engine.GuidePoints[GuideTop];

  ui.MouseDown(At(20, 30));
  // Samples come 4 pixels apart, so most must be dropped: on a level stretch the third one, 12
  // pixels on, is the first far enough away. Over 360 pixels that leaves about 30 points, hence
  // the check for more than 20.
  for (int x = 20; x <= 380; x += 4) ui.MouseMove(At(x, 30 + (x % 40 == 0 ? 5 : 0)));
  ui.MouseUp(At(380, 30));
  // A reference to the live line, unlike the copy in top, so after the undo it no longer shows the
  // drawn stroke.
  const Line& drawn = engine.GuidePoints[GuideTop];
  ASSERT_GT(drawn.size(), 20u);
  for (std::size_t i = 1; i < drawn.size(); ++i)
    EXPECT_GE(std::hypot(drawn[i].x - drawn[i - 1].x, drawn[i].y - drawn[i - 1].y), 10.0) << i;
  EXPECT_EQ(drawn.front(), (GPoint{20, 30}));
  EXPECT_EQ(engine.GuidePoints[GuideLeft].front(), drawn.front());
  EXPECT_EQ(engine.GuidePoints[GuideRight].front(), drawn.back());
  EXPECT_EQ(engine.UndoKind, 1);
  EXPECT_TRUE(engine.Undo());
  EXPECT_EQ(engine.GuidePoints[GuideTop], top);
}

TEST_F(CanvasInteractionTest, FreehandRefusals) {
  ShowGuides();
  ui.EnterDrawMode(3);
  // Clears the selection by hand, since the first refusal depends on there being no selected line.
  engine.SelectedGuide = -1;
  ui.MouseDown(At(20, 30));
  ui.MouseUp(At(60, 30));
  ASSERT_EQ(host.texts.size(), 1u);
  EXPECT_EQ(host.texts[0], "Select first a guide line which you want to change, please.");

  // A stroke that never leaves a 10-pixel circle keeps one point and is refused.
  engine.SelectedGuide = GuideTop;
  const Line top = engine.GuidePoints[GuideTop];
  ui.MouseDown(At(50, 30));
  for (int d = 0; d < 9; ++d) ui.MouseMove(At(50 + d, 30));
  ui.MouseUp(At(58, 30));
  ASSERT_EQ(host.texts.size(), 2u);
  EXPECT_EQ(host.texts[1], "You need at least two points for a guide line.\rDraw with depressed button a line, please.");
  EXPECT_EQ(engine.GuidePoints[GuideTop], top);
}

TEST_F(CanvasInteractionTest, ASideLineDrawnUpwardsRunsDownwards) {
  ShowGuides();
  ui.EnterDrawMode(3);
  ui.MouseMove(At(389, 100));
  ASSERT_EQ(engine.SelectedGuide, GuideRight);
  ui.MouseDown(At(380, 170));
  for (int y = 170; y >= 30; y -= 5) ui.MouseMove(At(380 + (y % 20 == 0 ? 4 : 0), y));
  ui.MouseUp(At(380, 30));
  const Line& right = engine.GuidePoints[GuideRight];
  // The stroke ran from y 170 up to 30, so in drawing order these y values would fall. The points
  // next to the ends are compared because the ends themselves are tied to the neighbouring lines.
  EXPECT_LT(right[1].y, right[right.size() - 2].y);
  EXPECT_EQ(right.front(), engine.GuidePoints[GuideTop].back());
}

TEST_F(CanvasInteractionTest, DrawingBothLines) {
  // The top line, then a key: the bottom line is the top line's copy a third lower.
  ShowGuides();
  window.SelectDrawMode(2);
  EXPECT_EQ(window.single, "Draw the top guideline!");
  ui.MouseDown(At(20, 60));
  // The stroke sags in the middle: y is 60 at x 200 and 28 at both ends, since 180 * 180 / 1000 is
  // 32 in whole numbers.
  for (int x = 20; x <= 380; x += 5) ui.MouseMove(At(x, 60 - (x - 200) * (x - 200) / 1000));
  ui.MouseUp(At(380, 60));
  EXPECT_EQ(window.single, "Draw the bottom guide line!");
  EXPECT_EQ(engine.GuidePoints[GuideRight].size(), 2u);
  const Line top = engine.GuidePoints[GuideTop];
  // A key in place of the second stroke ends the wait. The offset 200 / 3 is 66 in integer
  // division, so a top point at y 60 gets a bottom partner at y 126.
  ui.KeyDown(CanvasKey::Other);
  ASSERT_EQ(engine.GuidePoints[GuideBottom].size(), top.size());
  for (std::size_t i = 0; i < top.size(); ++i)
    EXPECT_EQ(engine.GuidePoints[GuideBottom][i], (GPoint{top[i].x, top[i].y + 200 / 3}));
  EXPECT_EQ(window.modes.back(), 0);  // back to moving

  // The top line, then the bottom line drawn as well.
  window.SelectDrawMode(2);
  ui.MouseDown(At(20, 30));
  for (int x = 20; x <= 380; x += 5) ui.MouseMove(At(x, 30));
  ui.MouseUp(At(380, 30));
  ui.MouseMove(At(100, 100));  // swallowed while waiting
  ui.MouseDown(At(20, 170));
  for (int x = 20; x <= 380; x += 5) ui.MouseMove(At(x, 170));
  ui.MouseUp(At(380, 170));
  EXPECT_EQ(engine.GuidePoints[GuideBottom].front(), (GPoint{20, 170}));
  // Drawing both lines replaces the sides by straight two-point lines joining the new ends.
  EXPECT_EQ(engine.GuidePoints[GuideLeft], (Line{{20, 30}, {20, 170}}));
  EXPECT_EQ(engine.GuidePoints[GuideRight].back(), engine.GuidePoints[GuideBottom].back());
}

TEST_F(CanvasInteractionTest, DragsPreviewTheBentText) {
  ShowGuides();
  ui.MouseMove(At(100, 100));
  ui.MouseDown(At(100, 100));
  const gdi::Bitmap before = picture;
  ui.MouseMove(At(150, 100));
  EXPECT_FALSE(picture == before);
  EXPECT_FALSE(ui.LastPreviewOutline());
  // Nothing is committed before the release.
  EXPECT_EQ(engine.GuidePoints[GuideTop].front(), (GPoint{12, 40}));
  EXPECT_EQ(engine.UndoKind, 0);
  // The limit is lowered in the middle of the drag, so the kind of preview must be chosen anew on
  // each move.
  ui.LivePreviewLimit = 1000;  // a large picture previews the outline
  ui.MouseMove(At(160, 100));
  EXPECT_TRUE(ui.LastPreviewOutline());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const gdi::ColorRef c = picture.GetPixel(x, y);
      ASSERT_TRUE(c == gdi::Rgb(0, 0, 0) || c == gdi::Rgb(255, 255, 255) || c == gdi::Rgb(192, 192, 192)) << x << ", " << y;
    }
  ui.MouseUp(At(160, 100));
  // The shift is measured from the press, not added up over the previews: 160 - 100 is 60, and 12
  // + 60 gives 72.
  EXPECT_EQ(engine.GuidePoints[GuideTop].front(), (GPoint{72, 40}));
}

TEST_F(CanvasInteractionTest, DeformMenuFollowsTheModeAndRunsItsCommands) {
  EnterEditMode();
  ui.MouseDown(At(200, 159, MouseButton::Right));
  ASSERT_EQ(window.menus.size(), 1u);
  EXPECT_EQ(engine.SelectedGuide, GuideBottom);
  // The state is fetched again after the mode changes below, because this copy does not follow it.
  DeformMenuState menu = ui.DeformMenu();
  EXPECT_TRUE(menu.visible[DeformAddPoint]);
  EXPECT_FALSE(menu.enabled[DeformDeletePoint]);  // no inner point under the click
  EXPECT_TRUE(menu.checked[DeformEditLine]);
  ui.DeformMenuCommand(DeformAddPoint);
  EXPECT_EQ(engine.GuidePoints[GuideBottom].size(), 3u);
  ui.DeformMenuCommand(DeformReflected);
  // Just before the command the bottom line had one point more than the top line; afterwards the
  // counts must agree.
  EXPECT_EQ(engine.GuidePoints[GuideBottom].size(), engine.GuidePoints[GuideTop].size());
  ui.DeformMenuCommand(DeformMoveLine);
  EXPECT_EQ(window.modes.back(), 0);
  menu = ui.DeformMenu();
  EXPECT_FALSE(menu.visible[DeformAddPoint]);
  EXPECT_TRUE(menu.checked[DeformMoveLine]);
}

TEST(GuideOverlay, HandlesInMoveModeHighlightInRedrawMode) {
  TVuzuDO e({0, 0, 200, 100});
  SetGuideRect(e, 20, 20, 180, 80);
  e.CenterHandle = {100, 50};
  e.RotateHandle = {100, 12};
  e.ComputeGuideMiddles();
  gdi::Bitmap picture(200, 100);
  gdi::Canvas canvas(picture);
  ASSERT_TRUE(e.DrawGuideOverlay(canvas, 0, -1));
  EXPECT_TRUE(e.GuidesShown);
  EXPECT_EQ(picture.GetPixel(20, 40), gdi::Rgb(0, 0, 0));  // the dotted left line
  EXPECT_EQ(picture.GetPixel(20, 41), gdi::Rgb(255, 255, 255));
  EXPECT_EQ(picture.GetPixel(99, 48), gdi::Rgb(255, 255, 255));  // the centre square's white rim
  EXPECT_EQ(picture.GetPixel(100, 50), gdi::Rgb(0, 0, 0));       // filled with the inverse of white

  ASSERT_TRUE(e.DrawGuideOverlay(canvas, 3, 1000 + GuideBottom));
  // The return value tells whether anything was drawn, so repeating the same mode and highlight
  // yields false.
  EXPECT_FALSE(e.DrawGuideOverlay(canvas, 3, 1000 + GuideBottom));  // the same highlight again
  bool red = false, yellow = false;
  // Scans the bottom line between its corners and asks for both colours somewhere along it, so the
  // result does not depend on where each dash falls.
  for (int x = 21; x < 180; ++x) {
    red = red || picture.GetPixel(x, 80) == gdi::Rgb(255, 0, 0);
    yellow = yellow || picture.GetPixel(x, 80) == gdi::Rgb(255, 255, 0);
  }
  EXPECT_TRUE(red && yellow);
}
