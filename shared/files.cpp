#include "shared/files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/file_calls.h"
#include "shared/file_opens.h"
#include "shared/files_temp.h"
#include "shared/run_time_error.h"

namespace {

// The operating system's calls (or a fuzz target's directory in memory).
const FileCalls& System() { return CurrentFileCalls(); }

void CopyName(char* target, size_t targetBytes, const char* source) {
  std::snprintf(target, targetBytes, "%s", source);
}

// Whether the permission bits let this user write, for a file system that is
// mounted read-only (where the kernel refuses every write alike).
bool ModeLetsUserWrite(const struct stat& status) {
  if (geteuid() == 0) return true;
  if (status.st_uid == geteuid()) return (status.st_mode & S_IWUSR) != 0;
  bool inGroup = status.st_gid == getegid();
  gid_t groups[256];
  const int count = getgroups(256, groups);
  for (int i = 0; i < count && !inGroup; ++i) inGroup = groups[i] == status.st_gid;
  return (status.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

// Read-only as DOS has it: a file this user cannot open for reading and
// writing. All write bits clear is read-only for root too; otherwise the
// kernel decides, so that ACLs and group membership count.
bool IsReadOnly(const char* name, const struct stat& status) {
  if ((status.st_mode & 0222) == 0) return true;
  if (System().access(name, W_OK) == 0) return false;
  if (errno == EROFS) return !ModeLetsUserWrite(status);
  return true;
}

// The temporary file of a write in progress, removed when the program stops
// before the write is complete.
char pendingTemp[kFileNameBytes + 24];

void ForgetPendingTemp() { pendingTemp[0] = '\0'; }

[[noreturn]] void StopWriting(OutFile& file, int dosError) {
  if (file.fd >= 0) {
    System().close(file.fd);
    file.fd = -1;
  }
  if (file.tempName[0] != '\0') System().unlink(file.tempName);
  ForgetPendingTemp();
  RunTimeError(dosError, file.name);
}

}  // namespace

int DosErrorForOpen(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: case EEXIST: return 5;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    case ENOMEM: return 203;
    default: return 5;
  }
}

int DosErrorForRead(int errnoValue) {
  switch (errnoValue) {
    case EBADF: return 6;
    default: return 100;
  }
}

int DosErrorForWrite(int errnoValue) {
  switch (errnoValue) {
    case EACCES: case EPERM: case EROFS: return 5;
    case EBADF: return 6;
    default: return 101;
  }
}

namespace {

// The directory entry whose name matches without regard to case.
bool FindSpelling(const char* name, char* found, size_t foundBytes) {
  const FileCalls& calls = System();
  void* directory = calls.openDirectory();
  if (directory == nullptr) return false;
  bool matched = false;
  while (const char* entryName = calls.nextName(directory)) {
    if (strcasecmp(entryName, name) == 0) {
      CopyName(found, foundBytes, entryName);
      matched = true;
      break;
    }
  }
  calls.closeDirectory(directory);
  return matched;
}

// FindFileName, and a look at what the entry names (following a link), in
// as few calls as the two take together: false when there is no such entry,
// or nothing behind it (a dangling link matched exactly still wins over
// another spelling).
bool LookUpFile(const char* name, char* found, size_t foundBytes, struct stat& status) {
  if (System().stat(name, &status) == 0) {
    CopyName(found, foundBytes, name);
    return true;
  }
  if (System().lstat(name, &status) == 0) return false;
  return FindSpelling(name, found, foundBytes) && System().stat(found, &status) == 0;
}

}  // namespace

bool FindFileName(const char* name, char* found, size_t foundBytes) {
  struct stat status;
  if (System().lstat(name, &status) == 0) {
    CopyName(found, foundBytes, name);
    return true;
  }
  return FindSpelling(name, found, foundBytes);
}

namespace {
bool OpenForReadingHere(InFile& file, const char* name);
}  // namespace

bool OpenForReading(InFile& file, const char* name) {
  NoteFileOpenStarts(name);
  const bool opened = OpenForReadingHere(file, name);
  NoteFileOpenEnds(name, opened ? &file : nullptr);
  return opened;
}

namespace {

bool OpenForReadingHere(InFile& file, const char* name) {
  CopyName(file.name, sizeof file.name, name);
  char actual[kFileNameBytes];
  // A FIFO, socket or device is never opened: an open of a FIFO waits for a
  // writer, and opening a device can have effects of its own. The open itself
  // does not wait either, in case the name is swapped after the look; for a
  // regular file O_NONBLOCK changes nothing, so it stays set.
  struct stat status;
  if (!LookUpFile(name, actual, sizeof actual, status) || !S_ISREG(status.st_mode)) return false;
  // Read-only is a file that cannot be opened for reading and writing, so
  // that is how it is opened (nothing is ever written through it). All write
  // bits clear is read-only for root too. On a file system mounted read-only
  // every such open fails alike, and the bits decide.
  if ((status.st_mode & 0222) == 0) return false;
  constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = System().open(actual, O_RDWR | kFlags, 0);
  if (fd < 0 && errno == EROFS && ModeLetsUserWrite(status)) {
    fd = System().open(actual, O_RDONLY | kFlags, 0);
  }
  if (fd < 0) return false;
  if (System().fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    System().close(fd);
    return false;
  }
  file.fd = fd;
  file.size = status.st_size;
  file.atEnd = false;
  file.bufferStart = 0;
  file.bufferNext = 0;
  file.bufferEnd = 0;
  return true;
}

}  // namespace

WholeFile ReadWholeFile(const char* path, char* buffer, size_t bufferBytes, size_t& length) {
  length = 0;
  struct stat status;
  if (System().stat(path, &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? WholeFile::kMissing : WholeFile::kFailed;
  }
  if (!S_ISREG(status.st_mode)) return WholeFile::kMissing;
  // As for the game's files: the open does not wait, in case the name was
  // swapped for a FIFO after the look.
  const int fd = System().open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return WholeFile::kFailed;
  WholeFile result = WholeFile::kRead;
  if (System().fstat(fd, &status) != 0) {
    result = WholeFile::kFailed;
  } else if (!S_ISREG(status.st_mode)) {
    result = WholeFile::kMissing;
  } else if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > bufferBytes) {
    result = WholeFile::kTooLarge;
  }
  // Read to the end, one byte past the buffer to see a file that grew.
  while (result == WholeFile::kRead) {
    char probe;
    char* target = length < bufferBytes ? buffer + length : &probe;
    const size_t room = length < bufferBytes ? bufferBytes - length : 1;
    const ssize_t got = System().read(fd, target, room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) result = WholeFile::kFailed;
    else if (got == 0) break;
    else if (target == &probe) result = WholeFile::kTooLarge;
    else length += static_cast<size_t>(got);
  }
  const int saved = errno;
  System().close(fd);
  errno = saved;
  return result;
}

namespace {

// A stop on a read closes the file first: the program ends there anyway,
// and a caller that comes back from the stop (a test) holds nothing open.
[[noreturn]] void StopReading(InFile& file, int dosError) {
  System().close(file.fd);
  file.fd = -1;
  RunTimeError(dosError, file.name);
}

// One read call into target; stops the program as a read of exactly what
// was asked does: with the call's error, or with 100 at the end of the file.
// A short read that ends exactly at the file's size is its end, and the next
// read stops without asking the kernel again.
size_t ReadSome(InFile& file, uint8_t* target, size_t bytes) {
  if (file.atEnd) StopReading(file, 100);
  for (;;) {
    ssize_t got = System().read(file.fd, target, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) StopReading(file, DosErrorForRead(errno));
    if (got == 0) StopReading(file, 100);
    file.atEnd = static_cast<size_t>(got) < bytes &&
                 file.bufferStart + got == static_cast<long>(file.size);
    return static_cast<size_t>(got);
  }
}

}  // namespace

void ReadBytes(InFile& file, void* buffer, size_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    if (file.bufferNext < file.bufferEnd) {
      size_t take = file.bufferEnd - file.bufferNext;
      if (take > count) take = count;
      std::memcpy(bytes, file.buffer + file.bufferNext, take);
      file.bufferNext += take;
      bytes += take;
      count -= take;
      continue;
    }
    file.bufferStart += static_cast<long>(file.bufferEnd);
    file.bufferNext = 0;
    file.bufferEnd = 0;
    if (count >= sizeof file.buffer) {
      // A large block goes straight to its place.
      const size_t got = ReadSome(file, bytes, count);
      file.bufferStart += static_cast<long>(got);
      bytes += got;
      count -= got;
    } else {
      file.bufferEnd = ReadSome(file, file.buffer, sizeof file.buffer);
    }
  }
}

