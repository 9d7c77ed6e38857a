/*
 * Runs the effect generator as a slide show driven by a single-shot timer: each shot makes one
 * image and arms the next. While a run lasts, an application-wide event filter turns keys and
 * clicks into a stop flag, which the next timer step or the end of the current image turns into
 * the teardown. Full screen saves the window's layout before hiding everything but the picture,
 * and the teardown gives it back unless the program is ending. Caption lines and a screen-saver
 * request accompany the show; the last two methods open documents and ask for save names.
 */
#include "app/style_commands_form.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QWindow>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "app/document_commands.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/error.h"
#include "files/open_save_dialog.h"
#include "styles/presets.h"
#include "styles/style_panel.h"
#include "tools/effect_gen_dialog.h"

namespace lwhirl {

namespace {

constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kScreenSaverInterface = "org.freedesktop.ScreenSaver";

// A session bus is asked for only where one is running, so that no bus is started for us.
bool SessionBusThere() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  // Without the address variable, a bus is recognised by its socket "bus" in the user's runtime
  // directory.
  return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus");
}

const texts::Filter kDocumentFilter[] = {{texts::kDocumentFilter, "*.lwh"}};

// The signal handler only writes a byte; the window reads it in its own loop.
int terminationPipe[2] = {-1, -1};
// Only async-signal-safe calls are allowed here, and write is one. The pipe does not block, so a
// full one merely drops the byte; the bytes already waiting wake the reader just as well.
void OnTermination(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

}  // namespace

// ------------------------------------------------------------------ screen-saver inhibition

TScreenSaverInhibitor::~TScreenSaverInhibitor() {
  if (cookie_) SendUnInhibit(*cookie_);
}

void TScreenSaverInhibitor::Inhibit(const QString& reason) {
  if (wanted_) return;
  // Set before the bus is looked for, so Inhibiting() tells what was asked for, not what the
  // desktop granted.
  wanted_ = true;
  if (!SessionBusThere()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverInterface, "Inhibit");
  call << Q(texts::kProgramTitle) << reason;
  // The watcher is a child of this object, so no answer reaches the handler once the object is
  // gone. An answer that takes longer than 5000 ms arrives as an error.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    QDBusPendingReply<unsigned> reply = *w;
    w->deleteLater();
    if (reply.isError()) return;  // no screen saver that takes requests
    if (wanted_)
      cookie_ = reply.value();
    else
      SendUnInhibit(reply.value());  // the show ended before the answer came
  });
}

// Without a cookie there is nothing to hand back yet; clearing wanted_ makes the handler in
// Inhibit return a cookie that comes late.
void TScreenSaverInhibitor::UnInhibit() {
  wanted_ = false;
  if (!cookie_) return;
  SendUnInhibit(*cookie_);
  cookie_.reset();
}

void TScreenSaverInhibitor::SendUnInhibit(unsigned cookie) {
  QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverInterface, "UnInhibit");
  call << cookie;
  QDBusConnection::sessionBus().asyncCall(call, 5000);
}

// ------------------------------------------------------------------ the caption lines

TPictureCaption::TPictureCaption(QWidget* picture) : QWidget(picture) {
  setObjectName("PictureCaption");
  // The caption covers the whole picture, so mouse events must pass through it to the widgets
  // below, and without a background of its own the picture shows between the letters.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void TPictureCaption::ShowCentred(std::vector<Line> lines) {
  lines_ = std::move(lines);
  bottom_ = false;
  // The size is taken from the picture at each call, as the caption does not follow later resizes
  // by itself.
  setGeometry(parentWidget()->rect());
  show();
  raise();
  update();
}

void TPictureCaption::ShowBottom(Line line, int shift) {
  lines_ = {std::move(line)};
  bottom_ = true;
  shift_ = shift;
  setGeometry(parentWidget()->rect());
  show();
  raise();
  update();
}

std::vector<QString> TPictureCaption::Texts() const {
  std::vector<QString> texts;
  for (const Line& line : lines_) texts.push_back(line.text);
  return texts;
}

