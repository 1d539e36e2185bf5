// The way a player goes from the main menu to the mission selection: PLAY on
// the main menu opens the store, whose PLAY opens the missions. Each step
// closes the interstitial card the menu shows first, then presses through
// `press`, which clicks an object where it is drawn and steps a frame.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/engine/objects/runtime.h"

inline void WalkToMissionSelection(engine::Runtime& runtime, const std::function<void(engine::SceneObject&)>& press) {
  for (const char* button : {"MainMenuScreen/Play", "StoreSelection/StoreScreen/StoreNext"}) {
    runtime.findSystem<engine::LocalAdService>()->CloseCard();
    engine::Transform* found = runtime.FindObject("MainMenuCanvas")->transform().Find(button);
    ASSERT_TRUE(found && found->object().activeInHierarchy()) << button;
    press(found->object());
  }
  runtime.findSystem<engine::LocalAdService>()->CloseCard();
}
