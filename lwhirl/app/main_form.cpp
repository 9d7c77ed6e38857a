/*
 * Builds the main window around one picture, one effect engine that draws it and a row of effect
 * pages, and turns menu, toolbar, mouse and key events into changes of that engine. A change
 * travels from a page or command into the engine, through RecalcAndRender or RenderPage onto the
 * canvas over the picture, and then by RepaintImage to the view, with the guide overlay drawn
 * last. Picture, canvas and the engine's image rectangle belong together, so a new picture size
 * must pass through PictureResized. A new document brings a new engine, and ReplaceEngine moves
 * the style session and the editing on the picture over to it. FormCreate sets all this up in
 * order of dependence, and FormDestroy stores the settings before it lets the engine go.
 */
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRubberBand>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QUrl>
#include <filesystem>

#include "app/app_icons_form.h"
#include "app/help_form.h"
#include "app/style_commands_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/cp1252.h"
#include "base/error.h"
#include "base/text_case.h"
#include "engine/char_deform_dialog.h"
#include "files/image_size_dialog.h"
#include "files/jpeg_preview_dialog.h"
#include "files/open_save_dialog.h"
#include "files/picture_export.h"
#include "files/picture_import.h"
#include "files/print_dialog.h"
#include "files/temporary_files.h"
#include "styles/bevel_panel.h"
#include "styles/deform_panel.h"
#include "styles/frame_panel.h"
#include "styles/list_pictures.h"
#include "styles/outline_panel.h"
#include "styles/shadow_panel.h"
#include "styles/style_panel.h"
#include "styles/surface_panel.h"
#include "styles/text_panel.h"
#include "tools/alter_bitmap_dialog.h"
#include "tools/bitmap_view_panel.h"
#include "tools/random.h"
#include "tools/temp_folder.h"
#include "tools/utils.h"

