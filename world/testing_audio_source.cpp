/*
 * Steps through clips on key presses.
 */
#include "world/testing_audio_source.h"

#include "platform/engine/input/input.h"
#include "platform/engine/objects/runtime.h"

void TestingAudioSource::OnFrame() {
  if (!audio || clips.empty() || !runtime().system<engine::Input>().GetKeyDown(engine::Key::Space)) return;
  // From -1 the first press gives 0; with 3 clips, 2 wraps to 0.
  i = (i + 1) % static_cast<int>(clips.size());
  audio->clip = clips[static_cast<size_t>(i)];
  audio->Play();
}
