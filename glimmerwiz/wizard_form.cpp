/*
 * Runs the setup wizard's ten stages, with the file chooser and the picture preview they use. The
 * constructor builds the stages in order and fills their controls with the defaults, overlaid by
 * the folder's existing configuration; after that the answers live in the controls, and Choices
 * gathers them for previewing and saving. Moving forward passes through LeaveStage, which can
 * refuse or correct the current stage, while moving back checks nothing. Messages, file picking
 * and opening an address go through functions given to the constructor, with real dialogs as the
 * fallback. An unsaved flag, set on moving forward and cleared by a successful save, decides
 * whether leaving asks first.
 */
#include "wizard_form.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace glimmerwiz {

namespace {

// The index is the stage number that ShowStage and LeaveStage work with, so a stage inserted here
// shifts the numbers tested there.
const char* const kStageNames[] = {"Welcome",          "Flash Image",          "Flash Location",      "Flash Delay",
                                   "Animation",        "Autorun Command",      "Commandline Argument", "Viewer Installation",
                                   "Install Prompt",   "Finishing and Saving"};
// Indexed by the position element; the order has to match the button places in the constructor and
// the numbering of WizardChoices::Position.
const char* const kPlaces[] = {"Middle of Screen", "Upper Left Corner", "Upper Right Corner", "Lower Left Corner",
                               "Lower Right Corner"};

QLabel* Text(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// The bold lead makes the label rich text, so the note itself is escaped; otherwise a "<" or "&"
// in it would be read as markup.
QLabel* Note(const QString& text, QWidget* parent) {
  return Text(QStringLiteral("<b>Please note:</b> ") + text.toHtmlEscaped(), parent);
}

// The banner at the window's left edge.
QPixmap Banner(QSize size) {
  // A new pixmap holds undefined pixels, so the gradient has to cover the whole area before the
  // text is drawn.
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, QColor(20, 40, 110));
  g.setColorAt(1, QColor(120, 170, 230));
  p.fillRect(pixmap.rect(), g);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setBold(true);
  font.setPointSize(13);
  p.setFont(font);
  p.drawText(pixmap.rect().adjusted(8, 16, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("Glimmerdeck\nSetup Wizard"));
  return pixmap;
}

// A screen with one option button in its middle and one in each corner.
class ScreenPicture : public QWidget {
 public:
  // The size is fixed because the constructor places the option buttons at absolute points on this
  // drawing.
  explicit ScreenPicture(QWidget* parent) : QWidget(parent) { setFixedSize(230, 150); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setBrush(QColor(60, 60, 60));
    // One pixel is taken off at the right and bottom because the outline is drawn one pixel beyond
    // the rectangle's width and height.
    p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 8, 8);
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(rect().adjusted(10, 10, -11, -11));
  }
};

}  // namespace

// In folder mode the lists get an empty pattern, which hides both the file list and the name box;
// otherwise "*" shows the files of the folder. The lists have no folder until SetFolder is called
// with the start folder.
TGetFile::TGetFile(const QString& caption, const QString& prompt, const QString& startFolder, bool folders,
                   QWidget* parent)
    : QDialog(parent), lists_(new TFileLists(folders ? QString() : QStringLiteral("*"), MessageBoxPrompter(this), this)),
      folders_(folders) {
  setObjectName(QStringLiteral("GetFile"));
  setWindowTitle(caption);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text(prompt, this));
  layout->addWidget(lists_);
  layout->addWidget(buttons);
  lists_->SetFolder(startFolder);
  resize(480, 320);
}

// In file mode an empty name box gives an empty text instead of the bare folder that ChosenPath
// would return; DialogChooser relies on this to treat OK without a name as no choice.
QString TGetFile::Chosen() const {
  if (folders_) return lists_->Folder();
  return lists_->Text1->text().trimmed().isEmpty() ? QString() : lists_->ChosenPath();
}

