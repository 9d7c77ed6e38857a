/*
 * Hosts the engine, a picture and its view in one widget and answers the interaction's window
 * callbacks. Input reaches the interaction through the view, the mode buttons or the popup menu;
 * the interaction calls back here to render, set the status or change the cursor. Rendering writes
 * into the shared picture, after which the view is told which area changed. Public fields record
 * the effects for inspection.
 */
#pragma once
// A small stand-in for the main window around the image view: the picture, a two-panel
// status line, the four mode buttons of the Deform page and the deform popup menu, enough to
// drive and look at the canvas interaction without the program.
#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "app/texts.h"
#include "base/cp1252.h"
#include "engine/canvas_interaction.h"
#include "engine/image_view_panel.h"
#include "gdi/canvas.h"

class CanvasHarness : public QWidget, public lwhirl::CanvasWindow {
 public:
  CanvasHarness(int width, int height)
      : engine({0, 0, width, height}), picture(width, height), view(new lwhirl::ImageViewPanel(picture)) {
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    const char* captions[4] = {" Move", " Edit points", " Draw guides", " Redraw line"};
    for (int m = 0; m < 4; ++m) {
      auto* b = new QRadioButton(QString::fromLatin1(captions[m]));
      buttons.addButton(b, m);
      modes->addWidget(b);
    }
    buttons.button(0)->setChecked(true);
    modes->addStretch();
    layout->addLayout(modes);
    layout->addWidget(view);
    auto* status = new QHBoxLayout;
    for (QLabel*& label : panels) {
      label = new QLabel;
      label->setFrameShape(QFrame::StyledPanel);
      status->addWidget(label);
    }
    status->setStretch(1, 1);
    layout->addLayout(status);
    view->SetInteraction(&ui);
    // idClicked fires for user clicks only, so the setChecked call inside SelectDrawMode does not
    // come back here.
    QObject::connect(&buttons, &QButtonGroup::idClicked, [this](int m) { SelectDrawMode(m); });
    gdi::Canvas canvas(picture);
    // Calls the engine directly, so recalcs stays 0 and no overlay is drawn for the first picture.
    engine.RecalcAndRender(canvas, false);
    view->PictureChanged({0, 0, width, height});
  }

  // Writing either panel ends single-text mode, while EndSingleText clears only the flag and
  // leaves the text standing.
  void SetStatusPanel(int panel, const std::string& text) override {
    singleText = false;
    panels[panel]->setText(QString::fromStdString(text));
  }
  std::string StatusPanel(int panel) const override { return panels[panel]->text().toStdString(); }
  void EndSingleText() override { singleText = false; }
  void SetStatusSingleText(const std::string& text) override {
    singleText = true;
    panels[1]->setText(QString::fromStdString(text));
  }
  void SetImageCursor(int mode) override {
    cursor = mode;
    view->SetCursorMode(mode);
  }
  void PictureChanged(gdi::Rect area) override { view->PictureChanged(area); }
  void RecalcAndRender() override {
    ++recalcs;
    gdi::Canvas canvas(picture);
    engine.RecalcAndRender(canvas, false);
    view->PictureChanged({0, 0, picture.Width(), picture.Height()});
    // The overlay comes last, once the fresh render is in the picture.
    ui.DrawOverlay();
  }
  // Draws from the engine's existing state without recalculating, so recalcs does not count it.
  void RenderIfActive() override {
    gdi::Canvas canvas(picture);
    engine.Render(canvas, false);
    view->PictureChanged({0, 0, picture.Width(), picture.Height()});
    ui.DrawOverlay();
  }
  void OpenDeformMenu(lwhirl::GPoint at) override {
    menus.push_back(at);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const lwhirl::DeformMenuState state = ui.DeformMenu();
    for (int e = 0; e < lwhirl::DeformEntryCount; ++e) {
      const char* caption = lwhirl::texts::kDeformMenu[e];
      // An empty caption becomes a separator but keeps its index, so e stays the command number
      // for the entries after it.
      QAction* action = *caption ? menu->addAction(QString::fromLatin1(caption)) : menu->addSeparator();
      action->setVisible(state.visible[e]);
      action->setEnabled(state.enabled[e]);
      // Must precede setChecked, which has no effect on an action that is not checkable.
      action->setCheckable(state.checked[e]);
      action->setChecked(state.checked[e]);
      QObject::connect(action, &QAction::triggered, [this, e] { ui.DeformMenuCommand(e); });
    }
    // popup returns at once, so the lambdas above capture e by value; the position is in view
    // coordinates and needs mapping to the screen.
    menu->popup(view->mapToGlobal(QPoint(at.x, at.y)));
  }
  void SelectDrawMode(int mode) override {
    buttons.button(mode)->setChecked(true);
    ui.EnterDrawMode(mode);
    // Mode 2 keeps the picture as it stands; the other modes render it anew with their overlay.
    if (mode != 2) RenderIfActive();
  }
  bool DeformPageActive() const override { return true; }
  bool BevelPageActive() const override { return false; }
  bool DraftQuality() const override { return false; }
  void ReportDisplayError(const std::string&) override {}
  void ResetImageLayout() override {}

  lwhirl::TVuzuDO engine;
  // Declared before view and ui because both are constructed with it, and members initialize in
  // declaration order.
  gdi::Bitmap picture;
  lwhirl::ImageViewPanel* view;
  lwhirl::CanvasInteraction ui{engine, picture, *this};
  QButtonGroup buttons;
  QLabel* panels[2] = {};
  bool singleText = false;
  int cursor = -2, recalcs = 0;
  std::vector<lwhirl::GPoint> menus;
};
