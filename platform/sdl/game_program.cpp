// The game on the desktop: its window is a graphics one that goes on in text
// mode for the game's last screen, and it remembers the window's settings.
// Its play is recorded (the last game's in the folder, or into --record's
// file), or a recording is replayed in its place.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "game/play/checkpoint.h"
#include "platform/common/player_folder.h"
#include "platform/common/seam_tape.h"
#include "platform/sdl/desktop_program.h"
#include "platform/sdl/sdl_machine.h"

static_assert(kGameCheckpointFields == kCheckpointFields);

namespace {

constexpr int kExitBadRecording = 65;  // sysexits.h's EX_DATAERR

// Returns false for a replay, whose window settings are not remembered.
bool StartRecordingOrReplay(const StartOptions& options) {
  TapeSetStateReader(ReadGameCheckpoint);
  if (options.replay != nullptr) {
    // The whole recording is read and checked before anything opens.
    std::string reason;
    if (!TapeLoadFile(options.replay, reason)) {
      std::fprintf(stderr, "echo-maze: %s: %s\n", options.replay, reason.c_str());
      std::exit(kExitBadRecording);
    }
    EnterFolderForReplay(options.dir);
    TapeStartReplay(options.validate);
    return false;
  }
  // --record's file is named from where the game was started.
  std::string recordPath;
  if (options.record != nullptr) {
    recordPath = options.record;
    char here[4096];
    if (recordPath[0] != '/' && getcwd(here, sizeof here) != nullptr) {
      recordPath = std::string(here) + "/" + recordPath;
    }
  }
  EnterGameFolder(options);
  if (!options.noRecord) {
    TapeStartRecording("desktop");
    if (!recordPath.empty()) {
      TapeSetOutput(recordPath);
    } else {
      TapeSetKeepLast(true);
    }
  }
  return true;
}

std::string TakeGameCommandLine(int argc, char** argv) {
  const StartOptions options = ParseStartOptions(argc, argv);
  const bool remembered = StartRecordingOrReplay(options);
  std::string settingsPath = SettingsPath();
  CurrentSettings() = ReadSettings(settingsPath);
  // The window's options hold for this run; the visual clicks' are the
  // player's lasting choice.
  SetRunFullscreen(options.fullscreen);
  SetVisualClicksOption(options.visualClicks);
  SetStartScale(options.scale);
  return remembered ? settingsPath : "";
}

}  // namespace

const DesktopProgram& DesktopProgramDescription() {
  static const DesktopProgram game = {
      .title = "Echo Maze",
      .appId = "echo-maze",
      .takeCommandLine = TakeGameCommandLine,
      .textWindowAtStart = false,
      .closeEndsProgram = false,
      .showsLastTextScreen = true,
      .errorEndWaits = false,
      .failureBelowScreen = false,
  };
  return game;
}
