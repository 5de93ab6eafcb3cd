// What the parts of the desktop machine tell each other. The program's
// logic sees none of this: only machine/machine.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/common/frame_convert.h"
#include "platform/common/recording_format.h"
#include "platform/common/text_picture.h"
#include "platform/sdl/desktop_settings.h"

using SeamEventKind = SeamEvent;

// ---- clock.cpp ----
int64_t MonotonicNs();
// Sleeps until the monotonic clock reaches deadlineNs, or a signal arrives.
void SleepUntil(int64_t deadlineNs);
// The machine's own time, which stamps the speaker: the moment the program's
// last wait ended (a retrace wait ends exactly at its refresh). Between two
// waits the program's work takes no time, as in the deterministic machine, so
// neither the host's late wake-ups nor the time a frame takes to draw change
// how long a click lasts.
int64_t MachineNs();
void SetMachineTime(int64_t timeNs);

// The refresh a moment falls in, counted from the machine's start (the
// recording's refreshes).
uint64_t MachineRefreshAt(int64_t timeNs);
void StartMachineRefreshes();

// ---- replay.cpp ----
// The waits of a replay: the recorded refresh, paced at 60 Hz (or double
// speed, or paused) in a window, at once when validating.
void ReplayWait(SeamEventKind kind);
uint16_t ReplayReadKey();
// The keys act on the replay while it runs (Esc, Space, Tab, F12).
bool ReplayControlsKeys();
void ReplayKey(SDL_Scancode code, bool repeat);
void ReplayControlsEnd();

// ---- window.cpp ----
// The one window: the graphics mode and the text mode draw into it in turn.
enum class WindowUse { kNone, kGraphics, kText };
// A new window for use (the one there was closed), with the program's title
// and icon, hidden until WindowShow; null with SDL's reason.
SDL_Window* WindowOpen(WindowUse use, int width, int height);
void WindowShow();               // on the screen and raised; its display watched
SDL_Window* WindowFor(WindowUse use);  // the window while use draws in it, else null
void WindowHandTo(WindowUse use);      // the same window goes on for another use
bool WindowFullscreen();
void WindowToggleFullscreen();   // and the mode that draws redraws everything
void WindowHide();
void WindowClose();
void WindowEvent(const SDL_WindowEvent& event);  // for the mode that draws
void WindowWriteScreenshot();    // the picture as shown, as a PNG in the folder

// ---- display.cpp ----
void DisplayStart();
bool DisplayOpen();              // the window shows the graphics mode
bool DisplayInGraphics();        // a graphics mode is set (the window may be closed)
// Shows the frame buffer through the DAC when a refresh came due since the
// picture was last shown.
void DisplayRefreshIfDue();
// The monotonic time of the next refresh after now.
int64_t DisplayNextRefresh();
void DisplayWindowEvent(const SDL_WindowEvent& event);
void DisplayRedrawAll();
// The picture as last shown, 8-bit RGB, to be freed with std::free; null
// when there is none.
uint8_t* DisplayPictureRgb(int& width, int& height);
void DisplayHide();              // the player closed the window
void DisplayClose();             // window and renderer gone, for the end

// ---- notice.cpp ----
// A line for the player, shown over the window's top or in its border for a
// few seconds from the next picture on.
void NoticeShow(const char* line);
bool NoticeDue();                // the notice is on show now
// Where it goes in a window of outWidth x outHeight showing the picture at
// layout; false when there is none to show.
bool NoticePlace(const ScaleLayout& layout, int outWidth, int outHeight, SDL_Rect& place);
void NoticeDraw(SDL_Surface* surface, const SDL_Rect& place);
SDL_Surface* NoticePicture();    // its text at 1x, owned here

// ---- text_display.cpp ----
// The text window is up, opened now if there was none; false with the
// reason in TextDisplayFailure().
bool TextDisplayOpen();
const char* TextDisplayFailure();
bool TextDisplayShown();         // the window shows the text mode
void TextDisplayAdopt();         // the game's window goes on in text mode
void TextDisplayRefreshIfDue();
void TextDisplayWindowEvent(const SDL_WindowEvent& event);
void TextDisplayRedrawAll();
uint8_t* TextDisplayPictureRgb(int& width, int& height);  // as DisplayPictureRgb
void TextDisplayHide();          // the player closed the window
void TextDisplayClose();

