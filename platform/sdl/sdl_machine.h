// What the parts of the desktop machine tell each other. The program's
// logic sees none of this: only platform/machine.h.
#pragma once

#include <SDL.h>

#include <cstdint>

// ---- clock.cpp ----
int64_t MonotonicNs();
// Sleeps until the monotonic clock reaches deadlineNs, or a signal arrives.
void SleepUntil(int64_t deadlineNs);
// Nanoseconds until the next BIOS timer tick.
int64_t NsToNextTick();
// The machine's own time, which stamps the speaker: the moment the program's
// last wait ended (a retrace wait ends exactly at its refresh). Between two
// waits the program's work takes no time, as in the deterministic machine, so
// neither the host's late wake-ups nor the time a frame takes to draw change
// how long a click lasts.
int64_t MachineNs();
void SetMachineTime(int64_t timeNs);

// ---- display.cpp ----
void DisplayStart();
bool DisplayOpen();              // a window shows the graphics mode
bool DisplayInGraphics();        // a graphics mode is set (the window may be closed)
// Shows the frame buffer through the DAC when a refresh came due since the
// picture was last shown.
void DisplayRefreshIfDue();
// The monotonic time of the next refresh after now.
int64_t DisplayNextRefresh();
void DisplayWindowEvent(const SDL_WindowEvent& event);
void DisplayToggleFullscreen();
void DisplayWriteScreenshot();
void DisplayHide();              // the player closed the window
void DisplayClose();             // window and renderer gone, for the end

// ---- keyboard.cpp ----
void KeyboardEvent(const SDL_KeyboardEvent& event);
void KeyboardFocusLost();
void KeyboardCloseRequested();
bool KeyboardBytesPending();
// Hands the bytes of one key event (prefixes and code) to the handler.
void KeyboardDeliverOne();
void KeyboardDeliverAll();

// ---- events.cpp ----
// Takes every waiting SDL event and acts on it.
void PumpEvents();
// Waits for an SDL event up to timeoutNs and acts on it; false on time-out.
bool WaitForEvent(int64_t timeoutNs);

// ---- speaker.cpp ----
void SpeakerOpen();
void SpeakerClose();

// ---- text_memory.cpp ----
void TextModeStart();            // text memory cleared to spaces in light grey

// ---- program.cpp ----
// At every wait point: ends the program cleanly after Ctrl-C or SIGTERM.
void CheckStopSignal();
bool VideoStarted();
bool StartVideo();   // SDL's video subsystem; false with SDL's reason kept
