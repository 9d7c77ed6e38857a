#pragma once
// The drive, folder and file lists with the name box, as the image stage and the file
// chooser show them. Drives are the mounted file systems; the folder list shows the way
// down from "/" and the subfolders of the current folder.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <functional>

namespace glimmerwiz {

enum class MessageIcon { None, Information, Exclamation, Stop, Question };
// Shows a modal message; `yesNo` asks and gives true for Yes. "\r" breaks lines.
using Prompter = std::function<bool(const QString& text, const QString& title, MessageIcon icon, bool yesNo)>;
Prompter MessageBoxPrompter(QWidget* parent);

class TFileLists : public QWidget {
  Q_OBJECT
 public:
  // `pattern` filters the file list ("*.bmp", "*"); empty hides it.
  TFileLists(const QString& pattern, Prompter prompter, QWidget* parent = nullptr);

  void SetFolder(const QString& folder);
  const QString& Folder() const { return folder_; }
  // The folder and the name box, or the name box alone when it holds a full path.
  QString ChosenPath() const;

  QComboBox* Drive1;
  QListWidget* Dir1;
  QListWidget* File1;
  QLineEdit* Text1;

 private slots:
  void Drive1Change(int index);

 private:
  void FillDrives();

  QString pattern_;
  Prompter prompter_;
  QString folder_;
};

}  // namespace glimmerwiz