namespace lwhirl {

namespace {

constexpr int kToolbarHeight = 38;
// Height of a page without its tab; BuildPages adds the tab height, which depends on the font, and
// 5 pixels more.
constexpr int kPageContentHeight = 206;
constexpr int kAssistantContext = 30;
constexpr int kTipCount = 17;
// The short help of the drawing modes 0 to 3.
constexpr int kDrawModeHelp = 70;

std::string Num(int n) { return std::to_string(n); }

// The toolbar: button name, glyph, the menu entry whose command it runs (empty: its own).
struct ToolbarButton {
  // A null name makes a separator line; BuildToolbar then goes on without reading the other two
  // fields.
  const char* name;
  const char* glyph;
  const char* action;
};
constexpr ToolbarButton kToolbar[] = {
    {"NeuSpeedButton", "NEW", "NeuMenu"},
    {"OpenSpeedButton", "OPEN", "OEffnenMenu"},
    {"SaveSpeedButton", "SAVE", "SpeichernMenu"},
    {"PrintSpeedButton", "PRINT", "DruckenMenu"},
    {nullptr, nullptr, nullptr},
    {"UndoSpeedButton", "UNDO", "UndoMenu"},
    {"AlterFullImageSpeedButton", "ALTERIMAGE", "AlterImageMenu"},
    {"RandomToolbarButton", "RANDOM", ""},
    {nullptr, nullptr, nullptr},
    {"SmoothDraftSpeedButton", "DRAFT", ""},
    {"SmoothNormalSpeedButton", "NORMAL", ""},
    {"SmoothFontSpeedButton", "SMOOTH", ""},
    {nullptr, nullptr, nullptr},
    {"ProfiSpeedButton", "PROFI", ""},
    {"AssitentSpeedButton", "ASSISTANT", "AssitentMenu"},
    {"WmfWithColorSpeedButton", "WMFCOLOR", ""},
};

// Read by page index without a range check, so it needs one entry for each row of texts::Pages(),
// in the same order.
const char* const kTabIcons[] = {"TAB_STYLE",   "TAB_TEXT",  "TAB_SURFACE", "TAB_DEFORM",
                                 "TAB_OUTLINE", "TAB_BEVEL", "TAB_SHADOW",  "TAB_FRAME"};

// The wait cursor while a render runs, but not over the full-screen show, which hides it.
class WaitCursor {
 public:
  // The flag is kept so that the destructor undoes exactly what was done here: Qt stacks override
  // cursors, and a render may begin and end in different full-screen states.
  explicit WaitCursor(bool shown) : shown_(shown) {
    if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // Runs when a render throws as well, so a failed render does not leave the wait cursor behind.
  ~WaitCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool shown_;
};

}  // namespace

// ------------------------------------------------------------------ creation

TForm1::TForm1() : TForm1(Options{}) {}

TForm1::TForm1(Options options) : options_(std::move(options)), settings_(store_) {
  setObjectName("Form1");
  SetHost(this);
  // Exports as JPEG let the user pick the quality on the picture.
  SetJpegSaver(SaveJpegWithPreview);
  FormCreate();
}

// FormDestroy comes first, while the host and the JPEG saver are still registered, because closing
// the pages and writing the settings may still need them.
TForm1::~TForm1() {
  FormDestroy();
  SetJpegSaver({});
  SetHost(nullptr);
}

// The order counts: the menus and the toolbar look up actions by name, so BuildActions runs before
// them; BuildPages puts up the pages that SetPagePanel then exchanges; the engine comes last, once
// the picture it draws on has its size. Code reached before that, such as FormResize and
// SetPagePanel, therefore tests engine_ for null.
void TForm1::FormCreate() {
  const QString first = options_.arguments.isEmpty() ? QString() : options_.arguments.first();
  // Only the exact word "Saver" as first argument counts. The window then keeps its default
  // position, main does not show it, its geometry is not stored as the normal one, and
  // StartupMessage starts the show in place of a tip.
  saverMode_ = first == "Saver";
  Randomize();

  setWindowTitle(Q(texts::kProgramTitle));
  setWindowIcon(AppIcon("MAINICON"));
  setAcceptDrops(true);
  client_ = new TClientArea(*this, this);
  setCentralWidget(client_);

  ToolbarPanel = new QWidget(client_);
  ToolbarPanel->setObjectName("ToolbarPanel");
  ToolbarPanel->setAutoFillBackground(true);
  ImageScrollBox = new QScrollArea(client_);
  ImageScrollBox->setObjectName("ImageScrollBox");
  ImageScrollBox->setFrameShape(QFrame::NoFrame);
  ImageScrollBox->setWidgetResizable(false);
  ImageScrollBox->viewport()->installEventFilter(this);
  Image1 = new ImageViewPanel(picture_, ImageScrollBox);
  Image1->setObjectName("Image1");
  ImageScrollBox->setWidget(Image1);
  for (int n = 1; n <= 8; ++n) ImageResizer[n - 1] = new TImageResizer(*this, n, client_);
  resizeFrame_ = new QRubberBand(QRubberBand::Rectangle, client_);
  // The page tabs are drawn by the window whatever the style.
  PageControl1 = new TPageControl(client_);
  tabBar_ = PageControl1->Tabs();
  StatusBar = new TStatusBar(client_);
  ColorDialog = new QColorDialog(this);
  ColorDialog->setObjectName("ColorDialog");
  ColorDialog->setOption(QColorDialog::DontUseNativeDialog);
  popup_ = new TShortHelpPopup(this);
  DelayedCalcTimer = new QTimer(this);
  DelayedCalcTimer->setObjectName("DelayedCalcTimer");
  DelayedCalcTimer->setInterval(100);
  connect(DelayedCalcTimer, &QTimer::timeout, this, &TForm1::DelayedCalcTimerTimer);

  BuildActions();
  BuildMenus();
  BuildToolbar();
  BuildPages();
  styleCommands_ = new TStyleCommands(*this);
  ConnectStylePage();
  // The effect pages of the tabs after the Style page.
  SetPagePanel(texts::TextPage, new TTextPanel(*this));
  SetPagePanel(texts::SurfacePage, new TSurfacePanel(*this));
  // The outline page is created ahead of its turn because the deform page is handed a pointer to
  // it.
  auto* outline = new TOutlinePanel(*this);
  auto* deform = new TDeformPanel(*this);
  deform->SetOutlinePage(outline);
  SetPagePanel(texts::DeformPage, deform);
  SetPagePanel(texts::OutlinePage, outline);
  SetPagePanel(texts::BevelPage, new TBevelPanel(*this));
  SetPagePanel(texts::ShadowPage, new TShadowPanel(*this));
  SetPagePanel(texts::FramePage, new TFramePanel(*this));
  ApplyControlHints();
  ApplyMenuHints();
  // On the application object the filter sees the events of every widget, which lets the picture
  // hear keys wherever the focus is. FormDestroy takes it off again.
  qApp->installEventFilter(this);
  new QShortcut(QKeySequence(Qt::Key_F1), this, [this] {
    ShowHelpTopic(texts::Pages()[ActivePage()].helpContext);
  });

  // Settings, window and picture sizes, the first effect. A failure leaves a fresh effect and
  // is reported once the window is there.
  std::string failure;
  try {
    TempFolder();  // the program's private temporary folder is there, and ours
    shortHelp_ = settings_.ShortHelp();
    tipOfDay_ = settings_.TipOfDay();
    Action("KurzhilfeMenu")->setChecked(shortHelp_);
    Action("TipdesTagesMenu")->setChecked(tipOfDay_);

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const WindowGeometry g = settings_.Geometry(room.height());
    resize(std::max(320, g.width), std::max(240, g.height));
    if (!saverMode_) {
      // A left of -1 centres the window across the screen: with a room 1920 wide starting at 0 and
      // a window 800 wide, it goes to (1920 - 800) / 2 = 560. Its top is kept from rising above
      // the room.
      if (g.left == -1)
        move(room.left() + (room.width() - width()) / 2, std::max(room.top(), g.top));
      else
        move(g.left, g.top);
      if (g.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    }
    FormResize();
    // Space left for the picture between toolbar and pages, with 40 pixels to spare, offered to
    // ImageSize as the default height up to 200. With a client height of 500, pages of 236 and a
    // status bar of 20 it is 500 - 38 - 236 - 20 - 40 = 166.
    const int heightRoom = client_->height() - kToolbarHeight - PageControl1->height() - StatusBar->height() - 40;
    const ImageExtent image = settings_.ImageSize({std::min(400, width() - 40), std::min(200, heightRoom)});
    picture_ = gdi::Bitmap(image.width, image.height);
    canvas_ = std::make_unique<gdi::Canvas>(picture_);

    const std::vector<std::uint32_t> colors = settings_.CustomColors();
    for (int i = 0; i < static_cast<int>(colors.size()) && i < QColorDialog::customCount(); ++i)
      QColorDialog::setCustomColor(i, ToQColor(colors[i]));
    recent_ = std::make_unique<RecentFiles>(store_);
    ShowRecentFiles();
    toolButtons_["ProfiSpeedButton"]->setChecked(settings_.Profi());
    Action("ProfiMenu")->setChecked(settings_.Profi());
    // With the window itself as sender and no engine yet, this only brings button, menu entry and
    // pages to the stored mode; nothing is refreshed from an engine.
    ProfiSpeedButtonClick(this);

    documentName_ = std::string(texts::kUnnamed);
    ReplaceEngine(FreshEngine());
    LayoutImage(true);
    RefreshPanels(false);
    engine_->Modified = 0;
  } catch (const std::exception& e) {
    // Everything below uses the recent files, the picture, the canvas and the engine without a
    // check, so whatever the failed part did not reach is made here, with a picture of 400 by 200
    // if there is none.
    failure = e.what();
    if (!recent_) recent_ = std::make_unique<RecentFiles>(store_);
    if (picture_.Empty()) picture_ = gdi::Bitmap(400, 200);
    canvas_ = std::make_unique<gdi::Canvas>(picture_);
    documentName_ = std::string(texts::kUnnamed);
    ReplaceEngine(FreshEngine());
  }
  // Comes after the engine is in place because a texture background is taken from the session's
  // content, and ReplaceEngine creates the session.
  ReadBackground();

  const int smooth = settings_.Smooth();
  toolButtons_[smooth == 0 ? "SmoothDraftSpeedButton" : smooth == 1 ? "SmoothNormalSpeedButton" : "SmoothFontSpeedButton"]
      ->setChecked(true);
  // Checking a button from the program emits no clicked signal, so SmoothCommand does not run and
  // the engine's flag is set by hand. Only level 2 sets it; levels 0 and 1 differ in what
  // DraftQuality returns.
  engine_->SmoothFont = smooth == 2 ? 1 : 0;
  Guard([this] { RecalcAndRender(); });
  engine_->Modified = 0;
  SetCaption();
  StatusBar->SetPanel(1, Q(texts::kReady));
  PageControl1->setCurrentIndex(texts::StylePage);
  // Qt sends no currentChanged when the page is already the current one, so PageControl1Change may
  // not have run and the remembered page is set here.
  lastPage_ = texts::StylePage;
  // A zero timer waits for the event loop, which main enters after showing the window, so the
  // message box does not hold up the construction.
  if (!failure.empty()) QTimer::singleShot(0, this, [this, failure] { ShowError(failure); });
  QTimer::singleShot(0, this, &TForm1::StartupMessage);

  if (!saverMode_ && !first.isEmpty() && EqualsNoCase(std::filesystem::path(S(first)).extension().string(), ".lwh")) {
    OpenDocumentFile(S(first));
  }

  inactiveTabColor_ = palette().color(QPalette::Button);
  // Each channel goes down by 15 and stops at 0: 240 becomes 225, and 10 becomes 0.
  inactiveTabColor_.setRgb(std::max(0, inactiveTabColor_.red() - 15), std::max(0, inactiveTabColor_.green() - 15),
                           std::max(0, inactiveTabColor_.blue() - 15));
  tabBar_->SetColors(palette().color(QPalette::Window), inactiveTabColor_, palette().color(QPalette::Dark));
  openDialog_ = new TOpenLWhirlDialog(this);
  saveDialog_ = new TSaveLWhirlDialog(this);
  // The picture is read when the dialog asks for it, not now, so the dialog gets the current one
  // after a resize or a new document.
  saveDialog_->SetPictureSource([this] { return picture_; });
  saveDialog_->SetColorChooser([this]() -> std::optional<QColor> {
    std::optional<TColor> color = ChooseColor(gdi::Rgb(255, 255, 255));
    if (!color) return std::nullopt;
    return ToQColor(*color);
  });
}

void TForm1::BuildActions() {
  // The actions come from the text tables and are found by their names from then on. Plain
  // separators get none, but FileSeparatorMenu does, because it has to be hidden and shown, which
  // needs an action at hand.
  for (const texts::Menu& menu : texts::MainMenus()) {
    for (const texts::MenuEntry& entry : menu.entries) {
      if (entry.IsSeparator() && entry.name != "FileSeparatorMenu") continue;
      auto* action = new QAction(Q(entry.caption), this);
      action->setObjectName(Q(entry.name));
      if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(Q(entry.shortcut)));
      if (entry.name == "FileSeparatorMenu") action->setSeparator(true);
      actions_[std::string(entry.name)] = action;
    }
  }
  for (const texts::MenuEntry& entry : texts::InternetMenu()) {
    auto* action = new QAction(Q(entry.caption), this);
    action->setObjectName(Q(entry.name));
    actions_[std::string(entry.name)] = action;
  }
  for (const char* name : {"ProfiMenu", "KurzhilfeMenu", "TipdesTagesMenu"}) Action(name)->setCheckable(true);
  // The character deformation is kept out of sight in the View menu.
  Action("CharDeformMenu")->setVisible(false);

  // Binds a command that takes no arguments, dropping the checked flag that triggered carries.
  // Action's result is used unchecked here, so the name must be one of the tables'.
  auto on = [this](const char* name, void (TForm1::*command)()) {
    connect(Action(name), &QAction::triggered, this, [this, command] { (this->*command)(); });
  };
  on("NeuMenu", &TForm1::NewMenuClick);
  on("OEffnenMenu", &TForm1::OpenMenuClick);
  connect(Action("SpeichernMenu"), &QAction::triggered, this, [this] { SaveMenuClick(false); });
  connect(Action("SpeichernUnterMenu"), &QAction::triggered, this, [this] { SaveMenuClick(true); });
  connect(Action("BeendenMenu"), &QAction::triggered, this, &QWidget::close);
  on("UndoMenu", &TForm1::UndoMenuClick);
  on("KopierenMenu", &TForm1::KopierenMenuClick);
  on("EinfuegenMenu", &TForm1::EinfuegenMenuClick);
  // The sender tells ProfiSpeedButtonClick that the menu entry, not the button, holds the new
  // state. Qt has already switched the checkable entry when triggered arrives.
  connect(Action("ProfiMenu"), &QAction::triggered, this, [this] { ProfiSpeedButtonClick(Action("ProfiMenu")); });
  on("IndexMenu", &TForm1::IndexMenuClick);
  on("AssitentMenu", &TForm1::AssitentMenuClick);
  on("KurzhilfeMenu", &TForm1::KurzhilfeMenuClick);
  on("TipdesTagesMenu", &TForm1::TipdesTagesMenuClick);
  on("InfoMenu", &TForm1::InfoMenuClick);
  on("ImageSizeMenu", &TForm1::ImageSizeMenuClick);
  connect(Action("AlterImageMenu"), &QAction::triggered, this, [this] { AlterFullImageSpeedButtonClick(AlterWholeImage); });
  on("DruckenMenu", &TForm1::PrintMenuClick);
  on("CharDeformMenu", &TForm1::CharDeformMenuClick);
  // The generator and the browser show on the Style page.
  for (const char* name : {"DemoMenu", "VollbilddemoMenu"})
    connect(Action(name), &QAction::triggered, this, [this, name] {
      PageControl1->setCurrentIndex(texts::StylePage);
      styleCommands_->StyleRandomSpeedButtonClick(Action(name));
    });
  connect(Action("FilebrowserMenu"), &QAction::triggered, this, [this] {
    PageControl1->setCurrentIndex(texts::StylePage);
    // Null when SetPagePanel has put a panel of another type on the Style page; the command then
    // only changes to that page.
    if (stylePanel_) Guard([this] { stylePanel_->StyleDirSpeedButtonClick(); });
  });
  connect(Action("InternetHomepageMenu"), &QAction::triggered, this, [this] { OpenWebPage(Q(texts::kHomePage)); });
  connect(Action("UpdatesMenu"), &QAction::triggered, this, [this] { OpenWebPage(Q(texts::kUpdatePage)); });
  connect(Action("KostenloseTexturenMenu"), &QAction::triggered, this, [this] { OpenWebPage(Q(texts::kFreeStylesPage)); });
  for (int p = 1; p <= RecentFiles::kMaxEntries; ++p) {
    // The entries count from 1 in their names and in FileReopenMenuClick, but from 0 in the array:
    // File1Menu is fileActions_[0].
    fileActions_[p - 1] = Action("File" + Num(p) + "Menu");
    fileActions_[p - 1]->setVisible(false);
    connect(fileActions_[p - 1], &QAction::triggered, this, [this, p] { FileReopenMenuClick(p); });
  }
  fileSeparator_ = Action("FileSeparatorMenu");
  fileSeparator_->setVisible(false);
}

void TForm1::BuildMenus() {
  // Each table entry must add exactly one action to its menu, be it an entry, a separator or the
  // submenu, because ApplyMenuHints later pairs actions with table rows by position alone.
  for (const texts::Menu& table : texts::MainMenus()) {
    QMenu* menu = menuBar()->addMenu(Q(table.caption));
    menu->setObjectName(Q(table.name));
    menus_[std::string(table.name)] = menu;
    for (const texts::MenuEntry& entry : table.entries) {
      if (entry.name == "InternetMenu") {
        QMenu* internet = menu->addMenu(Q(entry.caption));
        internet->setObjectName("InternetMenu");
        menus_["InternetMenu"] = internet;
        for (const texts::MenuEntry& sub : texts::InternetMenu()) internet->addAction(Action(sub.name));
      } else if (entry.IsSeparator() && entry.name != "FileSeparatorMenu") {
        menu->addSeparator();
      } else {
        menu->addAction(Action(entry.name));
      }
    }
  }
  QMenu* edit = Menu("BearbeitenMenu");
  connect(edit, &QMenu::aboutToShow, this, &TForm1::BearbeitenMenuClick);
  // The shortcuts stay usable while the menu is closed; the commands check their own state.
  connect(edit, &QMenu::aboutToHide, this, [this] {
    Action("UndoMenu")->setEnabled(true);
    Action("EinfuegenMenu")->setEnabled(true);
  });
}

void TForm1::BuildToolbar() {
  auto* row = new QHBoxLayout(ToolbarPanel);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(1);
  for (const ToolbarButton& b : kToolbar) {
    if (!b.name) {
      auto* line = new QFrame(ToolbarPanel);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setFixedWidth(10);
      row->addWidget(line);
      continue;
    }
    auto* button = new QToolButton(ToolbarPanel);
    button->setObjectName(b.name);
    button->setIcon(AppIcon(b.glyph));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    toolButtons_[b.name] = button;
    row->addWidget(button);
    if (b.action[0]) {
      QAction* action = Action(b.action);
      connect(button, &QToolButton::clicked, action, &QAction::trigger);
      button->setEnabled(action->isEnabled());
      // The button follows the enabled state of its action, so the edit menu greying out Undo
      // greys the toolbar button too. Checkable actions are left out: their changed signal also
      // comes for a new check mark.
      connect(action, &QAction::changed, button, [button, action] {
        if (!action->isCheckable()) button->setEnabled(action->isEnabled());
      });
    }
  }
  row->addStretch(1);
  for (const char* name : {"SmoothDraftSpeedButton", "SmoothNormalSpeedButton", "SmoothFontSpeedButton"}) {
    QToolButton* button = toolButtons_[name];
    button->setCheckable(true);
    // Qt treats auto-exclusive buttons with the same parent as one group, so checking one releases
    // the other two and SmoothLevel can read the level from them. The other checkable buttons of
    // the toolbar are not part of it.
    button->setAutoExclusive(true);
    connect(button, &QToolButton::clicked, this, &TForm1::SmoothSpeedButtonClick);
  }
  QToolButton* profi = toolButtons_["ProfiSpeedButton"];
  profi->setCheckable(true);
  connect(profi, &QToolButton::clicked, this, [this, profi] { ProfiSpeedButtonClick(profi); });
  QToolButton* wmf = toolButtons_["WmfWithColorSpeedButton"];
  wmf->setCheckable(true);
  // Stays hidden until RefreshPanels finds an engine whose WmfMode is not 0.
  wmf->setVisible(false);
  connect(wmf, &QToolButton::clicked, this, [this, wmf] { WmfWithColorSpeedButtonClick(wmf); });
  connect(toolButtons_["RandomToolbarButton"], &QToolButton::clicked, this, [this] {
    PageControl1->setCurrentIndex(texts::StylePage);
    styleCommands_->RandomToolbarButtonClick();
  });
  toolButtons_["RandomToolbarButton"]->setCheckable(true);
}

void TForm1::BuildPages() {
  // The tab height follows the font: a font height of 16 gives tabs of 25, and the whole control
  // becomes 206 + 25 + 5 = 236 pixels high.
  const int tabHeight = fontMetrics().height() + 9;
  tabBar_->SetTabHeight(tabHeight);
  for (const texts::Page& page : texts::Pages()) {
    // The count of panels so far is the page's index, which keeps panels_ and the tabs in step.
    // Only the Style page gets its real panel here; the others hold a plain TEffectPanel until
    // SetPagePanel replaces it.
    const int index = static_cast<int>(panels_.size());
    TEffectPanel* panel = index == texts::StylePage ? (stylePanel_ = new TStylePanel(*this)) : new TEffectPanel(*this, index);
    panels_.push_back(panel);
    PageControl1->addTab(panel, AppIcon(kTabIcons[index]), Q(page.caption));
  }
  // The height of the tabs plus the pages, made 5 pixels taller than the tabs need.
  PageControl1->setFixedHeight(kPageContentHeight + tabHeight + 5);
  // Connected only after the tabs are in: adding the first one makes it current and emits
  // currentChanged, and PageControl1Change would then use an engine that does not exist yet.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
}

void TForm1::SetPagePanel(int page, TEffectPanel* panel) {
  TEffectPanel* old = panels_.at(page);
  const bool current = PageControl1->currentIndex() == page;
  // Removing or inserting a tab can change the current page for a moment. With the signals on,
  // PageControl1Change would take that for the user leaving the page, and during creation it would
  // run without an engine.
  PageControl1->blockSignals(true);
  PageControl1->removeTab(page);
  PageControl1->insertTab(page, panel, AppIcon(kTabIcons[page]), Q(texts::Pages()[page].caption));
  if (current) PageControl1->setCurrentIndex(page);
  PageControl1->blockSignals(false);
  panels_[page] = panel;
  if (old == stylePanel_) {
    stylePanel_ = qobject_cast<TStylePanel*>(panel);
    ConnectStylePage();
  }
  // Deletion waits for the event loop, so a signal or event the old panel is still handling can
  // finish first.
  old->deleteLater();
  // The hints are attached to controls that exist at the time of the call, so those of the new
  // panel need another pass. The expert mode and the engine's values are brought over for the same
  // reason.
  ApplyControlHints();
  panel->ExpertModeChanged(ExpertMode());
  if (engine_) panel->RefreshFromEngine(false);
  ArrangeListColumns();
}

void TForm1::ConnectStylePage() {
  if (!stylePanel_) return;
  StyleWindow window;
  // The callbacks look up styleCommands_ when they are called, not when they are stored. The
  // window handed over here replaces the one set before, and SetPagePanel calls this again for a
  // new Style page.
  window.runGenerator = [this](QObject* sender) { styleCommands_->StyleRandomSpeedButtonClick(sender); };
  window.openDocument = [this](const std::string& path, bool keep) { return styleCommands_->OpenStyleDocument(path, keep); };
  window.chooseTarget = [this](const std::string& name, const std::string& folder) {
    return styleCommands_->ChooseTarget(name, folder);
  };
  window.programFolder = S(options_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options_.programFolder);
  stylePanel_->SetWindow(std::move(window));
}

void TForm1::ApplyControlHints() {
  // Controls are matched by object name at any depth, so one row can reach several of them, and a
  // control without a matching name gets no hint. The status tip arrives later as an event in
  // TForm1::event.
  for (const texts::ControlHint& row : texts::ControlHints())
    for (QWidget* control : findChildren<QWidget*>(Q(row.control))) {
      control->setToolTip(Q(row.hint));
      control->setStatusTip(Q(row.hint));
    }
}

void TForm1::ApplyMenuHints() {
  auto apply = [](QMenu* menu, std::span<const texts::MenuEntry> entries) {
    const QList<QAction*> actions = menu->actions();
    // Pairs by position, relying on BuildMenus having added one action for each row; the second
    // bound covers a menu that has more actions than the table has rows.
    for (int i = 0; i < actions.size() && i < static_cast<int>(entries.size()); ++i) actions[i]->setStatusTip(Q(entries[i].hint));
  };
  for (const texts::Menu& table : texts::MainMenus()) apply(Menu(table.name), table.entries);
  apply(Menu("InternetMenu"), texts::InternetMenu());
  // The Internet entry's own hint sits on the submenu's action.
  Menu("InternetMenu")->menuAction()->setStatusTip(Q(texts::FindMenuEntry("InternetMenu")->hint));
}

// Gives null for an unknown name. Callers here use the result without a check, so a name passed in
// must match the tables letter for letter.
QAction* TForm1::Action(std::string_view name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* TForm1::Menu(std::string_view name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

// Uses find rather than the subscript used elsewhere, since a subscript on a map adds a null entry
// for an unknown name and is not available in a const method.
QToolButton* TForm1::ToolButton(std::string_view name) const {
  auto it = toolButtons_.find(name);
  return it == toolButtons_.end() ? nullptr : it->second;
}

std::unique_ptr<TVuzuDO> TForm1::FreshEngine() {
  // The new engine takes the size of the current picture. The old one stays in place until
  // ReplaceEngine, so its values can still be copied below.
  auto engine = std::make_unique<TVuzuDO>(gdi::Rect{0, 0, picture_.Width(), picture_.Height()});
  if (engine_) {
    // What lives across documents: the display quality and what the last render saw.
    engine->SmoothFont = engine_->SmoothFont;
    engine->BevelPageActive = engine_->BevelPageActive;
    engine->LastBevelOn = engine_->LastBevelOn;
    engine->LastSegmentFillBackground = engine_->LastSegmentFillBackground;
  } else {
    engine->SmoothFont = 1;
  }
  engine->Panels = this;
  return engine;
}

// The old effect's temporary files (textures and shapes taken from a document) go with it;
// the styles and the editing on the picture work on the new one.
void TForm1::ReplaceEngine(std::unique_ptr<TVuzuDO> engine) {
  // The character deformation window was opened on the engine that is about to go, so it is closed
  // first.
  if (TCharDeformForm* open = TCharDeformForm::Current()) open->close();
  // The old engine is held until the end of the method because the session and the interaction
  // still refer to it; it is destroyed only after both have moved to the new one and its temporary
  // files are removed.
  std::unique_ptr<TVuzuDO> old = std::move(engine_);
  engine_ = std::move(engine);
  if (!session_) {
    session_ = std::make_unique<styles::StyleSession>(*engine_, styles::LibraryContent(), this);
  } else {
    session_->SetEngine(*engine_);
  }
  // The view keeps a plain pointer to the interaction. It is cleared before the assignment below
  // destroys the old object, so the view is not left pointing at it.
  Image1->SetInteraction(nullptr);
  interaction_ = std::make_unique<CanvasInteraction>(*engine_, picture_, *this);
  Image1->SetInteraction(interaction_.get());
  if (old) RemoveTemporaryFiles(*old);
}

// Does nothing when the size stays the same. The view is not laid out here, so the caller follows
// with LayoutImage, as ImageResizerMouseUp does.
void TForm1::ResizePicture(int width, int height) {
  if (width == picture_.Width() && height == picture_.Height()) return;
  picture_.Resize(width, height);
  PictureResized();
}

// Must follow every change of the picture's size: the canvas was made for the picture as it was,
// and the engine draws into ImageRect. It does not render, so the effect still has to be drawn
// afterwards.
void TForm1::PictureResized() {
  canvas_ = std::make_unique<gdi::Canvas>(picture_);
  engine_->ImageRect = {0, 0, picture_.Width(), picture_.Height()};
  RepaintImage();
}

// The other direction from ResizePicture: here the engine already knows the size, for instance
// from a document, and the picture follows it.
void TForm1::ImageResized() {
  picture_.Resize(engine_->ImageWidth(), engine_->ImageHeight());
  PictureResized();
  LayoutImage(true);
}

std::optional<std::string> TForm1::InputBox(const std::string& caption, const std::string& prompt,
                                            const std::string& defaultText) {
  // The program's texts are in code page 1252 and Qt's are not, so they are converted on the way
  // in and back. Cancel gives no value, while an entry that cannot be converted back gives the
  // default text.
  bool ok = false;
  const QString text = QInputDialog::getText(this, Q(Cp1252ToUtf8(caption)), Q(Cp1252ToUtf8(prompt)), QLineEdit::Normal,
                                             Q(Cp1252ToUtf8(defaultText)), &ok);
  if (!ok) return std::nullopt;
  return TryUtf8ToCp1252(S(text)).value_or(defaultText);
}

// ------------------------------------------------------------------ closing

void TForm1::closeEvent(QCloseEvent* event) {
  // An unchanged document closes without a question. Cancel alone keeps the window open; No falls
  // through to the accept at the end and drops the changes.
  if (engine_->Modified) {
    MessageResult answer = ShowMessage(texts::Format(texts::kSaveChanges, {documentName_}), std::string(texts::kProgramTitle),
                                       MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageResult::Cancel) {
      event->ignore();
      return;
    }
    if (answer == MessageResult::Yes) {
      // A failed save (its error shown) does not keep the window open.
      SaveMenuClick(false);
    }
  }
  event->accept();
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  // Set before any work, so a second call returns at once and nothing is stored or removed twice.
  destroyed_ = true;
  qApp->removeEventFilter(this);
  setAcceptDrops(false);
  DelayedCalcTimer->stop();
  try {
    // The position and size read below are those of the window's current state. The flag tells
    // WriteGeometry whether they are the normal ones, which they are not while the window is
    // maximized, minimized, full screen or used as a saver.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    WindowGeometry g;
    g.left = pos().x();
    g.top = pos().y();
    g.width = width();
    g.height = height();
    g.maximized = windowState() & Qt::WindowMaximized;
    store_.BeginUpdate();
    settings_.WriteGeometry(g, normal && !saverMode_);
    ExitSettings exit;
    exit.shortHelp = shortHelp_;
    exit.tipOfDay = tipOfDay_;
    for (int i = 0; i < QColorDialog::customCount(); ++i) exit.customColors.push_back(FromQColor(QColorDialog::customColor(i)));
    exit.image = {picture_.Width(), picture_.Height()};
    exit.smooth = SmoothLevel();
    exit.profi = ExpertMode();
    settings_.WriteExit(exit);
    for (TEffectPanel* panel : panels_) panel->WindowClosing(store_);
    store_.EndUpdate();
  } catch (const std::exception&) {
    // The settings file cannot be written: the last good one stays.
  }
  // The engine names the files to remove, so this has to come before the reset; it also happens
  // when writing the settings failed.
  if (engine_) RemoveTemporaryFiles(*engine_);
  engine_.reset();
  const QString folder = options_.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options_.programFolder;
  // Kept after all the writing above, since settings stored after a reset would bring back what it
  // had cleared.
  settings_.ResetIfAsked(S(folder + "/lwhirl.ini"));
}

// ------------------------------------------------------------------ the host interface

MessageResult TForm1::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                  MessageButtons buttons) {
  // A handler in the options answers in place of the box, so no window appears and nothing waits
  // for the user.
  if (options_.ask) return options_.ask(text, caption, icon, buttons);
  QMessageBox box(this);
  box.setWindowTitle(Q(caption.empty() ? std::string(texts::kProgramTitle) : caption));
  box.setText(MessageLines(text));
  switch (icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::None: break;
  }
  switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MessageButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
  }
  // The arrow over the box, whatever the window shows (the slide show hides the cursor).
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const int answer = box.exec();
  QGuiApplication::restoreOverrideCursor();
  // Results without a case of their own, the Cancel button's among them, become Cancel, which
  // closeEvent takes as a wish to stay.
  switch (answer) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Retry: return MessageResult::Retry;
    default: return MessageResult::Cancel;
  }
}

std::string TForm1::WindowCaption(std::intptr_t) { return S(windowTitle()); }

void TForm1::SetActiveWindowCaption(const std::string& caption) {
  // No window of the program is active while another program has the focus; the main window then
  // takes the caption.
  QWidget* active = QApplication::activeWindow();
  (active ? active : this)->setWindowTitle(Q(caption));
}

void TForm1::SetStatusText(const std::string& text) { StatusBar->SetSimpleText(MessageLines(text)); }
void TForm1::SetStatusText(const QString& text) { StatusBar->SetSimpleText(text); }
void TForm1::SetStatusPanel(int panel, const QString& text) { StatusBar->SetPanel(panel, text); }
void TForm1::SetStatusPanel(int panel, const std::string& text) { StatusBar->SetPanel(panel, Q(text)); }
std::string TForm1::StatusPanel(int panel) const { return S(StatusBar->Panel(panel)); }

// Handles whatever is waiting, clicks and timers included, so other commands of this window can
// run before it returns. A caller must not count on the engine or the picture being unchanged
// afterwards.
void TForm1::ProcessMessages() { QCoreApplication::processEvents(); }

// Undoing a step of the profile shows the profile editor again.
void TForm1::BevelProfileChanged() {
  if (auto* bevel = qobject_cast<TBevelPanel*>(panels_.at(texts::BevelPage)); bevel && bevel->EditorShown())
    bevel->DrawBevelProfile(false);
}

KeyState TForm1::Keys() {
  // Asks for the keys held down at this moment instead of those of the last event, which matters
  // at the end of a drag. The third field is not looked up and stays false.
  Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), false};
}

