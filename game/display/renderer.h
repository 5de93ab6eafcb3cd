// One frame of play.
#pragma once

void RenderFrame();
