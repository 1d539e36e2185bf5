// Time per frame of the presentation layer: 10,000 running tweens (transform,
// fill, text and float tweens, looping for ever) and a UI of 1,000 widgets that
// is laid out every frame, together and each alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"
#include "platform/tween/tween.h"

namespace {
using engine::Tween;

// The runtime owns the objects behind the image and label pointers, so those pointers are good
// only while it lives. Running tweens hold references to the elements of `values`, which must
// therefore not be resized once they have started.
struct Scene {
  std::unique_ptr<engine::Runtime> runtime;
  std::vector<engine::Image*> images;
  std::vector<engine::Label*> labels;
  std::vector<float> values;
};

std::unique_ptr<Scene> NewScene() {
  engine::Log::SetEchoToStderr(false);
  auto scene = std::make_unique<Scene>();
  scene->runtime = std::make_unique<engine::Runtime>(
      engine::RuntimeOptions{std::filesystem::temp_directory_path() / "sniper-bench-ui", 1});
  return scene;
}

// 250 rows of a panel, a button, its label and a slider: 1,000 widgets.
void BuildUi(Scene& s) {
  engine::Runtime& rt = *s.runtime;
  engine::SceneObject* canvas = rt.CreateObject("canvas");
  canvas->AddComponent<engine::Canvas>();
  auto rect = [&](engine::SceneObject* parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject* o = rt.CreateObject(name, parent);
    auto& r = engine::RectTransform::Of(*o);
    r.sizeDelta = size;
    r.SetAnchoredPosition(position);
    return o;
  };
  for (int i = 0; i < 250; ++i) {
    const engine::Vec2 at{static_cast<float>(i % 10) * 190.f - 860.f, static_cast<float>(i / 10) * 40.f - 500.f};
    engine::SceneObject* row = rect(canvas, "row", at, {180, 36});
    // Three images and one label are recorded per row, which gives `StartTweens` its 750 fills and
    // 250 texts.
    s.images.push_back(row->AddComponent<engine::Image>());
    engine::SceneObject* button = rect(row, "button", {-60, 0}, {50, 30});
    s.images.push_back(button->AddComponent<engine::Image>());
    button->AddComponent<engine::Button>();
    engine::SceneObject* label = rect(button, "label", {0, 0}, {50, 30});
    s.labels.push_back(label->AddComponent<engine::Label>());
    s.labels.back()->text = "0000";
    engine::SceneObject* slider = rect(row, "slider", {30, 0}, {100, 20});
    s.images.push_back(slider->AddComponent<engine::Image>());
    slider->AddComponent<engine::Slider>();
  }
}

// 10,000 tweens: 750 fills, 250 texts, 1,000 floats and 8,000 on transforms (or
// 10,000 on transforms and floats when there is no UI to tween).
void StartTweens(Scene& s) {
  engine::Runtime& rt = *s.runtime;
  // Counts the tweens started so far, so that the last loop can fill up to 10,000 whether or not a
  // UI was built: 8,000 movers after 2,000 others, or 9,000 after the floats alone.
  int count = 0;
  for (engine::Image* image : s.images) {
    Tween::Fill(*image, 0.f, 1.5f).SetLoops(-1, engine::LoopType::Yoyo);
    ++count;
  }
  for (engine::Label* label : s.labels) {
    Tween::Text(*label, "9999", 2.f).SetLoops(-1, engine::LoopType::Yoyo);
    ++count;
  }
  // Sized in full before the lambdas below capture references to the elements; growing the vector
  // later would leave them dangling.
  s.values.assign(1000, 0.f);
  for (float& v : s.values) {
    Tween::Float([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f).SetLoops(-1, engine::LoopType::Yoyo);
    ++count;
  }
  for (int i = 0; count < 10000; ++i, ++count) {
    engine::Transform& t = rt.CreateObject("mover")->transform();
    // Varies targets and durations so that the tweens do not all move in step: `f` runs from 0 to
    // 96, giving moves of 1.00 to 1.96 s. For i = 100, `f` is 3 and the case is 1, a rotation to
    // (0, 9, 45). As 97 is not a multiple of 3, each kind of tween meets every value of `f`.
    const float f = static_cast<float>(i % 97);
    switch (i % 3) {
      case 0: Tween::Move(t, {f, 1.f, -f}, 1.f + f * 0.01f).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 1: Tween::RotateLocal(t, engine::Vec3(0.f, f * 3.f, 45.f), 2.f).SetLoops(-1, engine::LoopType::Yoyo); break;
      default: Tween::Scale(t, 1.f + f * 0.01f, 0.7f).SetEase(engine::Ease::InOutSine).SetLoops(-1); break;
    }
  }
}

void RunFrames(benchmark::State& state, Scene& s) {
  // The first frame after the scene is set up is left untimed.
  s.runtime->Step(1.f / 60.f);
  for (auto _ : state) s.runtime->Step(1.f / 60.f);
}

void TweensAndUi(benchmark::State& state) {
  auto s = NewScene();
  BuildUi(*s);
  // Must follow `BuildUi`, which fills the image and label lists. The other way round there would
  // be no fill or text tweens, and movers would take their place.
  StartTweens(*s);
  RunFrames(state, *s);
}

void TweensOnly(benchmark::State& state) {
  auto s = NewScene();
  StartTweens(*s);
  RunFrames(state, *s);
}

void UiOnly(benchmark::State& state) {
  auto s = NewScene();
  BuildUi(*s);
  RunFrames(state, *s);
}

// All three report the time of one whole frame, so the combined figure can be set against the two
// separate ones.
BENCHMARK(TweensAndUi)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweensOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(UiOnly)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
