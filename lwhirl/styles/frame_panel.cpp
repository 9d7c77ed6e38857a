/*
 * Keeps three places in step: the widgets, the engine's Frame group and the session's Boxes, which
 * hold the texts the frame presets read. A click on the list applies a preset, then copies the
 * row's kind to the engine and the engine's values to the boxes. An edit goes the other way: the
 * box texts are stored in the session, read from there into the engine, and the picture is
 * rendered. The user's actions run through the host's Guarded. The first refresh fills the list,
 * so it must come before a row can be selected.
 */
#include "styles/frame_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "app/ui_text_form.h"
#include "base/error.h"
#include "styles/panel_values.h"
#include "styles/presets.h"
#include "tools/utils_dialog.h"

namespace lwhirl {

namespace {

constexpr int kColumnWidth = 65;
constexpr int kSidePanelWidth = 150;
constexpr int kBoxWidth = 70;

QComboBox* ValueBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // Typed text stays out of the item list: without NoInsert, Enter would add each new number as an
  // item.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setFixedWidth(kBoxWidth);
  for (std::string_view item : texts::kFrameBoxItems) box->addItem(Q(item));
  return box;
}

QLabel* Picture(QWidget* parent, const char* name, const char* glyph) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setPixmap(AppIcon(glyph).pixmap(24, 24));
  label->setFixedSize(26, 26);
  return label;
}

}  // namespace

TFramePanel::TFramePanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::FramePage, parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);
  FrameListBox = new TPresetListBox("FrameListBox", 2, this);
  layout->addWidget(FrameListBox, 1);

  FramePanel = new QWidget(this);
  FramePanel->setObjectName("FramePanel");
  FramePanel->setFixedWidth(kSidePanelWidth);
  FrameBGSizeComboBox = ValueBox(FramePanel, "FrameBGSizeComboBox");
  FrameBGPointsComboBox = ValueBox(FramePanel, "FrameBGPointsComboBox");
  FrameBGColorComboBox = new TColorComboBox("FrameBGColorComboBox", FramePanel);
  FrameBGColorComboBox->setFixedWidth(kBoxWidth);
  FrameWidthImage = Picture(FramePanel, "FrameWidthImage", "FRAMEWIDTH");
  FramePointsImage = Picture(FramePanel, "FramePointsImage", "FRAMEPOINTS");
  FrameHeightImage = Picture(FramePanel, "FrameHeightImage", "FRAMEHEIGHT");
  FrameColorImage = Picture(FramePanel, "FrameColorImage", "FRAMECOLOR");
  FrameHeightImage->hide();
  auto* grid = new QGridLayout(FramePanel);
  grid->setContentsMargins(0, 4, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(6);
  grid->addWidget(FrameWidthImage, 0, 0);
  grid->addWidget(new QLabel(Q(texts::kFrameBoxCaptions[0]), FramePanel), 0, 1);
  grid->addWidget(FrameBGSizeComboBox, 0, 2);
  grid->addWidget(FramePointsImage, 1, 0);
  // Shares its cell with FramePointsImage, because the second box serves both values; the
  // picture's visibility tells which one it holds.
  grid->addWidget(FrameHeightImage, 1, 0);
  secondCaption_ = new QLabel(Q(texts::kFrameBoxCaptions[1]), FramePanel);
  grid->addWidget(secondCaption_, 1, 1);
  grid->addWidget(FrameBGPointsComboBox, 1, 2);
  grid->addWidget(FrameColorImage, 2, 0);
  colorCaption_ = new QLabel(Q(texts::kFrameBoxCaptions[3]), FramePanel);
  grid->addWidget(colorCaption_, 2, 1);
  grid->addWidget(FrameBGColorComboBox, 2, 2);
  grid->setColumnStretch(1, 1);
  // The empty fourth row takes the spare height, which keeps the three rows together at the top.
  grid->setRowStretch(3, 1);
  layout->addWidget(FramePanel);

  // The boxes' starting values, which the frame presets read.
  FrameBGSizeComboBox->setCurrentIndex(2);
  FrameBGPointsComboBox->setCurrentIndex(0);

  connect(FrameListBox, &TPresetListBox::Clicked, this, [this](int row) { host_.Guarded([&] { FrameListBoxClick(row); }); });
  // Both signals come from the user only. Texts set by the code, as in SyncFrameKind, do not come
  // back here as edits.
  for (QComboBox* box : {FrameBGSizeComboBox, FrameBGPointsComboBox}) {
    connect(box, &QComboBox::activated, this, [this] { host_.Guarded([this] { FrameBGComboBoxChange(); }); });
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { host_.Guarded([this] { FrameBGComboBoxChange(true); }); });
  }
  connect(FrameBGColorComboBox, &QComboBox::activated, this,
          [this] { host_.Guarded([this] { FrameBGColorComboBoxChange(); }); });
}

