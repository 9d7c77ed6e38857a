#pragma once
// The preset lists of the pages (MainStyleListBox, GuideStyleListBox, OutlineListBox,
// BevelListBox, ShadowListBox, FrameListBox): owner-drawn lists of fixed item height whose
// items run top to bottom and then left to right in columns, each item showing the preview
// picture its string names, all drawn by AllListboxDrawItem.
#include <QListWidget>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "gdi/bitmap.h"

namespace lwhirl {

// Looks up the preview picture of an item string; an empty bitmap when there is none (the
// resource library is missing or lacks the name), and the item is drawn as its text.
using ListPictureSource = std::function<gdi::Bitmap(const std::string& name)>;

// The lists of the pages: items top to bottom and then in columns to the right, scrolled
// sideways, one selected at a time; a click, or a keyboard move onto an item, is its Click.
class TColumnListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TColumnListBox(const QString& name, QWidget* parent = nullptr);

 signals:
  void Clicked(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TPresetListBox : public TColumnListBox {
  Q_OBJECT
 public:
  // `name` is the list's name, which decides the special drawing of the style list's note
  // area and of the dark bevel presets; `rows` rows fit the list's height.
  TPresetListBox(const QString& name, int rows, QWidget* parent = nullptr);

  void SetItems(const std::vector<std::string>& items);
  int Rows() const { return rows_; }
  int ItemHeight() const { return itemHeight_; }
  // As many columns as `columnWidth` fits into the list's width (at least one), sharing the
  // width evenly.
  void ArrangeColumns(int columnWidth);

  // The program-wide source of the preview pictures.
  static void SetPictureSource(ListPictureSource source);
  static const ListPictureSource& PictureSource();

  // The preview of item `row` as drawn: loaded once and cached, with pure white in the
  // item's background colour; a null image when the item has no picture.
  QImage Preview(int row, const QColor& background);
  // The area that the empty note items at the end of the style list share: two columns
  // wide and three rows high from the first empty item; an empty rectangle when there is none.
  QRect NoteArea() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateGrid();
  int rows_;
  int columns_ = 1;
  int columnWidth_ = 80;
  int itemHeight_ = 20;
  std::vector<QImage> previews_;
  std::vector<bool> loaded_;
};

// AllListboxDrawItem as a delegate for the lists above.
class TPresetListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Draws the style list's note in its area, word-wrapped, 10 pixels in from the left and top.
void DrawStyleNote(QPainter& painter, const QRect& area, const QPalette& palette);

}  // namespace lwhirl
