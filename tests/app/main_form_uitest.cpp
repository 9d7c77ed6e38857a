// The main window offscreen: start-up settings, the document commands and their questions,
// recent files, undo, the clipboard, the file dialogs, the Style page, help, the command line,
// and the editing on the picture as the window routes mouse, keys and pages to it.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/document_commands.h"
#include "app/help_form.h"
#include "app/main_form.h"
#include "app/text_input_dialog.h"
#include "app/texts.h"
#include "codecs/png_codec.h"
#include "files/document.h"
#include "files/open_save_dialog.h"
#include "styles/list_layout.h"
#include "styles/style_panel.h"
#include "tools/alter_bitmap_dialog.h"
#include "tools/bitmap_view_panel.h"
#include "tools/settings_store.h"

using namespace lwhirl;
namespace fs = std::filesystem;

namespace {

// One question or message of the window, recorded in place of a box on the screen.
struct Asked {
  std::string text, caption;
  MessageButtons buttons;
};

// A missing file gives an empty string, so comparisons with it fail at the check and not here.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Delivers the event straight to the widget and returns when it has been handled, so a test can
// check the result on its next line. As in Qt, `held` is the state after the event: a press
// includes its own button, a release no longer does.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

// Hover, press, move in steps and release, as a hand on the mouse does.
void Drag(QWidget* w, QPoint from, QPoint to, int steps = 5) {
  // The hover comes first because the picture settles what lies under the mouse while it moves,
  // before any button goes down.
  Mouse(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // From (100, 41) to (100, 21) in five steps this visits y = 37, 33, 29, 25 and 21. With zero
  // steps nothing moves and the drag is a plain click.
  for (int i = 1; i <= steps; ++i) Mouse(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Closes the next modal dialog as soon as it shows, after `use`, and tells its caption.
void CloseNextDialog(QString* caption, std::function<void(QWidget*)> use = {}) {
  // Has to be called before the dialog opens: opening a modal dialog blocks the test, and the
  // timer then fires inside the dialog's own event loop. The caption must outlive that moment, as
  // just its address is kept.
  QTimer::singleShot(0, [caption, use] {
    QWidget* dialog = QApplication::activeModalWidget();
    // No dialog is up yet, so the wait is queued again for the next turn of the event loop.
    if (!dialog) return CloseNextDialog(caption, use);
    *caption = dialog->windowTitle();
    // Runs while the dialog is still open, so that a test can press its buttons or read its
    // controls.
    if (use) use(dialog);
    dialog->close();
  });
}

}  // namespace

// Drives a real TForm1 whose questions, save dialog and opening of addresses are replaced by the
// hooks that Options sets. A test scripts the answers in the fields below, works the window
// through its actions and handlers, and then looks at the engine, the files in docs_ and the
// settings in config_. Since init renews the folders and empties the scripts, tests do not depend
// on each other's order.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // The folders are deleted with their objects, thus when init puts new ones in their place.
  std::unique_ptr<QTemporaryDir> config_, docs_;
  // What the window asked, in order, since the list was last cleared. Tests clear it midway to
  // count a single step.
  std::vector<Asked> asked_;
  // Answers for the questions to come, taken from the front. With none left, the ask hook decides
  // by the buttons.
  std::deque<MessageResult> answers_;
  // The addresses the window wanted to open, in order.
  std::vector<QString> opened_;
  // What the next save dialog chooses: a file name in docs_ and a type; empty cancels.
  QString saveName_;
  // Counts from 1 like the dialog's filter index; 1 is the document type.
  int saveType_ = 1;
  // Runs before the name is chosen, so that a test can see what the window itself proposed.
  std::function<void(TSaveLWhirlDialog&)> inSaveDialog_;

  QString Doc(const QString& name) const { return docs_->filePath(name); }
  std::string DocS(const QString& name) const { return Doc(name).toStdString(); }
  // The window finds this file by way of XDG_CONFIG_HOME, which init points at config_. If the two
  // paths differ, the tests read and write a file the window never uses.
  std::string SettingsPath() const { return (config_->path() + "/Brasswick/LetterWhirl.ini").toStdString(); }

  // The hooks keep a pointer to this test object and use its fields when called, so answers may be
  // set after the window is built.
  TForm1::Options Options(QStringList arguments = {}) {
    TForm1::Options o;
    o.arguments = arguments;
    o.programFolder = docs_->path();
    o.ask = [this](const std::string& text, const std::string& caption, MessageIcon, MessageButtons buttons) {
      asked_.push_back({text, caption, buttons});
      // A question nobody planned for is cancelled, which keeps a test from saving or overwriting
      // by accident; a plain message can only be confirmed.
      if (answers_.empty()) return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
      MessageResult answer = answers_.front();
      answers_.pop_front();
      return answer;
    };
    o.runSaveDialog = [this](TSaveLWhirlDialog& dialog) {
      // Called before the empty name cancels, so the dialog can be looked at even when nothing is
      // to be saved.
      if (inSaveDialog_) inSaveDialog_(dialog);
      if (saveName_.isEmpty()) return false;
      dialog.SetFilterIndex(saveType_);
      dialog.TypeChanged(saveType_);
      // The name is given without an extension in most tests, so completing it stays the job of
      // the code under test.
      dialog.selectFile(Doc(saveName_));
      return true;
    };
    o.openUrl = [this](const QString& address) {
      opened_.push_back(address);
      // Reports success without starting a browser.
      return true;
    };
    return o;
  }

  std::unique_ptr<TForm1> Form(QStringList arguments = {}) {
    auto form = std::make_unique<TForm1>(Options(arguments));
    form->show();
    // Lets the events posted by showing the window run, so that layout and visibility are settled
    // before the first check.
    QCoreApplication::processEvents();
    return form;
  }

  // A document with its own text, written by a window of its own picture size.
  void WriteDocument(const std::string& path, const std::string& text, int w = 200, int h = 100) {
    TVuzuDO e({0, 0, w, h});
    e.Text = text;
    gdi::Bitmap picture(w, h);
    gdi::Canvas canvas(picture);
    // The picture is handed to the save below, so it has to be drawn first; otherwise a blank one
    // would go with the document.
    e.RecalcAndRender(canvas, false);
    SaveEffectDocument(e, path, picture);
  }

  // Searches all the questions recorded so far, so an old one can satisfy it unless asked_ was
  // cleared before.
  bool AskedAbout(const std::string& part) const {
    for (const Asked& a : asked_)
      if (a.text.find(part) != std::string::npos) return true;
    return false;
  }

 private slots:
  // Qt Test calls this before each test and each data row.
  void init() {
    config_ = std::make_unique<QTemporaryDir>();
    docs_ = std::make_unique<QTemporaryDir>();
    // Must come before a window or store is made, or the tests would work on the settings of
    // whoever runs them.
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    // No tip of the day over the tests' windows.
    SettingsStore store(SettingsPath());
    // This also creates the settings file, so a test that wants a first start has to delete it
    // again.
    store.WriteBool("Options", "TipOfDay", false);
    asked_.clear();
    answers_.clear();
    opened_.clear();
    saveName_.clear();
    saveType_ = 1;
    inSaveDialog_ = nullptr;
  }

  void startUpTakesTheDefaultsOfAFirstStart() {
    // Takes away what init wrote; without this the tip of the day would stay off and the check at
    // the end would fail.
    fs::remove(SettingsPath());
    auto form = Form();
    QCOMPARE(form->width(), 640);
    QCOMPARE(form->EffectPicture().Width(), 400);
    QCOMPARE(form->EffectPicture().Height(), 200);
    QCOMPARE(form->Engine().ImageWidth(), 400);
    QCOMPARE(form->windowTitle(), QString("LetterWhirl - unnamed.lwh"));
    QVERIFY(!form->Modified());
    QCOMPARE(form->ActivePage(), int(texts::StylePage));
    QVERIFY(form->ToolButton("SmoothFontSpeedButton")->isChecked());
    QCOMPARE(int(form->Engine().SmoothFont), 1);
    // The picture shows the default effect: blue letters on white.
    const gdi::Bitmap& p = form->EffectPicture();
    // One row through the middle is enough: a pixel that is not white proves that letters were
    // drawn there.
    bool blue = false;
    for (int x = 0; x < p.Width(); ++x)
      if (p.GetPixel(x, p.Height() / 2) != gdi::Rgb(255, 255, 255)) blue = true;
    QVERIFY(blue);
    // The tip of the day of a first start.
    QVERIFY(form->ShortHelpPopup()->isVisible());
    // The range of the tips' help topics.
    QVERIFY(form->ShortHelpPopup()->Context() >= 1 && form->ShortHelpPopup()->Context() <= 17);
  }

  void startUpReplacesImageSizesOutOfRange_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // The height of 150 is within its range and stays; just the width falls back to its default.
    QTest::newRow("too narrow") << "20" << "150" << 400 << 150;
    QTest::newRow("too wide and high") << "1200" << "800" << 400 << 200;
    QTest::newRow("in range") << "321" << "123" << 321 << 123;
  }
  void startUpReplacesImageSizesOutOfRange() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, w);
    QFETCH(int, h);
    {
      // The inner block closes this store before the window opens the same file.
      SettingsStore store(SettingsPath());
      store.WriteString("Image", "Width", width.toStdString());
      store.WriteString("Image", "Height", height.toStdString());
    }
    auto form = Form();
    QCOMPARE(form->EffectPicture().Width(), w);
    QCOMPARE(form->EffectPicture().Height(), h);
  }

  void exitWritesTheSettingsAndCancelKeepsTheWindow() {
    auto form = Form();
    // Both buttons move a setting away from its default, smooth from 2 to 0 and expert mode from
    // off to on, so that the values read at the end cannot be defaults.
    form->ToolButton("SmoothDraftSpeedButton")->click();
    form->ToolButton("ProfiSpeedButton")->click();
    form->Engine().Modified = 1;
    answers_ = {MessageResult::Cancel};
    // Taken before the refused close, to show that a cancelled exit writes no settings at all.
    const std::string before = Bytes(SettingsPath());
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    QVERIFY(AskedAbout("Save changes in\"unnamed.lwh\"?"));
    QCOMPARE(Bytes(SettingsPath()), before);
    // No gives up the changes to the effect, yet the window closes and its settings are still
    // written.
    answers_ = {MessageResult::No};
    QVERIFY(form->close());
    // The window is destroyed before the file is opened again, so the values read are the final
    // ones.
    form.reset();
    SettingsStore store(SettingsPath());
    QCOMPARE(store.ReadInteger("Options", "Smooth", -1), 0);
    QVERIFY(store.ReadBool("Options", "Profi", false));
    QCOMPARE(store.ReadInteger("Image", "Width", 0), 400);
    QCOMPARE(store.ReadInteger("Options", "Width", 0), 640);
    // The sixteen colours are counted although they are still white.
    QCOMPARE(store.ReadInteger("CustomColors", "Count", 0), 16);
  }

  void newTakesTheTypedTextAndAsksFirst() {
    TForm1::Options options = Options();
    // The hook below refers to these two, so they are declared before the form and outlive it.
    QString offered;
    bool assistant = false;
    options.runTextInput = [&](TTextInputForm& input) {
      offered = input.Memo1->toPlainText();
      assistant = input.AssistentCheckBox->isChecked();
      input.Memo1->setPlainText("  Hello,\nWorld!\n\n");
      input.AssistentCheckBox->setChecked(false);
      return true;
    };
    TForm1 form(options);
    form.Engine().Modified = 1;
    answers_ = {MessageResult::Cancel};
    form.NewMenuClick();
    // Cancel at the question about saving ends the command, and the default text is still there.
    QCOMPARE(form.Engine().Text, std::string("Whirl"));
    answers_ = {MessageResult::No};
    form.NewMenuClick();
    QCOMPARE(offered, QString("Whirl"));
    QVERIFY(assistant);
    // Blanks at the start and line breaks at the end are cut, and the break between the lines
    // becomes CR LF, the form the engine's texts use.
    QCOMPARE(form.Engine().Text, std::string("Hello,\r\nWorld!"));
    // The typed text exists nowhere else yet, so a new effect already counts as changed.
    QVERIFY(form.Modified());
    // Marks the text as the user's own, which later stops a style from replacing it with its
    // sample text.
    QVERIFY(form.Session().Boxes.MemoModified);
    QCOMPARE(form.DocumentName(), std::string("unnamed.lwh"));
  }

  void saveOfANewEffectAsksForANameThenSavesDirectly() {
    auto form = Form();
    form->Engine().Text = "Hello, World!";
    form->Engine().Modified = 1;
    QString proposed;
    // Reads the name field before the hook puts saveName_ into it.
    inSaveDialog_ = [&](TSaveLWhirlDialog& dialog) { proposed = dialog.findChild<QLineEdit*>("fileNameEdit")->text(); };
    saveName_ = "helloworld";
    form->SaveMenuClick(false);
    QCOMPARE(proposed, QString("helloworld"));
    // The name was given without an extension; the document type adds it.
    const std::string doc = DocS("helloworld.lwh");
    QVERIFY(fs::exists(doc));
    QCOMPARE(form->DocumentName(), doc);
    QVERIFY(!form->Modified());
    QCOMPARE(form->windowTitle(), QString("LetterWhirl - helloworld.lwh"));
    QCOMPARE(form->Recent().Entries().front(), doc);
    QVERIFY(form->Action("File1Menu")->isVisible());
    QCOMPARE(form->Action("File1Menu")->text(), QString("&1 helloworld.lwh"));
    QCOMPARE(form->Action("File1Menu")->statusTip(), Doc("helloworld.lwh"));
    // Saving a document is counted in the settings.
    QCOMPARE(SettingsStore(SettingsPath()).ReadInteger("Uninstall", "LwhSaved", 0), 1);

    // Export as PNG, then Save writes the document again without a dialog.
    saveName_ = "logo";
    saveType_ = SavePng;
    // The argument true asks for the dialog even though the document has a name.
    form->SaveMenuClick(true);
    codecs::Bytes pngBytes;
    QVERIFY(codecs::LoadFileBytes(DocS("logo.png"), pngBytes));
    codecs::PngPixels png = codecs::DecodePng(pngBytes);
    QCOMPARE(png.Width, 400);
    QCOMPARE(png.Height, 200);
    // An export leaves the document's name alone, so the next save goes to the document and not to
    // the PNG.
    QCOMPARE(form->DocumentName(), doc);
    form->Engine().Text = "Changed";
    form->Engine().Modified = 1;
    // An empty name cancels the save dialog, so if the save did ask, the effect would stay
    // modified and the next check would fail.
    saveName_.clear();
    form->SaveMenuClick(false);
    QVERIFY(!form->Modified());
    // Its own size is 10 x 10, so the width of 400 checked below must come from the file.
    TVuzuDO back({0, 0, 10, 10});
    ImageSize size{};
    LoadEffectDocument(back, doc, size);
    QCOMPARE(back.Text, std::string("Changed"));
    QCOMPARE(size.width, 400);
  }

  void anExistingFileIsOverwrittenOnlyAfterYes() {
    auto form = Form();
    std::ofstream(DocS("keep.bmp")) << "old";
    // Without an extension, so the question has to be about the completed name, "keep.bmp", and
    // not about the name as typed.
    saveName_ = "keep";
    saveType_ = SaveBmp;
    answers_ = {MessageResult::No};
    form->SaveMenuClick(true);
    QVERIFY(AskedAbout("keep.bmp\" exists already.\rOverwrite?"));
    QCOMPARE(Bytes(DocS("keep.bmp")), std::string("old"));
    answers_ = {MessageResult::Yes};
    form->SaveMenuClick(true);
    QVERIFY(Bytes(DocS("keep.bmp")).starts_with("BM"));
  }

  // A message box of the window shows the arrow, also while the slide show hides the cursor.
  void aMessageBoxShowsTheArrow() {
    TForm1::Options o = Options();
    // Without the hook the window puts up its real message box, which is what this test is about.
    o.ask = nullptr;
    TForm1 form(o);
    // Stands for the slide show, which hides the cursor in this way.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    std::optional<Qt::CursorShape> shape;
    // ShowMessage blocks until its box is closed, so the cursor is read from inside the box's
    // event loop, and the box is then closed so that the call returns.
    QTimer::singleShot(0, &form, [&] {
      if (const QCursor* cursor = QGuiApplication::overrideCursor()) shape = cursor->shape();
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    form.ShowMessage("Hello", "", MessageIcon::Information, MessageButtons::Ok);
    QCOMPARE(shape, std::optional<Qt::CursorShape>(Qt::ArrowCursor));
    // The box must take back just its own cursor: the blank one is on top again.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // Override cursors belong to the whole application, so one left behind would reach the tests
    // that follow.
    QGuiApplication::restoreOverrideCursor();
  }

  void badFilesGiveTheirMessageAndLoseNothing() {
    auto form = Form();
    saveName_ = "mine";
    form->Engine().Text = "Mine";
    // Gives the window a name, a text and lines of its own, which the failed loads below must not
    // disturb.
    form->SaveMenuClick(false);
    const std::string mine = form->DocumentName();

    // A damaged document: a byte of the separator after the font that is not zero.
    WriteDocument(DocS("damaged.lwh"), "Other");
    std::string damaged = Bytes(DocS("damaged.lwh"));
    damaged[680] = 1;
    std::ofstream(DocS("damaged.lwh"), std::ios::binary) << damaged;
    std::ofstream(DocS("text.lwh"), std::ios::binary) << std::string(300, 't');
    // Damaged partial files: a value out of range, and guide lines cut short.
    TVuzuDO other({0, 0, 200, 100});
    other.Bevel.BevelHeight = 5000;
    SavePartialEffectFile(other, DocS("damaged.bevel"), PartialBevel);
    // Seven points make the guide line part long enough that cutting the file to 120 bytes breaks
    // off inside it.
    other.GuidePoints[GuideTop].resize(7);
    SavePartialEffectFile(other, DocS("short.deform"), PartialDeform);
    std::filesystem::resize_file(DocS("short.deform"), 120);
    answers_ = {MessageResult::Cancel};
    const auto lines = form->Engine().GuidePoints;
    asked_.clear();
    for (const char* name : {"damaged.lwh", "text.lwh", "missing.lwh", "damaged.bevel", "short.deform"}) {
      const std::size_t before = asked_.size();
      // A modified effect would first bring the question about saving, and the count of exactly
      // one message per file would be wrong.
      form->Engine().Modified = 0;
      form->OpenDocumentFile(DocS(name));
      QVERIFY2(asked_.size() == before + 1, name);
      QCOMPARE(form->Engine().Text, std::string("Mine"));
      QVERIFY2(form->Engine().GuidePoints == lines, name);
      QCOMPARE(form->DocumentName(), mine);
      QCOMPARE(form->windowTitle(), QString("LetterWhirl - mine.lwh"));
      // The status bar must not keep the text shown while a file is being read.
      QVERIFY(!form->StatusBar->Simple());
    }
    QVERIFY(AskedAbout("is not a LetterWhirl file!"));
    QVERIFY(AskedAbout("Error occured while reading file"));

    // A folder that cannot be written: the message, and the effect stays modified.
    std::ofstream(DocS("plainfile")) << "x";
    asked_.clear();
    form->Engine().Modified = 1;
    // A path that goes through a plain file as if it were a folder fails for any user, even one
    // whom no file permission stops.
    saveName_ = "plainfile/inside";
    form->SaveMenuClick(true);
    QVERIFY(AskedAbout("Error occured while writting file"));
    QVERIFY(form->Modified());
    QCOMPARE(form->DocumentName(), mine);
  }

  void openingPicturesAndDocumentsSetsTheDocumentName() {
    auto form = Form();
    gdi::Bitmap photo(64, 48);
    photo.Fill(gdi::Rgb(200, 10, 10));
    codecs::WritePngFromPicture(DocS("photo.png"), photo);
    form->OpenDocumentFile(DocS("photo.png"));
    QCOMPARE(form->DocumentName(), DocS("photo.lwh"));
    // The effect takes the size of the picture that was opened.
    QCOMPARE(form->EffectPicture().Width(), 64);
    QCOMPARE(form->EffectPicture().Height(), 48);
    QCOMPARE(int(form->Engine().BGSurface.Kind), 0);
    // The picture becomes the background without counting as a change, so closing now would not
    // ask.
    QVERIFY(!form->Modified());
    // Pictures are not entered among the recent files; only documents are.
    QVERIFY(form->Recent().Entries().empty());

    WriteDocument(DocS("Upper.LWH"), "Upper", 300, 120);
    form->OpenDocumentFile(DocS("Upper.LWH"));
    // The name keeps its capitals, since on a file system that tells them apart a changed name
    // would be another file.
    QCOMPARE(form->DocumentName(), DocS("Upper.LWH"));
    QCOMPARE(form->EffectPicture().Width(), 300);
    QCOMPARE(form->Engine().Text, std::string("Upper"));
    QCOMPARE(form->windowTitle(), QString("LetterWhirl - Upper.LWH"));
  }

  void recentFilesFollowOpeningAndReopening() {
    auto form = Form();
    for (int i = 1; i <= 5; ++i) WriteDocument(DocS(QString("d%1.lwh").arg(i)), "Doc " + std::to_string(i));
    for (int i = 1; i <= 5; ++i) form->OpenDocumentFile(DocS(QString("d%1.lwh").arg(i)));
    auto names = [&] {
      QStringList list;
      for (const std::string& p : form->Recent().Entries()) list << QString::fromStdString(fs::path(p).filename().string());
      return list;
    };
    // The list has four places: after d1 to d4 the fifth goes to the top and d4 drops out.
    QCOMPARE(names(), (QStringList{"d5.lwh", "d1.lwh", "d2.lwh", "d3.lwh"}));
    QCOMPARE(form->Action("File2Menu")->text(), QString("&2 d1.lwh"));
    form->Action("File2Menu")->trigger();
    QCOMPARE(names(), (QStringList{"d1.lwh", "d5.lwh", "d2.lwh", "d3.lwh"}));
    QCOMPARE(form->Engine().Text, std::string("Doc 1"));
    QVERIFY(!form->Modified());
    // A changed effect saved on the way still lets the chosen entry open.
    form->Engine().Text = "Doc 1 changed";
    form->Engine().Modified = 1;
    answers_ = {MessageResult::Yes};
    // The list is d1, d5, d2, d3 here, so the third entry is d2. Saving d1 on the way also touches
    // the list, so the chosen path must be settled before the save.
    form->Action("File3Menu")->trigger();
    QCOMPARE(form->Engine().Text, std::string("Doc 2"));
    QCOMPARE(names(), (QStringList{"d2.lwh", "d1.lwh", "d5.lwh", "d3.lwh"}));
    TVuzuDO saved({0, 0, 10, 10});
    ImageSize size{};
    LoadEffectDocument(saved, DocS("d1.lwh"), size);
    QCOMPARE(saved.Text, std::string("Doc 1 changed"));
  }

  void theBackgroundFollowsFormBG_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("workspace") << "-" << QApplication::palette().color(QPalette::Dark);
    // 16711680 is 255 times 65536. Red is the lowest byte and blue the third, so this is pure blue
    // and not red.
    QTest::newRow("colour number") << "%16711680" << QColor(0, 0, 255);
    // The picture's path is known only when the test runs, so the word is a placeholder that the
    // test replaces.
    QTest::newRow("picture") << ":PICTURE" << QColor(10, 200, 30);
    QTest::newRow("missing picture") << ":/no/such.png" << QApplication::palette().color(QPalette::Window);
  }
  void theBackgroundFollowsFormBG() {
    QFETCH(QString, value);
    QFETCH(QColor, expected);
    gdi::Bitmap tile(8, 8);
    tile.Fill(gdi::Rgb(10, 200, 30));
    codecs::WritePngFromPicture(DocS("tile.png"), tile);
    // The store is a temporary and is gone at the end of the statement, before the window reads
    // the file.
    SettingsStore(SettingsPath()).WriteString("Options", "FormBG", value.replace("PICTURE", Doc("tile.png")).toStdString());
    auto form = Form();
    const QImage client = form->centralWidget()->grab().toImage();
    // Three pixels in from the left and below the toolbar, a spot where the bare background shows.
    QCOMPARE(client.pixelColor(3, form->ToolbarPanel->height() + 3).rgb(), expected.rgb());
  }

  void undoShowsItsKindAndUndoes() {
    auto form = Form();
    // Brings the captions and enabled states of the menu up to date. Opening the menu would do
    // this for a user; here it is called by hand before each look.
    form->BearbeitenMenuClick();
    QCOMPARE(form->Action("UndoMenu")->text(), QString("&Undo (None)"));
    QVERIFY(!form->Action("UndoMenu")->isEnabled());
    const TColor before = form->Engine().TextSurface.Color;
    // The old colour is recorded before it is overwritten, as the undo can restore only what was
    // handed over here. Kind 10 is the one captioned "Surface color".
    form->Engine().SetUndoRecord(10, 1, static_cast<std::int32_t>(before));
    form->Engine().TextSurface.Color = gdi::Rgb(1, 2, 3);
    form->BearbeitenMenuClick();
    QCOMPARE(form->Action("UndoMenu")->text(), QString("&Undo (Surface color)"));
    QVERIFY(form->Action("UndoMenu")->isEnabled());
    form->Action("UndoMenu")->trigger();
    QCOMPARE(form->Engine().TextSurface.Color, before);
  }

  void theClipboardCarriesThePictureBothWays() {
    auto form = Form();
    // The clipboard is shared by the whole process, so an image from another test would enable the
    // paste.
    QGuiApplication::clipboard()->clear();
    form->BearbeitenMenuClick();
    QVERIFY(!form->Action("EinfuegenMenu")->isEnabled());
    form->Action("KopierenMenu")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(400, 200));
    QCOMPARE(FromImage(copied), form->EffectPicture());

    QImage pasted(30, 20, QImage::Format_RGB32);
    pasted.fill(QColor(12, 34, 56));
    QGuiApplication::clipboard()->setImage(pasted);
    form->BearbeitenMenuClick();
    QVERIFY(form->Action("EinfuegenMenu")->isEnabled());
    // Cleared so that the check below shows the paste itself marks the effect as changed.
    form->Engine().Modified = 0;
    form->Action("EinfuegenMenu")->trigger();
    TVuzuDO& e = form->Engine();
    QCOMPARE(int(e.BGSurface.Kind), 0);
    QCOMPARE(e.BGSurface.TextureName.Str(), std::string("CLIPBOARD"));
    QCOMPARE(e.BGSurface.Texture.GetPixel(5, 5), gdi::Rgb(12, 34, 56));
    QVERIFY(form->Modified());
    // The pasted picture is already drawn, not just stored in the engine.
    QCOMPARE(form->EffectPicture().GetPixel(0, 0), gdi::Rgb(12, 34, 56));
  }

  void theOpenDialogPreviewsDocumentsAndPictures() {
    auto form = Form();
    WriteDocument(DocS("wide.lwh"), "Wide", 425, 212);
    std::ofstream(DocS("notes.jpg")) << "these are notes";
    TOpenLWhirlDialog& dialog = *form->OpenDialog();
    dialog.SelectionChanged(Doc("wide.lwh"));
    // 425 x 212 is shown at half its size with the fraction dropped: 212 x 106.
    QCOMPARE(dialog.PictureLabel->text(), QString(" (212x106)"));
    QVERIFY(dialog.PreviewButton->isEnabled());
    QCOMPARE(dialog.Picture().size(), QSize(212, 106));
    dialog.SelectionChanged(Doc("notes.jpg"));
    // A file with a picture's extension but other contents leaves the label without a size, the
    // button off and no old preview standing.
    QCOMPARE(dialog.PictureLabel->text(), QString("Picture:"));
    QVERIFY(!dialog.PreviewButton->isEnabled());
    QVERIFY(dialog.Picture().isNull());
  }

  void theSaveDialogKeepsEachTypesOption() {
    auto form = Form();
    TSaveLWhirlDialog& dialog = *form->SaveDialog();
    dialog.SetFilters(texts::SaveFilters());
    dialog.SetFilterIndex(SavePng);
    // Setting the index and telling the dialog of it are two steps here; the second changes the
    // panels and the suffix.
    dialog.TypeChanged(SavePng);
    QVERIFY(!dialog.PngPanel->isHidden() && dialog.BmpPanel->isHidden());
    QCOMPARE(dialog.defaultSuffix(), QString("png"));
    dialog.PngComboBox->setCurrentIndex(1);
    QCOMPARE(dialog.Option(), 1);
    dialog.SetFilterIndex(SaveBmp);
    dialog.TypeChanged(SaveBmp);
    // The 1 chosen for PNG does not carry over: the option belongs to the type in force.
    QCOMPARE(dialog.Option(), 0);
    dialog.SetFilterIndex(SaveMetafile);
    dialog.EmfCheckBox->setChecked(true);
    QCOMPARE(dialog.defaultSuffix(), QString("emf"));
    QCOMPARE(dialog.Option(), 1);

    // A partial type adds its extension to a bare name and stays open to confirm it.
    dialog.setDirectory(docs_->path());
    dialog.SetFilterIndex(8);
    dialog.TypeChanged(8);
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    edit->setText("logo");
    // Set back so that a dialog that accepted itself would show as a result other than 0.
    dialog.setResult(0);
    // QFileDialog keeps accept protected, so it is called by name through the meta-object. Within
    // one thread the call is finished when this returns.
    QMetaObject::invokeMethod(&dialog, "accept");
    QCOMPARE(edit->text(), QString("logo.bevel"));
    QCOMPARE(dialog.result(), 0);

    // The sizes are measured once per run of the dialog.
    int measured = 0;
    dialog.SetPictureSource([&] {
      // Counts how often the dialog asks for the picture; the second click must reuse the sizes of
      // the first.
      ++measured;
      return form->EffectPicture();
    });
    QTest::mouseClick(dialog.PaintBox, Qt::LeftButton);
    QTest::mouseClick(dialog.PaintBox, Qt::LeftButton);
    QCOMPARE(measured, 1);
    QCOMPARE(dialog.SizeReport().count(" kB"), 6);
  }

  void aStyleClickShowsItsPlaceAndTheNoteOpensThePage() {
    auto form = Form();
    TStylePanel* style = form->StylePage();
    QCOMPARE(style->MainStyleListBox->count(), 106);
    QCOMPARE(style->MainStyleListBox->item(4)->text(), QString("Style_005"));
    QCOMPARE(style->MainStyleListBox->item(0)->text(), QString("DEFORM_01"));
    const gdi::Bitmap before = form->EffectPicture();
    style->MainStyleListBoxClick(4);
    QVERIFY(!(form->EffectPicture() == before));
    // Rows count from 0 and the places shown from 1, so row 4 is number 5.
    QCOMPARE(form->StatusBar->Panel(0), QString("5 / 106"));
    // No row stays selected after the click.
    QCOMPARE(style->MainStyleListBox->currentRow(), -1);
    // The style's text and colours while the user has typed nothing, the colours only after.
    QCOMPARE(form->Engine().Text, std::string("45"));
    QCOMPARE(form->Engine().BGSurface.Color, gdi::Rgb(0, 113, 181));
    QVERIFY(form->Modified());
    // Set by hand, as if the user had typed the text.
    form->Session().Boxes.MemoModified = true;
    form->Engine().Text = "Mine";
    style->MainStyleListBoxClick(3);
    QCOMPARE(form->Engine().Text, std::string("Mine"));
    QCOMPARE(form->Engine().BGSurface.Color, gdi::Rgb(255, 255, 255));
    // This row is no style but a note in the list: it opens a page in the browser.
    style->MainStyleListBoxClick(103);
    QCOMPARE(opened_, (std::vector<QString>{QString::fromLatin1(texts::kFreeStylesPage.data())}));
  }

  // The previews are rendered at the size the list's cells show whole (less a pixel each side).
  void theStyleListShowsItsPreviewsWhole() {
    auto form = Form();
    TPresetListBox* list = form->StylePage()->MainStyleListBox;
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    QVERIFY2(cell.width() - 2 >= styles::StyleListLayout.previewWidth, qPrintable(QString::number(cell.width())));
    QVERIFY2(cell.height() - 2 >= styles::StyleListLayout.previewHeight, qPrintable(QString::number(cell.height())));
  }

  void aDocumentOnTheCommandLineOpens() {
    WriteDocument(DocS("Start.LWH"), "From the command line", 320, 160);
    {
      auto form = Form({Doc("Start.LWH")});
      QCOMPARE(form->Engine().Text, std::string("From the command line"));
      QCOMPARE(form->EffectPicture().Width(), 320);
      QCOMPARE(form->windowTitle(), QString("LetterWhirl - Start.LWH"));
      QVERIFY(!form->Modified());
    }
    // The name contains ".png" but ends in ".txt", so it is not taken for a file to open and the
    // default text stays.
    WriteDocument(DocS("picture.png.txt"), "Not opened");
    auto form = Form({Doc("picture.png.txt")});
    QCOMPARE(form->Engine().Text, std::string("Whirl"));
    // This argument is no file name, and the window starts with an unnamed effect.
    auto saver = Form({"Saver"});
    QCOMPARE(saver->DocumentName(), std::string("unnamed.lwh"));
  }

  void droppedFilesOpen() {
    auto form = Form();
    WriteDocument(DocS("dropped.lwh"), "Dropped");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Doc("dropped.lwh"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    // A drop is delivered only to a window that accepted the drag on its way in.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    // Keeps the event loop turning until the text has changed, so the file may be opened after the
    // drop event itself has returned.
    QTRY_COMPARE(form->Engine().Text, std::string("Dropped"));
  }

  void hintsGoToTooltipsAndTheStatusBar() {
    auto form = Form();
    QCOMPARE(form->ToolButton("SmoothDraftSpeedButton")->toolTip(),
             QString("Draft output quality. Displays the outlines."));
    QCOMPARE(form->StylePage()->StyleStandardSpeedButton->statusTip(),
             QString("Displays the standard styles come with LetterWhirl"));
    const QList<QAction*> file = form->Menu("DateiMenu")->actions();
    QCOMPARE(file.size(), 14);
    QCOMPARE(file[0]->statusTip(), QString("Creates a new LetterWhirl file"));
    QVERIFY(file[5]->isSeparator());
    QVERIFY(file[5]->statusTip().isEmpty());
    QCOMPARE(file[13]->statusTip(), QString("Closes the program"));
    QCOMPARE(form->Menu("InternetMenu")->actions()[1]->statusTip(), QString("Displays information how to get an update"));
    // Qt sends this event when the mouse comes upon a control with a status tip, and one with an
    // empty text when it leaves.
    QStatusTipEvent tip("A long hint");
    QCoreApplication::sendEvent(form.get(), &tip);
    QVERIFY(form->StatusBar->Simple());
    QCOMPARE(form->StatusBar->SimpleText(), QString("A long hint"));
    QStatusTipEvent none("");
    QCoreApplication::sendEvent(form.get(), &none);
    QVERIFY(!form->StatusBar->Simple());
    // Later pages' controls take their hints when they are put in.
    auto* panel = new TEffectPanel(*form, texts::ShadowPage);
    auto* box = new QComboBox(panel);
    // Hints are looked up by object name, so the name has to be set before the panel is put in.
    box->setObjectName("ShadowBlurComboBox");
    form->SetPagePanel(texts::ShadowPage, panel);
    QCOMPARE(box->toolTip(), QString("Softens the edge of the shadow. None switches the shadow off."));
    QCOMPARE(form->PagePanel(texts::ShadowPage), panel);
  }

  void helpTipsAndShortHelp() {
    auto form = Form();
    // The tips go from 1 to 10 and then start again at 1, so eleven calls show the turn.
    for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}) {
      form->TipdesTagesMenuClick();
      QCOMPARE(form->ShortHelpPopup()->Context(), expected);
    }
    // Eleven uses flip the start-up tip setting from off to on.
    QVERIFY(form->Action("TipdesTagesMenu")->isChecked());
    form->ShortHelpPopup()->hide();
    QWidget* anchor = form->StylePage()->MainStyleListBox;
    form->ShowShortHelp(anchor, 72, -100);
    QVERIFY(form->ShortHelpPopup()->isVisible());
    QCOMPARE(form->ShortHelpPopup()->Context(), 72);
    form->ShortHelpPopup()->hide();
    form->ShowShortHelp(anchor, 0, 0);
    // Context 0 means that there is no help to show.
    QVERIFY(!form->ShortHelpPopup()->isVisible());
    form->KurzhilfeMenuClick();
    QVERIFY(!form->Action("KurzhilfeMenu")->isChecked());
    // The same call as the one that showed topic 72 above, now ignored because short help is
    // switched off.
    form->ShowShortHelp(anchor, 72, -100);
    QVERIFY(!form->ShortHelpPopup()->isVisible());
    // The switch is in the settings file while the window is still open; it does not wait for the
    // exit.
    QVERIFY(!SettingsStore(SettingsPath()).ReadBool("Options", "ShortHelp", true));

    // F1 shows the active page's topic, the menu the contents, the assistant topic 30.
    form->ShowHelpTopic(texts::Pages()[form->ActivePage()].helpContext);
    QCOMPARE(form->HelpWindow()->CurrentContext(), 101);
    QVERIFY(form->HelpWindow()->TopicBrowser()->toPlainText().contains("Style page"));
    form->AssitentMenuClick();
    QCOMPARE(form->AssistantWindow()->CurrentContext(), 30);
    QCOMPARE(form->AssistantWindow()->objectName(), QString("Proc1"));
  }

  void expertModeShowsTheSidePanels() {
    auto form = Form();
    QVERIFY(form->StylePage()->StylePanel->isHidden());
    form->Action("ProfiMenu")->trigger();
    QVERIFY(form->ExpertMode());
    QVERIFY(!form->StylePage()->StylePanel->isHidden());
    QVERIFY(form->ToolButton("ProfiSpeedButton")->isChecked());
    // The button and the menu entry stand for one mode, so either can undo the other and both must
    // show the same state.
    form->ToolButton("ProfiSpeedButton")->click();
    QVERIFY(!form->Action("ProfiMenu")->isChecked());
    QVERIFY(form->StylePage()->StylePanel->isHidden());
  }

  void aCornerHandleKeepsTheProportions() {
    auto form = Form();
    const QRect box = form->ImageScrollBox->geometry();
    QCOMPARE(box.size(), QSize(400, 200));
    const std::vector<GPoint> top = form->Engine().GuidePoints[GuideTop];
    form->ImageResizerMouseDown(2, box.bottomRight());
    // Just the width is pulled in. The column under the mouse counts too, so it becomes 301, and
    // the height follows the proportion 400 to 200: 150.5, rounded to 151, although the mouse is
    // still at the old bottom edge.
    form->ImageResizerMouseMove(QPoint(box.left() + 300, box.bottom()));
    QCOMPARE(form->StatusBar->Panel(1), QString("Image size: 301 x 151"));
    form->ImageResizerMouseUp();
    QCOMPARE(form->EffectPicture().Width(), 301);
    QCOMPARE(form->EffectPicture().Height(), 151);
    QCOMPARE(form->Engine().ImageWidth(), 301);
    QCOMPARE(form->ImageScrollBox->size(), QSize(301, 151));
    QVERIFY(form->Modified());
    // The handles have to stay in view after the change, or the next resize could not start.
    for (TImageResizer* handle : form->ImageResizer) QVERIFY(handle->isVisible());
  }

  // The default effect on 400 x 200: lines round (12, 40)-(388, 160).
  void aDragOnThePictureMovesTheLinesAndUndoes() {
    auto form = Form();
    QWidget* image = form->Image1;
    // No steps, thus a click, which makes the guides appear.
    Drag(image, {100, 100}, {100, 100}, 0);
    QVERIFY(form->Engine().GuidesShown);
    Mouse(image, QEvent::MouseMove, {101, 100}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(form->StatusBar->Panel(1), QString("Normal Move Guide"));
    // Pressed one pixel below the line at 40 and moved up by 20: the line goes to 20 and not to
    // 21, so the distance between mouse and line is kept during the drag.
    Drag(image, {100, 41}, {100, 21});
    QCOMPARE(form->Engine().GuidePoints[GuideTop], (std::vector<GPoint>{{12, 20}, {388, 20}}));
    QCOMPARE(form->StatusBar->Panel(0), QString("100, 21"));
    QVERIFY(form->Modified());
    // The view shows the engine's picture with the overlay: a dotted line along row 20.
    const QImage& shown = form->Image1->Shown();
    int dark = 0;
    // 360 columns are looked at. The line is dotted, so well under all of them are dark; more than
    // 100 rules out chance hits.
    for (int x = 20; x < 380; ++x) dark += qGray(shown.pixel(x, 20)) < 64;
    QVERIFY(dark > 100);
    form->Action("UndoMenu")->trigger();
    // One undo takes back the whole drag, not just its last step.
    QCOMPARE(form->Engine().GuidePoints[GuideTop], (std::vector<GPoint>{{12, 40}, {388, 40}}));
    // The bare window and a press beside the picture take the guides away.
    form->FormMouseMove();
    QCOMPARE(form->StatusBar->Panel(0), QString());
    form->FormClick();
    QVERIFY(!form->Engine().GuidesShown);
  }

  void thePagesShowTheGuidesAndLeavingDeformEndsTheMode() {
    auto form = Form();
    // A click shows the lines with their handles, the Text page the lines alone: no square
    // stays round the top line's first point (12, 40).
    auto cornerSquare = [&] { return qGray(form->Image1->Shown().pixel(10, 38)) < 64; };
    Drag(form->Image1, {100, 100}, {100, 100}, 0);
    QVERIFY(cornerSquare());
    form->PageControl1->setCurrentIndex(texts::TextPage);
    QVERIFY(form->Engine().GuidesShown);
    QCOMPARE(form->Engine().SelectedGuide, std::int16_t{-1});
    QVERIFY(!cornerSquare());
    form->PageControl1->setCurrentIndex(texts::DeformPage);
    QVERIFY(cornerSquare());
    QVERIFY(form->Engine().GuidesShown);
    QCOMPARE(form->StatusBar->Panel(1), QString("Deform"));
    // A double click on the picture edits points, with the mode's short help.
    Mouse(form->Image1, QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(form->CanvasEditing().DrawMode(), 1);
    QVERIFY(form->ShortHelpPopup()->isVisible());
    QCOMPARE(form->ShortHelpPopup()->Context(), 71);
    form->PageControl1->setCurrentIndex(texts::StylePage);
    QCOMPARE(form->CanvasEditing().DrawMode(), 0);
    QVERIFY(!form->Engine().GuidesShown);
    Drag(form->Image1, {100, 100}, {100, 100}, 0);
    // Sent to the viewport itself, so the picture's own handler never sees it and the press counts
    // as one beside the picture.
    Mouse(form->ImageScrollBox->viewport(), QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!form->Engine().GuidesShown);
  }

  // Ctrl counts for the picture wherever the focus is; while the bottom line is awaited the
  // window takes every key and press.
  void keysReachThePictureFromAnyControl() {
    auto form = Form();
    form->activateWindow();
    // Keyboard focus is given only within an active window; without the wait the focus checks
    // below could fail by timing.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget* focus = form->PageControl1->tabBar();
    form->PageControl1->setCurrentIndex(texts::DeformPage);
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
    form->SelectDrawMode(1);
    // Puts the mouse over the top line, so that there is something under it for Ctrl to act on.
    Mouse(form->Image1, QEvent::MouseMove, {200, 41}, Qt::NoButton, Qt::NoButton);
    // The key goes to the tab bar, which has the focus, and must still change the mode of the
    // picture. The release brings back the mode from before.
    QTest::keyPress(focus, Qt::Key_Control);
    QCOMPARE(form->CanvasEditing().CursorMode(), 7);
    QTest::keyRelease(focus, Qt::Key_Control);
    QCOMPARE(form->CanvasEditing().CursorMode(), 4);

    form->SelectDrawMode(2);
    // Ten steps give the drawn line enough points for the comparison with its copy below.
    Drag(form->Image1, {20, 50}, {380, 60}, 10);
    QVERIFY(form->CanvasEditing().WaitingForBottomLine());
    QCOMPARE(form->StatusBar->SimpleText(), QString("Draw the bottom guide line!"));
    // A press on a tab is held back: the page stays and the wait goes on.
    const QPoint styleTab = form->PageControl1->tabBar()->tabRect(texts::StylePage).center();
    QTest::mouseClick(form->PageControl1->tabBar(), Qt::LeftButton, {}, styleTab);
    QCOMPARE(form->ActivePage(), int(texts::DeformPage));
    QVERIFY(form->CanvasEditing().WaitingForBottomLine());
    // Any key copies the top line's shape a third of the picture lower and ends the drawing.
    QTest::keyClick(focus, Qt::Key_Right);
    QVERIFY(!form->CanvasEditing().WaitingForBottomLine());
    const std::vector<GPoint>& top = form->Engine().GuidePoints[GuideTop];
    const std::vector<GPoint>& bottom = form->Engine().GuidePoints[GuideBottom];
    // Both lines must have enough points for the comparison to mean something, and equal counts
    // keep the loop within both.
    QVERIFY(top.size() >= 5);
    QCOMPARE(bottom.size(), top.size());
    for (std::size_t i = 0; i < top.size(); ++i) {
      QCOMPARE(bottom[i].x, top[i].x);
      // The distance is the same at each point, so the copy is shifted and not bent.
      QCOMPARE(bottom[i].y - top[i].y, bottom[0].y - top[0].y);
    }
    // A third of the 200 pixel height is about 66; the bound leaves room for rounding.
    QVERIFY(bottom[0].y - top[0].y > 50);
    QCOMPARE(form->CanvasEditing().DrawMode(), 0);
  }

  void displayFailuresShowFiveBoxesAndCountOnce() {
    auto form = Form();
    // Seven failures in a row, as repeated painting can bring: after the fifth no more boxes
    // appear, so the window stays usable.
    for (int i = 0; i < 7; ++i) form->ReportDisplayError("The pixel 1, 2 lies outside the picture.");
    QCOMPARE(asked_.size(), std::size_t{5});
    QVERIFY(asked_.front().text.find(std::string("\r\r") + texts::kDisplayErrorHint + "\r" +
                                     std::string(texts::kUpdatePage)) != std::string::npos);
    QCOMPARE(opened_.size(), std::size_t{5});
    QCOMPARE(opened_.back(), QString::fromLatin1(texts::kUpdatePage.data(), texts::kUpdatePage.size()));
    // One window counts once in the settings, however many failures it reports.
    QCOMPARE(SettingsStore(SettingsPath()).ReadInteger("Options", "Error", 0), 1);
  }

  // The Edit and File tools: the hidden character deformation, the texture's adjustment only
  // with a texture, and the whole picture and the print preview without the guide overlay.
  void theToolsOpenAsTheyShould() {
    auto form = Form();
    QVERIFY(!form->Action("CharDeformMenu")->isVisible());
    form->AlterTexture(1);
    QCOMPARE(asked_.size(), std::size_t{1});
    QCOMPARE(asked_.back().text, std::string(texts::kSelectTextureFirst));
    // With the background a texture, the text's (a plain colour, no picture) opens all the
    // same, and applying it leaves a texture without a picture, drawn in the plain colour.
    form->Engine().BGSurface.Kind = 0;
    form->Engine().BGSurface.Texture = gdi::Bitmap(16, 16);
    QString caption;
    // Queued before AlterTexture, which does not return until its dialog is closed.
    CloseNextDialog(&caption, [](QWidget* dialog) { qobject_cast<TAlterBmpForm*>(dialog)->ApplyButtonClick(); });
    form->AlterTexture(1);
    QCOMPARE(caption, QString(texts::kModifyTexture));
    // Applying turned the text's plain colour into a texture, the kind 0, although it has no
    // picture.
    QCOMPARE(form->Engine().TextSurface.Kind, std::uint8_t{0});
    for (QAction* tool : {form->Action("AlterImageMenu"), form->Action("DruckenMenu")}) {
      // The guides are brought back for each tool, so that both are shown to take them away.
      Drag(form->Image1, {100, 100}, {100, 100}, 0);
      QVERIFY(form->Engine().GuidesShown);
      // Emptied so that the caption of the dialog before cannot pass for this one's.
      caption.clear();
      CloseNextDialog(&caption);
      tool->trigger();
      QVERIFY(!caption.isEmpty());
      QVERIFY(!form->Engine().GuidesShown);
    }
    // The loop ends with the print preview, so its caption is the one left.
    QCOMPARE(caption, QString(texts::kPrintCaption));
  }
};

QTEST_MAIN(MainFormTest)
#include "main_form_uitest.moc"
