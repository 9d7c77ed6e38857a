/*
 * Builds the open dialog on Qt's own file dialog and derives the save dialog from it. A selection
 * change loads a preview image into picture_ through SetPicture, and the paint box draws that
 * image or, when it is null, calls the virtual PaintEmpty. The save dialog uses that hook for its
 * note and size report, which a click on the box fills. Its option rows and default suffix follow
 * the filter index through TypeChanged, so the filters have to be set before Execute.
 */
#include "files/open_save_dialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "app/app_icons_form.h"
#include "app/document_commands.h"
#include "app/ui_text_form.h"
#include "base/text_case.h"
#include "files/file_preview.h"
#include "tools/bitmap_view_panel.h"

namespace lwhirl {

// Qt separates patterns by spaces, the table by semicolons: "Pictures" with "*.bmp;*.png" becomes
// "Pictures (*.bmp *.png)".
QString NameFilter(const texts::Filter& filter) {
  QString patterns = Q(filter.patterns);
  patterns.replace(';', ' ');
  return Q(filter.description) + " (" + patterns + ")";
}

namespace {

QFrame* OptionPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFixedHeight(40);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(6, 6, 6, 6);
  return panel;
}

}  // namespace

// The dialog is still under construction when it creates this box, so the reference is stored here
// and not used until painting or a click.
TPreviewPaintBox::TPreviewPaintBox(TOpenLWhirlDialog& dialog, QWidget* parent) : QFrame(parent), dialog_(dialog) {
  setObjectName("PaintBox");
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setMinimumSize(180, 160);
}

void TPreviewPaintBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect area = contentsRect();
  painter.fillRect(area, palette().color(QPalette::Window));
  const QImage& picture = dialog_.Picture();
  if (picture.isNull()) {
    dialog_.PaintEmpty(painter, area);
    return;
  }
  QSize size = picture.size();
  // Shrinks but does not enlarge: a 400 x 200 picture in a 200 x 160 area is drawn at 200 x 100, a
  // 50 x 50 one at its own size.
  if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
  QRect target(QPoint(0, 0), size);
  target.moveCenter(area.center());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
}

void TPreviewPaintBox::mousePressEvent(QMouseEvent*) { dialog_.PaintBoxClicked(); }

TOpenLWhirlDialog::TOpenLWhirlDialog(QWidget* parent) : QFileDialog(parent) {
  setObjectName("OpenLWhirlDialog");
  // Set before the other properties: the grid and the child widgets looked up by name exist only
  // in Qt's own dialog, not in a native one.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::HideNameFilterDetails);
  // Qt's overwrite question is off, so a caller that wants one has to ask it.
  setOption(QFileDialog::DontConfirmOverwrite);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setSizeGripEnabled(true);
  // Both boxes can be reached from the keyboard.
  setLabelText(QFileDialog::FileName, "File &name:");
  setLabelText(QFileDialog::FileType, "Files of &type:");
  // These are object names inside Qt's dialog; the test for null skips the buddy if the label is
  // not found.
  if (auto* label = findChild<QLabel*>("fileTypeLabel")) label->setBuddy(findChild<QComboBox*>("fileTypeCombo"));

  PicturePanel = new QFrame(this);
  PicturePanel->setObjectName("PicturePanel");
  auto* panel = new QVBoxLayout(PicturePanel);
  panel->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  PictureLabel = new QLabel(Q(texts::kPictureLabel), PicturePanel);
  PictureLabel->setObjectName("PictureLabel");
  PreviewButton = new QToolButton(PicturePanel);
  PreviewButton->setObjectName("PreviewButton");
  PreviewButton->setIcon(AppIcon("MYPREVIEWGLYPH"));
  PreviewButton->setFixedSize(23, 22);
  PreviewButton->setToolTip(Q(texts::kPreviewCaption));
  PreviewButton->setEnabled(false);
  top->addWidget(PictureLabel, 1);
  top->addWidget(PreviewButton);
  panel->addLayout(top);
  PaintBox = new TPreviewPaintBox(*this, PicturePanel);
  panel->addWidget(PaintBox, 1);
  // The column count is read before the panel is added, so with columns 0 to 2 in use it lands in
  // a new column 3, across the existing rows.
  if (QGridLayout* grid = Grid()) grid->addWidget(PicturePanel, 0, grid->columnCount(), grid->rowCount(), 1);

  connect(this, &QFileDialog::currentChanged, this, &TOpenLWhirlDialog::SelectionChanged);
  PicturePanel->setMinimumWidth(230);
  resize(900, 540);
  connect(PreviewButton, &QToolButton::clicked, this, &TOpenLWhirlDialog::ShowPreviewWindow);
}

