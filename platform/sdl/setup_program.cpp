// Setup on the desktop: a text window from start to end, with setup's own
// command line, the same as in the terminal; the remembered window settings
// are the game's alone.
#include "platform/common/setup_command_line.h"
#include "platform/sdl/desktop_program.h"

namespace {

std::string TakeSetupCommandLine(int argc, char** argv) {
  StartSetupCommandLine(argc, argv);
  return "";
}

}  // namespace

const DesktopProgram& DesktopProgramDescription() {
  static const DesktopProgram setup = {
      .title = "Echo Maze Setup",
      .appId = "echo-maze-setup",
      .takeCommandLine = TakeSetupCommandLine,
      .textWindowAtStart = true,
      .closeEndsProgram = true,
      .showsLastTextScreen = false,
      .errorEndWaits = true,
      .failureBelowScreen = true,
  };
  return setup;
}
