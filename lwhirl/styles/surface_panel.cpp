/*
 * Builds the page on which a surface's fill is edited, and carries clicks to the engine and the
 * engine's state back to the controls. Commands run through host_.Guarded, change the engine and
 * end in RenderSurface when the picture changes. surface_ is the surface being edited and is set
 * by UpdateSurfacePanel, so handlers that read it rely on that call after a switch between text
 * and background. gradient_ is shared by the gradient list box, its delegate and the page. Lists
 * and colour maps are loaded by the first RefreshFromEngine.
 */
#include "styles/surface_panel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <filesystem>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/error.h"
#include "base/text_case.h"
#include "gdi/canvas.h"
#include "styles/list_pictures.h"
#include "styles/style_builders.h"
#include "tools/bitmap_view_panel.h"
#include "tools/edit_texts.h"
#include "tools/host.h"
#include "tools/user_dirs.h"
#include "tools/utils.h"
#include "tools/utils_dialog.h"
#include "whirllib/resource_library.h"

namespace lwhirl {

namespace {

// The delegate's row height; the list box also uses it to find where the items end.
constexpr int kItemHeight = 20;  // of the gradient list

// The colour map of the library stretched to a control's size; empty while the library is
// missing.
gdi::Bitmap ColorMapOfSize(int width, int height) {
  // The check comes first so that a missing map gives an empty bitmap, which TLeaveImage draws as
  // a plain area and answers with no colour.
  if (!whirllib::FindResource(whirllib::ResourceType::Bitmap, "ColorMap")) return {};
  const gdi::Bitmap map = whirllib::LoadResourceBitmap("ColorMap");
  gdi::Bitmap stretched(width, height);
  // The map is stretched to the control's pixels because TLeaveImage looks colours up by widget
  // position without scaling.
  gdi::Canvas(stretched).StretchBlt(0, 0, width, height, map, 0, 0, map.Width(), map.Height());
  return stretched;
}

QToolButton* PageButton(QWidget* parent, const char* name, std::string_view caption, std::string_view glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Q(caption));
  if (!glyph.empty()) button->setIcon(AppIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setToolButtonStyle(glyph.empty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
  button->setCheckable(true);
  button->setAutoRaise(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setFixedHeight(28);
  return button;
}

QToolButton* SideButton(QWidget* parent, const char* name, std::string_view glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(AppIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(34, 34);
  button->setAutoRaise(true);
  return button;
}

// A panel of a list with a strip of buttons at its right.
QWidget* ListPanel(QWidget* parent, const char* name, QWidget* list, const char* stripName,
                   std::initializer_list<QToolButton*> buttons, QWidget*& strip) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  // The list and the buttons come with another parent; adding them to these layouts moves them
  // under the panel and the strip, which then own them.
  row->addWidget(list, 1);
  strip = new QWidget(panel);
  strip->setObjectName(stripName);
  auto* column = new QVBoxLayout(strip);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  for (QToolButton* b : buttons) column->addWidget(b);
  column->addStretch(1);
  row->addWidget(strip);
  return panel;
}

// The companions of a colour map: the paint box, the label and the hex edit, one above the other.
QWidget* Companions(QWidget* parent, TLeaveImage* image, const char* paintBox, const char* label, const char* hexEdit) {
  auto* column = new QWidget(parent);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  // Storing the controls in the image is what ties them to it: ShowColorOn fills whatever
  // companions the image holds, and the page copies the pointers to its own members.
  image->RGBPaintbox = new TColorPaintBox(column);
  image->RGBPaintbox->setObjectName(paintBox);
  image->RGBPaintbox->setFixedSize(64, 40);
  image->RGBPaintbox->setCursor(Qt::PointingHandCursor);
  image->RGBLabel = new QLabel(column);
  image->RGBLabel->setObjectName(label);
  image->RGBLabel->setMinimumWidth(64);
  image->HexEdit = new QLineEdit(column);
  image->HexEdit->setObjectName(hexEdit);
  image->HexEdit->setFixedWidth(64);
  image->HexEdit->setMaxLength(8);
  layout->addWidget(image->RGBPaintbox);
  layout->addWidget(image->RGBLabel);
  layout->addWidget(image->HexEdit);
  layout->addStretch(1);
  return column;
}

}  // namespace

// ------------------------------------------------------------------ the pickers' controls

void TColorPaintBox::SetColor(TColor color) {
  color_ = color;
  update();
}

void TColorPaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.fillRect(r.adjusted(4, 4, -4, -4), ToQColor(color_));
}

void TColorPaintBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Clicked();
}

TLeaveImage::TLeaveImage(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is held, and the colour under the
  // pointer could not be shown while hovering.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

// Keeps the map twice, picture_ for ColorAt and shown_ for painting. Both must change together, or
// the colour picked would differ from the one seen.
void TLeaveImage::SetMap(const gdi::Bitmap& map) {
  picture_ = map;
  shown_ = map.Empty() ? QImage() : ToImage(map);
  update();
}

// One widget pixel stands for one map pixel, as paintEvent draws the map unscaled from the top
// left corner. Positions outside give no colour; they do occur, since Qt keeps sending moves to a
// widget in which a button is held after the pointer has left it.
std::optional<TColor> TLeaveImage::ColorAt(QPoint at) const {
  if (picture_.Empty() || at.x() < 0 || at.y() < 0 || at.x() >= picture_.Width() || at.y() >= picture_.Height())
    return std::nullopt;
  return picture_.GetPixel(at.x(), at.y());
}

void TLeaveImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (shown_.isNull())
    p.fillRect(rect(), palette().color(QPalette::Base));
  else
    p.drawImage(0, 0, shown_);
  // The sunken edge round the map.
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.lineWidth = 2;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  frame.frameShape = QFrame::Panel;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
}

void TLeaveImage::mouseMoveEvent(QMouseEvent* event) { emit MouseMoved(event->position().toPoint()); }

void TLeaveImage::mousePressEvent(QMouseEvent* event) {
  emit MousePressed(event->position().toPoint(), event->button());
}

void TLeaveImage::leaveEvent(QEvent*) { emit MouseLeft(); }

// ------------------------------------------------------------------ the gradient list

namespace {

// Paints a row from the model by its number; the rows themselves hold no data. The model is kept
// by reference, so a repaint shows its state at that moment.
class TGradientItemDelegate : public QStyledItemDelegate {
 public:
  TGradientItemDelegate(const styles::GradientList& model, QObject* parent)
      : QStyledItemDelegate(parent), model_(model) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int item = index.row();
    QRect r = option.rect;
    if (model_.IsNewItem(item)) {
      p->fillRect(r, option.palette.color(QPalette::Base));
      p->setPen(option.palette.color(QPalette::PlaceholderText));
      p->drawText(r, Qt::AlignCenter, Q(texts::kNewGradientColor));
    } else {
      p->fillRect(r, ToQColor(model_.Color(item)));
    }
    // The mark follows the model's selection; Qt's own is switched off in the list box.
    if (item != model_.Selected()) return;
    // A raised edge, and 2 pixels further in a sunken one.
    auto edge = [p](QRect e, QColor light, QColor dark) {
      p->setPen(light);
      p->drawLine(e.topLeft(), e.topRight());
      p->drawLine(e.topLeft(), e.bottomLeft());
      p->setPen(dark);
      p->drawLine(e.bottomLeft(), e.bottomRight());
      p->drawLine(e.topRight(), e.bottomRight());
    };
    edge(r, Qt::white, Qt::black);
    edge(r.adjusted(3, 3, -3, -3), Qt::black, Qt::white);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {60, kItemHeight}; }

