// The screen setup draws once at start: the title row, the shaded
// background, the window's shadow and the window.
#pragma once

// The window: columns 21 to 61, rows 8 to 15.
constexpr int kWindowLeft = 21;
constexpr int kWindowRight = 61;
constexpr int kWindowTop = 8;
constexpr int kWindowBottom = 15;
// The rows that the menu and the dialogs repaint (row 15 keeps its colour).
constexpr int kWindowRepaintBottom = 14;

constexpr unsigned char kShadeCharacter = 0xB2;  // dense shade in code page 852

void DrawStaticScreen();
