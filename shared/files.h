// File access in the current directory.
//
// Names are matched without regard to letter case (MAP1.MAP copied from a DOS
// disk is found as map1.map). A read-only file, one this user cannot open for
// reading and writing (all write bits clear counts for root too), is, as on
// DOS where files are opened for reading with read-and-write access, not
// openable. A name that is not a regular file (FIFO, socket, device,
// directory, or a link to one) is never opened: it counts as missing when
// read and as access denied when written.
//
// Written files are replaced atomically: the bytes go to a temporary file
// beside the target (".NAME.echo-maze-XXXXXX", locked while it is written:
// shared/files_temp.h), which is renamed over it only when everything was
// written. A failure at any point leaves the old file whole. A new file gets
// 0666 less the umask (and the directory's default ACL); a replaced one keeps
// its permission bits, without setuid, setgid or sticky.
//
// Every operation but the opening is checked: a failure stops the program
// with the run-time error report (100 read past end of file, 2 file not
// found, 3 path not found, 5 access denied, and so on).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFileNameBytes = 256;

constexpr size_t kReadAheadBytes = 4096;

struct InFile {
  int fd = -1;
  char name[kFileNameBytes] = {};
  // Read ahead: buffer[0, bufferEnd) holds the file's bytes from offset
  // bufferStart on, and the next byte to hand out is buffer[bufferNext]. A
  // picture read row by row then costs one call per 4 KB, not one per row.
  long bufferStart = 0;
  size_t bufferNext = 0;
  size_t bufferEnd = 0;
  uint8_t buffer[kReadAheadBytes];
  long long size = 0;   // as the open found it
  bool atEnd = false;   // the last read reached the end: the next one stops

};

struct OutFile {
  int fd = -1;
  int pendingError = 0;  // the creation's failure, reported by the first write
  char name[kFileNameBytes] = {};      // the name the file will have
  char tempName[kFileNameBytes + 24] = {};
};

// Finds the directory entry that matches name without regard to case; an
// exact match wins. Writes the entry's own spelling into found and returns
// true, or returns false when there is none.
bool FindFileName(const char* name, char* found, size_t foundBytes);

// Opens a file for reading. Returns false, without a report, when the file is
// missing, read-only, not a regular file, or cannot be opened.
bool OpenForReading(InFile& file, const char* name);

// A small file anywhere (path may name a folder), read whole by the same
// rules: a name that is not a regular file, or a link to none, is never
// opened and counts as missing; one larger than bufferBytes is not read.
enum class WholeFile { kRead, kMissing, kTooLarge, kFailed };  // kFailed: errno says why
WholeFile ReadWholeFile(const char* path, char* buffer, size_t bufferBytes, size_t& length);

// Reads exactly count bytes; a short read stops the program with error 100
// (the bytes up to the end are in buffer by then). A seek within the bytes
// read ahead costs no call. Every failure stops at the same call, with the
// same number, as reading exactly what is asked would.
void ReadBytes(InFile& file, void* buffer, size_t count);
uint8_t ReadByte(InFile& file);
uint16_t ReadWord(InFile& file);  // little-endian
void SeekTo(InFile& file, long offset);
// The bytes from offset to the end of the file, as its size was when opened
// (0 when offset is past the end).
long long BytesFrom(const InFile& file, long offset);
// Stops the program as a read past the end of the file does (error 100).
[[noreturn]] void StopPastEnd(InFile& file);
void CloseInFile(InFile& file);

// Starts writing name. A failure here is not reported yet: it is kept and
// stops the program at the first write, as on DOS.
void CreateOutFile(OutFile& file, const char* name);
void WriteBytes(OutFile& file, const void* buffer, size_t count);
void WriteByte(OutFile& file, uint8_t value);
void WriteWord(OutFile& file, uint16_t value);  // little-endian
// Puts the written file in place of the old one.
void CloseOutFile(OutFile& file);

// Writes a whole file in one go, replaced atomically as above, without
// stopping the program: 0, or the DOS error number of what failed (the old
// file is then whole, and no temporary file is left).
int WriteWholeFile(const char* name, const void* data, size_t size);

// Removes the temporary file of a write that was cut short.
void RemovePendingTempFile();

// The DOS error number nearest to an errno value, for a read or a write.
int DosErrorForOpen(int errnoValue);
int DosErrorForRead(int errnoValue);
int DosErrorForWrite(int errnoValue);
