// The setup menu: one entry of kMenuItems per item, shown in this order down
// the window, one of them highlighted.
#pragma once

#include <cstdint>
#include <iterator>

#include "setup/map_generator.h"
#include "setup/resolution_chooser.h"
#include "setup/run_setup.h"
#include "setup/setup_keys.h"
#include "shared/config.h"

struct MenuItem {
  const char* text;  // UTF-8, centred in the window by its own length
  // The setting shown right behind the text and stepped by Left and Right;
  // none for an item without a value.
  uint16_t GameConfig::*value = nullptr;
  // Left takes a step off only above lowest, Right adds one only below
  // highest. The bound is tested before the step, so a value from the file
  // that lies off the grid may end one step beyond it (110 goes to 85).
  uint16_t step = 0;
  uint16_t lowest = 0;
  uint16_t highest = 0;
  void (*choose)() = nullptr;  // what Enter does; none: nothing
};

inline constexpr MenuItem kMenuItems[] = {
    {.text = "Częstotliwość dźwięku (w hz):",
     .value = &GameConfig::beepFrequency, .step = 25, .lowest = 100, .highest = 9000},
    {.text = "Odstępy między dźwiękami:",
     .value = &GameConfig::beepInterval, .step = 1, .lowest = 1, .highest = 100},
    {.text = "Generuj nowe mapy", .choose = GenerateMaps},
    {.text = "Wybierz rozdzielczość", .choose = ChooseResolution},
    {.text = "Zakończ i nie zapisuj", .choose = QuitWithoutSaving},
    {.text = "Zakończ i zapisz", .choose = SaveAndQuit},
};
constexpr int kMenuItemCount = static_cast<int>(std::size(kMenuItems));

// The highlighted item, an index into kMenuItems.
extern uint16_t menuSelection;

// Repaints the window with the items, their values and the highlight bar.
void DrawMenuFrame();

// Acts on one key of the menu: moves the highlight, steps a value or does
// what the item's Enter does.
void ActOnMenuKey(SetupKey key);
