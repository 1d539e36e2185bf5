// The two dialogs of a purchase, shared by the store and the upgrade screen:
// the question before coins are spent (its text names what is bought and the
// price; YES and NO call the owner's operations) and the notice of too few
// coins (its text says how many more are needed; FREE COINS closes it and the
// menu wires where it leads, OK closes it). Both are built inactive, over the whole screen, each a
// box named "Box" under the panel.
#pragma once

#include <string>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"

namespace scenes {

struct CoinDialog {
  engine::SceneObject* panel = nullptr;
  engine::Label* text = nullptr;
};

CoinDialog NewConfirmDialog(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                            const std::string& heading, engine::Component& owner, const std::string& yes,
                            const std::string& no);

struct NotEnoughCoinsDialog : CoinDialog {
  engine::Button* freeCoins = nullptr;
};

NotEnoughCoinsDialog NewNotEnoughCoinsDialog(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent);

}  // namespace scenes
