/*
 * Builds the page of preset shadows and value boxes and carries values between it and the engine's
 * shadow. A click on the list applies a preset, refills the boxes from the engine and renders; a
 * choice or Enter in a box goes the other way, through ShadowComboBoxClick, which reads the boxes
 * together into the engine. The six number boxes are matched by position, so the order in
 * NumberBoxes must agree with the arrays in UpdateShadowPanel and ShadowComboBoxClick.
 */
#include "styles/shadow_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <span>

#include "app/texts.h"
#include "app/ui_text_form.h"
#include "styles/panel_values.h"
#include "styles/presets.h"
#include "tools/utils_dialog.h"

namespace lwhirl {

namespace {

constexpr int kColumnWidth = 60;
constexpr int kSidePanelWidth = 276;
constexpr int kBoxWidth = 76;

QComboBox* NumberBox(QWidget* parent, const char* name, std::span<const std::string_view> items, int rows) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // Otherwise Qt would add each typed value to the list on Enter.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setFixedWidth(kBoxWidth);
  for (std::string_view item : items) box->addItem(Q(item));
  // Zero rows keeps Qt's own limit on the length of the open list.
  if (rows > 0) box->setMaxVisibleItems(rows);
  return box;
}

}  // namespace

// The widgets are owned by their Qt parents, so the plain pointers in the class need no deletion.
TShadowPanel::TShadowPanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::ShadowPage, parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);
  ShadowListBox = new TPresetListBox("ShadowListBox", 2, this);
  layout->addWidget(ShadowListBox, 1);

  ShadowPanel = new QWidget(this);
  ShadowPanel->setObjectName("ShadowPanel");
  ShadowPanel->setFixedWidth(kSidePanelWidth);
  ColorComboBox = new TColorComboBox("ColorComboBox", ShadowPanel);
  ColorComboBox->setFixedWidth(kBoxWidth);
  ShadowBlurComboBox = NumberBox(ShadowPanel, "ShadowBlurComboBox", texts::kShadowBlurItems, 12);
  ShadowIntensityComboBox = NumberBox(ShadowPanel, "ShadowIntensityComboBox", texts::kShadowIntensityItems, 0);
  ShadowXComboBox = NumberBox(ShadowPanel, "ShadowXComboBox", texts::kShadowOffsetItems, 12);
  ShadowYComboBox = NumberBox(ShadowPanel, "ShadowYComboBox", texts::kShadowOffsetItems, 12);
  ShadowAngleComboBox = NumberBox(ShadowPanel, "ShadowAngleComboBox", texts::kShadowAngleItems, 0);
  ShadowSizeComboBox = NumberBox(ShadowPanel, "ShadowSizeComboBox", texts::kShadowSizeItems, 0);

  // Captions and boxes in two columns: colour, opacity, offsets; blur, slant, length.
  auto* grid = new QGridLayout(ShadowPanel);
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(6);
  // This order is that of the captions in kShadowBoxCaptions, not that of NumberBoxes; the three
  // arrays here must change together.
  QWidget* const boxes[] = {ColorComboBox, ShadowBlurComboBox, ShadowIntensityComboBox, ShadowXComboBox,
                            ShadowYComboBox, ShadowAngleComboBox, ShadowSizeComboBox};
  const int places[][2] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}};
  for (int i = 0; i < 7; ++i) {
    auto* caption = new QLabel(Q(texts::kShadowBoxCaptions[i]), ShadowPanel);
    caption->setBuddy(boxes[i]);
    // Each place is a row and one of two column pairs: {1, 1} puts the caption in grid column 2
    // and its box in column 3.
    grid->addWidget(caption, places[i][0], places[i][1] * 2);
    grid->addWidget(boxes[i], places[i][0], places[i][1] * 2 + 1);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // Rows 0 to 3 hold the boxes; the empty row 4 takes the spare height and keeps them at the top.
  grid->setRowStretch(4, 1);
  layout->addWidget(ShadowPanel);

  connect(ShadowListBox, &TPresetListBox::Clicked, this, [this](int row) { host_.Guarded([&] { ShadowListBoxClick(row); }); });
  // Qt sends activated only for a user's choice, so filling the boxes in UpdateShadowPanel does
  // not come back as an input.
  connect(ColorComboBox, &QComboBox::activated, this, [this] { host_.Guarded([this] { ColorComboBoxClick(); }); });
  for (QComboBox* box : NumberBoxes()) {
    connect(box, &QComboBox::activated, this, [this, box] { host_.Guarded([&] { ShadowComboBoxClick(box); }); });
    box->lineEdit()->installEventFilter(this);
  }
}

