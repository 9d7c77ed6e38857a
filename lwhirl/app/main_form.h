#pragma once
// TForm1, the main window of lwhirl. It owns the engine, the effect picture shown by Image1,
// the settings, the document name and the page control, fills in the engine's host interface
// (message boxes, the status bar, pending messages, held keys) and runs the File, Edit, View
// and Help commands. Every command is one QAction of the action table, keyed by its menu
// name; the menus, the toolbar and the hints are built from that table.
#include <QColorDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/recent_files.h"
#include "app/window_parts_form.h"
#include "app/window_settings.h"
#include "engine/canvas_interaction.h"
#include "engine/image_view_panel.h"
#include "engine/vuzu_do.h"
#include "gdi/bitmap.h"
#include "gdi/canvas.h"
#include "styles/effect_panel.h"
#include "styles/style_session.h"
#include "tools/host.h"
#include "tools/settings_store.h"

namespace lwhirl {

class TForm1;
class THelpForm;
class TOpenLWhirlDialog;
class TSaveLWhirlDialog;
class TEffectGenForm;
class TShortHelpPopup;
class TStyleCommands;
class TStylePanel;
class TTextInputForm;

class TForm1 : public QMainWindow,
               public Host,
               public PanelHost,
               public CanvasWindow,
               public styles::StyleHooks,
               private TVuzuDO::PanelRefresher {
  Q_OBJECT
 public:
  // What a test (or another front end) can put in place of the real thing.
  struct Options {
    QStringList arguments;  // the command line after the program's name
    QString programFolder;  // where "lwhirl.ini" is looked for; the executable's folder when empty
    // Message boxes; a QMessageBox when empty.
    std::function<MessageResult(const std::string& text, const std::string& caption, MessageIcon, MessageButtons)> ask;
    // The modal dialogs; their real runs when empty.
    std::function<bool(TOpenLWhirlDialog&)> runOpenDialog;
    std::function<bool(TSaveLWhirlDialog&)> runSaveDialog;
    std::function<bool(TTextInputForm&)> runTextInput;
    std::function<bool(TEffectGenForm&)> runGeneratorDialog;
    // Opening a web address; the desktop's browser when empty. False when nothing opened it.
    std::function<bool(const QString&)> openUrl;
  };

  TForm1();
  explicit TForm1(Options options);
  ~TForm1() override;

  // The action table: every menu entry (and the toolbar buttons that share its command) by
  // its menu name; nullptr for an unknown name.
  QAction* Action(std::string_view name) const;
  QMenu* Menu(std::string_view name) const;
  QToolButton* ToolButton(std::string_view name) const;
  TEffectPanel* PagePanel(int page) const { return panels_.at(page); }
  TStylePanel* StylePage() const { return stylePanel_; }
  // The effect generator's run and the style browser's window part.
  TStyleCommands* StyleCommands() const { return styleCommands_; }
  // Started as "lwhirl Saver": the full-screen show at the start, the end with it.
  bool SaverMode() const { return saverMode_; }
  // Puts a page's panel in place of the one there (each page's own issue of work).
  void SetPagePanel(int page, TEffectPanel* panel);

  // The document.
  const std::string& DocumentName() const { return documentName_; }
  bool Modified() const { return engine_->Modified != 0; }
  const RecentFiles& Recent() const { return *recent_; }
  bool ExpertMode() const override;
  int SmoothLevel() const;

  // The commands, as the menus and buttons run them; each shows its own errors.
  void NewMenuClick();
  void OpenMenuClick();
  // `saveAs`: always through the save dialog.
  void SaveMenuClick(bool saveAs);
  void FileReopenMenuClick(int p);
  void BearbeitenMenuClick();
  void UndoMenuClick();
  void KopierenMenuClick();
  void EinfuegenMenuClick();
  void ProfiSpeedButtonClick(QObject* sender);
  void SmoothSpeedButtonClick();
  void WmfWithColorSpeedButtonClick(QObject* sender);
  void TipdesTagesMenuClick();
  void KurzhilfeMenuClick();
  void AssitentMenuClick();
  void IndexMenuClick();
  void InfoMenuClick();
  void ImageSizeMenuClick();
  // The adjustment dialog in one of its modes (AlterWholeImage for the menu entry and the
  // toolbar button, a surface's texture for the Surface page).
  void AlterFullImageSpeedButtonClick(int mode);
  void PrintMenuClick();
  void CharDeformMenuClick();
  // Opens a file without the dialog (dropped files, the command line, the style folders).
  void OpenDocumentFile(const std::string& path);
  // The question before the effect is replaced; false when the command must stop.
  bool ConfirmSaveChanges();
  // The start-up message's work: the help popup position and the tip of the day.
  void StartupMessage();

  // The image view.
  void LayoutImage(bool reset);
  void ArrangeListColumns();
  void FormResize();
  // The parts of the window.
  ImageViewPanel* Image1;
  QScrollArea* ImageScrollBox;
  std::array<TImageResizer*, 8> ImageResizer;
  QWidget* ToolbarPanel;
  TPageControl* PageControl1;
  TStatusBar* StatusBar;
  QColorDialog* ColorDialog;
  THelpForm* HelpWindow();
  THelpForm* AssistantWindow();
  TShortHelpPopup* ShortHelpPopup() const { return popup_; }
  TOpenLWhirlDialog* OpenDialog() const { return openDialog_; }
  TSaveLWhirlDialog* SaveDialog() const { return saveDialog_; }

  // The window's background behind the picture.
  void PaintBackground(QPainter& painter, const QRect& area) const;


  // Host: what the engine asks of the window.
  MessageResult ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override;
  std::string WindowCaption(std::intptr_t handle) override;
  void SetActiveWindowCaption(const std::string& caption) override;
  void SetStatusText(const std::string& text) override;
  void ProcessMessages() override;
  KeyState Keys() override;
  void BevelProfileChanged() override;

  // PanelHost: what the pages ask of the window.
  TVuzuDO& Engine() override { return *engine_; }
  void Guarded(const std::function<void()>& command) override { Guard(command); }
  SettingsStore& Settings() override { return store_; }
  void RecalcAndRender() override;
  void RenderIfActive(QWidget* sender) override;
  void StartDelayedCalc(int intervalMs) override;
  void RefreshPanels(bool afterNew) override;
  int ActivePage() const override;
  void SetStatusPanel(int panel, const QString& text) override;
  void SetStatusText(const QString& text) override;
  void ShowShortHelp(QWidget* control, int context, int offset) override;
  void ShowHelpTopic(int context) override;
  void OpenWebPage(const QString& address) override;
  std::optional<TColor> ChooseColor(TColor initial) override;
  styles::StyleSession& Session() override { return *session_; }
  gdi::Bitmap& EffectPicture() override { return picture_; }
  CanvasInteraction& CanvasEditing() override { return *interaction_; }
  void AlterTexture(int surface) override;

  // CanvasWindow: what the editing on the picture asks of it.
  void SetStatusPanel(int panel, const std::string& text) override;
  std::string StatusPanel(int panel) const override;
  void SetStatusSingleText(const std::string& text) override;
  void EndSingleText() override;
  void SetImageCursor(int mode) override;
  void PictureChanged(gdi::Rect area) override;
  void RenderIfActive() override;
  void OpenDeformMenu(GPoint at) override;
  void SelectDrawMode(int mode) override;
  bool DeformPageActive() const override;
  bool BevelPageActive() const override;
  bool DraftQuality() const override;
  void ReportDisplayError(const std::string& message) override;
  void ResetImageLayout() override { LayoutImage(true); }

  // StyleHooks: what the styles and random effects ask of it.
  const gdi::Bitmap* Picture() override { return &picture_; }
  bool Rendered() override { return rendered_; }
  void ImageResized() override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultText) override;

