/*
 * Passes the start and end of an open to two replaceable hooks, skipping a null one, so either can
 * be set alone.
 */
#include "shared/file_opens.h"

namespace {
FileOpenStarts startsHook = nullptr;
FileOpenEnds endsHook = nullptr;
}  // namespace

void SetFileOpenHooks(FileOpenStarts starts, FileOpenEnds ends) {
  startsHook = starts;
  endsHook = ends;
}

void NoteFileOpenStarts(const char* name) {
  if (startsHook != nullptr) startsHook(name);
}

void NoteFileOpenEnds(const char* name, InFile* file) {
  if (endsHook != nullptr) endsHook(name, file);
}
