// The generator's dialog offscreen: a first start's state, the controls that follow each
// other, the details, the refusal without a group, the delay typed with a comma or as no
// number, the folder chooser and the help.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "recording_host.h"
#include "tools/effect_gen_dialog.h"

using namespace lwhirl;

// Qt Test runs init before each test function and before each data row, so a case begins with an
// empty folder, a store without values and no recorded help calls.
class EffectGenDialogTest : public QObject {
  Q_OBJECT

 private:
  // Declared before the store, so on destruction the store goes first and its folder is removed
  // after it.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SettingsStore> store_;
  std::vector<int> help_;

  // A second call within one test reads the same store, so it shows what an earlier dialog wrote.
  // The help callback records topic numbers in help_ instead of opening anything.
  std::unique_ptr<TEffectGenForm> Dialog() {
    auto dialog = std::make_unique<TEffectGenForm>(*store_, dir_->path().toStdString() + "/program",
                                                   [this](int context) { help_.push_back(context); });
    // isVisible() is true only once the window itself is shown, so the checks on visibility depend
    // on this call.
    dialog->show();
    return dialog;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    store_ = std::make_unique<SettingsStore>((dir_->path() + "/LetterWhirl.ini").toStdString());
    help_.clear();
  }

  void aFirstStartVariesEverythingWithTheDetailsHidden() {
    auto d = Dialog();
    QCOMPARE(d->windowTitle(), QString("Text effect generator"));
    for (QCheckBox* box : d->VaryCheckBoxes) QVERIFY(box->isChecked());
    QCOMPARE(d->VaryCheckBoxes[1]->text(), QString("Text textur"));
    // The position in VaryCheckBoxes matters: index 11 is the box whose state ends up under the
    // key FX_f, as the delay test checks.
    QCOMPARE(d->VaryCheckBoxes[11]->objectName(), QString("FXFrameCheckBox"));
    QVERIFY(!d->AutoSaveCheckBox->isChecked());
    QVERIFY(!d->PfadEdit->isEnabled());
    QVERIFY(!d->DirSpeedButton->isEnabled());
    QVERIFY(d->PfadEdit->text().endsWith("/LetterWhirl"));
    QVERIFY(d->FXPreviewCheckBox->isChecked());
    QCOMPARE(d->FXPreviewComboBox->currentText(), QString("Medium"));
    QVERIFY(d->FXPreviewComboBox->isEnabled());
    QVERIFY(!d->FXVollbildCheckBox->isChecked());
    QVERIFY(!d->FXDelayCheckBox->isChecked());
    // The field shows the default of 1500 ms in seconds even while it is disabled.
    QCOMPARE(d->DelayEdit->text(), QString("1.5"));
    QVERIFY(!d->DelayEdit->isEnabled());
    QVERIFY(d->FXVariiereGroupBox->isHidden());
    QVERIFY(d->FXOptionsGroupBox->isHidden());
    QCOMPARE(d->DetailsButton->text(), QString("&Details >>"));
    QVERIFY(d->StartButton->font().bold());
  }

  void theControlsFollowEachOther() {
    auto d = Dialog();
    // Measured before the details open. Hidden widgets take no room in a layout, so the size hint
    // must grow by more than 100 pixels once the group boxes are shown.
    const int small = d->sizeHint().height();
    d->DetailsButton->click();
    QVERIFY(d->FXVariiereGroupBox->isVisible());
    QCOMPARE(d->DetailsButton->text(), QString("&Details <<"));
    QVERIFY(d->sizeHint().height() > small + 100);
    // Saving switches the thumbnails off and back on.
    d->AutoSaveCheckBox->click();
    QVERIFY(d->PfadEdit->isEnabled());
    QVERIFY(!d->FXPreviewCheckBox->isChecked());
    QVERIFY(!d->FXPreviewComboBox->isEnabled());
    d->AutoSaveCheckBox->click();
    QVERIFY(d->FXPreviewCheckBox->isChecked());
    QVERIFY(d->FXPreviewComboBox->isEnabled());
    d->FXDelayCheckBox->click();
    QVERIFY(d->DelayEdit->isEnabled());
    // The details stay as they were left.
    d->StartButtonClick();
    // Starting is what stores the state of the details; the new dialog on the following line reads
    // it back while the first one still exists.
    QVERIFY(store_->ReadBool("Options", "Details", false));
    QVERIFY(Dialog()->FXVariiereGroupBox->isVisible());
  }

