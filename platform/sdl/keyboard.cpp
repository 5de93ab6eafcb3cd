// The keyboard controller: SDL key events become the set-1 byte stream, which
// goes to the installed keyboard handler at the program's wait points, or,
// with no handler, into the BIOS key buffer that MachineReadKey reads.
#include <unistd.h>

#include "machine/machine.h"
#include "platform/common/key_stream.h"
#include "platform/common/local_clock.h"
#include "platform/common/seam_tape.h"
#include "platform/sdl/scan_codes.h"
#include "platform/sdl/sdl_machine.h"

namespace {

bool held[SDL_NUM_SCANCODES] = {};
bool padHeld[SDL_NUM_SCANCODES] = {};  // held by a gamepad (gamepad.cpp)
bool padForgotten[SDL_NUM_SCANCODES] = {};  // pad keys held across KeyboardForgetHeld
bool swallowed[SDL_NUM_SCANCODES] = {};  // keys the machine itself acts on
bool closing = false;

bool Held(SDL_Scancode code) { return held[code]; }

void QueueKey(SDL_Scancode code, bool press) {
  bool shift = Held(SDL_SCANCODE_LSHIFT) || Held(SDL_SCANCODE_RSHIFT);
  bool ctrl = Held(SDL_SCANCODE_LCTRL) || Held(SDL_SCANCODE_RCTRL);
  KeyStreamQueue(KeyEventBytes(Set1KeyOf(code), press, shift, ctrl));
}

void QueueEscPress() { KeyStreamQueue(KeyEventBytes({0x01, false}, true, false, false)); }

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
  if (ReplayControlsKeys()) {
    bool alt = Held(SDL_SCANCODE_LALT) || Held(SDL_SCANCODE_RALT);
    if (code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT) held[code] = press;
    if (press && IsEnter(code) && alt) {
      WindowToggleFullscreen();
    } else if (press) {
      ReplayKey(code, event.repeat != 0);
    }
    return;
  }
  if (press) {
    bool alt = Held(SDL_SCANCODE_LALT) || Held(SDL_SCANCODE_RALT);
    if (swallowed[code]) return;  // a repeat of a key the machine took
    if (IsEnter(code) && alt) {
      swallowed[code] = true;
      WindowToggleFullscreen();
      return;
    }
    // F12 as well as PrintScreen, which desktops often take for themselves.
    // The program still gets both keys, as on DOS.
    if ((code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_F12) && !held[code]) {
      WindowWriteScreenshot();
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
  if (padForgotten[code]) {
    // Its repeats and its release are dropped; only a new push counts.
    if (press) return;
    padForgotten[code] = false;
    padHeld[code] = false;
    return;
  }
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
    const bool forgotten = padForgotten[code];
    held[code] = false;
    padHeld[code] = false;
    padForgotten[code] = false;
    if (forgotten) continue;  // its release is not owed to anyone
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
  KeyStreamDeliverAll();
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    if (padHeld[code]) padForgotten[code] = true;
    if (!held[code]) continue;
    held[code] = false;
    swallowed[code] = true;
  }
  KeyStreamForgetBiosWords();
}

bool KeyboardTakeBiosKey(uint16_t& word) {
  KeyStreamDeliverAll();
  return KeyStreamTakeBiosWord(word);
}

namespace {

KeyboardInterrupt programHandler = nullptr;

// While recording, every byte is noted on its way to the program's handler.
void NoteAndHand(uint8_t byte) {
  TapeKeyByte(byte);
  programHandler(byte);
}

}  // namespace

void MachineSetKeyboardHandler(KeyboardInterrupt newHandler) {
  programHandler = newHandler;
  TapeSetHandler(newHandler);
  KeyStreamSetHandler(newHandler != nullptr && TapeRecording() ? NoteAndHand : newHandler);
  // A handler put in after the window was closed learns that Esc is down.
  if (closing && newHandler != nullptr) QueueEscPress();
}

namespace {

uint16_t ReadKeyHere() {
  if (!DisplayOpen() && !TextDisplayShown() && !closing) return ReadKeyFromInput();
  for (;;) {
    CheckWindowClosed();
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

}  // namespace

uint16_t MachineReadKey() {
  if (TapeReplaying()) return ReplayReadKey();
  TapeWaitStarts();
  const uint16_t word = ReadKeyHere();
  return TapeReadKey(word, MachineRefreshAt(MonotonicNs()));
}
