#pragma once
// The parts of the main window around the picture: its resize handles, the page control with
// its tabs drawn by the program, the status bar and the client area behind them. Each hands
// its mouse to TForm1.
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "gdi/bitmap.h"

namespace lwhirl {

class TForm1;

// One of the eight 5 x 5 handles around the picture that change its size.
class TImageResizer : public QWidget {
  Q_OBJECT
 public:
  TImageResizer(TForm1& form, int number, QWidget* parent);
  int Number() const { return number_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  TForm1& form_;
  int number_;
};

// The page tabs, drawn by the program: the active tab in the page colour with its icon and
// caption moved up and right, the others in the shade colour one pixel lower.
class TPageTabBar : public QTabBar {
  Q_OBJECT
 public:
  using QTabBar::QTabBar;
  void SetColors(QColor active, QColor inactive, QColor strip);
  void SetTabHeight(int height) { tabHeight_ = height; }

 protected:
  QSize tabSizeHint(int index) const override;
  void paintEvent(QPaintEvent*) override;

 private:
  QFont CaptionFont() const;
  QColor active_, inactive_, strip_;
  int tabHeight_ = 24;
};

// The page control, with its tabs drawn by the program.
class TPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TPageControl(QWidget* parent);
  TPageTabBar* Tabs() const { return tabs_; }

 private:
  TPageTabBar* tabs_;
};

// The status bar: panel 0 (positions), panel 1 (what is going on), and a single-text mode
// that covers both, used by the hints and the long operations.
class TStatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit TStatusBar(QWidget* parent);
  void SetPanel(int panel, const QString& text);
  QString Panel(int panel) const;
  void SetSimpleText(const QString& text);
  void SetSimple(bool simple);
  bool Simple() const { return simple_; }
  QString SimpleText() const;

 private:
  QLabel* panels_[2];
  QLabel* simpleLabel_;
  bool simple_ = false;
};

// The client area: the window's background behind the toolbar, the picture and the pages.
class TClientArea : public QWidget {
  Q_OBJECT
 public:
  TClientArea(TForm1& form, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  TForm1& form_;
};

}  // namespace lwhirl
