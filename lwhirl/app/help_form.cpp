/*
 * Loads the embedded help text and shows its topics in a window or a small popup. Context numbers
 * tie the parts together: list items carry one, links decode to one, and Display turns one into
 * HTML and records it as current. The compact layout has no tabs or lists, so code shared by both
 * layouts tests those pointers first.
 */
#include "app/help_form.h"

#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/error.h"

// The help pages are a resource of the window library; static libraries must register it.
static void InitHelpResource() { Q_INIT_RESOURCE(help); }

namespace lwhirl {

// The static local is built on the first call and lives until exit, so topic pointers taken from
// it stay valid. If the resource can't be opened or parsed, an empty HelpFile is kept for later
// calls too, and lookups find nothing.
const HelpFile& ProgramHelp() {
  static const HelpFile help = [] {
    InitHelpResource();
    QFile file(":/help/lwhirl_help.txt");
    if (!file.open(QIODevice::ReadOnly)) return HelpFile();
    const QByteArray text = file.readAll();
    try {
      return HelpFile::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    } catch (const Error&) {
      return HelpFile();
    }
  }();
  return help;
}

// The title is plain text and must be escaped, while the body goes in as the HTML it already is.
QString TopicHtml(const HelpTopic& topic) {
  QString html = "<html><body style=\"margin: 8px;\">";
  if (!topic.popup) html += "<h2>" + Q(topic.title).toHtmlEscaped() + "</h2>";
  html += Q(topic.body);
  return html + "</body></html>";
}

THelpForm::THelpForm(bool compact, QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowIcon(AppIcon("MAINICON"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("TopicBrowser");
  // The browser must not follow links itself. A click only emits anchorClicked, whose handler
  // turns "topic:12" into Display(12); other links give 0 and do nothing.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    int context = HelpLinkContext(url.toString().toStdString());
    if (context > 0) Display(context);
  });
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(compact ? 0 : 6, compact ? 0 : 6, compact ? 0 : 6, compact ? 0 : 6);
  if (compact) {
    setObjectName(Q(texts::kAssistantWindow));
    setWindowTitle(Q(texts::kHelpCaption));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    layout->addWidget(browser_);
    resize(360, 520);
    return;
  }
  setObjectName("HelpForm");
  setWindowTitle(Q(texts::kHelpCaption));
  auto* splitter = new QSplitter(this);
  tabs_ = new QTabWidget(splitter);
  contents_ = new QListWidget(tabs_);
  contents_->setObjectName("HelpContentsList");
  for (const HelpTopic& topic : ProgramHelp().Topics()) {
    // Popup topics stay out of the contents, though their keywords still reach the index.
    if (topic.popup) continue;
    auto* item = new QListWidgetItem(Q(topic.title), contents_);
    item->setData(Qt::UserRole, topic.context);
  }
  auto* indexPage = new QWidget(tabs_);
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(4, 4, 4, 4);
  indexEdit_ = new QLineEdit(indexPage);
  indexEdit_->setObjectName("HelpIndexEdit");
  index_ = new QListWidget(indexPage);
  index_->setObjectName("HelpIndexList");
  indexLayout->addWidget(indexEdit_);
  indexLayout->addWidget(index_);
  tabs_->addTab(contents_, Q(texts::kHelpContents));
  tabs_->addTab(indexPage, Q(texts::kHelpIndex));
  splitter->addWidget(tabs_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({250, 590});
  contents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  contents_->setWordWrap(true);
  layout->addWidget(splitter);
  FillIndex({});
  auto show = [this](QListWidgetItem* item) {
    if (item) Display(item->data(Qt::UserRole).toInt());
  };
  connect(contents_, &QListWidget::itemActivated, this, show);
  connect(contents_, &QListWidget::itemClicked, this, show);
  connect(index_, &QListWidget::itemActivated, this, show);
  connect(index_, &QListWidget::itemClicked, this, show);
  connect(indexEdit_, &QLineEdit::textChanged, this, &THelpForm::FillIndex);
  // Enter opens the first match. With no match item(0) is null, which show ignores.
  connect(indexEdit_, &QLineEdit::returnPressed, this, [this, show] { show(index_->item(0)); });
  resize(860, 600);
}

void THelpForm::FillIndex(const QString& filter) {
  index_->clear();
  for (const HelpIndexEntry& entry : ProgramHelp().Index()) {
    QString keyword = Q(entry.keyword);
    // Only the start of the keyword counts, ignoring case: "pr" keeps "Print" but not "Reprint".
    if (!filter.isEmpty() && !keyword.startsWith(filter, Qt::CaseInsensitive)) continue;
    auto* item = new QListWidgetItem(keyword, index_);
    item->setData(Qt::UserRole, entry.context);
  }
}

void THelpForm::Display(int context) {
  current_ = context;
  const HelpTopic* topic = ProgramHelp().Find(context);
  browser_->setHtml(topic ? TopicHtml(*topic) : "<p>" + Q(texts::kHelpMissing) + "</p>");
  // Keeps the contents selection in step when the topic came from a link or the index.
  // setCurrentRow emits neither itemClicked nor itemActivated, so Display isn't entered again. A
  // popup topic has no row and leaves the selection alone.
  if (contents_)
    for (int row = 0; row < contents_->count(); ++row)
      if (contents_->item(row)->data(Qt::UserRole).toInt() == context) contents_->setCurrentRow(row);
}

void THelpForm::ShowTopic(int context) {
  Display(context);
  // The first time it opens over the middle of the window that asked for it.
  if (tabs_ && !isVisible() && !placed_ && parentWidget()) {
    // Set once, so later openings don't move the window back to the middle.
    placed_ = true;
    QWidget* owner = parentWidget()->window();
    move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
  activateWindow();
}

void THelpForm::ShowContents() {
  if (tabs_) tabs_->setCurrentIndex(0);
  // With no contents list, or an empty one, this is 0, which no parsed topic can have, so the
  // missing-topic text appears.
  int first = contents_ && contents_->count() ? contents_->item(0)->data(Qt::UserRole).toInt() : 0;
  ShowTopic(first);
}

TShortHelpPopup::TShortHelpPopup(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("ShortHelpPopup");
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
  setPalette(palette);
  label_ = new QLabel(this);
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::RichText);
  label_->setMaximumWidth(340);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->addWidget(label_);
}

bool TShortHelpPopup::ShowTopic(int context, QPoint screenPoint) {
  const HelpTopic* topic = context > 0 ? ProgramHelp().Find(context) : nullptr;
  if (!topic) return false;
  context_ = context;
  QString html = topic->title.empty() ? QString() : "<p style=\"margin:0\"><b>" + Q(topic->title).toHtmlEscaped() + "</b></p>";
  QString body = Q(topic->body);
  body.replace("<p>", "<p style=\"margin-top:6px; margin-bottom:0\">");
  label_->setText(html + body);
  // The size must be settled first, because the clamping below uses width() and height().
  adjustSize();
  // Kept on the screen that holds the point.
  QPoint at = screenPoint;
  if (QScreen* screen = QGuiApplication::screenAt(screenPoint)) {
    QRect room = screen->availableGeometry();
    // On a screen spanning 0 to 1919, a popup 300 wide asked for at 1800 moves to 1619. The inner
    // max covers a popup wider than the screen: clamp needs an upper bound no smaller than the
    // lower one, and the left edge then wins.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  }
  move(at);
  show();
  raise();
  // Filtering the whole application lets a press in any of its windows close the popup. Installing
  // the filter again while it is in place doesn't add a second one.
  qApp->installEventFilter(this);
  return true;
}

// The event that closes the popup still reaches its target.
bool TShortHelpPopup::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      hide();
      break;
    default:
      break;
  }
  return false;
}

void TShortHelpPopup::hideEvent(QHideEvent* event) {
  // Runs however the popup gets hidden, so the filter doesn't outlast its time on screen.
  qApp->removeEventFilter(this);
  QFrame::hideEvent(event);
}

}  // namespace lwhirl
