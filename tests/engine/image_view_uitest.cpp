// The image view offscreen: mouse sequences on the widget reach the guide lines, the view
// shows what the engine drew, and every edit undoes.
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "canvas_harness.h"

using namespace lwhirl;
using Line = std::vector<GPoint>;

namespace {

// Delivers one mouse event directly to the widget, without the event queue, so its effect is
// complete on return. For a press or release, button is the one that changed and held is the state
// afterwards; a move has no changed button.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers modifiers) {
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, modifiers);
  QApplication::sendEvent(w, &event);
}

// Hover, press, move in steps and release, as a hand on the mouse does.
void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 5) {
  // The view decides from the hover position what the press will take hold of, so the move without
  // a button comes first.
  Send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, modifiers);
  Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
  for (int i = 1; i <= steps; ++i)
    Send(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton, modifiers);
  Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

// Zero steps means that no move is sent between press and release, and the division by steps is
// not reached.
void Click(QWidget* w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Drag(w, at, at, modifiers, 0); }

double Degrees(GPoint a, GPoint b) {
  return std::atan2(-(static_cast<double>(b.y) - a.y), static_cast<double>(b.x) - a.x) * 180 / std::numbers::pi;
}

// Compares each coordinate on its own and demands equal point counts, so an added or lost point is
// not excused by the tolerance.
bool Near(const Line& a, const Line& b, int tolerance) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i].x - b[i].x) > tolerance || std::abs(a[i].y - b[i].y) > tolerance) return false;
  return true;
}

Line All(const TVuzuDO& e) {
  Line all;
  for (const auto& line : e.GuidePoints) all.insert(all.end(), line.begin(), line.end());
  return all;
}

}  // namespace

// Qt Test runs the private slots as tests. The one ending in _data fills the table from which
// DragsOnTheView is run once per row.
class ImageViewTest : public QObject {
  Q_OBJECT
 private slots:
  void DragsOnTheView_data();
  void DragsOnTheView();
  void EditPointsWithCtrl();
  void ViewShowsTheEnginesPicture();
};

using Check = std::function<void(const TVuzuDO&)>;
// Lets a Check travel through the test table, which stores its values as QVariant.
Q_DECLARE_METATYPE(Check)

void ImageViewTest::DragsOnTheView_data() {
  // The values of each row below are streamed in the order of these columns, and DragsOnTheView
  // fetches them by the same names.
  QTest::addColumn<int>("mode");
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("cursor");
  QTest::addColumn<Check>("check");
  // The default effect on 400 x 200: lines round (12, 40)-(388, 160), centre handle
  // (200, 100), rotation handle (200, 25).
  QTest::newRow("move all") << 0 << QPoint(100, 100) << QPoint(130, 110) << 0 << 1 << Check([](const TVuzuDO& e) {
    QCOMPARE(e.GuidePoints[GuideTop], (Line{{42, 50}, {418, 50}}));
  });
  // The press is one pixel below the line at y = 40, near enough to take the line instead of
  // moving everything.
  QTest::newRow("move the top line") << 0 << QPoint(100, 41) << QPoint(100, 21) << 0 << 2 << Check([](const TVuzuDO& e) {
    QCOMPARE(e.GuidePoints[GuideTop], (Line{{12, 20}, {388, 20}}));
    QCOMPARE(e.GuidePoints[GuideBottom], (Line{{12, 160}, {388, 160}}));
  });
  // The drag of (6, 3) lengthens the diagonal by roughly 1.6 percent, which takes the corner to
  // about x = 394. The check leaves some room for rounding.
  QTest::newRow("scale by the bottom-right corner")
      << 0 << QPoint(388, 160) << QPoint(394, 163) << 0 << 11 << Check([](const TVuzuDO& e) {
           QCOMPARE(e.GuidePoints[GuideTop].front(), (GPoint{12, 40}));
           QVERIFY(e.GuidePoints[GuideBottom].back().x > 392);
         });
  QTest::newRow("scale by the top-right corner")
      << 0 << QPoint(388, 40) << QPoint(394, 37) << 0 << 12 << Check([](const TVuzuDO& e) {
           QCOMPARE(e.GuidePoints[GuideBottom].front(), (GPoint{12, 160}));
           QVERIFY(e.GuidePoints[GuideTop].back().x > 392);
         });
  QTest::newRow("centre handle") << 0 << QPoint(200, 100) << QPoint(230, 120) << 0 << 10 << Check([](const TVuzuDO& e) {
    QCOMPARE(e.CenterHandle, (GPoint{230, 120}));
  });
  // The handle goes from straight above the centre to (-26, -70) from it, a turn of about 20.4
  // degrees, which Shift snaps to 22.5.
  QTest::newRow("rotation snapped with Shift")
      << 0 << QPoint(200, 25) << QPoint(174, 30) << int(Qt::ShiftModifier) << 9 << Check([](const TVuzuDO& e) {
           const Line& top = e.GuidePoints[GuideTop];
           QVERIFY(std::abs(Degrees(top.front(), top.back()) - 22.5) < 0.5);
         });
  QTest::newRow("redraw the top line") << 3 << QPoint(20, 30) << QPoint(380, 30) << 0 << 3 << Check([](const TVuzuDO& e) {
    const Line& top = e.GuidePoints[GuideTop];
    QVERIFY(top.size() >= 5);
    // Five steps over 360 pixels are 72 each, so the first move lands at 20 + 72 = 92.
    QCOMPARE(top.front(), (GPoint{92, 30}));  // the first position after the press
    QCOMPARE(e.GuidePoints[GuideLeft].front(), top.front());
  });
}

