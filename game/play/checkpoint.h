// The game's state as a recording's checkpoints keep it: the level, the
// player's position and direction as stored, the frame count and the click
// state, in the order the recording format lists them.
#pragma once

#include <cstdint>

constexpr int kGameCheckpointFields = 11;

void ReadGameCheckpoint(int64_t fields[kGameCheckpointFields]);
