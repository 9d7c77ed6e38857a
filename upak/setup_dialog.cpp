/*
 * Runs one window in two roles: a welcome step that ends by accept or reject, and a progress view
 * that stays until Finish is called. In progress mode the cancel button, Escape and the window's
 * close box all lead to CancelCommand, which asks first and records a yes in the shared state. The
 * unpacking polls that state, stops, and then has Finish called on this thread. With a scripted
 * messenger the dialog records that it was shown and takes its button presses from the messenger.
 */
#include "setup_dialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "messages.h"

namespace upak {

namespace {

// Dialog units of the original layout at base units 6 x 13, in pixels.
constexpr QSize kClientSize(492, 358);
constexpr QRect kProgressBarRect(180, 219, 296, 23);
constexpr QRect kContinueButtonRect(318, 323, 75, 23);  // 1001
constexpr QRect kCancelButtonRect(407, 323, 75, 23);    // 1000

QFont PixelFont(const char* family, int pixels, int weight) {
  QFont font(QString::fromLatin1(family));
  // Pixels rather than points keep the text in step with the fixed pixel rectangles at every
  // screen resolution.
  font.setPixelSize(pixels);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

}  // namespace

// The texts, the messenger and the shared state are held by reference and must outlive the dialog.
SetupDialog::SetupDialog(DialogMode mode, const ContainerTexts& texts, const QImage& logo, Messenger& messenger,
                         DialogShared& shared)
    : QDialog(nullptr), mode_(mode), texts_(texts), logo_(logo), messenger_(messenger), shared_(shared) {
  setWindowTitle(UiText(texts.Title));
  setFixedSize(kClientSize);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(kProgressBarRect);
  ProgressBar->setTextVisible(false);
  ProgressBar->setStyleSheet(QStringLiteral(
      "QProgressBar { background-color: rgb(230, 230, 230); border: 1px inset gray; }"
      "QProgressBar::chunk { background-color: palette(highlight); }"));
  ContinueButton = new QPushButton(this);
  ContinueButton->setObjectName(QStringLiteral("ContinueButton"));
  ContinueButton->setGeometry(kContinueButtonRect);
  CancelButton = new QPushButton(this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setGeometry(kCancelButtonRect);

  if (mode_ == kProgressMode) {
    CancelButton->setText(UiText(texts.ProgressCancelText));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(5);
    ContinueButton->hide();
    scriptedCancelPending_ = messenger_.Scripted();
  } else {
    ContinueButton->setText(UiText(texts.WelcomeContinueText));
    CancelButton->setText(UiText(texts.WelcomeCancelText));
    ProgressBar->hide();
    ContinueButton->setDefault(true);
  }
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelCommand(); });
  connect(ContinueButton, &QPushButton::clicked, this, [this] { accept(); });

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Half the client size, 246 by 179, is taken off the centre to get the top left corner.
    move(area.center() - QPoint(kClientSize.width() / 2, kClientSize.height() / 2));
  }
  // Clears what an earlier dialog left behind. This has to happen before the unpacking starts, or
  // it would read a stale state.
  shared_.State = kDialogUp;
}

void SetupDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!messenger_.Scripted()) return;
  messenger_.Record(mode_ == kWelcomeMode ? QStringLiteral("dialog\twelcome") : QStringLiteral("dialog\tprogress"));
  if (mode_ == kWelcomeMode) {
    // exec shows the window before it enters its event loop, so a result given right here would
    // come before there is a loop to leave. The zero timer fires once the loop runs.
    QTimer::singleShot(0, this, [this] {
      std::optional<std::string> action = messenger_.TakeDialogAction();
      // Anything but "continue", no action included, counts as cancel.
      if (action == "continue")
        accept();
      else
        QDialog::reject();
    });
  }
}

void SetupDialog::SetProgress(int position) {
  ProgressBar->setValue(position);
  if (scriptedCancelPending_) {
    // Unattended runs press cancel at the first report, while blocks are still coming.
    scriptedCancelPending_ = false;
    if (messenger_.TakeDialogAction() == "cancel") CancelCommand();
  }
}

void SetupDialog::Finish() {
  // Set before the test, so a CancelCommand still waiting for its answer finds it and ends the
  // dialog itself.
  finishing_ = true;
  // While the cancel question is up, the dialog ends once it has been answered.
  if (!asking_) done(QDialog::Accepted);
}

void SetupDialog::CancelCommand() {
  if (mode_ == kWelcomeMode) {
    QDialog::reject();
    return;
  }
  // A further press or close attempt during the question must not ask it a second time.
  if (asking_) return;
  asking_ = true;
  Answer answer = messenger_.Show(this, texts_.CancelQuestion, texts_.Title, Icon::Exclamation, Buttons::YesNo,
                                  false, Answer::Yes, 0);
  asking_ = false;
  // A yes only sets the state; the window stays until the unpacking has stopped and calls Finish.
  // A no changes nothing.
  if (answer == Answer::Yes) shared_.State = kCancelConfirmed;
  if (finishing_) done(QDialog::Accepted);
}

void SetupDialog::reject() {
  if (mode_ == kProgressMode && !finishing_)
    CancelCommand();
  else
    QDialog::reject();
}

void SetupDialog::closeEvent(QCloseEvent* event) {
  if (mode_ == kProgressMode && !finishing_) {
    // Without this the window would close while the unpacking still reports to it.
    event->ignore();
    CancelCommand();
    return;
  }
  QDialog::closeEvent(event);
}

void SetupDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // White ends at 314 of the 358 pixels; the buttons, which begin at 323, stand on the window's
  // own colour.
  painter.fillRect(QRect(0, 0, 500, 314), Qt::white);
  painter.setPen(Qt::black);
  painter.drawLine(0, 312, 500, 312);
  if (!logo_.isNull()) painter.drawImage(QPoint(0, 0), logo_);
  painter.setFont(PixelFont("Verdana", 20, 700));
  // With TextShowMnemonic a single "&" underlines the next letter, and "&&" draws one "&".
  painter.drawText(QRect(180, 22, 290, 63), Qt::TextWordWrap | Qt::TextShowMnemonic, UiText(texts_.Heading));
  painter.setFont(PixelFont("Tahoma", 13, 400));
  const std::string& body = mode_ == kProgressMode ? texts_.ProgressText : texts_.WelcomeText;
  painter.drawText(QRect(180, 90, 290, 90), Qt::TextWordWrap | Qt::TextShowMnemonic, UiText(body));
}

}  // namespace upak
