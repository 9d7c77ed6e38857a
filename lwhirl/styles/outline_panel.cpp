/*
 * Builds the outline page and carries values both ways between its controls and the engine's
 * outline fields. A preset, a kind button, a track bar, a step button or a typed value first
 * changes the engine; then UpdateOutlinePanel reads the engine back into the other controls, and
 * last a rendering is requested. The signal handlers run inside host_.Guarded, so an error thrown
 * by the reading of typed text passes through there. The step buttons request their rendering
 * without asking IsActive, which the other handlers do first.
 */
#include "styles/outline_panel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "styles/panel_values.h"
#include "styles/presets.h"

namespace lwhirl {

namespace {

constexpr int kColumnWidth = 50;
constexpr int kSidePanelWidth = 246;
constexpr int kTrackDelay = 300;

}  // namespace

TOutlinePanel::TOutlinePanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::OutlinePage, parent) {
  setFocusPolicy(Qt::ClickFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);
  OutlineListBox = new TPresetListBox("OutlineListBox", 2, this);
  layout->addWidget(OutlineListBox, 1);

  OutlinePanel = new QWidget(this);
  OutlinePanel->setObjectName("OutlinePanel");
  OutlinePanel->setFixedWidth(kSidePanelWidth);
  auto* column = new QVBoxLayout(OutlinePanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* kinds = new QHBoxLayout;
  kinds->setSpacing(2);
  const char* const names[] = {"OutlineSternSpeedButton", "OutlineRandomSternSpeedButton", "OutlineBezierSpeedButton",
                               "OutlineRandomBezierSpeedButton", "OutlineNoiseSpeedButton"};
  const char* const glyphs[] = {"OUTLINESTERN", "OUTLINERANDOMSTERN", "OUTLINEBEZIER", "OUTLINERANDOMBEZIER",
                                "OUTLINENOISE"};
  // The button's index in KindButtons is the OutlineStyle value it sets, so the two tables above
  // must keep their order.
  auto* group = new QButtonGroup(this);
  for (int tag = 0; tag < 5; ++tag) {
    QToolButton* button = PageButton(OutlinePanel, names[tag], glyphs[tag]);
    button->setFixedSize(34, 30);
    group->addButton(button, tag);
    kinds->addWidget(button);
    KindButtons[tag] = button;
    connect(button, &QToolButton::clicked, this, [this, button] { host_.Guarded([&] { OutlineSternSpeedButtonClick(button); }); });
  }
  kinds->addStretch(1);
  column->addLayout(kinds);
  // setChecked does not emit clicked, so this choice changes nothing in the engine.
  KindButtons[0]->setChecked(true);

  PointsRow = new TTrackRow({"OutlinePointsTrackBar", "OutlinePointsEdit", "OutlineSpeedButton1", "OutlineSpeedButton2"},
                            0, 20, 3, Q(texts::kOutlineRowCaptions[0]), OutlinePanel);
  XRow = new TTrackRow({"OutlineXTrackBar", "OutlineXEdit", "OutlineSpeedButton3", "OutlineSpeedButton4"}, 0, 30, 5,
                       Q(texts::kOutlineRowCaptions[1]), OutlinePanel);
  YRow = new TTrackRow({"OutlineYTrackBar", "OutlineYEdit", "OutlineSpeedButton5", "OutlineSpeedButton6"}, 0, 30, 5,
                       Q(texts::kOutlineRowCaptions[2]), OutlinePanel);
  InnerRow = new TTrackRow({"OutlineInnerTrackBar", "OutlineInnerEdit", "OutlineSpeedButton7", "OutlineSpeedButton8"},
                           -20, 20, 5, Q(texts::kOutlineRowCaptions[3]), OutlinePanel);
  drag_ = new TDragRender(this, [this](bool) {
    if (IsActive()) host_.Guarded([this] { host_.RecalcAndRender(); });
  });
  // Tags run 1 to 8 in the order of Rows(), minus before plus, which is the numbering StepOutline
  // decodes: the minus of YRow gets tag 5, and (5 + 1) / 2 = 3 selects OutlineY there. Each lambda
  // holds its own copy of the tag, so the increment does not touch it.
  int tag = 1;
  for (TTrackRow* row : Rows()) {
    column->addWidget(row);
    drag_->Watch(row->Track);
    connect(row->Track, &QSlider::valueChanged, this, [this, row] { host_.Guarded([&] { OutlineTrackBarChange(row->Track); }); });
    row->Edit->installEventFilter(this);
    for (QToolButton* step : {row->Minus, row->Plus}) {
      connect(step, &QToolButton::clicked, this, [this, tag] { host_.Guarded([&] { OutlineSpeedButtonClick(tag); }); });
      ++tag;
    }
  }
  column->addStretch(1);
  layout->addWidget(OutlinePanel);

  connect(OutlineListBox, &TPresetListBox::Clicked, this, [this](int row) { host_.Guarded([&] { OutlineListBoxClick(row); }); });
}

void TOutlinePanel::RefreshFromEngine(bool afterNew) {
  if (!filled_) {
    filled_ = true;
    std::vector<std::string> items;
    for (int p = 0; p < styles::OutlinePresetCount; ++p) items.push_back(styles::PresetItemName(styles::PresetList::Outline, p));
    OutlineListBox->SetItems(items);
  }
  // Selecting a row from code emits no Clicked, so no preset is applied here; -1 leaves nothing
  // selected, since the engine's values need not match a preset.
  OutlineListBox->setCurrentRow(afterNew ? 0 : -1);
  UpdateOutlinePanel(nullptr);
}

void TOutlinePanel::ExpertModeChanged(bool on) { OutlinePanel->setVisible(on); }

void TOutlinePanel::ArrangeColumns(int) { OutlineListBox->ArrangeColumns(kColumnWidth); }

void TOutlinePanel::OutlineListBoxClick(int row) {
  styles::ApplyOutlinePreset(host_.Session(), row);
  ShowPreset(row);
  if (IsActive()) host_.RecalcAndRender();
}

void TOutlinePanel::ShowPreset(int row) {
  OutlineListBox->setCurrentRow(row);
  UpdateOutlinePanel(OutlineListBox);
}

// The sender decides what is left alone. A slider keeps all sliders where they are while the texts
// are rewritten; an edit keeps all texts, so half-typed input is not overwritten, while the
// sliders move; a kind button skips the check marks. A null sender or the list box refreshes
// everything.
void TOutlinePanel::UpdateOutlinePanel(QObject* sender) {
  const TVuzuDO& e = host_.Engine();
  const TOutlineGroup& o = e.Outline;
  const bool byKind = std::find(KindButtons.begin(), KindButtons.end(), sender) != KindButtons.end();
  // A style above 4 has no button and would index past the array; the checked button then stays as
  // it was.
  if (!byKind && o.OutlineStyle < KindButtons.size()) KindButtons[o.OutlineStyle]->setChecked(true);
  // Fineness and inner value are shown as track positions, not as engine values: OutlinePoints 100
  // shows 0, and OutlineInner 5 shows 1 - 5 = -4.
  const int positions[] = {styles::OutlineTrackForPoints(o.OutlinePoints), o.OutlineX, o.OutlineY,
                           styles::OutlineTrackForInner(e.OutlineInner)};
  const auto rows = Rows();
  for (int i = 0; i < 4; ++i) {
    if (sender != rows[i]->Track && qobject_cast<QSlider*>(sender) == nullptr) rows[i]->ShowPosition(positions[i]);
    if (qobject_cast<QLineEdit*>(sender) == nullptr) rows[i]->ShowText(QString::number(positions[i]));
  }
}

void TOutlinePanel::OutlineSternSpeedButtonClick(QToolButton* button) {
  TVuzuDO& e = host_.Engine();
  const int tag = static_cast<int>(std::find(KindButtons.begin(), KindButtons.end(), button) - KindButtons.begin());
  if (tag >= 5) return;
  e.Outline.OutlineSeed = host_.Session().Tick();
  e.Outline.OutlineStyle = static_cast<std::uint8_t>(tag);
  UpdateOutlinePanel(button);
  if (IsActive()) host_.RecalcAndRender();
}

void TOutlinePanel::OutlineTrackBarChange(QSlider* track) {
  TVuzuDO& e = host_.Engine();
  const int p = track->value();
  if (track == PointsRow->Track) e.Outline.OutlinePoints = styles::OutlinePointsForTrack(p);
  if (track == XRow->Track) e.Outline.OutlineX = p;
  if (track == YRow->Track) e.Outline.OutlineY = p;
  if (track == InnerRow->Track) e.OutlineInner = static_cast<std::int16_t>(styles::OutlineInnerForTrack(p));
  UpdateOutlinePanel(track);
  // A true result of Changed suppresses the delayed calculation; the callback given to drag_ in
  // the constructor is the other way to a rendering.
  if (!drag_->Changed(track) && IsActive()) host_.StartDelayedCalc(kTrackDelay);
}

void TOutlinePanel::OutlineSpeedButtonClick(int tag) {
  styles::StepOutline(host_.Engine(), tag);
  setFocus();
  UpdateOutlinePanel(nullptr);
  host_.RecalcAndRender();
}

void TOutlinePanel::OutlineEditKeyUp(QLineEdit* edit) {
  // isModified is set by typing and reset by setText, so releasing Tab or an arrow key reads
  // nothing. An emptied edit is skipped too, and the engine keeps its last value.
  if (!edit->isModified() || edit->text().isEmpty()) return;
  // Cleared before the read, which can throw: otherwise a later release of an arrow key would read
  // the same bad text and fail again.
  edit->setModified(false);
  styles::ReadOutlineEdits(host_.Engine(), {S(PointsRow->Edit->text()), S(XRow->Edit->text()), S(YRow->Edit->text()),
                                            S(InnerRow->Edit->text())});
  UpdateOutlinePanel(edit);
  if (IsActive()) host_.RecalcAndRender();
}

bool TOutlinePanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) host_.Guarded([&] { OutlineEditKeyUp(edit); });
  return TEffectPanel::eventFilter(watched, event);
}

}  // namespace lwhirl
