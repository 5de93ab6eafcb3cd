// The dialog behind "Wybierz rozdzielczość": the game's screen modes
// (shared/video_modes.h) in their order, labelled by their sizes, the
// configured one in blue, the one under the cursor on light grey.
#pragma once

#include <string>

#include "shared/video_modes.h"

constexpr const char* kResolutionHeading = "Wybierz rozdzielczość ekranu:";

// A mode's entry in the list: width "X" height, e.g. "640X480".
std::string ResolutionLabel(const VideoMode& mode);

// Stores the chosen mode in gameConfig.modeNumber when Enter is pressed.
// Returns with attribute 30h.
void ChooseResolution();