 private:
  const styles::GradientList& model_;
};

}  // namespace

// A view of the page's GradientList: mouse and keys change the model directly, and signals tell
// the page when the engine has to follow. ItemClicked comes at once, Reordered only at the end of
// a drag, Deleted after a successful deletion.
TGradientListBox::TGradientListBox(styles::GradientList& model, QWidget* parent) : QListWidget(parent), model_(model) {
  setObjectName("VerlaufListBox");
  setItemDelegate(new TGradientItemDelegate(model_, this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Pixel scrolling makes the scroll bar's value a number of pixels, which paintEvent subtracts
  // when it looks for room for the hint.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Brings the number of rows to the model's item count, from 4 colours 5 rows and from 10 colours
// 10, and repaints. The repaint is needed even when no row comes or goes, because the rows are
// empty strings and a changed colour does not touch them.
void TGradientListBox::ShowModel() {
  while (count() > model_.ItemCount()) delete takeItem(count() - 1);
  while (count() < model_.ItemCount()) addItem(QString());
  viewport()->update();
}

void TGradientListBox::SetDeleteHint(bool shown) {
  deleteHint_ = shown;
  viewport()->update();
}

// Handles the press without the base class, so Qt starts no selection or drag of its own. The
// model's selection is set before ItemClicked is emitted, because the page's handler reads the
// colour of the selected item.
void TGradientListBox::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid() || event->button() != Qt::LeftButton) return;
  dragged_ = model_.IsNewItem(index.row()) ? -1 : index.row();
  moved_ = false;
  model_.Select(index.row());
  viewport()->update();
  emit ItemClicked(index.row());
}

// Swaps whenever the pointer reaches another row: A, B, C with A dragged down row by row becomes
// B, A, C and then B, C, A. Only the model changes here; the engine gets the new order on release.
void TGradientListBox::mouseMoveEvent(QMouseEvent* event) {
  if (dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid() || !model_.DragOver(dragged_, index.row())) return;
  dragged_ = index.row();
  moved_ = true;
  viewport()->update();
}

void TGradientListBox::mouseReleaseEvent(QMouseEvent*) {
  // A press without a swap ends here silently, so a plain click does not apply the whole gradient.
  // The state is cleared before the signal goes out.
  const bool dropped = dragged_ >= 0 && moved_;
  dragged_ = -1;
  moved_ = false;
  if (dropped) emit Reordered();
}

void TGradientListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    // DeleteSelected refuses when fewer than three colours are left or "<new>" is selected; the
    // key is then swallowed without effect. The rows are brought in line before Deleted lets the
    // page write the shorter gradient to the engine.
    if (model_.DeleteSelected()) {
      ShowModel();
      emit Deleted();
    }
    return;
  }
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    // Clamped to the items, so the keys stop at both ends. With nothing selected (-1), Down gives
    // 0 and Up gives -2, which is clamped to 0 as well.
    const int item = std::clamp(model_.Selected() + (event->key() == Qt::Key_Up ? -1 : 1), 0, model_.ItemCount() - 1);
    model_.Select(item);
    scrollToItem(this->item(item));
    viewport()->update();
    emit ItemClicked(item);
    return;
  }
  QListWidget::keyPressEvent(event);
}

// The hint is drawn over the finished list, and only if it starts below the last item. With a view
// 190 high, a hint of 45 and a font height of 16, top is 137: 6 unscrolled items end at 120 and
// leave room, 7 end at 140 and suppress it.
void TGradientListBox::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!deleteHint_) return;
  // At the bottom, wrapped to the list's width, where no item lies.
  QPainter p(viewport());
  const QRect room(2, 0, viewport()->width() - 4, viewport()->height());
  const QRect text = p.fontMetrics().boundingRect(room, Qt::TextWordWrap, Q(texts::kDeleteColorHint));
  const int top = viewport()->height() - text.height() - fontMetrics().height() / 2;
  if (top < model_.ItemCount() * kItemHeight - verticalScrollBar()->value()) return;
  p.setPen(palette().color(QPalette::PlaceholderText));
  p.drawText(QRect(room.left(), top, room.width(), text.height()), Qt::TextWordWrap, Q(texts::kDeleteColorHint));
}

// ------------------------------------------------------------------ the page