// The returned function builds a fresh dialog for each call and gives nothing both for Cancel and
// for OK without a name. It keeps only the pointer to the parent, so the parent has to outlive it.
Chooser DialogChooser(QWidget* parent) {
  return [parent](const QString& caption, const QString& prompt, const QString& start, bool folders) {
    TGetFile dialog(caption, prompt, start, folders, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().isEmpty()) return std::optional<QString>();
    return std::optional<QString>(dialog.Chosen());
  };
}

// The preview is a top-level window without a parent, so it can lie anywhere on the screen, but
// the form has to hide it by itself (see ShowStage and hideEvent).
TfrmPreview::TfrmPreview()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint), Picture1(new QLabel(this)) {
  setObjectName(QStringLiteral("frmPreview"));
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->move(0, 0);
}

// Loads the picture and fits the window to it. On failure it returns false before touching
// anything, so the earlier picture and size remain.
bool TfrmPreview::ShowPicture(const QString& path) {
  QImageReader reader(path);
  // The format is taken from the file's content, so a picture with the wrong extension is still
  // read.
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  Picture1->setPixmap(QPixmap::fromImage(image));
  Picture1->resize(image.size());
  resize(image.size());
  return true;
}

// Places the window by its current size, so ShowPicture has to have set that size first. Without a
// primary screen an area of 640 by 480 is assumed.
void TfrmPreview::DisplayPos(int position) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
  move(FlashPlace(position, area, size()));
}

// Appends an empty stage with a vertical layout. The order of the calls fixes the numbering: the
// index in StageF and the page index in StageArea are the same, and ShowStage depends on that.
QGroupBox* TForm1::AddStage(const QString& name) {
  auto* frame = new QGroupBox(name, StageArea);
  // The name takes the count before the stage is added, so the first one is StageF0.
  frame->setObjectName(QStringLiteral("StageF%1").arg(StageF.size()));
  new QVBoxLayout(frame);
  StageArea->addWidget(frame);
  StageF.push_back(frame);
  return frame;
}