QGridLayout* TOpenLWhirlDialog::Grid() const { return qobject_cast<QGridLayout*>(layout()); }

// Both lists keep the order of the filters, so a position found in either one stands for the same
// filter.
void TOpenLWhirlDialog::SetFilters(std::span<const texts::Filter> filters) {
  filters_.clear();
  descriptions_.clear();
  for (const texts::Filter& filter : filters) {
    filters_ << NameFilter(filter);
    descriptions_ << Q(filter.description);
  }
  setNameFilters(filters_);
  SetFilterIndex(1);
}

// The dialog names the chosen filter as it shows it: without its patterns.
int TOpenLWhirlDialog::FilterIndex() const {
  const QString chosen = selectedNameFilter();
  const qsizetype index = descriptions_.indexOf(chosen);
  // Falls back to the full filter text when the description is not found. The third filter is at
  // position 2 and gives 3; a name in neither list gives -1 + 1 = 0, which is no filter.
  return static_cast<int>(index >= 0 ? index : filters_.indexOf(chosen)) + 1;
}

void TOpenLWhirlDialog::SetFilterIndex(int index) {
  // An index outside the list leaves the selection alone. Selecting from code does not emit
  // filterSelected, so the save dialog's option row is not updated by it.
  if (index >= 1 && index <= filters_.size()) selectNameFilter(filters_[index - 1]);
}

QString TOpenLWhirlDialog::FileName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

bool TOpenLWhirlDialog::Execute() {
  SetPicture({});
  return exec() == QDialog::Accepted;
}

// Keeps the button, the label and the paint box in step with picture_; a null image brings back
// the plain caption and the empty drawing.
void TOpenLWhirlDialog::SetPicture(const QImage& picture) {
  picture_ = picture;
  PreviewButton->setEnabled(!picture_.isNull());
  PictureLabel->setText(picture_.isNull() ? Q(texts::kPictureLabel)
                                          : Q(texts::Format(texts::kPictureSize, {std::to_string(picture_.width()),
                                                                                  std::to_string(picture_.height())})));
  PaintBox->update();
}

void TOpenLWhirlDialog::SelectionChanged(const QString& path) {
  SetPicture(ToImage(LoadFilePreview(path.toStdString())));
}

void TOpenLWhirlDialog::PaintEmpty(QPainter& painter, const QRect& area) {
  painter.setPen(palette().color(QPalette::WindowText));
  // The margins leave 130 x 60 for the wrapped note in a 180 x 160 area.
  painter.drawText(area.adjusted(25, 50, -25, -50), Qt::AlignCenter | Qt::TextWordWrap, MessageLines(texts::kOpenEmptyNote));
}

