#include "frontend/sdl_events.h"

#include <SDL.h>

#include <optional>
#include <set>

namespace frontend {
namespace {
using engine::Key;

std::optional<Key> KeyOf(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

std::optional<engine::PointerButton> OtherButtonOf(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return engine::PointerButton::Secondary;
  if (button == SDL_BUTTON_MIDDLE) return engine::PointerButton::Middle;
  return std::nullopt;
}
}  // namespace

int SdlEvents::PointerOf(int64_t finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  std::set<int> taken;
  for (const auto& [f, pointer] : fingers_) taken.insert(pointer);
  int id = 1;
  while (taken.count(id)) ++id;
  fingers_[finger] = id;
  return id;
}

WindowRequest SdlEvents::Handle(const SDL_Event& e, InputRouter& router) {
  const engine::Vec2 windowSize = router.view().windowSize;
  switch (e.type) {
    case SDL_QUIT:
      return WindowRequest::Close;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11) return WindowRequest::ToggleFullscreen;
      if (auto key = KeyOf(e.key.keysym.sym)) router.KeyDown(*key);
      break;
    case SDL_KEYUP:
      if (auto key = KeyOf(e.key.keysym.sym)) router.KeyUp(*key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const engine::Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.button.button == SDL_BUTTON_LEFT)
        down ? router.PointerDown(at, 0) : router.PointerUp(at, 0);
      else if (auto other = OtherButtonOf(e.button.button))
        router.OtherButton(*other, down);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      router.PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, 0);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
      router.Wheel(notches, {static_cast<float>(x), static_cast<float>(y)});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const engine::Vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
      const int pointer = PointerOf(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        router.PointerDown(at, pointer);
      } else if (e.type == SDL_FINGERMOTION) {
        router.PointerMove(at, pointer);
      } else {
        router.PointerUp(at, pointer);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
  return WindowRequest::None;
}

}  // namespace frontend
