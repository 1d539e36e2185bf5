/*
 * Drives a motor in a straight line and seats a rider in a vehicle that is later destroyed. The
 * motor test sets a throttle once and lets stepped time do the rest, while the rider test needs no
 * time at all, since entering, leaving and destruction show at once.
 */
#include <gtest/gtest.h>

#include "platform/vehicle.h"
#include "tests/support/headless_fixture.h"

using engine::Vec3;
using engine::VehicleMotor;

namespace {

using VehicleTest = HeadlessTest;

TEST_F(VehicleTest, MotorGathersSpeedTowardsItsThrottleAndDrivesForward) {
  engine::SceneObject* car = runtime().CreateObject("car");
  car->transform().SetEulerAngles({0.f, 90.f, 0.f});  // facing +X
  auto* motor = car->AddComponent<VehicleMotor>();
  motor->throttle = 0.5f;  // 7.5 m/s, reached after 1.5 s
  StepSeconds(1.f);
  // Reaching 7.5 m/s in 1.5 s means 5 m/s gained per second, so 5 m/s after the first.
  EXPECT_NEAR(motor->speed(), 5.f, 0.01f);
  StepSeconds(2.f);
  EXPECT_NEAR(motor->speed(), 7.5f, 1e-4f);
  EXPECT_NEAR(glm::length(motor->velocity() - Vec3(7.5f, 0.f, 0.f)), 0.f, 1e-3f);
  // 1.5 s speeding up (5.625 m) and 1.5 s at speed (11.25 m).
  EXPECT_NEAR(car->transform().position().x, 16.875f, 0.1f);
  EXPECT_NEAR(car->transform().position().z, 0.f, 1e-3f);
}

TEST_F(VehicleTest, RiderIsInsideWhileItsVehicleLasts) {
  auto* rider = runtime().CreateObject("player")->AddComponent<engine::VehicleRider>();
  auto* motor = runtime().CreateObject("car")->AddComponent<VehicleMotor>();
  EXPECT_FALSE(rider->insideVehicle());
  rider->EnterVehicle(*motor);
  EXPECT_TRUE(rider->insideVehicle());
  EXPECT_EQ(rider->vehicle(), motor);
  rider->ExitVehicle();
  EXPECT_FALSE(rider->insideVehicle());
  // The rider gets in again so that the car is destroyed while occupied; the rider must then
  // report no vehicle rather than keep a dangling pointer.
  rider->EnterVehicle(*motor);
  runtime().DestroyNow(&motor->object());
  EXPECT_FALSE(rider->insideVehicle());
  EXPECT_EQ(rider->vehicle(), nullptr);
}

}  // namespace
