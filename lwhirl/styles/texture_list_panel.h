#pragma once
// The picture lists of the Surface page: TextureListBox and SurfaceSimpleListBox show 60 x 40
// thumbnails built in order while they are drawn (a long way ahead shows "Textures are
// loaded. Please wait..." while the missing ones are built); ImprintListBox tiles each
// pattern over its cell. Items whose library picture is missing show their item string.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "styles/preset_list_panel.h"
#include "styles/texture_lists.h"

namespace lwhirl {

class TPictureListBox : public TPresetListBox {
  Q_OBJECT
 public:
  enum class Drawing { Thumbnails, Tiles };
  TPictureListBox(const QString& name, int rows, Drawing drawing, QWidget* parent = nullptr);

  Drawing Kind() const { return drawing_; }
  // The item strings; a picture that cannot be read takes its item out of them.
  std::vector<std::string>& Items() { return items_; }
  void SetPictureItems(std::vector<std::string> items);
  // The item whose string equals `item` becomes the current one; none when there is none.
  void SelectItem(const std::string& item);
  // Shown after a picture failed while the list was drawn (its item is gone by then).
  std::function<void(const std::string& message)> pictureFailed;

  // How many thumbnails are built, from the first item on.
  int ThumbnailsBuilt() const { return thumbnails_.Count(); }
  // The delegate's drawing of one item.
  void PaintItem(QPainter& painter, const QStyleOptionViewItem& option, int row);

 signals:
  // A press of the right mouse button on an item, which selects it.
  void RightClicked(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Failed(const std::string& message);
  void BuildPending();

  Drawing drawing_;
  std::vector<std::string> items_;
  styles::ThumbnailCache thumbnails_;
  std::map<int, gdi::Bitmap> tiles_;  // the part of each imprint pattern its cell shows
  int pendingUpTo_ = -1;              // thumbnails to build before the next drawing
};

}  // namespace lwhirl
