/*
 * Sets off bombs beside characters, walls and loose bodies and checks whom the blast reaches and
 * how hard it pushes. The layer mask decides both what is thrown and what gives cover, so the
 * tests put bones, root capsules and walls on layers that the bomb does or does not see. Each bomb
 * is built with its mask and one particle effect, and the blast comes with startExplosion, which
 * takes a radius, a lifetime multiplier and a power.
 */
#include <cmath>

#include "platform/engine/render/particles.h"
#include "platform/humanoid_character.h"
#include "platform/ragdoll.h"
#include "tests/physics/physics_fixture.h"
#include "world/bomb.h"

using engine::Ragdoll;
using engine::SceneObject;
using engine::Vec3;

namespace {
constexpr int kWallLayer = 9;
constexpr int kHiddenBoneLayer = 10;  // off the bomb's mask

class BombTest : public PhysicsTest {
 protected:
  Bomb* MakeBomb(const Vec3& at, engine::LayerMask mask) {
    Bomb* bomb = nullptr;
    runtime().Build([&] {
      SceneObject* o = runtime().CreateObject("bomb");
      o->transform().SetPosition(at);
      bomb = o->AddComponent<Bomb>();
      bomb->explosionMask = mask;
      auto* flash = runtime().CreateObject("flash", o)->AddComponent<engine::ParticleSystem>();
      flash->playOnCreation = false;
      flash->startLifetime = 2.f;
    });
    return bomb;
  }
  // A character whose bones the bomb may or may not see; its root capsule sits
  // on the ignore-ray-cast layer.
  Ragdoll* Character(const Vec3& feet, int boneLayer = engine::kDefaultLayer) {
    engine::HumanoidCharacterSettings settings;
    // On a layer off the mask the bones are hidden from the bomb, and only the root capsule is
    // left for it to find.
    settings.boneLayer = boneLayer;
    SceneObject* root = engine::BuildHumanoidCharacter(runtime(), settings);
    root->transform().SetPosition(feet);
    return root->GetComponent<Ragdoll>();
  }
  static engine::LayerMask Layers(std::initializer_list<int> layers) {
    engine::LayerMask mask = 0;
    for (int layer : layers) mask |= engine::LayerMask{1} << layer;
    return mask;
  }
  // Speed that every bone of a whole-body ragdoll is given.
  static float OverallSpeed(const Ragdoll& ragdoll) { return glm::length(ragdoll.bones().front().body->velocity()); }
};

TEST_F(BombTest, TheThrowFallsOffWithDistanceToAQuarterAndNoLess) {
  // Only the root capsules are on the mask, so each character is thrown whole
  // and every bone gets half the push as a change of speed: 0.5 x s x power.
  const struct {
    float distance;  // from the bomb to the character's feet, radius 10
    // 1 - distance / 10, held at 0.25 or more: 5 m gives 0.5, while 9 m would give 0.1 and is
    // raised to 0.25.
    float share;     // s
  } cases[] = {{1.5f, 0.85f}, {5.f, 0.5f}, {7.5f, 0.25f}, {9.f, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    // The sideways distance that makes the slanted line to the feet as long as the table says: for
    // 1.5 m it is the root of 1.25, about 1.12 m.
    const float across = std::sqrt(c.distance * c.distance - 1.f);  // the bomb floats 1 m up
    Ragdoll* character = Character({across, 0.f, 0.f}, kHiddenBoneLayer);
    Bomb* bomb = MakeBomb({0.f, 1.f, 0.f}, Layers({engine::kIgnoreRaycastLayer}));
    bomb->startExplosion(10.f, 1.f, 8.f);
    ASSERT_TRUE(character->isFullRagdoll());
    StepFrames(1);
    // With a power of 8 the four expected speeds are 3.4, 2, 1 and 1.
    EXPECT_NEAR(OverallSpeed(*character), 0.5f * c.share * 8.f, 0.25f);
    EXPECT_GT(character->bones().front().body->velocity().x, 0.f) << "away from the bomb";
    // Both go, with a frame after them, so that the next case meets no leftover character or bomb.
    runtime().Destroy(&character->object());
    runtime().Destroy(&bomb->object());
    StepFrames(1);
  }
}

TEST_F(BombTest, AWallOnTheMaskShieldsACharacterAndOneOffTheMaskDoesNot) {
  // All three stand 4 m away in different directions, so what lies between them and the bomb makes
  // the difference.
  Ragdoll* open = Character({0.f, 0.f, 4.f});
  Ragdoll* behindMasked = Character({0.f, 0.f, -4.f});
  Ragdoll* behindUnmasked = Character({4.f, 0.f, 0.f});
  Box("masked wall", {0.f, 1.f, -2.f}, {6.f, 4.f, 0.3f}, kWallLayer);
  Box("glass", {2.f, 1.f, 0.f}, {0.3f, 4.f, 6.f}, kHiddenBoneLayer);
  Bomb* bomb = MakeBomb({0.f, 0.8f, 0.f}, Layers({engine::kDefaultLayer, kWallLayer}));
  bomb->startExplosion(bomb->radius, 1.f, bomb->power);
  EXPECT_TRUE(open->isFullRagdoll());
  EXPECT_FALSE(behindMasked->isActive());
  EXPECT_TRUE(behindUnmasked->isFullRagdoll());
}

TEST_F(BombTest, EachCharacterAndEachBodyIsPushedOnce) {
  Ragdoll* character = Character({0.f, 0.f, 3.f});
  int starts = 0;
  character->onHit.AddListener([&] { ++starts; });
  engine::PhysicsBody* single = nullptr;
  engine::PhysicsBody* twin = nullptr;
  runtime().Build([&] {
    // Same distance, opposite sides: single has one collider, twin has two set half a metre apart.
    for (auto [body, at, colliders] : {std::tuple{&single, Vec3{-3.f, 1.f, 0.f}, 1}, std::tuple{&twin, Vec3{3.f, 1.f, 0.f}, 2}}) {
      SceneObject* o = runtime().CreateObject("loose");
      o->transform().SetPosition(at);
      *body = o->AddComponent<engine::PhysicsBody>();
      (*body)->SetUseGravity(false);
      for (int i = 0; i < colliders; ++i) Box("part", at + Vec3(0.f, 0.f, 0.5f * i), Vec3(1.f), engine::kDefaultLayer, o);
    }
  });
  Bomb* bomb = MakeBomb({0.f, 1.f, 0.f}, engine::kDefaultRaycastLayers);
  bomb->startExplosion(10.f, 1.f, 8.f);
  EXPECT_EQ(starts, 1) << "many struck bones, one ragdoll start";
  const float a = glm::length(single->velocity()), b = glm::length(twin->velocity());
  EXPECT_GT(a, 0.f);
  // A push per collider would give twin about double the speed, far beyond the 2% allowed.
  EXPECT_NEAR(a, b, 0.02f * a) << "two colliders of one body, one push";
}

TEST_F(BombTest, TheExplosionPlaysItsEffectsWithLifetimesBlendedByTheMultiplier) {
  Bomb* bomb = MakeBomb({0.f, 1.f, 0.f}, engine::kDefaultRaycastLayers);
  auto* flash = bomb->GetComponentInChildren<engine::ParticleSystem>();
  bomb->startExplosion(10.f, 3.f, 8.f);
  EXPECT_TRUE(flash->isPlaying());
  // The multiplier is applied only in part: 3 gives 2 here, and the call with 1 below leaves that
  // 2 as it is.
  EXPECT_FLOAT_EQ(flash->startLifetimeMultiplier, 2.f);
  bomb->startExplosion(10.f, 1.f, 8.f);
  EXPECT_FLOAT_EQ(flash->startLifetimeMultiplier, 2.f) << "a multiplier of 1 keeps the lifetimes";
}

TEST_F(BombTest, WithoutAPoolOrABodyTheBombWarnsWhenItStarts) {
  // No explosion is started, so the warnings come from the bomb's start alone. The other tests set
  // off bombs built the same way, so the blast itself needs neither the pool nor the body.
  MakeBomb({0.f, 1.f, 0.f}, engine::kAllLayers);
  EXPECT_TRUE(LogContains("Cannot find object with ExplosionManager component"));
  EXPECT_TRUE(LogContains("Cannot find Rigidbody component."));
}

}  // namespace
