#include "game/play/game_state.h"

GameState gameState;
