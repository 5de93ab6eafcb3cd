/*
 * Creates uniquely named temporary files beside their targets and clears away those left behind.
 * CreateTempFile returns an open descriptor, locked where the file system has locks, and
 * SweepTempFiles removes a file only after taking that lock itself. The descriptor must therefore
 * stay open until the file has been renamed. IsTempName recognises the name pattern that
 * CreateTempFile builds.
 */
#include "shared/files_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "shared/file_calls.h"

namespace {

constexpr char kMark[] = ".echo-maze-";
constexpr size_t kMarkBytes = sizeof kMark - 1;
constexpr size_t kSuffixBytes = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

const FileCalls& System() { return CurrentFileCalls(); }

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void RandomSuffix(char* suffix, int attempt) {
  uint64_t bits = 0;
  // GRND_NONBLOCK fails rather than waits when the kernel has no randomness ready yet. The clock,
  // process id and attempt number then suffice, as O_EXCL catches a name already taken.
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    bits = static_cast<uint64_t>(now.tv_nsec) * 2654435761u ^ static_cast<uint64_t>(getpid()) ^
           static_cast<uint64_t>(attempt);
  }
  // Takes base 62 digits, lowest first: bits of 63 give 'B' (63 % 62 = 1), 'B' again (63 / 62 =
  // 1), then four 'A's.
  for (size_t i = 0; i < kSuffixBytes; ++i) {
    suffix[i] = kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
  suffix[kSuffixBytes] = '\0';
}

// Waits for the lock; false when a sweep removed the name first (it holds
// the lock while it removes), and the caller tries another name. A file
// system without locks leaves the file unlocked, and the sweep there, unable
// to lock either, leaves every file alone.
bool LockNew(int fd) {
  while (System().lock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return true;
  }
  // Zero links means the name was removed between the open and the lock. A failed fstat counts as
  // still linked.
  struct stat status;
  return System().fstat(fd, &status) != 0 || status.st_nlink > 0;
}

}  // namespace

bool IsTempName(const char* name) {
  const size_t length = std::strlen(name);
  // The shortest match has 2 + 11 + 6 = 19 characters: a dot, one character of the name, the mark
  // and the suffix. The check also keeps mark from pointing before the start of name.
  if (name[0] != '.' || length < 2 + kMarkBytes + kSuffixBytes) return false;
  const char* mark = name + length - kSuffixBytes - kMarkBytes;
  if (std::memcmp(mark, kMark, kMarkBytes) != 0) return false;
  for (const char* c = mark + kMarkBytes; *c != '\0'; ++c) {
    if (!IsLetterOrDigit(*c)) return false;
  }
  return true;
}

int CreateTempFile(const char* target, mode_t mode, char* tempName, size_t tempBytes) {
  const char* slash = std::strrchr(target, '/');
  // The folder part keeps its slash: "saves/MAP1" gives 6, and the temporary name starts
  // "saves/.MAP1". Staying in the target's folder lets a plain rename put the file in place.
  const int folderBytes = slash == nullptr ? 0 : static_cast<int>(slash - target + 1);
  const char* name = target + folderBytes;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[kSuffixBytes + 1];
    RandomSuffix(suffix, attempt);
    const int written = std::snprintf(tempName, tempBytes, "%.*s.%s%s%s", folderBytes, target,
                                      name, kMark, suffix);
    if (written < 0 || static_cast<size_t>(written) >= tempBytes) {
      errno = ENAMETOOLONG;
      return -1;
    }
    const int fd =
        System().open(tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (LockNew(fd)) return fd;
    System().close(fd);
  }
  errno = EEXIST;
  return -1;
}

int SweepTempFiles(const char* folder) {
  DIR* directory = opendir(folder);
  if (directory == nullptr) return 0;
  const FileCalls& calls = System();
  int removed = 0;
  while (struct dirent* entry = readdir(directory)) {
    if (!IsTempName(entry->d_name)) continue;
    char path[4096];
    const int written = std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
    if (written < 0 || static_cast<size_t>(written) >= sizeof path) continue;
    constexpr int kLook = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = calls.open(path, O_RDONLY | kLook, 0);
    // flock needs no particular access mode, so a file this user may write but not read can still
    // be locked.
    if (fd < 0 && errno == EACCES) fd = calls.open(path, O_WRONLY | kLook, 0);
    if (fd < 0) continue;
    struct stat opened;
    struct stat named;
    // Only a regular file whose lock is free, still under the name looked at.
    if (calls.fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        calls.lock(fd, LOCK_EX | LOCK_NB) == 0 && calls.lstat(path, &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
        calls.unlink(path) == 0) {
      ++removed;
    }
    // The lock is released only after the unlink, so a creator waiting in LockNew then finds zero
    // links and tries another name.
    calls.close(fd);
  }
  closedir(directory);
  return removed;
}
