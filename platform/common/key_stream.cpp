#include "platform/common/key_stream.h"

namespace {

constexpr uint32_t kPendingSize = 256;  // power of two
KeyBytes pending[kPendingSize];
uint32_t pendingHead = 0, pendingTail = 0;

constexpr int kBiosBufferSize = 16;  // as the BIOS keeps
uint16_t biosBuffer[kBiosBufferSize];
int biosCount = 0;

KeyboardInterrupt handler = nullptr;

void Deliver(const KeyBytes& event) {
  if (handler != nullptr) {
    for (int i = 0; i < event.count; ++i) handler(event.bytes[i]);
    return;
  }
  if (event.biosWord != 0 && biosCount < kBiosBufferSize) biosBuffer[biosCount++] = event.biosWord;
}

}  // namespace

void KeyStreamQueue(const KeyBytes& event) {
  if (event.count == 0) return;
  if (pendingHead - pendingTail >= kPendingSize) return;  // the program stopped listening
  pending[pendingHead++ & (kPendingSize - 1)] = event;
}

bool KeyStreamPending() { return pendingHead != pendingTail; }

void KeyStreamDeliverOne() {
  if (pendingHead == pendingTail) return;
  Deliver(pending[pendingTail++ & (kPendingSize - 1)]);
}

void KeyStreamDeliverAll() {
  while (pendingHead != pendingTail) Deliver(pending[pendingTail++ & (kPendingSize - 1)]);
}

void KeyStreamSetHandler(KeyboardInterrupt newHandler) { handler = newHandler; }

bool KeyStreamTakeBiosWord(uint16_t& word) {
  if (biosCount == 0) return false;
  word = biosBuffer[0];
  for (int i = 1; i < biosCount; ++i) biosBuffer[i - 1] = biosBuffer[i];
  --biosCount;
  return true;
}

void KeyStreamForgetBiosWords() { biosCount = 0; }
