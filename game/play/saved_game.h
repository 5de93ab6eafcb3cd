// The saved game, SAVEGAME.SAV: level, column, row; one byte each.
#pragma once

void SaveGame();
void LoadGame();