TSurfacePanel::TSurfacePanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::SurfacePage, parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(6);

  SurfaceLeftPanel = new QWidget(this);
  SurfaceLeftPanel->setObjectName("SurfaceLeftPanel");
  SurfaceLeftPanel->setFixedWidth(150);
  auto* left = new QVBoxLayout(SurfaceLeftPanel);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(1);
  SurfaceTextSpeedButton = PageButton(SurfaceLeftPanel, "SurfaceTextSpeedButton", texts::kTextSurfaceCaption, "");
  SurfaceBGSpeedButton = PageButton(SurfaceLeftPanel, "SurfaceBGSpeedButton", texts::kBackgroundCaption, "");
  for (QToolButton* b : {SurfaceTextSpeedButton, SurfaceBGSpeedButton}) {
    // Auto-exclusive buttons of one parent form a set of their own, separate from the kind
    // buttons, which are tied by kindGroup_. One of the two is therefore checked, and
    // UpdateSurfacePanel can derive the surface from it.
    b->setAutoExclusive(true);
    b->setAutoRaise(false);
    left->addWidget(b);
  }
  SurfaceTextSpeedButton->setChecked(true);
  left->addSpacing(6);
  SurfaceColorSpeedButton =
      PageButton(SurfaceLeftPanel, "SurfaceColorSpeedButton", texts::kColorCaption, "GlyphColor0");
  SurfaceVerlaufSpeedButton =
      PageButton(SurfaceLeftPanel, "SurfaceVerlaufSpeedButton", texts::kVerlaufCaption, "GlyphVerlauf0");
  SurfaceTextureSpeedButton =
      PageButton(SurfaceLeftPanel, "SurfaceTextureSpeedButton", texts::kTextureCaption, "GlyphTex0");
  auto* imprintRow = new QHBoxLayout();
  imprintRow->setSpacing(0);
  SurfaceImprintCheckBox = new QCheckBox(SurfaceLeftPanel);
  SurfaceImprintCheckBox->setObjectName("SurfaceImprintCheckBox");
  SurfaceImprintSpeedButton =
      PageButton(SurfaceLeftPanel, "SurfaceImprintSpeedButton", texts::kImprintCaption, "IMPRINT");
  imprintRow->addWidget(SurfaceImprintCheckBox);
  imprintRow->addWidget(SurfaceImprintSpeedButton, 1);
  kindGroup_ = new QButtonGroup(this);
  for (QToolButton* b : {SurfaceColorSpeedButton, SurfaceVerlaufSpeedButton, SurfaceTextureSpeedButton}) {
    kindGroup_->addButton(b);
    left->addWidget(b);
  }
  // The imprint is no fill kind, but its button joins the group so that opening its list releases
  // the kind button, and choosing a kind releases it.
  kindGroup_->addButton(SurfaceImprintSpeedButton);
  left->addLayout(imprintRow);
  left->addStretch(1);
  layout->addWidget(SurfaceLeftPanel);

  SurfacePanels = new QStackedWidget(this);
  layout->addWidget(SurfacePanels, 1);

  // The plain colour.
  SurfaceColorPanel = new QWidget(SurfacePanels);
  SurfaceColorPanel->setObjectName("SurfaceColorPanel");
  {
    auto* row = new QHBoxLayout(SurfaceColorPanel);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(8);
    SurfaceColorImage = new TLeaveImage(SurfaceColorPanel);
    SurfaceColorImage->setObjectName("SurfaceColorImage");
    SurfaceColorImage->setFixedSize(styles::ColorMapWidth, styles::ColorMapHeight);
    row->addWidget(SurfaceColorImage, 0, Qt::AlignTop);
    row->addWidget(Companions(SurfaceColorPanel, SurfaceColorImage, "SurfaceColorPaintBox", "SurfaceColorLabel",
                              "SurfaceColorHexEdit"));
    row->addStretch(1);
    SurfaceColorLabel = SurfaceColorImage->RGBLabel;
    SurfaceColorHexEdit = SurfaceColorImage->HexEdit;
    SurfaceColorPaintBox = SurfaceColorImage->RGBPaintbox;
  }

  // The gradient.
  SurfaceVerlaufPanel = new QWidget(SurfacePanels);
  SurfaceVerlaufPanel->setObjectName("SurfaceVerlaufPanel");
  {
    auto* row = new QHBoxLayout(SurfaceVerlaufPanel);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(8);
    VerlaufListBox = new TGradientListBox(gradient_, SurfaceVerlaufPanel);
    VerlaufListBox->setFixedWidth(92);
    row->addWidget(VerlaufListBox);
    auto* middle = new QVBoxLayout();
    middle->setSpacing(6);
    VerlaufImage = new TLeaveImage(SurfaceVerlaufPanel);
    VerlaufImage->setObjectName("VerlaufImage");
    VerlaufImage->setFixedSize(161, 125);
    middle->addWidget(VerlaufImage);
    auto* tools = new QHBoxLayout();
    tools->setSpacing(4);
    VerlaufStyleSpeedButton = SideButton(SurfaceVerlaufPanel, "VerlaufStyleSpeedButton", "VERLAUF1");
    VerlaufAngleComboBox = EditableComboBox(SurfaceVerlaufPanel, "VerlaufAngleComboBox", texts::kVerlaufAngleItems);
    VerlaufAngleComboBox->setFixedWidth(70);
    VerlaufRepeatComboBox = EditableComboBox(SurfaceVerlaufPanel, "VerlaufRepeatComboBox", texts::kVerlaufRepeatItems);
    VerlaufRepeatComboBox->setFixedWidth(58);
    VerlaufTauschenSpeedButton = SideButton(SurfaceVerlaufPanel, "VerlaufTauschenSpeedButton", "REVERSE");
    tools->addWidget(VerlaufStyleSpeedButton);
    tools->addWidget(VerlaufAngleComboBox);
    tools->addWidget(VerlaufRepeatComboBox);
    tools->addWidget(VerlaufTauschenSpeedButton);
    tools->addStretch(1);
    middle->addLayout(tools);
    middle->addStretch(1);
    row->addLayout(middle);
    row->addWidget(
        Companions(SurfaceVerlaufPanel, VerlaufImage, "VerlaufPaintBox", "VerlaufRGBLabel", "VerlaufHexEdit"));
    row->addStretch(1);
    VerlaufRGBLabel = VerlaufImage->RGBLabel;
    VerlaufHexEdit = VerlaufImage->HexEdit;
    VerlaufPaintBox = VerlaufImage->RGBPaintbox;

    VerlaufStylesPanel = new QFrame(this, Qt::Popup);
    VerlaufStylesPanel->setObjectName("VerlaufStylesPanel");
    VerlaufStylesPanel->setFrameShape(QFrame::StyledPanel);
    auto* styles = new QHBoxLayout(VerlaufStylesPanel);
    styles->setContentsMargins(3, 3, 3, 3);
    styles->setSpacing(2);
    // Button 0 shows the style in use, set apart from the choices 1 to 6. It starts with the
    // VERLAUF1 glyph and tag 0, and VerlaufStyleSpeedButtonClick gives it the surface's style
    // before each opening.
    for (int t = 0; t <= 6; ++t) {
      const std::string name = "VerlaufSpeedButton" + std::to_string(t);
      QToolButton* b =
          SideButton(VerlaufStylesPanel, name.c_str(), t == 0 ? "VERLAUF1" : "VERLAUF" + std::to_string(t));
      VerlaufSpeedButtons[t] = b;
      styles->addWidget(b);
      if (t == 0) styles->addSpacing(6);
      // The tag is read at the click, not captured, because that of button 0 changes with the
      // surface.
      connect(b, &QToolButton::clicked, this,
              [this, b] { host_.Guarded([this, b] { VerlaufAuswahlSpeedButtonClick(b->property("tag").toInt()); }); });
      b->setProperty("tag", t);
    }
  }

  // The texture and the imprint: a list with buttons at its right.
  TextureListBox = new TPictureListBox("TextureListBox", 4, TPictureListBox::Drawing::Thumbnails, SurfacePanels);
  TextureHistoryDirSpeedButton = SideButton(SurfacePanels, "TextureHistoryDirSpeedButton", "OPEN");
  TextureAlterSpeedButton = SideButton(SurfacePanels, "TextureAlterSpeedButton", "ALTERIMAGE");
  SurfaceTexturePanel = ListPanel(SurfacePanels, "SurfaceTexturePanel", TextureListBox, "TextureRightPanel",
                                  {TextureHistoryDirSpeedButton, TextureAlterSpeedButton}, TextureRightPanel);
  ImprintListBox = new TPictureListBox("ImprintListBox", 4, TPictureListBox::Drawing::Tiles, SurfacePanels);
  ImprintHistoryDirSpeedButton = SideButton(SurfacePanels, "ImprintHistoryDirSpeedButton", "OPEN");
  ImprintHistoryDirSpeedButton->setCheckable(true);
  ImprintInversSpeedButton = SideButton(SurfacePanels, "ImprintInversSpeedButton", "INVERT");
  SurfaceImprintPanel = ListPanel(SurfacePanels, "SurfaceImprintPanel", ImprintListBox, "ImprintRightPanel",
                                  {ImprintHistoryDirSpeedButton, ImprintInversSpeedButton}, ImprintRightPanel);

  TextureHistoryDirPopupMenu = new QMenu(this);
  TextureHistoryDirPopupMenu->setObjectName("TextureHistoryDirPopupMenu");
  TextureOpenDirMenu = TextureHistoryDirPopupMenu->addAction(Q(texts::kTextureOpenDir));
  TextureOpenDirMenu->setObjectName("TextureOpenDirMenu");
  TextureHistoryDirPopupMenu->addSeparator();
  // The group makes the folder entries exclusive and reports them through one signal, so entries
  // added later by AddHistoryEntry need no connection of their own.
  folderGroup_ = new QActionGroup(this);
  TextureStandardDirMenu = TextureHistoryDirPopupMenu->addAction(Q(texts::kTextureStandardDir));
  TextureStandardDirMenu->setObjectName("TextureStandardDirMenu");
  InternetTexturesDirMenu = TextureHistoryDirPopupMenu->addAction(Q(texts::kTexturesFromInternet));
  InternetTexturesDirMenu->setObjectName("InternetTexturesDirMenu");
  for (QAction* a : {TextureStandardDirMenu, InternetTexturesDirMenu}) {
    a->setCheckable(true);
    folderGroup_->addAction(a);
  }
  TextureStandardDirMenu->setChecked(true);

  // Outside expert mode: a colour map and one list of textures and gradients.
  SurfaceSimplePanel = new QWidget(SurfacePanels);
  SurfaceSimplePanel->setObjectName("SurfaceSimplePanel");
  {
    auto* row = new QHBoxLayout(SurfaceSimplePanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    SurfaceSimpleImage = new TLeaveImage(SurfaceSimplePanel);
    SurfaceSimpleImage->setObjectName("SurfaceSimpleImage");
    SurfaceSimpleImage->setFixedSize(120, 190);
    row->addWidget(SurfaceSimpleImage, 0, Qt::AlignTop);
    SurfaceSimpleListBox =
        new TPictureListBox("SurfaceSimpleListBox", 3, TPictureListBox::Drawing::Thumbnails, SurfaceSimplePanel);
    row->addWidget(SurfaceSimpleListBox, 1);
  }
  for (QWidget* panel :
       {SurfaceColorPanel, SurfaceVerlaufPanel, SurfaceTexturePanel, SurfaceImprintPanel, SurfaceSimplePanel})
    SurfacePanels->addWidget(panel);

  // The wiring.
  auto guarded = [this](auto command) { return [this, command] { host_.Guarded(command); }; };
  // setChecked does not emit clicked, so the refreshing code can set these buttons without
  // starting a command.
  for (QToolButton* b : {SurfaceTextSpeedButton, SurfaceBGSpeedButton})
    connect(b, &QToolButton::clicked, this, guarded([this] { SurfaceTextBGSpeedButtonClick(); }));
  for (QToolButton* b : {SurfaceColorSpeedButton, SurfaceVerlaufSpeedButton, SurfaceTextureSpeedButton})
    connect(b, &QToolButton::clicked, this, guarded([this, b] { SurfaceTextureRadioButtonClick(b); }));
  connect(SurfaceImprintSpeedButton, &QToolButton::clicked, this,
          guarded([this] { SurfaceImprintSpeedButtonClick(); }));
  connect(SurfaceImprintCheckBox, &QCheckBox::clicked, this, guarded([this] { SurfaceImprintCheckBoxClick(); }));
  for (TLeaveImage* image : {SurfaceColorImage, VerlaufImage}) {
    // Moving only previews the colour in the companions; nothing is written to the engine.
    connect(image, &TLeaveImage::MouseMoved, this, [this, image](QPoint at) {
      host_.Guarded([this, image, at] { ShowPickedColor(image, 0, PickMoved, at); });
    });
    connect(image, &TLeaveImage::MouseLeft, this,
            [this, image] { host_.Guarded([this, image] { ShowPickedColor(image, 0, PickCurrent); }); });
    connect(image, &TLeaveImage::MousePressed, this, [this, image](QPoint at, Qt::MouseButton button) {
      // The right button gives the colour map's colour to the other surface as a plain colour.
      const bool other = image == SurfaceColorImage && button == Qt::RightButton;
      // -1 lets ShowPickedColor take the edited surface. On the gradient map the right button has
      // no meaning of its own and picks for the selected item like the left.
      host_.Guarded([this, image, at, other] { ShowPickedColor(image, 0, PickPressed, at, other ? Other() : -1); });
    });
    connect(image->RGBPaintbox, &TColorPaintBox::Clicked, this,
            [this, image] { host_.Guarded([this, image] { SurfaceMoreColorSpeedButtonClick(image->RGBPaintbox); }); });
    connect(image->HexEdit, &QLineEdit::returnPressed, this,
            [this, image] { host_.Guarded([this, image] { SurfaceColorHexEditKeyDown(image->HexEdit); }); });
  }
  connect(SurfaceSimpleImage, &TLeaveImage::MousePressed, this, [this](QPoint at, Qt::MouseButton button) {
    host_.Guarded([this, at, button] { SurfaceSimpleImageMouseDown(at, button); });
  });
  connect(SurfaceSimpleListBox, &TPresetListBox::Clicked, this,
          [this](int row) { host_.Guarded([this, row] { SurfaceSimpleListBoxClick(row, surface_); }); });
  connect(SurfaceSimpleListBox, &TPictureListBox::RightClicked, this,
          [this](int row) { host_.Guarded([this, row] { SurfaceSimpleListBoxClick(row, Other()); }); });
  connect(TextureListBox, &TPresetListBox::Clicked, this,
          [this](int row) { host_.Guarded([this, row] { TextureListBoxClick(row, surface_); }); });
  connect(TextureListBox, &TPictureListBox::RightClicked, this,
          [this](int row) { host_.Guarded([this, row] { TextureListBoxClick(row, Other()); }); });
  connect(ImprintListBox, &TPresetListBox::Clicked, this,
          [this](int row) { host_.Guarded([this, row] { ImprintListBoxClick(row); }); });
  // The failure is thrown inside Guarded so that it takes the same way as an error in the page's
  // other commands.
  for (TPictureListBox* list : {TextureListBox, ImprintListBox, SurfaceSimpleListBox})
    list->pictureFailed = [this](const std::string& message) { host_.Guarded([message] { throw Error(message); }); };
  connect(VerlaufListBox, &TGradientListBox::ItemClicked, this,
          [this](int item) { host_.Guarded([this, item] { VerlaufListBoxClick(item); }); });
  connect(VerlaufListBox, &TGradientListBox::Reordered, this, guarded([this] { ApplyGradient(); }));
  connect(VerlaufListBox, &TGradientListBox::Deleted, this, guarded([this] { ApplyGradient(); }));
  for (QComboBox* box : {VerlaufAngleComboBox, VerlaufRepeatComboBox})
    OnComboValue(box, guarded([this] { VerlaufComboBoxChange(); }));
  connect(VerlaufTauschenSpeedButton, &QToolButton::clicked, this,
          guarded([this] { VerlaufTauschenSpeedButtonClick(); }));
  connect(VerlaufStyleSpeedButton, &QToolButton::clicked, this, guarded([this] { VerlaufStyleSpeedButtonClick(); }));
  connect(TextureHistoryDirSpeedButton, &QToolButton::clicked, this, [this] {
    TextureHistoryDirPopupMenu->popup(
        TextureHistoryDirSpeedButton->mapToGlobal(QPoint(0, TextureHistoryDirSpeedButton->height())));
  });
  connect(TextureOpenDirMenu, &QAction::triggered, this, guarded([this] { TextureOpenDirMenuClick(); }));
  connect(folderGroup_, &QActionGroup::triggered, this,
          [this](QAction* entry) { host_.Guarded([this, entry] { TextureDirMenuClick(entry); }); });
  connect(TextureAlterSpeedButton, &QToolButton::clicked, this, guarded([this] { TextureAlterSpeedButtonClick(); }));
  connect(ImprintHistoryDirSpeedButton, &QToolButton::clicked, this,
          guarded([this] { ImprintHistoryDirSpeedButtonClick(false); }));
  connect(ImprintInversSpeedButton, &QToolButton::clicked, this, guarded([this] { ImprintInversSpeedButtonClick(); }));
}

