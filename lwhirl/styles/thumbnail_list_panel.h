#pragma once
// The thumbnail lists of the Style page: the random effects' history (StyleRandomListBox) and
// the style folder browser (StyleDirListBox). Items run top to bottom in rows and then left to
// right in columns twice as wide as they are high; each shows its picture centred, shrunk when
// it is larger than its cell, or a short note when there is no picture (StyleRandomListBoxDrawItem).
#include <QImage>
#include <QStyledItemDelegate>

#include "styles/preset_list_panel.h"
#include "styles/style_folder.h"

namespace lwhirl {

class TThumbnailListBox : public TColumnListBox {
  Q_OBJECT
 public:
  explicit TThumbnailListBox(const QString& name, QWidget* parent = nullptr);

  // The preview size, 1 large to 3 small rows, and the room the columns share (the page's
  // width less the button strip's).
  void SetPreviewRows(int rows);
  int PreviewRows() const { return layout_.rows; }
  void SetRoom(int roomWidth);
  const styles::ThumbnailLayout& Layout() const { return layout_; }

  // An item: its text (the key of a variation or a document's path), its picture and what the
  // picture is.
  void AddThumbnail(const QString& text, const QImage& picture,
                    styles::FolderThumbnail::Kind kind = styles::FolderThumbnail::Preview);
  void SetThumbnail(int row, const QImage& picture, styles::FolderThumbnail::Kind kind);
  QImage Thumbnail(int row) const;
  styles::FolderThumbnail::Kind ThumbnailKind(int row) const;

  // The row at a point of the viewport; -1 for none.
  int RowAt(const QPoint& point) const;

 signals:
  void HoverRow(int row);
  void EscapePressed();
  void DeletePressed();
  void MenuRequested(int row, const QPoint& globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void UpdateGrid();
  styles::ThumbnailLayout layout_;
  int room_ = 0;
};

class TThumbnailDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace lwhirl
