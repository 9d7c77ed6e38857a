#include "styles/deform_panel.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cstring>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "engine/image_view_panel.h"
#include "styles/outline_panel.h"
#include "styles/presets.h"
#include "styles/track_row_panel.h"
#include "tools/host.h"

namespace lwhirl {

namespace {

constexpr int kColumnWidth = 80;
constexpr int kSidePanelWidth = 128;
// The short help of the modes: 70 + mode, beside the list and 100 pixels lower.
constexpr int kModeHelp = 70;
constexpr int kHelpOffset = -100;
// The edge preset that bent lines need: points 8 apart, no displacement.
constexpr int kFineOutlinePreset = 3;

bool NoEdgeEffect(const TVuzuDO& e) { return e.Outline.OutlineStyle == 0 && e.Outline.OutlinePoints == 100; }

}  // namespace

TDeformPanel::TDeformPanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::DeformPage, parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);
  GuideStyleListBox = new TPresetListBox("GuideStyleListBox", 3, this);
  GuideStyleListBox->installEventFilter(this);
  layout->addWidget(GuideStyleListBox, 1);

  DeformPanel = new QWidget(this);
  DeformPanel->setObjectName("DeformPanel");
  DeformPanel->setFixedWidth(kSidePanelWidth);
  auto* buttons = new QVBoxLayout(DeformPanel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(2);
  const char* const names[] = {"DrawNormalSpeedButton", "DrawEditPointSpeedButton", "DrawGuidelinesSpeedButton",
                               "DrawSelGuideSpeedButton"};
  const char* const glyphs[] = {"DRAWMOVE", "DRAWPOINTS", "DRAWGUIDES", "DRAWLINE"};
  auto* group = new QButtonGroup(this);
  for (int tag = 0; tag < 4; ++tag) {
    QToolButton* button = PageButton(DeformPanel, names[tag], glyphs[tag], Q(texts::kDrawModeCaptions[tag]));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    group->addButton(button, tag);
    buttons->addWidget(button);
    modeButtons_[tag] = button;
    connect(button, &QToolButton::clicked, this, [this, button] { host_.Guarded([&] { DrawNormalSpeedButtonClick(button); }); });
  }
  DrawNormalSpeedButton = modeButtons_[0];
  DrawEditPointSpeedButton = modeButtons_[1];
  DrawGuidelinesSpeedButton = modeButtons_[2];
  DrawSelGuideSpeedButton = modeButtons_[3];
  DrawNormalSpeedButton->setChecked(true);
  layout->addWidget(DeformPanel);

  connect(GuideStyleListBox, &TPresetListBox::Clicked, this, [this](int row) {
    const KeyState keys = CurrentHost().Keys();
    host_.Guarded([&] { GuideStyleListBoxClick(row, keys.shift || keys.control); });
  });
}

void TDeformPanel::RefreshFromEngine(bool) {
  if (!filled_) {
    filled_ = true;
    std::vector<std::string> items;
    for (int p = 0; p < styles::GuidePresetCount; ++p) items.push_back(styles::PresetItemName(styles::PresetList::Guide, p));
    GuideStyleListBox->SetItems(items);
  }
  GuideStyleListBox->setCurrentRow(host_.Engine().GuideStyle);
}

void TDeformPanel::ExpertModeChanged(bool on) { DeformPanel->setVisible(on); }

void TDeformPanel::ArrangeColumns(int) { GuideStyleListBox->ArrangeColumns(kColumnWidth); }

void TDeformPanel::GuideStyleListBoxClick(int row, bool alternative) {
  TVuzuDO& e = host_.Engine();
  const TOutlineGroup before = e.Outline;
  styles::ApplyGuidePreset(host_.Session(), row, alternative);
  GuideStyleListBox->setCurrentRow(host_.Engine().GuideStyle);
  // Bent presets may have set the fine edge effect: the Outline page shows it chosen.
  if (outline_ && std::memcmp(&before, &e.Outline, sizeof before) != 0) outline_->ShowPreset(kFineOutlinePreset);
  if (IsActive()) host_.RecalcAndRender();
}

bool TDeformPanel::ChooseMode(int mode, bool shortHelp) {
  if (mode < 0 || mode > 3) return false;
  modeButtons_[mode]->setChecked(true);
  bool edgeSet = false;
  // Redrawing one line bends the text: it needs an edge effect to follow the line.
  if (mode == 3 && NoEdgeEffect(host_.Engine())) {
    if (outline_)
      outline_->OutlineListBoxClick(kFineOutlinePreset);
    else
      styles::ApplyOutlinePreset(host_.Session(), kFineOutlinePreset);
    edgeSet = true;
  }
  if (mode == 2) {
    // Drawing both lines starts on an empty picture; the remembered mode stays.
    if (shortHelp) host_.ShowShortHelp(GuideStyleListBox, kModeHelp + 2, kHelpOffset);
    return edgeSet;
  }
  if (shortHelp && IsActive() && mode != lastMode_) host_.ShowShortHelp(GuideStyleListBox, kModeHelp + mode, kHelpOffset);
  return edgeSet;
}

void TDeformPanel::DrawNormalSpeedButtonClick(QObject* sender) {
  int mode = 0;
  bool own = false;
  for (int tag = 0; tag < 4; ++tag)
    if (sender == modeButtons_[tag]) {
      mode = tag;
      own = true;
    }
  CanvasInteraction& canvas = host_.CanvasEditing();
  // Drawing both lines left a white picture, which the next mode replaces whatever it is.
  const bool changed = IsActive() && (mode != lastMode_ || canvas.DrawMode() == 2);
  const bool edgeSet = ChooseMode(mode, own);
  canvas.EnterDrawMode(mode);
  if (mode == 2) return;
  lastMode_ = mode;
  if (edgeSet)
    host_.RecalcAndRender();
  else if (changed)
    host_.RenderIfActive(this);
  else
    canvas.DrawOverlay();
}

// The window renders next and shows the mode's short help itself.
void TDeformPanel::DrawModeChanged(int mode) {
  if (mode < 0 || mode > 3) return;
  if (ChooseMode(mode, false) && IsActive()) host_.RecalcAndRender();
  if (mode != 2) lastMode_ = mode;
}

// The arrow keys on the list move guide points when the picture takes them.
bool TDeformPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GuideStyleListBox && event->type() == QEvent::KeyPress) {
    const CanvasKey key = CanvasKeyOf(static_cast<QKeyEvent*>(event)->key());
    bool consumed = false;
    if (key == CanvasKey::Left || key == CanvasKey::Up || key == CanvasKey::Right || key == CanvasKey::Down)
      host_.Guarded([&] { consumed = host_.CanvasEditing().ArrowKey(key); });
    if (consumed) return true;
  }
  return TEffectPanel::eventFilter(watched, event);
}

}  // namespace lwhirl
