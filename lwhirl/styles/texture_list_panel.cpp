/*
 * Draws lists of pictures cell by cell and loads each picture only when its cell is first painted.
 * The delegate passes every cell to TPictureListBox::PaintItem, which draws from the thumbnail
 * cache or from the map of tiles. A thumbnail too far ahead is only noted in pendingUpTo_;
 * paintEvent then covers the list with a message and a timer runs BuildPending. Both caches go by
 * row number, so they must be emptied whenever items_ changes, and Failed does this after a
 * picture could not be read.
 */
#include "styles/texture_list_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/error.h"
#include "gdi/canvas.h"
#include "styles/list_pictures.h"
#include "tools/bitmap_view_panel.h"

namespace lwhirl {

namespace {

// The largest cell an imprint pattern is tiled over.
constexpr int kTileCell = 128;

class TPictureListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Painting fills the list's caches, so the const of option.widget has to be cast away. For
    // another kind of widget nothing is drawn.
    if (auto* list = const_cast<TPictureListBox*>(qobject_cast<const TPictureListBox*>(option.widget)))
      list->PaintItem(*painter, option, index.row());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    auto* list = qobject_cast<const TPictureListBox*>(option.widget);
    return list ? list->gridSize() : QSize(45, 40);
  }
};

void DrawItemText(QPainter& painter, const QRect& r, const QString& text, const QPalette& palette) {
  painter.setPen(palette.color(QPalette::Text));
  painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace

TPictureListBox::TPictureListBox(const QString& name, int rows, Drawing drawing, QWidget* parent)
    : TPresetListBox(name, rows, parent), drawing_(drawing) {
  setItemDelegate(new TPictureListDelegate(this));
}

void TPictureListBox::SetPictureItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // The caches know rows and not names; kept over a change of items, they would show the old
  // pictures beside the new strings.
  thumbnails_.Clear();
  tiles_.clear();
  pendingUpTo_ = -1;
  SetItems(items_);
}

void TPictureListBox::SelectItem(const std::string& item) {
  const auto it = std::find(items_.begin(), items_.end(), item);
  clearSelection();
  // Row -1 leaves the list without a current item.
  setCurrentRow(it == items_.end() ? -1 : static_cast<int>(it - items_.begin()));
}

// Called in the middle of a paint, where rebuilding the rows would pull them from under the view,
// so the work waits for the event loop. The timer is bound to this list and lapses if the list is
// deleted first.
void TPictureListBox::Failed(const std::string& message) {
  // The list lost the item; its widget follows once the drawing is over.
  QTimer::singleShot(0, this, [this, message] {
    const int current = currentRow();
    std::vector<std::string> kept = items_;
    SetPictureItems(std::move(kept));
    // If the last of six items was current and one is gone, min(5, 4) selects row 4; an empty list
    // gives -1.
    setCurrentRow(std::min(current, count() - 1));
    if (pictureFailed) pictureFailed(message);
  });
}

void TPictureListBox::BuildPending() {
  const int upTo = pendingUpTo_;
  // Cleared before building, so the next paint starts afresh. Several paints may each have queued
  // a timer, and the later calls then find -1 and return.
  pendingUpTo_ = -1;
  if (upTo < 0) return;
  try {
    // pendingUpTo_ is a count and BuildUpTo takes a position, hence the minus one.
    thumbnails_.BuildUpTo(items_, upTo - 1);
  } catch (const Error& e) {
    Failed(e.what());
  }
  viewport()->update();
}

void TPictureListBox::paintEvent(QPaintEvent* event) {
  // The base class paints the cells, and PaintItem may set pendingUpTo_ during that, so the test
  // has to come after it.
  TPresetListBox::paintEvent(event);
  if (pendingUpTo_ < 0) return;
  // Far ahead of the thumbnails built: say so, then build them before the next drawing.
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
  DrawItemText(painter, viewport()->rect(), Q(texts::kTexturesLoading), palette());
  QTimer::singleShot(0, this, [this] { BuildPending(); });
}

void TPictureListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
      setCurrentRow(index.row());
      emit RightClicked(index.row());
    }
    // The right button never reaches the base class, and a press beside the items does nothing.
    return;
  }
  TPresetListBox::mousePressEvent(event);
}

void TPictureListBox::PaintItem(QPainter& painter, const QStyleOptionViewItem& option, int row) {
  // After a failed picture items_ is shorter than the widget until the timer in Failed has run, so
  // a row may lie beyond its end.
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  QRect r = option.rect;
  painter.save();
  painter.setClipRect(option.rect);
  if (drawing_ == Drawing::Thumbnails) {
    if (selected) {
      painter.fillRect(r, palette.color(QPalette::Base));
      painter.fillRect(r, QBrush(palette.color(QPalette::Highlight), Qt::DiagCrossPattern));
      r.adjust(4, 4, -4, -4);
    } else {
      painter.fillRect(r, palette.color(QPalette::Base));
      r.adjust(1, 1, 0, 0);
    }
    // With 10 thumbnails built, row 10 is the next one and is built on the spot, while row 12
    // raises the pending count to 13. Rows painted in order thus never need the message.
    if (thumbnails_.Count() < row) {
      pendingUpTo_ = std::max(pendingUpTo_, row + 1);
    } else {
      if (thumbnails_.Count() == row) {
        try {
          thumbnails_.BuildUpTo(items_, row);
        } catch (const Error& e) {
          Failed(e.what());
        }
      }
      // Null after a failed build; the cell then shows only its background.
      if (const gdi::Bitmap* thumbnail = thumbnails_.At(row)) {
        if (thumbnail->Empty())
          DrawItemText(painter, r, Q(items_[row]), palette);
        else  // cut to the cell, and in the middle of a cell taller than it
          painter.drawImage(QPoint(r.left(), r.top() + std::max(0, (r.height() - thumbnail->Height()) / 2)),
                            ToImage(*thumbnail), QRect(0, 0, r.width(), r.height()));
      }
    }
  } else {
    // A selected pattern stands in a frame of the highlight colour.
    painter.fillRect(r, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const int in = selected ? 4 : 2;
    r.adjust(in, in, -in, -in);
    auto tile = tiles_.find(row);
    if (tile == tiles_.end()) {
      gdi::Bitmap picture;
      ShortString name;
      try {
        styles::LoadListTexture(items_, picture, name, row);
        gdi::Bitmap colour(picture.Width(), picture.Height());
        // Copying into a new bitmap gives a colour picture whatever the source's depth. An empty
        // picture stays empty and leads to the item's text below.
        if (!picture.Empty()) gdi::Canvas(colour).BitBlt(0, 0, picture.Width(), picture.Height(), picture, 0, 0);
        tile = tiles_.emplace(row, styles::TilePart(colour, kTileCell, kTileCell)).first;
      } catch (const Error& e) {
        Failed(e.what());
        // The lost item moves the later rows up by one, so all tiles are dropped. The iterator
        // still equals end(), so this cell draws no pattern.
        tiles_.clear();
      }
    }
    if (tile != tiles_.end()) {
      if (tile->second.Empty()) {
        DrawItemText(painter, r, Q(items_[row]), palette);
      } else {
        painter.setClipRect(r);
        const QImage image = ToImage(tile->second);
        // A tile 50 wide in a cell 120 wide is drawn at 0, 50 and 100, and the clip cuts the last
        // one.
        for (int y = r.top(); y <= r.bottom(); y += image.height())
          for (int x = r.left(); x <= r.right(); x += image.width()) painter.drawImage(x, y, image);
      }
    }
  }
  painter.restore();
}

}  // namespace lwhirl
