#include "styles/style_panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cstdio>

#include "app/app_icons_form.h"
#include "app/texts.h"
#include "styles/builtin_styles.h"
#include "styles/list_layout.h"
#include "app/ui_text_form.h"
#include "whirllib/resource_library.h"

namespace lwhirl {

namespace {

QToolButton* StripButton(QWidget* parent, const char* name, std::string_view caption, std::string_view glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Q(caption));
  button->setIcon(AppIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

TStylePanel::TStylePanel(PanelHost& host, QWidget* parent) : TEffectPanel(host, texts::StylePage, parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);

  lists_ = new QStackedWidget(this);
  MainStyleListBox = new TPresetListBox("MainStyleListBox", styles::StyleListLayout.rows, lists_);
  StyleDirListBox = new TPresetListBox("StyleDirListBox", 2, lists_);
  StyleRandomListBox = new TPresetListBox("StyleRandomListBox", 2, lists_);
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
  StyleDirFestSpeedButton = new QToolButton(StylePanel);
  StyleDirFestSpeedButton->setObjectName("StyleDirFestSpeedButton");
  StyleDirFestSpeedButton->setCheckable(true);
  StyleDirFestSpeedButton->hide();
  for (QToolButton* b : {StyleStandardSpeedButton, StyleDirSpeedButton, StyleRandomSpeedButton}) strip->addWidget(b);
  strip->addStretch(1);
  layout->addWidget(StylePanel);
  StyleStandardSpeedButton->setChecked(true);
  // The style folders and the random effects come with their own pages of work.
  StyleDirSpeedButton->setEnabled(false);
  StyleRandomSpeedButton->setEnabled(false);

  connect(MainStyleListBox, &TPresetListBox::Clicked, this,
          [this](int row) { host_.Guarded([this, row] { MainStyleListBoxClick(row); }); });
  // The previews are bitmaps of the resource library; without it the items show their names.
  TPresetListBox::SetPictureSource([](const std::string& name) {
    if (!whirllib::FindResource(whirllib::ResourceType::Bitmap, name)) return gdi::Bitmap();
    return whirllib::LoadResourceBitmap(name);
  });
  connect(StyleStandardSpeedButton, &QToolButton::clicked, this, [this] { StyleStandardSpeedButtonClick(); });
}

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

void TStylePanel::ArrangeColumns(int /*pageWidth*/) {
  MainStyleListBox->ArrangeColumns(styles::StyleListLayout.columnWidth);
}

void TStylePanel::MainStyleListBoxClick(int row) {
  const int count = MainStyleListBox->count();
  if (row < 0 || row >= count || MainStyleListBox->item(row)->text().isEmpty()) {
    host_.RefreshPanels(false);
    if (row >= 0 && row < count) host_.OpenWebPage(Q(texts::kFreeStylesPage));
    return;
  }
  host_.SetStatusPanel(0, Q(texts::Format(texts::kStylePosition, {std::to_string(row + 1), std::to_string(count)})));
  styles::ApplyStyle(host_.Session(), row);
  host_.RefreshPanels(false);
  if (IsActive()) host_.RecalcAndRender();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TStylePanel::StyleStandardSpeedButtonClick() {
  StyleStandardSpeedButton->setChecked(true);
  StyleDirSpeedButton->setChecked(false);
  StyleRandomSpeedButton->setChecked(false);
  lists_->setCurrentWidget(MainStyleListBox);
  StyleRandomListBox->clear();
  StyleDirListBox->clear();
  StyleDirFestSpeedButton->hide();
  host_.Engine().GuidesShown = 0;
}

}  // namespace lwhirl
