// Recorded play in the game's page: every game is recorded unless the
// page's Record switch is off, and the recording goes to the browser's
// storage (recordings.js) instead of a file; or the page plays a recording
// the player uploaded, which the page has checked and put at kReplayPath.
// The game's page only: setup is not recorded.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/play/checkpoint.h"
#include "machine/machine.h"
#include "platform/common/recording_format.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

static_assert(kGameCheckpointFields == kCheckpointFields);

namespace {

constexpr int kExitBadRecording = 65;  // as the desktop's: sysexits.h's EX_DATAERR

void KeepInStorage(const std::vector<uint8_t>& bytes) {
  web_recording_keep(bytes.data(), bytes.size());
}

void StartRecordingOrReplay() {
  TapeSetStateReader(ReadGameCheckpoint);
  const int mode = web_recording_mode();
  if (mode == kRecordingModeReplay) {
    std::string reason;
    if (!TapeLoadFile(kReplayPath, reason)) {
      web_report_failure(("The recording cannot be played: " + reason).c_str());
      MachineEndProgram(kExitBadRecording);
    }
    TapeStartReplay(false);
    return;
  }
  if (mode == kRecordingModeRecord) {
    TapeStartRecording("web");
    TapeSetSink(KeepInStorage);
  }
}

// The recording finished and kept, or the replay's end compared with the
// recorded one (its result to the page).
int RecordingOrReplayEnds(int exitCode) {
  const bool replay = TapeReplaying();
  exitCode = TapeProgramEnds(exitCode, MachineTextMemory());
  if (replay) web_replay_result(TapeReplayResult().c_str());
  return exitCode;
}

// Set before main() runs, as the page's machine has no command line.
[[maybe_unused]] const bool hooked =
    (gameStarts = StartRecordingOrReplay, gameEnds = RecordingOrReplayEnds, true);

}  // namespace

extern "C" {

// An uploaded recording, read whole and checked as TapeLoadFile checks it:
// 1 when it can be played, 0 with message filled when it cannot.
EMSCRIPTEN_KEEPALIVE int WebCheckRecording(const uint8_t* bytes, int size, char* message,
                                           int messageBytes) {
  message[0] = '\0';
  Recording recording;
  std::string reason = "too large for a recording";
  if (size >= 0 && static_cast<uint32_t>(size) <= kRecordingMaxBody &&
      DecodeRecording(bytes, static_cast<size_t>(size), recording, reason)) {
    return 1;
  }
  std::snprintf(message, static_cast<size_t>(messageBytes), "%s", reason.c_str());
  return 0;
}

}  // extern "C"
