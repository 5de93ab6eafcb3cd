// The key script of setup-sim: BIOS keys in the order setup reads them, with
// "dump" marks between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
  bool dump;     // show the screen when setup next waits for a key
  uint16_t key;  // (scan code << 8) | character code
};

// Parses a whole script. On an error writes "line N: what" into error and
// returns false.
bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

const char* KeyScriptHelp();
