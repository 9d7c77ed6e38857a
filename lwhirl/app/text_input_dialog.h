#pragma once
// The text input of the New command: the text of the new effect, whether the text effect
// assistant starts, and whether expert mode is on.
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QString>

namespace lwhirl {

class TTextInputForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTextInputForm(bool expertMode, QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QCheckBox* AssistentCheckBox;
  QCheckBox* ProfiCheckBox;
};

}  // namespace lwhirl