// ------------------------------------------------------------------ refreshing

void TSurfacePanel::InitSurfacePanel() {
  initialised_ = true;
  SurfaceColorImage->SetMap(host_.Session().Content.ColorMap.Empty()
                                ? ColorMapOfSize(styles::ColorMapWidth, styles::ColorMapHeight)
                                : host_.Session().Content.ColorMap);
  VerlaufImage->SetMap(ColorMapOfSize(VerlaufImage->width(), VerlaufImage->height()));
  SurfaceSimpleImage->SetMap(ColorMapOfSize(SurfaceSimpleImage->width(), SurfaceSimpleImage->height()));
  FillTextureList({});
  // The history has to be read before ShowHistory builds the menu entries from it.
  folders_.Read(host_.Settings(), PicturesFolder());
  ShowHistory();
  // Passing true skips the folder dialog: the button is released and the library's imprints are
  // listed.
  ImprintHistoryDirSpeedButtonClick(true);
  SurfaceSimpleListBox->SetPictureItems(whirllib::SimpleListItems());
  LoadKindGlyphs();
}

void TSurfacePanel::RefreshFromEngine(bool) {
  if (!initialised_) InitSurfacePanel();
  // Selections are cleared first, as UpdateSurfacePanel selects only what the surface uses: the
  // simple list gets none, and outside expert mode neither do the others.
  for (TPictureListBox* list : {TextureListBox, ImprintListBox, SurfaceSimpleListBox}) {
    list->clearSelection();
    list->setCurrentRow(-1);
  }
  UpdateSurfacePanel();
}

