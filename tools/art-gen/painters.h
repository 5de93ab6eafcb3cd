// The game's ten pictures, each painted from nothing in the shared palette.
#pragma once

#include "tools/art-gen/picture.h"

Picture PaintFloorTile();   // tex1: 32 x 32
Picture PaintWallTile();    // tex2: 32 x 32
Picture PaintMarkerUp();    // tex3; tex4 to tex6 are its quarter turns
Picture PaintTitle();       // tex7: drawn centred at row 20
Picture PaintLoadingPanel();  // tex8: drawn centred at row 171, the bar over it
Picture PaintPrompt();      // tex9: drawn centred at row 190
Picture PaintDiskIcon();    // tex10: 8 x 8

// Brightness of the bare floor at a tile pixel: the grain shared by the floor
// tile and the background of the marker, so the marker sits on the floor.
double FloorGrain(int x, int y);
