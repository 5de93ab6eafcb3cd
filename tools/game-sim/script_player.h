// Plays a parsed key script into the sim: resolves each line's moment as the
// run reaches its anchor, queues the key bytes, and sends the automatic
// repeat of held keys.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/game-sim/key_script.h"

// Takes the lines and queues everything whose moment is known at the start.
void StartScript(const std::vector<ScriptLine>& lines);

// The run's moments, reported by game-sim's hooks.
void ScriptPlayBegins();                 // the frame loop begins
void ScriptFramesCompleted(int32_t frameCount);  // at the end of each pass
void ScriptRefresh(uint64_t retrace);     // at every refresh

// The number of the first line whose moment never came, or 0.
int ScriptFirstUnreachedLine();
