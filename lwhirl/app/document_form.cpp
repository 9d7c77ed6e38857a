// The File and Edit commands of the main window: new, open, save and save as, the recent
// files, undo, copy and paste.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <filesystem>

#include "app/document_commands.h"
#include "app/main_form.h"
#include "app/text_input_dialog.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/cp1252.h"
#include "base/text_case.h"
#include "files/document.h"
#include "files/open_save_dialog.h"
#include "tools/bitmap_view_panel.h"
#include "tools/user_dirs.h"

namespace lwhirl {

namespace {

std::string FilePart(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The focused text control, when it is one the user types text into.
QWidget* FocusedTextControl() {
  QWidget* focus = QApplication::focusWidget();
  // The plain and rich text editors are unrelated Qt classes, so each needs its own cast, here and
  // in the helpers below.
  if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QLineEdit*>(focus))
    return focus;
  return nullptr;
}

bool HasSelectedText(QWidget* control) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->textCursor().hasSelection();
  if (auto* rich = qobject_cast<QTextEdit*>(control)) return rich->textCursor().hasSelection();
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->hasSelectedText();
  return false;
}

void CopyText(QWidget* control) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->copy();
  if (auto* rich = qobject_cast<QTextEdit*>(control)) rich->copy();
  if (auto* line = qobject_cast<QLineEdit*>(control)) line->copy();
}

void PasteText(QWidget* control) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->paste();
  if (auto* rich = qobject_cast<QTextEdit*>(control)) rich->paste();
  if (auto* line = qobject_cast<QLineEdit*>(control)) line->paste();
}

}  // namespace

void TForm1::SetCaption() { setWindowTitle(Q(std::string(texts::kCaptionPrefix) + FilePart(documentName_))); }

void TForm1::ShowRecentFiles() {
  // The menu has a fixed set of actions. Positions count from 1, so position p uses action and
  // entry p - 1, and actions past the end of the list are hidden.
  const auto& entries = recent_->Entries();
  for (int p = 1; p <= RecentFiles::kMaxEntries; ++p) {
    QAction* action = fileActions_[p - 1];
    const bool used = p <= static_cast<int>(entries.size());
    action->setVisible(used);
    if (!used) continue;
    action->setText(Q(recent_->Caption(p)));
    action->setStatusTip(Q(entries[p - 1]));
  }
  fileSeparator_->setVisible(!entries.empty());
}

// True means the caller may replace the effect. An unmodified effect passes without a question,
// and No passes with the changes given up.
bool TForm1::ConfirmSaveChanges() {
  if (!engine_->Modified) return true;
  MessageResult answer = ShowMessage(texts::Format(texts::kSaveChanges, {documentName_}), std::string(texts::kProgramTitle),
                                     MessageIcon::Question, MessageButtons::YesNoCancel);
  if (answer == MessageResult::Cancel) return false;
  if (answer == MessageResult::Yes) {
    SaveMenuClick(false);
    // The save reports no result, so the flag decides: it is still set when the user left the save
    // dialog or exported a picture instead of a document, and the caller then stops.
    return !engine_->Modified;
  }
  return true;
}

void TForm1::NewMenuClick() {
  Guard([&] { NewCommand(); });
}

