#pragma once
// The pages of the main window's page control. Each page is one TEffectPanel: it holds the
// widgets of its group of effect parameters and their wiring, reads the engine in
// RefreshFromEngine and writes it through the core functions of styles/, then asks the window
// for one of the two render triggers. The window reaches every panel through this base class
// and offers its services through PanelHost.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "engine/canvas_interaction.h"
#include "engine/vuzu_do.h"
#include "styles/style_session.h"
#include "tools/settings_store.h"

namespace lwhirl {

class PanelHost {
 public:
  // The engine of the moment: New and Open replace it, so a panel never keeps a reference.
  virtual TVuzuDO& Engine() = 0;
  // Runs a command of a page, showing its error as the program's general error display does
  // (a cancelled one ends silently).
  virtual void Guarded(const std::function<void()>& command) = 0;
  virtual SettingsStore& Settings() = 0;
  // After a change of the text's shape (text, font, spacing, jitter, guide lines, edge effect,
  // image size).
  virtual void RecalcAndRender() = 0;
  // After any other change; with a page as sender only while that page is active.
  virtual void RenderIfActive(QWidget* sender) = 0;
  // The delayed render of track bars (300 ms) and typing (500 ms): every call restarts the
  // wait; once the input has paused for half the interval the active page's DelayedRender runs.
  virtual void StartDelayedCalc(int intervalMs) = 0;
  // Every panel re-reads the engine; `afterNew` selects the first preset of each list.
  virtual void RefreshPanels(bool afterNew) = 0;
  virtual int ActivePage() const = 0;
  virtual bool ExpertMode() const = 0;
  // The status bar: panel 0 or 1 (which leaves the single-text mode), or the single text.
  virtual void SetStatusPanel(int panel, const QString& text) = 0;
  virtual void SetStatusText(const QString& text) = 0;
  // A help popup next to `control` (170 pixels right, 150 + offset up), for a context above 0.
  virtual void ShowShortHelp(QWidget* control, int context, int offset) = 0;
  virtual void ShowHelpTopic(int context) = 0;
  virtual void OpenWebPage(const QString& address) = 0;
  // The window's colour dialog, with its custom colours; nothing when it was cancelled.
  virtual std::optional<TColor> ChooseColor(TColor initial) = 0;
  // What the styles, presets and random effects work on besides the engine: the values of
  // the panels' boxes (the text memo's "typed by the user" mark among them) and the lists.
  virtual styles::StyleSession& Session() = 0;
  // The effect picture of Image1 (what renders and exports draw into).
  virtual gdi::Bitmap& EffectPicture() = 0;
  // The editing on the picture, which the Deform page's mode buttons and its list's arrow
  // keys drive (the engine's object of the moment, like Engine()).
  virtual CanvasInteraction& CanvasEditing() = 0;
  // The texture button of the Surface page: the adjustment dialog for the texture of a surface
  // (0 the background, 1 the text), refused with a message while neither surface is a texture.
  virtual void AlterTexture(int surface) = 0;

 protected:
  ~PanelHost() = default;
};

class TEffectPanel : public QWidget {
  Q_OBJECT
 public:
  // `page` is the page's index (texts::PageIndex); the object name becomes the page's name.
  TEffectPanel(PanelHost& host, int page, QWidget* parent = nullptr);

  int Page() const { return page_; }
  bool IsActive() const { return host_.ActivePage() == page_; }

  // Re-reads every control from the engine (RefreshPanels); `afterNew` selects the first
  // entry of the preset lists, otherwise they lose their selection.
  virtual void RefreshFromEngine(bool /*afterNew*/) {}
  // The render of the delayed-calculation timer while this page is active.
  virtual void DelayedRender() { host_.RecalcAndRender(); }
  // Expert mode switched: show or hide the side panel and the advanced controls.
  virtual void ExpertModeChanged(bool /*on*/) {}
  // The column counts of the lists for the page's width (ArrangeListColumns).
  virtual void ArrangeColumns(int /*pageWidth*/) {}
  // A change of the text's shape begins (RecalcAndRender's first step).
  virtual void RecalcStarting() {}
  // The page became the active page, or is being left.
  virtual void Shown() {}
  virtual void Leaving() {}
  // The editing mode of the picture changed (0 move, 1 edit points, 2 draw both lines, 3
  // redraw one line): the Deform page shows it on its buttons.
  virtual void DrawModeChanged(int /*mode*/) {}
  // The window closes: write this page's settings and remove its temporary files.
  virtual void WindowClosing(SettingsStore& /*store*/) {}

 protected:
  PanelHost& host_;

 private:
  int page_;
};

}  // namespace lwhirl
