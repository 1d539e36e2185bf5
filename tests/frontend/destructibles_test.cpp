// The things that blow up, in the shipped gameplay scene: bombs set off by a
// tap on them through the window's pointer routing, barrels, drones and
// helicopters set off by the player's gun.
#include <gtest/gtest.h>

#include "frontend/input_router.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particles.h"
#include "platform/engine/ui/ui.h"
#include "platform/explosion_pool.h"
#include "tests/support/shooting_range.h"
#include "world/barrel_explosion_script.h"
#include "world/bomb.h"
#include "world/destroy_helicopter_after_delay.h"
#include "world/explosion_effect_on_drone.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Vec3 kBombBase{-4.f, 0.f, 10.f};
constexpr Vec3 kDroneCentre{-8.f, 5.f, 25.f};
constexpr Vec3 kHelicopterCentre{12.f, 8.f, 40.f};

// The constructor adds a bomb, a drone and a helicopter to the second level's layout (index 1)
// before a test calls Open(), which needs them in place. The tap helpers then go through the
// router, while the barrel, drone and helicopter tests aim and shoot the gun directly.
class DestructiblesTest : public ShootingRangeTest {
 protected:
  DestructiblesTest() : router(runtime()) {
    LevelLayout& layout = content.levels[1].layout;
    layout.bombs.push_back({kBombBase});
    layout.drones.push_back({"Scout", kDroneCentre});
    layout.helicopters.push_back({"Gunship", kHelicopterCentre});
    // Both sizes in the view are 1920x1080, the size WindowPointOf projects to, so its points need
    // no scaling on the way to the router.
    const frontend::CanvasView view{{1920.f, 1080.f}, {1920.f, 1080.f}};
    router.SetView(view);
  }

  // Looked up afresh on each call, so it still finds the right bomb after a test opens the scene a
  // second time.
  Bomb* bomb() { return runtime().FindFirst<Bomb>(); }
  // Where a world point shows, as a window point (top left, y down).
  Vec2 WindowPointOf(const Vec3& world) {
    // The camera's screen y counts up from the bottom and the router's counts down from the top: a
    // projected y of 700 becomes 380.
    const Vec3 p = mainCamera()->WorldToScreen(world, {1920.f, 1080.f});
    return {p.x, 1080.f - p.y};
  }
  // Press and release fall in different frames, as a real tap's would, and two more frames pass so
  // that its effects can be checked on return.
  void Tap(const Vec2& at) {
    router.PointerDown(at);
    StepFrames(1);
    router.PointerUp(at);
    StepFrames(2);
  }
  // The move gets a frame of its own between press and release, so the gesture is seen as a drag
  // and not as a tap that ends elsewhere.
  void Drag(const Vec2& from, const Vec2& to) {
    router.PointerDown(from);
    StepFrames(1);
    router.PointerMove(to);
    StepFrames(1);
    router.PointerUp(to);
    StepFrames(2);
  }
  // OtherButton takes no position, so the pointer has to be moved onto the target first.
  void SecondaryTap(const Vec2& at) {
    router.PointerMove(at);
    router.OtherButton(engine::PointerButton::Secondary, true);
    StepFrames(1);
    router.OtherButton(engine::PointerButton::Secondary, false);
    StepFrames(2);
  }
  // The named character must exist and carry a Ragdoll, as neither pointer is checked.
  bool Thrown(const std::string& name) { return Character(name)->GetComponent<engine::Ragdoll>()->isFullRagdoll(); }

  frontend::InputRouter router;
};

