/*
 * Builds the form that asks for a text and two yes-or-no choices. The constructor makes the
 * widgets as children of the form, so Qt deletes them with it, and no result is stored beside
 * them. Edits stay in the widgets after Cancel too, so the dialog's result code must decide
 * whether Memo1 and the boxes count.
 */
#include "app/text_input_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui_text_form.h"

namespace lwhirl {

TTextInputForm::TTextInputForm(bool expertMode, QWidget* parent) : QDialog(parent) {
  setObjectName("TextInputForm");
  setWindowTitle(Q(texts::kTextInputCaption));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(Q(texts::kTextInputLabel), this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setPlainText(Q(texts::kTextInputDefault));
  // With the whole default selected, the first key typed replaces "Whirl" instead of adding to it.
  Memo1->selectAll();
  Memo1->setMinimumSize(300, 90);
  label->setBuddy(Memo1);
  AssistentCheckBox = new QCheckBox(Q(texts::kTextInputAssistant), this);
  AssistentCheckBox->setObjectName("AssistentCheckBox");
  AssistentCheckBox->setChecked(true);
  ProfiCheckBox = new QCheckBox(Q(texts::kTextInputProfi), this);
  ProfiCheckBox->setObjectName("ProfiCheckBox");
  ProfiCheckBox->setChecked(expertMode);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Q(texts::kOk), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  // Memo1 takes Enter as a new line, so Enter does not reach this default button while the text
  // has the focus.
  ok->setDefault(true);
  buttons->addButton(Q(texts::kCancel), QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(Memo1);
  layout->addWidget(AssistentCheckBox);
  layout->addWidget(ProfiCheckBox);
  layout->addWidget(buttons);
  Memo1->setFocus();
}

}  // namespace lwhirl
