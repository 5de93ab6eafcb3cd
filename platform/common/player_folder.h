// The folder a program runs in. The programs open every file by its bare
// name in the current directory; this picks that directory for the player.
//
// - `--dir DIR`: DIR (created when missing).
// - An installed program (its shipped data at <program>/../share/echo-maze,
//   or <program>/../../share/echo-maze for one in libexec/echo-maze):
//   $XDG_DATA_HOME/echo-maze, by default ~/.local/share/echo-maze.
// - Otherwise (the build tree, scripts/play.sh): the current directory.
//
// A folder that is created gets mode 0700. Where there is shipped data, each
// shipped file missing from the folder (in any letter case) is copied in: the
// copy is written under a temporary name and then renamed, never over a file
// that is already there.
#pragma once

#include <string>

// The shipped data folder of the running program, or "" when it has none.
std::string ShippedDataFolder();

// Chooses the folder (dirOption may be null), creates and fills it, and makes
// it the current directory. False with a one-line reason on failure.
bool EnterPlayerFolder(const char* dirOption, std::string& error);

// For a replay, which writes nothing: the folder EnterPlayerFolder would
// choose when it is there and has the pictures, else the shipped data
// folder, else the current directory stays. Nothing is made or copied.
void EnterFolderForReplay(const char* dirOption);

// The pictures the game cannot start without (tex1.bmp to tex6.bmp: floor,
// wall, the marker's four facings) that the current directory lacks, in any
// letter case, separated by ", "; "" when all are there.
std::string MissingPictures();