// ---- keyboard.cpp ----
void KeyboardEvent(const SDL_KeyboardEvent& event);
void KeyboardFocusLost();
void KeyboardCloseRequested();
bool KeyboardCloseWasRequested();
// Keys held now count no more: their repeats and releases are dropped, so
// only a new press reaches the key buffer. The buffer is emptied.
void KeyboardForgetHeld();
// The next key word in the BIOS key buffer, delivering waiting key events
// first; false when there is none.
bool KeyboardTakeBiosKey(uint16_t& word);
// A key pressed or released by a gamepad (a press again is a repeat).
void KeyboardPadKey(SDL_Scancode code, bool press);

// ---- events.cpp ----
// Takes every waiting SDL event and acts on it.
void PumpEvents();
// Waits for an SDL event up to timeoutNs and acts on it; false on time-out.
bool WaitForEvent(int64_t timeoutNs);
// Called with every new window: the waits watch its display's connection.
void RememberDisplayConnection(SDL_Window* window);

// ---- speaker.cpp ----
void SpeakerOpen();
void SpeakerClose();
bool SpeakerSounding();          // the program has the speaker on

// ---- options.cpp ----
struct StartOptions {
  const char* dir = nullptr;     // --dir
  int fullscreen = -1;           // --fullscreen 1, --window 0, else -1
  int scale = 0;                 // --scale, or 0
  int visualClicks = -1;         // --visual-clicks 1, --no-visual-clicks 0, else -1
  const char* record = nullptr;  // --record
  bool noRecord = false;         // --no-record
  const char* replay = nullptr;  // --replay, --validate or a recording named alone
  bool validate = false;         // --validate
};
// Exits at once for --help, --version (0) or a bad command line (64).
StartOptions ParseStartOptions(int argc, char** argv);
// Makes the player's folder the current directory; exits with a message
// when that fails or the folder lacks the game's pictures.
void EnterGameFolder(const StartOptions& options);

// ---- settings.cpp ----
std::string SettingsPath();      // "" without a home
DesktopSettings ReadSettings(const std::string& path);
bool WriteSettingsIfChanged(const std::string& path, const DesktopSettings& settings);
// The settings as the player leaves them, written at the end.
DesktopSettings& CurrentSettings();
// This run's window options, which are not remembered: --scale (0: none) and
// --fullscreen or --window (1, 0; -1: none). The player's Alt+Enter ends
// the latter for the rest of the run.
int StartScale();
void SetStartScale(int scale);
void SetRunFullscreen(int fullscreen);
bool RunFullscreen();            // how a window opens in this run
void PlayerSetFullscreen(bool fullscreen);  // Alt+Enter: for this run and remembered
// The visual clicks in this run: remembered, or turned on for the run when
// there is no sound device (unless --no-visual-clicks said otherwise).
bool RunVisualClicks();
void SetVisualClicksOption(int visualClicks);  // -1: none
void SetNoSoundDevice();

// ---- gamepad.cpp ----
void GamepadStart();
void GamepadStop();
bool GamepadEvent(const SDL_Event& event);  // false for events of other kinds
void GamepadRepeat();            // the automatic repeat of held pad keys
void GamepadFocusLost();

// ---- window_icon.cpp ----
void SetWindowIcon(SDL_Window* window);

// ---- end_screen.cpp ----
// The game's last text screen (or an error) stays in the window until a key,
// the window's close, or timeoutNs (0: no time limit).
void WaitAtEndScreen(int64_t timeoutNs);
// Writes an error's line into text memory where the player sees it.
void PutFailureOnTextScreen(const char* message, bool freshScreen);

// ---- program.cpp ----
// At every wait point: ends the program cleanly after Ctrl-C or SIGTERM.
void CheckStopSignal();
// At every wait point: a closed window ends a program whose description says
// so (setup) as its exit without saving does.
void CheckWindowClosed();
bool VideoStarted();
// The program's description, as the machine took it at start.
const struct DesktopProgram& RunningProgram();
bool StartVideo();
// The command's name, which starts the machine's own messages on standard
// error ("echo-maze: ...", "game: ..." in the build tree).
const char* ProgramName();
// A failure before any window: on standard error and, when standard input
// is not a terminal (a start from a menu), in a message box with the same
// words; then exit code 1. lines has no prefix; the first line gets it.
[[noreturn]] void StartupFailure(const std::string& lines);   // SDL's video subsystem; false with SDL's reason kept
