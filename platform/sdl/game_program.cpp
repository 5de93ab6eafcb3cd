// The game on the desktop: its window is a graphics one that goes on in text
// mode for the game's last screen, and it remembers the window's settings.
#include "platform/sdl/desktop_program.h"
#include "platform/sdl/sdl_machine.h"

namespace {

std::string TakeGameCommandLine(int argc, char** argv) {
  const StartOptions options = ParseStartOptions(argc, argv);
  EnterGameFolder(options);
  std::string settingsPath = SettingsPath();
  CurrentSettings() = ReadSettings(settingsPath);
  // The window's options hold for this run; the visual clicks' are the
  // player's lasting choice.
  SetRunFullscreen(options.fullscreen);
  SetVisualClicksOption(options.visualClicks);
  SetStartScale(options.scale);
  return settingsPath;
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
