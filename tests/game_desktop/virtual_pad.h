// SDL's virtual joystick, plugged in as a game controller with every axis
// and button a pad has: the tests' stand-in for a player's gamepad.
#pragma once

#include <SDL.h>

// The new device's index, or -1 (SDL_GetError() says why).
inline int AttachVirtualPad() {
  SDL_VirtualJoystickDesc desc = {};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  return SDL_JoystickAttachVirtualEx(&desc);
}
