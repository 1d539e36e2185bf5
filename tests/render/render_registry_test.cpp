// The render registry follows each mesh renderer and light through its life:
// listed while active and enabled, off the list when disabled, when its object
// or a parent goes inactive, and when it is destroyed; back when re-enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_registry.h"
#include "tests/support/headless_fixture.h"

namespace {

class RenderRegistryTest : public HeadlessTest {
 protected:
  template <class T>
  bool Listed(const T* item) {
    const engine::RenderRegistry& registry = engine::RenderRegistry::Of(runtime());
    if constexpr (std::is_same_v<T, engine::Light>)
      return std::count(registry.lights().begin(), registry.lights().end(), item) == 1;
    else
      return std::count(registry.meshRenderers().begin(), registry.meshRenderers().end(), item) == 1;
  }
};

TEST_F(RenderRegistryTest, ListsWhatIsActiveAndEnabled) {
  engine::SceneObject* parent = runtime().CreateObject("parent");
  engine::SceneObject* child = runtime().CreateObject("child", parent);
  auto* mesh = child->AddComponent<engine::MeshRenderer>();
  auto* light = child->AddComponent<engine::Light>();
  EXPECT_TRUE(Listed(mesh));
  EXPECT_TRUE(Listed(light));

  mesh->SetEnabled(false);
  EXPECT_FALSE(Listed(mesh));
  EXPECT_TRUE(Listed(light));
  mesh->SetEnabled(true);
  EXPECT_TRUE(Listed(mesh));

  parent->SetActive(false);
  EXPECT_FALSE(Listed(mesh));
  EXPECT_FALSE(Listed(light));
  parent->SetActive(true);
  EXPECT_TRUE(Listed(mesh));
  EXPECT_TRUE(Listed(light));

  runtime().DestroyNow(child);
  EXPECT_TRUE(engine::RenderRegistry::Of(runtime()).meshRenderers().empty());
  EXPECT_TRUE(engine::RenderRegistry::Of(runtime()).lights().empty());
}

TEST_F(RenderRegistryTest, AnObjectBuiltInactiveJoinsWhenActivated) {
  engine::SceneObject* o = runtime().CreateObject("later");
  o->SetActive(false);
  auto* mesh = o->AddComponent<engine::MeshRenderer>();
  EXPECT_FALSE(Listed(mesh));
  o->SetActive(true);
  EXPECT_TRUE(Listed(mesh));
}

}  // namespace
