// Debug player: each Space press plays the next clip on `audio`, from the
// first one, round and round.
#pragma once

#include <vector>

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/component.h"

class TestingAudioSource : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audio;
  std::vector<engine::ClipPtr> clips;
  int i = -1;

 protected:
  void OnFrame() override;
};
