/*
 * Binds a page to its host and index, which must exist in texts::Pages().
 */
#include "styles/effect_panel.h"

#include "app/texts.h"
#include "app/ui_text_form.h"

namespace lwhirl {

TEffectPanel::TEffectPanel(PanelHost& host, int page, QWidget* parent) : QWidget(parent), host_(host), page_(page) {
  setObjectName(Q(texts::Pages()[page].name));
}

}  // namespace lwhirl
