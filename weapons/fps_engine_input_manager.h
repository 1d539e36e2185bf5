// The hero rig's input: each frame the time scale is above 0 it reads the look
// axes ("Mouse X", "Mouse Y") and raises them, and notes whether "Fire1" is
// held; a change of the aim slider is raised as a zoom request. At time scale
// 0 nothing is read or raised, so the view holds still.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/ui/ui_widgets.h"

class FPSEngineInputManager : public engine::Component {
 public:
  bool useInput = false;
  engine::Ref<engine::Slider> aimSlider;
  engine::Vec2 mouseInputs{0.f};
  bool fireInput = false;
  engine::Event<float> zoomSliderEvent;
  engine::Event<bool> fireInputEvent;  // subscribable; the rig raises no fire event
  engine::Event<engine::Vec2> mouseInputEvent;
  float x = 0.f;
  float y = 0.f;

  // Look input and fire cleared, slider back to 0.
  void Initialize();
  void OnValueChange(float v);

  template <class C>
  void SubscribeZoomSlider(C* owner, void (C::*method)(float)) { zoomSliderEvent.AddListener(owner, method); }
  template <class C>
  void UnsubscribeZoomSlider(C* owner, void (C::*method)(float)) { zoomSliderEvent.RemoveListener(owner, method); }
  template <class C>
  void SubscribeFireInput(C* owner, void (C::*method)(bool)) { fireInputEvent.AddListener(owner, method); }
  template <class C>
  void UnsubscribeFireInput(C* owner, void (C::*method)(bool)) { fireInputEvent.RemoveListener(owner, method); }
  template <class C>
  void SubscribeMouseInput(C* owner, void (C::*method)(engine::Vec2)) { mouseInputEvent.AddListener(owner, method); }
  template <class C>
  void UnsubscribeMouseInput(C* owner, void (C::*method)(engine::Vec2)) {
    mouseInputEvent.RemoveListener(owner, method);
  }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
};
