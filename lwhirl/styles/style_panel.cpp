/*
 * Runs a page of three stacked lists, the built-in styles, the documents of a folder and the
 * history of random effects, beside a strip of buttons that brings one of them to the front.
 * Listing a folder goes from StartScan, which creates the scan and starts a timer, through
 * TakeThumbnails, which the timer calls to move finished pictures into the list, to StopListing,
 * which drops the scan. The menu commands of the browser take their document from popupRow_, so
 * that has to be set before they run. Rows of the history list are indexes into effects_.History,
 * and the two must be emptied together.
 */
#include "styles/style_panel.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "styles/list_layout.h"
#include "app/ui_text_form.h"
#include "app/window_settings.h"
#include "gdi/bitmap_ops.h"
#include "styles/builtin_styles.h"
#include "tools/bitmap_view_panel.h"
#include "tools/host.h"
#include "tools/parallel.h"
#include "tools/user_dirs.h"
#include "tools/utils_dialog.h"
#include "whirllib/resource_library.h"

namespace lwhirl {

namespace {

constexpr const char* kOptions = "Options";
// The thumbnails of a folder are read by a few threads: the files are small, and the window
// shares the processors with the rest of the desktop.
constexpr int kScanThreads = 4;
// How often, in milliseconds, TakeThumbnails asks a running scan for finished pictures.
constexpr int kScanPollMs = 15;
constexpr int kHistoryPictures = 1000;

QToolButton* StripButton(QWidget* parent, const char* name, std::string_view caption, std::string_view glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Q(caption));
  button->setIcon(AppIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  // The strip's buttons are in no exclusive group. Front sets the marks of the three view buttons,
  // and the fourth button switches on and off by itself.
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

// The three entries of a preview size, 1 large to 3 small rows, one of them checked.
std::array<QAction*, 3> SizeEntries(QMenu* menu, const std::array<const char*, 3>& names,
                                    const std::array<const char*, 3>& captions, const std::function<void(int)>& click) {
  // An action group is exclusive by default, so checking one size unchecks the other two.
  auto* group = new QActionGroup(menu);
  std::array<QAction*, 3> entries;
  for (int i = 0; i < 3; ++i) {
    entries[i] = menu->addAction(captions[i]);
    entries[i]->setObjectName(names[i]);
    entries[i]->setCheckable(true);
    group->addAction(entries[i]);
    // The triggered signal follows the user's choice and not setChecked, so setting the marks from
    // code does not call click again. Entry 0 hands over 1 row, entry 2 hands over 3.
    QObject::connect(entries[i], &QAction::triggered, menu, [click, rows = i + 1] { click(rows); });
  }
  return entries;
}

std::string FilePart(const std::string& path) { return std::filesystem::path(path).filename().string(); }
std::string FolderPart(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

TStylePanel::TStylePanel(PanelHost& host, QWidget* parent)
    : TEffectPanel(host, texts::StylePage, parent), chooseFolder(ChooseFolder) {
  // Cancel gives nothing while OK on an empty field gives an empty text, so the caller can drop
  // the first without a word and report the second.
  inputBox = [this](const QString& caption, const QString& prompt, const QString& text) -> std::optional<QString> {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
    if (!ok) return std::nullopt;
    return typed;
  };
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);

  lists_ = new QStackedWidget(this);
  MainStyleListBox = new TPresetListBox("MainStyleListBox", styles::StyleListLayout.rows, lists_);
  StyleDirListBox = new TThumbnailListBox("StyleDirListBox", lists_);
  StyleRandomListBox = new TThumbnailListBox("StyleRandomListBox", lists_);
  lists_->addWidget(MainStyleListBox);
  lists_->addWidget(StyleDirListBox);
  lists_->addWidget(StyleRandomListBox);
  layout->addWidget(lists_, 1);

  StylePanel = new QWidget(this);
  StylePanel->setObjectName("StylePanel");
  StylePanel->setFixedWidth(84);
  auto* strip = new QVBoxLayout(StylePanel);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(2);
  StyleStandardSpeedButton = StripButton(StylePanel, "StyleStandardSpeedButton", texts::kStyleStandardCaption, "STANDARD");
  StyleDirSpeedButton = StripButton(StylePanel, "StyleDirSpeedButton", texts::kStyleDirCaption, "STYLEDIR");
  StyleRandomSpeedButton = StripButton(StylePanel, "StyleRandomSpeedButton", texts::kStyleRandomCaption, "RANDOM");
  // The caption is longer than the strip is wide: the button shows its picture, the caption
  // is its tip.
  StyleDirFestSpeedButton = StripButton(StylePanel, "StyleDirFestSpeedButton", texts::kMaintainTextAndSize, "KEEPSIZE");
  StyleDirFestSpeedButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  StyleDirFestSpeedButton->setToolTip(texts::kMaintainTextAndSize);
  StyleDirFestSpeedButton->setStatusTip(texts::kMaintainTextAndSize);
  StyleDirFestSpeedButton->hide();
  for (QToolButton* b : {StyleStandardSpeedButton, StyleDirSpeedButton, StyleRandomSpeedButton}) strip->addWidget(b);
  strip->addStretch(1);
  strip->addWidget(StyleDirFestSpeedButton);
  layout->addWidget(StylePanel);
  // The first widget added to a stacked widget is the one in front, so the button of the built-in
  // styles starts checked to match.
  StyleStandardSpeedButton->setChecked(true);

  StyleRandomPopupMenu = new QMenu(this);
  StyleRandomPopupMenu->setObjectName("StyleRandomPopupMenu");
  randomSizes_ = SizeEntries(StyleRandomPopupMenu, {"StyleLargeRandMenuItem", "StyleMediumRandMenuItem", "StyleSmallRandMenuItem"},
                             texts::kRandomPreviewMenu, [this](int rows) { StyleLargeRandMenuItemClick(rows); });
  StyleLargeRandMenuItem = randomSizes_[0];
  StyleMediumRandMenuItem = randomSizes_[1];
  StyleSmallRandMenuItem = randomSizes_[2];

  StyleDirPopupMenu = new QMenu(this);
  StyleDirPopupMenu->setObjectName("StyleDirPopupMenu");
  CopyStyleDirMenu = StyleDirPopupMenu->addAction(texts::kCopyToMenu, this, [this] { CopyStyleDirMenuClick(); });
  MoveStyleDirMenu = StyleDirPopupMenu->addAction(texts::kMoveToMenu, this, [this] { MoveStyleDirMenuClick(); });
  DeleteStyleDirMenu = StyleDirPopupMenu->addAction(texts::kDeleteMenu, this, [this] { DeleteStyleDirMenuClick(); });
  RenameStyleDirMenu = StyleDirPopupMenu->addAction(texts::kRenameMenu, this, [this] { RenameStyleDirMenuClick(); });
  CopyStyleDirMenu->setObjectName("CopyStyleDirMenu");
  MoveStyleDirMenu->setObjectName("MoveStyleDirMenu");
  DeleteStyleDirMenu->setObjectName("DeleteStyleDirMenu");
  RenameStyleDirMenu->setObjectName("RenameStyleDirMenu");
  StyleDirPopupMenu->addSeparator();
  StyleDirSizeMenuItem = StyleDirPopupMenu->addMenu(texts::kPreviewSizeMenu);
  StyleDirSizeMenuItem->setObjectName("StyleDirSizeMenuItem");
  dirSizes_ = SizeEntries(StyleDirSizeMenuItem, {"StyleLargeDirMenuItem", "StyleMediumDirMenuItem", "StyleSmallDirMenuItem"},
                          texts::kDirPreviewMenu, [this](int rows) { StyleLargeDirMenuItemClick(rows); });
  StyleLargeDirMenuItem = dirSizes_[0];
  StyleMediumDirMenuItem = dirSizes_[1];
  StyleSmallDirMenuItem = dirSizes_[2];

  // The preview sizes of the start (the size entries' handlers, without writing them back).
  const WindowSettings settings(host_.Settings());
  StyleRandomListBox->SetPreviewRows(settings.GenPreview());
  StyleDirListBox->SetPreviewRows(settings.DirPreview());
  for (int i = 0; i < 3; ++i) {
    // The marks follow the row count the list reports, not the raw setting.
    randomSizes_[i]->setChecked(i + 1 == StyleRandomListBox->PreviewRows());
    dirSizes_[i]->setChecked(i + 1 == StyleDirListBox->PreviewRows());
  }

  // Only prepared here. StartScan starts the timer and StopListing stops it, so nothing is polled
  // while no folder is being read.
  scanTimer_ = new QTimer(this);
  scanTimer_->setInterval(kScanPollMs);
  connect(scanTimer_, &QTimer::timeout, this, &TStylePanel::TakeThumbnails);

  connect(MainStyleListBox, &TPresetListBox::Clicked, this,
          [this](int row) { host_.Guarded([this, row] { MainStyleListBoxClick(row); }); });
  // The previews are bitmaps of the resource library; without it the items show their names.
  TPresetListBox::SetPictureSource([](const std::string& name) {
    if (!whirllib::FindResource(whirllib::ResourceType::Bitmap, name)) return gdi::Bitmap();
    return whirllib::LoadResourceBitmap(name);
  });
  connect(StyleStandardSpeedButton, &QToolButton::clicked, this, [this] { StyleStandardSpeedButtonClick(); });
  connect(StyleDirSpeedButton, &QToolButton::clicked, this, [this] { host_.Guarded([this] { StyleDirSpeedButtonClick(); }); });
  connect(StyleRandomSpeedButton, &QToolButton::clicked, this, [this] {
    if (window_.runGenerator) window_.runGenerator(StyleRandomSpeedButton);
  });
  connect(StyleRandomListBox, &TThumbnailListBox::Clicked, this, &TStylePanel::StyleRandomListBoxClick);
  connect(StyleRandomListBox, &TThumbnailListBox::MenuRequested, this,
          [this](int, const QPoint& at) { StyleRandomPopupMenu->popup(at); });
  connect(StyleDirListBox, &TThumbnailListBox::Clicked, this,
          [this](int row) { host_.Guarded([this, row] { StyleDirListBoxClick(row); }); });
  connect(StyleDirListBox, &TThumbnailListBox::HoverRow, this, &TStylePanel::StyleDirListBoxMouseMove);
  connect(StyleDirListBox, &TThumbnailListBox::EscapePressed, this, &TStylePanel::StopListing);
  // DeleteStyleDirMenuClick reads popupRow_, which otherwise comes from the popup menu, so the row
  // has to be stored before the call.
  connect(StyleDirListBox, &TThumbnailListBox::DeletePressed, this, [this] {
    // The key acts on the item the user picked.
    popupRow_ = StyleDirListBox->currentRow();
    DeleteStyleDirMenuClick();
  });
  // The row is noted and the entries are switched on or off before the menu opens. A request
  // beside the items still opens it, for the preview sizes.
  connect(StyleDirListBox, &TThumbnailListBox::MenuRequested, this, [this](int row, const QPoint& at) {
    StyleDirPopupMenuPopup(row);
    StyleDirPopupMenu->popup(at);
  });
  // Once the user scrolls, the list no longer follows the thumbnails coming in.
  connect(StyleDirListBox->horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { followScan_ = false; });
}

// A scan still running goes with scan_, whose destructor waits for the worker threads.
TStylePanel::~TStylePanel() = default;

// Fills the list on the first call only. Row p has to stay style p, because MainStyleListBoxClick
// passes the row on to ApplyStyle. With afterNew the first row becomes the current one, otherwise
// none is.
void TStylePanel::RefreshFromEngine(bool afterNew) {
  if (!filled_) {
    filled_ = true;
    std::vector<std::string> items;
    for (int p = 0; p < styles::StyleListCount; ++p) items.push_back(styles::StyleItemString(p));
    MainStyleListBox->SetItems(items);
  }
  MainStyleListBox->clearSelection();
  MainStyleListBox->setCurrentRow(afterNew ? 0 : -1);
}

void TStylePanel::ExpertModeChanged(bool on) { StylePanel->setVisible(on); }

// Lays out the three lists for a page width; 0 keeps the last width known. The room is what the
// strip leaves: 600 with the strip of 84 showing gives 516. Callers therefore show or hide the
// strip first. The random effects take their thumbnail size from the list's new layout, so
// pictures made later fit it.
void TStylePanel::ArrangeColumns(int pageWidth) {
  if (pageWidth > 0) pageWidth_ = pageWidth;
  MainStyleListBox->ArrangeColumns(styles::StyleListLayout.columnWidth);
  const int room = pageWidth_ - (StylePanel->isVisible() ? StylePanel->width() : 0);
  StyleRandomListBox->SetRoom(room);
  StyleDirListBox->SetRoom(room);
  effects_.ThumbnailWidth = StyleRandomListBox->Layout().thumbnailWidth;
  effects_.ThumbnailHeight = StyleRandomListBox->Layout().thumbnailHeight;
}

// Ends the worker threads and empties the history while the panel still exists. Nothing is written
// to the settings here.
void TStylePanel::WindowClosing(SettingsStore&) {
  StopListing();
  effects_.Forget();
}

void TStylePanel::MainStyleListBoxClick(int row) {
  const int count = MainStyleListBox->count();
  // An item without text is no style: a click on it opens the web page. A row outside the list
  // only refreshes the panels.
  if (row < 0 || row >= count || MainStyleListBox->item(row)->text().isEmpty()) {
    host_.RefreshPanels(false);
    if (row >= 0 && row < count) host_.OpenWebPage(Q(texts::kFreeStylesPage));
    return;
  }
  host_.SetStatusPanel(0, Q(texts::Format(texts::kStylePosition, {std::to_string(row + 1), std::to_string(count)})));
  styles::ApplyStyle(host_.Session(), row);
  host_.RefreshPanels(false);
  if (IsActive()) host_.RecalcAndRender();
  // Lets pending repaints through but holds back clicks and keys, so a second click cannot enter
  // this handler while the first is still in it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Sets all three marks outright. A click on a checkable button that is already checked unchecks
// it, and this puts the mark back.
void TStylePanel::Front(QWidget* list, QToolButton* button) {
  lists_->setCurrentWidget(list);
  for (QToolButton* b : {StyleStandardSpeedButton, StyleDirSpeedButton, StyleRandomSpeedButton}) b->setChecked(b == button);
}

// Both go together, because a row of the list is used as an index into the history.
void TStylePanel::ForgetHistory() {
  effects_.Forget();
  StyleRandomListBox->clear();
}

void TStylePanel::StyleStandardSpeedButtonClick() {
  // The scan ends before its list is cleared further down, so no late thumbnail is added to the
  // emptied list.
  StopListing();
  Front(MainStyleListBox, StyleStandardSpeedButton);
  ForgetHistory();
  StyleDirListBox->clear();
  StyleDirFestSpeedButton->hide();
  host_.Engine().GuidesShown = 0;
  // Outside expert mode the strip shows only with the browser or the history.
  StylePanel->setVisible(host_.ExpertMode());
  // Comes last because the strip may just have appeared or gone, which changes the room for the
  // lists.
  ArrangeColumns(0);
}

// ------------------------------------------------------------------ the random effects

void TStylePanel::ShowHistory() {
  // Unlike the other two views this one does not call ForgetHistory, since the history is what it
  // shows. The browser's scan and list are given up.
  StopListing();
  Front(StyleRandomListBox, StyleRandomSpeedButton);
  StylePanel->show();
  StyleDirListBox->clear();
  StyleDirFestSpeedButton->hide();
  host_.Engine().GuidesShown = 0;
  ArrangeColumns(0);
}

// Brings the list level with the history. Only entries past the end of the list are added: 3 rows
// and 5 entries add entries 3 and 4. A list longer than the history belongs to an earlier one and
// is emptied first.
void TStylePanel::HistoryChanged() {
  auto& history = effects_.History;
  if (StyleRandomListBox->count() > static_cast<int>(history.size())) StyleRandomListBox->clear();
  const int before = StyleRandomListBox->count();
  for (std::size_t i = static_cast<std::size_t>(before); i < history.size(); ++i) {
    // The list keeps the picture; the history only its key.
    StyleRandomListBox->AddThumbnail(Q(history[i].key), ToImage(history[i].thumbnail).convertToFormat(QImage::Format_RGB888));
    history[i].thumbnail = gdi::Bitmap();
    // A show left running all night keeps the pictures of its latest images only; the older
    // ones stay in the list, and a click still makes them again.
    const int old = StyleRandomListBox->count() - 1 - kHistoryPictures;
    if (old >= 0) StyleRandomListBox->SetThumbnail(old, QImage(), styles::FolderThumbnail::NoPreview);
  }
  // The selection moves to the newest item only when something was added, so a call without news
  // leaves the user's place alone.
  if (StyleRandomListBox->count() > before) {
    StyleRandomListBox->setCurrentRow(StyleRandomListBox->count() - 1);
    StyleRandomListBox->scrollToItem(StyleRandomListBox->currentItem());
  }
}

void TStylePanel::StyleRandomListBoxClick(int row) {
  if (row < 0 || row >= StyleRandomListBox->count()) return;
  host_.SetStatusPanel(0, Q(texts::Format(texts::kStylePosition,
                                          {std::to_string(row + 1), std::to_string(StyleRandomListBox->count())})));
  // The row serves as the index of the history entry to make again.
  effects_.Recreate(host_.Session(), row);
}

// Shared by the size menus of both thumbnail lists. The list gets its rows before ArrangeColumns,
// which reads the resulting layout. The size is stored last, so a failing write leaves the new
// size in use.
void TStylePanel::SetPreviewSize(TThumbnailListBox* list, const std::array<QAction*, 3>& entries, const char* setting,
                                 int rows) {
  list->SetPreviewRows(rows);
  for (int i = 0; i < 3; ++i) entries[i]->setChecked(i + 1 == list->PreviewRows());
  ArrangeColumns(0);
  try {
    host_.Settings().WriteInteger(kOptions, setting, list->PreviewRows());
  } catch (const std::exception&) {
    // The size holds for this run of the program.
  }
}

void TStylePanel::StyleLargeRandMenuItemClick(int rows) {
  SetPreviewSize(StyleRandomListBox, randomSizes_, "GenPreview", rows);
}

// ------------------------------------------------------------------ the style browser

void TStylePanel::StyleDirSpeedButtonClick() {
  // The browser comes to the front before the folder dialog opens. A scan already running goes on
  // until a folder has been chosen.
  Front(StyleDirListBox, StyleDirSpeedButton);
  ForgetHistory();
  StylePanel->show();
  StyleDirFestSpeedButton->show();
  ArrangeColumns(0);
  host_.Engine().GuidesShown = 0;

  const KeyState keys = CurrentHost().Keys();
  // With Shift or Control held the dialog starts in the program's folder, and the folder chosen is
  // not remembered as the next start.
  const bool programFolder = keys.shift || keys.control;
  SettingsStore& store = host_.Settings();
  // Used when no start folder is stored yet: the user's documents folder or, if that is unknown,
  // the program's folder.
  std::string fallback = DocumentsFolder();
  if (fallback.empty()) fallback = window_.programFolder;
  const std::string start = programFolder ? window_.programFolder : store.ReadString(kOptions, "LWHStartDir", fallback);
  // Paths keep their letter case: the file systems here tell "A" from "a".
  const std::string folder = S(chooseFolder(this, Q(start)));
  // Cancelling leaves a filled browser as it is; with nothing listed the page goes back to the
  // built-in styles.
  if (folder.empty()) {
    if (StyleDirListBox->count() == 0) StyleStandardSpeedButtonClick();
    return;
  }
  if (!programFolder) store.WriteString(kOptions, "LWHStartDir", folder);

  // The old scan must be gone before the list is cleared, since its rows count from the start of
  // the old list.
  StopListing();
  StyleDirListBox->clear();
  std::vector<std::string> documents = styles::ListStyleDocuments(folder);
  // The message leaves the browser in front with an empty list, and no scan is started.
  if (documents.empty()) {
    CurrentHost().ShowMessage(std::string(texts::kNoDocumentsIn) + "\r" + folder, std::string(texts::kProgramTitle),
                              MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  StartScan(std::move(documents), false);
  StyleDirListBox->setFocus();
}

// Runs on each tick of the timer, in the window's thread, so the workers do not touch the list
// widget themselves.
void TStylePanel::TakeThumbnails() {
  if (!scan_) return;
  const int before = StyleDirListBox->count();
  for (auto& [row, thumbnail] : scan_->TakeReady()) {
    const QImage picture = ToImage(thumbnail.picture);
    const QString path = Q(scan_->Documents()[row]);
    // A first listing can simply append, because TakeReady keeps the order of the list. A refresh
    // changes a row only if it still holds the path that was read, as items can be removed or
    // renamed in the meantime.
    if (!refreshing_)
      StyleDirListBox->AddThumbnail(path, picture, thumbnail.kind);
    else if (row < StyleDirListBox->count() && StyleDirListBox->item(row)->text() == path)
      StyleDirListBox->SetThumbnail(row, picture, thumbnail.kind);
  }
  const int count = StyleDirListBox->count();
  if (followScan_ && count > before) StyleDirListBox->scrollToItem(StyleDirListBox->item(count - 1));
  StyleDirListBox->viewport()->update();
  if (!scan_->Finished()) return;
  // This destroys the scan, so nothing of it may be used afterwards. followScan_ is not touched
  // and still tells whether the user has taken over the list.
  StopListing();
  if (followScan_ && count > 0) StyleDirListBox->setCurrentRow(count - 1);
}

// Harmless when no scan runs. Otherwise the reset stops the workers and waits for them, which can
// take as long as the documents they are reading at that moment.
void TStylePanel::StopListing() {
  scanTimer_->stop();
  scan_.reset();
}

void TStylePanel::StyleDirListBoxClick(int row) {
  if (row < 0 || row >= StyleDirListBox->count() || !window_.openDocument) return;
  // Once the user picks a document, thumbnails still coming in must not scroll the list away from
  // it or move the current row to the end.
  followScan_ = false;
  const bool keep = StyleDirFestSpeedButton->isChecked();
  host_.SetStatusPanel(0, keep ? QString(texts::kShiftKeyModus)
                               : Q(texts::Format(texts::kStylePosition,
                                                 {std::to_string(row + 1), std::to_string(StyleDirListBox->count())})));
  const std::string path = S(StyleDirListBox->item(row)->text());
  // When the document was not opened, the picture on show is not its own, so no thumbnail may be
  // made from it.
  if (!window_.openDocument(path, keep)) return;
  // A document without a usable preview gets its picture now that it is shown.
  if (StyleDirListBox->ThumbnailKind(row) != styles::FolderThumbnail::NoPreview) return;
  const styles::ThumbnailLayout& layout = StyleDirListBox->Layout();
  const gdi::Bitmap thumbnail = gdi::ShrinkToFit(host_.EffectPicture(), layout.thumbnailWidth, layout.thumbnailHeight);
  // Marking the item as SideCar keeps the next click from making and writing the picture again.
  StyleDirListBox->SetThumbnail(row, ToImage(thumbnail), styles::FolderThumbnail::SideCar);
  try {
    // Written after the document, the picture normally passes the IsNewer test, so the next
    // listing of the folder finds it.
    styles::WriteSideCar(path, thumbnail);
  } catch (const std::exception&) {
    // A folder we may not write to keeps its documents without side-car pictures.
  }
}

// Panel 0 is emptied first. Off the items, at a negative row, panel 1 is emptied too; for an entry
// without a status, panel 1 keeps its text.
void TStylePanel::StyleDirListBoxMouseMove(int row) {
  host_.SetStatusPanel(0, QString());
  if (row < 0) {
    host_.SetStatusPanel(1, QString());
    return;
  }
  const styles::ItemStatus status = styles::ListItemStatus(S(StyleDirListBox->item(row)->text()), row, StyleDirListBox->count());
  if (!status.show) return;
  host_.SetStatusPanel(0, Q(status.sizeText));
  host_.SetStatusPanel(1, Q(status.itemText));
}

// Remembers the row because the menu's commands run later and are given none. Without an item
// under the mouse the four file commands are disabled and the size menu stays usable.
void TStylePanel::StyleDirPopupMenuPopup(int row) {
  popupRow_ = row;
  for (QAction* entry : {CopyStyleDirMenu, MoveStyleDirMenu, DeleteStyleDirMenu, RenameStyleDirMenu})
    entry->setEnabled(row >= 0);
}

// Gives an empty text when popupRow_ names no item, for example after a deletion, and the commands
// take that as nothing to do.
std::string TStylePanel::PopupDocument() const {
  if (popupRow_ < 0 || popupRow_ >= StyleDirListBox->count()) return {};
  return S(StyleDirListBox->item(popupRow_)->text());
}

void TStylePanel::ShowFailure(const std::string& message) {
  CurrentHost().ShowMessage(message, std::string(texts::kProgramTitle), MessageIcon::Error, MessageButtons::Ok);
}

void TStylePanel::CopyOrMove(bool move) {
  const std::string document = PopupDocument();
  if (document.empty() || !window_.chooseTarget) return;
  // Kept in a local, so the item removed at the end does not depend on popupRow_ staying the same
  // while the dialog is open.
  const int row = popupRow_;
  SettingsStore& store = host_.Settings();
  // The dialog starts in the folder last copied or moved to, or in the document's own folder the
  // first time.
  const std::optional<std::string> target =
      window_.chooseTarget(FilePart(document), store.ReadString(kOptions, "CopyToDir", FolderPart(document)));
  if (!target || target->empty()) return;
  // Stored before the file is touched, so the folder is remembered even when the copy or move then
  // fails.
  store.WriteString(kOptions, "CopyToDir", FolderPart(*target));
  const std::string failure = move ? styles::MoveDocument(document, *target) : styles::CopyDocument(document, *target);
  if (!failure.empty()) {
    ShowFailure(failure);
    return;
  }
  // takeItem hands the item over to the caller, who has to delete it. A copy leaves the list as it
  // was, even when the target is in the folder shown.
  if (move) delete StyleDirListBox->takeItem(row);
}

void TStylePanel::CopyStyleDirMenuClick() { CopyOrMove(false); }
void TStylePanel::MoveStyleDirMenuClick() { CopyOrMove(true); }

void TStylePanel::DeleteStyleDirMenuClick() {
  const std::string document = PopupDocument();
  if (document.empty()) return;
  const int row = popupRow_;
  // Nothing but a clear Yes goes on; No and Cancel both leave the file alone.
  if (CurrentHost().ShowMessage(texts::Format(texts::kDeleteFile, document.c_str()), std::string(texts::kProgramTitle),
                                MessageIcon::Question, MessageButtons::YesNoCancel) != MessageResult::Yes)
    return;
  // The file goes first and the item only after that succeeded, so a failure leaves the document
  // in the list.
  const std::string failure = styles::DeleteDocument(document);
  if (!failure.empty()) {
    ShowFailure(failure);
    return;
  }
  delete StyleDirListBox->takeItem(row);
  // The number now belongs to the item that followed the deleted one, so it is cleared to keep a
  // later command from acting on the wrong document.
  popupRow_ = -1;
}

void TStylePanel::RenameStyleDirMenuClick() {
  const std::string document = PopupDocument();
  if (document.empty()) return;
  const int row = popupRow_;
  // The box is offered the bare file name, not the path; RenamedPath puts the folder back. Typing
  // "b" for "/x/a.lwh" gives "/x/b.lwh".
  const std::optional<QString> typed = inputBox(texts::kRenameCaption, texts::kRenamePrompt, Q(FilePart(document)));
  if (!typed) return;
  const std::optional<std::string> renamed = styles::RenamedPath(document, S(*typed));
  if (!renamed) {
    ShowFailure(texts::Format(texts::kNotAFileName, S(*typed).c_str()));
    return;
  }
  // A rename is a move within the folder, so a name already taken is refused with a message and
  // the other file is kept.
  const std::string failure = styles::MoveDocument(document, *renamed);
  if (!failure.empty()) {
    ShowFailure(failure);
    return;
  }
  // The item's text is the full path that opening, copying and deleting use, so it has to follow
  // the file.
  StyleDirListBox->item(row)->setText(Q(*renamed));
}

void TStylePanel::StyleLargeDirMenuItemClick(int rows) {
  SetPreviewSize(StyleDirListBox, dirSizes_, "DirPreview", rows);
  // The thumbnails are read again at their new size.
  if (StyleDirListBox->count() == 0 || scan_) return;
  std::vector<std::string> documents;
  // The paths come from the items and not from the folder, so the scan has the same rows as the
  // list, which TakeThumbnails relies on in a refresh.
  for (int row = 0; row < StyleDirListBox->count(); ++row) documents.push_back(S(StyleDirListBox->item(row)->text()));
  StartScan(std::move(documents), true);
}

// Starts reading thumbnails at the list's present layout, so the preview size has to be settled
// before. A first listing follows the incoming items to the end of the list; a refresh stays where
// the user is and replaces pictures in place.
void TStylePanel::StartScan(std::vector<std::string> documents, bool refresh) {
  const styles::ThumbnailLayout& layout = StyleDirListBox->Layout();
  followScan_ = !refresh;
  refreshing_ = refresh;
  // At most four threads: a ThreadCount() of 2 gives 2, and FolderScan lowers that further when
  // there are fewer documents.
  scan_ = std::make_unique<styles::FolderScan>(std::move(documents), layout.thumbnailWidth, layout.thumbnailHeight,
                                               std::min(kScanThreads, ThreadCount()));
  scanTimer_->start();
}

}  // namespace lwhirl
