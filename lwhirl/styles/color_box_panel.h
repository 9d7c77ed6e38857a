#pragma once
// The owner-drawn colour boxes of the Shadow and Frame pages (ColorComboBox,
// FrameBGColorComboBox): 17 items each showing a colour, the 16 standard colours and the
// box's own custom colour, which "RGB..." marks. Drawn by ColorComboBoxDrawItem, in the list
// and in the closed box alike.
#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "engine/groups.h"

namespace lwhirl {

class TColorComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TColorComboBox(const QString& name, QWidget* parent = nullptr);

  TColor ItemColor(int item) const;
  // The colour of the selected item.
  TColor Color() const { return ItemColor(currentIndex()); }
  // Selects the item of `color`; any other colour becomes the custom item's.
  void ShowColor(TColor color);
  // After a choice in the list: the custom item asks for its colour (a cancel keeps it) and
  // stays selected.
  void ChooseCustom(const std::function<std::optional<TColor>(TColor)>& chooseColor);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// ColorComboBoxDrawItem: the item's rectangle in its colour, "RGB..." over the custom item.
void ColorComboBoxDrawItem(QPainter& painter, const QRect& rect, TColor color, bool custom, bool selected);

class TColorItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace lwhirl