  // The handles' drags and the clicks and moves beside the picture.
  void ImageResizerMouseDown(int number, QPoint clientPos);
  void ImageResizerMouseMove(QPoint clientPos);
  void ImageResizerMouseUp();
  void FormClick();
  void FormMouseMove();
  void PageControl1Change(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class TClientArea;
  friend class TStyleCommands;
  void ConnectStylePage();
  void RefreshPanels() override { RefreshPanels(false); }
  // Renders: with a page index only while that page is active; -1 always.
  void RenderPage(int page);
  // The picture changed its size: a new canvas on it, the view and the engine follow.
  void PictureResized();
  void RepaintImage();
  void BuildActions();
  void BuildMenus();
  void BuildToolbar();
  void BuildPages();
  void ApplyControlHints();
  void ApplyMenuHints();
  void ShowRecentFiles();
  void SetCaption();
  // Makes a fresh engine for Image1's client rectangle, keeping what lives across documents.
  std::unique_ptr<TVuzuDO> FreshEngine();
  void ReplaceEngine(std::unique_ptr<TVuzuDO> engine);
  void ResizePicture(int width, int height);
  void DoOpen(const std::string& path);
  void NewCommand();
  void OpenCommand();
  void SaveCommand(bool saveAs);
  void ReopenCommand(int p);
  void UndoCommand();
  void CopyCommand();
  void PasteCommand();
  void SmoothCommand();
  void WmfCommand(QObject* sender);
  // Runs a command, showing its error as the program's general error display does.
  void Guard(const std::function<void()>& command);
  void ShowError(const std::string& text);
  void RemoveOverlayBeforeOutput();
  // What the window's widgets get while the bottom guide line is awaited: true when taken.
  bool WaitForBottomLine(QWidget* widget, QEvent* event);
  void FormCreate();
  void FormDestroy();
  void DelayedCalcTimerTimer();
  std::string DefaultFolder() const;
  void ReadBackground();

  Options options_;
  SettingsStore store_;
  WindowSettings settings_;
  std::unique_ptr<RecentFiles> recent_;
  std::unique_ptr<TVuzuDO> engine_;
  gdi::Bitmap picture_;
  std::unique_ptr<gdi::Canvas> canvas_;
  std::string documentName_;
  bool saverMode_ = false;
  bool rendered_ = true;  // the latest RecalcAndRender drew the picture
  bool shortHelp_ = true;
  bool tipOfDay_ = true;
  int tipCounter_ = 0;
  bool destroyed_ = false;
  int displayErrors_ = 0;
  bool openByShortcut_ = false;
  QPoint helpPopupPoint_;
  QImage background_;
  QColor backgroundColor_;
  QColor inactiveTabColor_;

  TClientArea* client_;
  TPageTabBar* tabBar_;
  std::vector<TEffectPanel*> panels_;
  TStylePanel* stylePanel_ = nullptr;
  TStyleCommands* styleCommands_ = nullptr;
  std::map<std::string, QAction*, std::less<>> actions_;
  std::map<std::string, QMenu*, std::less<>> menus_;
  std::map<std::string, QToolButton*, std::less<>> toolButtons_;
  std::array<QAction*, RecentFiles::kMaxEntries> fileActions_{};
  QAction* fileSeparator_ = nullptr;
  TOpenLWhirlDialog* openDialog_ = nullptr;
  TSaveLWhirlDialog* saveDialog_ = nullptr;
  THelpForm* help_ = nullptr;
  THelpForm* assistant_ = nullptr;
  TShortHelpPopup* popup_ = nullptr;
  QTimer* DelayedCalcTimer;
  std::uint32_t delayedTick_ = 0;
  std::unique_ptr<CanvasInteraction> interaction_;
  std::unique_ptr<styles::StyleSession> session_;
  int lastPage_ = 0;

  // The drag of a resize handle.
  struct ResizeDrag {
    int handle = 0;  // 0: no drag
    QRect box;       // the scroll box at the start
    int left = 0, top = 0, right = 0, bottom = 0;
  } resize_;
  QWidget* resizeFrame_;
};

}  // namespace lwhirl
