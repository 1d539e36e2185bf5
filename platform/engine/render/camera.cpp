/*
 * Tracks a runtime's active cameras, chooses among them and converts between world space and
 * screen pixels. Activation puts a camera in the CameraRegistry and deactivation takes it out;
 * Main, ViewCamera and DrawOrder read that list, so its order settles ties in depth. The matrices
 * and ScreenToRay each work from the same pose, lens fields and near-plane clamp, and must change
 * together for picking to match the picture.
 */
#include "platform/engine/render/camera.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float Aspect(Vec2 screen) { return screen.y > 0.f ? screen.x / screen.y : 1.f; }

// Screen pixels to normalised device coordinates in [-1, 1].
Vec2 ToNdc(Vec2 point, Vec2 screen) {
  const Vec2 size = glm::max(screen, Vec2(1.f));
  return point / size * 2.f - 1.f;
}
}  // namespace

void CameraRegistry::Remove(const Camera& camera) {
  // Also drops references whose camera is gone.
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == &camera; });
}

std::vector<Camera*> CameraRegistry::Cameras() {
  std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
  std::vector<Camera*> out;
  out.reserve(cameras_.size());
  for (const Ref<Camera>& c : cameras_) out.push_back(c.get());
  return out;
}

void Camera::OnActivate() { runtime().system<CameraRegistry>().Add(*this); }
void Camera::OnDeactivate() { runtime().system<CameraRegistry>().Remove(*this); }

Camera* Camera::Main() { return Main(Runtime::Current()); }

Camera* Camera::Main(Runtime& runtime) {
  Camera* best = nullptr;
  runtime.system<CameraRegistry>().ForEachCamera([&](Camera& c) {
    // The strict comparison keeps the camera registered first when depths tie.
    if (c.object().CompareTag(kMainCameraTag) && (!best || c.depth > best->depth)) best = &c;
  });
  return best ? best : ViewCamera(runtime);
}

Camera* Camera::ViewCamera(Runtime& runtime) {
  Camera* best = nullptr;
  runtime.system<CameraRegistry>().ForEachCamera([&](Camera& c) {
    if (!best || c.depth > best->depth) best = &c;
  });
  return best;
}

std::vector<Camera*> Camera::DrawOrder(Runtime& runtime) {
  std::vector<Camera*> cameras = runtime.system<CameraRegistry>().Cameras();
  // A stable sort, so cameras of equal depth keep their registration order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Mat4 Camera::viewMatrix() const {
  // Built from position and rotation alone, so a scaled object does not distort its camera's view.
  const Mat4 pose = glm::translate(Mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const float zNear = std::max(nearPlane, 1e-4f);
  // Keeps far beyond near, as equal planes would make the projection divide by zero.
  const float zFar = std::max(farPlane, zNear + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, zNear, zFar);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, zNear, zFar);
}

Vec3 Camera::WorldToScreen(const Vec3& world, Vec2 screenSize) const {
  const Vec4 eye = viewMatrix() * Vec4(world, 1.f);
  const Vec4 clip = projectionMatrix(Aspect(screenSize)) * eye;
  // In perspective clip.w equals eye.z, so it is negative behind the camera, which mirrors x and
  // y. Close to zero it is replaced to keep the division finite.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const Vec2 ndc = Vec2(clip) / w;
  return {(ndc.x + 1.f) * 0.5f * screenSize.x, (ndc.y + 1.f) * 0.5f * screenSize.y, eye.z};
}

Ray Camera::ScreenToRay(Vec2 screenPoint, Vec2 screenSize) const {
  const Vec2 ndc = ToNdc(screenPoint, screenSize);
  const float aspect = Aspect(screenSize);
  const Transform& t = transform();
  const float zNear = std::max(nearPlane, 1e-4f);
  if (orthographic) {
    const Vec3 local{ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, zNear};
    return {t.position() + t.rotation() * local, t.forward()};
  }
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point one metre ahead: with 60 degrees and aspect 2, the middle of the right edge gives
  // (1.155, 0, 1). Scaling it by zNear puts the ray's origin on the near plane.
  const Vec3 local{ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.f};
  return {t.position() + t.rotation() * (local * zNear), glm::normalize(t.rotation() * local)};
}

void Camera::SetImagePass(Component& owner, MaterialPtr material) {
  for (ImagePass& pass : imagePasses_)
    if (pass.owner.get() == &owner) {
      // Replacing in place keeps the pass's position in the order.
      pass.material = std::move(material);
      return;
    }
  imagePasses_.push_back({&owner, std::move(material)});
}

void Camera::RemoveImagePass(const Component& owner) {
  std::erase_if(imagePasses_, [&](const ImagePass& p) { return !p.owner || p.owner.get() == &owner; });
}

std::vector<MaterialPtr> Camera::ActiveImagePasses() const {
  // Passes that do not count now are skipped, not erased, so enabling an owner again brings its
  // pass back in its old place.
  std::vector<MaterialPtr> out;
  for (const ImagePass& pass : imagePasses_)
    if (const Component* owner = pass.owner.get(); owner && owner->isActiveAndEnabled() && pass.material)
      out.push_back(pass.material);
  return out;
}

}  // namespace engine