// The toolbar button holds the expert mode; the menu entry is only kept equal to it by
// ProfiSpeedButtonClick.
bool TForm1::ExpertMode() const { return toolButtons_.at("ProfiSpeedButton")->isChecked(); }

int TForm1::SmoothLevel() const {
  if (toolButtons_.at("SmoothDraftSpeedButton")->isChecked()) return 0;
  if (toolButtons_.at("SmoothNormalSpeedButton")->isChecked()) return 1;
  return 2;
}

bool TForm1::DraftQuality() const { return toolButtons_.at("SmoothDraftSpeedButton")->isChecked(); }

int TForm1::ActivePage() const { return PageControl1->currentIndex(); }

void TForm1::Guard(const std::function<void()>& command) {
  // Wraps the commands that can throw. An Abort ends the command without a word, any other
  // standard exception is shown, and the caller goes on in both cases. What the command had
  // changed by then stays changed.
  try {
    command();
  } catch (const Abort&) {
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void TForm1::ShowError(const std::string& text) {
  ShowMessage(text, std::string(texts::kProgramTitle), MessageIcon::Error, MessageButtons::Ok);
}

// A display failure: the first of a run is counted in the settings; the first five are shown
// with the update address and the update information after them, later ones pass quietly.
void TForm1::ReportDisplayError(const std::string& message) {
  if (++displayErrors_ == 1) store_.WriteInteger("Options", "Error", store_.ReadInteger("Options", "Error", 0) + 1);
  if (displayErrors_ > 5) return;
  ShowMessage(message + "\r\r" + texts::kDisplayErrorHint + "\r" + std::string(texts::kUpdatePage),
              S(QFileInfo(QCoreApplication::applicationFilePath()).fileName()), MessageIcon::Error, MessageButtons::Ok);
  Action("UpdatesMenu")->trigger();
}

// ------------------------------------------------------------------ rendering

void TForm1::RepaintImage() {
  // Announces the whole picture as changed but draws nothing into it. The commands object is
  // tested because it is created partway through FormCreate.
  Image1->PictureChanged({0, 0, picture_.Width(), picture_.Height()});
  if (styleCommands_) styleCommands_->PictureRepainted();
}

void TForm1::RenderIfActive(QWidget* sender) {
  // Only an effect page that is not in front holds the render back. A sender of another type, or a
  // null one, fails the cast and renders.
  if (auto* page = qobject_cast<TEffectPanel*>(sender); page && !page->IsActive()) return;
  RenderPage(-1);
}

void TForm1::RenderIfActive() { RenderPage(-1); }

// Every render ends with the guide overlay drawn again while it is shown.
void TForm1::RenderPage(int page) {
  // A page index renders only while that page is in front, and a skipped call does not mark the
  // document as modified either. -1 renders whatever the page.
  if (page >= 0 && page != ActivePage()) return;
  engine_->Modified = 1;
  const WaitCursor wait(!(styleCommands_ && styleCommands_->FullScreen()));
  engine_->Render(*canvas_, DraftQuality());
  RepaintImage();
  interaction_->DrawOverlay();
}

// For changes of the text's shape, where RenderPage draws the existing shape again. The panels are
// told before the calculation starts, and unlike RenderPage this method does not set Modified
// itself.
void TForm1::RecalcAndRender() {
  for (TEffectPanel* panel : panels_) panel->RecalcStarting();
  const WaitCursor wait(!(styleCommands_ && styleCommands_->FullScreen()));
  rendered_ = engine_->RecalcAndRender(*canvas_, DraftQuality());
  // When the engine reports that it has not rendered, the view and the overlay are left as they
  // are.
  if (!rendered_) return;
  RepaintImage();
  interaction_->DrawOverlay();
}

void TForm1::StartDelayedCalc(int intervalMs) {
  // Each call only renews the time of the last change while the timer keeps running, so a row of
  // quick changes ends in one render. A new interval is set only when it differs, because
  // setInterval restarts a running timer.
  delayedTick_ = CurrentHost().TickCount();
  if (DelayedCalcTimer->interval() != intervalMs) DelayedCalcTimer->setInterval(intervalMs);
  if (!DelayedCalcTimer->isActive()) DelayedCalcTimer->start();
}

void TForm1::DelayedCalcTimerTimer() {
  // Waits until the last change is more than half an interval old. At 100 ms with changes at 0 and
  // 80, the tick at 100 sees an age of 20 and waits; the tick at 200 sees 120 and renders.
  if (CurrentHost().TickCount() - delayedTick_ <= static_cast<std::uint32_t>(DelayedCalcTimer->interval() / 2)) return;
  // Stopped before the render, so it runs once, and a change made meanwhile can start the timer
  // again. The render goes to the page in front now, which may not be the one that asked.
  DelayedCalcTimer->stop();
  Guard([this] { panels_.at(ActivePage())->DelayedRender(); });
}

void TForm1::RefreshPanels(bool afterNew) {
  session_->Boxes.ShowEngine(*engine_);
  for (TEffectPanel* panel : panels_) panel->RefreshFromEngine(afterNew);
  toolButtons_["WmfWithColorSpeedButton"]->setVisible(engine_->WmfMode != 0);
}

// Saving, copying and printing take the picture without the guide overlay.
void TForm1::RemoveOverlayBeforeOutput() {
  if (engine_->GuidesShown) interaction_->HideGuides(true);
}

// ------------------------------------------------------------------ layout

// "FormBG": "-" the workspace grey, "%" and a colour number, ":" and a picture file, "\\"
// and two digits a texture of the resource library's list, tiled over the window. What cannot
// be loaded leaves the plain window colour.
void TForm1::ReadBackground() {
  const std::string value = store_.ReadString("Options", "FormBG", "-");
  background_ = {};
  backgroundColor_ = palette().color(QPalette::Dark);
  if (value.empty() || value == "-") return;
  // Set before the value is read, so it is what remains when a number or file below throws or the
  // first character is none of the known ones.
  backgroundColor_ = palette().color(QPalette::Window);
  const std::string rest = value.substr(1, 100);
  try {
    if (value[0] == '%') {
      std::size_t used = 0;
      // A "$" after the "%" marks a hexadecimal number: "%$FF" and "%255" give the same colour.
      const bool hex = rest.starts_with("$");
      const unsigned long color = std::stoul(hex ? rest.substr(1) : rest, &used, hex ? 16 : 10);
      backgroundColor_ = ToQColor(static_cast<gdi::ColorRef>(color));
    } else if (value[0] == ':') {
      background_ = ToImage(files::ReadPictureFile(rest));
    } else if (value[0] == '\\') {
      std::vector<std::string> textures = session_->Content.Textures;
      gdi::Bitmap texture;
      ShortString name;
      // Two digits are read as a number, so "\07" asks for entry 7. Text that is no number makes
      // stoi throw and ends in the handler below.
      if (styles::LoadListTexture(textures, texture, name, std::stoi(rest.substr(0, 2)))) background_ = ToImage(texture);
    }
  } catch (const std::exception&) {
    background_ = {};
  }
}

void TForm1::PaintBackground(QPainter& painter, const QRect& area) const {
  painter.fillRect(area, backgroundColor_);
  // Without a picture the colour is all there is; leaving here also keeps the tiling loops from
  // stepping by a width of 0.
  if (background_.isNull()) return;
  for (int y = 0; y < area.height(); y += background_.height())
    for (int x = 0; x < area.width(); x += background_.width()) painter.drawImage(x, y, background_);
}

void TForm1::FormResize() {
  // The full-screen show lays the window out itself.
  if (styleCommands_ && styleCommands_->FullScreen()) return;
  const int w = client_->width(), h = client_->height();
  ToolbarPanel->setGeometry(0, 0, w, kToolbarHeight);
  StatusBar->setGeometry(0, h - StatusBar->height(), w, StatusBar->height());
  // Two pixels wider than the window on each side and two lower than its place above the status
  // bar, which pushes the control's edges out of sight. With a client height of 600, pages of 236
  // and a status bar of 20 its top is at 346.
  PageControl1->setGeometry(-2, h - PageControl1->height() - StatusBar->height() + 2, w + 4, PageControl1->height());
  if (engine_) LayoutImage(true);
  ArrangeListColumns();
}

void TForm1::LayoutImage(bool reset) {
  const int clientW = client_->width();
  // Taken from where the page control stands now, so FormResize has to place it before calling
  // this.
  const int pageTop = PageControl1->y();
  // The box never grows beyond the picture, and a larger picture scrolls inside it. In a client
  // width of 800, a picture 1000 wide gets a box of 790.
  const int boxW = std::max(1, std::min(picture_.Width(), clientW - 10));
  const int boxH = std::max(1, std::min(picture_.Height(), pageTop - kToolbarHeight - 10));
  QRect box = ImageScrollBox->geometry();
  box.setSize(QSize(boxW, boxH));
  // A reset scrolls back to the corner and centres the box between toolbar and pages: with the
  // pages at 346 and a box 200 high, its top is 38 + (346 - 38 - 200) / 2 = 92. Without it the box
  // stays where it is, as after a drag of a resize handle.
  if (reset) {
    ImageScrollBox->horizontalScrollBar()->setValue(0);
    ImageScrollBox->verticalScrollBar()->setValue(0);
    box.moveTop(std::max(2, kToolbarHeight + (pageTop - kToolbarHeight - boxH) / 2));
    box.moveLeft(std::max(2, (clientW - boxW) / 2));
  }
  ImageScrollBox->setGeometry(box);
  Image1->resize(picture_.Width(), picture_.Height());
  const int L = box.left(), T = box.top(), W = box.width(), H = box.height();
  for (TImageResizer* handle : ImageResizer) handle->resize(5, 5);
  // Handles 1 to 8 run from the bottom middle over the bottom right corner and on round the box,
  // so odd numbers are edges and even ones corners. They lie just outside it: for a box at (100,
  // 50) of 400 by 200, handle 1 is at (300, 250) and handle 6 at (95, 45).
  const QPoint places[] = {{L + W / 2, T + H}, {L + W, T + H},     {L + W, T + H / 2}, {L + W, T - 5},
                           {L + W / 2, T - 5}, {L - 5, T - 5},     {L - 5, T + H / 2}, {L - 5, T + H}};
  for (int n = 0; n < 8; ++n) ImageResizer[n]->move(places[n]);
  if (engine_) {
    // The engine's rectangle and its two handles follow from the picture's size: 400 by 200 puts
    // the centre at (200, 100) and the rotate handle above it at (200, 25).
    engine_->ImageRect = {0, 0, picture_.Width(), picture_.Height()};
    engine_->CenterHandle = {picture_.Width() / 2, picture_.Height() / 2};
    engine_->RotateHandle = {picture_.Width() / 2, picture_.Height() / 8};
  }
}

void TForm1::ArrangeListColumns() {
  const int width = PageControl1->width();
  for (TEffectPanel* panel : panels_) panel->ArrangeColumns(width);
}

void TForm1::SetImageCursor(int mode) { Image1->SetCursorMode(mode); }
void TForm1::PictureChanged(gdi::Rect area) { Image1->PictureChanged(area); }
void TForm1::SetStatusSingleText(const std::string& text) { SetStatusText(text); }
void TForm1::EndSingleText() { StatusBar->SetSimple(false); }
bool TForm1::DeformPageActive() const { return ActivePage() == texts::DeformPage; }
bool TForm1::BevelPageActive() const { return ActivePage() == texts::BevelPage; }

// Leaving the Deform page returns to moving the lines and takes the overlay away; the Deform
// page shows the lines with their handles, the Text page the lines alone.
void TForm1::PageControl1Change(int index) {
  if (lastPage_ >= 0 && lastPage_ < static_cast<int>(panels_.size()) && lastPage_ != index) {
    panels_[lastPage_]->Leaving();
    if (lastPage_ == texts::DeformPage) {
      interaction_->EnterDrawMode(0);
      for (TEffectPanel* panel : panels_) panel->DrawModeChanged(0);
      Guard([this] { interaction_->HideGuides(true); });
    }
  }
  lastPage_ = index;
  // Qt reports -1 when no page is left; the lines below use the index on the panels.
  if (index < 0) return;
  // Engine and session learn of the page before its panel is told that it is shown, so anything it
  // triggers already works with the new page.
  engine_->BevelPageActive = index == texts::BevelPage;
  session_->ActivePage = static_cast<styles::Page>(index);
  StatusBar->SetPanel(1, PageControl1->tabText(index).trimmed());
  if (index == texts::DeformPage) interaction_->ShowGuides(false);
  if (index == texts::TextPage) interaction_->ShowGuides(true);
  panels_[index]->Shown();
  ArrangeListColumns();
}

// The Deform page's mode buttons pressed by the program, and what the picture does in the
// mode. The picture is drawn again in every mode but 2, so no handle of the old mode stays in
// it; a new mode on the Deform page brings its short help.
void TForm1::SelectDrawMode(int mode) {
  // Read before EnterDrawMode, after which the old mode could no longer be told from the new one.
  const bool changed = mode != interaction_->DrawMode();
  for (TEffectPanel* panel : panels_) panel->DrawModeChanged(mode);
  interaction_->EnterDrawMode(mode);
  if (mode == 2) return;
  RenderPage(-1);
  if (changed && DeformPageActive()) {
    QWidget* page = panels_[texts::DeformPage];
    auto* list = page->findChild<QWidget*>("GuideStyleListBox");
    ShowShortHelp(list ? list : page, kDrawModeHelp + mode, -100);
  }
}

void TForm1::OpenDeformMenu(GPoint at) {
  QMenu menu(this);
  menu.setObjectName("DeformPopupMenu");
  const DeformMenuState state = interaction_->DeformMenu();
  // Holds one action for each entry, separators and hidden ones included, so that an index here is
  // the entry number DeformMenuCommand expects.
  std::vector<QAction*> entries;
  for (int e = 0; e < DeformEntryCount; ++e) {
    const char* caption = texts::kDeformMenu[e];
    QAction* action = *caption ? menu.addAction(QString::fromLatin1(caption)) : menu.addSeparator();
    action->setVisible(state.visible[e]);
    action->setEnabled(state.enabled[e]);
    // An entry is checkable only while it is checked, so the others show no empty check box.
    action->setCheckable(state.checked[e]);
    action->setChecked(state.checked[e]);
    entries.push_back(action);
  }
  // Dismissing the menu gives null, which equals none of the entries, so no command runs.
  QAction* chosen = menu.exec(Image1->mapToGlobal(QPoint(at.x, at.y)));
  for (int e = 0; e < DeformEntryCount; ++e)
    if (entries[e] == chosen) Guard([this, e] { interaction_->DeformMenuCommand(e); });
}

void TForm1::FormClick() {
  Guard([this] { interaction_->FormClick(); });
}

void TForm1::FormMouseMove() { interaction_->FormMouseMove(); }

// A press beside the picture hides the guide lines. The keys count for the picture wherever
// the keyboard's focus is in the window, as the editing of points asks for Ctrl.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The filter is called for every event of the program, so the kinds it has no use for leave here
  // before any further test.
  switch (event->type()) {
    case QEvent::Shortcut:
      // Notes that Open was called by its shortcut, not its menu entry. Returning false lets the
      // action run as usual.
      if (watched == Action("OEffnenMenu")) openByShortcut_ = true;
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      break;
    default:
      return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events of dialogs and other windows of the program are left alone, and so are those that come
  // before the first interaction exists.
  if (!interaction_ || !widget || widget->window() != this) return false;
  if (interaction_->WaitingForBottomLine()) return WaitForBottomLine(widget, event);
  if (widget == ImageScrollBox->viewport() && event->type() == QEvent::MouseButtonPress) {
    Guard([this] { interaction_->ScrollBoxMouseDown(); });
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // A key goes to the focus widget first and then up its parents while no one takes it: the
  // picture hears of it once. The image view hands on its own keys.
  QWidget* first = QApplication::focusWidget();
  if (widget != (first ? first : this) || widget == Image1 || key->isAutoRepeat()) return false;
  const CanvasKey canvasKey = CanvasKeyOf(key->key());
  Guard([&] {
    if (event->type() == QEvent::KeyPress)
      interaction_->KeyDown(canvasKey);
    else
      interaction_->KeyUp(canvasKey);
  });
  return false;
}

// While the bottom line is awaited the window takes every key and press for the picture: a
// key or the right button copies the top line's shape, the left button on the picture draws
// the bottom line. A left press elsewhere is held back, so the wait goes on.
bool TForm1::WaitForBottomLine(QWidget* widget, QEvent* event) {
  // True stops the event here, false lets the widget have it. A held key is swallowed too, but its
  // repeats do not count as further answers.
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      event->accept();  // no shortcut: the key press comes through as one
      return true;
    case QEvent::KeyPress:
      if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
        Guard([&] { interaction_->KeyDown(CanvasKeyOf(static_cast<QKeyEvent*>(event)->key())); });
      return true;
    case QEvent::KeyRelease:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (widget == Image1) return false;
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Only the button is filled in; the rest of the input keeps its defaults, since the press
        // did not happen on the picture.
        MouseInput right;
        right.button = MouseButton::Right;
        Guard([&] { interaction_->MouseDown(right); });
      }
      return true;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
      return widget != Image1;
    default:
      return false;
  }
}

// The hints of the controls and menu entries go to the status bar's single-text mode; when
// the mouse leaves them the panels come back.
bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (tip.isEmpty())
      StatusBar->SetSimple(false);
    else
      StatusBar->SetSimpleText(tip);
    return true;
  }
  return QMainWindow::event(event);
}