TEST_F(DestructiblesTest, ABombGoesOffOnceOnATapOnItAndNeverOnAUiPressOrALookDrag) {
  Open();
  const Vec3 home = bomb()->transform().position();
  auto& ui = runtime().system<engine::UiSystem>();
  Tap(ui.ScreenCenterOf(engine::RectTransform::Of(*runtime().FindObject("ZoomSlider"))));  // the fire button shows
  SceneObject* fireButton = runtime().FindObject("FireButton");
  ASSERT_TRUE(fireButton);
  const Vec2 button = ui.ScreenCenterOf(engine::RectTransform::Of(*fireButton));

  // The fire button, with the bomb right behind it.
  const engine::Ray behind = mainCamera()->ScreenToRay({button.x, 1080.f - button.y}, {1920.f, 1080.f});
  // The distance to the first thing behind the button. The ray has to hit something, as the result
  // is read unchecked.
  const float ground = engine::PhysicsWorld::Of(runtime()).Raycast(behind)->distance;
  // At 70% of that distance the bomb stands in front of whatever the ray hit: a hit at 20 units
  // puts it at 14.
  bomb()->transform().SetPosition(behind.origin + behind.direction * (ground * 0.7f));
  StepFrames(1);
  // Proves that the bomb really is the first body under the button. Without this, the bomb
  // surviving the press could just mean that the tap missed it.
  ASSERT_EQ(engine::PhysicsWorld::Of(runtime()).Raycast(behind)->body, bomb()->rb.get());
  Tap(button);
  EXPECT_FALSE(bomb()->spent()) << "a press on the fire button";
  bomb()->transform().SetPosition(home);
  AimAt(home);
  StepFrames(1);

  // The look drag may turn the camera, so the view is aimed at the bomb again after it, before the
  // next point is worked out.
  Drag(WindowPointOf(home), WindowPointOf(home) + Vec2{200.f, 0.f});
  EXPECT_FALSE(bomb()->spent()) << "a look drag that starts on the bomb";
  AimAt(home);
  StepFrames(1);
  // Window y runs downward, so -300 is 300 pixels above the bomb.
  Tap(WindowPointOf(home) + Vec2{0.f, -300.f});
  EXPECT_FALSE(bomb()->spent()) << "a tap on the sky";
  EXPECT_FALSE(Thrown("Enemy"));

  AimAt(home);
  StepFrames(1);
  // Kept from before the blast, so that the second tap below lands on exactly the same point.
  const Vec2 onBomb = WindowPointOf(home);
  Tap(onBomb);
  ASSERT_TRUE(bomb()->spent());
  EXPECT_TRUE(Thrown("Enemy")) << "in the blast's reach, in the open";
  auto* blast = bomb()->GetComponentInChildren<engine::ParticleSystem>();
  EXPECT_TRUE(blast->isPlaying());
  EXPECT_TRUE(bomb()->GetComponentInChildren<engine::AudioSource>()->isPlaying());
  // Only the renderer is switched off. The bomb object stays in the scene, which is why its
  // particles and sound can still be read here.
  EXPECT_FALSE(bomb()->GetComponentInChildren<engine::MeshRenderer>()->enabled()) << "the bomb itself is gone";

  // Ten frames give the blast a head start. Had the second tap restarted it, its time would be
  // back near zero and below playedFor.
  StepFrames(10);
  const float playedFor = blast->time();
  Tap(onBomb);
  EXPECT_GT(blast->time(), playedFor) << "a second tap does not set it off again";
}

// The secondary button takes another route than the primary one: the bomb goes to the
// ExplosionPool. Without a pool it must stay unspent and log the message checked at the end.
TEST_F(DestructiblesTest, ASecondaryTapHandsTheBombToThePoolOrSaysThePoolIsMissing) {
  Open();
  auto* pool = runtime().FindFirst<engine::ExplosionPool>();
  ASSERT_TRUE(pool);
  const Vec2 onBomb = WindowPointOf(bomb()->transform().position());
  SecondaryTap(onBomb);
  EXPECT_TRUE(bomb()->spent());
  EXPECT_EQ(pool->size(), 1u);
  EXPECT_TRUE(Thrown("Enemy"));

  // Opening again brings an unspent bomb and a new pool, so the pool pointer from the first half
  // must not be used from here on.
  Open();
  runtime().Destroy(&runtime().FindFirst<engine::ExplosionPool>()->object());
  StepFrames(1);
  SecondaryTap(WindowPointOf(bomb()->transform().position()));
  EXPECT_FALSE(bomb()->spent());
  EXPECT_TRUE(Logged("Cannot find  component 'ExplosionManager' on scene."));
}

