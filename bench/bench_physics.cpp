// Time per query of the physics world against 10, 1,000 and 100,000 static box
// colliders spread on a grid 4 m apart: ray casts from random points of the
// field at chest height in random level directions (the first hit ends each),
// and sphere overlaps of radius 3 m at random points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/random.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"

namespace {
using engine::Vec3;

struct Field {
  std::unique_ptr<engine::Runtime> runtime;
  int colliders = 0;
  float side = 0.f;
};

// One runtime exists at a time: the field of the last size asked for.
Field& FieldOf(int colliders) {
  static std::unique_ptr<Field> field;
  if (field && field->colliders == colliders) return *field;
  field.reset();
  engine::Log::SetEchoToStderr(false);
  field = std::make_unique<Field>();
  field->colliders = colliders;
  field->runtime = std::make_unique<engine::Runtime>(
      engine::RuntimeOptions{std::filesystem::temp_directory_path() / "sniper-bench-physics", 1});
  engine::Runtime& rt = *field->runtime;
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(colliders))));
  field->side = perRow * 4.f;
  engine::Random random(7);
  rt.Build([&] {
    for (int i = 0; i < colliders; ++i) {
      engine::SceneObject* o = rt.CreateObject("box");
      o->transform().SetPosition({(i % perRow) * 4.f, 1.f, (i / perRow) * 4.f});
      o->AddComponent<engine::BoxCollider>()->SetSize(
          {random.Range(0.5f, 2.f), random.Range(0.5f, 3.f), random.Range(0.5f, 2.f)});
    }
  });
  // A second of frames, as a level runs before its first shot.
  for (int frame = 0; frame < 60; ++frame) rt.Step(1.f / 60.f);
  return *field;
}

void BM_Raycast(benchmark::State& state) {
  Field& field = FieldOf(static_cast<int>(state.range(0)));
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*field.runtime);
  engine::Random random(11);
  int hits = 0;
  for (auto _ : state) {
    const float angle = random.Range(0.f, 6.2831853f);
    const engine::Ray ray{{random.Range(0.f, field.side), 1.2f, random.Range(0.f, field.side)},
                          {std::cos(angle), 0.f, std::sin(angle)}};
    hits += world.Raycast(ray, 2000.f).has_value();
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  Field& field = FieldOf(static_cast<int>(state.range(0)));
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(*field.runtime);
  engine::Random random(13);
  size_t found = 0;
  for (auto _ : state) {
    const Vec3 centre{random.Range(0.f, field.side), 1.f, random.Range(0.f, field.side)};
    found += world.OverlapSphere(centre, 3.f).size();
  }
  state.counters["found per query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
