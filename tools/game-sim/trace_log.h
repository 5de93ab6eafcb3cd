// game-sim's logs: the per-frame trace and the speaker's events.
#pragma once

// Opens the trace file and writes its header; false when it cannot be made.
bool OpenTrace(const char* path);
// One line for the pass of the frame loop that has just ended.
void WriteTraceLine();
void CloseTrace();

// Writes every on/off change of the speaker; false when the file cannot be
// written.
bool WriteSpeakerLog(const char* path);