void ImageViewTest::DragsOnTheView() {
  QFETCH(int, mode);
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QFETCH(int, modifiers);
  QFETCH(int, cursor);
  QFETCH(Check, check);
  CanvasHarness h(400, 200);
  // Set before the window is shown, so that the positions in the table hit the handles.
  h.engine.CenterHandle = {200, 100};
  h.engine.RotateHandle = {200, 25};
  h.show();
  Click(h.view, {100, 100});  // shows the guides
  QVERIFY(h.engine.GuidesShown);
  if (mode != 0) h.SelectDrawMode(mode);
  // Redrawing applies to the line last hovered, and the drag itself starts 10 pixels away from it,
  // so the line is picked first.
  if (mode == 3) Send(h.view, QEvent::MouseMove, {100, 42}, Qt::NoButton, Qt::NoButton, Qt::NoModifier);  // the line
  const Line before = All(h.engine);
  const GPoint centre = h.engine.CenterHandle;
  // A separate hover lets the cursor be checked before the drag changes anything.
  Send(h.view, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, Qt::KeyboardModifiers(modifiers));
  QCOMPARE(h.cursor, cursor);
  Drag(h.view, from, to, Qt::KeyboardModifiers(modifiers));
  check(h.engine);
  QVERIFY(h.engine.Undo());
  // Scaling and rotating round to whole pixels, so going back can be one pixel off.
  QVERIFY(Near(All(h.engine), before, 1));
  QCOMPARE(h.engine.CenterHandle, centre);
}

void ImageViewTest::EditPointsWithCtrl() {
  CanvasHarness h(400, 200);
  h.show();
  Click(h.view, {100, 100});
  h.SelectDrawMode(1);
  QCOMPARE(h.view->cursor().shape(), Qt::BitmapCursor);  // cursor 4 is drawn

  // Ctrl over the top line adds a point there.
  Send(h.view, QEvent::MouseMove, {200, 41}, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The pointer rests while the key goes down, so the view has to change its cursor on the key
  // event alone.
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(h.view, &ctrl);
  QCOMPARE(h.cursor, 7);
  Click(h.view, {200, 41}, Qt::ControlModifier);
  QCOMPARE(h.engine.GuidePoints[GuideTop], (Line{{12, 40}, {200, 41}, {388, 40}}));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(h.view, &release);
  QCOMPARE(h.cursor, 4);

  // The point is dragged, and the drag undoes.
  Drag(h.view, {201, 42}, {220, 12});
  // The point lands on the release position itself. The grab was one pixel beside it, and that
  // offset is not carried along.
  QCOMPARE(h.engine.GuidePoints[GuideTop][1], (GPoint{220, 12}));
  QVERIFY(h.engine.Undo());
  QCOMPARE(h.engine.GuidePoints[GuideTop][1], (GPoint{200, 41}));

  // Ctrl over it deletes it; undo adds it back.
  Send(h.view, QEvent::MouseMove, {200, 42}, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
  QCOMPARE(h.cursor, 6);
  Click(h.view, {200, 42}, Qt::ControlModifier);
  QCOMPARE(h.engine.GuidePoints[GuideTop], (Line{{12, 40}, {388, 40}}));
  QVERIFY(h.engine.Undo());
  QCOMPARE(h.engine.GuidePoints[GuideTop].size(), std::size_t{3});

  // A right click on a line opens the deform menu there.
  Send(h.view, QEvent::MouseButtonPress, {100, 159}, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  // The harness records the menus requested, so none has to open and block the test.
  QCOMPARE(h.menus.size(), std::size_t{1});
  QCOMPARE(h.engine.SelectedGuide, std::int16_t{GuideBottom});
}

void ImageViewTest::ViewShowsTheEnginesPicture() {
  CanvasHarness h(400, 200);
  h.show();
  Click(h.view, {100, 100});
  // Drags first, so that the comparison covers a picture redrawn after an edit.
  Drag(h.view, {100, 100}, {140, 100});
  const QImage& shown = h.view->Shown();
  QCOMPARE(shown.size(), QSize(400, 200));
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 400; x += 7) {
      // Samples every seventh pixel in both directions. The colour is taken apart and rebuilt
      // because ColorRef and QRgb order their channels differently.
      const gdi::ColorRef c = h.picture.GetPixel(x, y);
      QCOMPARE(shown.pixel(x, y), qRgb(gdi::RValue(c), gdi::GValue(c), gdi::BValue(c)));
    }
  QCOMPARE(h.view->size(), QSize(400, 200));
}

// Supplies main with the application object the widgets need. The generated moc code is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(ImageViewTest)
#include "image_view_uitest.moc"
