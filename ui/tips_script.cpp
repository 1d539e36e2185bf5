/*
 * Sets the label once at start; an empty list is handled first, as it has no entry to draw.
 */
#include "ui/tips_script.h"

#include "platform/engine/objects/runtime.h"

void TipsScript::OnStart() {
  if (!tipsText) return;
  if (tips.empty()) {
    tipsText->text.clear();
    return;
  }
  tipsText->text = tips[runtime().random().Range(0, static_cast<int>(tips.size()))];
}
