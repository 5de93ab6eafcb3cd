// The key script of game-sim: parsed lines, each a moment and an action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/game-sim/key_names.h"

enum class ScriptAnchor {
  kAbsolute,  // @N: refresh N
  kPrevious,  // +N: N refreshes after the previous timed line
  kPlay,      // play+N: N refreshes after the frame loop begins
  kFrame,     // frame:F+N: N refreshes after F frames have been completed
};

enum class ScriptAction {
  kPress,
  kRelease,
  kHold,     // press, and release holdRefreshes later
  kBytes,    // raw bytes
  kPicture,  // a picture of the display
};

struct ScriptLine {
  int lineNumber = 0;
  ScriptAnchor anchor = ScriptAnchor::kAbsolute;
  int64_t frame = 0;
  uint64_t offset = 0;
  ScriptAction action = ScriptAction::kPress;
  std::vector<KeyCode> keys;
  uint64_t holdRefreshes = 1;
  std::vector<uint8_t> bytes;
  std::string path;
  // The automatic repeat in force for the keys this line presses; 0 none.
  uint64_t repeatEvery = 0;
  uint64_t repeatDelay = 0;
};

// Parses a whole script (lines separated by new lines or ';'). On an error
// writes "line N: what" into error and returns false.
bool ParseKeyScript(const std::string& text, bool greyArrows, std::vector<ScriptLine>& lines,
                    std::string& error);

const char* KeyScriptHelp();
