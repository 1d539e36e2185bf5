// The ways a player goes from the main menu to its screens: PLAY on the main
// menu opens the store, whose PLAY opens the missions and whose UPGRADE opens
// the gun upgrades. Each step closes the interstitial card the menu may show
// first, then presses through `press`, which clicks an object where it is
// drawn and steps a frame.
#pragma once

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/engine/objects/runtime.h"

using MenuPress = std::function<void(engine::SceneObject&)>;

inline void PressThroughMenu(engine::Runtime& runtime, std::initializer_list<const char*> buttons, const MenuPress& press) {
  for (const char* button : buttons) {
    if (auto* ads = runtime.findSystem<engine::LocalAdService>()) ads->CloseCard();
    engine::Transform* found = runtime.FindObject("MainMenuCanvas")->transform().Find(button);
    ASSERT_TRUE(found && found->object().activeInHierarchy()) << button;
    press(found->object());
  }
  if (auto* ads = runtime.findSystem<engine::LocalAdService>()) ads->CloseCard();
}

inline void WalkToMissionSelection(engine::Runtime& runtime, const MenuPress& press) {
  PressThroughMenu(runtime, {"MainMenuScreen/Play", "StoreSelection/StoreScreen/StoreNext"}, press);
}

inline void WalkToGunUpgrade(engine::Runtime& runtime, const MenuPress& press) {
  PressThroughMenu(runtime, {"MainMenuScreen/Play", "StoreSelection/StoreScreen/StoreUpgrade"}, press);
}
