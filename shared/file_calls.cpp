#include "shared/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

int KernelStat(const char* name, struct stat* status) { return stat(name, status); }
int KernelLstat(const char* name, struct stat* status) { return lstat(name, status); }
int KernelOpen(const char* name, int flags, mode_t mode) { return open(name, flags, mode); }
int KernelFstat(int fd, struct stat* status) { return fstat(fd, status); }
int KernelAccess(const char* name, int mode) { return faccessat(AT_FDCWD, name, mode, AT_EACCESS); }
void* KernelOpenDirectory() { return opendir("."); }

const char* KernelNextName(void* directory) {
  struct dirent* entry = readdir(static_cast<DIR*>(directory));
  return entry == nullptr ? nullptr : entry->d_name;
}

void KernelCloseDirectory(void* directory) { closedir(static_cast<DIR*>(directory)); }

constexpr FileCalls kKernel = {
    KernelStat, KernelLstat, KernelOpen, KernelFstat, read,   write,  lseek, close,
    fsync,      fchmod,      rename,     unlink,      KernelAccess, KernelOpenDirectory,
    KernelNextName, KernelCloseDirectory,
};

const FileCalls* current = &kKernel;

}  // namespace

const FileCalls& CurrentFileCalls() { return *current; }

void UseFileCalls(const FileCalls* calls) { current = calls != nullptr ? calls : &kKernel; }
