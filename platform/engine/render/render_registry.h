// The mesh renderers, model renderers and lights that are active and
// enabled, kept as they come and go (each adds itself on OnActivate and
// removes itself on OnDeactivate), so that a renderer walks short lists each
// frame instead of the whole scene. The order is the order of activation. One per runtime (a System).
#pragma once

#include <vector>

#include "platform/engine/base/reserve_room.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

class Light;
class MeshRenderer;
class ModelRenderer;

class RenderRegistry : public System {
 public:
  explicit RenderRegistry(Runtime&) {}
  static RenderRegistry& Of(Runtime& runtime) { return runtime.system<RenderRegistry>(); }

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ModelRenderer*>& modelRenderers() const { return models_; }

  void Add(MeshRenderer& renderer) { meshRenderers_.push_back(&renderer); }
  void Remove(const MeshRenderer& renderer) { RemoveFrom(meshRenderers_, &renderer); }
  void Add(ModelRenderer& renderer) { models_.push_back(&renderer); }
  void Remove(const ModelRenderer& renderer) { RemoveFrom(models_, &renderer); }
  void Add(Light& light) { lights_.push_back(&light); }
  void Remove(const Light& light) { RemoveFrom(lights_, &light); }
  // Room for the renderers and lights that play spawns.
  void OnSceneLoaded() override {
    ReserveRoom(meshRenderers_, kSpawnRoom);
    ReserveRoom(models_, kSpawnRoom);
    ReserveRoom(lights_, kSpawnRoom);
  }

 private:
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, const T* item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<ModelRenderer*> models_;
  std::vector<Light*> lights_;
};

}  // namespace engine
