// The keyboard controller's side of a machine: key events wait in a queue
// until the program's next wait point, where their bytes go to the installed
// keyboard handler or, with none installed, their words into the BIOS key
// buffer that the BIOS key read takes from.
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "platform/common/set1_keys.h"

// Keeps an event for the next wait point; dropped when the program has
// stopped taking keys and the queue is full.
void KeyStreamQueue(const KeyBytes& event);
bool KeyStreamPending();
// Hands the bytes of one event (prefixes and code) to the handler.
void KeyStreamDeliverOne();
void KeyStreamDeliverAll();

void KeyStreamSetHandler(KeyboardInterrupt handler);
// The oldest word of the BIOS key buffer; false when it is empty.
bool KeyStreamTakeBiosWord(uint16_t& word);
// Empties the BIOS key buffer.
void KeyStreamForgetBiosWords();
