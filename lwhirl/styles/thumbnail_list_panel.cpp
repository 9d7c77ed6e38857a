/*
 * Shows a list of pictures, each stored on its item under two data roles together with a kind, and
 * draws them through a delegate that reads the same roles back while painting. Changes of the row
 * count, the room or the widget's size go through UpdateGrid, which recomputes the layout and sets
 * the grid size; the delegate's size hint returns that grid size, so cells and layout stay in
 * step. Input leaves the list as signals: pointer events carry the row under the pointer, or -1
 * when there is none, and two keys are announced instead of being handled by the base class.
 */
#include "styles/thumbnail_list_panel.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "app/texts.h"

namespace lwhirl {

namespace {

constexpr int kPictureRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

}  // namespace

TThumbnailListBox::TThumbnailListBox(const QString& name, QWidget* parent) : TColumnListBox(name, parent) {
  // Whole columns, so that no thumbnail shows cut at the left.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  // setItemDelegate does not take ownership; the list as parent deletes the delegate.
  setItemDelegate(new TThumbnailDelegate(this));
}

void TThumbnailListBox::SetPreviewRows(int rows) {
  // The row count lives inside layout_: UpdateGrid passes it into the next computation and then
  // replaces the whole structure.
  layout_.rows = styles::PreviewRows(rows);
  UpdateGrid();
}

void TThumbnailListBox::SetRoom(int roomWidth) {
  room_ = roomWidth;
  UpdateGrid();
}

void TThumbnailListBox::UpdateGrid() {
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int clientWidth = width() - 2 * frameWidth();
  // A room of 0 or less counts as not set, and the list's own width stands in for it.
  layout_ = styles::ComputeThumbnailLayout(layout_.rows, width(), height() - 2 * frameWidth(), room_ > 0 ? room_ : width(),
                                         scrollBar);
  // The division rounds down: a client width of 500 with 3 columns gives cells of 166 and leaves 2
  // pixels over. Cells never get narrower than 16.
  setGridSize(QSize(std::max(16, clientWidth / layout_.columns), layout_.itemHeight));
}

void TThumbnailListBox::AddThumbnail(const QString& text, const QImage& picture, styles::FolderThumbnail::Kind kind) {
  // Constructing the item with the list as parent appends it and gives the list ownership.
  auto* item = new QListWidgetItem(text, this);
  item->setData(kPictureRole, picture);
  item->setData(kKindRole, static_cast<int>(kind));
}

void TThumbnailListBox::SetThumbnail(int row, const QImage& picture, styles::FolderThumbnail::Kind kind) {
  // item() returns null for a row out of range, so a late update for a row that is gone does
  // nothing.
  QListWidgetItem* it = item(row);
  if (!it) return;
  it->setData(kPictureRole, picture);
  it->setData(kKindRole, static_cast<int>(kind));
}

QImage TThumbnailListBox::Thumbnail(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kPictureRole).value<QImage>() : QImage();
}

styles::FolderThumbnail::Kind TThumbnailListBox::ThumbnailKind(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? static_cast<styles::FolderThumbnail::Kind>(it->data(kKindRole).toInt()) : styles::FolderThumbnail::NoPreview;
}

int TThumbnailListBox::RowAt(const QPoint& point) const {
  const QModelIndex index = indexAt(point);
  return index.isValid() ? index.row() : -1;
}

void TThumbnailListBox::resizeEvent(QResizeEvent* event) {
  TColumnListBox::resizeEvent(event);
  UpdateGrid();
}

void TThumbnailListBox::keyPressEvent(QKeyEvent* event) {
  // The two keys handled here return early, so the base class does not see them.
  if (event->key() == Qt::Key_Escape) {
    emit EscapePressed();
    return;
  }
  if (event->key() == Qt::Key_Delete) {
    emit DeletePressed();
    return;
  }
  TColumnListBox::keyPressEvent(event);
}

void TThumbnailListBox::mouseMoveEvent(QMouseEvent* event) {
  TColumnListBox::mouseMoveEvent(event);
  emit HoverRow(RowAt(event->pos()));
}

void TThumbnailListBox::contextMenuEvent(QContextMenuEvent* event) {
  emit MenuRequested(RowAt(viewport()->mapFrom(this, event->pos())), event->globalPos());
}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  auto* list = qobject_cast<const QListWidget*>(option.widget);
  // The fallback size serves a view that is not a list widget.
  return list ? list->gridSize() : QSize(80, 40);
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  QRect r = option.rect;
  painter->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
  // One pixel stays free on each side, so that the highlight shows as a frame even round a picture
  // that fills its cell.
  r.adjust(1, 1, -1, -1);
  const QImage picture = index.data(kPictureRole).value<QImage>();
  if (!picture.isNull()) {
    // A picture larger than its cell is shrunk, keeping its proportions.
    QSize size = picture.size();
    if (size.width() > r.width() || size.height() > r.height()) size.scale(r.size(), Qt::KeepAspectRatio);
    // Centres the picture: 200 x 100 in a space of 78 x 38 shrinks to 76 x 38 and starts 1 pixel
    // in from the left.
    const QRect target(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2, size.width(),
                       size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
  } else {
    // The kind matters only here; an item with a picture is drawn the same way whatever its kind.
    const auto kind = static_cast<styles::FolderThumbnail::Kind>(index.data(kKindRole).toInt());
    const QString note = kind == styles::FolderThumbnail::Damaged ? texts::kThumbnailDamaged : texts::kThumbnailNoPreview;
    // The item text may be a path, of which only the part after the last slash is shown; text
    // without a slash appears whole.
    const QString name = QFileInfo(index.data().toString()).fileName();
    painter->setClipRect(r);
    const QRect inner = r.adjusted(4, 4, -4, -4);
    QFont bold = painter->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int lines = boldMetrics.height() + painter->fontMetrics().height();
    // Both lines are centred as one block: 30 pixels of text in a height of 50 start 10 below the
    // top. In a lower cell the block starts at the top, and the clip cuts what runs over below.
    QRect line(inner.left(), inner.top() + std::max(0, (inner.height() - lines) / 2), inner.width(), boldMetrics.height());
    painter->setFont(bold);
    // Selection is tested first, so a damaged item's note is red only while the item is not
    // selected.
    painter->setPen(selected                                      ? option.palette.color(QPalette::HighlightedText)
                    : kind == styles::FolderThumbnail::Damaged ? QColor(176, 0, 0)
                                                                : option.palette.color(QPalette::Text));
    painter->drawText(line, Qt::AlignCenter, boldMetrics.elidedText(note, Qt::ElideRight, inner.width()));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    line.translate(0, line.height());
    line.setHeight(painter->fontMetrics().height());
    painter->drawText(line, Qt::AlignCenter, painter->fontMetrics().elidedText(name, Qt::ElideMiddle, inner.width()));
  }
  painter->restore();
}

}  // namespace lwhirl
