// The store screen of the main menu: the gun on its stand (a 3D view drawn
// over the UI by a camera of its own), its name and six stat bars, a row of
// gun buttons with lock marks, the buy button with its two dialogs and the
// ways on. Built inactive under `canvas`; the caller wires `next`, `upgrade`,
// `back` and `freeCoins` to the screens they lead to and keeps `coins` on the
// balance.
#pragma once

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"

class StoreSelection;

namespace scenes {

// The layer of the store's gun models, drawn only by the store's camera.
inline constexpr int kStoreModelLayer = 9;

struct StoreScreen {
  engine::SceneObject* root = nullptr;
  StoreSelection* store = nullptr;
  engine::Button* next = nullptr;
  engine::Button* upgrade = nullptr;
  engine::Button* back = nullptr;
  engine::Button* freeCoins = nullptr;  // on the notice of too few coins
  engine::Label* coins = nullptr;       // the balance, which the caller keeps current
};

StoreScreen BuildStoreScreen(engine::Runtime& rt, engine::SceneObject* canvas, const GameContent& content);

}  // namespace scenes
