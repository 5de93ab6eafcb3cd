// The setup menu: six items in the window, one of them highlighted.
#pragma once

#include <cstdint>

#include "setup/setup_keys.h"

constexpr int kMenuItemCount = 6;
constexpr uint16_t kItemFrequency = 0;
constexpr uint16_t kItemInterval = 1;
constexpr uint16_t kItemGenerateMaps = 2;
constexpr uint16_t kItemResolution = 3;
constexpr uint16_t kItemQuit = 4;
constexpr uint16_t kItemSaveAndQuit = 5;

// The highlighted item, 0 to 5.
extern uint16_t menuSelection;

// Repaints the window with the items, the two values and the highlight bar.
void DrawMenuFrame();

// Acts on one key of the menu: moves the highlight, steps a value, opens a
// dialog or ends the program.
void ActOnMenuKey(SetupKey key);