// ------------------------------------------------------------------ the resize handles

void TForm1::ImageResizerMouseDown(int number, QPoint clientPos) {
  StatusBar->SetPanel(0, QString());
  StatusBar->SetPanel(1, Q(texts::Format(texts::kStatusImageSize, picture_.Width(), picture_.Height())));
  for (TImageResizer* handle : ImageResizer) handle->hide();
  // A handle number other than 0 marks the drag as running; ImageResizerMouseMove and
  // ImageResizerMouseUp do nothing without it. The box is remembered too, and each move is
  // measured from it rather than from the move before, so rounding does not add up.
  resize_.handle = number;
  resize_.box = ImageScrollBox->geometry();
  resize_.left = resize_.box.left();
  resize_.top = resize_.box.top();
  // The box less one pixel at the right and the bottom.
  resize_.right = resize_.box.right();
  resize_.bottom = resize_.box.bottom();
  resizeFrame_->setGeometry(resize_.box);
  resizeFrame_->show();
  ImageResizerMouseMove(clientPos);
}

void TForm1::ImageResizerMouseMove(QPoint clientPos) {
  // Positions outside the client area are ignored, so the frame keeps its last size until the
  // pointer comes back.
  if (!resize_.handle || !client_->rect().contains(clientPos)) return;
  const QRect& b = resize_.box;
  // X counts from the box's left edge, while Y stays in client coordinates and is used by the
  // edges alone; corners ignore it.
  const int X = clientPos.x() - b.left(), Y = clientPos.y();
  const int w = b.width(), h = b.height();
  switch (resize_.handle) {
    case 1: resize_.bottom = Y; break;
    case 5: resize_.top = Y; break;
    case 3: resize_.right = b.left() + X; break;
    case 7: resize_.left = b.left() + X; break;
    case 2:
      // A corner keeps the proportions by deriving the height from the width. For a box at (100,
      // 50) of 400 by 200, the pointer at x = 400 gives X = 300, and the bottom goes to 50 + 200 *
      // 300 / 400 = 200.
      resize_.right = b.left() + X;
      resize_.bottom = b.top() + static_cast<int>(MulDiv(h, X, w));
      break;
    case 4:
      resize_.right = b.left() + X;
      resize_.top = b.top() + (h - static_cast<int>(MulDiv(h, X, w)));
      break;
    case 6:
      resize_.left = b.left() + X;
      resize_.top = b.top() + static_cast<int>(MulDiv(h, X, w));
      break;
    case 8:
      resize_.left = b.left() + X;
      resize_.bottom = b.top() + h - static_cast<int>(MulDiv(h, X, w));
      break;
  }
  // QRect counts both corner points, so an untouched box from 100 to 499 is 400 wide again.
  // Normalizing swaps the edges when one has been dragged past the other, which keeps the size
  // positive.
  const QRect now = QRect(QPoint(resize_.left, resize_.top), QPoint(resize_.right, resize_.bottom)).normalized();
  resizeFrame_->setGeometry(now);
  StatusBar->SetPanel(1, Q(texts::Format(texts::kStatusImageSize, now.width(), now.height())));
}

