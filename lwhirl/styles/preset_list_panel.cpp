/*
 * Lays out the preset lists in columns and paints their cells. SetItems refills a list and empties
 * its picture caches; ArrangeColumns and each resize recompute the grid, which the delegate's
 * sizeHint hands to the view. To paint a cell the delegate asks Preview for the picture, which
 * comes from one source shared by the lists and is looked up once per row. SetPictureSource
 * therefore has to run before the first painting, or a row stays without its picture until the
 * next SetItems.
 */
#include "styles/preset_list_panel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "tools/bitmap_view_panel.h"

namespace lwhirl {

namespace {

ListPictureSource& Source() {
  static ListPictureSource source;
  return source;
}

// The bevel presets from position 10 on stand on a dark green ground.
const QColor kDarkBevelGround(0, 132, 66);

}  // namespace

TColumnListBox::TColumnListBox(const QString& name, QWidget* parent) : QListWidget(parent) {
  setObjectName(name);
  setViewMode(QListView::ListMode);
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);
  connect(this, &QListWidget::clicked, this, [this](const QModelIndex& index) { emit Clicked(index.row()); });
}

// The base class moves the current row first, then the move is reported: a key that goes from row
// 3 to 4 emits Clicked(4), one that finds no row to go to emits nothing. Return and Space report
// the row again without a move.
void TColumnListBox::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() >= 0 && (currentRow() != before || event->key() == Qt::Key_Return || event->key() == Qt::Key_Space))
    emit Clicked(currentRow());
}

TPresetListBox::TPresetListBox(const QString& name, int rows, QWidget* parent) : TColumnListBox(name, parent), rows_(rows) {
  // The view does not own its delegate; the parent given here deletes it.
  setItemDelegate(new TPresetListDelegate(this));
}

void TPresetListBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& item : items) addItem(Q(item));
  previews_.assign(items.size(), QImage());
  loaded_.assign(items.size(), false);
  UpdateGrid();
}

void TPresetListBox::SetPictureSource(ListPictureSource source) { Source() = std::move(source); }
const ListPictureSource& TPresetListBox::PictureSource() { return Source(); }

void TPresetListBox::ArrangeColumns(int columnWidth) {
  // At least 1, because UpdateGrid divides by it.
  columnWidth_ = std::max(1, columnWidth);
  UpdateGrid();
}

// Sizes are whole pixels: a width of 170 and a column width of 50 give 3 columns of 56. The scroll
// bar's height is taken off even while it is hidden, so rows keep their height when it appears; 2
// rows in 117 pixels with a bar of 17 get 100 / 2 - 1 = 49 each. The lower limits keep the grid
// usable while the widget is tiny.
void TPresetListBox::UpdateGrid() {
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int clientWidth = width() - 2 * frameWidth();
  const int clientHeight = height() - 2 * frameWidth();
  columns_ = std::max(1, clientWidth / columnWidth_);
  // So that the rows fit above the horizontal scroll bar.
  itemHeight_ = std::max(8, (clientHeight - scrollBar) / rows_ - 1);
  setGridSize(QSize(std::max(8, clientWidth / columns_), itemHeight_));
  horizontalScrollBar()->setSingleStep(gridSize().width() / 2);
}

void TPresetListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  UpdateGrid();
}

QImage TPresetListBox::Preview(int row, const QColor& background) {
  if (row < 0 || row >= static_cast<int>(previews_.size())) return {};
  if (!loaded_[row]) {
    // Set before the lookup, so a name without a picture is not looked up again at each painting.
    loaded_[row] = true;
    const std::string name = item(row)->text().toStdString();
    if (!name.empty() && Source()) {
      gdi::Bitmap picture = Source()(name);
      previews_[row] = ToImage(picture);
    }
  }
  if (previews_[row].isNull()) return {};
  // A copy, since the background differs between selected and unselected painting and the cached
  // picture must keep its white.
  QImage shown = previews_[row].copy();
  const QRgb white = qRgb(255, 255, 255), brush = background.rgb();
  for (int y = 0; y < shown.height(); ++y) {
    // The cast needs 32-bit pixels from ToImage; the comparison below leaves the alpha byte out.
    auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
    for (int x = 0; x < shown.width(); ++x)
      if ((line[x] & 0xFFFFFFu) == (white & 0xFFFFFFu)) line[x] = brush;
  }
  return shown;
}

QRect TPresetListBox::NoteArea() const {
  if (objectName() != "MainStyleListBox") return {};
  for (int row = 0; row < count(); ++row)
    if (item(row)->text().isEmpty()) {
      QRect first = visualRect(model()->index(row, 0));
      return QRect(first.left(), first.top(), 2 * gridSize().width(), rows_ * gridSize().height());
    }
  return {};
}

void DrawStyleNote(QPainter& painter, const QRect& area, const QPalette& palette) {
  painter.fillRect(area, palette.color(QPalette::Base));
  painter.setPen(palette.color(QPalette::Text));
  const QRect text = area.adjusted(10, 10, -4, -4);
  painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   Q(texts::kStyleNote));
}

QSize TPresetListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  auto* list = qobject_cast<const TPresetListBox*>(option.widget);
  return list ? list->gridSize() : QSize(80, 20);
}

void TPresetListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The option carries a const widget, but Preview fills the list's caches.
  auto* list = const_cast<TPresetListBox*>(qobject_cast<const TPresetListBox*>(option.widget));
  if (!list) return;
  const QString text = index.data().toString();
  painter->save();
  // The note items all draw the whole note, so any part of it repaints correctly.
  if (text.isEmpty() && list->objectName() == "MainStyleListBox") {
    QRect area = list->NoteArea();
    painter->setClipRect(area);
    DrawStyleNote(*painter, area, option.palette);
    // The view uses the same painter for the other items, so the note's clipping must not stay
    // behind.
    painter->restore();
    return;
  }
  const bool selected = option.state & QStyle::State_Selected;
  QColor brush = selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base);
  if (!selected && list->objectName() == "BevelListBox" && index.row() > 9) brush = kDarkBevelGround;
  QRect r = option.rect;
  painter->fillRect(r, brush);
  r.adjust(1, 1, -1, -1);
  if (selected) {
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->setPen(option.palette.color(QPalette::Light));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
  }
  const QImage preview = list->Preview(index.row(), brush);
  if (!preview.isNull()) {
    // The top-left part of the picture that fits, centred.
    const int w = std::min(preview.width(), r.width()), h = std::min(preview.height(), r.height());
    painter->drawImage(QPoint(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2), preview, QRect(0, 0, w, h));
  } else {
    QColor ink = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    // The bevel ground (0, 132, 66) has a lightness of (132 + 0) / 2 = 66 and so gets white text.
    if (!selected && brush.lightness() < 100) ink = Qt::white;  // readable on the dark ground
    painter->setPen(ink);
    // Without its picture the item shows its name, in a smaller font where the cell is narrow
    // and shortened only below that.
    QFont font = painter->font();
    // A font set in pixels reports a point size of -1, so the loop leaves it alone. A 9 point font
    // shrinks in half points to 6.5 at the least.
    while (font.pointSizeF() > 6.5 && QFontMetrics(font).horizontalAdvance(text) > r.width() - 2)
      font.setPointSizeF(font.pointSizeF() - 0.5);
    painter->setFont(font);
    painter->setClipRect(r);
    painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, painter->fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
  }
  painter->restore();
}

}  // namespace lwhirl
