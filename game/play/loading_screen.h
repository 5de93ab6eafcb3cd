// The title screen, the loading screen and its bar.
#pragma once

#include <cstdint>

extern uint8_t loadStep;  // loading-bar blocks drawn so far, 0 to 9

// The title slides in, the prompt follows, and the screen waits for a key.
void ShowTitleScreen();
// The title and the loading picture with its empty bar, into the back buffer;
// start-up presents it once the title images are freed.
void DrawLoadingScreen();
// The two reds of the bar into the DAC.
void SetLoadingBarColours();
// One more block of the bar, shown at once.
void AdvanceLoadingBar();
