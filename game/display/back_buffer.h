// The off-screen frame and the drawing primitives.
#pragma once

#include <cstdint>

struct Texture;

// frameBytes bytes, one palette index per pixel, lines of width bytes.
extern uint8_t* backBuffer;

void AllocateBackBuffer();
void ReleaseBackBuffer();

void PutPixel(int32_t x, int32_t y, uint8_t colour);  // no clipping
void ClearBackBuffer();
void Present();  // does not wait for the retrace
void DrawImage(int32_t x, int32_t y, const Texture& image);  // clipped, opaque