void TSurfacePanel::Shown() {
  if (initialised_) UpdateSurfacePanel();
}

void TSurfacePanel::ExpertModeChanged(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(SurfaceColorSpeedButton), static_cast<QWidget*>(SurfaceVerlaufSpeedButton),
                     static_cast<QWidget*>(SurfaceTextureSpeedButton)})
    w->setVisible(on);
  // Only the text can carry an imprint, so both controls depend on the surface too. surface_ must
  // be up to date here, which is why SurfaceTextBGSpeedButtonClick updates the page first.
  const bool imprint = on && surface_ == 1;
  SurfaceImprintCheckBox->setVisible(imprint);
  SurfaceImprintSpeedButton->setVisible(imprint);
  if (!on) {
    SurfacePanels->setCurrentWidget(SurfaceSimplePanel);
  } else if (initialised_) {
    ShowKindPanel(host_.Engine().Surface(surface_).Kind);
  }
}

void TSurfacePanel::ArrangeColumns(int) {
  TextureListBox->ArrangeColumns(45);
  // The imprint value depends on the folder button, so a change of that button has to be followed
  // by this call.
  ImprintListBox->ArrangeColumns(ImprintHistoryDirSpeedButton->isChecked() ? 40 : 35);
  SurfaceSimpleListBox->ArrangeColumns(45);
}

void TSurfacePanel::WindowClosing(SettingsStore& store) { folders_.Write(store); }

void TSurfacePanel::LoadKindGlyphs() {
  // glyphSurface_ records whose glyphs are loaded, so UpdateSurfacePanel fetches icons only when
  // the surface has changed. Text glyphs end in 0 and background glyphs in 1, the reverse of the
  // surface numbers.
  glyphSurface_ = SurfaceBGSpeedButton->isChecked() ? 0 : 1;
  const std::string suffix = glyphSurface_ == 0 ? "1" : "0";
  SurfaceColorSpeedButton->setIcon(AppIcon("GlyphColor" + suffix));
  SurfaceVerlaufSpeedButton->setIcon(AppIcon("GlyphVerlauf" + suffix));
  SurfaceTextureSpeedButton->setIcon(AppIcon("GlyphTex" + suffix));
}