// Works in two passes: the first makes the fonts and adds up the height of the block, which the
// second needs to place the first line.
void TPictureCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  std::vector<QFont> fonts;
  int total = 0;
  for (const Line& line : lines_) {
    QFont font = this->font();
    font.setPixelSize(line.pixelSize);
    font.setBold(line.bold);
    fonts.push_back(font);
    // The gap after a line is a third of its pixel size, so a 48 pixel title is followed by 16
    // pixels.
    total += QFontMetrics(font).height() + line.pixelSize / 3;
  }
  // A centred block 140 high in a picture 600 high starts at 230; at the bottom with a shift of 10
  // it starts at 450.
  int y = bottom_ ? height() - shift_ - total : (height() - total) / 2;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    const QFontMetrics metrics(fonts[i]);
    painter.setFont(fonts[i]);
    const int w = metrics.horizontalAdvance(line.text);
    const int x = (width() - w) / 2 - (bottom_ ? shift_ : 0);
    const QRect box(x, y, w, metrics.height());
    if (line.ground) {
      painter.fillRect(box.adjusted(-8, -2, 8, 2), Qt::white);
    } else {
      // A dark edge keeps light letters readable on any picture.
      painter.setPen(QColor(0, 0, 0, 150));
      for (const QPoint by : {QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1), QPoint(-1, -1)})
        painter.drawText(box.translated(by), Qt::AlignCenter, line.text);
    }
    painter.setPen(line.color);
    painter.drawText(box, Qt::AlignCenter, line.text);
    y += metrics.height() + line.pixelSize / 3;
  }
}

// ------------------------------------------------------------------ the generator run

TStyleCommands::TStyleCommands(TForm1& form) : QObject(&form), form_(form) {
  setObjectName("StyleCommands");
  timer_ = new QTimer(this);
  // Single shot, because each image sets the wait for the next one, and no shot can fall due while
  // an image is still being made.
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &TStyleCommands::NextImage);
  caption_ = new TPictureCaption(form_.Image1);
  inhibitor_ = new TScreenSaverInhibitor(this);
  // Closing the window ends a run first, so that nothing stays hidden.
  form_.installEventFilter(this);
  if (form_.saverMode_) QuitOnTermination();
}

// A screen saver is ended with SIGTERM (xscreensaver does so at the first key): the show ends
// as it would at a key, and the program removes its temporary files on the way out.
void TStyleCommands::QuitOnTermination() {
  // The pipe belongs to the process, so it is set up once. Close-on-exec keeps it out of child
  // programs.
  if (terminationPipe[0] >= 0 || ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char byte;
    // Empties the pipe, so several signals in a row count as one; the loop ends because reading an
    // empty non-blocking pipe fails.
    while (::read(terminationPipe[0], &byte, 1) > 0) {
    }
    if (run_) {
      Stop();
      return;
    }
    form_.engine_->Modified = 0;
    form_.close();
    QCoreApplication::quit();
  });
  // The handler is installed last, since it writes to the pipe made above.
  struct sigaction action {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

TStyleCommands::~TStyleCommands() = default;

void TStyleCommands::RandomToolbarButtonClick() {
  // Letting the button up starts nothing. With DemoMenu as the sender, full screen depends on the
  // settings and the screen-saver mode alone.
  if (form_.ToolButton("RandomToolbarButton")->isChecked()) StyleRandomSpeedButtonClick(form_.Action("DemoMenu"));
}

void TStyleCommands::StyleRandomSpeedButtonClick(QObject* sender) {
  if (run_) return;
  TForm1& f = form_;
  TStylePanel* page = f.StylePage();
  QToolButton* toolbar = f.ToolButton("RandomToolbarButton");
  // Set here as well, so that the button also looks pressed when the run was started from a menu.
  toolbar->setChecked(true);
  page->StyleDirFestSpeedButton->hide();
  const std::string programFolder =
      S(f.options_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : f.options_.programFolder);

  GeneratorSettings settings;
  if (f.saverMode_) {
    // A screen saver asks nothing: the settings of the last run hold.
    settings = ReadGeneratorSettings(f.store_, programFolder);
  } else {
    TEffectGenForm dialog(f.store_, programFolder, [&f](int context) { f.ShowHelpTopic(context); }, &f);
    // A runGeneratorDialog given in the options stands in for the modal dialog and decides by its
    // result whether the run goes on.
    const bool ok = f.options_.runGeneratorDialog ? f.options_.runGeneratorDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok) {
      toolbar->setChecked(false);
      page->StyleStandardSpeedButtonClick();
      return;
    }
    settings = dialog.Settings();
  }

  styles::GeneratorRunOptions options;
  options.flags = settings.Flags();
  if (settings.autoSave) options.saveFolder = settings.autoSaveDir;
  options.pauseMs = static_cast<std::uint32_t>(settings.PauseMs());
  // Shift or Control held at this moment turns the diagnostic mode on.
  const KeyState keys = f.Keys();
  options.diagnostic = keys.shift || keys.control;
  const bool fullScreen = settings.fullMode || sender == f.Action("VollbilddemoMenu") || f.saverMode_;
  page->StyleLargeRandMenuItemClick(settings.genPreview);
  styles::RandomEffects& effects = page->Effects();
  effects.Preview = settings.preview;
  effects.ScreenSaver = f.saverMode_;

  // The run gets this object as its hooks and reports back through SetStatus and SaveAs.
  run_ = std::make_unique<styles::GeneratorRun>(effects, f.Session(), options, *this);
  try {
    run_->Begin();
  } catch (const std::exception& e) {
    // The event filter and the timer are not active yet and full screen has not been entered, so
    // none of them needs undoing here.
    run_.reset();
    toolbar->setChecked(false);
    f.ShowError(e.what());
    return;
  }
  if (fullScreen) EnterFullScreen();
  page->ShowHistory();
  f.StatusBar->SetPanel(1, texts::kStopGenerator);
  stop_ = false;
  // Installed on the application, so a key or click stops the run whichever widget receives it.
  qApp->installEventFilter(this);
  // In the diagnostic mode the keys that asked for it have a second to be let go.
  timer_->start(options.diagnostic ? 1000 : 0);
}

