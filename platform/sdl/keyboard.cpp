// The keyboard controller: SDL key events become the set-1 byte stream, which
// goes to the installed keyboard handler at the program's wait points, or,
// with no handler, into the BIOS key buffer that MachineReadKey reads.
#include <unistd.h>

#include "platform/common/bios_keys.h"
#include "platform/machine.h"
#include "platform/sdl/scan_codes.h"
#include "platform/sdl/sdl_machine.h"

namespace {

struct KeyBytes {
  uint8_t bytes[6];
  uint8_t count;
  uint16_t biosWord;  // (scan << 8) | character for a press; 0 for a release
};

constexpr int kPendingSize = 256;  // power of two
KeyBytes pending[kPendingSize];
uint32_t pendingHead = 0, pendingTail = 0;

constexpr int kBiosBufferSize = 16;  // as the BIOS keeps
uint16_t biosBuffer[kBiosBufferSize];
int biosCount = 0;

KeyboardInterrupt handler = nullptr;
bool held[SDL_NUM_SCANCODES] = {};
bool padHeld[SDL_NUM_SCANCODES] = {};  // held by a gamepad (gamepad.cpp)
bool swallowed[SDL_NUM_SCANCODES] = {};  // keys the machine itself acts on
bool closing = false;

bool Held(SDL_Scancode code) { return held[code]; }

void Queue(const KeyBytes& key) {
  if (key.count == 0) return;
  if (pendingHead - pendingTail >= kPendingSize) return;  // the program stopped listening
  pending[pendingHead++ & (kPendingSize - 1)] = key;
}

void QueueKey(SDL_Scancode code, bool press) {
  KeyBytes key = {};
  key.count = static_cast<uint8_t>(Set1Bytes(code, press, key.bytes));
  if (press) {
    Set1Key set1 = Set1KeyOf(code);
    if (set1.code != 0) {
      bool shift = Held(SDL_SCANCODE_LSHIFT) || Held(SDL_SCANCODE_RSHIFT);
      bool ctrl = Held(SDL_SCANCODE_LCTRL) || Held(SDL_SCANCODE_RCTRL);
      key.biosWord = BiosKeyWord(set1.code, set1.extended, shift, ctrl);
    }
  }
  Queue(key);
}

void QueueEscPress() {
  KeyBytes key = {{0x01}, 1, 0x011B};
  Queue(key);
}

void Deliver(const KeyBytes& key) {
  if (handler != nullptr) {
    for (int i = 0; i < key.count; ++i) handler(key.bytes[i]);
    return;
  }
  if (key.biosWord != 0 && biosCount < kBiosBufferSize) biosBuffer[biosCount++] = key.biosWord;
}

bool IsEnter(SDL_Scancode code) {
  return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
}

// Without a window, keys come from standard input.
uint16_t ReadKeyFromInput() {
  unsigned char c;
  if (read(STDIN_FILENO, &c, 1) != 1) return 0x011B;  // end of input acts as Esc
  if (c == '\n') return 0x1C0D;
  if (c == 27) return 0x011B;
  return c;
}

}  // namespace

void KeyboardEvent(const SDL_KeyboardEvent& event) {
  if (closing) return;
  SDL_Scancode code = event.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return;
  const bool press = event.state == SDL_PRESSED;
  if (press) {
    bool alt = Held(SDL_SCANCODE_LALT) || Held(SDL_SCANCODE_RALT);
    if (swallowed[code]) return;  // a repeat of a key the machine took
    if (IsEnter(code) && alt) {
      swallowed[code] = true;
      DisplayToggleFullscreen();
      return;
    }
    // F12 as well as PrintScreen, which desktops often take for themselves.
    // The program still gets both keys, as on DOS.
    if ((code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_F12) && !held[code]) {
      DisplayWriteScreenshot();
    }
    held[code] = true;
    QueueKey(code, true);
    return;
  }
  if (swallowed[code]) {
    swallowed[code] = false;
    return;
  }
  if (!held[code]) return;  // its release already went out when focus left
  held[code] = false;
  if (!padHeld[code]) QueueKey(code, false);
}

void KeyboardPadKey(SDL_Scancode code, bool press) {
  if (closing) return;
  if (press && padHeld[code]) {
    QueueKey(code, true);  // the automatic repeat
    return;
  }
  if (press == padHeld[code]) return;
  padHeld[code] = press;
  // A key the keyboard also holds went down with it and goes up with it.
  if (!held[code]) QueueKey(code, press);
}

void KeyboardFocusLost() {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    swallowed[code] = false;
    if (!held[code] && !padHeld[code]) continue;
    held[code] = false;
    padHeld[code] = false;
    if (!closing) QueueKey(static_cast<SDL_Scancode>(code), false);
  }
}

void KeyboardCloseRequested() {
  if (closing) return;
  // Closing the window ends the game as Esc does. Esc stays down from here
  // to the end, so every later look at the keys sees it, the title screen's
  // wait and the first frame of play alike.
  closing = true;
  QueueEscPress();
}

bool KeyboardCloseWasRequested() { return closing; }

void KeyboardForgetHeld() {
  KeyboardDeliverAll();
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    if (!held[code]) continue;
    held[code] = false;
    swallowed[code] = true;
  }
  biosCount = 0;
}

bool KeyboardTakeBiosKey(uint16_t& word) {
  KeyboardDeliverAll();
  if (biosCount == 0) return false;
  word = biosBuffer[0];
  for (int i = 1; i < biosCount; ++i) biosBuffer[i - 1] = biosBuffer[i];
  --biosCount;
  return true;
}

bool KeyboardBytesPending() { return pendingHead != pendingTail; }

void KeyboardDeliverOne() {
  if (pendingHead == pendingTail) return;
  Deliver(pending[pendingTail++ & (kPendingSize - 1)]);
}

void KeyboardDeliverAll() {
  while (pendingHead != pendingTail) Deliver(pending[pendingTail++ & (kPendingSize - 1)]);
}

void MachineSetKeyboardHandler(KeyboardInterrupt newHandler) {
  handler = newHandler;
  // A handler put in after the window was closed learns that Esc is down.
  if (closing && newHandler != nullptr) QueueEscPress();
}

uint16_t MachineReadKey() {
  if (!DisplayOpen() && !TextDisplayShown() && !closing) return ReadKeyFromInput();
  for (;;) {
    CheckSetupClosed();
    uint16_t word;
    if (KeyboardTakeBiosKey(word)) {
      SetMachineTime(MonotonicNs());
      return word;
    }
    if (closing) return 0x011B;
    DisplayRefreshIfDue();
    WaitForEvent(NsToNextTick());
    CheckStopSignal();
  }
}
