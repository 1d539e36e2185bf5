// LoadingSmoothSceneScript: the loading screen's text. When first active it
// shows each of `loadingTexts` for 0.5 s of scaled time, in order, and starts
// over after the last for as long as the screen shows, so however long the load
// takes the label holds one whole text (the percentage has a label of its own).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/component.h"

namespace engine {
class Label;
}

class LoadingSmoothSceneScript : public engine::Component {
 public:
  static constexpr float kSecondsPerText = 0.5f;

  engine::Label* loadingText = nullptr;
  // Set by CanLoadGameplay; the loading screen's owner may read it.
  bool loadGameplay = false;
  std::vector<std::string> loadingTexts;

  void CanLoadGameplay();

 protected:
  void OnCreate() override;

 private:
  engine::Routine ShowLoadingTexts();
};