void TOpenLWhirlDialog::ShowPreviewWindow() {
  if (picture_.isNull()) return;
  QDialog window(this, Qt::Tool);
  window.setObjectName("PreviewWindow");
  window.setWindowTitle(Q(texts::kPreviewCaption));
  auto* label = new QLabel(&window);
  QSize size = picture_.size();
  if (QScreen* screen = this->screen()) {
    QSize room = screen->availableGeometry().size() - QSize(60, 80);
    // With 1920 x 1040 available the room is 1860 x 960, so a 3000 x 2000 picture is shown at 1440
    // x 960.
    if (size.width() > room.width() || size.height() > room.height()) size.scale(room, Qt::KeepAspectRatio);
  }
  // The size already has the picture's proportions, so the ratio can be ignored here and the
  // pixmap fills it exactly.
  label->setPixmap(QPixmap::fromImage(picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(label);
  // The extra 10 pixels are the layout's margins of 5 on both sides.
  window.setFixedSize(size + QSize(10, 10));
  if (QScreen* screen = this->screen()) window.move(screen->availableGeometry().center() - window.rect().center());
  window.exec();  // Escape closes it, as every dialog
}

// The base constructor has already set up opening an existing file; the mode is changed here so
// that a new name can be typed.
TSaveLWhirlDialog::TSaveLWhirlDialog(QWidget* parent) : TOpenLWhirlDialog(parent) {
  setObjectName("SaveLWhirlDialog");
  setFileMode(QFileDialog::AnyFile);
  setAcceptMode(QFileDialog::AcceptSave);

  BmpPanel = OptionPanel(this, "BmpPanel");
  BmpComboBox = new QComboBox(BmpPanel);
  BmpComboBox->setObjectName("BmpComboBox");
  for (std::string_view entry : texts::kBmpSubtypes) BmpComboBox->addItem(Q(entry));
  BmpPanel->layout()->addWidget(new QLabel(Q(texts::kBmpSubtype), BmpPanel));
  BmpPanel->layout()->addWidget(BmpComboBox);
  static_cast<QHBoxLayout*>(BmpPanel->layout())->addStretch(1);

  PngPanel = OptionPanel(this, "PngPanel");
  PngComboBox = new QComboBox(PngPanel);
  PngComboBox->setObjectName("PngComboBox");
  for (std::string_view entry : texts::kPngTransparentAreas) PngComboBox->addItem(Q(entry));
  PngPanel->layout()->addWidget(new QLabel(Q(texts::kPngTransparent), PngPanel));
  PngPanel->layout()->addWidget(PngComboBox);
  static_cast<QHBoxLayout*>(PngPanel->layout())->addStretch(1);

  EmfPanel = OptionPanel(this, "EmfPanel");
  EmfCheckBox = new QCheckBox(Q(texts::kEmfCheck), EmfPanel);
  EmfCheckBox->setObjectName("EmfCheckBox");
  EmfPanel->layout()->addWidget(EmfCheckBox);

  if (QGridLayout* grid = Grid()) {
    // Read once before the loop, so the three panels share one new row, of which TypeChanged shows
    // at most one. The row also runs below the preview column, which the base constructor has
    // added by now.
    const int row = grid->rowCount();
    for (QFrame* panel : {BmpPanel, PngPanel, EmfPanel}) grid->addWidget(panel, row, 0, 1, grid->columnCount());
  }
  connect(this, &QFileDialog::filterSelected, this, [this] { TypeChanged(FilterIndex()); });
  connect(EmfCheckBox, &QCheckBox::toggled, this, [this] { TypeChanged(FilterIndex()); });
  // The activated signal comes from the user and not from setCurrentIndex, so restoring the index
  // below does not call this again. It also comes when the current entry is picked again, which
  // lets the user change the colour.
  connect(PngComboBox, &QComboBox::activated, this, [this](int index) {
    if (index == 3) {
      // Without a chooser the pick counts as cancelled: going from entry 1 to entry 3 ends at 1
      // again.
      std::optional<QColor> color = colorChooser_ ? colorChooser_() : std::nullopt;
      // A cancelled colour choice keeps the area chosen before.
      if (!color) {
        PngComboBox->setCurrentIndex(pngIndex_);
        return;
      }
      chosenColor_ = color;
    }
    pngIndex_ = index;
  });
}

void TSaveLWhirlDialog::TypeChanged(int index) {
  BmpPanel->setVisible(index == SaveBmp);
  PngPanel->setVisible(index == SavePng);
  EmfPanel->setVisible(index == SaveMetafile);
  std::string_view ext = SaveTypeExtension(index, EmfCheckBox->isChecked());
  // Drops the dot, ".bmp" becoming "bmp". The test for an empty extension must stay, as substr(1)
  // on an empty view throws.
  setDefaultSuffix(index >= SaveDeform || ext.empty() ? QString() : Q(ext.substr(1)));
}

int TSaveLWhirlDialog::Option() const {
  switch (FilterIndex()) {
    case SaveBmp: return BmpComboBox->currentIndex();
    case SavePng: return PngComboBox->currentIndex();
    case SaveMetafile: return EmfCheckBox->isChecked() ? 1 : 0;
    default: return 0;
  }
}

// Not virtual, so it has to be called on the save dialog's own type for these resets to happen.
bool TSaveLWhirlDialog::Execute() {
  BmpComboBox->setCurrentIndex(0);
  PngComboBox->setCurrentIndex(0);
  pngIndex_ = 0;
  EmfCheckBox->setChecked(false);
  chosenColor_.reset();
  sizeReport_.clear();
  // Called explicitly because unticking a box that was already clear emits nothing, and the filter
  // may have been selected from code.
  TypeChanged(FilterIndex());
  return TOpenLWhirlDialog::Execute();
}

// The partial types have no default extension: a name without theirs gets it, and the
// dialog stays open for the user to confirm.
void TSaveLWhirlDialog::accept() {
  const int type = FilterIndex();
  if (type >= SaveDeform && type <= SaveOutline) {
    if (auto* edit = findChild<QLineEdit*>("fileNameEdit")) {
      const QString typed = edit->text();
      const std::string ext(SaveTypeExtension(type, false));
      // Compared in lower case, so a typed extension in capitals passes. Another extension is kept
      // and the right one added after it: "my.text" becomes "my.text" plus the type's extension.
      // The next accept then finds it and goes through.
      if (!typed.isEmpty() && LowerCase(std::filesystem::path(typed.toStdString()).extension().string()) != ext) {
        edit->setText(typed + Q(ext));
        return;
      }
    }
  }
  TOpenLWhirlDialog::accept();
}

void TSaveLWhirlDialog::PaintEmpty(QPainter& painter, const QRect& area) {
  const QColor tip = palette().color(QPalette::ToolTipBase);
  painter.setPen(palette().color(QPalette::ToolTipText));
  if (sizeReport_.isEmpty()) {
    const QRect room = area.adjusted(25, 50, -25, -50);
    const QString note = MessageLines(texts::kSaveMeasureNote);
    // Measures the wrapped note first, so the tip colour covers just the text and 10 pixels around
    // it.
    QRect text = painter.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, note);
    painter.fillRect(text.adjusted(-10, -10, 10, 10), tip);
    painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, note);
    return;
  }
  painter.fillRect(area, tip);
  const int mid = area.left() + area.width() / 2;
  // Labels end at the middle and sizes start there, both 20 pixels below the top so that their
  // lines match. A 200 x 160 area at 0,0 gives labels 100 wide, sizes 69 wide, and the note below
  // from y = 100.
  const QRect labels(area.left(), area.top() + 20, mid - area.left(), area.height() / 2 - 20);
  const QRect sizes(mid, area.top() + 20, area.right() - 30 - mid, area.height() / 2 - 20);
  painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, MessageLines(texts::kSizeLabels));
  painter.drawText(sizes, Qt::AlignRight | Qt::AlignTop, sizeReport_);
  painter.drawText(QRect(area.left() + 20, area.top() + area.height() / 2 + 20, area.width() - 40, area.height() / 2 - 20),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Q(texts::kPngNote));
}

void TSaveLWhirlDialog::PaintBoxClicked() {
  // A filled report stops further clicks from measuring again until Execute clears it.
  if (!sizeReport_.isEmpty() || !pictureSource_) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  for (int kb : MeasureExportSizes(pictureSource_())) sizeReport_ += MessageLines(texts::Format(texts::kSizeLine, {std::to_string(kb)}));
  QGuiApplication::restoreOverrideCursor();
  // The report is drawn by PaintEmpty, which needs a null picture, so the preview of a selected
  // file gives way to it.
  SetPicture({});
}

}  // namespace lwhirl
