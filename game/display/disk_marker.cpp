#include "game/display/disk_marker.h"

#include "game/assets/texture.h"
#include "game/display/back_buffer.h"
#include "game/display/screen.h"

void ShowDiskMarker() {
  DrawImage(screen.width - 8, screen.height - 8, markerImage);
  Present();
}
