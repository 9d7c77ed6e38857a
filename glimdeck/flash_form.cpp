/*
 * Puts the flash run on screen: the form owns the FlashRun and is at the same time the FlashView
 * that the run calls back. Timer timeouts go through the slots into the run, which answers with
 * calls to show a picture, set an interval or end the program. Construction leaves both timers
 * idle; FormCreate has to be called before the event loop starts, since it loads the configuration
 * and sets the intervals.
 */
#include "flash_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QRadialGradient>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>

namespace glimdeck {

namespace {

// The program's icon, drawn rather than shipped: a disc with a spark.
QIcon ProgramIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient disc(16, 16, 15);
  disc.setColorAt(0, QColor(240, 240, 255));
  disc.setColorAt(1, QColor(120, 140, 200));
  p.setBrush(disc);
  p.setPen(QColor(60, 70, 120));
  p.drawEllipse(QPointF(16, 16), 15, 15);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(16, 16), 4, 4);
  p.setPen(QPen(QColor(255, 200, 0), 2));
  p.drawLine(QPointF(24, 3), QPointF(24, 11));
  p.drawLine(QPointF(20, 7), QPointF(28, 7));
  return QIcon(pixmap);
}

}  // namespace

// run_ gets *this while the form is still being built; that works because FlashRun's constructor
// stores the reference and calls nothing on it. The shell is held by reference too and must
// outlive the form.
TForm1::TForm1(const Medium& medium, Shell& shell)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      Image1(new QLabel(this)),
      Timer1(this),
      Timer2(this),
      run_(medium, *this, shell) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(kProgramTitle));
  QGuiApplication::setWindowIcon(ProgramIcon());  // for the message boxes too
  setAttribute(Qt::WA_ShowWithoutActivating);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->move(0, 0);
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer2.setObjectName(QStringLiteral("Timer2"));
  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(&Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

// Defined here because the header just declares QSoundEffect, and unique_ptr needs the full type
// to delete it.
TForm1::~TForm1() = default;

QRect TForm1::Screen() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 640, 480);
}

std::optional<QSize> TForm1::ShowPicture(const QString& localPath) {
  // The format is taken from the content, so a picture saved under a .bmp name still shows.
  QImageReader reader(localPath);
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  Image1->setPixmap(QPixmap::fromImage(image));
  Image1->resize(image.size());  // larger frames are cut off by the window's edges
  return image.size();
}

void TForm1::Place(const QRect& geometry) { setGeometry(geometry); }

void TForm1::ShowTopmost() {
  show();
  raise();
}

// Timer events can arrive from within this call; the run's busy flags turn away a nested tick of
// the same kind.
void TForm1::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void TForm1::PlaySound(const QString& localPath) {
  if (localPath.isEmpty()) {
    QApplication::beep();
    return;
  }
  // Kept in a member because play() returns at once and destroying the effect would cut the sound
  // off.
  sound_ = std::make_unique<QSoundEffect>();
  sound_->setSource(QUrl::fromLocalFile(localPath));
  sound_->play();
}

MessageAnswer TForm1::Message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) {
  QString shown = text;
  // The pair has to go first: "a\r\nb" becomes "a\nb", while replacing the lone CR first would
  // give two line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  QMessageBox box;
  box.setWindowTitle(title);
  box.setText(shown);
  switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
  }
  if (buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return MessageAnswer::Ok;
}

// The timers stop first so that no further tick is raised. When start-up fails the main loop is
// not running yet, so exit() has nothing to end and main leaves on FormCreate's false.
void TForm1::EndProgram() {
  Timer1.stop();
  Timer2.stop();
  close();
  QCoreApplication::exit(0);
}

void TForm1::SetInterval(QTimer& timer, int milliseconds) {
  if (milliseconds <= 0) {
    timer.stop();
    return;
  }
  // A running timer with the same interval is left alone, since start() would begin its period
  // again.
  if (timer.interval() != milliseconds || !timer.isActive()) timer.start(milliseconds);
}

}  // namespace glimdeck