void TStyleCommands::SetStatus(int panel, const std::string& text) { form_.StatusBar->SetPanel(panel, Q(text)); }

void TStyleCommands::SaveAs(const std::string& path) {
  form_.documentName_ = path;
  form_.SaveCommand(false);
}

void TStyleCommands::NextImage() {
  if (!run_) return;
  // A stop asked for between two images arrives here, through the zero wait that Stop sets.
  if (stop_) {
    Finish();
    return;
  }
  // Tells Stop that an image is in progress, so that it sets the flag and leaves the timer alone.
  inImage_ = true;
  try {
    run_->Next();
  } catch (const Abort&) {
    // Abort ends the run without a message, unlike the other exceptions below.
    inImage_ = false;
    Finish();
    return;
  } catch (const std::exception& e) {
    inImage_ = false;
    // The message is shown after Finish, when the event filter is gone and the window is back, so
    // the key that closes the box is not taken for a stop.
    const std::string message = e.what();
    Finish();
    form_.ShowError(message);
    return;
  }
  inImage_ = false;
  TStylePanel* page = form_.StylePage();
  page->HistoryChanged();
  if (full_.active)
    caption_->ShowBottom({Q(texts::kProgramTitle) + "   " + texts::kMakerAddress, Qt::white, false, 15, true}, 10);
  else
    caption_->ShowBottom({texts::kStopGenerator, QColor(0, 0, 255), true, 12, true}, 0);
  if (page->StyleRandomListBox->count() == 2 && form_.ExpertMode()) page->ShowHistory();
  emit ImageShown(run_->Images());
  // A stop that came while the image was being made is honoured here, before another wait begins.
  if (stop_) {
    Finish();
    return;
  }
  timer_->start(static_cast<int>(run_->WaitLeft()));
}

// Between images the timer is restarted with 0, which replaces what is left of the pause: a key
// pressed 2 seconds into a wait of 10 ends the run at once, not 8 seconds later.
void TStyleCommands::Stop() {
  if (!run_) return;
  stop_ = true;
  if (!inImage_) timer_->start(0);
}

bool TStyleCommands::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on after the teardown, so the window still goes through its own close
  // handling.
  if (watched == &form_ && event->type() == QEvent::Close) {
    if (run_) Finish();
    return false;
  }
  if (!run_) return false;
  // Over the show the stopping key or click means nothing else; in the window it goes on, so
  // that a click on a thumbnail also keeps that effect. A message box keeps its keys.
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool swallow = full_.active && widget && widget->window() == &form_;
  switch (event->type()) {
    // Qt sends ShortcutOverride ahead of the key press; accepting it keeps the key from also
    // setting off a menu shortcut.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      Stop();
      if (swallow) event->accept();
      return swallow;
    // Releases do not stop the run, or letting go of the key or button that started it would end
    // it.
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
      return swallow;
    default:
      return false;
  }
}

