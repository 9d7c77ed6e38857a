// The effect generator and the style folders in the window, offscreen: a run of a few images
// with the groups chosen, stopped by a key; a history click re-creating its picture bit for
// bit; saved images; the dialog's refusal and its settings; the full-screen show hiding the
// window's parts and giving them back; the screen saver kept away over D-Bus; the browser's
// thumbnails (a damaged document's too) and each of its commands with its questions.
#include <QApplication>
#include <QDir>
#include <cstring>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>

#include "app/main_form.h"
#include "app/style_commands_form.h"
#include "app/texts.h"
#include "files/document.h"
#include "files/open_save_dialog.h"
#include "styles/style_panel.h"
#include "tools/effect_gen_dialog.h"
#include "tools/settings_store.h"
#include "tools/temp_folder.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

// One message the window put up. The `ask` callback in `Form` records them in order, so a test can
// check wording and buttons after the command has returned.
struct Asked {
  std::string text;
  MessageButtons buttons;
};

// Reads in binary mode so that documents can be compared byte for byte. A file that cannot be
// opened gives an empty string, just as an empty file does.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The events are posted, not sent: tests call this from inside an `ImageShown` handler, and the
// key must arrive only after that handler has returned to the event loop. `postEvent` takes
// ownership, so the events have to come from `new`.
void PressKey(QWidget* widget) {
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
}

}  // namespace

// The screen saver's side of the freedesktop interface: it counts the requests.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
 public:
  // The counts run on through the whole test program, as one object serves all the tests. A test
  // has to compare with the value it read at its start, not with zero.
  int inhibits = 0, uninhibits = 0;
  unsigned lastCookie = 0;
 public slots:
  // The count goes up before the cookie is made, so the first request gets 41 and the second 42.
  // No two requests share a cookie.
  unsigned Inhibit(const QString&, const QString&) {
    ++inhibits;
    return lastCookie = 40 + static_cast<unsigned>(inhibits);
  }
  // Only the cookie handed out last counts. A release with an older or wrong cookie leaves
  // `uninhibits` behind `inhibits`, which the full-screen test would notice.
  void UnInhibit(unsigned cookie) {
    if (cookie == lastCookie) ++uninhibits;
  }
};

