#pragma once
// The 3D Bevel page (BevelTabSheet): the 20 preset profiles in BevelListBox, or in their
// place the profile editor BevelImagePanel (the background's sample, the profile, the
// letter's sample), and in expert mode BevelPanel with the editor's and the random profile's
// buttons, the inverse switch and the rows of height, inner and outer width and light angle.
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <array>
#include <functional>

#include "styles/bevel_profile.h"
#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"
#include "styles/track_row_panel.h"

namespace lwhirl {

// One picture of the profile editor: a bitmap with its labels written over it and, while a
// point is dragged, the rubber band of its two edges.
class TBevelImage : public QWidget {
  Q_OBJECT
 public:
  TBevelImage(const char* name, QWidget* parent);
  void Show(const gdi::Bitmap& picture, std::vector<styles::ProfileLabel> labels);
  void AddLabel(styles::ProfileLabel label);
  // The band previous -> moving -> next; empty hides it.
  void SetBand(std::vector<QPoint> band);
  const QImage& Shown() const { return image_; }

  std::function<void(QMouseEvent*)> pressed, moved, released;
  std::function<void(QContextMenuEvent*)> contextMenu;
  // Told when the picture takes a new size (the editor then redraws).
  std::function<void()> resized;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  std::vector<styles::ProfileLabel> labels_;
  std::vector<QPoint> band_;
};

class TBevelPanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TBevelPanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;
  void DelayedRender() override;
  void Shown() override;

  void BevelListBoxClick(int row);
  // Refreshes the controls but those of the sender's kind; nullptr is the window's refresh.
  // With `render` the effect is rendered (the distance map goes when the outer width changed).
  void UpdateBevelPanel(QObject* sender, bool render);
  void BevelTrackBarChange(QSlider* track);
  void BevelTrackbarSpeedButtonClick(int tag);
  void BevelEditKeyUp(QLineEdit* edit);
  void BevelAngleLabelClick();
  void BevelprofileSpeedButtonClick();
  void BevelRandomButtonClick();
  // Draws the profile editor; with `render` the effect follows.
  void DrawBevelProfile(bool render = true);
  bool EditorShown() const { return BevelprofileSpeedButton->isChecked(); }

  // The profile editor, positions in the pictures' own pixels.
  enum Picture { LeftPicture, ProfilePicture, RightPicture };
  void BevelSegmentsImageMouseMove(Picture picture, QPoint at);
  void BevelSegmentsImageMouseDown(Picture picture, QPoint at, Qt::MouseButton button, bool control);
  void BevelSegmentsImageMouseUp(Qt::MouseButton button);
  // The popup opened with the mouse at `at` of a picture.
  void BevelSegmentsPopupMenuPopup(Picture picture, QPoint at);
  void BevelPopupMenuClick(int item);
  void BevelAddSegmentMenuClick();
  void BevelDelSegmentMenuClick();
  // While a point is dragged: its number, else 0.
  int DraggedPoint() const { return drag_.point; }

  TPresetListBox* BevelListBox;
  QWidget* BevelImagePanel;
  TBevelImage* LeftBevelImage;
  TBevelImage* BevelSegmentsImage;
  TBevelImage* RightBevelImage;
  QWidget* BevelPanel;
  QToolButton* BevelprofileSpeedButton;
  QToolButton* BevelRandomButton;
  QToolButton* BevelAngleImage;
  QLabel* BevelAngleLabel;
  TTrackRow* HeightRow;
  TTrackRow* SizeRow;
  TTrackRow* AddPixelRow;
  TTrackRow* AngleRow;
  QMenu* BevelSegmentsPopupMenu;
  // The popup's entries in their order, separators included (BevelAddSegmentMenu, ...).
  std::vector<QAction*> MenuItems;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<TTrackRow*, 4> Rows() const { return {HeightRow, SizeRow, AddPixelRow, AngleRow}; }
  // A position of any picture in the profile picture's pixels.
  QPoint InProfile(Picture picture, QPoint at) const;
  // A change of the profile that the user can undo: applied to a copy, recorded and taken
  // when `change` made one.
  bool EditProfile(const std::function<bool(TBevelGroup&)>& change);
  void SetAdding(bool adding);
  void ShowEditor(bool shown);

  QStackedWidget* lists_;
  TDragRender* dragRender_;
  bool filled_ = false;
  int lastAddPixel_ = 0;
  bool adding_ = false;
  struct PointDrag {
    int point = 0;
    QPoint at;
  } drag_;
  QPoint rightPress_;
  int menuSegment_ = 0;
};

}  // namespace lwhirl
