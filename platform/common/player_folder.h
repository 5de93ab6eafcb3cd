// The folder a program runs in. The programs open every file by its bare
// name in the current directory; this picks that directory for the player.
//
// - `--dir DIR`: DIR (created when missing).
// - An installed program (its shipped data where the build installs it,
//   share/echo-maze or share/games/echo-maze, found from the program's own
//   folder): $XDG_DATA_HOME/echo-maze, by default ~/.local/share/echo-maze.
// - Otherwise (the build tree, scripts/play.sh): the current directory.
//
// A folder that is created gets mode 0700. Where there is shipped data, each
// shipped file missing from the folder (in any letter case) is copied in: the
// copy is written under a temporary name and then put in place, never over a
// file that is already there (a hard link; on a file system without hard
// links a rename that does not replace, or the name made with O_EXCL).
// Entering the folder sweeps the temporary files a killed program left there
// and beside the desktop's settings (shared/files_temp.h).
#pragma once

#include <string>

// The shipped data folder of the running program, or "" when it has none.
std::string ShippedDataFolder();

// Chooses the folder (dirOption may be null), creates and fills it, and makes
// it the current directory. False with a one-line reason on failure.
bool EnterPlayerFolder(const char* dirOption, std::string& error);

// The first start's step: each file of shipped missing from folder (in any
// letter case) copied in. False with a one-line reason on failure.
bool CopyShippedFiles(const std::string& shipped, const std::string& folder, std::string& error);

// The folder of the desktop's settings: $XDG_CONFIG_HOME/echo-maze, by
// default ~/.config/echo-maze; "" when neither is set.
std::string SettingsFolder();

// For a replay, which writes nothing: the folder EnterPlayerFolder would
// choose when it is there and has the pictures, else the shipped data
// folder, else the current directory stays. Nothing is made or copied.
void EnterFolderForReplay(const char* dirOption);

// The pictures the game cannot start without (tex1.bmp to tex6.bmp: floor,
// wall, the marker's four facings) that the current directory lacks, in any
// letter case, separated by ", "; "" when all are there.
std::string MissingPictures();