void TStyleCommands::Finish() {
  if (!run_) return;
  // Timer and filter go first, so that the event processing below can neither start another image
  // nor take another key as a stop.
  timer_->stop();
  qApp->removeEventFilter(this);
  // The key or click that ended the run is handled before the window comes back.
  QCoreApplication::processEvents();
  // The events just handled may include a close, which calls Finish itself and leaves nothing to
  // do here.
  if (!run_) return;
  TForm1& f = form_;
  f.ToolButton("RandomToolbarButton")->setChecked(false);
  // Dropped before the window is restored, because LeaveFullScreen processes events too and
  // Running() must be false by then.
  run_.reset();
  if (full_.active) LeaveFullScreen();
  // In screen-saver mode the end of the show is the end of the program, and RunEnded is not
  // emitted.
  if (f.saverMode_) {
    f.engine_->Modified = 0;
    f.close();
    QCoreApplication::quit();
    return;
  }
  caption_->ShowBottom({Q(texts::kProgramTitle) + "   " + texts::kMakerAddress, QColor(0, 0, 255), true, 12, true}, 0);
  f.StatusBar->SetPanel(1, QString());
  f.RefreshPanels(false);
  emit RunEnded();
}

// A caption shown before a redraw is lost, so NextImage and EnterFullScreen draw first and show
// theirs afterwards.
void TStyleCommands::PictureRepainted() { caption_->hide(); }

// ------------------------------------------------------------------ full screen

void TStyleCommands::EnterFullScreen() {
  TForm1& f = form_;
  // The layout is recorded before anything is hidden or resized. The picture's own size is kept
  // apart from the widget's geometry, as both are changed below.
  full_.active = true;
  full_.window = f.geometry();
  full_.states = f.windowState();
  full_.image = f.Image1->geometry();
  full_.scrollBox = f.ImageScrollBox->geometry();
  full_.pictureWidth = f.picture_.Width();
  full_.pictureHeight = f.picture_.Height();

  QGuiApplication::setOverrideCursor(Qt::BlankCursor);
  f.PageControl1->hide();
  f.ToolbarPanel->hide();
  f.StatusBar->hide();
  f.menuBar()->hide();
  for (TImageResizer* handle : f.ImageResizer) handle->hide();

  // Started by xscreensaver, the show draws in the window it was given (which xscreensaver
  // shows, and ends by stopping the program); otherwise it takes the screen.
  QRect area;
  QWindow* given = nullptr;
  const QByteArray id = qgetenv("XSCREENSAVER_WINDOW");
  if (f.saverMode_ && !id.isEmpty() && QGuiApplication::platformName() == "xcb") {
    bool ok = false;
    // Base 0 takes the id in decimal or with a 0x prefix: "0x1e00007" and "31457287" name the same
    // window.
    const WId window = static_cast<WId>(id.trimmed().toULongLong(&ok, 0));
    if (ok) given = QWindow::fromWinId(window);
  }
  f.setWindowFlag(Qt::FramelessWindowHint, true);
  if (given) {
    // Asking for the id creates the native window; before that windowHandle() can be null.
    f.winId();
    f.windowHandle()->setParent(given);
    area = QRect(QPoint(0, 0), given->geometry().size());
    // A given window that reports no size yet is taken to be as large as the screen.
    if (area.isEmpty() && f.screen()) area = QRect(QPoint(0, 0), f.screen()->geometry().size());
    f.setGeometry(area);
    f.show();
  } else {
    QScreen* screen = f.screen() ? f.screen() : QGuiApplication::primaryScreen();
    area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Where no window manager takes the full-screen request, the geometry does it.
    f.setGeometry(area);
    f.showFullScreen();
    inhibitor_->Inhibit("A slide show of text effects runs full screen");
  }
  f.ImageScrollBox->setGeometry(0, 0, area.width(), area.height());
  f.Image1->setGeometry(0, 0, area.width(), area.height());
  // The picture itself takes the size of the area, so the images are made at that size and not
  // stretched to it.
  f.ResizePicture(area.width(), area.height());
  f.canvas_->FillRect({0, 0, area.width(), area.height()}, gdi::Brush::Solid(0));
  f.RepaintImage();
  caption_->ShowCentred({{Q(texts::kProgramTitle), Qt::white, false, 48, true},
                         {texts::kMakerAddress, Qt::white, false, 20, false},
                         {texts::kFirstPicture, Qt::white, false, 16, false}});
  // Lets the title lines appear before the first image keeps the event loop busy.
  QCoreApplication::processEvents();
}

