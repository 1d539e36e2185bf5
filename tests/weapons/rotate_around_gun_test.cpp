// A gun model on display: its idle spin, the spin a drag adds, and the
// rotation it is shown again with.
#include <gtest/gtest.h>

#include "platform/engine/input/input_names.h"
#include "platform/touch_input.h"
#include "tests/support/headless_fixture.h"
#include "weapons/rotate_around_gun.h"

namespace {

class RotateAroundGunTest : public HeadlessTest {
 protected:
  RotateAroundGunTest() {
    model = runtime().CreateObject("Model");
    model->transform().SetEulerAngles({0.f, 30.f, 0.f});
    spin = model->AddComponent<RotateAroundGun>();
  }
  // Yaw turned over one second with the "Mouse X" axis held at `axis`.
  float TurnOverASecond(float axis) {
    const engine::Quat before = model->transform().rotation();
    for (int i = 0; i < 60; ++i) {
      if (axis != 0.f) runtime().system<engine::TouchInput>().SetAxis(engine::input_names::kMouseX, axis);
      StepFrames(1);
    }
    return engine::AngleBetween(before, model->transform().rotation());
  }
  engine::SceneObject* model;
  RotateAroundGun* spin;
};

TEST_F(RotateAroundGunTest, SpinsTwentyDegreesASecondPlusSpeedPerUnitOfDrag) {
  const struct {
    float axis;
    bool canRotate;
    float degrees;
  } cases[] = {{0.f, true, 20.f}, {1.f, true, 70.f}, {1.f, false, 0.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    spin->canRotate = c.canRotate;
    EXPECT_NEAR(TurnOverASecond(c.axis), c.degrees, 1.5f);
  }
}

TEST_F(RotateAroundGunTest, IsShownAgainFacingTheWayItFirstFaced) {
  const engine::Quat start = model->transform().rotation();
  TurnOverASecond(1.f);
  model->SetActive(false);
  model->SetActive(true);
  EXPECT_LT(engine::AngleBetween(start, model->transform().rotation()), 0.01f);
}

}  // namespace
