/*
 * Keeps each item's colour as item data under one role, which ItemColor and the list's delegate
 * read back. The closed box and the open list both end in ColorComboBoxDrawItem, so they look
 * alike. The constructor fills the standard items once; afterwards only the custom item's colour
 * changes, through ShowColor or ChooseCustom.
 */
#include "styles/color_box_panel.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "styles/panel_values.h"
#include "tools/bitmap_view_panel.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr int kColorRole = Qt::UserRole;

}  // namespace

TColorComboBox::TColorComboBox(const QString& name, QWidget* parent) : QComboBox(parent) {
  setObjectName(name);
  // QComboBox does not take ownership of a delegate, so the box is made its parent and deletes it.
  setItemDelegate(new TColorItemDelegate(this));
  setMaxVisibleItems(styles::ColorBoxItems);
  for (int i = 0; i < styles::ColorBoxItems; ++i) {
    // The text is never painted: the delegate draws from the colour role and paintEvent clears
    // currentText.
    addItem("x");
    const TColor color = i < styles::CustomColorItem ? styles::PanelColors[i] : gdi::Rgb(0, 0, 0);
    setItemData(i, static_cast<uint>(color), kColorRole);
  }
  setCurrentIndex(0);
}

TColor TColorComboBox::ItemColor(int item) const {
  // With nothing selected currentIndex() is -1, so Color() gives 0, black.
  if (item < 0 || item >= count()) return 0;
  return static_cast<TColor>(itemData(item, kColorRole).toUInt());
}

void TColorComboBox::ShowColor(TColor color) {
  const int item = styles::ColorBoxItemOf(color);
  if (item == styles::CustomColorItem) setItemData(item, static_cast<uint>(color), kColorRole);
  setCurrentIndex(item);
  // Selecting the item that is already current changes nothing, so a repaint is asked for in case
  // only its colour changed.
  update();
}

void TColorComboBox::ChooseCustom(const std::function<std::optional<TColor>(TColor)>& chooseColor) {
  if (currentIndex() != styles::CustomColorItem) return;
  if (std::optional<TColor> chosen = chooseColor(ItemColor(styles::CustomColorItem)))
    setItemData(styles::CustomColorItem, static_cast<uint>(*chosen), kColorRole);
  setCurrentIndex(styles::CustomColorItem);
  update();
}

void TColorComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  ColorComboBoxDrawItem(painter, field.adjusted(1, 1, -1, -1), Color(), currentIndex() == styles::CustomColorItem, false);
}

void ColorComboBoxDrawItem(QPainter& painter, const QRect& rect, TColor color, bool custom, bool selected) {
  painter.save();
  painter.fillRect(rect, ToQColor(color));
  if (selected) {
    // The chosen row of the open list keeps its colour, framed.
    painter.setPen(QPen(ToQColor(ContrastColor(color, 1)), 1, Qt::DotLine));
    // QPainter's one-pixel outline reaches one pixel past the rectangle's width and height, so -2
    // leaves an even gap: in a row 20 wide the frame covers 18.
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
  }
  if (custom) {
    painter.setPen(ToQColor(ContrastColor(color, 1)));
    painter.drawText(rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(texts::kCustomColor));
  }
  painter.restore();
}

void TColorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto color = static_cast<TColor>(index.data(kColorRole).toUInt());
  ColorComboBoxDrawItem(*painter, option.rect.adjusted(1, 1, -1, -1), color, index.row() == styles::CustomColorItem,
                        option.state & QStyle::State_Selected);
}

}  // namespace lwhirl