TEST_F(DestructiblesTest, ABarrelHurtsEachCharacterInReachOnceHoweverManyCollidersItsObjectHas) {
  for (const char* name : {"Tough", "Frail"}) {
    CharacterContent c;
    c.name = name;
    // Tough stands 1.5 to one side of the barrel and Frail 1.5 to the other, both well inside the
    // radius of 3 set below.
    c.position = kBarrelBase + Vec3{name[0] == 'T' ? 1.5f : -1.5f, 0.f, 0.f};
    c.health = name[0] == 'T' ? 100 : 15;
    content.levels[1].layout.characters.push_back(c);
  }
  content.levels[1].layout.barrels[0].radius = 3.f;
  Open();
  // A second collider on Tough alone. Damage counted per collider would hit Tough more than once
  // and leave less than the 90 expected below; one hit of 10 takes Tough from 100 to 90 and Frail
  // from 15 to 5.
  runtime().Build([&] { Character("Tough")->AddComponent<engine::SphereCollider>()->SetRadius(0.5f); });
  StepFrames(1);
  AimAt(BarrelCentre());
  gun()->Shoot();

  EXPECT_EQ(Health("Tough")->m_Health, 90);
  EXPECT_EQ(Health("Frail")->m_Health, 5) << "above 10, it survives";
  // The barrel's object is gone, so the fire has to be an object of its own to go on burning.
  EXPECT_FALSE(runtime().FindObject("Barrel_0"));
  SceneObject* fire = runtime().FindObject("Fire");
  ASSERT_TRUE(fire);
  EXPECT_TRUE(fire->GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(fire->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(DestructiblesTest, AShotDroneTurnsBlackAndFallsApartOnce) {
  Open();
  SceneObject* drone = runtime().FindObject("Drone_Scout");
  ASSERT_TRUE(drone);
  auto* effect = drone->GetComponent<ExplosionEffectOnDrone>();
  // Fixes the number of parts, so the loop over them below cannot pass by having nothing to check.
  ASSERT_EQ(effect->parts.size(), 4u);
  AimAt(drone->transform().position());
  gun()->Shoot();
  ASSERT_TRUE(effect->exploded());

  for (const auto& render : effect->renders)
    for (const engine::MaterialPtr& slot : render->materials) EXPECT_EQ(slot, effect->blackMaterial);
  effect->Explode();
  for (const auto& part : effect->parts) {
    // A part without a parent no longer moves with the hull, so its own body has to make it fall.
    // The last check relies on that.
    EXPECT_EQ(part->parent(), nullptr);
    EXPECT_EQ(part->GetComponents<engine::PhysicsBody>().size(), 1u) << "a second Explode adds nothing";
    EXPECT_EQ(part->GetComponents<engine::BoxCollider>().size(), 1u);
  }
  // Measured after the explosion, since the parts' heights are not known in advance as the hull's
  // is.
  const float partStart = effect->parts.front()->transform().position().y;
  StepSeconds(1.f);
  EXPECT_LT(drone->transform().position().y, kDroneCentre.y - 1.f) << "the hull falls";
  EXPECT_LT(effect->parts.front()->transform().position().y, partStart - 1.f) << "and so do its parts";
}

TEST_F(DestructiblesTest, AShotHelicopterFallsOneAndAHalfRealSecondsLaterEvenInSlowMotion) {
  Open();
  SceneObject* helicopter = runtime().FindObject("Helicopter_Gunship");
  ASSERT_TRUE(helicopter);
  auto* fall = helicopter->GetComponent<DestroyHelicopterAfterDelay>();
  AimAt(helicopter->transform().position());
  gun()->Shoot();
  ASSERT_TRUE(fall->setOff());
  // At a tenth of normal speed the 1.6 seconds stepped below are only 0.16 seconds of scaled time.
  // A delay counted in scaled time would not have run out by then.
  runtime().time().timeScale = 0.1f;

  StepSeconds(1.4f);
  EXPECT_FALSE(fall->obj->GetComponent<engine::PhysicsBody>());
  EXPECT_FALSE(fall->explosion->activeSelf());
  // Called while the first delay is still running, at 1.4 of its 1.5 seconds. It must neither
  // start a second fall nor add a second body.
  fall->Explode();
  StepSeconds(0.2f);
  ASSERT_EQ(fall->obj->GetComponents<engine::PhysicsBody>().size(), 1u) << "a second Explode adds nothing";
  EXPECT_FLOAT_EQ(fall->obj->GetComponent<engine::PhysicsBody>()->mass(), 100.f);
  EXPECT_TRUE(fall->explosion->activeInHierarchy());

  // Back to normal speed, so that the fall from a height of 8 gets three full seconds of game
  // time.
  runtime().time().timeScale = 1.f;
  StepSeconds(3.f);
  EXPECT_LT(helicopter->transform().position().y, 3.f) << "down on the ground";
  EXPECT_EQ(fall->obj->GetComponents<engine::PhysicsBody>().size(), 1u);
}

}  // namespace