  void startWithoutAGroupIsRefusedAndWritesNothing() {
    // Must exist before the start, so that the refusal is recorded and answered at once.
    RecordingHost host;
    auto d = Dialog();
    for (QCheckBox* box : d->VaryCheckBoxes) box->setChecked(false);
    d->StartButtonClick();
    QCOMPARE(host.messages.size(), std::size_t{1});
    QCOMPARE(host.messages[0].text, std::string("Please, select at least one text property which should be varied."));
    QVERIFY(d->isVisible());
    // A dialog's result is also not Accepted before it has been closed, so this is checked
    // together with its still being visible.
    QVERIFY(d->result() != QDialog::Accepted);
    // A refused start must return before the first write: neither a group's key nor the state of
    // the details may appear.
    QVERIFY(!store_->ValueExists("Options", "FX_tc"));
    QVERIFY(!store_->ValueExists("Options", "Details"));
  }

  // Each row runs the test once: the text typed, the text the field then shows, and the
  // milliseconds found in the store. "2,25" is shown as "2.25" and stored as 2250, while "abc"
  // stays as typed and leaves the 900 that the test put there.
  void theDelayTakesACommaAndANumberOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("comma") << "2,25" << "2.25" << 2250;
    QTest::newRow("point") << "0.5" << "0.5" << 500;
    QTest::newRow("no number") << "abc" << "abc" << 900;
  }
  void theDelayTakesACommaAndANumberOnly() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    // Written before the dialog is built, because the field is filled from the store: 900 ms
    // appear as "0.9". It is also the value that must survive a delay that is no number.
    store_->WriteInteger("Options", "DemoPause", 900);
    auto d = Dialog();
    QCOMPARE(d->DelayEdit->text(), QString("0.9"));
    // Enables the field, as a disabled widget ignores key strokes. It also switches the pause on,
    // without which PauseMs() would be 0 at the end.
    d->FXDelayCheckBox->setChecked(true);
    d->VaryCheckBoxes[11]->setChecked(false);
    d->DelayEdit->clear();
    // Typed key by key as a user would. The comma has to be a point already when the text is read
    // back, before the start.
    QTest::keyClicks(d->DelayEdit, typed);
    QCOMPARE(d->DelayEdit->text(), shown);
    d->StartButtonClick();
    // The dialog closes as accepted for "abc" too; a bad delay does not hold it open.
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(store_->ReadInteger("Options", "DemoPause", 0), stored);
    // Everything before the delay is written in any case.
    QVERIFY(store_->ReadBool("Options", "IsPause", false));
    // The fallback is true, so false can only come from a value that was written.
    QVERIFY(!store_->ReadBool("Options", "FX_f", true));
    QCOMPARE(d->Settings().PauseMs(), stored);
  }

  void theFolderChooserStartsAtTheFolderOrItsParent() {
    auto d = Dialog();
    QString started;
    // Takes the place of the folder dialog, notes where it would open and returns a folder it has
    // just created.
    d->chooseFolder = [&](QWidget*, const QString& start) {
      started = start;
      QDir().mkpath(dir_->path() + "/chosen");
      return dir_->path() + "/chosen";
    };
    // Needed first: the folder button is disabled until saving is on, and click() does nothing on
    // a disabled button.
    d->AutoSaveCheckBox->setChecked(true);
    // Neither this folder nor its parent exists. The chooser is given the path with its last part
    // cut off, so it starts at ".../not yet/".
    d->PfadEdit->setText(dir_->path() + "/not yet/LetterWhirl");
    d->DirSpeedButton->click();
    QCOMPARE(started, dir_->path() + "/not yet/");
    QCOMPARE(d->PfadEdit->text(), dir_->path() + "/chosen");
    QCOMPARE(d->PfadEdit->toolTip(), d->PfadEdit->text());
    d->chooseFolder = [&](QWidget*, const QString& start) {
      started = start;
      // An empty string stands for a cancelled chooser and must leave the path as it was.
      return QString();
    };
    d->DirSpeedButton->click();
    // The folder in the field exists by now, so the chooser starts at that folder and not at its
    // parent.
    QCOMPARE(started, dir_->path() + "/chosen");
    QCOMPARE(d->PfadEdit->text(), dir_->path() + "/chosen");
  }

  void helpShowsTopic120() {
    auto d = Dialog();
    d->HelpButton->click();
    QTest::keyClick(d.get(), Qt::Key_F1);
    // One entry comes from the button and one from F1, so neither way may call the help twice.
    QCOMPARE(help_, (std::vector<int>{120, 120}));
  }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EffectGenDialogTest)
#include "effect_gen_dialog_uitest.moc"