uint8_t ReadByte(InFile& file) {
  uint8_t value;
  ReadBytes(file, &value, 1);
  return value;
}

uint16_t ReadWord(InFile& file) {
  uint8_t bytes[2];
  ReadBytes(file, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void SeekTo(InFile& file, long offset) {
  if (offset >= file.bufferStart && offset - file.bufferStart <= static_cast<long>(file.bufferEnd)) {
    file.bufferNext = static_cast<size_t>(offset - file.bufferStart);
    return;
  }
  if (System().lseek(file.fd, offset, SEEK_SET) < 0) StopReading(file, DosErrorForRead(errno));
  file.bufferStart = offset;
  file.atEnd = false;
  file.bufferNext = 0;
  file.bufferEnd = 0;
}

long long BytesFrom(const InFile& file, long offset) {
  return offset >= file.size ? 0 : file.size - offset;
}

void StopPastEnd(InFile& file) { StopReading(file, 100); }

void CloseInFile(InFile& file) {
  int result = System().close(file.fd);
  file.fd = -1;
  if (result != 0 && errno != EINTR) RunTimeError(DosErrorForRead(errno), file.name);
}

void CreateOutFile(OutFile& file, const char* name) {
  file.fd = -1;
  file.pendingError = 0;
  file.tempName[0] = '\0';
  // A file larger than the process may write must fail the write, not kill
  // the program before it can say so.
  static bool fileSizeSignalIgnored = false;
  if (!fileSizeSignalIgnored) {
    std::signal(SIGXFSZ, SIG_IGN);
    fileSizeSignalIgnored = true;
  }

  // A new file takes the given spelling; an existing one of another case is
  // replaced under its own name.
  // Only a regular file is ever replaced: anything else (a FIFO, socket,
  // device or directory, or a link to one) is refused as access denied. The
  // look follows a symbolic link; the rename then replaces the link itself.
  struct stat status;
  const bool replacing = LookUpFile(name, file.name, sizeof file.name, status);
  mode_t oldMode = 0;
  if (replacing) {
    if (!S_ISREG(status.st_mode) || IsReadOnly(file.name, status)) {
      file.pendingError = 5;
      return;
    }
    oldMode = status.st_mode & 0777;  // never setuid, setgid or sticky
  } else if (!FindFileName(name, file.name, sizeof file.name)) {
    CopyName(file.name, sizeof file.name, name);
  }

  const int fd =
      CreateTempFile(file.name, replacing ? 0600 : 0666, file.tempName, sizeof file.tempName);
  if (fd < 0) {
    file.pendingError = DosErrorForOpen(errno);
    file.tempName[0] = '\0';
    return;
  }
  if (replacing) System().fchmod(fd, oldMode);
  file.fd = fd;
  // From now on a run-time error stop must take the temporary file with it.
  AddRunTimeErrorCleanUp(RemovePendingTempFile);
  CopyName(pendingTemp, sizeof pendingTemp, file.tempName);
}

void WriteBytes(OutFile& file, const void* buffer, size_t count) {
  if (file.pendingError != 0) StopWriting(file, file.pendingError);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    ssize_t put = System().write(file.fd, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) StopWriting(file, DosErrorForWrite(errno));
    if (put == 0) StopWriting(file, 101);
    bytes += put;
    count -= static_cast<size_t>(put);
  }
}

void WriteByte(OutFile& file, uint8_t value) { WriteBytes(file, &value, 1); }

void WriteWord(OutFile& file, uint16_t value) {
  uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  WriteBytes(file, bytes, 2);
}

void CloseOutFile(OutFile& file) {
  if (file.pendingError != 0) StopWriting(file, file.pendingError);
  if (System().fsync(file.fd) != 0 && errno != EINVAL) StopWriting(file, DosErrorForWrite(errno));
  // The file stays open, its lock held, until it is in place: a sweep never
  // takes a written file from under its rename.
  if (System().rename(file.tempName, file.name) != 0) StopWriting(file, DosErrorForOpen(errno));
  file.tempName[0] = '\0';
  ForgetPendingTemp();
  int result = System().close(file.fd);
  file.fd = -1;
  // The bytes were synced before the rename; a close that fails now has
  // nothing more to lose, but is the error it would have been.
  if (result != 0 && errno != EINTR) RunTimeError(DosErrorForWrite(errno), file.name);
  // Make the rename itself survive a crash.
  int directory = System().open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (directory >= 0) {
    System().fsync(directory);
    System().close(directory);
  }
}

void RemovePendingTempFile() {
  if (pendingTemp[0] != '\0') {
    System().unlink(pendingTemp);
    ForgetPendingTemp();
  }
}

int WriteWholeFile(const char* name, const void* data, size_t size) {
  char target[kFileNameBytes];
  struct stat status;
  const bool replacing = LookUpFile(name, target, sizeof target, status);
  if (replacing && (!S_ISREG(status.st_mode) || IsReadOnly(target, status))) return 5;
  if (!replacing) CopyName(target, sizeof target, name);
  char tempName[kFileNameBytes + 32];
  const int fd = CreateTempFile(target, replacing ? 0600 : 0666, tempName, sizeof tempName);
  if (fd < 0) return DosErrorForOpen(errno);
  if (replacing) System().fchmod(fd, status.st_mode & 0777);
  int error = 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0 && error == 0) {
    const ssize_t put = System().write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? DosErrorForWrite(errno) : 101;
      break;
    }
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  if (error == 0 && System().fsync(fd) != 0 && errno != EINVAL) error = DosErrorForWrite(errno);
  // Renamed while still open, so that its lock keeps the sweep away.
  if (error == 0 && System().rename(tempName, target) != 0) error = DosErrorForOpen(errno);
  if (error != 0) System().unlink(tempName);
  if (System().close(fd) != 0 && error == 0 && errno != EINTR) error = DosErrorForWrite(errno);
  if (error != 0) return error;
  const int directory = System().open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (directory >= 0) {
    System().fsync(directory);
    System().close(directory);
  }
  return 0;
}