void TForm1::NewCommand() {
  // Up to the engine swap each early return leaves the current effect and its name as they are.
  if (!ConfirmSaveChanges()) return;
  TTextInputForm input(ExpertMode(), this);
  const bool ok = options_.runTextInput ? options_.runTextInput(input) : input.exec() == QDialog::Accepted;
  if (!ok) return;
  const QString typed = input.Memo1->toPlainText();
  if (typed.isEmpty()) return;
  // The new effect is built aside and swapped in once its text is ready.
  std::unique_ptr<TVuzuDO> engine = FreshEngine();
  // Lines end in CR LF; blanks and breaks at the start and the end go.
  engine->SetText(Utf8ToCp1252(S(typed)));
  std::string& text = engine->Text;
  auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
  // Narrows a half-open range from both ends: for two blanks, "Hi" and CR LF, from ends at 2 and
  // to at 4 of 6. Text of blanks alone ends with both equal and becomes empty.
  std::size_t from = 0, to = text.size();
  while (from < to && blank(text[from])) ++from;
  while (to > from && blank(text[to - 1])) --to;
  text = text.substr(from, to - from);
  ReplaceEngine(std::move(engine));
  documentName_ = std::string(texts::kUnnamed);
  LayoutImage(true);
  RefreshPanels(true);
  RecalcAndRender();
  if (input.AssistentCheckBox->isChecked()) AssitentMenuClick();
  // Acts only when the box differs from the current mode. Setting a button checked does not raise
  // its click signal, so the click handler is called explicitly.
  if (input.ProfiCheckBox->isChecked() != ExpertMode()) {
    toolButtons_["ProfiSpeedButton"]->setChecked(input.ProfiCheckBox->isChecked());
    ProfiSpeedButtonClick(toolButtons_["ProfiSpeedButton"]);
  }
  // A new effect counts as unsaved, so the next command that would replace it asks first.
  engine_->Modified = 1;
  session_->Boxes.MemoModified = true;
  SetCaption();
}

// The dialogs start in the documents folder, else in the program's.
std::string TForm1::DefaultFolder() const {
  const std::string documents = DocumentsFolder();
  return documents.empty() ? S(QCoreApplication::applicationDirPath()) : documents;
}

void TForm1::OpenMenuClick() {
  Guard([&] { OpenCommand(); });
}

void TForm1::OpenCommand() {
  // Shift or Ctrl held asks for the program's folder; the Ctrl of the Ctrl+O shortcut does not.
  const KeyState keys = Keys();
  const bool programFolder = keys.shift || (keys.control && !openByShortcut_);
  // Cleared once read, so the mark covers this one call and a later menu click with Ctrl held
  // counts again.
  openByShortcut_ = false;
  const std::string folder = programFolder ? S(QCoreApplication::applicationDirPath()) : settings_.OpenDir(DefaultFolder());
  openDialog_->SetFilters(texts::OpenFilters());
  openDialog_->setDirectory(Q(folder));
  openDialog_->selectFile(QString());
  // A supplied callback stands in for the modal dialog; the save and text input dialogs work the
  // same way.
  const bool ok = options_.runOpenDialog ? options_.runOpenDialog(*openDialog_) : openDialog_->Execute();
  if (!ok) return;
  const std::string file = S(openDialog_->FileName());
  if (file.empty()) return;
  // The remembered folder is neither used nor changed when the program's folder was asked for.
  if (!programFolder) settings_.SetOpenDir(std::filesystem::path(file).parent_path().string());
  // Asked after the file is chosen, so leaving the dialog never brings up the save question.
  if (ConfirmSaveChanges()) DoOpen(file);
}

void TForm1::OpenDocumentFile(const std::string& path) {
  Guard([&] {
    if (ConfirmSaveChanges()) DoOpen(path);
  });
}

