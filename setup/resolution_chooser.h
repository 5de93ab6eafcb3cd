// The dialog behind "Wybierz rozdzielczość": the five screen modes of the
// game (shared/video_modes.h), the configured one in blue, the one under the
// cursor on light grey.
#pragma once

// Stores the chosen mode in gameConfig.modeNumber when Enter is pressed.
// Returns with attribute 30h.
void ChooseResolution();
