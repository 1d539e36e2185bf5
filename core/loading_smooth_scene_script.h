// LoadingSmoothSceneScript: the loading screen's text. When first active it
// shows each of `loadingTexts` for 0.5 s of scaled time, in order, then turns
// the label into "100" over 2.1 s with the text tween (new characters replace
// the old ones from the first onwards) and ends.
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
  static constexpr float kFinalTweenSeconds = 2.1f;
  static constexpr const char* kFinalText = "100";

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