// Each test builds its own window with `Form`, whose callbacks stand in for the modal dialogs and
// take their input from the members below. A test therefore sets `answers_`, `inDialog_` or
// `saveTarget_` before it triggers a command, and reads `asked_` afterwards. `init` clears these
// four between tests, while the bus and `saver_` stay for the whole program.
class StyleCommandsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> config_, docs_, temp_;
  std::vector<Asked> asked_;
  // Replies for coming questions, used up from the front, one for each message box.
  std::deque<MessageResult> answers_;
  // What the generator's dialog does before Start; Start is pressed unless it returns false.
  std::function<bool(TEffectGenForm&)> inDialog_;
  // The name the save dialog is given; empty means that the user cancels it.
  QString saveTarget_;
  QProcess bus_;
  QString systemTemp_;
  // True only when the private bus runs and the fake service got its name. Without it the
  // full-screen test leaves out its D-Bus checks and still tests the window.
  bool busReady_ = false;
  FakeScreenSaver saver_;

  std::string DocS(const QString& name) const { return docs_->filePath(name).toStdString(); }
  std::string SettingsPath() const { return (config_->path() + "/Brasswick/LetterWhirl.ini").toStdString(); }

  // Builds a window that never waits for a user. The callbacks capture `this` and read the members
  // when they are called, so a test may change its answers after the window exists. `show` is
  // false for the screen saver mode, where the program has to bring up the window itself.
  std::unique_ptr<TForm1> Form(QStringList arguments = {}, bool show = true) {
    TForm1::Options o;
    o.arguments = arguments;
    o.programFolder = docs_->path();
    o.ask = [this](const std::string& text, const std::string&, MessageIcon, MessageButtons buttons) {
      asked_.push_back({text, buttons});
      // With no reply queued, a plain Ok box is confirmed and any other question is cancelled, so
      // an unexpected question neither blocks the test nor agrees to anything.
      if (answers_.empty()) return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
      MessageResult answer = answers_.front();
      answers_.pop_front();
      return answer;
    };
    // The dialog is not run modally: the hook sets its controls, then the Start handler is called
    // directly. If that handler refuses the input, the result is not `Accepted` and the callback
    // returns false, as after a cancel.
    o.runGeneratorDialog = [this](TEffectGenForm& dialog) {
      if (inDialog_ && !inDialog_(dialog)) return false;
      dialog.StartButtonClick();
      return dialog.result() == QDialog::Accepted;
    };
    o.runSaveDialog = [this](TSaveLWhirlDialog& dialog) {
      if (saveTarget_.isEmpty()) return false;
      dialog.selectFile(saveTarget_);
      return true;
    };
    auto form = std::make_unique<TForm1>(o);
    if (show) form->show();
    // Lets the show and layout events through, so that tests can read geometry and visibility
    // straight away.
    QCoreApplication::processEvents();
    return form;
  }

  // A generator run of at least `images` images with these groups, stopped by a key.
  void Run(TForm1& form, const QString& flags, int images, QObject* sender = nullptr) {
    // `flags` is captured by value because the hook stays in `inDialog_` after `Run` has returned.
    inDialog_ = [flags](TEffectGenForm& dialog) {
      // One character for each box, by index, so the string needs twelve: "000000010100" ticks
      // boxes 7 and 9 and clears the other ten.
      for (int i = 0; i < 12; ++i) dialog.VaryCheckBoxes[i]->setChecked(flags[i] == '1');
      return true;
    };
    TStyleCommands* commands = form.StyleCommands();
    int shown = 0;
    auto counting = connect(commands, &TStyleCommands::ImageShown, this, [&](int k) {
      shown = k;
      // The test for equality presses the key once only. The key is handled later, so another
      // image may appear before the run stops; this is why the check at the end is `>=`.
      if (k == images) PressKey(form.Image1);
    });
    // The sender tells the command which control started the run. Without one it is the style
    // page's own button; the full-screen test passes its menu entry instead.
    commands->StyleRandomSpeedButtonClick(sender ? sender : form.StylePage()->StyleRandomSpeedButton);
    // The waiting macro keeps the event loop turning, which both moves the run on and delivers the
    // posted key.
    QTRY_VERIFY_WITH_TIMEOUT(!commands->Running(), 20000);
    // The handler refers to the local `shown` and to this call's `images`, so it must not outlive
    // the call or take part in the next run on the same window.
    disconnect(counting);
    QVERIFY2(shown >= images, qPrintable(QString::number(shown)));
  }

  // A document with its own text and background.
  void WriteDocument(const std::string& path, const std::string& text, TColor background) {
    // The effect's rectangle and the bitmap have the same size, 160 by 80. Rendering comes before
    // saving because the picture is handed to `SaveEffectDocument` along with the effect.
    TVuzuDO e({0, 0, 160, 80});
    e.Text = text;
    e.BGSurface.Color = background;
    gdi::Bitmap picture(160, 80);
    gdi::Canvas canvas(picture);
    e.RecalcAndRender(canvas, false);
    SaveEffectDocument(e, path, picture);
  }

  // Searches all messages since `init`, not only the last one; tests that care about the order
  // look at `asked_.back()`.
  bool AskedAbout(const std::string& part) const {
    for (const Asked& a : asked_)
      if (a.text.find(part) != std::string::npos) return true;
    return false;
  }

 private slots:
  void initTestCase() {
    // Read before `init` first changes `TMPDIR`, because `tempPath()` follows that variable.
    systemTemp_ = QDir::tempPath();
    // A session bus of this test alone, with a screen saver that counts the requests.
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    // The daemon prints its address on standard output once it has one, so waiting for that line
    // is also the wait for the bus to be ready.
    if (bus_.waitForStarted(5000) && bus_.waitForReadyRead(5000)) {
      const QString address = QString::fromUtf8(bus_.readLine()).trimmed();
      qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
      // The service has a named connection of its own, so the program's calls really cross the bus
      // instead of staying within one connection.
      QDBusConnection service = QDBusConnection::connectToBus(address, "fake-screen-saver");
      service.registerObject("/org/freedesktop/ScreenSaver", &saver_, QDBusConnection::ExportAllSlots);
      busReady_ = service.registerService("org.freedesktop.ScreenSaver");
    } else {
      qputenv("DBUS_SESSION_BUS_ADDRESS", "");
    }
  }
  void cleanupTestCase() {
    // With `--nofork` the daemon is the child process itself and runs until it is stopped. Waiting
    // afterwards keeps `bus_` from being destroyed while its process is still running.
    bus_.kill();
    bus_.waitForFinished(2000);
  }

  void init() {
    config_ = std::make_unique<QTemporaryDir>();
    docs_ = std::make_unique<QTemporaryDir>();
    temp_.reset();
    temp_ = std::make_unique<QTemporaryDir>(systemTemp_ + "/style-commands-XXXXXX");
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    qputenv("TMPDIR", temp_->path().toUtf8());
    SettingsStore store(SettingsPath());
    // Has to be in the settings file before a test calls `Form`, so that the window starts with
    // it.
    store.WriteBool("Options", "TipOfDay", false);
    asked_.clear();
    answers_.clear();
    inDialog_ = nullptr;
    saveTarget_.clear();
  }

  void aRunVariesOnlyTheChosenGroupsUntilAKey() {
    auto form = Form();
    const TColor ground = form->Engine().BGSurface.Color, letters = form->Engine().TextSurface.Color;
    const std::string face = form->Engine().LogFont.FaceName();
    Run(*form, "000000010100", 4);  // deformation and bevel
    TStylePanel* page = form->StylePage();
    const int made = page->StyleRandomListBox->count();
    QVERIFY(made >= 4);
    // The list and the history must keep the same length, since a click on a row looks up the
    // image to make again. The length is compared with `made`, not 4, as the run may go past the
    // fourth image.
    QCOMPARE(static_cast<int>(page->Effects().History.size()), made);
    QVERIFY(page->StyleRandomSpeedButton->isChecked());
    QVERIFY(!form->ToolButton("RandomToolbarButton")->isChecked());
    QCOMPARE(form->Engine().BGSurface.Color, ground);
    QCOMPARE(form->Engine().TextSurface.Color, letters);
    QCOMPARE(form->Engine().LogFont.FaceName(), face);
    QVERIFY(fs::exists(styles::BaseDocumentName(1)));
    // After a run the panel holds a bare number. The form shown after a history click, such as "1
    // / 3", would convert to 0 here.
    QVERIFY(form->StatusBar->Panel(0).toInt() >= 4);
    // The run's last line: the product and the maker under the picture.
    QVERIFY(form->StyleCommands()->Caption()->isVisible());
    QCOMPARE(form->StyleCommands()->Caption()->Texts().front(), QString("LetterWhirl   www.brasswick.example"));
    // The base documents go with the window.
    form.reset();
    QVERIFY(!fs::exists(styles::BaseDocumentName(1)));
  }

  void aHistoryClickMakesItsPictureAgainBitForBit() {
    auto form = Form();
    std::vector<gdi::Bitmap> pictures;
    // Connected before the run starts, so that `pictures[0]` belongs to image 1 and the indices
    // match the list's rows.
    auto keep = connect(form->StyleCommands(), &TStyleCommands::ImageShown, this,
                        [&] { pictures.push_back(form->EffectPicture()); });
    Run(*form, "111111111111", 3);
    disconnect(keep);
    TStylePanel* page = form->StylePage();
    QCOMPARE(page->StyleRandomListBox->count(), static_cast<int>(pictures.size()));
    QVERIFY(!page->StyleRandomListBox->Thumbnail(0).isNull());
    // The rows are out of order and row 0 comes twice, so a picture that depended on the one shown
    // before it would be found out. Row 2 exists because the run shows at least three images.
    for (int row : {2, 0, 1, 0}) {
      emit page->StyleRandomListBox->Clicked(row);
      QVERIFY2(form->EffectPicture() == pictures[row], qPrintable(QString::number(row)));
      QCOMPARE(form->StatusBar->Panel(0), QString("%1 / %2").arg(row + 1).arg(pictures.size()));
    }
    // A second run starts from the effect shown; an image of the first run still comes back.
    const int first = page->StyleRandomListBox->count();
    emit page->StyleRandomListBox->Clicked(1);
    Run(*form, "000000000101", 2);
    QVERIFY(page->StyleRandomListBox->count() >= first + 2);
    QVERIFY(fs::exists(styles::BaseDocumentName(2)));
    // `pictures` holds the first run only, as `keep` is disconnected. Row 1 must come back from
    // the first run's base document although the second run has written its own.
    emit page->StyleRandomListBox->Clicked(1);
    QVERIFY(form->EffectPicture() == pictures[1]);
    // Back to the built-in styles: the history and its base documents go.
    page->StyleStandardSpeedButton->click();
    QCOMPARE(page->StyleRandomListBox->count(), 0);
    QVERIFY(!fs::exists(styles::BaseDocumentName(1)));
    QVERIFY(!fs::exists(styles::BaseDocumentName(2)));
  }

  void savedImagesAreTheDocumentsShown() {
    auto form = Form();
    const std::string folder = DocS("saved");
    std::vector<std::string> shown;
    // Saves a copy of its own from the engine and picture at the moment each image is shown; the
    // automatically saved file must later match it byte for byte.
    auto keep = connect(form->StyleCommands(), &TStyleCommands::ImageShown, this, [&](int k) {
      const std::string copy = DocS("shown" + QString::number(k) + ".lwh");
      SaveEffectDocument(form->Engine(), copy, form->EffectPicture());
      shown.push_back(Bytes(copy));
    });
    // `Run` is not used here because it would put its own hook in place of this one. The group
    // boxes keep their starting state, at least one of which must be ticked for the run to start.
    inDialog_ = [&](TEffectGenForm& dialog) {
      dialog.AutoSaveCheckBox->setChecked(true);
      dialog.PfadEdit->setText(QString::fromStdString(folder));
      return true;
    };
    TStyleCommands* commands = form->StyleCommands();
    auto stop = connect(commands, &TStyleCommands::ImageShown, this, [&](int k) {
      if (k == 3) PressKey(form->Image1);
    });
    commands->StyleRandomSpeedButtonClick(form->Action("DemoMenu"));
    QTRY_VERIFY_WITH_TIMEOUT(!commands->Running(), 20000);
    disconnect(keep);
    disconnect(stop);
    QVERIFY(shown.size() >= 3);
    for (std::size_t k = 1; k <= shown.size(); ++k) {
      // File numbers start at 1 and the vector at 0: image 3 is `FX000003.lwh` and is compared
      // with `shown[2]`.
      const std::string saved = folder + "/FX00000" + std::to_string(k) + ".lwh";
      QVERIFY2(fs::exists(saved), saved.c_str());
      QVERIFY2(Bytes(saved) == shown[k - 1], saved.c_str());
    }
    QCOMPARE(form->DocumentName(), folder + "/FX00000" + std::to_string(shown.size()) + ".lwh");
    QVERIFY(!form->Modified());
    // Saving switched the thumbnails off.
    QCOMPARE(form->StylePage()->StyleRandomListBox->count(), 0);
    SettingsStore store(SettingsPath());
    // The defaults given to both reads are the opposite of what is expected, so a key that was
    // never written fails the check too.
    QVERIFY(store.ReadBool("Options", "AutoSave", false));
    QVERIFY(!store.ReadBool("Options", "Preview", true));
  }

  void theDialogRefusesARunWithoutAGroup() {
    auto form = Form();
    inDialog_ = [](TEffectGenForm& dialog) {
      for (QCheckBox* box : dialog.VaryCheckBoxes) box->setChecked(false);
      // Returning true presses Start, so the refusal comes from the dialog's own handler and not
      // from a cancelled dialog.
      return true;
    };
    form->StyleCommands()->StyleRandomSpeedButtonClick(form->Action("DemoMenu"));
    QVERIFY(AskedAbout("Please, select at least one text property which should be varied."));
    QCOMPARE(asked_.back().buttons, MessageButtons::Ok);
    QVERIFY(!form->StyleCommands()->Running());
    QVERIFY(!form->ToolButton("RandomToolbarButton")->isChecked());
    QVERIFY(form->StylePage()->StyleStandardSpeedButton->isChecked());
    // A refused dialog must not have stored its choices; the fresh settings file still lacks this
    // key.
    QVERIFY(!SettingsStore(SettingsPath()).ValueExists("Options", "FX_tc"));
  }

  void fullScreenHidesTheWindowAndGivesItBack() {
    auto form = Form();
    const QRect window = form->geometry(), box = form->ImageScrollBox->geometry();
    const QSize screen = form->screen()->geometry().size();
    const int inhibitsBefore = saver_.inhibits;
    // The checks below run inside a signal handler. If image 1 never came they would be skipped
    // without a word, so this flag is verified after the run.
    bool checked = false;
    auto during = connect(form->StyleCommands(), &TStyleCommands::ImageShown, this, [&](int k) {
      // The full-screen state exists only while the run goes on, so it has to be looked at from
      // within; the first image is enough.
      if (k != 1) return;
      checked = true;
      QVERIFY(form->isFullScreen());
      QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
      for (QWidget* part : {static_cast<QWidget*>(form->PageControl1), form->ToolbarPanel,
                            static_cast<QWidget*>(form->StatusBar), static_cast<QWidget*>(form->menuBar())})
        QVERIFY(part->isHidden());
      for (TImageResizer* handle : form->ImageResizer) QVERIFY(handle->isHidden());
      QCOMPARE(form->Image1->size(), screen);
      QCOMPARE(form->ImageScrollBox->geometry(), QRect(QPoint(0, 0), screen));
      QCOMPARE(form->EffectPicture().Width(), screen.width());
      QCOMPARE(form->Engine().ImageHeight(), screen.height());
      QVERIFY(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor);
    });
    Run(*form, "111111111111", 2, form->Action("VollbilddemoMenu"));
    disconnect(during);
    QVERIFY(checked);
    QVERIFY(!form->isFullScreen());
    QVERIFY(!(form->windowFlags() & Qt::FramelessWindowHint));
    for (QWidget* part : {static_cast<QWidget*>(form->PageControl1), form->ToolbarPanel,
                          static_cast<QWidget*>(form->StatusBar), static_cast<QWidget*>(form->menuBar())})
      QVERIFY(part->isVisible());
    for (TImageResizer* handle : form->ImageResizer) QVERIFY(handle->isVisible());
    QCOMPARE(form->geometry().size(), window.size());
    QCOMPARE(form->EffectPicture().Width(), 400);
    QCOMPARE(form->EffectPicture().Height(), 200);
    QCOMPARE(form->ImageScrollBox->geometry(), box);
    QVERIFY(!QGuiApplication::overrideCursor());
    // One request to the desktop's screen saver, given back at the end.
    if (busReady_) {
      // The calls reach the fake service through the event loop, hence the waiting comparisons.
      // Equal totals also show that every request was released with its own current cookie.
      QTRY_COMPARE(saver_.inhibits, inhibitsBefore + 1);
      QTRY_COMPARE(saver_.uninhibits, saver_.inhibits);
    }
  }

  void theScreenSaverModeShowsAtOnceAndEndsTheProgram() {
    SettingsStore(SettingsPath()).WriteString("Options", "FX_fo", "0");
    bool dialog = false;
    // The assignment records that the dialog was asked for and also returns true; the test ends by
    // checking that this never happened.
    inDialog_ = [&](TEffectGenForm&) { return dialog = true; };
    auto form = Form({"Saver"}, false);
    QVERIFY(form->SaverMode());
    QTRY_VERIFY(form->StyleCommands()->Running());
    QVERIFY(form->isFullScreen());
    // Waits for a first image, so that the key meets a running show. That one key must close the
    // window, not just stop the run.
    QTRY_VERIFY(form->StatusBar->Panel(0).toInt() >= 1);
    PressKey(form->Image1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 10000);
    QVERIFY(!dialog);
    // A screen saver keeps no history.
    QCOMPARE(form->StylePage()->StyleRandomListBox->count(), 0);
  }

  // A folder of documents: two with previews, a damaged one and one whose preview is not usable.
  QString StyleFolder() {
    const QString dir = docs_->filePath("styles");
    QDir().mkpath(dir);
    WriteDocument((dir + "/b.lwh").toStdString(), "Bee", gdi::Rgb(250, 200, 0));
    // Written after `b.lwh`, so the order the browser test expects, with `A.lwh` first, cannot
    // come from the order of creation.
    WriteDocument((dir + "/A.lwh").toStdString(), "Ant", gdi::Rgb(0, 100, 250));
    std::ofstream((dir + "/broken.lwh").toStdString(), std::ios::binary) << "LWH" << std::string(800, '\x7f');
    const std::string plain = (dir + "/c.lwh").toStdString();
    WriteDocument(plain, "Cat", gdi::Rgb(0, 160, 60));
    std::string bytes = Bytes(plain);
    std::uint32_t offset;
    // The four bytes at 580 are used as a position in the file, and the number found there is
    // overwritten with 9. The rest stays as it was, so the document still opens with its text
    // "Cat" while the browser reports `NoPreview`. `memcpy` avoids reading an integer from an
    // unaligned address.
    std::memcpy(&offset, bytes.data() + 580, 4);
    const std::uint32_t nine = 9;
    std::memcpy(bytes.data() + offset, &nine, 4);
    std::ofstream(plain, std::ios::binary) << bytes;
    return dir;
  }

  // The listing goes on after the click has returned, so the items may be read only once
  // `Listing()` is false. Like `StyleFolder`, this helper is not run as a test, because Qt Test
  // takes only private slots that return void and have no parameters.
  void Browse(TForm1& form, const QString& dir) {
    TStylePanel* page = form.StylePage();
    page->chooseFolder = [dir](QWidget*, const QString&) { return dir; };
    page->StyleDirSpeedButton->click();
    QTRY_VERIFY(!page->Listing());
  }

  void theBrowserShowsEachDocumentAndOpensTheOneClicked() {
    auto form = Form();
    TStylePanel* page = form->StylePage();
    const QString dir = StyleFolder();
    QString started;
    page->chooseFolder = [&](QWidget*, const QString& start) {
      started = start;
      return dir;
    };
    page->StyleDirSpeedButton->click();
    QTRY_VERIFY(!page->Listing());
    TThumbnailListBox* list = page->StyleDirListBox;
    QCOMPARE(list->count(), 4);
    const QStringList names = {"A.lwh", "b.lwh", "broken.lwh", "c.lwh"};
    const styles::FolderThumbnail::Kind kinds[] = {styles::FolderThumbnail::Preview, styles::FolderThumbnail::Preview,
                                                   styles::FolderThumbnail::Damaged, styles::FolderThumbnail::NoPreview};
    for (int row = 0; row < 4; ++row) {
      QCOMPARE(list->item(row)->text(), dir + "/" + names[row]);
      QCOMPARE(list->ThumbnailKind(row), kinds[row]);
      // Rows 0 and 1 have a preview; the damaged document and the one with the spoilt preview have
      // no picture yet.
      QCOMPARE(list->Thumbnail(row).isNull(), row >= 2);
    }
    QCOMPARE(list->currentRow(), 3);
    QVERIFY(page->StyleDirSpeedButton->isChecked());
    QVERIFY(page->StyleDirFestSpeedButton->isVisible());
    QCOMPARE(QString::fromStdString(SettingsStore(SettingsPath()).ReadString("Options", "LWHStartDir", "")), dir);

    emit list->Clicked(0);
    QCOMPARE(form->DocumentName(), DocS("styles/A.lwh"));
    QCOMPARE(form->Engine().Text, std::string("Ant"));
    QCOMPARE(form->StatusBar->Panel(0), QString("1 / 4"));
    page->StyleDirListBoxMouseMove(1);
    // Whole kilobytes by integer division: a file of 2500 bytes would show as "2 KB".
    QCOMPARE(form->StatusBar->Panel(0), QString("%1 KB").arg(fs::file_size(DocS("styles/b.lwh")) / 1024));
    QCOMPARE(form->StatusBar->Panel(1), dir + "/b.lwh    ( 2 / 4 )");

    // The damaged document says why it does not open; the window goes on with its effect.
    emit list->Clicked(2);
    QVERIFY(AskedAbout("broken.lwh"));
    QCOMPARE(form->DocumentName(), DocS("styles/A.lwh"));
    QCOMPARE(list->count(), 4);

    // Opened once, the document without a usable preview gets its side-car picture.
    emit list->Clicked(3);
    QCOMPARE(form->Engine().Text, std::string("Cat"));
    QVERIFY(fs::exists(DocS("styles/c.bmp")));
    QCOMPARE(list->ThumbnailKind(3), styles::FolderThumbnail::SideCar);
    QVERIFY(!list->Thumbnail(3).isNull());

    // Keeping the text and the picture's size.
    page->StyleDirFestSpeedButton->setChecked(true);
    emit list->Clicked(1);
    QCOMPARE(form->DocumentName(), DocS("styles/b.lwh"));
    // `b.lwh` itself says "Bee". The text stays "Cat" from the document opened before, while the
    // background below is that of `b.lwh`.
    QCOMPARE(form->Engine().Text, std::string("Cat"));
    QCOMPARE(form->EffectPicture().Width(), 160);
    QCOMPARE(form->Engine().BGSurface.Color, gdi::Rgb(250, 200, 0));
    QVERIFY(!form->Modified());
    QCOMPARE(form->StatusBar->Panel(0), QString("Shift key modus"));

    // A second browse uses the side-car picture; Standard empties the browser.
    Browse(*form, dir);
    QCOMPARE(list->ThumbnailKind(3), styles::FolderThumbnail::SideCar);
    page->StyleStandardSpeedButton->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(page->StyleDirFestSpeedButton->isHidden());
  }

  void aFolderWithoutDocumentsSaysSoAndCancelGoesBack() {
    auto form = Form();
    TStylePanel* page = form->StylePage();
    const QString empty = docs_->filePath("empty");
    QDir().mkpath(empty);
    Browse(*form, empty);
    QVERIFY(AskedAbout("No LetterWhirl files (.lwh) found in\r" + empty.toStdString()));
    QCOMPARE(page->StyleDirListBox->count(), 0);
    // An empty name stands for a cancelled folder dialog.
    page->chooseFolder = [](QWidget*, const QString&) { return QString(); };
    page->StyleDirSpeedButton->click();
    QVERIFY(page->StyleStandardSpeedButton->isChecked());
    QVERIFY(page->StyleDirFestSpeedButton->isHidden());
  }

  void theBrowsersCommandsAskAndReport() {
    auto form = Form();
    TStylePanel* page = form->StylePage();
    Browse(*form, StyleFolder());
    TThumbnailListBox* list = page->StyleDirListBox;
    const std::string a = DocS("styles/A.lwh"), b = DocS("styles/b.lwh");

    // Delete: the question, No keeps the file, Yes removes it and its item.
    page->StyleDirPopupMenuPopup(1);
    answers_ = {MessageResult::No};
    page->DeleteStyleDirMenu->trigger();
    QCOMPARE(asked_.back().text, "Delete file \"" + b + "\"?");
    QCOMPARE(asked_.back().buttons, MessageButtons::YesNoCancel);
    QVERIFY(fs::exists(b));
    answers_ = {MessageResult::Yes};
    page->DeleteStyleDirMenu->trigger();
    QVERIFY(!fs::exists(b));
    QCOMPARE(list->count(), 3);

    // Copy: never onto a file that exists; a copy leaves the list as it is.
    page->StyleDirPopupMenuPopup(0);
    saveTarget_ = QString::fromStdString(DocS("styles/c.lwh"));
    page->CopyStyleDirMenu->trigger();
    QCOMPARE(asked_.back().text, "File exists\r" + DocS("styles/c.lwh"));
    // The two documents differ in text and colour, so equal bytes would mean that `A.lwh` had been
    // copied over `c.lwh`.
    QVERIFY(Bytes(DocS("styles/c.lwh")) != Bytes(a));
    QDir().mkpath(docs_->filePath("copies"));
    // Given without an extension; the copy must arrive as `ant.lwh`.
    saveTarget_ = docs_->filePath("copies/ant");
    page->CopyStyleDirMenu->trigger();
    QCOMPARE(Bytes(DocS("copies/ant.lwh")), Bytes(a));
    QCOMPARE(list->count(), 3);
    QCOMPARE(SettingsStore(SettingsPath()).ReadString("Options", "CopyToDir", ""), DocS("copies"));

    // Move: the item goes with the file.
    saveTarget_ = docs_->filePath("copies/moved.lwh");
    page->MoveStyleDirMenu->trigger();
    QVERIFY(!fs::exists(a));
    QVERIFY(fs::exists(DocS("copies/moved.lwh")));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), docs_->filePath("styles/broken.lwh"));

    // Rename: ".lwh" is added, the item follows; a name with a folder is refused.
    std::optional<QString> typed = QString("damaged");
    QString offered;
    page->inputBox = [&](const QString& caption, const QString& prompt, const QString& text) {
      offered = caption + "|" + prompt + "|" + text;
      return typed;
    };
    // Moving `A.lwh` away has shifted the rows, so the target is set again: row 0 is now
    // `broken.lwh`.
    page->StyleDirPopupMenuPopup(0);
    page->RenameStyleDirMenu->trigger();
    QCOMPARE(offered, QString("Rename file|New filename|broken.lwh"));
    QCOMPARE(list->item(0)->text(), docs_->filePath("styles/damaged.lwh"));
    QVERIFY(fs::exists(DocS("styles/damaged.lwh")));
    typed = QString("../elsewhere");
    page->RenameStyleDirMenu->trigger();
    QCOMPARE(asked_.back().text, std::string("\"../elsewhere\" is not a file name."));
    QVERIFY(fs::exists(DocS("styles/damaged.lwh")));
    typed = std::nullopt;
    page->RenameStyleDirMenu->trigger();
    QCOMPARE(list->item(0)->text(), docs_->filePath("styles/damaged.lwh"));

    // Without an item under the mouse the entries do nothing.
    page->StyleDirPopupMenuPopup(-1);
    QVERIFY(!page->DeleteStyleDirMenu->isEnabled());

    // The Delete key acts on the selected item.
    list->setCurrentRow(1);
    answers_ = {MessageResult::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->count(), 1);
    QVERIFY(!fs::exists(DocS("styles/c.lwh")));

    // The preview size is kept and the thumbnails are read again at it.
    page->StyleSmallDirMenuItem->trigger();
    QCOMPARE(SettingsStore(SettingsPath()).ReadInteger("Options", "DirPreview", 0), 3);
    QCOMPARE(list->PreviewRows(), 3);
    QVERIFY(page->StyleSmallDirMenuItem->isChecked());
    // The new size starts another listing, which has to finish before the test goes on.
    QTRY_VERIFY(!page->Listing());
    page->StyleLargeRandMenuItem->trigger();
    // The generator's list has its own key and its own size: 1 row here, while the browser's was
    // set to 3.
    QCOMPARE(SettingsStore(SettingsPath()).ReadInteger("Options", "GenPreview", 0), 1);
    QCOMPARE(page->StyleRandomListBox->PreviewRows(), 1);
  }
};

// Supplies `main` with a `QApplication`, which the widgets need. The `.moc` include has to follow
// the classes, because `Q_OBJECT` is used in a source file and the generated code needs their full
// definitions.
QTEST_MAIN(StyleCommandsTest)
#include "style_commands_uitest.moc"