void TForm1::ImageResizerMouseUp() {
  if (!resize_.handle) return;
  const int handle = resize_.handle;
  // Cleared at once, so a move that still arrives finds no drag.
  resize_.handle = 0;
  resizeFrame_->hide();
  const QRect now = QRect(QPoint(resize_.left, resize_.top), QPoint(resize_.right, resize_.bottom)).normalized();
  const int oldW = picture_.Width(), oldH = picture_.Height();
  // Moves the box to the new corner; LayoutImage(false) below leaves it there.
  ImageScrollBox->move(now.topLeft());
  Guard([&] {
    const KeyState keys = Keys();
    if (!keys.shift && !keys.control) {
      // A corner scales the effect's lengths with the picture, an edge only the lines.
      const bool corner = handle % 2 == 0;
      engine_->RescaleGuides(oldW, oldH, now.width(), now.height(), false, false, corner);
    } else if (now.left() != resize_.box.left() || now.top() != resize_.box.top()) {
      // With Shift or Ctrl the guide points keep their place in the window. The picture's origin
      // is its top left corner, so only a move of that corner matters: a left edge going from 100
      // to 80 adds 20 to each x, and a point at 50 becomes 70, still at 150 in the window.
      const GPoint by{resize_.box.left() - now.left(), resize_.box.top() - now.top()};
      for (auto& guide : engine_->GuidePoints)
        for (GPoint& p : guide) p = {p.x + by.x, p.y + by.y};
    }
    ResizePicture(now.width(), now.height());
  });
  // Outside the guard, so the view is laid out and the handles come back even when the resizing
  // failed.
  LayoutImage(false);
  for (TImageResizer* h : ImageResizer) h->show();
  Guard([this] { RecalcAndRender(); });
}

