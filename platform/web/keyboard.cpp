// The keyboard controller: the page's key events (KeyboardEvent.code, a key's
// position whatever the layout, turned into a set-1 key by keys.js) become
// the set-1 byte stream, which goes to the installed keyboard handler at the
// program's wait points, or, with no handler, into the BIOS key buffer that
// MachineReadKey reads. While recording every byte is noted on its way to
// the handler; in a replay the recorded bytes go to it instead, and the
// keys pressed meanwhile are the replay's controls.
#include <emscripten.h>

#include "machine/machine.h"
#include "platform/common/key_stream.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

namespace {

// A key's number: its set-1 code, plus 80h for the grey keys (E0h prefix).
constexpr int kKeyNumbers = 256;
bool held[kKeyNumbers] = {};
KeyboardInterrupt programHandler = nullptr;

constexpr int kLeftShift = 0x2A, kRightShift = 0x36, kLeftCtrl = 0x1D, kRightCtrl = 0x9D;

Set1Key KeyOf(int number) {
  return {static_cast<uint8_t>(number & 0x7F), (number & 0x80) != 0};
}

void QueueKey(int number, bool press) {
  bool shift = held[kLeftShift] || held[kRightShift];
  bool ctrl = held[kLeftCtrl] || held[kRightCtrl];
  KeyStreamQueue(KeyEventBytes(KeyOf(number), press, shift, ctrl));
}

void NoteAndHand(uint8_t byte) {
  TapeKeyByte(byte);
  programHandler(byte);
}

}  // namespace

extern "C" {

// A press, or the browser's automatic repeat of a held key (the make code
// again, as the keyboard's own repeat sends it).
EMSCRIPTEN_KEEPALIVE void WebKeyDown(int number) {
  if (number <= 0 || number >= kKeyNumbers) return;
  if (TapeReplaying()) {
    ReplayKey(number);
    return;
  }
  held[number] = true;
  QueueKey(number, true);
}

EMSCRIPTEN_KEEPALIVE void WebKeyUp(int number) {
  if (number <= 0 || number >= kKeyNumbers) return;
  if (!held[number]) return;  // its release already went out when focus left
  held[number] = false;
  QueueKey(number, false);
}

// The page lost the keyboard (another window, a hidden tab): every held key
// is released, so none sticks.
EMSCRIPTEN_KEEPALIVE void WebReleaseAllKeys() {
  for (int number = 1; number < kKeyNumbers; ++number) {
    if (!held[number]) continue;
    held[number] = false;
    QueueKey(number, false);
  }
}

}  // extern "C"

void MachineSetKeyboardHandler(KeyboardInterrupt handler) {
  programHandler = handler;
  TapeSetHandler(handler);
  KeyStreamSetHandler(handler != nullptr && TapeRecording() ? NoteAndHand : handler);
}

uint16_t MachineReadKey() {
  if (TapeReplaying()) return ReplayReadKey();
  TapeWaitStarts();
  for (;;) {
    KeyStreamDeliverAll();
    uint16_t word;
    if (KeyStreamTakeBiosWord(word)) {
      const double now = NowMs();
      SetMachineMs(now);
      return TapeReadKey(word, RefreshAt(now));
    }
    AtWaitPoint();
    // The text screen is shown at every refresh while the key read waits.
    web_wait(DisplayNextRefreshMs() - NowMs(), 1);
  }
}