// Brings the stack and the kind buttons in line with a kind without touching the engine;
// setChecked emits no clicked, so no command runs. Checking one button releases the others in
// kindGroup_, the imprint's included.
void TSurfacePanel::ShowKindPanel(int kind) {
  switch (kind) {
    case styles::KindTexture:
      SurfacePanels->setCurrentWidget(SurfaceTexturePanel);
      SurfaceTextureSpeedButton->setChecked(true);
      break;
    case styles::KindGradient:
      SurfacePanels->setCurrentWidget(SurfaceVerlaufPanel);
      SurfaceVerlaufSpeedButton->setChecked(true);
      break;
    default:
      SurfacePanels->setCurrentWidget(SurfaceColorPanel);
      SurfaceColorSpeedButton->setChecked(true);
      break;
  }
  VerlaufListBox->SetDeleteHint(kind == styles::KindGradient);
}

// Takes the edited surface from the two upper buttons and fills the expert controls from the
// engine, to which it writes nothing back. In expert mode it also reloads gradient_ and resets its
// selection, so changes of the list that were not applied are lost.
void TSurfacePanel::UpdateSurfacePanel() {
  if (glyphSurface_ != (SurfaceBGSpeedButton->isChecked() ? 0 : 1)) LoadKindGlyphs();
  surface_ = SurfaceTextSpeedButton->isChecked() ? 1 : 0;
  // The simple panel shows no state of the surface, so surface_ is all it needs.
  if (!host_.ExpertMode()) return;
  const TSurface& s = host_.Engine().Surface(surface_);
  ShowKindPanel(s.Kind);
  ShowPickedColor(SurfaceColorImage, 0, PickCurrent);
  // Show selects item 0, and the PickCurrent call for VerlaufImage below then displays that
  // colour; the order matters.
  gradient_.Show(s);
  VerlaufListBox->ShowModel();
  {
    // Without the blockers, setting the texts could run VerlaufComboBoxChange, which applies the
    // gradient and renders in the middle of a refresh.
    const QSignalBlocker angle(VerlaufAngleComboBox), repeat(VerlaufRepeatComboBox);
    SelectComboText(VerlaufRepeatComboBox, Q(texts::Format(texts::kVerlaufRepeatFormat, s.VerlaufRepeat)));
    SelectComboText(VerlaufAngleComboBox, Q(texts::Format(texts::kVerlaufAngleFormat, s.VerlaufAngle)));
  }
  // Only style 5 shows the angle, but the text is filled for every style because ApplyGradient
  // reads it from the hidden box too.
  VerlaufAngleComboBox->setVisible(s.VerlaufStyle == 5);
  VerlaufStyleSpeedButton->setIcon(
      s.VerlaufStyle >= 1 && s.VerlaufStyle <= 6 ? VerlaufSpeedButtons[s.VerlaufStyle]->icon() : QIcon());
  ShowPickedColor(VerlaufImage, 0, PickCurrent);
  TextureListBox->SelectItem(s.TextureName.Str());
  if (surface_ == 1) {
    const TVuzuDO& e = host_.Engine();
    SurfaceImprintCheckBox->setChecked(e.Imprint.ImprintOn != 0);
    if (e.Imprint.ImprintOn) ImprintListBox->SelectItem(e.Imprint.ImprintName.Str());
  }
}

// ------------------------------------------------------------------ surfaces and kinds

void TSurfacePanel::SurfaceTextBGSpeedButtonClick() {
  // UpdateSurfacePanel sets surface_, by which ExpertModeChanged shows or hides the imprint
  // controls; in the other order they would follow the surface just left.
  UpdateSurfacePanel();
  ExpertModeChanged(host_.ExpertMode());
}

void TSurfacePanel::SurfaceTextureRadioButtonClick(QAbstractButton* button) {
  TVuzuDO& e = host_.Engine();
  if (button == SurfaceTextureSpeedButton) {
    styles::SetSurfaceKind(e, surface_, styles::KindTexture, TextureListBox->Items());
    ShowKindPanel(styles::KindTexture);
  } else if (button == SurfaceColorSpeedButton) {
    styles::SetSurfaceKind(e, surface_, styles::KindColor, TextureListBox->Items());
    ShowKindPanel(styles::KindColor);
  } else {
    styles::SetSurfaceKind(e, surface_, styles::KindGradient, TextureListBox->Items());
    ShowKindPanel(styles::KindGradient);
  }
  RenderSurface();
}

// ------------------------------------------------------------------ the colour pickers

void TSurfacePanel::ShowColorOn(TLeaveImage* image, TColor color) {
  if (image->RGBPaintbox) image->RGBPaintbox->SetColor(color);
  if (image->RGBLabel) image->RGBLabel->setText(MessageLines(styles::ColorLabelText(color)));
  if (image->HexEdit) image->HexEdit->setText(Q(styles::ColorHexText(color)));
}

// The common path for the colours of both expert maps. PickCurrent shows the stored colour,
// PickMoved previews the one under the pointer, PickPressed applies that one, and PickGiven
// applies `given`, from the dialog or the hex edit. A negative `surface` means the edited one.
// Only the two applying modes write to the engine, record an undo step and render.
void TSurfacePanel::ShowPickedColor(TLeaveImage* image, TColor given, PickMode mode, QPoint at, int surface) {
  TVuzuDO& e = host_.Engine();
  const int target = surface < 0 ? surface_ : surface;
  TColor color = given;
  if (mode == PickMoved || mode == PickPressed) {
    const std::optional<TColor> under = image->ColorAt(at);
    if (!under) return;
    color = *under;
  }
  const bool apply = mode == PickPressed || mode == PickGiven;
  if (image == VerlaufImage) {
    // A colour slot needs an item, so without a selection the last one is taken, "<new>" if there
    // is one.
    if (gradient_.Selected() < 0) gradient_.Select(gradient_.ItemCount() - 1);
    // The slot of "<new>" is the one after the last colour; it exists, because that item is only
    // there below ten colours.
    if (mode == PickCurrent) color = e.Surface(target).VerlaufColors[gradient_.Selected()];
    if (apply) {
      // Picking on "<new>" with 3 colours fills slot 3, raises the count to 4 and selects item 4,
      // so ShowModel has to add a row. The companions below still get the picked colour.
      gradient_.PickColor(e, target, color);
      VerlaufListBox->ShowModel();
    }
  } else {
    if (mode == PickCurrent) color = e.Surface(target).Color;
    if (apply) {
      styles::PickSurfaceColor(e, target, color);
      // The other surface, by the right button, becomes that plain colour.
      if (target != surface_) e.Surface(target).Kind = styles::KindColor;
    }
  }
  // The companions show the edited surface; a colour given to the other one leaves them.
  if (target == surface_) ShowColorOn(image, color);
  if (apply) RenderSurface();
}

