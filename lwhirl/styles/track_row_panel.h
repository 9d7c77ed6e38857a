#pragma once
// One value row of the Outline and 3D Bevel pages: a caption, a track bar with a borderless
// edit over its middle that shows the value, and optional step buttons at its ends. The row
// only holds and places the controls; the page wires them.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace lwhirl {

class TTrackRow : public QWidget {
  Q_OBJECT
 public:
  struct Names {
    const char* track;
    const char* edit;
    const char* minus = nullptr;  // no step buttons when null
    const char* plus = nullptr;
  };
  TTrackRow(const Names& names, int minimum, int maximum, int pageStep, const QString& caption, QWidget* parent = nullptr);

  QLabel* Caption;
  QSlider* Track;
  QLineEdit* Edit;
  QToolButton* Minus = nullptr;
  QToolButton* Plus = nullptr;

  // The edit's text, replaced (and repainted at once) only when it differs.
  void ShowText(const QString& text);
  // The track bar's position without running its change handler.
  void ShowPosition(int position);

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// The render while the user drags a track bar: at most once per turn of the event loop, so
// that the picture follows the handle however fast the mouse moves; the release renders once
// more.
class TDragRender : public QObject {
 public:
  // `render` is called with true for the release.
  TDragRender(QObject* parent, std::function<void(bool released)> render);
  // Watches a track bar: its drags render through this object.
  void Watch(QSlider* track);
  // A change of a watched track bar's value; true when this object renders it.
  bool Changed(QSlider* track);

 private:
  std::function<void(bool)> render_;
  bool pending_ = false;
};

// A flat radio or toggle button of the pages, with a glyph and an optional caption.
QToolButton* PageButton(QWidget* parent, const char* name, const char* glyph, const QString& caption = {},
                        bool checkable = true);

}  // namespace lwhirl
