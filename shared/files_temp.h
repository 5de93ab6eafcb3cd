// The temporary files Echo Maze's programs write before putting a file in
// place, and the sweep of those a killed program left behind.
//
// Every one is named ".NAME.echo-maze-XXXXXX" (XXXXXX six letters or digits)
// beside NAME, and holds an exclusive flock(2) for as long as its writer has
// it open. The sweep removes only names of exactly that form whose lock it
// can take at once: a file some running program is writing is never touched,
// however old, and a player's own hidden file (".SAVEGAME.SAV.backup") never
// matches.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Creates the temporary file for target (a bare name or "folder/name") with
// O_EXCL and mode (less the umask), locked, and writes its name into
// tempName. The descriptor, or -1 with errno set.
int CreateTempFile(const char* target, mode_t mode, char* tempName, size_t tempBytes);

// Whether name (a bare name) is of the temporary files' form.
bool IsTempName(const char* name);

// Removes, in folder, every temporary file no running program holds.
// Returns how many went.
int SweepTempFiles(const char* folder);
