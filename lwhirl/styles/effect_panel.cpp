#include "styles/effect_panel.h"

#include "app/texts.h"

namespace lwhirl {

TEffectPanel::TEffectPanel(PanelHost& host, int page, QWidget* parent) : QWidget(parent), host_(host), page_(page) {
  setObjectName(QString::fromLatin1(texts::Pages()[page].name.data(), static_cast<int>(texts::Pages()[page].name.size())));
}

}  // namespace lwhirl
