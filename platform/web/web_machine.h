// What the parts of the browser machine tell each other, and the JavaScript
// glue they call (library.js). The program's logic sees none of this: only
// machine/machine.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/recording_format.h"

// ---- library.js: the page's side ----
extern "C" {
// Sleeps up to ms milliseconds; a key event ends the sleep early when
// wakeOnKey is set.
void web_wait(double ms, int wakeOnKey);
// A graphics mode of width x height (0 x 0: text mode) is shown from now on.
void web_screen_mode(int width, int height);
// The picture of a refresh, RGBA bytes; pixels is null when it did not change.
void web_screen_picture(const uint8_t* pixels, int width, int height, double refresh);
// The text screen's lines as text, from text memory and code page 852 as
// Unicode (its picture comes through web_screen_picture).
void web_screen_text(const uint8_t* text, const char32_t* cp852);
// The speaker switches to the timer's exact tone in Hz (0: off) at machine time ms.
void web_speaker(double tone, double ms);
// The player's files go to the browser's storage when they changed.
void web_files_check();
// The game's picture shows this level (1 to 3) from now on.
void web_picture_level(int level);
void web_program_end(int exitCode);
void web_report_failure(const char* message);
// Recorded play (recordings.js): what this start of the game does, kRecordingMode*.
int web_recording_mode();
// The recording of the game that has just ended, for the browser's storage.
void web_recording_keep(const uint8_t* bytes, size_t size);
// A replay stands still at this refresh (paused), or goes on (refresh -1).
void web_replay_paused(double refresh);
// The replay's result line at its end.
void web_replay_result(const char* line);
// The codec of the recordings (recording_codec.cpp): the page's zlib, CRC-32
// and SHA-256 packages.
int web_deflate(const uint8_t* data, size_t size, int level);
void web_codec_take(uint8_t* into);
int web_inflate(const uint8_t* data, size_t size, uint8_t* into, size_t expected);
uint32_t web_crc32(const uint8_t* data, size_t size);
void web_sha256(const uint8_t* data, size_t size, uint8_t* digest);
}

// What web_recording_mode() says.
constexpr int kRecordingModeOff = 0, kRecordingModeRecord = 1, kRecordingModeReplay = 2;
// Where the page puts the recording to replay, outside the player's folder.
constexpr char kReplayPath[] = "/replay.emrec";

// A colour 0x00RRGGBB as the canvas's bytes in memory: red first, alpha
// opaque.
constexpr uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// ---- program.cpp ----
// The game's page sets these before main() (game_recording.cpp): the
// recording or the replay starts when the machine starts, and ends first
// in the program's end, which then ends with the exit code it returns.
extern void (*gameStarts)();
extern int (*gameEnds)(int exitCode);

// ---- clock.cpp ----
double NowMs();
void ClockStart();
// The refresh, 60 a second from the machine's start, at this time of the
// page's clock: what the recording's events are stamped with.
uint64_t RefreshAt(double ms);
// The machine's own time, which stamps the speaker: the moment the program's
// last wait ended (a retrace wait ends exactly at its refresh).
double MachineMs();
void SetMachineMs(double ms);

// ---- display.cpp ----
void DisplayStart();
bool DisplayInGraphics();
// The refresh the display is at now.
int64_t DisplayRefreshNow();
// Shows the frame buffer through the DAC, or the text screen, when a refresh
// came due since the picture was last shown.
void DisplayRefreshIfDue();
// The time of the next refresh after now.
double DisplayNextRefreshMs();

// ---- text_display.cpp ----
void TextModeStart();
// Shows text memory as it looks at this refresh, when it, the cursor or the
// blink changed since it was last shown.
void TextShowIfChanged(int64_t refresh);
// Something on the text screen blinks: the cursor or a blinking character.
bool TextChangesWithTime();

// ---- speaker.cpp ----
void SpeakerSilence();

// ---- replay.cpp ----
// A replayed wait: paced to the recording's own 60 Hz, the recorded keys
// then handed to the program.
void ReplayWait(SeamEvent kind);
uint16_t ReplayReadKey();
// A key the person watching a replay pressed (its number, as keys.js gives
// it): Esc ends the replay, Space pauses and resumes it.
void ReplayKey(int number);

// ---- waits.cpp ----
// The chores of every wait point: the picture when a refresh came due, the
// player's files to storage when they changed.
void AtWaitPoint();