// ------------------------------------------------------------------ toolbar

void TForm1::ProfiSpeedButtonClick(QObject* sender) {
  QToolButton* button = toolButtons_["ProfiSpeedButton"];
  // The sender decides which way the state goes: the menu entry's is copied to the button, and
  // with any other sender the button's goes to the menu. The window as sender stands for the call
  // during creation, which skips the refresh below.
  if (sender == Action("ProfiMenu")) button->setChecked(Action("ProfiMenu")->isChecked());
  const bool on = button->isChecked();
  Action("ProfiMenu")->setChecked(on);
  for (TEffectPanel* panel : panels_) panel->ExpertModeChanged(on);
  if (engine_ && stylePanel_) stylePanel_->StyleStandardSpeedButtonClick();
  if (sender != this && on && engine_) RefreshPanels(false);
  ArrangeListColumns();
}

void TForm1::SmoothSpeedButtonClick() {
  Guard([&] { SmoothCommand(); });
}

void TForm1::SmoothCommand() {
  // Draft and Normal both clear the flag; what separates them is DraftQuality, which the render
  // reads from the buttons.
  engine_->SmoothFont = toolButtons_["SmoothFontSpeedButton"]->isChecked() ? 1 : 0;
  RenderPage(-1);
}

void TForm1::WmfWithColorSpeedButtonClick(QObject* sender) {
  Guard([&] { WmfCommand(sender); });
}

