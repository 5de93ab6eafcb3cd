// The machine the programs run on.
//
// On DOS the programs drove the hardware themselves: the VESA frame buffer,
// the VGA DAC and retrace port, the keyboard interrupt, the PC speaker, the
// BIOS tick count and text memory. Here each of those is one small operation
// that every machine provides: platform/sdl (the game and setup on a
// desktop), platform/term (setup in a terminal), platform/web (the game and
// setup in a web browser) and platform/sim (a deterministic virtual machine
// for tests and headless runs). The logic calls nothing else of the machine;
// this folder, machine/, also holds the constants and rules both sides share,
// and includes nothing of the project.
//
// One thread runs the logic. "Interrupts" (key bytes for the installed
// keyboard handler) are delivered only at the points where the program waits:
// MachineWaitRetrace, MachineWaitForInterrupt and MachineReadKey.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- start and end --------------------------------------------------------

// Called once by main() before the program's own logic runs, with the
// program's command line for a machine that takes options of its own (the
// desktop's window and folder). A machine without options ignores them.
void MachineStart(int argc, char** argv);

// Runs the backend's clean-up (window closed, terminal restored, audio
// stopped, text screen printed where the backend prints it) and exits the
// process with exitCode. The same clean-up runs on every other way out.
[[noreturn]] void MachineEndProgram(int exitCode);

// Tells the person at the machine why the program is about to stop (a start-up
// failure or a run-time error), where standard output may not be seen. The
// message is one line; the caller prints it on its own streams too.
void MachineReportFailure(const char* message);

// What the player runs setup as on this machine, for the messages that send
// the player there: "setup" where the two programs sit side by side, the
// installed command's name where it is installed.
const char* MachineSetupCommand();

// ---- display --------------------------------------------------------------

// Switches to a 256-colour graphics mode of width x height pixels whose frame
// buffer is MachineFrameBuffer(). Returns false when no frame buffer can be
// had; MachineFailureReason() then says why (may be empty).
bool MachineSetGraphicsMode(int32_t width, int32_t height);
const char* MachineFailureReason();

// The frame buffer of the graphics mode: width x height bytes, one palette
// index per pixel, lines from the top, 64-byte aligned. Null in text mode
// before the first graphics mode was set. The display shows it through the
// DAC at every refresh.
uint8_t* MachineFrameBuffer();

// Back to the 80 x 25 colour text mode: text memory is cleared to spaces in
// light grey on black.
void MachineSetTextMode();

// Returns at the start of the next display refresh (60 per second). Key bytes
// that arrived meanwhile are delivered to the keyboard handler first.
void MachineWaitRetrace();

// The VGA DAC: 256 entries of three 6-bit components (red, green, blue).
// A write to the data port stores the low six bits of the value into the
// next component; after the third component the index moves on to the next
// entry. Reading works the same way from the read index.
void MachineDacWriteIndex(uint8_t index);  // port 3C8h
void MachineDacReadIndex(uint8_t index);   // port 3C7h
void MachineDacWriteData(uint8_t value);   // port 3C9h, out
uint8_t MachineDacReadData();              // port 3C9h, in

// ---- keyboard -------------------------------------------------------------

// The keyboard interrupt: called with every byte of the set-1 stream of a PC
// keyboard controller (make codes, break codes with bit 7 set, E0h before the
// grey keys, the make code again at every automatic repeat).
using KeyboardInterrupt = void (*)(uint8_t scanByte);

// Installs handler (null removes it: keys go to MachineReadKey again).
void MachineSetKeyboardHandler(KeyboardInterrupt handler);

// The CPU's halt: returns once the next key byte has been delivered or the
// next timer tick (18.2 per second) has passed, whichever comes first.
void MachineWaitForInterrupt();

// The BIOS keyboard service: waits for a key press and returns it as
// (scan code << 8) | character code. Keys without a character (arrows,
// function keys) have character code 0, or E0h for the grey keys of an
// enhanced keyboard. The text screen is brought up to date before waiting.
uint16_t MachineReadKey();

// ---- speaker --------------------------------------------------------------

// Starts a continuous tone for frequency Hz as the PC timer plays it: the
// divisor is 1193046 div frequency (at most 65535) and the tone heard is
// 1193182 / divisor Hz (machine/timer_tone.h); 0 switches the speaker
// off.
void MachineSpeakerOn(uint16_t frequency);
void MachineSpeakerOff();

// ---- clock ----------------------------------------------------------------

// The BIOS tick count: timer ticks since local midnight, 18.2065 per second.
int32_t MachineBiosTicks();

// The DOS time of day.
void MachineTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths);

// ---- text mode ------------------------------------------------------------

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextBytes = kTextColumns * kTextRows * 2;

// 4000 bytes: for each cell, row by row, the character code (code page 852)
// and then the attribute (foreground bits 0-3, background bits 4-6, blink
// bit 7).
uint8_t* MachineTextMemory();

// The BIOS cursor shape; a start line of 10h or more hides the cursor.
void MachineSetCursorShape(uint8_t startLine, uint8_t endLine);

// Where the text cursor stands (row and column counted from 1): the text
// console calls it whenever its cursor moves.
void MachineSetCursorPosition(int row, int column);

// ---- memory ---------------------------------------------------------------

// The largest single block the allocator can hand out now.
size_t MachineLargestFreeBlock();
