// WelcomeUser: the welcome-gift panel. It shows the gift's message when it
// opens; taking the gift pays 2000 coins once per installation (the "welcome"
// preference records it) and shows the coin effects. Closing the panel is the
// scene's wiring of the same button.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"

class WelcomeUser : public engine::Component {
 public:
  engine::Ref<engine::Label> textMeshUGUI;
  std::vector<engine::Ref<engine::SceneObject>> coins;

  static constexpr int kGift = 2000;
  static constexpr const char* kMessage = "YOU HAVE BEEN REWARDED A GIFT OF 2000 COINS FOR JOINING THIS GAME";

  // Pays the gift unless it was taken before; shows the coin effects either way.
  void GetReward();

 protected:
  void OnCreate() override;
  void OnActivate() override;
};
