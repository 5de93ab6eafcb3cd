// Gamepads on the desktop machine, with SDL's virtual joystick in place of a
// real pad: what each control sends through the keyboard's byte stream, the
// stick's dead zone and hysteresis, hotplug, unplugging and focus loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "machine/machine.h"
#include "platform/common/key_stream.h"
#include "platform/sdl/pad_mapping.h"
#include "platform/sdl/sdl_machine.h"
#include "tests/game_desktop/virtual_pad.h"

namespace {

std::vector<uint8_t> bytes;
void Record(uint8_t byte) { bytes.push_back(byte); }

class VirtualPad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(StartVideo()) << SDL_GetError();
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    MachineSetKeyboardHandler(Record);
  }

  void SetUp() override {
    Attach();
    Taken();  // whatever the attaching sent
  }

  void TearDown() override {
    if (joystick != nullptr) Detach();
    Taken();
  }

  void Attach() {
    device = AttachVirtualPad();
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
  }

  void Detach() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
  }

  // The bytes the machine sent since the last look.
  std::vector<uint8_t> Taken() {
    PumpEvents();
    KeyStreamDeliverAll();
    std::vector<uint8_t> taken = bytes;
    bytes.clear();
    return taken;
  }

  std::vector<uint8_t> Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    return Taken();
  }

  std::vector<uint8_t> Axis(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
    return Taken();
  }

  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

using Bytes = std::vector<uint8_t>;

TEST_F(VirtualPad, EveryButtonActsAsItsKey) {
  struct Case {
    SDL_GameControllerButton button;
    Bytes press, release;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {SDL_CONTROLLER_BUTTON_START, {0x01}, {0x81}},
      {SDL_CONTROLLER_BUTTON_B, {0x01}, {0x81}},
      {SDL_CONTROLLER_BUTTON_A, {0x39}, {0xB9}},
      {SDL_CONTROLLER_BUTTON_X, {0x39}, {0xB9}},
      {SDL_CONTROLLER_BUTTON_Y, {0x39}, {0xB9}},
      {SDL_CONTROLLER_BUTTON_BACK, {0x3D}, {0xBD}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {0x40}, {0xC0}},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {0x43}, {0xC3}},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}, {}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    EXPECT_EQ(Button(c.button, true), c.press);
    EXPECT_EQ(Button(c.button, false), c.release);
  }
}

TEST_F(VirtualPad, TheStickPressesBeyondHalfWayAndReleasesInsideThreeEighths) {
  // Right along the x axis: nothing inside half-way, the press beyond it,
  // held down to three-eighths, released inside.
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, kStickPress), Bytes{});
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, kStickPress + 1), (Bytes{0xE0, 0x4D}));
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), Bytes{});
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, kStickRelease + 1), Bytes{});
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, kStickRelease), (Bytes{0xE0, 0xCD}));
  // Straight across to the far side: one arrow up, the other down.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), (Bytes{0xE0, 0xCD, 0xE0, 0x4B}));
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), (Bytes{0xE0, 0xCB}));
  // Up is the y axis's negative side; the right stick does nothing.
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), (Bytes{0xE0, 0x48}));
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), (Bytes{0xE0, 0xC8}));
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), Bytes{});
}

TEST_F(VirtualPad, ADiagonalHoldsTwoArrowsAsTheKeyboardWould) {
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 25000);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 25000);
  EXPECT_EQ(Taken(), (Bytes{0xE0, 0x4D, 0xE0, 0x50}));
  // Back along the x axis only: down stays held.
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), (Bytes{0xE0, 0xCD}));
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), (Bytes{0xE0, 0xD0}));
}

TEST_F(VirtualPad, StickAndDPadTogetherReleaseOnlyWhenBothLetGo) {
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), (Bytes{0xE0, 0x4D}));
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), Bytes{});
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Bytes{});
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false), (Bytes{0xE0, 0xCD}));
}

TEST_F(VirtualPad, AKeyHeldOnBothThePadAndTheKeyboardGoesUpWithTheLast) {
  SDL_KeyboardEvent key = {};
  key.type = SDL_KEYDOWN;
  key.state = SDL_PRESSED;
  key.keysym.scancode = SDL_SCANCODE_F6;
  KeyboardEvent(key);
  EXPECT_EQ(Taken(), Bytes{0x40});
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true), Bytes{});
  key.type = SDL_KEYUP;
  key.state = SDL_RELEASED;
  KeyboardEvent(key);
  EXPECT_EQ(Taken(), Bytes{});
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false), Bytes{0xC0});
}

TEST_F(VirtualPad, UnpluggingReleasesWhatThePadHeldAndAPadPluggedInLaterWorks) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Detach();
  Bytes released = Taken();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (Bytes{0xCB, 0xD0, 0xE0, 0xE0}));
  Attach();
  Taken();
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_START, true), Bytes{0x01});
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_START, false), Bytes{0x81});
}

TEST_F(VirtualPad, LosingTheFocusReleasesThePadsKeysUntilTheyArePushedAgain) {
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Button(SDL_CONTROLLER_BUTTON_A, true);
  GamepadFocusLost();
  KeyboardFocusLost();
  Bytes released = Taken();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (Bytes{0xB9, 0xCD, 0xE0}));
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A, false), Bytes{});
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 31000), (Bytes{0xE0, 0x4D}));
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
}

TEST_F(VirtualPad, AHeldButtonRepeatsAtTheKeyboardsRate) {
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), Bytes{0x43});
  const int64_t start = MonotonicNs();
  SleepUntil(start + kPadRepeatDelayNs - 100000000);
  EXPECT_EQ(Taken(), Bytes{});  // not before the delay
  SleepUntil(start + kPadRepeatDelayNs + 2 * kPadRepeatPeriodNs + 30000000);
  EXPECT_EQ(Taken(), Bytes{0x43});  // one make per look, however late the look
  SleepUntil(MonotonicNs() + kPadRepeatPeriodNs + 10000000);
  EXPECT_EQ(Taken(), Bytes{0x43});
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false), Bytes{0xC3});
}

TEST_F(VirtualPad, APadKeyHeldWhenTheKeysAreForgottenCountsOnlyWhenPushedAgain) {
  // As at the game's last text screen: no handler, keys go to the BIOS
  // buffer, and a key held from play must not end the screen's wait.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  MachineSetKeyboardHandler(nullptr);
  KeyboardForgetHeld();
  SleepUntil(MonotonicNs() + kPadRepeatDelayNs + 2 * kPadRepeatPeriodNs);
  PumpEvents();
  uint16_t word = 0;
  EXPECT_FALSE(KeyboardTakeBiosKey(word)) << std::hex << word;  // no repeat
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
  PumpEvents();
  EXPECT_FALSE(KeyboardTakeBiosKey(word)) << std::hex << word;  // nor its release
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  PumpEvents();
  ASSERT_TRUE(KeyboardTakeBiosKey(word));
  EXPECT_EQ(word, 0x4DE0);  // the grey Right arrow, pushed anew
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
  PumpEvents();
  KeyboardTakeBiosKey(word);
  MachineSetKeyboardHandler(Record);
}

}  // namespace
