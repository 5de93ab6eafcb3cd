#include "platform/sdl/pad_mapping.h"

SDL_Scancode PadKeyScancode(PadKey key) {
  switch (key) {
    case kPadUp: return SDL_SCANCODE_UP;
    case kPadDown: return SDL_SCANCODE_DOWN;
    case kPadLeft: return SDL_SCANCODE_LEFT;
    case kPadRight: return SDL_SCANCODE_RIGHT;
    case kPadEsc: return SDL_SCANCODE_ESCAPE;
    case kPadAnyKey: return SDL_SCANCODE_SPACE;
    case kPadF3: return SDL_SCANCODE_F3;
    case kPadF6: return SDL_SCANCODE_F6;
    case kPadF9: return SDL_SCANCODE_F9;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

int PadKeyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRight;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_B: return kPadEsc;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y: return kPadAnyKey;
    case SDL_CONTROLLER_BUTTON_BACK: return kPadF3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadF6;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadF9;
    default: return -1;
  }
}

bool StickHolds(bool heldBefore, int axisValue, bool positive) {
  const int push = positive ? axisValue : -axisValue;
  return heldBefore ? push > kStickRelease : push > kStickPress;
}
