#include "game/play/beeper.h"

#include <cmath>

#include "game/play/game_state.h"
#include "machine/machine.h"
#include "shared/config.h"
#include "shared/map_layout.h"

void StepBeeper() {
  const int32_t dx = gameState.exitX / kCellSize - gameState.playerX / kCellSize;
  const int32_t dy = gameState.exitY / kCellSize - gameState.playerY / kCellSize;
  const int32_t squared = dx * dx + dy * dy;
  const auto tiles = static_cast<uint32_t>(std::lround(std::sqrt(static_cast<double>(squared))));
  // Kept in 16 bits, as the period always was: a large interval wraps.
  gameState.beepPeriod = static_cast<uint16_t>(tiles * gameConfig.beepInterval);
  if (gameState.beepPeriod != 0 && gameState.frameCount % gameState.beepPeriod == 0) StartClick();
}

void StartClick() { SpeakerOn(gameConfig.beepFrequency); }

void SpeakerOn(uint16_t frequency) {
  if (frequency == 0) {
    MachineSpeakerOff();
  } else {
    MachineSpeakerOn(frequency);
  }
}

void SpeakerOff() { MachineSpeakerOff(); }