// An empty function argument selects the built-in dialog or the desktop's address handler. The
// built-in prompter and chooser only store the form's pointer here and use it when called, so they
// can be made before the form is complete.
TForm1::TForm1(const QString& programFolder, Prompter prompter, Chooser chooser,
               std::function<void(const QString&)> openAddress)
    : programFolder_(programFolder),
      prompter_(prompter ? std::move(prompter) : MessageBoxPrompter(this)),
      chooser_(chooser ? std::move(chooser) : DialogChooser(this)),
      openAddress_(openAddress ? std::move(openAddress)
                               : [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); }) {
  setObjectName(QStringLiteral("Form1"));
  // The medium's root comes first because the folder without its drive is worked out relative to
  // it; CommandForPath needs the root again later.
  mediumRoot_ = MediumRootOf(programFolder_);
  folderWithoutDrive_ = FolderWithoutDrive(programFolder_, mediumRoot_);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(Banner(QSize(140, 354)));
  Image1->setFixedWidth(140);
  Image1->setAlignment(Qt::AlignTop);
  StageArea = new QStackedWidget(this);

  auto add = [](QGroupBox* stage, QWidget* w) {
    stage->layout()->addWidget(w);
    return w;
  };
  auto row = [](QGroupBox* stage, std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    for (QWidget* w : widgets) line->addWidget(w);
    line->addStretch();
    // The cast holds because AddStage gives each stage a QVBoxLayout. The stretch added before it
    // keeps the widgets of the row at the left.
    static_cast<QVBoxLayout*>(stage->layout())->addLayout(line);
  };
  // Builds a labelled row around a short text box. The box itself takes any text; whether it is a
  // usable number is decided in LeaveStage.
  auto numberBox = [&row](QGroupBox* stage, const char* name, const char* label, const char* unit) {
    auto* box = new QLineEdit(stage);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(80);
    row(stage, {new QLabel(QString::fromLatin1(label), stage), box, new QLabel(QString::fromLatin1(unit), stage)});
    return box;
  };

  // 0 Welcome
  QGroupBox* s = AddStage(kStageNames[0]);
  add(s, Text("This wizard will help you create your autorun flash screen in Glimmerdeck quickly and easily.", s));
  add(s, Text("In order to complete the setup of your flash screen, you must specify a bitmap for your flash image. You "
              "may wish to prepare your image before proceeding with this Wizard.", s));
  add(s, Text("To begin setting up your menu, click next...", s));
  add(s, Text("This software is a BETA version, after you use the software please...", s));
  Command4 = new QPushButton(QStringLiteral("&Submit feedback on Wizard"), s);
  Command4->setObjectName(QStringLiteral("Command4"));
  row(s, {Command4});

  // 1 Flash Image
  s = AddStage(kStageNames[1]);
  add(s, Text("Please locate the bitmap you wish to use as the flash image below. This will be copied to the current "
              "Glimmerdeck directory.", s));
  // The lists get a small forwarding function, so their message about an unreadable drive goes
  // through the same prompter as the form's own messages.
  ImageLists = new TFileLists(QStringLiteral("*.bmp"), [this](const QString& t, const QString& title, MessageIcon i,
                                                               bool yn) { return prompter_(t, title, i, yn); }, s);
  ImageLists->setObjectName(QStringLiteral("ImageLists"));
  add(s, ImageLists);

  // 2 Flash Location
  s = AddStage(kStageNames[2]);
  add(s, Text("Where would you like your flash screen to appear?", s));
  auto* screen = new ScreenPicture(s);
  // Points inside the 230 by 150 ScreenPicture, in the order of kPlaces: element 3, for example,
  // sits at (16, 116), the lower left corner.
  const QPoint places[] = {{105, 66}, {16, 16}, {196, 16}, {16, 116}, {196, 116}};
  auto* group1 = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    Option1[i] = new QRadioButton(screen);
    Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    Option1[i]->setToolTip(QString::fromLatin1(kPlaces[i]));
    Option1[i]->move(places[i]);
    // The button id is the position element itself, so Option1Click can use it directly as an
    // index into kPlaces.
    group1->addButton(Option1[i], i);
  }
  // The signal reports clicks, not setChecked, which is why ApplyChoices sets the place label
  // itself.
  connect(group1, &QButtonGroup::idClicked, this, &TForm1::Option1Click);
  PosiLabel = new QLabel(s);
  PosiLabel->setObjectName(QStringLiteral("PosiLabel"));
  Command3 = new QPushButton(QStringLiteral("&Preview"), s);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command3->setToolTip(QStringLiteral("Shows the flash image where it will appear; click it to close it."));
  connect(Command3, &QPushButton::clicked, this, &TForm1::Command3Click);
  auto* side = new QWidget(s);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->addWidget(PosiLabel);
  sideLayout->addWidget(Command3);
  row(s, {screen, side});

  // 3 Flash Delay
  s = AddStage(kStageNames[3]);
  add(s, Text("How long would you like your flash screen to stay up?", s));
  Text2 = numberBox(s, "Text2", "Delay", "1/10th seconds");
  add(s, Text("If your document does not take very long to load, you should start opening it at the middle or end of "
              "your delay, but if it takes longer, you should start opening it immediately.", s));
  add(s, Text("When would you like your command executed?", s));
  const char* moments[] = {"When the flash screen starts", "Half-way through the specified delay",
                           "At the end, just before the program exits"};
  // These buttons have no group of their own; sharing the stage as their parent is enough to make
  // them exclude one another. A second set of options on this stage would need button groups.
  for (int i = 0; i < 3; ++i) {
    Option2[i] = new QRadioButton(QString::fromLatin1(moments[i]), s);
    Option2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
    add(s, Option2[i]);
  }

  // 4 Animation
  s = AddStage(kStageNames[4]);
  add(s, Text("If you would like to animate your flash screen,  please enter the animation frame delay below. A lower "
              "number causes your animation to run quicker.", s));
  Text3 = numberBox(s, "Text3", "Frame Delay", "milliseconds");
  add(s, Text("Would you like Glimmerdeck to animate through the available frames continuously, or animate through once "
              "and stop?", s));
  Check3 = new QCheckBox(QStringLiteral("Continuously scroll through frames"), s);
  Check3->setObjectName(QStringLiteral("Check3"));
  add(s, Check3);
  add(s, Note("It is very easy to animate your flash screen if you wish. Just create your individual frames (usually "
              "this involves changing the image slightly each time) and save them as logo[1-n].bmp. Just replace [1-n] "
              "with the frame number, hence you might have logo.bmp, logo1.bmp, logo2.bmp, logo3.bmp, etc.", s));

  // 5 Autorun Command
  s = AddStage(kStageNames[5]);
  add(s, Text("To create your command simply click what you want to do from the list. The Glimmerdeck Wizard will "
              "automatically create your command for you.", s));
  add(s, new QLabel(QStringLiteral("I want my Flash Screen to:"), s));
  const char* commands[] = {"Start a Program, or Open a document.", "Open a Directory in MS Explorer.",
                            "Use the command I specify below:"};
  // The ids are not the array indexes: the third button is Option5[2] but reports 5, the value
  // Option5Click tests for.
  const int commandElements[] = {0, 1, 5};
  auto* group5 = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    Option5[i] = new QRadioButton(QString::fromLatin1(commands[i]), s);
    Option5[i]->setObjectName(QStringLiteral("Option5_%1").arg(commandElements[i]));
    group5->addButton(Option5[i], commandElements[i]);
    add(s, Option5[i]);
  }
  connect(group5, &QButtonGroup::idClicked, this, &TForm1::Option5Click);
  Text4 = new QLineEdit(s);
  Text4->setObjectName(QStringLiteral("Text4"));
  add(s, Text4);
  // This fires when Enter is pressed or the box loses the focus, so the check usually runs before
  // a click on Next does; LeaveStage repeats it.
  connect(Text4, &QLineEdit::editingFinished, this, &TForm1::CheckCommandForCdToken);
  // The drive options share their parent with the command options above, so without separate
  // groups choosing one kind would uncheck the other.
  auto* group6 = new QButtonGroup(this);
  Option6[0] = new QRadioButton(QStringLiteral("My command target will be on the CD."), s);
  Option6[1] = new QRadioButton(QStringLiteral("My command target will be on \"C:\" drive."), s);
  for (int i = 0; i < 2; ++i) {
    Option6[i]->setObjectName(QStringLiteral("Option6_%1").arg(i));
    group6->addButton(Option6[i], i);
  }
  row(s, {Option6[0], Option6[1]});
  connect(group6, &QButtonGroup::idClicked, this, &TForm1::Option6Click);
  Combo1 = new QComboBox(s);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->addItems({QStringLiteral("Normal (Restored)"), QStringLiteral("In Task Bar (Minimised)"),
                    QStringLiteral("Full Screen (Maximised)")});
  row(s, {new QLabel(QStringLiteral("I would like my target window to be opened as:"), s), Combo1});

  // 6 Commandline Argument
  s = AddStage(kStageNames[6]);
  add(s, Text("If you are starting a program directly with your Flash Screen, you may wish to pass a commandline "
              "argument to that program. Normally you would NOT be starting a program directly, but opening a document "
              "instead.", s));
  add(s, new QLabel(QStringLiteral("Commandline Argument (for programs only)"), s));
  Text6 = new QLineEdit(s);
  Text6->setObjectName(QStringLiteral("Text6"));
  add(s, Text6);
  add(s, Note("The useful implementation of commandline arguments is limited to advanced applications. Normally you "
              "WOULD NOT be using commandline arguments. If you wish to refer to the CD drive in your argument, replace "
              "the CD drive letter with %CD%. Glimmerdeck will then replace the variable with the relevant drive "
              "letter, hence \"D:\\MyPath\\\" becomes \"%CD%:\\MyPath\\\" (note the inclusion of the colon).", s));

  // 7 Viewer Installation
  s = AddStage(kStageNames[7]);
  add(s, Text("If you are opening a document with your Flash Screen, you may wish to provide your Users with a copy of a "
              "viewer to install. For example, if you were opening an Adobe Acrobat PDF file, you may wish to provide "
              "the Acrobat Viewer on the CD for people who do not have it installed on their system.", s));
  add(s, Text("Glimmerdeck can prompt the User to install the viewer where appropriate, just enter the path to where the "
              "viewer will be on the CD, without any drive information.", s));
  Text5 = new QLineEdit(s);
  Text5->setObjectName(QStringLiteral("Text5"));
  row(s, {new QLabel(QStringLiteral("Path to Viewer"), s), Text5, new QLabel(QStringLiteral("(sample only)"), s)});
  Text5->setMinimumWidth(220);
  add(s, Note("Do not enter drive information, the path should be something like \"\\DirectoryOnCD\\setup.exe\" "
              "(without the inverted commas). Please leave field blank if you are not providing an installable viewer.",
              s));

  // 8 Install Prompt
  s = AddStage(kStageNames[8]);
  add(s, Text("If the User does not have a viewer for your document installed, and you have provided an installable "
              "viewer from the CD, then the User will be prompted to install the Viewer. What text would you like the "
              "User to be prompted with?", s));
  Text10 = new QPlainTextEdit(s);
  Text10->setObjectName(QStringLiteral("Text10"));
  add(s, Text10);
  add(s, Text("Your prompt should tell the User that they require a viewer to view the CD and ask if they would like to "
              "install the supplied viewer now.", s));

  // 9 Finishing and Saving
  s = AddStage(kStageNames[9]);
  add(s, Text("Congratulations! The Glimmerdeck Setup Wizard has now collected all the information it requires to set "
              "up your menu. Click \"Finish\" to save your menu now.", s));
  Command7 = new QPushButton(QStringLiteral("&Finish"), s);
  Command7->setObjectName(QStringLiteral("Command7"));
  row(s, {Command7});
  add(s, Note("The Setup Wizard will copy your flash image over to the current directory. If you would like to change "
              "the image, you will have to run through this wizard again and click \"Finish\".", s));
  add(s, Note("If you wish to implement an animated flash screen, please remember to include your frames in the "
              "Glimmerdeck directory.", s));
  // Stages without a growing list or text box keep their controls at the top.
  for (int i : {0, 2, 3, 4, 5, 6, 7, 9}) static_cast<QVBoxLayout*>(StageF[i]->layout())->addStretch();

  Command1[0] = new QPushButton(QStringLiteral("< &Back"), this);
  Command1[1] = new QPushButton(QStringLiteral("&Next >"), this);
  Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
  Command1[0]->setObjectName(QStringLiteral("Command1_0"));
  Command1[1]->setObjectName(QStringLiteral("Command1_1"));
  Command2->setObjectName(QStringLiteral("Command2"));
  connect(Command1[0], &QPushButton::clicked, this, [this] { Command1Click(0); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { Command1Click(1); });
  connect(Command2, &QPushButton::clicked, this, &TForm1::Command2Click);
  connect(Command7, &QPushButton::clicked, this, &TForm1::Command7Click);
  connect(Command4, &QPushButton::clicked, this, [this] {
    if (Say(QStringLiteral("This requires an Internet connection to go to\rour online feedback form. Do you wish to "
                           "continue?"), MessageIcon::Question, true))
      openAddress_(QString::fromLatin1(kFeedbackAddress));
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1[0]);
  buttons->addWidget(Command1[1]);
  buttons->addSpacing(12);
  buttons->addWidget(Command2);
  auto* right = new QVBoxLayout;
  right->addWidget(StageArea, 1);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Image1);
  layout->addLayout(right, 1);

  // Start: the defaults, then what the folder's configuration says.
  WizardChoices choices = DefaultChoices(folderWithoutDrive_);
  // When no such file exists in any case, this is simply the folder joined with the name; opening
  // it then fails and the defaults stand.
  const QString ini = FileInFolder(programFolder_, QString::fromLatin1(kConfigName));
  QFile file(ini);
  // At most 1 << 20 = 1048576 bytes are read, which bounds the work on an oddly large file.
  if (file.open(QIODevice::ReadOnly)) LoadConfiguration(file.read(1 << 20), folderWithoutDrive_, choices);
  ApplyChoices(choices);
  ImageLists->SetFolder(programFolder_);
  const QString logo = FileInFolder(programFolder_, QString::fromLatin1(kLogoName));
  // A logo already in the folder is put in the name box, so running the wizard again can save
  // without picking the image anew.
  if (QFileInfo(logo).isFile()) ImageLists->Text1->setText(QFileInfo(logo).fileName());

  // The design size, unless the system font needs more room for the texts.
  ensurePolished();
  // Width and height are raised separately: a hint of 650 by 300 gives a form of 650 by 354.
  setFixedSize(layout->sizeHint().expandedTo(QSize(613, 354)));
  ShowStage(0);
}