void TForm1::WmfCommand(QObject* sender) {
  // 1 with the button down and 2 with it up; 0, which hides the button, is not set here.
  engine_->WmfMode = toolButtons_["WmfWithColorSpeedButton"]->isChecked() ? 1 : 2;
  // When the Open command is the sender only the mode is set, without discarding the caches or
  // rendering.
  if (sender == Action("OEffnenMenu")) return;
  engine_->DiscardCaches();
  RenderPage(-1);
}

// ------------------------------------------------------------------ the tools

void TForm1::ImageSizeMenuClick() {
  Guard([this] {
    ImageSizeWindow window;
    // The dialog works on picture_ directly, so a new size has to be followed by a new canvas and
    // engine rectangle before the view is laid out.
    window.layoutImage = [this] {
      PictureResized();
      LayoutImage(true);
    };
    window.recalcAndRender = [this] { RecalcAndRender(); };
    window.renderIfActive = [this] { RenderPage(-1); };
    TImageSizeForm dialog(*engine_, picture_, &store_, window, this);
    dialog.exec();
  });
}

// A texture is edited only when there is one; the whole picture without the guide overlay.
void TForm1::AlterFullImageSpeedButtonClick(int mode) {
  Guard([this, mode] {
    if (mode == AlterWholeImage) {
      RemoveOverlayBeforeOutput();
    } else if (engine_->TextSurface.Kind != 0 && engine_->BGSurface.Kind != 0) {
      ShowMessage(texts::kSelectTextureFirst, std::string(texts::kProgramTitle), MessageIcon::Information,
                  MessageButtons::Ok);
      return;
    }
    TAlterBmpForm dialog(mode, *engine_, picture_, [this] { RenderPage(-1); },
                         [this] {
                           PictureResized();
                           LayoutImage(true);
                         },
                         this);
    dialog.exec();
  });
}

