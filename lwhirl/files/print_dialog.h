#pragma once
// TPrintForm: places the effect picture on a printer page (margins and size in millimetres,
// options, dragging on a page preview, 20 % steps) and prints it; without a printer it prints
// into a PDF file.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>

#include "engine/vuzu_do.h"
#include "files/print_layout.h"
#include "tools/bitmap_view_panel.h"
#include "tools/settings_store.h"

namespace lwhirl {

// The page height of the default printer in millimetres; 0 when there is none. Qt prints to
// a PDF file when no printer is installed, and that counts as a printer.
int DefaultPrinterPageHeight();

class TPrintForm : public QDialog {
  Q_OBJECT
 public:
  // `picture` is the shown effect picture; `removeOverlay` renders it without the guide
  // overlay before printing. `printer` may be given (a PDF printer in tests); else the dialog
  // makes its own. `settings` may be null.
  TPrintForm(TVuzuDO& engine, const gdi::Bitmap& picture, std::function<void()> removeOverlay, SettingsStore* settings,
             QPrinter* printer = nullptr, QWidget* parent = nullptr);
  ~TPrintForm() override;

  PrintLayoutEditor& Editor() { return *editor_; }
  QPrinter& Printer() { return *printer_; }

  QLineEdit *LeftEdit, *TopEdit, *RightEdit, *BottomEdit, *WidthEdit, *HeightEdit;
  // The same six in this order.
  std::array<QLineEdit*, 6> Edits{};
  QRadioButton *PortaitRadioButton, *LandscapeRadioButton;
  QCheckBox *AspectCheckBox, *FullpageCheckBox, *CenterCheckBox;
  QGroupBox* PreviewGroupBox;
  BitmapViewPanel* PreviewImage;
  QToolButton *MinusSpeedButton, *PlusSpeedButton;
  QComboBox* PrinterComboBox;
  QPushButton *PrintButton, *SetupButton, *CancelButton;

  void PortaitRadioButtonClick();
  void OptionsCheckBoxClick(bool aspectJustTicked = false);
  void UpdatePrintLayout();
  void PrintButtonClick();
  // A press on the preview group beside the page: the left half makes the picture smaller,
  // the right half larger.
  void PreviewGroupBoxMouseDown(QPoint at);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ChoosePrinter(int index);
  void ReadPage();
  void EditTyped(int index);
  void SetupButtonClick();

  TVuzuDO& engine_;
  const gdi::Bitmap& picture_;
  std::function<void()> removeOverlay_;
  SettingsStore* settings_;
  std::unique_ptr<QPrinter> ownPrinter_;
  QPrinter* printer_;
  std::unique_ptr<PrintLayoutEditor> editor_;
  gdi::Bitmap preview_;
  bool dragging_ = false;
};

}  // namespace lwhirl