void TStyleCommands::LeaveFullScreen() {
  TForm1& f = form_;
  QGuiApplication::restoreOverrideCursor();
  inhibitor_->UnInhibit();
  full_.active = false;
  if (f.saverMode_) return;  // the program ends
  f.setWindowFlag(Qt::FramelessWindowHint, false);
  // The full-screen bit is masked out even if it was set before the show. Changing a window flag
  // hides the window, hence the show() that follows.
  f.setWindowState(full_.states & ~Qt::WindowFullScreen);
  f.show();
  // Only a normal window gets its old rectangle back; a maximized one takes its size from its
  // state.
  if (!(full_.states & (Qt::WindowMaximized | Qt::WindowFullScreen))) f.setGeometry(full_.window);
  f.Image1->setGeometry(full_.image);
  f.ResizePicture(full_.pictureWidth, full_.pictureHeight);
  f.ImageScrollBox->setGeometry(full_.scrollBox);
  f.PageControl1->show();
  f.ToolbarPanel->show();
  f.StatusBar->show();
  f.menuBar()->show();
  for (TImageResizer* handle : f.ImageResizer) handle->show();
  // The pending resize and layout events are worked off first, so that FormResize sees the final
  // sizes.
  QCoreApplication::processEvents();
  f.FormResize();
  // The lines of the screen's picture would not fit the window's: the automatic ones.
  styles::ApplyGuidePreset(f.Session(), 0, false);
  f.RefreshPanels(false);
  f.RecalcAndRender();
}

// ------------------------------------------------------------------ the style browser

bool TStyleCommands::OpenStyleDocument(const std::string& path, bool keepTextAndSize) {
  TForm1& f = form_;
  bool opened = false;
  // The result turns true only after DoOpen has returned, so it stays false when the user declines
  // at the question about unsaved changes.
  f.Guard([&] {
    if (!f.ConfirmSaveChanges()) return;
    // Size and text are taken before DoOpen, which puts those of the new document in their place.
    const int width = f.picture_.Width(), height = f.picture_.Height();
    const std::string text = f.engine_->Text;
    struct ScrollBars {
      QScrollArea* box;
      bool hidden;
      // As a destructor this also runs when opening throws, so the scroll bars cannot stay
      // switched off.
      ~ScrollBars() {
        if (!hidden) return;
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      }
    } bars{f.ImageScrollBox, keepTextAndSize};
    if (keepTextAndSize) {
      f.ImageScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      f.ImageScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    f.DoOpen(path);
    opened = true;
    if (!keepTextAndSize) return;
    // Must come before ResizePicture, as picture_ still holds the opened document's size here: one
    // of 400 by 200 opened over a picture of 800 by 300 has its guides rescaled from the first
    // size to the second.
    f.engine_->RescaleGuides(f.picture_.Width(), f.picture_.Height(), width, height, false, false, true);
    f.ResizePicture(width, height);
    f.engine_->Text = text;
    f.LayoutImage(true);
    f.RefreshPanels(false);
    f.RecalcAndRender();
    // Fitting the document to the old text and size does not count as a change by the user.
    f.engine_->Modified = 0;
  });
  return opened;
}

// Only settles the name and writes nothing. Cancelling and an empty file name both give nullopt,
// so the caller need not tell them apart.
std::optional<std::string> TStyleCommands::ChooseTarget(const std::string& fileName, const std::string& folder) {
  TForm1& f = form_;
  TSaveLWhirlDialog& dialog = *f.saveDialog_;
  dialog.SetFilters(kDocumentFilter);
  dialog.setDirectory(Q(folder));
  dialog.selectFile(Q(fileName));
  const bool ok = f.options_.runSaveDialog ? f.options_.runSaveDialog(dialog) : dialog.Execute();
  if (!ok) return std::nullopt;
  const std::string file = S(dialog.FileName());
  if (file.empty()) return std::nullopt;
  return CompleteSaveName(file, SaveDocument, false);
}

}  // namespace lwhirl