// Callers settle unsaved changes first; nothing here asks. Each kind of file is read in its own
// branch, and all share the layout, refresh and render steps at the end.
void TForm1::DoOpen(const std::string& path) {
  setWindowTitle(Q(texts::kProgramTitle));
  StatusBar->SetSimpleText(Q(std::string(texts::kLoading) + path + "..."));
  // A file that cannot be read leaves the effect and the document as they were.
  struct Restore {
    TForm1& form;
    bool done = false;
    // Runs on every way out, including an exception from a reader. Without the done mark it puts
    // back the caption and ends the loading message.
    ~Restore() {
      if (done) return;
      form.SetCaption();
      form.StatusBar->SetSimple(false);
    }
  } restore{*this};

  const OpenTarget target = ClassifyOpenFile(path);
  if (target.kind == OpenKind::Document) {
    std::unique_ptr<TVuzuDO> engine = FreshEngine();
    // The current picture's size is the starting value handed to the loader; the picture is
    // resized to whatever the variable holds afterwards.
    ImageSize size{picture_.Width(), picture_.Height()};
    LoadEffectDocument(*engine, path, size);
    // Reached only when the load did not throw, so the old engine survives a bad document.
    ReplaceEngine(std::move(engine));
    ResizePicture(size.width, size.height);
    // A document keeps its own name; any other file becomes a document of its name.
    documentName_ = EqualsNoCase(std::filesystem::path(path).extension().string(), ".lwh") ? path : DocumentNameFor(path);
    recent_->Add(documentName_);
    ShowRecentFiles();
  } else if (target.kind == OpenKind::Partial) {
    // Read into a copy: a file damaged halfway resets that copy, not the user's effect.
    std::unique_ptr<TVuzuDO> staged = FreshEngine();
    // The copy starts from the current effect, because a partial file replaces one group and the
    // others must come through unchanged.
    staged->AssignEffect(*engine_);
    ReadIntoEngine(*staged, path, target, false);
    engine_->AssignEffect(*staged);
    documentName_ = DocumentNameFor(path);
  } else {
    const ImageSize size =
        ReadIntoEngine(*engine_, path, target, toolButtons_["WmfWithColorSpeedButton"]->isChecked());
    // A metafile gives 0 x 0 and so keeps the picture size; a picture file sets it to its own.
    if (size.width > 0 && size.height > 0) ResizePicture(size.width, size.height);
    if (target.kind == OpenKind::Metafile) session_->Boxes.MemoModified = false;
    documentName_ = DocumentNameFor(path);
  }
  LayoutImage(true);
  RefreshPanels(false);
  RecalcAndRender();
  // Cleared after the layout, refresh and render steps, so a mark set during them does not make a
  // freshly opened file look edited.
  engine_->Modified = 0;
  SetCaption();
  StatusBar->SetPanel(1, QString());
  restore.done = true;
}

void TForm1::FileReopenMenuClick(int p) {
  Guard([&] { ReopenCommand(p); });
}

// After a Yes, which saves the current effect and may enter it in the list, the chosen
// document still opens.
void TForm1::ReopenCommand(int p) {
  if (p < 1 || p > static_cast<int>(recent_->Entries().size())) return;
  // Taken as a copy before the question, since a save may add to the list and shift its positions:
  // what was entry 2 may then be entry 3.
  const std::string path = recent_->Entries()[p - 1];
  if (!ConfirmSaveChanges()) return;
  recent_->Add(path);
  ShowRecentFiles();
  DoOpen(path);
}

void TForm1::SaveMenuClick(bool saveAs) {
  Guard([&] { SaveCommand(saveAs); });
}

void TForm1::SaveCommand(bool saveAs) {
  // Comes before both ways of saving, since each writes from the picture on show.
  RemoveOverlayBeforeOutput();
  if (!saveAs && documentName_ != texts::kUnnamed) {
    SaveEffectDocument(*engine_, documentName_, picture_);
    // A failed write throws before this line, so the effect stays marked as modified.
    engine_->Modified = 0;
    SetCaption();
    return;
  }
  const std::string proposed = ProposedSaveName(documentName_, engine_->Text);
  saveDialog_->SetFilters(texts::SaveFilters());
  saveDialog_->setDirectory(Q(settings_.SaveDir(DefaultFolder())));
  saveDialog_->selectFile(Q(proposed));
  const bool ok = options_.runSaveDialog ? options_.runSaveDialog(*saveDialog_) : saveDialog_->Execute();
  if (!ok) return;
  // Filter indexes count from 1 in the order of the save types, so the index serves as the type
  // without conversion.
  const int type = saveDialog_->FilterIndex();
  const int option = saveDialog_->Option();
  std::string file = S(saveDialog_->FileName());
  if (file.empty()) return;
  settings_.SetSaveDir(std::filesystem::path(file).parent_path().string());
  // Completed before the existence test, so the overwrite question concerns the name with its
  // extension: "logo" saved as an enhanced metafile is tested as "logo.emf".
  file = CompleteSaveName(file, type, type == SaveMetafile && option != 0);
  std::error_code ec;
  // With the error code this form does not throw; a path that cannot be examined counts as absent
  // and goes on to the writer.
  if (std::filesystem::exists(file, ec)) {
    // The writers replace the file only once the new one is complete, so nothing is deleted
    // before: a failed write leaves the old file.
    if (ShowMessage(texts::Format(texts::kOverwrite, {file}), std::string(texts::kProgramTitle), MessageIcon::Question,
                    MessageButtons::YesNoCancel) != MessageResult::Yes)
      return;
  }
  settings_.MarkSaved();
  ExportOptions options;
  options.option = option;
  if (std::optional<QColor> color = saveDialog_->ChosenColor()) options.chosenColor = FromQColor(*color);
  const std::string written = WriteSaveType(*engine_, *canvas_, file, type, options);
  RepaintImage();
  if (ActivePage() == texts::DeformPage) interaction_->ShowGuides(false);
  // Only a full document takes over the name and clears the modified mark. A picture or partial
  // export holds just part of the effect, so the effect still counts as unsaved.
  if (type == SaveDocument && !written.empty()) {
    documentName_ = written;
    recent_->Add(documentName_);
    ShowRecentFiles();
    engine_->Modified = 0;
    SetCaption();
  }
}

