/*
 * Lets the user browse local folders and pick a file name, and supplies the message box used as a
 * ready-made prompter. Changes of folder go through SetFolder, which stores the canonical folder
 * and rebuilds the drive selection, the folder list and the file list from it, so the three agree.
 * Picking a file only copies its name into the name box; ChosenPath joins that name to the stored
 * folder when asked and does not test that the file exists. The constructor leaves the folder
 * empty, so SetFolder must run before a path is asked for.
 */
#include "file_lists.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace glimmerwiz {

namespace {

// Folder rows keep their full path under this role, because their visible text is only an indented
// last name.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

Prompter MessageBoxPrompter(QWidget* parent) {
  return [parent](const QString& text, const QString& title, MessageIcon icon, bool yesNo) {
    QString shown = text;
    // The pair is replaced first; the other way round, one CR LF would turn into two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(shown);
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    // The array is indexed by MessageIcon, so its order has to follow that enum.
    box.setIcon(icons[static_cast<int>(icon)]);
    box.setStandardButtons(yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    return box.exec() == QMessageBox::Yes;
  };
}

TFileLists::TFileLists(const QString& pattern, Prompter prompter, QWidget* parent)
    : QWidget(parent),
      Drive1(new QComboBox(this)),
      Dir1(new QListWidget(this)),
      File1(new QListWidget(this)),
      Text1(new QLineEdit(this)),
      pattern_(pattern),
      prompter_(std::move(prompter)) {
  Drive1->setObjectName(QStringLiteral("Drive1"));
  Dir1->setObjectName(QStringLiteral("Dir1"));
  File1->setObjectName(QStringLiteral("File1"));
  Text1->setObjectName(QStringLiteral("Text1"));
  auto* left = new QVBoxLayout;
  left->addWidget(Text1);
  left->addWidget(File1);
  auto* right = new QVBoxLayout;
  right->addWidget(Dir1);
  right->addWidget(Drive1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(left);
  layout->addLayout(right);
  File1->setVisible(!pattern_.isEmpty());
  Text1->setVisible(!pattern_.isEmpty());

  FillDrives();
  connect(Drive1, &QComboBox::activated, this, &TFileLists::Drive1Change);
  connect(Dir1, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetFolder(item->data(kPathRole).toString()); });
  // Clearing the list in SetFolder can report an empty current text; the test keeps a typed name
  // through a change of folder.
  connect(File1, &QListWidget::currentTextChanged, this, [this](const QString& name) {
    if (!name.isEmpty()) Text1->setText(name);
  });
  connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Text1->setText(item->text()); });
}

void TFileLists::FillDrives() {
  // "/" is put in first, so the list is never empty and SetFolder can start its search at index 0.
  QStringList roots{QStringLiteral("/")};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
  roots.sort(Qt::CaseInsensitive);
  Drive1->addItems(roots);
}

void TFileLists::Drive1Change(int index) {
  const QString root = Drive1->itemText(index);
  if (QDir(root).isReadable()) {
    SetFolder(root);
    return;
  }
  prompter_(QStringLiteral("Device didn't respond!"), QStringLiteral("Device unavailable."), MessageIcon::Stop, false);
  SetFolder(QStringLiteral("/"));
}

void TFileLists::SetFolder(const QString& folder) {
  // The canonical path is empty for a folder that does not exist, which then falls back to "/".
  QString clean = QFileInfo(folder).canonicalFilePath();
  if (clean.isEmpty() || !QFileInfo(clean).isDir()) clean = QStringLiteral("/");
  folder_ = clean;

  // The drive whose root is the longest start of the folder.
  {
    const QSignalBlocker block(Drive1);
    int best = 0;
    for (int i = 0; i < Drive1->count(); ++i) {
      const QString root = Drive1->itemText(i);
      // The added slash keeps "/media/cd2" from counting as part of "/media/cd"; "/" needs its own
      // test because "//" would match nothing.
      const bool under = root == QStringLiteral("/") || folder_ == root || folder_.startsWith(root + QChar('/'));
      if (under && root.size() >= Drive1->itemText(best).size()) best = i;
    }
    Drive1->setCurrentIndex(best);
  }

  Dir1->clear();
  QStringList way;
  for (QString d = folder_;; d = QFileInfo(d).absolutePath()) {
    way.prepend(d);
    if (d == QStringLiteral("/")) break;
  }
  int depth = 0;
  for (const QString& d : way) {
    auto* item = new QListWidgetItem(QString(depth * 2, QChar(' ')) + (d == QStringLiteral("/") ? d : QFileInfo(d).fileName()));
    item->setData(kPathRole, d);
    Dir1->addItem(item);
    ++depth;
  }
  Dir1->setCurrentRow(Dir1->count() - 1);
  const QDir dir(folder_);
  // The depth now equals the length of the way down, so subfolders stand one step deeper than the
  // current folder.
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(QString(depth * 2, QChar(' ')) + sub);
    item->setData(kPathRole, dir.filePath(sub));
    Dir1->addItem(item);
  }

  File1->clear();
  if (!pattern_.isEmpty())
    File1->addItems(dir.entryList({pattern_}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString TFileLists::ChosenPath() const {
  const QString name = Text1->text().trimmed();
  if (name.startsWith(QChar('/'))) return name;
  return folder_ == QStringLiteral("/") ? folder_ + name : folder_ + QChar('/') + name;
}

}  // namespace glimmerwiz
