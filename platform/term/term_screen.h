// The terminal as the PC's colour text screen: text memory shown in the
// terminal's top-left corner, code page 852 bytes as their Unicode
// characters, attribute bytes as colours. Built on ncursesw.
#pragma once

#include <cstdint>

// Starts curses on standard input and output: cbreak (so Ctrl-C still
// raises SIGINT), no echo, keypad decoding with a short Esc delay. Returns
// false, with problem set to a sentence for the user, when there is no
// terminal to show the screen on.
bool TermOpenScreen(const char*& problem);
bool TermScreenIsOpen();
// Shows the cursor and hands the terminal back (endwin). Idempotent.
void TermCloseScreen();

// Brings the terminal up to date with text memory: only the cells that
// changed since the last call, the whole screen after a resize. A terminal
// smaller than 80 x 25 shows the size it needs instead, until it is
// enlarged.
void TermShowTextScreen(const uint8_t* text);
// Whether the whole text screen is on show.
bool TermScreenFits();

void TermSetCursorHidden(bool hidden);
// Where a shown cursor stands (counted from 1); a hidden one is parked in
// the last cell.
void TermSetCursorPosition(int row, int column);

// The next input from the terminal, waiting at most timeoutMs: kInput with
// input set (a character, or a curses key code when isKeyCode), kNothing,
// or kHungUp when the terminal has gone away (its window closed, the
// connection dropped).
enum class TermInput { kInput, kNothing, kHungUp };
TermInput TermReadInput(int timeoutMs, uint32_t& input, bool& isKeyCode);
