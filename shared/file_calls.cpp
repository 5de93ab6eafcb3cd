#include "shared/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int KernelStat(const char* name, struct stat* status) { return stat(name, status); }
int KernelLstat(const char* name, struct stat* status) { return lstat(name, status); }
int KernelOpen(const char* name, int flags, mode_t mode) { return open(name, flags, mode); }
int KernelFstat(int fd, struct stat* status) { return fstat(fd, status); }
int KernelAccess(const char* name, int mode) { return faccessat(AT_FDCWD, name, mode, AT_EACCESS); }
int KernelRenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#else
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}
int KernelLock(int fd, int operation) { return flock(fd, operation); }
void* KernelOpenDirectory() { return opendir("."); }

const char* KernelNextName(void* directory) {
  struct dirent* entry = readdir(static_cast<DIR*>(directory));
  return entry == nullptr ? nullptr : entry->d_name;
}

void KernelCloseDirectory(void* directory) { closedir(static_cast<DIR*>(directory)); }

constexpr FileCalls kKernel = {
    KernelStat, KernelLstat, KernelOpen, KernelFstat, read,   write,  lseek, close,
    fsync,      fchmod,      rename,     unlink,      link,   KernelRenameNoReplace,
    KernelLock, KernelAccess, KernelOpenDirectory, KernelNextName, KernelCloseDirectory,
};

const FileCalls* current = &kKernel;

}  // namespace

const FileCalls& CurrentFileCalls() { return *current; }

void UseFileCalls(const FileCalls* calls) { current = calls != nullptr ? calls : &kKernel; }
