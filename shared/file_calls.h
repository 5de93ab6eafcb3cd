// The operating system calls the file layer makes, in one table: the
// kernel's, unless a fuzz target stands a directory in memory in for it (the
// kernel's open, read and rename cost more than the readers themselves).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

struct FileCalls {
  int (*stat)(const char* name, struct stat* status);
  int (*lstat)(const char* name, struct stat* status);
  int (*open)(const char* name, int flags, mode_t mode);
  int (*fstat)(int fd, struct stat* status);
  ssize_t (*read)(int fd, void* buffer, size_t count);
  ssize_t (*write)(int fd, const void* buffer, size_t count);
  off_t (*lseek)(int fd, off_t offset, int whence);
  int (*close)(int fd);
  int (*fsync)(int fd);
  int (*fchmod)(int fd, mode_t mode);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* name);
  int (*link)(const char* from, const char* to);
  // renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE)
  int (*renameNoReplace)(const char* from, const char* to);
  // flock(fd, operation)
  int (*lock)(int fd, int operation);
  // faccessat(AT_FDCWD, name, mode, AT_EACCESS)
  int (*access)(const char* name, int mode);
  // The names in the current directory, one by one: open, then next until
  // it gives null, then close.
  void* (*openDirectory)();
  const char* (*nextName)(void* directory);
  void (*closeDirectory)(void* directory);
};

// The calls in use; the kernel's from the start.
const FileCalls& CurrentFileCalls();
// Puts calls in place of the kernel's (null: the kernel's again).
void UseFileCalls(const FileCalls* calls);
