#pragma once
// The Style page: the built-in styles in MainStyleListBox, and in expert mode the button
// strip StylePanel that switches the page between the built-in styles, a folder of
// documents (StyleDirListBox, the style browser) and the random effects' history
// (StyleRandomListBox), with their popup menus and status texts.
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "styles/effect_panel.h"
#include "styles/preset_list_panel.h"
#include "styles/random_effects.h"
#include "styles/style_folder.h"
#include "styles/thumbnail_list_panel.h"

namespace lwhirl {

// What the page asks of the window for the generator and the browser.
struct StyleWindow {
  // StyleRandomSpeedButtonClick: a generator run (the sender tells which entry started it).
  std::function<void(QObject* sender)> runGenerator;
  // Opens a document as the open command does without its dialog, asking to save changes
  // first; with `keepTextAndSize` the current text and picture size stay. False when the
  // document was not opened.
  std::function<bool(const std::string& path, bool keepTextAndSize)> openDocument;
  // The save dialog for a copy or a move: the proposed file name and start folder; the path
  // chosen, nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& fileName, const std::string& folder)> chooseTarget;
  // The program's folder, where the browser starts with Shift or Ctrl held.
  std::string programFolder;
};

class TStylePanel : public TEffectPanel {
  Q_OBJECT
 public:
  explicit TStylePanel(PanelHost& host, QWidget* parent = nullptr);
  ~TStylePanel() override;

  void SetWindow(StyleWindow window) { window_ = std::move(window); }
  styles::RandomEffects& Effects() { return effects_; }

  void RefreshFromEngine(bool afterNew) override;
  void ExpertModeChanged(bool on) override;
  void ArrangeColumns(int pageWidth) override;
  void WindowClosing(SettingsStore& store) override;

  // A click on a style (or on the note area). Errors of the style's texture files reach the
  // caller.
  void MainStyleListBoxClick(int row);
  // Back to the built-in styles; the history and the browser are emptied.
  void StyleStandardSpeedButtonClick();

  // The history of the random effects. ShowHistory brings it to the front for a generator
  // run; HistoryChanged adds the variations made since and selects the newest.
  void ShowHistory();
  void HistoryChanged();
  void StyleRandomListBoxClick(int row);
  // The preview size of the history (1 large, 2 medium, 3 small), written to GenPreview.
  void StyleLargeRandMenuItemClick(int rows);

  // The style browser: a folder chosen and listed, a document opened, the popup's commands.
  void StyleDirSpeedButtonClick();
  void StyleDirListBoxClick(int row);
  void StyleDirListBoxMouseMove(int row);
  void StyleDirPopupMenuPopup(int row);
  void CopyStyleDirMenuClick();
  void MoveStyleDirMenuClick();
  void DeleteStyleDirMenuClick();
  void RenameStyleDirMenuClick();
  void StyleLargeDirMenuItemClick(int rows);
  // Thumbnails are still being read.
  bool Listing() const { return scan_ != nullptr; }
  // The folder list's item under the mouse at the last popup (-1 none).
  int PopupPosition() const { return popupRow_; }

  // The folder chooser and the input box (the system's by default).
  std::function<QString(QWidget*, const QString&)> chooseFolder;
  std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& text)> inputBox;

  TPresetListBox* MainStyleListBox;
  TThumbnailListBox* StyleDirListBox;
  TThumbnailListBox* StyleRandomListBox;
  QWidget* StylePanel;
  QToolButton* StyleStandardSpeedButton;
  QToolButton* StyleDirSpeedButton;
  QToolButton* StyleRandomSpeedButton;
  QToolButton* StyleDirFestSpeedButton;
  QMenu* StyleRandomPopupMenu;
  QMenu* StyleDirPopupMenu;
  QAction *StyleLargeRandMenuItem, *StyleMediumRandMenuItem, *StyleSmallRandMenuItem;
  QAction *CopyStyleDirMenu, *MoveStyleDirMenu, *DeleteStyleDirMenu, *RenameStyleDirMenu;
  QMenu* StyleDirSizeMenuItem;
  QAction *StyleLargeDirMenuItem, *StyleMediumDirMenuItem, *StyleSmallDirMenuItem;

 private:
  void Front(QWidget* list, QToolButton* button);
  void StopListing();
  void TakeThumbnails();
  void ForgetHistory();
  std::string PopupDocument() const;
  // Copy or move through the save dialog; the moved document's item goes.
  void CopyOrMove(bool move);
  void ShowFailure(const std::string& message);
  // A list's preview size: its rows, its menu's check mark and its setting.
  void SetPreviewSize(TThumbnailListBox* list, const std::array<QAction*, 3>& entries, const char* setting, int rows);
  // Reads the thumbnails of documents: a new listing, or the listed ones again at a new size.
  void StartScan(std::vector<std::string> documents, bool refresh);

  StyleWindow window_;
  QStackedWidget* lists_;
  bool filled_ = false;
  styles::RandomEffects effects_;
  std::unique_ptr<styles::FolderScan> scan_;
  QTimer* scanTimer_;
  bool followScan_ = true;
  bool refreshing_ = false;  // the scan reads the listed documents' thumbnails again
  int popupRow_ = -1;
  std::array<QAction*, 3> randomSizes_{}, dirSizes_{};
  int pageWidth_ = 0;
};

}  // namespace lwhirl
