// The disk-activity marker in the screen's bottom-right corner.
#pragma once

// Draws markerImage there and shows the back buffer at once.
void ShowDiskMarker();
