#include "platform/ui_focus.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/input/input.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {
namespace {

bool IsBackName(const std::string& name) {
  static const std::array<std::string, 4> kNames = {"Back", "Done", "Close", "Resume"};
  if (std::find(kNames.begin(), kNames.end(), name) != kNames.end()) return true;
  return name.size() > 4 && name.ends_with("Back");
}

// Reading order: rows from the top, then from the left.
bool ReadsBefore(const UiFocus::Candidate& a, const UiFocus::Candidate& b) {
  if (std::abs(a.centre.y - b.centre.y) > 1.f) return a.centre.y > b.centre.y;
  return a.centre.x < b.centre.x;
}

}  // namespace

std::vector<UiFocus::Candidate> UiFocus::Candidates() {
  auto& ui = runtime_.system<UiSystem>();
  ui.Layout();
  std::vector<Candidate> out;
  for (const UiElement& e : ui.drawList()) {
    auto* button = dynamic_cast<Button*>(e.widget.get());
    if (!button || !button->interactable || !button->isActiveAndEnabled()) continue;
    const Vec2 centre = e.area.center();
    if (!Screen::OnCanvas(centre) || ui.SelectableAt(runtime_.screen().ToScreen(centre)) != button) continue;
    if (std::none_of(out.begin(), out.end(), [&](const Candidate& c) { return c.button == button; }))
      out.push_back({button, centre});
  }
  std::sort(out.begin(), out.end(), ReadsBefore);
  return out;
}

Button* UiFocus::focused() {
  if (!focused_) return nullptr;
  for (const Candidate& c : Candidates())
    if (c.button == focused_.get()) return c.button;
  return nullptr;
}

int UiFocus::FocusIndex(const std::vector<Candidate>& candidates, bool pick) {
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].button == focused_.get()) return static_cast<int>(i);
  if (!pick || candidates.empty()) return -1;
  focused_ = candidates.front().button;
  return 0;
}

void UiFocus::Move(const Vec2& direction) {
  const std::vector<Candidate> candidates = Candidates();
  const int at = FocusIndex(candidates, false);
  if (at < 0) {
    FocusIndex(candidates, true);
    return;
  }
  const Vec2 from = candidates[static_cast<size_t>(at)].centre;
  float best = 1e30f;
  for (const Candidate& c : candidates) {
    const Vec2 d = c.centre - from;
    const float along = glm::dot(d, direction);
    if (c.button == focused_.get() || along <= 1.f) continue;
    // Nearest ahead, with sideways distance weighing more, as the eye reads a grid.
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.f * across;
    if (score < best) {
      best = score;
      focused_ = c.button;
    }
  }
}

void UiFocus::Step() {
  const std::vector<Candidate> candidates = Candidates();
  if (candidates.empty()) return;
  const int at = FocusIndex(candidates, false);
  focused_ = candidates[static_cast<size_t>(at + 1) % candidates.size()].button;
}

void UiFocus::Confirm() {
  const std::vector<Candidate> candidates = Candidates();
  const int at = FocusIndex(candidates, true);
  if (at < 0) return;
  const Vec2 pixel = runtime_.screen().ToScreen(candidates[static_cast<size_t>(at)].centre);
  auto& ui = runtime_.system<UiSystem>();
  ui.PointerDown(pixel);
  ui.PointerUp(pixel);
}

void UiFocus::Back() {
  for (const Candidate& c : Candidates())
    if (IsBackName(c.button->object().name())) {
      focused_ = c.button;
      Confirm();
      return;
    }
}

void UiFocus::OnAfterRoutines() {
  const Input& input = runtime_.system<Input>();
  if (input.GetKeyDown(Key::Up)) Move({0.f, 1.f});
  if (input.GetKeyDown(Key::Down)) Move({0.f, -1.f});
  if (input.GetKeyDown(Key::Left)) Move({-1.f, 0.f});
  if (input.GetKeyDown(Key::Right)) Move({1.f, 0.f});
  if (input.GetKeyDown(Key::Tab)) Step();
  if (input.GetKeyDown(Key::Return)) Confirm();
  if (input.GetKeyDown(Key::Escape)) Back();
}

}  // namespace engine