// Surface 0 is the background; any other number means the text.
void TForm1::AlterTexture(int surface) {
  AlterFullImageSpeedButtonClick(surface == 0 ? AlterBackgroundTexture : AlterTextTexture);
}

// The page preview shows the picture as it will be printed: without the guide overlay.
void TForm1::PrintMenuClick() {
  Guard([this] {
    // A page height of 0 or less stands for having no printer, and the dialog is not opened.
    if (DefaultPrinterPageHeight() <= 0) {
      ShowMessage(texts::kPrinterNotFound, std::string(texts::kProgramTitle), MessageIcon::Information, MessageButtons::Ok);
      return;
    }
    RemoveOverlayBeforeOutput();
    TPrintForm dialog(*engine_, picture_, [this] { RemoveOverlayBeforeOutput(); }, &store_, nullptr, this);
    dialog.exec();
  });
}

// The character deformation stays open beside the window, once.
void TForm1::CharDeformMenuClick() {
  Guard([this] { TCharDeformForm::ShowOnce(*engine_, [this] { RecalcAndRender(); }, this); });
}

// ------------------------------------------------------------------ help

THelpForm* TForm1::HelpWindow() {
  // Made at first use and kept for the next; as a child of this window it is destroyed with it.
  if (!help_) help_ = new THelpForm(false, this);
  return help_;
}

THelpForm* TForm1::AssistantWindow() {
  if (!assistant_) assistant_ = new THelpForm(true, this);
  return assistant_;
}

void TForm1::IndexMenuClick() { HelpWindow()->ShowContents(); }

void TForm1::ShowHelpTopic(int context) { HelpWindow()->ShowTopic(context); }

// The assistant stays beside the main window, at its right when there is room.
void TForm1::AssitentMenuClick() {
  THelpForm* window = AssistantWindow();
  QRect frame = frameGeometry();
  QScreen* screen = this->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect();
  QPoint at(frame.right() + 8, frame.top());
  // If the window would pass the screen's right edge, it is moved back to end there: with the
  // room's right at 1919 and a width of 500 it goes to 1419, over the main window if need be, but
  // not left of the room.
  if (screen && at.x() + window->width() > room.right()) at.setX(std::max(room.left(), room.right() - window->width()));
  window->move(at);
  window->ShowTopic(kAssistantContext);
}

void TForm1::KurzhilfeMenuClick() {
  // The member holds the state and the menu entry is set to match it. It is written to the
  // settings at once, and again with the rest at exit.
  shortHelp_ = !shortHelp_;
  Action("KurzhilfeMenu")->setChecked(shortHelp_);
  settings_.WriteShortHelp(shortHelp_);
}

void TForm1::TipdesTagesMenuClick() {
  tipOfDay_ = !tipOfDay_;
  Action("TipdesTagesMenu")->setChecked(tipOfDay_);
  // Each switch, on or off, shows the next of the contexts 1 to 10: 9 is followed by 10, and 10 by
  // 1.
  tipCounter_ = tipCounter_ % 10 + 1;
  popup_->ShowTopic(tipCounter_, mapToGlobal(QPoint(0, 0)) + QPoint(width() / 2, height() / 3));
}

// The short help is shown while "Shorthelp" is on.
void TForm1::ShowShortHelp(QWidget* control, int context, int offset) {
  if (context <= 0 || !shortHelp_ || !control) return;
  // The popup starts 170 pixels right of the control's corner and 150 + offset above it, so the
  // offset of -100 from SelectDrawMode brings it down to 50 above.
  popup_->ShowTopic(context, control->mapToGlobal(QPoint(0, 0)) + QPoint(170, -(150 + offset)));
}


void TForm1::StartupMessage() {
  if (saverMode_) {
    // The slide show of the random effects starts when it exists.
    if (Action("VollbilddemoMenu")->isEnabled()) Action("VollbilddemoMenu")->trigger();
    return;
  }
  const QPoint corner = mapToGlobal(QPoint(0, 0));
  // The middle of the page control's width and a fifteenth of its height down. The point is kept
  // in a member, in screen coordinates of this moment, and does not follow the window.
  helpPopupPoint_ = corner + PageControl1->mapTo(this, QPoint(PageControl1->width() / 2, PageControl1->height() / 15));
  if (tipOfDay_) popup_->ShowTopic(1 + TickRandom(kTipCount), helpPopupPoint_);
}

void TForm1::InfoMenuClick() {
  QMessageBox box(this);
  box.setWindowTitle(Q(texts::kAboutCaption));
  box.setIconPixmap(AppPixmap("MAINICON_64"));
  box.setText(MessageLines(texts::kAboutText));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

void TForm1::OpenWebPage(const QString& address) {
  // A handler in the options takes the place of the desktop's browser, and a false from either one
  // brings the message.
  const bool opened = options_.openUrl ? options_.openUrl(address) : QDesktopServices::openUrl(QUrl(address));
  if (!opened) ShowMessage(std::string(texts::kBrowserNotFound), std::string(texts::kProgramTitle), MessageIcon::Error, MessageButtons::Ok);
}

std::optional<TColor> TForm1::ChooseColor(TColor initial) {
  // One dialog serves every choice, so the start colour must be set each time or it would open
  // with the one left from before. Cancel gives no value, which callers must tell from a colour.
  ColorDialog->setCurrentColor(ToQColor(initial));
  if (ColorDialog->exec() != QDialog::Accepted) return std::nullopt;
  return FromQColor(ColorDialog->selectedColor());
}

// ------------------------------------------------------------------ dropped files

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Anything with addresses is accepted here, web ones included; dropEvent looks for a local file
  // among them.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  raise();
  activateWindow();
  std::string path;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) {
      // Only the first local file is opened; others dropped with it are ignored.
      path = S(url.toLocalFile());
      break;
    }
  event->acceptProposedAction();
  // A drop without a file opens the current document again, when it has been saved.
  if (path.empty() && documentName_ != texts::kUnnamed) path = documentName_;
  if (path.empty()) return;
  // Opening waits for the event loop, so the drop is finished first and the program the file came
  // from is not held up by a question or a long render. The path is copied into the call because
  // this method has returned by then.
  QTimer::singleShot(0, this, [this, path] { OpenDocumentFile(path); });
}

}  // namespace lwhirl
