// The dialog behind "Wybierz rozdzielczość": the five screen modes of the
// game, the configured one in blue, the one under the cursor on light grey.
#pragma once

#include <cstdint>

constexpr int kResolutionCount = 5;
extern const uint16_t kResolutionModes[kResolutionCount];

// Stores the chosen mode in gameConfig.modeNumber when Enter is pressed.
// Returns with attribute 30h.
void ChooseResolution();
