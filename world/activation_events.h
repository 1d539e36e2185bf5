// Scene-wired events on an object's activation. ActivationEvents raises
// onActivated and onDeactivated as the object turns on and off.
// ActivationEventsDelayed raises onActivated `delay` seconds (scaled time)
// after activation, through the delayed call "AfterDelay"; deactivation
// cancels that call and raises onDeactivated, so an object switched off before
// the delay has passed never raises onActivated.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"

class ActivationEvents : public engine::Component {
 public:
  engine::Event<> onActivated;
  engine::Event<> onDeactivated;

 protected:
  void OnActivate() override { onActivated.Invoke(); }
  void OnDeactivate() override { onDeactivated.Invoke(); }
};

class ActivationEventsDelayed : public engine::Component {
 public:
  float delay = 0.f;
  engine::Event<> onActivated;
  engine::Event<> onDeactivated;

  void AfterDelay() { onActivated.Invoke(); }

 protected:
  void OnCreate() override { RegisterOperation("AfterDelay", &ActivationEventsDelayed::AfterDelay); }
  void OnActivate() override { Invoke("AfterDelay", delay); }
  void OnDeactivate() override;
};
