#include "game/play/checkpoint.h"

#include <cstring>

#include "game/play/game_state.h"
#include "shared/map_layout.h"

namespace {

int64_t Bits(double value) {
  int64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

void ReadGameCheckpoint(int64_t fields[kGameCheckpointFields]) {
  const GameState& s = gameState;
  fields[0] = s.level;
  fields[1] = s.direction;
  fields[2] = s.playerX;
  fields[3] = s.playerY;
  fields[4] = Bits(s.exactX);
  fields[5] = Bits(s.exactY);
  fields[6] = Bits(s.speed);
  fields[7] = s.frameCount;
  fields[8] = s.beepPeriod;
  fields[9] = s.beepPeriod != 0 && s.frameCount % s.beepPeriod == 0 ? 1 : 0;
  fields[10] = s.playerX / kCellSize == s.exitX / kCellSize && s.playerY / kCellSize == s.exitY / kCellSize;
}
