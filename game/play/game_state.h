// Everything that changes while the game is played: one program-wide record,
// zero-filled when the program starts.
#pragma once

#include <cstdint>

struct GameState {
  int16_t startX, startY;    // start cell last placed into them, world pixels
  int16_t exitX, exitY;      // the current level's exit cell, world pixels
  int16_t playerX, playerY;  // exactX, exactY truncated toward zero
  int16_t anchorX, anchorY;  // where the marker is drawn on the screen
  uint8_t level;             // 0 to 2
  uint8_t direction;         // 0 up, 1 right, 2 down, 3 left
  int32_t frameCount;        // frames completed since the loop began
  uint16_t beepPeriod;       // frames between two clicks; 0 is silence
  double speed;              // world pixels per frame, 0 to 1.0
  double exactX, exactY;
  int32_t startTicks, endTicks;
};

extern GameState gameState;