void TFramePanel::RefreshFromEngine(bool) {
  // The items stand in list order, not in the order of the engine's style numbers; SyncFrameKind
  // translates between the two.
  if (!filled_) {
    filled_ = true;
    std::vector<std::string> items;
    for (int p = 0; p < styles::FramePresetCount; ++p) items.push_back(styles::PresetItemName(styles::PresetList::Frame, p));
    FrameListBox->SetItems(items);
  }
  FrameBGColorComboBox->ShowColor(host_.Engine().Frame.FrameBGColor);
  // Also stores the second box in the session, so only the size and the colour are left to store
  // below.
  SyncFrameKind(true);
  SelectComboText(FrameBGSizeComboBox, QString::number(host_.Engine().Frame.FrameBGSize));
  host_.Session().Boxes.FrameSize = S(FrameBGSizeComboBox->currentText());
  host_.Session().Boxes.FrameColor = FrameBGColorComboBox->Color();
}

// A hidden panel takes no room in the layout, so the list then gets the full width.
void TFramePanel::ExpertModeChanged(bool on) { FramePanel->setVisible(on); }

void TFramePanel::ArrangeColumns(int) { FrameListBox->ArrangeColumns(kColumnWidth); }

void TFramePanel::SyncFrameKind(bool fromEngine) {
  TFrameGroup& f = host_.Engine().Frame;
  if (fromEngine) {
    // FramePositions turns a style into its row; a style past the presets selects no row instead
    // of reading beyond the table.
    FrameListBox->setCurrentRow(f.FrameStyle < styles::FramePresetCount ? styles::FramePositions[f.FrameStyle] : -1);
  } else {
    const int kind = styles::FrameKindAt(FrameListBox->currentRow());
    // Without a valid row the engine keeps its style, and the boxes below follow that one.
    if (kind >= 0) f.FrameStyle = static_cast<std::uint8_t>(kind);
  }
  const bool points = styles::FrameKindHasPoints(f.FrameStyle);
  const bool height = styles::FrameKindHasHeight(f.FrameStyle);
  // Derived from the kind on each pass, so the flag cannot disagree with FrameStyle.
  f.FrameIsFrame = points ? 0 : 1;
  FramePointsImage->setVisible(points);
  FrameHeightImage->setVisible(height);
  // A kind with neither value leaves the box's text alone and only hides it.
  if (points) SelectComboText(FrameBGPointsComboBox, QString::number(f.FrameBGPoints));
  if (height) SelectComboText(FrameBGPointsComboBox, QString::number(f.FrameHeight));
  FrameBGPointsComboBox->setVisible(points || height);
  secondCaption_->setVisible(points || height);
  // Caption 2 is also set for a kind without a second value, where the label is hidden anyway.
  secondCaption_->setText(Q(texts::kFrameBoxCaptions[points ? 1 : 2]));
  FrameBGColorComboBox->setVisible(!height);
  FrameColorImage->setVisible(!height);
  colorCaption_->setVisible(!height);
  // Taken last, after the box has received the kind's value; a hidden box is stored too.
  host_.Session().Boxes.FrameSecond = S(FrameBGPointsComboBox->currentText());
}

void TFramePanel::FrameListBoxClick(int row) {
  if (row < 0 || row >= styles::FramePresetCount) return;
  styles::ApplyFramePreset(host_.Session(), row);
  // The row must be current before SyncFrameKind(false), which takes the kind from the list and
  // not from `row`.
  FrameListBox->setCurrentRow(row);
  SyncFrameKind(false);
  host_.RenderIfActive(this);
}

void TFramePanel::FrameBGComboBoxChange(bool typing) {
  styles::PanelBoxes& boxes = host_.Session().Boxes;
  // The session takes the texts before they are known to be numbers, so it holds the typed text
  // even when the engine refuses it.
  boxes.FrameSize = S(FrameBGSizeComboBox->currentText());
  boxes.FrameSecond = S(FrameBGPointsComboBox->currentText());
  boxes.FrameColor = FrameBGColorComboBox->Color();
  try {
    styles::ReadFrameBoxes(host_.Engine(), boxes);
  } catch (const Error& e) {
    // A box being typed into may hold no number for a moment: nothing changes meanwhile.
    if (!typing) throw;
    host_.SetStatusText(Q(e.what()));
    return;
  }
  host_.RenderIfActive(this);
}

void TFramePanel::FrameBGColorComboBoxChange() {
  // The custom colour comes first, since the change handler reads the box's colour.
  FrameBGColorComboBox->ChooseCustom([this](TColor c) { return host_.ChooseColor(c); });
  FrameBGComboBoxChange();
}

}  // namespace lwhirl
