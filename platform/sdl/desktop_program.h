// The program the desktop machine runs, as it describes itself to the
// machine: its names, how it takes its command line, and what its window and
// its end mean. The executable links one description (game_program.cpp or
// setup_program.cpp); the machine takes it at start and asks nothing else
// about which program it runs.
#pragma once

#include <string>

struct DesktopProgram {
  // The window's title (and the message box's), which also names the program
  // in a start-up failure on standard error.
  const char* title;
  // The window's class (X11) and app id (Wayland), which desktops match with
  // the program's menu entry.
  const char* appId;
  // Takes the command line before any window opens (exiting for --help,
  // --version or a bad one) and returns the file the window's settings are
  // remembered in, "" for none.
  std::string (*takeCommandLine)(int argc, char** argv);
  // The text window opens at start; the program cannot run without it.
  bool textWindowAtStart;
  // Closing the window ends the program as its exit without saving does,
  // with the screen cleared and exit code 0.
  bool closeEndsProgram;
  // Ending in text mode prints the text screen on standard output and, away
  // from a terminal, keeps it in the window for the player to read.
  bool showsLastTextScreen;
  // Ending with an error's exit code keeps the window until the player has
  // read it.
  bool errorEndWaits;
  // A failure is written on the text screen below what the program drew;
  // otherwise it gets a text screen of its own, or a message box.
  bool failureBelowScreen;
};

// The description the executable links.
const DesktopProgram& DesktopProgramDescription();
