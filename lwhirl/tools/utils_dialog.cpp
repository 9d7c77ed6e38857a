/*
 * Wraps the Qt calls the panels need for picking a folder, removing control borders and handling
 * editable combo boxes. EditableComboBox builds a box, OnComboValue reports the user's choices in
 * it, SelectComboText sets it from the program, and ComboNumber reads its text as a number through
 * ComboNumberText. The functions keep no state of their own; what lasts between calls lives in the
 * widgets.
 */
#include "tools/utils_dialog.h"

#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>

#include "tools/utils.h"

namespace lwhirl {

QString ChooseFolder(QWidget* owner, const QString& startFolder) {
  QString start = startFolder;
  // "/home/" becomes "/home", while "/" and "C:/" keep the slash that makes them a root.
  if (start.size() > 3 && start.endsWith('/')) start.chop(1);
  return QFileDialog::getExistingDirectory(owner, "Choose folder", start,
                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void RemoveWindowStyle(QWidget* control, unsigned bits) {
  if (!control || !(bits & kBorderStyle)) return;
  if (auto* frame = qobject_cast<QFrame*>(control)) frame->setFrameShape(QFrame::NoFrame);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setFrame(false);
  if (auto* box = qobject_cast<QComboBox*>(control)) box->setFrame(false);
}

void SelectComboText(QComboBox* box, const QString& text) {
  const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // An index of -1 empties an editable box's text, so the text must be set after this.
  box->setCurrentIndex(index);
  if (index >= 0) return;
  if (box->isEditable())
    box->setEditText(text);
  else
    box->setPlaceholderText(text);
}

int ComboNumber(const QString& text) { return ComboNumberText(text.toStdString()); }

int ComboNumber(const QComboBox* box) { return ComboNumber(box->currentText()); }

QComboBox* EditableComboBox(QWidget* parent, const char* name, std::span<const std::string_view> items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
  for (std::string_view item : items) box->addItem(QString::fromUtf8(item.data(), static_cast<int>(item.size())));
  return box;
}

// The box must be editable, as a plain one has no line edit to connect to.
void OnComboValue(QComboBox* box, std::function<void()> changed) {
  // An item chosen also ends the editing of its text: the modified mark keeps that one change.
  QObject::connect(box, &QComboBox::activated, box, [box, changed] {
    box->lineEdit()->setModified(false);
    changed();
  });
  QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [box, changed] {
    // Setting the text from the program leaves this mark clear, so only typing gets past here.
    if (!box->lineEdit()->isModified()) return;
    // Cleared before the call, so that a loss of focus during `changed` does not run it twice.
    box->lineEdit()->setModified(false);
    changed();
  });
}

}  // namespace lwhirl
