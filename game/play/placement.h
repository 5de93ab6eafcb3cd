// Finding the start and exit cells of a level.
#pragma once

#include <cstdint>

void PlaceStartAndExit(int16_t& startX, int16_t& startY, int16_t& exitX, int16_t& exitY,
                       uint8_t level);

// anchorX, anchorY put the player's image in the middle of the screen.
void CentreAnchor();
