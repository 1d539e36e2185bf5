// A headless test with a physics world and helpers that place simple colliders.
#pragma once

#include <string>

#include "platform/engine/physics/physics.h"
#include "tests/support/expect_near.h"
#include "tests/support/headless_fixture.h"

// Places things straight into the running scene. A helper's collider is static unless its object
// or a parent carries a PhysicsBody.
class PhysicsTest : public HeadlessTest {
 protected:
  // Looked up from the runtime at each call, so no reference is kept here when a test relaunches.
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::Of(runtime()); }

  // `position` is in world space even when a parent is given. Size and layer have defaults, so a
  // bare call makes a cube of 1 m on the default layer.
  engine::BoxCollider* Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size = engine::Vec3(1.f),
                           int layer = engine::kDefaultLayer, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = runtime().CreateObject(name, parent);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
  }

  // Like Box, takes a world position, but leaves the layer as the object is created with.
  engine::SphereCollider* Ball(const std::string& name, const engine::Vec3& position, float radius,
                               engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = runtime().CreateObject(name, parent);
    o->transform().SetPosition(position);
    auto* ball = o->AddComponent<engine::SphereCollider>();
    ball->SetRadius(radius);
    return ball;
  }

  // A 40 x 1 x 40 static slab whose top is at y = 0.
  engine::BoxCollider* Ground() { return Box("ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}); }

  // A dynamic box of 1 m at `position`.
  engine::PhysicsBody* DynamicBox(const std::string& name, const engine::Vec3& position, float mass = 1.f) {
    engine::PhysicsBody* body = nullptr;
    // The callback has run by the time Build returns, so `body` is set. Body, mass and collider
    // are put together inside one Build.
    runtime().Build([&] {
      engine::SceneObject* o = runtime().CreateObject(name);
      o->transform().SetPosition(position);
      body = o->AddComponent<engine::PhysicsBody>();
      body->SetMass(mass);
      o->AddComponent<engine::BoxCollider>();
    });
    return body;
  }
};