void TShadowPanel::RefreshFromEngine(bool afterNew) {
  UpdateShadowPanel(nullptr);
  // Has to follow the update, which clears the list's selection when called without the list as
  // sender.
  if (afterNew) ShadowListBox->setCurrentRow(0);
}

void TShadowPanel::ExpertModeChanged(bool on) { ShadowPanel->setVisible(on); }

void TShadowPanel::ArrangeColumns(int) { ShadowListBox->ArrangeColumns(kColumnWidth); }

void TShadowPanel::ShadowListBoxClick(int row) {
  styles::ApplyShadowPreset(host_.Session(), row);
  ShadowListBox->setCurrentRow(row);
  // On an inactive page the preset still reaches the engine, but the boxes are not refilled and
  // nothing is rendered.
  if (!IsActive()) return;
  UpdateShadowPanel(ShadowListBox);
  host_.RenderIfActive(this);
}

void TShadowPanel::UpdateShadowPanel(QObject* sender) {
  // The preset names are filled in once, at the first update, not in the constructor.
  if (!filled_) {
    filled_ = true;
    std::vector<std::string> items;
    for (int p = 0; p < styles::ShadowPresetCount; ++p) items.push_back(styles::PresetItemName(styles::PresetList::Shadow, p));
    ShadowListBox->SetItems(items);
  }
  // When the call does not come from the list, the engine's values need not match a preset, so no
  // row stays marked.
  if (sender != ShadowListBox) {
    ShadowListBox->clearSelection();
    ShadowListBox->setCurrentRow(-1);
  }
  const TShadowGroup& s = host_.Engine().Shadow;
  const styles::ShadowBoxTexts t = styles::ShadowBoxesOf(s);
  const std::string* texts[] = {&t.x, &t.y, &t.blur, &t.intensity, &t.angle, &t.size};
  const auto boxes = NumberBoxes();
  for (int i = 0; i < 6; ++i) SelectComboText(boxes[i], Q(*texts[i]));
  ColorComboBox->ShowColor(s.ShadowColor);
}

void TShadowPanel::ColorComboBoxClick() {
  // Runs first, so that a custom colour chosen in the dialog is already in the box when
  // ShadowComboBoxClick reads it.
  ColorComboBox->ChooseCustom([this](TColor c) { return host_.ChooseColor(c); });
  ShadowComboBoxClick(ColorComboBox);
}

void TShadowPanel::ShadowComboBoxClick(QObject* sender) {
  using styles::ShadowBox;
  // Stays Color when the sender is none of the six number boxes, which is how the colour box is
  // recognised.
  ShadowBox which = ShadowBox::Color;
  const ShadowBox kinds[] = {ShadowBox::X, ShadowBox::Y, ShadowBox::Blur, ShadowBox::Intensity, ShadowBox::Angle,
                             ShadowBox::Size};
  const auto boxes = NumberBoxes();
  for (int i = 0; i < 6; ++i)
    if (sender == boxes[i]) which = kinds[i];
  // The texts must stand in the field order of ShadowBoxTexts: x, y, blur, intensity, angle, size.
  // ReadShadowBoxes gets them all, with the box that changed named in `which`.
  const styles::ShadowBoxTexts t{S(ShadowXComboBox->currentText()),         S(ShadowYComboBox->currentText()),
                                 S(ShadowBlurComboBox->currentText()),      S(ShadowIntensityComboBox->currentText()),
                                 S(ShadowAngleComboBox->currentText()),     S(ShadowSizeComboBox->currentText())};
  if (styles::ReadShadowBoxes(host_.Engine(), t, ColorComboBox->Color(), which)) SelectComboText(ShadowBlurComboBox, "0");
  host_.RenderIfActive(this);
}

// Enter in a box applies it; typing alone applies nothing.
bool TShadowPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
      for (QComboBox* box : NumberBoxes())
        if (watched == box->lineEdit()) {
          host_.Guarded([&] { ShadowComboBoxClick(box); });
          // Ends the event here, so that the combo box does not handle Enter as well and apply a
          // matching item a second time.
          return true;
        }
  }
  return TEffectPanel::eventFilter(watched, event);
}

}  // namespace lwhirl
