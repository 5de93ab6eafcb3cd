// Key names of the key script and their set-1 scan codes.
#pragma once

#include <cstdint>
#include <string>

struct KeyCode {
  uint8_t code;   // set-1 make code, bit 7 clear
  bool extended;  // sent after an E0h prefix (the grey keys)
};

// Looks a name up without regard to case ("Up", "f3", "GreyUp", "q", "7").
// greyArrows gives the arrows and the cursor block their E0h form. Returns
// false for an unknown name.
bool LookUpKey(const std::string& name, bool greyArrows, KeyCode& key);

// The names, for the help text.
const char* KeyNamesHelp();
