// The mission selection screen of the main menu: a row of level buttons (one
// per level of the content), the chosen level's briefing, the selected gun's
// picture and name, the play button and, when wired, a back button. Built
// under `canvas`, shown (its entry steps run when the menu activates it).
#pragma once

#include <string>

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

// Where the screen's own buttons lead: an operation of a menu component.
struct MissionSelectionWiring {
  engine::Component* play = nullptr;
  std::string playOperation;
  engine::Component* back = nullptr;  // no back button without it
  std::string backOperation;
};

inline constexpr const char* kMissionSelectionScreen = "MissionSelection";

// Returns the screen's root object, named kMissionSelectionScreen.
engine::SceneObject* BuildMissionSelectionScreen(engine::Runtime& rt, engine::SceneObject* canvas,
                                                 const GameContent& content, const MissionSelectionWiring& wiring);

}  // namespace scenes