void TForm1::BearbeitenMenuClick() {
  QAction* undo = Action("UndoMenu");
  undo->setText(Q(texts::Format(texts::kUndoCaption, {texts::UndoCaption(engine_->UndoKind)})));
  // Kind 0 stands for nothing to undo and disables the entry.
  undo->setEnabled(engine_->UndoKind != 0);
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  const bool image = clip && clip->hasImage();
  // Follows the conditions in PasteCommand, so the entry is enabled only when pasting has a
  // target: an image works on any page, text needs a focused text control on the text page.
  const bool text = clip && clip->hasText() && ActivePage() == texts::TextPage && FocusedTextControl();
  Action("EinfuegenMenu")->setEnabled(image || text);
}

void TForm1::UndoMenuClick() {
  Guard([&] { UndoCommand(); });
}

void TForm1::UndoCommand() {
  // Renders again only when the engine reports that it undid something.
  if (engine_->Undo()) RecalcAndRender();
}

void TForm1::KopierenMenuClick() {
  Guard([&] { CopyCommand(); });
}

void TForm1::CopyCommand() {
  // On other pages the focus is ignored and the picture is copied. On the text page a selection
  // goes first, and without one the picture is copied there too.
  QWidget* text = ActivePage() == texts::TextPage ? FocusedTextControl() : nullptr;
  if (text && HasSelectedText(text)) {
    CopyText(text);
    return;
  }
  // Must precede the copy, or the overlay would end up in the clipboard image.
  RemoveOverlayBeforeOutput();
  QGuiApplication::clipboard()->setImage(ToImage(picture_));
}

void TForm1::EinfuegenMenuClick() {
  Guard([&] { PasteCommand(); });
}

void TForm1::PasteCommand() {
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  const bool image = clip && clip->hasImage();
  QWidget* text = ActivePage() == texts::TextPage ? FocusedTextControl() : nullptr;
  // An image wins over text: a clipboard holding both changes the background even while a text
  // control has the focus.
  if (text && !image) {
    PasteText(text);
    return;
  }
  if (!image) return;
  gdi::Bitmap pasted = FromImage(QGuiApplication::clipboard()->image());
  // Tested before the engine is touched, so an image that yields no bitmap keeps the present
  // texture.
  if (pasted.Empty()) return;
  engine_->BGSurface.Texture = std::move(pasted);
  // The same texture fields and cache reset as for an opened picture file, with a fixed name in
  // place of a path.
  engine_->BGSurface.Kind = 0;
  engine_->BGSurface.TextureName = texts::kClipboardTexture;
  engine_->DiscardCaches();
  RenderPage(-1);
}

}  // namespace lwhirl
