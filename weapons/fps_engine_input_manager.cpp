/*
 * Polls touch input once a frame and passes the look axes on as events, so listeners need not read
 * the input themselves.
 */
#include "weapons/fps_engine_input_manager.h"

#include "platform/engine/input/input_names.h"
#include "platform/engine/objects/runtime.h"
#include "platform/touch_input.h"

void FPSEngineInputManager::OnCreate() {
  if (aimSlider) aimSlider->onValueChanged.AddListener(this, &FPSEngineInputManager::OnValueChange);
}

void FPSEngineInputManager::OnStart() { Initialize(); }

void FPSEngineInputManager::Initialize() {
  mouseInputs = engine::Vec2(0.f);
  fireInput = false;
  if (aimSlider) aimSlider->SetValue(0.f);
}

void FPSEngineInputManager::OnValueChange(float v) { zoomSliderEvent.Invoke(v); }

void FPSEngineInputManager::OnFrame() {
  useInput = runtime().time().timeScale > 0.f;
  // While paused, mouseInputs and fireInput keep their last values.
  if (!useInput) return;
  const auto& input = runtime().system<engine::TouchInput>();
  x = input.GetAxis(engine::input_names::kMouseX);
  y = input.GetAxis(engine::input_names::kMouseY);
  mouseInputs = {x, y};
  // Raised even when both axes are 0, and before fireInput is refreshed, so listeners still see
  // the previous frame's fire state.
  mouseInputEvent.Invoke(mouseInputs);
  fireInput = input.GetButton(engine::input_names::kFire1);
}
