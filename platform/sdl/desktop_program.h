// Which program the desktop machine runs: the game, or setup in a window.
// They differ in the window's title, what closing the window means and how
// they end. The executable decides by the piece it links: platform_sdl_game
// (game_program.cpp) or platform_sdl_setup (setup_program.cpp).
#pragma once

enum class DesktopProgram { kGame, kSetup };

DesktopProgram DesktopProgramKind();
