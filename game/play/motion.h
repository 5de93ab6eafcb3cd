// The player's motion and its collisions with walls.
#pragma once

void StepMotion();
