// Cameras: what a view shows and how. A camera looks along its object's
// forward (+Z) with its object's up; scale is ignored. Only cameras that are
// active and enabled take part: they are drawn in order of depth (lowest
// first, later ones on top; ties in the order they became active), and the
// one with the highest depth is the view camera whose picture fills the
// window.
//
// Camera::Main: among active, enabled cameras tagged "MainCamera", the one
// with the highest depth; when none is tagged, the view camera; empty when no
// camera is active. Ties go to the camera that became active first.
//
// Screen points are in pixels from the bottom-left corner, y up, for a screen
// of the given size. The projection matrices follow the OpenGL clip
// convention (x right, y up, depth -1 near to 1 far) for our left-handed
// camera space.
//
// Over-the-UI cameras (drawOverUi): drawn after the UI canvases, on top of
// them, clearing only depth and without image passes; a menu shows a 3D model
// inside its panels this way. Among themselves they follow depth too.
//
// Image passes: a component can hand its camera a material that the window
// applies to the camera's finished picture, full screen, in the order the
// passes were set. A pass counts only while its owner is alive, active and enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/material.h"

namespace engine {

inline constexpr const char* kMainCameraTag = "MainCamera";

enum class CameraClear { Sky, SolidColor, DepthOnly };

struct ImagePass {
  Ref<Component> owner;
  MaterialPtr material;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view's height in metres (orthographic)
  float depth = 0.f;
  float nearPlane = 0.3f;
  float farPlane = 1000.f;
  // Sky: the render settings' sky material (the clear colour without one).
  CameraClear clear = CameraClear::Sky;
  Color clearColor{0.19f, 0.30f, 0.47f, 1.f};
  // Layers drawn: bit n stands for layer n.
  uint32_t layerMask = 0xffffffffu;
  bool drawOverUi = false;

  static Camera* Main();  // of the current runtime
  static Camera* Main(Runtime& runtime);
  static Camera* ViewCamera(Runtime& runtime);
  static std::vector<Camera*> DrawOrder(Runtime& runtime);

  bool Draws(int layer) const { return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u); }

  // World to camera space (+Z forward).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;

  // x, y in pixels; z is the distance in metres in front of the camera
  // (negative behind it, where x and y are mirrored).
  Vec3 WorldToScreen(const Vec3& world, Vec2 screenSize) const;
  // The ray from the near plane through a screen point.
  Ray ScreenToRay(Vec2 screenPoint, Vec2 screenSize) const;

  // Sets (or replaces) the pass owned by `owner`.
  void SetImagePass(Component& owner, MaterialPtr material);
  void RemoveImagePass(const Component& owner);
  // The materials of the passes that count now, in order.
  std::vector<MaterialPtr> ActiveImagePasses() const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  std::vector<ImagePass> imagePasses_;
};

// The active, enabled cameras of a runtime, in the order they became active.
class CameraRegistry : public System {
 public:
  explicit CameraRegistry(Runtime&) {}
  void Add(Camera& camera) { cameras_.emplace_back(&camera); }
  void Remove(const Camera& camera);
  std::vector<Camera*> Cameras();
  // Calls `visit` on each registered camera, in the order they registered, without building a list.
  template <class F>
  void ForEachCamera(F&& visit) const {
    for (const Ref<Camera>& c : cameras_)
      if (Camera* camera = c.get()) visit(*camera);
  }

 private:
  std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
