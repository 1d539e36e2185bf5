// Ray casts among 1,000 and 100,000 box colliders on a grid 4 m apart, at
// chest height, 12 m long, and the same rays tested against every box. The
// scaling row casts from the same 100 m square at the middle of either field,
// as a game casts around its player, so the hit share and the colliders near
// the rays are alike and what differs is the size of the tree; rays spread
// over the whole large field are measured beside it, as a figure of their own.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "bench/budgets/budget.h"
#include "platform/engine/objects/random.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"

namespace budgets {
namespace {
using engine::Vec3;

constexpr float kRayLength = 12.f;
constexpr int kRays = 4096;

struct Box {
  Vec3 centre;
  Vec3 half;
  engine::Collider* collider;
};

struct Field {
  std::unique_ptr<engine::Runtime> runtime;
  std::vector<Box> boxes;
  std::vector<engine::Ray> rays;        // from the square at the middle
  std::vector<engine::Ray> spreadRays;  // from anywhere in the field
};

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "sniper-budgets-physics"; }

constexpr float kCastSquare = 100.f;

// Rays of random direction from random points of the square of side `span` at the middle of the field.
std::vector<engine::Ray> Rays(float side, float span) {
  const float low = (side - span) * 0.5f;
  engine::Random random(11);
  std::vector<engine::Ray> rays;
  for (int i = 0; i < kRays; ++i) {
    const float angle = random.Range(0.f, 6.2831853f);
    rays.push_back({{random.Range(low, low + span), 1.2f, random.Range(low, low + span)},
                    {std::cos(angle), 0.f, std::sin(angle)}});
  }
  return rays;
}

std::unique_ptr<Field> BuildField(int colliders) {
  auto field = std::make_unique<Field>();
  field->runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{Folder(), 1});
  engine::Runtime& rt = *field->runtime;
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(colliders))));
  engine::Random random(7);
  rt.Build([&] {
    for (int i = 0; i < colliders; ++i) {
      engine::SceneObject* o = rt.CreateObject("box");
      const Vec3 centre{(i % perRow) * 4.f, 1.f, (i / perRow) * 4.f};
      const Vec3 size{random.Range(0.5f, 2.f), random.Range(0.5f, 3.f), random.Range(0.5f, 2.f)};
      o->transform().SetPosition(centre);
      auto* box = o->AddComponent<engine::BoxCollider>();
      box->SetSize(size);
      field->boxes.push_back({centre, size * 0.5f, box});
    }
  });
  for (int frame = 0; frame < 2; ++frame) rt.Step(1.f / 60.f);
  const float side = (perRow - 1) * 4.f;
  field->rays = Rays(side, std::min(kCastSquare, side - 2.f * kRayLength));
  field->spreadRays = Rays(side, side - 2.f * kRayLength);
  return field;
}

// Distance along the ray to where it enters the box, or infinity; a ray that
// starts inside a box does not strike it (as the physics world's casts).
float SlabDistance(const engine::Ray& ray, const Box& box) {
  float near = 0.f, far = kRayLength;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = box.centre[axis] - box.half[axis], hi = box.centre[axis] + box.half[axis];
    const float d = ray.direction[axis], o = ray.origin[axis];
    if (std::abs(d) < 1e-8f) {
      if (o < lo || o > hi) return std::numeric_limits<float>::infinity();
      continue;
    }
    float t0 = (lo - o) / d, t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return std::numeric_limits<float>::infinity();
  }
  return near > 0.f ? near : std::numeric_limits<float>::infinity();
}

engine::Collider* EveryBox(const Field& field, const engine::Ray& ray) {
  float best = std::numeric_limits<float>::infinity();
  engine::Collider* hit = nullptr;
  for (const Box& box : field.boxes)
    if (const float d = SlabDistance(ray, box); d < best) {
      best = d;
      hit = box.collider;
    }
  return hit;
}

struct Casts {
  double seconds = 0.0;
  double hitShare = 0.0;
};

Casts CastAll(Field& field, const std::vector<engine::Ray>& rays) {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*field.runtime);
  int hits = 0;
  size_t next = 0;
  const double seconds = SecondsPerCall(
      [&] {
        hits += world.Raycast(rays[next++ % rays.size()], kRayLength).has_value();
      },
      kRays * 4);
  return {seconds, static_cast<double>(hits) / (kRays * 4.0 * 7.0)};
}

}  // namespace

std::vector<Row> PhysicsRows() {
  Casts small;
  {
    auto field = BuildField(1000);
    small = CastAll(*field, field->rays);
  }
  auto field = BuildField(100000);
  const Casts large = CastAll(*field, field->rays);
  const Casts spread = CastAll(*field, field->spreadRays);

  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*field->runtime);
  int agreed = 0;
  constexpr int kChecked = 64;
  for (int i = 0; i < kChecked; ++i) {
    const auto hit = world.Raycast(field->spreadRays[i], kRayLength);
    agreed += (hit ? hit->collider : nullptr) == EveryBox(*field, field->spreadRays[i]);
  }
  size_t next = 0;
  engine::Collider* sink = nullptr;
  const double brute =
      SecondsPerCall([&] { sink = EveryBox(*field, field->spreadRays[next++ % field->spreadRays.size()]); }, 16, 3);
  asm volatile("" : : "g"(sink) : "memory");

  auto us = [](double s) { return std::to_string(s * 1e6).substr(0, 5); };
  Row scale{"ray cast among 100,000 colliders vs among 1,000", large.seconds / small.seconds, "x", 3.0};
  scale.note = us(large.seconds) + " vs " + us(small.seconds) + " us; hit share " +
               std::to_string(large.hitShare).substr(0, 4) + " vs " + std::to_string(small.hitShare).substr(0, 4);
  Row spreadRow{"ray cast among 100,000, rays over all the field, vs 1,000", spread.seconds / small.seconds, "x", 0.0};
  spreadRow.informational = true;
  spreadRow.note = us(spread.seconds) + " us; hit share " + std::to_string(spread.hitShare).substr(0, 4);
  Row everyBox{"ray cast among 100,000 colliders vs testing every one", brute / spread.seconds, "x faster", 20.0, false};
  everyBox.note = us(spread.seconds) + " vs " + us(brute) + " us; same hit on " + std::to_string(agreed) + " of " +
                  std::to_string(kChecked) + " rays";
  if (agreed != kChecked) everyBox.measured = 0.0;  // unlike hits make the comparison void
  field.reset();
  std::filesystem::remove_all(Folder());
  return {scale, spreadRow, everyBox};
}

}  // namespace budgets
