#pragma once
// The Surface page: which surface is edited (the text or the background), its fill kind, the
// colour pickers on the colour map with their companions (label, hex edit, paint box that
// opens the colour dialog), the gradient list with its style, angle, repetitions and reverse
// buttons, the texture list with its folders and the texture adjustment, the imprint list
// with its folder and inversion; outside expert mode one simple list of textures and gradient
// presets beside a colour map. What a change does to the engine is styles/surface_page.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <array>

#include "styles/effect_panel.h"
#include "styles/surface_page.h"
#include "styles/texture_list_panel.h"

namespace lwhirl {

// The colour's paint box: a raised edge, and the colour 4 pixels in. A click opens the colour
// dialog.
class TColorPaintBox : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void SetColor(TColor color);
  TColor Color() const { return color_; }
 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  TColor color_ = 0;
};

// A colour map that also reports when the mouse leaves it, with its companions: the label of
// the red, green and blue values, the hex edit and the paint box (null for the simple list's).
class TLeaveImage : public QWidget {
  Q_OBJECT
 public:
  explicit TLeaveImage(QWidget* parent = nullptr);
  // The map stretched to the control's size.
  void SetMap(const gdi::Bitmap& map);
  const gdi::Bitmap& Picture() const { return picture_; }
  // The colour under a point of the control; none outside the picture.
  std::optional<TColor> ColorAt(QPoint at) const;

  QLabel* RGBLabel = nullptr;
  QLineEdit* HexEdit = nullptr;
  TColorPaintBox* RGBPaintbox = nullptr;

 signals:
  void MouseMoved(QPoint at);
  void MousePressed(QPoint at, Qt::MouseButton button);
  void MouseLeft();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  gdi::Bitmap picture_;
  QImage shown_;
};

// VerlaufListBox: the gradient's colours and the "<new>" item that adds one, 20 pixels high;
// a drag reorders the colours, Delete removes one.
class TGradientListBox : public QListWidget {
  Q_OBJECT
 public:
  TGradientListBox(styles::GradientList& model, QWidget* parent = nullptr);
  // Shows the model's items and selection.
  void ShowModel();
  // "Press Del to delete color" below the items while the gradient panel is in front.
  void SetDeleteHint(bool shown);

 signals:
  // An item clicked; the drag ended with the colours reordered; Delete removed a colour.
  void ItemClicked(int item);
  void Reordered();
  void Deleted();

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  styles::GradientList& model_;
  int dragged_ = -1;
  bool moved_ = false;
  bool deleteHint_ = false;
};

class TSurfacePanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TSurfacePanel(PanelHost& host, QWidget* parent = nullptr);

  void RefreshFromEngine(bool afterNew) override;
  // Other pages change surfaces too (the glow shadow sets the letters' plain colour).
  void Shown() override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;
  void WindowClosing(SettingsStore& store) override;

  // 1 the text surface, 0 the background.
  int EditedSurface() const { return surface_; }
  const styles::GradientList& Gradient() const { return gradient_; }
  const styles::TextureFolderHistory& TextureFolders() const { return folders_; }

  void SurfaceTextBGSpeedButtonClick();
  void SurfaceTextureRadioButtonClick(QAbstractButton* button);
  void UpdateSurfacePanel();
  // The colour picker's modes.
  enum PickMode { PickMoved = 512, PickPressed = 513, PickCurrent = 45076, PickGiven = 1125 };
  // `surface` -1: the edited one.
  void ShowPickedColor(TLeaveImage* image, TColor given, PickMode mode, QPoint at = {}, int surface = -1);
  void SurfaceMoreColorSpeedButtonClick(TColorPaintBox* box);
  void SurfaceColorHexEditKeyDown(QLineEdit* edit);
  void SurfaceSimpleImageMouseDown(QPoint at, Qt::MouseButton button);
  void SurfaceSimpleListBoxClick(int row, int surface);
  void VerlaufListBoxClick(int item);
  void VerlaufComboBoxChange();
  void VerlaufTauschenSpeedButtonClick();
  void VerlaufStyleSpeedButtonClick();
  void VerlaufAuswahlSpeedButtonClick(int style);
  void TextureListBoxClick(int row, int surface);
  void TextureOpenDirMenuClick();
  void TextureDirMenuClick(QAction* entry);
  // True when the folder's pictures filled the list; the library's for an empty folder.
  bool FillTextureList(const std::string& folder);
  void TextureAlterSpeedButtonClick();
  void SurfaceImprintSpeedButtonClick();
  void SurfaceImprintCheckBoxClick();
  void ImprintListBoxClick(int row);
  // `fromWindow`: the first refresh, which fills the list with the library's patterns.
  void ImprintHistoryDirSpeedButtonClick(bool fromWindow);
  void ImprintInversSpeedButtonClick();

  QWidget* SurfaceLeftPanel;
  QToolButton *SurfaceTextSpeedButton, *SurfaceBGSpeedButton;
  QToolButton *SurfaceColorSpeedButton, *SurfaceVerlaufSpeedButton, *SurfaceTextureSpeedButton;
  QCheckBox* SurfaceImprintCheckBox;
  QToolButton* SurfaceImprintSpeedButton;
  QStackedWidget* SurfacePanels;
  QWidget *SurfaceColorPanel, *SurfaceVerlaufPanel, *SurfaceTexturePanel, *SurfaceImprintPanel, *SurfaceSimplePanel;
  TLeaveImage *SurfaceColorImage, *VerlaufImage, *SurfaceSimpleImage;
  QLabel *SurfaceColorLabel, *VerlaufRGBLabel;
  QLineEdit *SurfaceColorHexEdit, *VerlaufHexEdit;
  TColorPaintBox *SurfaceColorPaintBox, *VerlaufPaintBox;
  TGradientListBox* VerlaufListBox;
  QToolButton* VerlaufStyleSpeedButton;
  QFrame* VerlaufStylesPanel;
  std::array<QToolButton*, 7> VerlaufSpeedButtons{};  // VerlaufSpeedButton0 .. 6
  QComboBox *VerlaufAngleComboBox, *VerlaufRepeatComboBox;
  QToolButton* VerlaufTauschenSpeedButton;
  TPictureListBox *TextureListBox, *ImprintListBox, *SurfaceSimpleListBox;
  QWidget *TextureRightPanel, *ImprintRightPanel;
  QToolButton *TextureHistoryDirSpeedButton, *TextureAlterSpeedButton;
  QMenu* TextureHistoryDirPopupMenu;
  QAction *TextureOpenDirMenu, *TextureStandardDirMenu, *InternetTexturesDirMenu;
  QToolButton *ImprintHistoryDirSpeedButton, *ImprintInversSpeedButton;

 private:
  void InitSurfacePanel();
  void LoadKindGlyphs();
  void ShowKindPanel(int kind);
  void ShowColorOn(TLeaveImage* image, TColor color);
  void ApplyGradient();
  void ShowHistory();
  void AddHistoryEntry(const std::string& folder);
  void UseHistoryFolder(const std::string& folder);
  void RenderSurface() { host_.RenderIfActive(this); }
  // The other surface than the edited one.
  int Other() const { return 1 - surface_; }

  int surface_ = 1;
  int glyphSurface_ = 1;
  bool initialised_ = false;
  styles::GradientList gradient_;
  styles::TextureFolderHistory folders_;
  QActionGroup* folderGroup_;
  QButtonGroup* kindGroup_;
};

}  // namespace lwhirl
