#pragma once
// The open and save dialogs of the main window: the toolkit's own file dialog with a preview
// panel on its right that shows the selected file's picture (a document's stored preview),
// and, for saving, one row of options below for the BMP, PNG and metafile types and a
// measurement of the current picture's size in each picture format.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "app/texts.h"
#include "gdi/bitmap.h"

namespace lwhirl {

class TOpenLWhirlDialog;

// A filter of the string table as the file dialogs show it: "description (patterns)".
QString NameFilter(const texts::Filter& filter);

// The drawing area of the preview panel.
class TPreviewPaintBox : public QFrame {
  Q_OBJECT
 public:
  explicit TPreviewPaintBox(TOpenLWhirlDialog& dialog, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TOpenLWhirlDialog& dialog_;
};

class TOpenLWhirlDialog : public QFileDialog {
  Q_OBJECT
 public:
  explicit TOpenLWhirlDialog(QWidget* parent = nullptr);

  // The filters, the first selected; indexes count from 1 as the commands number them.
  void SetFilters(std::span<const texts::Filter> filters);
  int FilterIndex() const;
  void SetFilterIndex(int index);
  // Runs the dialog modally (the preview emptied first); true when a file was chosen.
  bool Execute();
  // The chosen file.
  QString FileName() const;

  // The selection changed: the picture of the file, or none.
  void SelectionChanged(const QString& path);
  const QImage& Picture() const { return picture_; }
  // The modal preview window of the shown picture.
  void ShowPreviewWindow();

  QFrame* PicturePanel;
  QLabel* PictureLabel;
  QToolButton* PreviewButton;
  TPreviewPaintBox* PaintBox;

 protected:
  friend class TPreviewPaintBox;
  virtual void PaintEmpty(QPainter& painter, const QRect& area);
  virtual void PaintBoxClicked() {}
  void SetPicture(const QImage& picture);
  QGridLayout* Grid() const;
  QImage picture_;
  QStringList filters_, descriptions_;
};

class TSaveLWhirlDialog : public TOpenLWhirlDialog {
  Q_OBJECT
 public:
  explicit TSaveLWhirlDialog(QWidget* parent = nullptr);

  // Where the size measurement takes the current effect picture from.
  void SetPictureSource(std::function<gdi::Bitmap()> source) { pictureSource_ = std::move(source); }
  // Where "Color..." asks for its colour; nothing when the choice is cancelled.
  void SetColorChooser(std::function<std::optional<QColor>()> chooser) { colorChooser_ = std::move(chooser); }

  // The option of the type chosen: the BMP subtype, the PNG transparent area or the
  // enhanced-metafile flag; 0 for the other types.
  int Option() const;
  // The colour picked for "Color...".
  std::optional<QColor> ChosenColor() const { return chosenColor_; }
  const QString& SizeReport() const { return sizeReport_; }
  // Shows the option row of a type and sets the default extension.
  void TypeChanged(int index);

  QFrame* BmpPanel;
  QComboBox* BmpComboBox;
  QFrame* PngPanel;
  QComboBox* PngComboBox;
  QFrame* EmfPanel;
  QCheckBox* EmfCheckBox;

  bool Execute();

 protected:
  void accept() override;
  void PaintEmpty(QPainter& painter, const QRect& area) override;
  void PaintBoxClicked() override;

 private:
  std::function<gdi::Bitmap()> pictureSource_;
  std::function<std::optional<QColor>()> colorChooser_;
  std::optional<QColor> chosenColor_;
  int pngIndex_ = 0;
  QString sizeReport_;
};

}  // namespace lwhirl
