// Gamepads through SDL's game-controller API, plugged in before the start or
// during play. Every pad's D-pad, left stick and buttons together decide
// which pad keys are down; a change goes out as the keyboard's press or
// release of that key (keyboard.cpp), so the program cannot tell a pad from
// the keyboard. A pad unplugged, or the window losing the focus, releases
// what the pad held.
#include <cstring>

#include "platform/sdl/pad_mapping.h"
#include "platform/sdl/sdl_machine.h"

namespace {

constexpr int kMaxPads = 8;

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  bool buttons[kPadKeyCount] = {};  // pad keys held by buttons
  bool stick[kPadKeyCount] = {};    // arrows held by the left stick
};

Pad pads[kMaxPads];
bool started = false;
bool down[kPadKeyCount] = {};        // what went out to the keyboard
int64_t nextRepeat[kPadKeyCount] = {};

Pad* PadOf(SDL_JoystickID id) {
  for (Pad& pad : pads) {
    if (pad.controller != nullptr && pad.id == id) return &pad;
  }
  return nullptr;
}

void Open(int deviceIndex) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (PadOf(id) != nullptr) return;  // opened already (at the start, then its event)
  for (Pad& pad : pads) {
    if (pad.controller != nullptr) continue;
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller == nullptr) return;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
    return;
  }
}

// Sends what changed between the keys the pads hold and what went out: the
// releases first, as fingers leave one key before the next (a stick swung
// from right to left lets go of Right before Left goes down).
void Update() {
  const int64_t now = MonotonicNs();
  bool wanted[kPadKeyCount] = {};
  for (int key = 0; key < kPadKeyCount; ++key) {
    for (const Pad& pad : pads) {
      if (pad.controller != nullptr) wanted[key] = wanted[key] || pad.buttons[key] || pad.stick[key];
    }
  }
  for (bool press : {false, true}) {
    for (int key = 0; key < kPadKeyCount; ++key) {
      if (wanted[key] != press || down[key] == press) continue;
      down[key] = press;
      nextRepeat[key] = now + kPadRepeatDelayNs;
      KeyboardPadKey(PadKeyScancode(static_cast<PadKey>(key)), press);
    }
  }
}

void Axis(Pad& pad, int axis, int value) {
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    pad.stick[kPadRight] = StickHolds(pad.stick[kPadRight], value, true);
    pad.stick[kPadLeft] = StickHolds(pad.stick[kPadLeft], value, false);
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {  // positive is down
    pad.stick[kPadDown] = StickHolds(pad.stick[kPadDown], value, true);
    pad.stick[kPadUp] = StickHolds(pad.stick[kPadUp], value, false);
  }
}

}  // namespace

void GamepadStart() {
  if (started) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // the keyboard still works
  started = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) Open(i);
  }
}

void GamepadStop() {
  if (!started) return;
  for (Pad& pad : pads) {
    if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
    pad = Pad();
  }
  std::memset(down, 0, sizeof down);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started = false;
}

bool GamepadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad* pad = PadOf(event.cdevice.which)) {
        SDL_GameControllerClose(pad->controller);
        *pad = Pad();
        Update();
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = PadOf(event.cbutton.which);
      const int key = PadKeyOfButton(event.cbutton.button);
      if (pad != nullptr && key >= 0) {
        pad->buttons[key] = event.cbutton.state == SDL_PRESSED;
        Update();
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = PadOf(event.caxis.which)) {
        Axis(*pad, event.caxis.axis, event.caxis.value);
        Update();
      }
      return true;
    default:
      return false;
  }
}

void GamepadRepeat() {
  const int64_t now = MonotonicNs();
  for (int key = 0; key < kPadKeyCount; ++key) {
    if (!down[key] || now < nextRepeat[key]) continue;
    nextRepeat[key] += kPadRepeatPeriodNs;
    if (nextRepeat[key] <= now) nextRepeat[key] = now + kPadRepeatPeriodNs;
    KeyboardPadKey(PadKeyScancode(static_cast<PadKey>(key)), true);
  }
}

void GamepadFocusLost() {
  // What the pads hold now counts as released; only a new push presses again.
  for (Pad& pad : pads) {
    std::memset(pad.buttons, 0, sizeof pad.buttons);
    std::memset(pad.stick, 0, sizeof pad.stick);
  }
  Update();
}
