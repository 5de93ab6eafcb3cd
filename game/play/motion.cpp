#include "game/play/motion.h"

#include <cstdint>

#include "game/assets/maps.h"
#include "game/input/keyboard.h"
#include "game/play/game_state.h"
#include "shared/map_layout.h"

namespace {

constexpr double kAcceleration = 0.05;
constexpr double kDeceleration = 0.05;
constexpr double kSpeedLimit = 1.0;
constexpr double kLowerEdge = 0.0;
constexpr double kUpperEdge = 2016.0;  // the top-left corner in the last cell

enum Direction : uint8_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

// The grid has no cells beyond its 64 x 64; a probe there (the right or
// bottom edge of the world) counts as floor, and the edge test stops the
// motion.
bool IsWall(int row, int column) {
  if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) return false;
  return levelMaps[gameState.level]->cells[MapIndex(column, row)] == kCellWall;
}

// The cells of the two pixels just beyond the square's leading edge, from the
// integer position of the previous frame.
bool IsBlocked(uint8_t direction) {
  const int x = gameState.playerX;
  const int y = gameState.playerY;
  switch (direction) {
    case kUp:
      return IsWall((y - 1) / kCellSize, x / kCellSize) ||
             IsWall((y - 1) / kCellSize, (x + 31) / kCellSize);
    case kRight:
      return IsWall(y / kCellSize, (x + 32) / kCellSize) ||
             IsWall((y + 31) / kCellSize, (x + 32) / kCellSize);
    case kDown:
      return IsWall((y + 32) / kCellSize, x / kCellSize) ||
             IsWall((y + 32) / kCellSize, (x + 31) / kCellSize);
    default:
      return IsWall(y / kCellSize, (x - 1) / kCellSize) ||
             IsWall((y + 31) / kCellSize, (x - 1) / kCellSize);
  }
}

bool EdgeAllows(uint8_t direction) {
  switch (direction) {
    case kUp: return gameState.exactY > kLowerEdge;
    case kRight: return gameState.exactX < kUpperEdge;
    case kDown: return gameState.exactY < kUpperEdge;
    default: return gameState.exactX > kLowerEdge;
  }
}

void Move(uint8_t direction) {
  switch (direction) {
    case kUp: gameState.exactY -= gameState.speed; break;
    case kRight: gameState.exactX += gameState.speed; break;
    case kDown: gameState.exactY += gameState.speed; break;
    default: gameState.exactX -= gameState.speed; break;
  }
}

// The first held arrow key in the order Up, Down, Left, Right, or -1.
int HeldDirection() {
  if (keyState[kKeyUp] == 1) return kUp;
  if (keyState[kKeyDown] == 1) return kDown;
  if (keyState[kKeyLeft] == 1) return kLeft;
  if (keyState[kKeyRight] == 1) return kRight;
  return -1;
}

int16_t TruncateToPixel(double exact) {
  return static_cast<int16_t>(static_cast<int32_t>(exact));
}

}  // namespace

void StepMotion() {
  const int held = HeldDirection();
  if (held >= 0) {
    const auto d = static_cast<uint8_t>(held);
    if (IsBlocked(d)) {
      gameState.speed = 0;
    } else {
      // The move uses the speed from before this frame's acceleration.
      if (EdgeAllows(d)) Move(d);
      if (gameState.speed < kSpeedLimit) gameState.speed += kAcceleration;
    }
    gameState.direction = d;
  } else {
    if (gameState.speed > 0) {
      gameState.speed -= kDeceleration;
    } else {
      gameState.speed = 0;
    }
    const uint8_t d = gameState.direction;
    if (!IsBlocked(d) && EdgeAllows(d)) {
      Move(d);
    } else {
      gameState.speed = 0;
    }
  }
  gameState.playerX = TruncateToPixel(gameState.exactX);
  gameState.playerY = TruncateToPixel(gameState.exactY);
}