// Puts a full set of choices into the controls; Choices is its reverse. Position must lie in 0 to
// 4 and Moment in 0 to 2, since both are used directly as array indexes.
void TForm1::ApplyChoices(const WizardChoices& c) {
  Option1[c.Position]->setChecked(true);
  PosiLabel->setText(QString::fromLatin1(kPlaces[c.Position]));
  Text2->setText(c.Delay);
  Option2[c.Moment]->setChecked(true);
  Text3->setText(c.FrameDelay);
  Check3->setChecked(c.Loop);
  // WizardChoices does not record which option produced a command, so a loaded one is shown as
  // typed by hand.
  Option5[2]->setChecked(true);
  Text4->setText(c.Command);
  // Only a leading "C:" selects the second option; any other command, an empty one included,
  // counts as being on the CD.
  Option6[c.Command.startsWith(QStringLiteral("C:"), Qt::CaseInsensitive) ? 1 : 0]->setChecked(true);
  Combo1->setCurrentIndex(c.ShowIndex);
  Text6->setText(c.Argument);
  Text5->setText(c.Viewer);
  // The edit box holds line feeds; the file's line breaks are CR LF.
  Text10->setPlainText(QString(c.Prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Reads the controls as they stand, without checking the numbers. When saving this is enough:
// Finish is on the last stage, which is reached only by going forward, so LeaveStage has run since
// the delays were last edited.
WizardChoices TForm1::Choices() const {
  // If no button of a group were checked, the default from WizardChoices would remain for that
  // value.
  WizardChoices c;
  for (int i = 0; i < 5; ++i)
    if (Option1[i]->isChecked()) c.Position = i;
  c.Delay = Text2->text();
  for (int i = 0; i < 3; ++i)
    if (Option2[i]->isChecked()) c.Moment = i;
  c.FrameDelay = Text3->text();
  c.Loop = Check3->isChecked();
  c.Command = Text4->text();
  c.Argument = Text6->text();
  c.Viewer = Text5->text();
  // The reverse of the step in ApplyChoices: "a\nb" in the edit box becomes "a\r\nb" for the file.
  c.Prompt = Text10->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
  c.ShowIndex = Combo1->currentIndex();
  return c;
}

bool TForm1::Say(const QString& text, MessageIcon icon, bool yesNo, const QString& title) {
  return prompter_(text, title, icon, yesNo);
}

// Switches the page, the title and the Back and Next buttons together. It neither checks the stage
// being left nor touches the unsaved flag; that is left to the callers, which also have to pass a
// valid stage number.
void TForm1::ShowStage(int stage) {
  // The preview belongs to the location stage and would otherwise stay above the other stages.
  if (stage != 2) frmPreview.hide();
  stage_ = stage;
  StageArea->setCurrentIndex(stage);
  // Counting starts at 0, so the welcome page is titled step 0.
  setWindowTitle(QStringLiteral("Setup Wizard - Step %1 of %2").arg(stage).arg(kLastStage));
  Command1[0]->setEnabled(stage > 0);
  Command1[1]->setEnabled(stage < kLastStage);
}

// Runs when moving forward and returns false to stay on the stage. Only the delay can hold the
// author back; the frame delay and the command are corrected in place and the move goes on.
bool TForm1::LeaveStage() {
  if (stage_ == 3) {
    // The two failures have separate messages: "abc" is no number, while 40000 is one but lies
    // above 32767.
    switch (CheckDelay(Text2->text())) {
      case DelayCheck::Ok: break;
      case DelayCheck::NotANumber:
        Say(QStringLiteral("The Delay Interval is not recognised as a number, please re-enter before continuing."),
            MessageIcon::Exclamation);
        return false;
      case DelayCheck::OutOfRange:
        Say(QStringLiteral("The Delay Interval must be between 0 and 32767 tenths of a second, please re-enter before "
                           "continuing."),
            MessageIcon::Exclamation);
        return false;
    }
  }
  // The accepted text is written back to the box, so what gets saved is also what the author sees
  // on returning to this stage.
  if (stage_ == 4) Text3->setText(AcceptFrameDelay(Text3->text()));
  // Setting the text from code does not fire editingFinished, so a command taken from the
  // configuration and never edited is checked only here.
  if (stage_ == 5) CheckCommandForCdToken();
  return true;
}

// Index 0 goes back and any other goes forward. The stage limits are tested here as well as
// through the disabled buttons.
void TForm1::Command1Click(int index) {
  if (index == 0) {
    if (stage_ > 0) ShowStage(stage_ - 1);
    return;
  }
  if (stage_ >= kLastStage || !LeaveStage()) return;
  // Having moved forward counts as work to be saved, whether or not a value was changed. The flag
  // is set only after LeaveStage agreed, so a refused delay does not set it.
  unsaved_ = true;
  ShowStage(stage_ + 1);
}

void TForm1::Option1Click(int element) {
  PosiLabel->setText(QString::fromLatin1(kPlaces[element]));
  // An open preview jumps to the new place at once; its picture and size stay as they are.
  if (frmPreview.isVisible()) frmPreview.DisplayPos(element);
}

void TForm1::Command3Click() {
  const QString image = ImageLists->ChosenPath();
  // With an empty name box ChosenPath would give only the folder, which is no picture.
  if (ImageLists->Text1->text().trimmed().isEmpty() || !QFileInfo(image).isFile()) {
    Say(QStringLiteral("Background Image Not Found."), MessageIcon::Exclamation);
    return;
  }
  if (!frmPreview.ShowPicture(image)) {
    // The "\r" is the prompter's line break; it puts the path on a line of its own.
    Say(QStringLiteral("The flash image cannot be read as a picture:\r") + image, MessageIcon::Exclamation);
    return;
  }
  // The order matters: ShowPicture has set the size from which the place is computed, and moving
  // before showing keeps the window from flashing up at its old place.
  frmPreview.DisplayPos(Choices().Position);
  frmPreview.show();
}

// The preview has no parent, so hiding the form does not take it along.
void TForm1::hideEvent(QHideEvent* event) {
  frmPreview.hide();
  QWidget::hideEvent(event);
}

void TForm1::Option5Click(int element) {
  // Element 5 is the author's own command: there is nothing to pick, and the text box keeps what
  // it holds.
  if (element == 5) return;
  const bool folders = element == 1;
  const std::optional<QString> chosen =
      folders ? chooser_(QStringLiteral("Open Directory..."),
                         QStringLiteral("Locate below the directory you wish to open. Once you have located the "
                                        "directory, then click \"OK\"."),
                         programFolder_, true)
              : chooser_(QStringLiteral("Open Document or Program..."),
                         QStringLiteral("Locate below the program or file you wish to open. Once you have located the "
                                        "file, then click \"OK\"."),
                         programFolder_, false);
  // Cancelling leaves the earlier command in place and shows no message.
  if (!chosen) return;
  // A target on the medium becomes a backslash path such as "\Docs\a.pdf", and one elsewhere a
  // "C:" path; the drive option below is read off that result.
  const QString command = CommandForPath(*chosen, mediumRoot_);
  Text4->setText(command);
  // The drive option follows where the chosen target lies.
  Option6[command.startsWith(QStringLiteral("C:"), Qt::CaseInsensitive) ? 1 : 0]->setChecked(true);
  Say(QStringLiteral("Glimmerdeck Setup Wizard has created your\rcommand."));
}

// Rewrites the typed command for the chosen drive. When ApplyDriveOption gives nothing, the text
// box keeps its text and only the message appears.
void TForm1::Option6Click(int element) {
  const std::optional<QString> changed = ApplyDriveOption(Text4->text(), element);
  if (!changed) {
    Say(QStringLiteral("Could not change Command:"), MessageIcon::Exclamation, false, QStringLiteral("Unrecognised Command"));
    return;
  }
  Text4->setText(*changed);
}

// Takes "%CD%" out of the command and says so once. A second call finds no token and returns
// quietly, so it can be run both when editing ends and when the stage is left.
void TForm1::CheckCommandForCdToken() {
  QString command = Text4->text();
  if (!RemoveCdToken(command)) return;
  // The cleaned text goes in before the message is shown, because a message box takes the focus
  // and may fire editingFinished again; by then there is no token left to report.
  Text4->setText(command);
  Say(QStringLiteral("The %CD% variable is ONLY used in Commandline Arguments, which is the next stage of this Wizard. "
                     "Please read Help closely regarding the proper use of Commandline Arguments and the %CD% variable."),
      MessageIcon::Exclamation);
}

// Saves the image and the configuration. Trouble with the image leads back to the image stage,
// from where the author comes forward through the stage checks again; the other failures stay on
// this stage, so Finish can be tried again.
void TForm1::Command7Click() {
  const QString image = ImageLists->ChosenPath();
  if (ImageLists->Text1->text().trimmed().isEmpty() || !QFileInfo(image).isFile()) {
    Say(QStringLiteral("Background Image Not Found."), MessageIcon::Exclamation);
    ShowStage(1);
    return;
  }
  QString detail;
  switch (SaveConfiguration(Choices(), image, programFolder_, &detail)) {
    case SaveResult::Saved:
      // The flag is cleared only here, so after any failed save leaving still asks for
      // confirmation.
      unsaved_ = false;
      Command2->setText(QStringLiteral("E&xit"));
      Say(QStringLiteral("Configuration saved!"));
      break;
    // The image was tested just above, but it can still disappear before it is copied, as from a
    // medium that is taken out.
    case SaveResult::ImageNotFound:
      Say(QStringLiteral("Background Image Not Found."), MessageIcon::Exclamation);
      ShowStage(1);
      break;
    case SaveResult::ImageUnreadable:
      Say(QStringLiteral("The flash image cannot be read as a picture:\r") + detail, MessageIcon::Exclamation);
      ShowStage(1);
      break;
    case SaveResult::TextRefused:
      // The detail fills the place of %1 and tells the author which text to change.
      Say(QStringLiteral("The configuration file can only hold Western European characters; please change %1.")
              .arg(detail),
          MessageIcon::Exclamation);
      break;
    case SaveResult::WriteFailed:
      Say(QStringLiteral("Unable to write, please check \"glimdeck.ini\" is not read-only and try again"),
          MessageIcon::Exclamation);
      break;
  }
}

// Serves as Cancel before a save and as Exit after one; once the work is saved it closes without a
// question.
void TForm1::Command2Click() {
  if (unsaved_ && !Say(QStringLiteral("Are you sure you wish to exit the\rWizard without saving your work?"),
                       MessageIcon::Question, true))
    return;
  // close() leads to closeEvent, which would otherwise ask the same question a second time.
  exitConfirmed_ = true;
  close();
}

// Reached both through Command2Click and from the window manager. The flags are tested before the
// question, so it appears only for unsaved work that has not been confirmed yet.
void TForm1::closeEvent(QCloseEvent* event) {
  // The window manager's close button asks the same question as Cancel.
  if (!exitConfirmed_ && unsaved_ &&
      !Say(QStringLiteral("Are you sure you wish to exit the\rWizard without saving your work?"), MessageIcon::Question,
           true)) {
    // Ignoring the event keeps the window open with its answers intact.
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace glimmerwiz
