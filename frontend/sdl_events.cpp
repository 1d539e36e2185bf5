/*
 * Translates SDL events into input router calls, one event at a time. Handle sorts out keyboard,
 * mouse and finger events itself and passes the game-controller ones to Controller. Buttons, keys
 * and pointers act at once, while the stick's position is only stored, and FeedHeld turns it into
 * look movement each time it is called. Fingers and open controllers sit in maps keyed by SDL's
 * ids, entered on arrival and erased on release or removal. Close and full-screen requests go back
 * to the caller as Handle's result and do not reach the router.
 */
#include "frontend/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/engine/base/log.h"

namespace frontend {
namespace {
using engine::Key;

// Letters and digits are mapped by their distance from the first one, so engine::Key must hold A
// to Z and Digit0 to Digit9 as unbroken runs: SDLK_d lies 3 past SDLK_a and gives Key::A + 3. Keys
// outside the list give nullopt, and Handle drops them.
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

// The left button is absent because Handle sends it as pointer 0.
std::optional<engine::PointerButton> OtherButtonOf(Uint8 button) {
  if (button == SDL_BUTTON_RIGHT) return engine::PointerButton::Secondary;
  if (button == SDL_BUTTON_MIDDLE) return engine::PointerButton::Middle;
  return std::nullopt;
}
}  // namespace

float StickResponse(float axis) {
  // Travel is measured from the edge of the dead zone, so the response starts at 0 there without a
  // jump. With a dead zone of 0.15, an axis of 0.575 has travelled 0.425 / 0.85 = 0.5 and gives
  // 0.25.
  const float travel = (std::abs(axis) - kStickDeadZone) / (1.f - kStickDeadZone);
  if (travel <= 0.f) return 0.f;
  // Squaring loses the sign, so copysign takes it back from the axis: -0.575 gives -0.25.
  return std::copysign(std::min(travel, 1.f) * std::min(travel, 1.f), axis);
}

SdlEvents::SdlEvents() {
  // A failure costs only the gamepads. The result is kept so that the destructor quits the
  // subsystem only if it was started here.
  controllerSystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllerSystem_) engine::Log::Warning(std::string("window: no gamepad support: ") + SDL_GetError());
}

SdlEvents::~SdlEvents() {
  // Controllers are closed while their subsystem still runs, so this loop comes before the quit.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (controllerSystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEvents::FeedHeld(InputRouter& router, float seconds) {
  // SDL reports an axis only when it changes, so a stick held still sends nothing and has to be
  // applied here. Scaling by the frame's length keeps the speed independent of frame rate: fully
  // over for 0.02 s looks by 0.9 units.
  router.Look(engine::Vec2{StickResponse(stickX_), StickResponse(stickY_)} * (kStickLookPerSecond * seconds));
}

void SdlEvents::Controller(const SDL_Event& e, InputRouter& router) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, but in the removal event it is an instance id.
      // The map is therefore keyed by the id asked of the opened controller. A controller that
      // fails to open is left out.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // Stays empty for the shoulder, which acts on the press alone, and for buttons without a
      // meaning here.
      std::optional<Key> key;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: key = Key::Return; break;
        case SDL_CONTROLLER_BUTTON_B: key = Key::Escape; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key = Key::Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = Key::Down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = Key::Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = Key::Right; break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
          if (down) router.ZoomStep(-kZoomStepNotches);
          break;
        default: break;
      }
      if (key) down ? router.KeyDown(*key) : router.KeyUp(*key);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
      const float value = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_RIGHTX: stickX_ = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: stickY_ = -value; break;  // SDL counts down as positive
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // A moving trigger sends a stream of values, and only crossing the threshold counts. The
          // values 0.4, 0.6, 0.8, 0.3 give one zoom step, at 0.6, and 0.3 arms it again.
          if (const bool pulled = value > kTriggerPulled; pulled != leftTrigger_) {
            leftTrigger_ = pulled;
            if (pulled) router.ZoomStep(kZoomStepNotches);
          }
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          // Unlike the zoom trigger, both crossings are passed on, so the router learns of the
          // release too.
          if (const bool pulled = value > kTriggerPulled; pulled != rightTrigger_) {
            rightTrigger_ = pulled;
            router.Fire(pulled);
          }
          break;
        default: break;
      }
      break;
    }
    default:
      break;
  }
}

int SdlEvents::PointerOf(int64_t finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  std::set<int> taken;
  for (const auto& [f, pointer] : fingers_) taken.insert(pointer);
  // Takes the lowest free number. With fingers 1 and 2 down, lifting the first frees 1 for the
  // next touch while the other keeps 2.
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
      // Dropping auto-repeat gives the router one KeyDown per press, and keeps a held F11 from
      // switching full screen back and forth.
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
      // With flipped (natural) scrolling SDL reverses the sign, and this turns it back.
      const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
      router.Wheel(notches, {static_cast<float>(x), static_cast<float>(y)});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touches as shares of the window, so 0.5 across a window 1280 wide becomes 640,
      // in the same units as the mouse.
      const engine::Vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
      const int pointer = PointerOf(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        router.PointerDown(at, pointer);
      } else if (e.type == SDL_FINGERMOTION) {
        router.PointerMove(at, pointer);
      } else {
        router.PointerUp(at, pointer);
        // Erased only after PointerUp, which still needs the id; the number is then free again.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      Controller(e, router);
      break;
    default:
      break;
  }
  return WindowRequest::None;
}

}  // namespace frontend