void TSurfacePanel::SurfaceMoreColorSpeedButtonClick(TColorPaintBox* box) {
  TLeaveImage* image = box == VerlaufPaintBox ? VerlaufImage : SurfaceColorImage;
  if (image == VerlaufImage && gradient_.Selected() < 0) gradient_.Select(gradient_.ItemCount() - 1);
  const TSurface& s = host_.Engine().Surface(surface_);
  const TColor current = image == VerlaufImage ? s.VerlaufColors[gradient_.Selected()] : s.Color;
  const std::optional<TColor> chosen = host_.ChooseColor(current);
  if (!chosen) return;
  ShowPickedColor(image, *chosen, PickGiven);
}

void TSurfacePanel::SurfaceColorHexEditKeyDown(QLineEdit* edit) {
  TLeaveImage* image = edit == VerlaufHexEdit ? VerlaufImage : SurfaceColorImage;
  if (image == VerlaufImage && gradient_.Selected() < 0) gradient_.Select(gradient_.ItemCount() - 1);
  const TSurface& s = host_.Engine().Surface(surface_);
  const TColor current = image == VerlaufImage ? s.VerlaufColors[gradient_.Selected()] : s.Color;
  // An empty edit gives the current colour back; it is applied all the same, and the edit is
  // filled with its six digits again.
  ShowPickedColor(image, styles::HexEditColor(UpperCase(S(edit->text())), current), PickGiven);
}

void TSurfacePanel::SurfaceSimpleImageMouseDown(QPoint at, Qt::MouseButton button) {
  const std::optional<TColor> color = SurfaceSimpleImage->ColorAt(at);
  if (!color) return;
  const int target = button == Qt::RightButton ? Other() : surface_;
  TVuzuDO& e = host_.Engine();
  styles::PickSurfaceColor(e, target, *color);
  e.Surface(target).Kind = styles::KindColor;
  RenderSurface();
}

void TSurfacePanel::SurfaceSimpleListBoxClick(int row, int surface) {
  const std::string status = styles::ApplySimpleItem(host_.Engine(), surface, SurfaceSimpleListBox->Items(), row);
  // Empty means that the row is no item; the first preset returns "0" and passes.
  if (status.empty()) return;
  host_.SetStatusPanel(1, Q(status));
  RenderSurface();
}

// ------------------------------------------------------------------ the gradient

void TSurfacePanel::VerlaufListBoxClick(int item) {
  // PickCurrent reads the engine's slot, not the list, so the slot is brought in line first.
  // "<new>" has no colour to write.
  if (!gradient_.IsNewItem(item)) host_.Engine().Surface(surface_).VerlaufColors[item] = gradient_.Color(item);
  ShowPickedColor(VerlaufImage, 0, PickCurrent);
}

void TSurfacePanel::ApplyGradient() {
  // Writes the whole list with the texts of both boxes. Apply throws on a text without a number or
  // fewer than two colours, and then neither the rows nor the picture are refreshed.
  gradient_.Apply(host_.Engine(), surface_, S(VerlaufRepeatComboBox->currentText()),
                  S(VerlaufAngleComboBox->currentText()));
  VerlaufListBox->ShowModel();
  RenderSurface();
}

void TSurfacePanel::VerlaufComboBoxChange() { ApplyGradient(); }

void TSurfacePanel::VerlaufTauschenSpeedButtonClick() {
  gradient_.Reverse();
  ApplyGradient();
}

void TSurfacePanel::VerlaufStyleSpeedButtonClick() {
  // Style 6 is hidden for the background, as AcceptGradientStyle refuses it there.
  VerlaufSpeedButtons[6]->setVisible(surface_ == 1);
  const int style = host_.Engine().Surface(surface_).VerlaufStyle;
  VerlaufSpeedButtons[0]->setIcon(style >= 1 && style <= 6 ? VerlaufSpeedButtons[style]->icon() : QIcon());
  // With the current style as its tag, button 0 just closes the popup, because AcceptGradientStyle
  // refuses the style in use.
  VerlaufSpeedButtons[0]->setProperty("tag", style);
  // Sized after button 6 has been shown or hidden, and moved in screen coordinates, as a popup is
  // a window of its own.
  VerlaufStylesPanel->adjustSize();
  VerlaufStylesPanel->move(VerlaufStyleSpeedButton->mapToGlobal(QPoint(0, VerlaufStyleSpeedButton->height())));
  VerlaufStylesPanel->show();
}

void TSurfacePanel::VerlaufAuswahlSpeedButtonClick(int style) {
  // Closed first, so the popup goes even when the style is refused.
  VerlaufStylesPanel->hide();
  if (!styles::AcceptGradientStyle(host_.Engine(), surface_, style)) return;
  VerlaufAngleComboBox->setVisible(style == 5);
  ApplyGradient();
  VerlaufStyleSpeedButton->setIcon(VerlaufSpeedButtons[style]->icon());
}

// ------------------------------------------------------------------ the textures

bool TSurfacePanel::FillTextureList(const std::string& folder) {
  if (folder.empty()) {
    TextureListBox->SetPictureItems(whirllib::TextureItems());
    return true;
  }
  std::vector<std::string> pictures = styles::FolderPictures(folder, true);
  if (pictures.empty()) {
    CurrentHost().ShowMessage(texts::Format(texts::kNoPicturesInFolder, {folder}), std::string(texts::kProgramTitle),
                              MessageIcon::Information, MessageButtons::Ok);
    // The list stays, with its thumbnails built anew.
    std::vector<std::string> kept = TextureListBox->Items();
    TextureListBox->SetPictureItems(std::move(kept));
    return false;
  }
  TextureListBox->SetPictureItems(std::move(pictures));
  return true;
}

void TSurfacePanel::TextureListBoxClick(int row, int surface) {
  TSurface& s = host_.Engine().Surface(surface);
  // A right click may come while the other surface has another fill; the edited one is on the
  // texture page already and keeps its kind.
  if (surface != surface_) s.Kind = styles::KindTexture;
  std::vector<std::string>& items = TextureListBox->Items();
  try {
    styles::LoadListTexture(items, s.Texture, s.TextureName, row);
  } catch (const Error&) {
    // LoadListTexture has taken the unreadable picture out of items, so the rows are rebuilt to
    // match before the error goes on. The copy is needed, as items refers to the list's own
    // vector.
    std::vector<std::string> kept = items;
    TextureListBox->SetPictureItems(std::move(kept));
    throw;
  }
  host_.SetStatusPanel(1, Q(texts::kTextureStatus + s.TextureName.Str()));
  RenderSurface();
}

