// TipsScript: shows one tip, drawn at random from its list, in a label when it
// is first active. An empty list leaves the label empty.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"

class TipsScript : public engine::Component {
 public:
  std::vector<std::string> tips;
  engine::Ref<engine::Label> tipsText;

 protected:
  void OnStart() override;
};
