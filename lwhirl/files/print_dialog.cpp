/*
 * Lets the user place a picture on a printer page, shows the result in a small preview and prints
 * it. The geometry lives in a PrintLayoutEditor; the widgets feed it and are refreshed from it. A
 * page change goes through PortaitRadioButtonClick and an option change through
 * OptionsCheckBoxClick, and both end in UpdatePrintLayout, which recomputes the margins, writes
 * the edits and redraws the preview. The constructor settles the printer before it creates the
 * editor, since the editor needs the printable page. Printing stores the layout in the engine and
 * draws the picture in device pixels.
 */
#include "files/print_dialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinterInfo>
#include <QSignalBlocker>

#include "app/texts.h"
#include "base/error.h"
#include "engine/image_view_panel.h"
#include "tools/error_box_dialog.h"

namespace lwhirl {

namespace {

// Every distance of the layout is converted at the screen's logical 96 dots per inch.
constexpr int kScreenDpi = 96;

QGroupBox* Group(QWidget* parent, const char* title, int left, int top, int width, int height) {
  auto* g = new QGroupBox(QString::fromLatin1(title), parent);
  g->setGeometry(left, top, width, height);
  return g;
}

QLineEdit* LabelledEdit(QWidget* parent, const char* label, int left, int top) {
  auto* l = new QLabel(QString::fromLatin1(label), parent);
  l->setGeometry(left, top + 3, 50, 18);
  auto* e = new QLineEdit(parent);
  e->setGeometry(left + 52, top, 48, 24);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// The order must match Edits, as UpdatePrintLayout and EditTyped use one index for both. The
// pointer leads into the caller's margins, and index must be 0 to 5.
int* Field(PrintMargins& m, int index) {
  int* fields[6] = {&m.left, &m.top, &m.right, &m.bottom, &m.width, &m.height};
  return fields[index];
}

}  // namespace

// Measures the whole sheet, not the printable area, and drops the fraction of a millimetre.
int DefaultPrinterPageHeight() {
  QPrinter printer;
  return static_cast<int>(printer.pageLayout().fullRect(QPageLayout::Millimeter).height());
}

// The engine and the picture are held by reference and must outlive the dialog. ownPrinter_ has to
// stay declared before printer_, because members are initialised in declaration order and printer_
// may take its pointer from it. A printer passed in stays the caller's.
TPrintForm::TPrintForm(TVuzuDO& engine, const gdi::Bitmap& picture, std::function<void()> removeOverlay,
                       SettingsStore* settings, QPrinter* printer, QWidget* parent)
    : QDialog(parent),
      engine_(engine),
      picture_(picture),
      removeOverlay_(std::move(removeOverlay)),
      settings_(settings),
      ownPrinter_(printer ? nullptr : std::make_unique<QPrinter>(QPrinter::HighResolution)),
      printer_(printer ? printer : ownPrinter_.get()) {
  setWindowTitle(QString::fromLatin1(texts::kPrintCaption));
  setFixedSize(540, 334);

  QGroupBox* margins = Group(this, texts::kMarginGroup, 8, 8, 232, 82);
  LeftEdit = LabelledEdit(margins, texts::kLeftLabel, 8, 22);
  TopEdit = LabelledEdit(margins, texts::kTopLabel, 116, 22);
  RightEdit = LabelledEdit(margins, texts::kRightLabel, 8, 50);
  BottomEdit = LabelledEdit(margins, texts::kBottomLabel, 116, 50);
  QGroupBox* size = Group(this, texts::kPrintSizeGroup, 8, 96, 232, 54);
  WidthEdit = LabelledEdit(size, texts::kWidthLabel, 8, 22);
  HeightEdit = LabelledEdit(size, texts::kHeightLabel, 116, 22);
  Edits = {LeftEdit, TopEdit, RightEdit, BottomEdit, WidthEdit, HeightEdit};
  QGroupBox* orientation = Group(this, texts::kOrientationGroup, 8, 156, 232, 50);
  PortaitRadioButton = new QRadioButton(QString::fromLatin1(texts::kPortrait), orientation);
  PortaitRadioButton->setGeometry(10, 22, 100, 22);
  LandscapeRadioButton = new QRadioButton(QString::fromLatin1(texts::kLandscape), orientation);
  LandscapeRadioButton->setGeometry(118, 22, 106, 22);
  QGroupBox* options = Group(this, texts::kOptionsGroup, 8, 212, 232, 84);
  AspectCheckBox = new QCheckBox(QString::fromLatin1(texts::kPrintAspect), options);
  AspectCheckBox->setGeometry(10, 20, 214, 20);
  FullpageCheckBox = new QCheckBox(QString::fromLatin1(texts::kFullPage), options);
  FullpageCheckBox->setGeometry(10, 40, 214, 20);
  CenterCheckBox = new QCheckBox(QString::fromLatin1(texts::kCenterOnPage), options);
  CenterCheckBox->setGeometry(10, 60, 214, 20);
  auto* printerLabel = new QLabel(QString::fromLatin1(texts::kPrinterLabel), this);
  printerLabel->setGeometry(10, 305, 60, 20);
  PrinterComboBox = new QComboBox(this);
  PrinterComboBox->setGeometry(70, 302, 170, 26);

  PreviewGroupBox = Group(this, texts::kPreviewCaption, 248, 8, 284, 288);
  PreviewGroupBox->installEventFilter(this);
  PreviewImage = new BitmapViewPanel(PreviewGroupBox);
  PreviewImage->setCursor(RegisteredCursor(13));
  MinusSpeedButton = new QToolButton(PreviewGroupBox);
  MinusSpeedButton->setText(QStringLiteral("\u2212"));
  MinusSpeedButton->setToolTip(QString::fromLatin1(texts::kScaleDownHint));
  PlusSpeedButton = new QToolButton(PreviewGroupBox);
  PlusSpeedButton->setText(QStringLiteral("+"));
  PlusSpeedButton->setToolTip(QString::fromLatin1(texts::kScaleUpHint));
  MinusSpeedButton->setGeometry(6, 288 - 30, 24, 24);
  PlusSpeedButton->setGeometry(284 - 30, 288 - 30, 24, 24);

  PrintButton = new QPushButton(QString::fromLatin1(texts::kPrintButton), this);
  PrintButton->setGeometry(276, 302, 80, 26);
  PrintButton->setDefault(true);
  SetupButton = new QPushButton(QString::fromLatin1(texts::kPrinterSetup), this);
  SetupButton->setGeometry(362, 302, 92, 26);
  CancelButton = new QPushButton(QString::fromLatin1(texts::kCancel), this);
  CancelButton->setGeometry(460, 302, 72, 26);

  // The printers of the system, and a PDF file, which needs none.
  PrinterComboBox->addItems(QPrinterInfo::availablePrinterNames());
  PrinterComboBox->addItem(QString::fromLatin1(texts::kPdfPrinter));
  // The PDF entry is last, which is how ChoosePrinter recognises it. With no system printers it is
  // entry 0.
  const int pdf = PrinterComboBox->count() - 1;
  const int named = PrinterComboBox->findText(printer_->printerName());
  PrinterComboBox->setCurrentIndex(printer_->outputFormat() == QPrinter::PdfFormat || named < 0 ? pdf : named);
  // Applied before the page is read below, since the PDF choice changes the margins. A listed
  // printer stays as it was given.
  if (PrinterComboBox->currentIndex() == pdf) ChoosePrinter(pdf);

  // This page may still have the printer's old orientation. The closing PortaitRadioButtonClick
  // turns the printer to the stored one and reads the page again.
  const QRectF page = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
  editor_ = std::make_unique<PrintLayoutEditor>(engine_.Print, picture_.Width(), picture_.Height(), kScreenDpi,
                                                static_cast<int>(page.width()), static_cast<int>(page.height()));
  (editor_->portrait ? PortaitRadioButton : LandscapeRadioButton)->setChecked(true);
  AspectCheckBox->setChecked(editor_->keepAspect);
  FullpageCheckBox->setChecked(editor_->fullPage);
  CenterCheckBox->setChecked(editor_->centred);

  // textEdited fires for the user's typing but not for setText, so the refresh in
  // UpdatePrintLayout does not come back as input.
  for (int i = 0; i < 6; ++i) connect(Edits[i], &QLineEdit::textEdited, this, [this, i] { EditTyped(i); });
  connect(PortaitRadioButton, &QRadioButton::clicked, this, &TPrintForm::PortaitRadioButtonClick);
  connect(LandscapeRadioButton, &QRadioButton::clicked, this, &TPrintForm::PortaitRadioButtonClick);
  // The aspect box alone passes its new state, because ticking it must derive the height from the
  // width; the other boxes leave the argument false.
  connect(AspectCheckBox, &QCheckBox::clicked, this, [this](bool on) { OptionsCheckBoxClick(on); });
  connect(FullpageCheckBox, &QCheckBox::clicked, this, [this] { OptionsCheckBoxClick(); });
  connect(CenterCheckBox, &QCheckBox::clicked, this, [this] { OptionsCheckBoxClick(); });
  connect(MinusSpeedButton, &QToolButton::clicked, this, [this] { PreviewGroupBoxMouseDown({0, 0}); });
  connect(PlusSpeedButton, &QToolButton::clicked, this,
          [this] { PreviewGroupBoxMouseDown({PreviewGroupBox->width() - 1, 0}); });
  connect(PrinterComboBox, &QComboBox::activated, this, [this](int index) {
    ChoosePrinter(index);
    PortaitRadioButtonClick();
  });
  connect(PrintButton, &QPushButton::clicked, this, &TPrintForm::PrintButtonClick);
  connect(SetupButton, &QPushButton::clicked, this, &TPrintForm::SetupButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  PreviewImage->pressed = [this](QPoint at, Qt::MouseButton) {
    {
      // The boxes are unticked before OptionsCheckBoxClick, which copies them into the editor; a
      // box left ticked would switch full page or centring on again and pin the picture.
      const QSignalBlocker a(FullpageCheckBox), b(CenterCheckBox);
      FullpageCheckBox->setChecked(false);
      CenterCheckBox->setChecked(false);
    }
    // Pixels become page millimetres: on a 210 mm page shown 189 pixels wide, x 94 is 94 * 210 /
    // 189 = 104 mm.
    editor_->BeginDrag(editor_->PreviewToMmX(at.x(), preview_.Width()), editor_->PreviewToMmY(at.y(), preview_.Height()));
    OptionsCheckBoxClick();
    dragging_ = true;
  };
  PreviewImage->moved = [this](QPoint at) {
    if (!dragging_) return;
    // The pointer is held to the page, not the picture.
    const int x = std::clamp(at.x(), 0, std::max(preview_.Width() - 1, 0));
    const int y = std::clamp(at.y(), 0, std::max(preview_.Height() - 1, 0));
    editor_->DragTo(editor_->PreviewToMmX(x, preview_.Width()), editor_->PreviewToMmY(y, preview_.Height()));
    UpdatePrintLayout();
    PreviewImage->repaint();
  };
  PreviewImage->released = [this](QPoint) { dragging_ = false; };

  // The first call applies the orientation and sizes preview_; the second sets which edits take
  // input.
  PortaitRadioButtonClick();
  OptionsCheckBoxClick();
}

TPrintForm::~TPrintForm() = default;

// The caller must read the page afterwards, as the printable area can change with the printer.
void TPrintForm::ChoosePrinter(int index) {
  if (index == PrinterComboBox->count() - 1) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    // A file has no unprintable border.
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  } else {
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(PrinterComboBox->itemText(index));
  }
}

void TPrintForm::ReadPage() {
  const QRectF page = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
  editor_->SetPage(static_cast<int>(page.width()), static_cast<int>(page.height()));
}

// Serves both radio buttons, the printer choice and the page set-up. The printer is turned before
// ReadPage, since the printable rectangle follows the orientation. The preview bitmap gets the
// panel's size, which the mouse handlers rely on when they turn pixels into millimetres.
void TPrintForm::PortaitRadioButtonClick() {
  printer_->setPageOrientation(LandscapeRadioButton->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  editor_->portrait = PortaitRadioButton->isChecked();
  ReadPage();
  // The group's whole area, its caption at the top included.
  const gdi::Rect r = FitPagePreview(editor_->PageWidth(), editor_->PageHeight(), PreviewGroupBox->width(),
                                     PreviewGroupBox->height(), MinusSpeedButton->height());
  PreviewImage->setGeometry(r.left, r.top, r.Width(), r.Height());
  preview_ = gdi::Bitmap(std::max(r.Width(), 1), std::max(r.Height(), 1));
  UpdatePrintLayout();
}

// The boxes overwrite the editor's options, so code that changes full page or centring in the
// editor must change the box as well. Unticking the aspect box derives no new height.
void TPrintForm::OptionsCheckBoxClick(bool aspectJustTicked) {
  editor_->keepAspect = AspectCheckBox->isChecked();
  editor_->fullPage = FullpageCheckBox->isChecked();
  editor_->centred = CenterCheckBox->isChecked();
  editor_->OptionsChanged(aspectJustTicked && editor_->keepAspect);
  const PrintEditsEnabled e = editor_->Enabled();
  const bool enabled[6] = {e.left, e.top, e.right, e.bottom, e.width, e.height};
  for (int i = 0; i < 6; ++i) Edits[i]->setEnabled(enabled[i]);
  UpdatePrintLayout();
}

void TPrintForm::UpdatePrintLayout() {
  editor_->Update();
  for (int i = 0; i < 6; ++i) {
    const QString text = QString::number(*Field(editor_->m, i));
    // setText moves the cursor to the end, so an edit that already shows the number is left alone
    // while the user types in it.
    if (Edits[i]->text() != text) Edits[i]->setText(text);
  }
  editor_->DrawPreview(preview_, picture_);
  PreviewImage->Show(preview_);
}

void TPrintForm::EditTyped(int index) {
  bool ok = false;
  const int value = Edits[index]->text().toInt(&ok);
  // Text that is no whole number, such as an empty edit or a lone minus sign, leaves the layout at
  // its last value.
  if (!ok) return;
  *Field(editor_->m, index) = value;
  // Indexes 4 and 5 are width and height, 2 and 3 right and bottom. Left and top need no step of
  // their own, since UpdatePrintLayout derives the rest.
  if (index == 4)
    editor_->WidthTyped();
  else if (index == 5)
    editor_->HeightTyped();
  else if (index == 2 || index == 3)
    editor_->RightOrBottomTyped();
  UpdatePrintLayout();
}

void TPrintForm::PreviewGroupBoxMouseDown(QPoint at) {
  {
    // A box still ticked here would be copied back into the editor by OptionsCheckBoxClick and
    // undo the scaling.
    const QSignalBlocker quiet(FullpageCheckBox);
    FullpageCheckBox->setChecked(false);
  }
  editor_->fullPage = false;
  // The group is 284 pixels wide, so x below 142 shrinks the picture. The minus button sends x 0
  // and the plus button x 283.
  editor_->Scale(at.x() < PreviewGroupBox->width() / 2 ? 80 : 120);
  OptionsCheckBoxClick();
}

// Catches presses on the group box itself. The position is relative to the group, as
// PreviewGroupBoxMouseDown expects, and true stops further handling.
bool TPrintForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PreviewGroupBox && event->type() == QEvent::MouseButtonPress) {
    PreviewGroupBoxMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TPrintForm::SetupButtonClick() {
  QPageSetupDialog setup(printer_, this);
  if (setup.exec() != QDialog::Accepted) return;
  // The set-up may have turned the page; the buttons follow the printer.
  (printer_->pageLayout().orientation() == QPageLayout::Landscape ? LandscapeRadioButton : PortaitRadioButton)
      ->setChecked(true);
  PortaitRadioButtonClick();
}

void TPrintForm::PrintButtonClick() {
  RunGuarded(this, [this] {
    if (removeOverlay_) removeOverlay_();
    // Stored before the file name is asked for, so the layout is kept even when that question is
    // cancelled or the print cannot start.
    engine_.Print = editor_->Stored();
    // A PDF printer that already has a file name is not asked about again. Cancelling the question
    // leaves the dialog open.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
      const QString file =
          QFileDialog::getSaveFileName(this, QString(), QString(), QString::fromLatin1(texts::kPdfFilter));
      if (file.isEmpty()) return;
      printer_->setOutputFileName(file.endsWith(".pdf", Qt::CaseInsensitive) ? file : file + ".pdf");
    }
    printer_->setDocName(QString::fromLatin1(texts::kProgramTitle.data(), texts::kProgramTitle.size()) + ' ' +
                         MessageText(engine_.Text.substr(0, std::min<std::size_t>(engine_.Text.size(), 20))));
    // The platform has no capability query: a raster printer that stretches bitmaps.
    if (settings_) {
      // A setting that cannot be written must not stop the print.
      try {
        settings_->WriteString("Options", "PCaps", "2, 2048, 1");
      } catch (const Error&) {
      }
    }
    // This is the printable area in device pixels, the same area ReadPage measures in millimetres.
    // Its offset is not used, because the painter's origin is the corner of that area unless the
    // printer is set to full page.
    const QRect page = printer_->pageRect(QPrinter::DevicePixel).toRect();
    const gdi::Rect target = editor_->Target(page.width(), page.height());
    QPainter painter;
    if (!painter.begin(printer_)) {
      ShowErrorBox(this, std::string(texts::kPrintNotStarted) + "\r\r" + texts::kPrintFailed,
                   QString::fromLatin1(texts::kPrintCaption));
      reject();
      return;
    }
    painter.drawImage(QRect(target.left, target.top, target.Width(), target.Height()), ToImage(picture_));
    // Ending the painter finishes the job before the dialog reports success.
    painter.end();
    accept();
  });
}

}  // namespace lwhirl
