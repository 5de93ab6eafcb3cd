// Start-up: the configuration, the screen mode, and the loading sequence
// with its title and loading screens. A file it cannot do without ends the
// program on the fatal-error screen.
#pragma once

void ReadConfig();  // the game's reader: disk marker, then VESK.CFG
void StartUp();

// The steps of the loading sequence, in the order StartUp runs them.
void LoadTitleImages();  // slots 6 to 8; a missing or bad one stays empty
void LoadTileImages();   // slots 0 to 5, a bar block each
void LoadMaps();         // map1.map to map3.map, a bar block each
