#include "ui/rect_framing_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"

void RectFramingCamera::OnLateFrame() {
  auto* camera = GetComponent<engine::Camera>();
  if (!rect || !camera) return;
  const engine::Screen& screen = runtime().screen();
  const engine::Rect area = rect->worldRect();
  // Screen pixels have y down; normalised device coordinates run -1..1 with y up.
  const engine::Vec2 low = screen.ToScreen(area.min), high = screen.ToScreen(area.max);
  const engine::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  const engine::Vec2 centre{(low.x + high.x) / size.x - 1.f, 1.f - (low.y + high.y) / size.y};
  const engine::Vec2 half{std::abs(high.x - low.x) / size.x, std::abs(high.y - low.y) / size.y};
  if (half.x <= 0.f || half.y <= 0.f) return;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float aspect = size.x / size.y;
  // An extent e at distance d shows e / (d * tanHalf) of the half height, and that over aspect of the half width.
  const float distance =
      std::max(halfExtent.x / (half.x * aspect), halfExtent.y / half.y) / (fill * tanHalf);
  transform().SetLocalPosition({-centre.x * distance * tanHalf * aspect, -centre.y * distance * tanHalf, -distance});
}