void TSurfacePanel::ShowHistory() {
  // actions() returns a copy of the list, so entries can be removed during the loop. The two fixed
  // entries share the group and stay.
  for (QAction* entry : folderGroup_->actions())
    if (entry != TextureStandardDirMenu && entry != InternetTexturesDirMenu) {
      folderGroup_->removeAction(entry);
      TextureHistoryDirPopupMenu->removeAction(entry);
      // Not deleted at once: the entry may be the one whose triggered signal led here, through
      // TextureDirMenuClick and UseHistoryFolder.
      entry->deleteLater();
    }
  for (const std::string& folder : folders_.Folders()) AddHistoryEntry(folder);
}

void TSurfacePanel::AddHistoryEntry(const std::string& folder) {
  auto* entry = new QAction(Q(styles::TextureFolderHistory::Caption(folder)), TextureHistoryDirPopupMenu);
  entry->setCheckable(true);
  entry->setStatusTip(Q(folder));
  // The data carries the full path that TextureDirMenuClick opens and UseHistoryFolder compares;
  // the caption is for display.
  entry->setData(Q(folder));
  folderGroup_->addAction(entry);
  TextureHistoryDirPopupMenu->addAction(entry);
}

void TSurfacePanel::TextureOpenDirMenuClick() {
  SettingsStore& store = host_.Settings();
  const std::string start = store.ReadString("Options", "TexStartDir", DocumentsFolder());
  const QString chosen = ChooseFolder(window(), Q(start));
  if (chosen.isEmpty()) return;
  const std::string folder = S(chosen);
  store.WriteString("Options", "TexStartDir", folder);
  if (!FillTextureList(folder)) return;
  UseHistoryFolder(folder);
}

void TSurfacePanel::TextureDirMenuClick(QAction* entry) {
  entry->setChecked(true);
  if (entry == InternetTexturesDirMenu) {
    host_.OpenWebPage(Q(texts::kFreeStylesPage));
    return;
  }
  // Copied before UseHistoryFolder rebuilds the menu and discards this entry. The standard entry
  // has no data, so its folder is empty and FillTextureList lists the library's textures.
  const std::string folder = S(entry->data().toString());
  if (!FillTextureList(folder) || folder.empty()) return;
  host_.SetStatusPanel(1, Q(texts::kTextureStatus + folder));
  UseHistoryFolder(folder);
}

// A folder used moves to the top of the history, checked.
void TSurfacePanel::UseHistoryFolder(const std::string& folder) {
  // ShowHistory replaces the entries, so the check mark has to be set afterwards, on the new entry
  // found by its path.
  folders_.Use(folder);
  ShowHistory();
  for (QAction* entry : folderGroup_->actions())
    if (entry->data().toString() == Q(folder)) entry->setChecked(true);
}

void TSurfacePanel::TextureAlterSpeedButtonClick() { host_.AlterTexture(surface_); }

// ------------------------------------------------------------------ the imprint

void TSurfacePanel::SurfaceImprintSpeedButtonClick() {
  // Also called for the check box, in which case the button has not been pressed and must be
  // checked here.
  SurfaceImprintSpeedButton->setChecked(true);
  TVuzuDO& e = host_.Engine();
  // The first item is loaded only when there is no imprint picture yet; opening the page does not
  // switch the imprint on.
  if (e.ImprintBitmap.Width() == 0) {
    std::vector<std::string>& items = ImprintListBox->Items();
    styles::LoadListTexture(items, e.ImprintBitmap, e.Imprint.ImprintName, 0);
  }
  SurfacePanels->setCurrentWidget(SurfaceImprintPanel);
  VerlaufListBox->SetDeleteHint(false);
}

void TSurfacePanel::SurfaceImprintCheckBoxClick() {
  if (SurfaceImprintCheckBox->isChecked())
    SurfaceImprintSpeedButtonClick();
  else
    ShowKindPanel(host_.Engine().Surface(surface_).Kind);
  // Comes after the branch above, which sees to it that a picture is loaded before the imprint is
  // switched on.
  styles::SetImprintOn(host_.Engine(), SurfaceImprintCheckBox->isChecked());
  RenderSurface();
}

void TSurfacePanel::ImprintListBoxClick(int row) {
  // Choosing a picture switches the imprint on. setChecked emits no clicked, so the handler is
  // called by hand.
  if (!SurfaceImprintCheckBox->isChecked()) {
    SurfaceImprintCheckBox->setChecked(true);
    SurfaceImprintCheckBoxClick();
  }
  TVuzuDO& e = host_.Engine();
  std::vector<std::string>& items = ImprintListBox->Items();
  try {
    styles::LoadListTexture(items, e.ImprintBitmap, e.Imprint.ImprintName, row);
  } catch (const Error&) {
    std::vector<std::string> kept = items;
    ImprintListBox->SetPictureItems(std::move(kept));
    throw;
  }
  host_.SetStatusPanel(1, Q(texts::kTextureStatus + e.Imprint.ImprintName.Str()));
  e.DiscardDistanceMap();
  RenderSurface();
}

void TSurfacePanel::ImprintHistoryDirSpeedButtonClick(bool fromWindow) {
  // Qt has toggled the button before clicked arrives: checked means a folder is wanted, unchecked
  // means back to the library's imprints. With fromWindow the dialog is skipped in either state.
  if (ImprintHistoryDirSpeedButton->isChecked() && !fromWindow) {
    SettingsStore& store = host_.Settings();
    const KeyState keys = CurrentHost().Keys();
    // Shift or Ctrl opens the dialog in the program's folder, and that choice is not remembered.
    const bool programFolder = keys.shift || keys.control;
    const std::string start = programFolder ? S(QCoreApplication::applicationDirPath())
                                            : store.ReadString("Options", "ImprintDir", DocumentsFolder());
    const QString chosen = ChooseFolder(window(), Q(start));
    // A cancelled dialog releases the button and falls through to the library's imprints.
    ImprintHistoryDirSpeedButton->setChecked(!chosen.isEmpty());
    if (!chosen.isEmpty()) {
      const std::string folder = S(chosen);
      if (!programFolder) store.WriteString("Options", "ImprintDir", folder);
      ImprintListBox->SetPictureItems(styles::FolderPictures(folder, false));
      ArrangeColumns(width());
      return;
    }
  }
  ImprintHistoryDirSpeedButton->setChecked(false);
  ImprintListBox->SetPictureItems(whirllib::ImprintItems());
  ArrangeColumns(width());
}

void TSurfacePanel::ImprintInversSpeedButtonClick() {
  TVuzuDO& e = host_.Engine();
  styles::InvertImprint(e);
  // As after a change of picture, the distance map is dropped before the render.
  e.DiscardDistanceMap();
  RenderSurface();
}

}  // namespace lwhirl
