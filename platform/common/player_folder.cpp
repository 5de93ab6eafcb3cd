#include "platform/common/player_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/file_calls.h"
#include "shared/files_temp.h"

namespace {

constexpr char kFolderName[] = "echo-maze";
constexpr int kRequiredPictures = 6;  // floor, wall and the four marker images

std::string Reason(const std::string& what, int errorNumber) {
  return what + ": " + std::strerror(errorNumber);
}

// Names in folder, matched without regard to letter case.
bool HasName(const std::vector<std::string>& names, const char* name) {
  for (const std::string& entry : names) {
    if (strcasecmp(entry.c_str(), name) == 0) return true;
  }
  return false;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (struct dirent* entry = readdir(directory)) {
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(directory);
  return names;
}

// mkdir -p, each new folder 0700.
bool MakeFolders(const std::string& path, std::string& error) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = Reason("cannot make the folder " + part, errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = path + " is not a folder";
    return false;
  }
  return true;
}

// Through the file layer's calls, so that a test can refuse any of them.
const FileCalls& System() { return CurrentFileCalls(); }

bool CopyAll(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t got = System().read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      ssize_t put = System().write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

// What a file system without hard links (vfat, exFAT, many FUSE and SMB
// mounts) answers a link(); and, for renameat2's RENAME_NOREPLACE, one that
// cannot rename without replacing.
bool LinkRefused(int errorNumber) {
  return errorNumber == EPERM || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS ||
         errorNumber == EXDEV;
}
bool NoReplaceRefused(int errorNumber) {
  return errorNumber == EINVAL || LinkRefused(errorNumber);
}

// The last way that still never replaces a file: the name made with O_EXCL
// and the copy written into it. A copy that fails is removed again (the name
// was free, so the file is this copy's own).
bool WriteExclusive(int in, const std::string& target, int& saved) {
  if (System().lseek(in, 0, SEEK_SET) != 0) {
    saved = errno;
    return false;
  }
  const int out = System().open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666);
  if (out < 0) {
    saved = errno;
    return errno == EEXIST;
  }
  bool copied = CopyAll(in, out) && System().fsync(out) == 0;
  if (!copied) saved = errno;
  if (System().close(out) != 0 && copied) {
    saved = errno;
    copied = false;
  }
  if (!copied) System().unlink(target.c_str());
  return copied;
}

// Copies source to folder/name: written beside it under a temporary name,
// then put in place under its own name only if that is still free: by a
// hard link, where there are none by a rename that does not replace, and
// where that is refused too by writing the name made with O_EXCL.
bool CopyIn(const std::string& source, const std::string& folder, const char* name,
            std::string& error) {
  const std::string target = folder + "/" + name;
  int in = System().open(source.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC, 0);
  if (in < 0) {
    error = Reason("cannot read " + source, errno);
    return false;
  }
  // A player's copy is theirs to change, as any file they made (setup
  // rewrites the maps): 0666 less the umask.
  char temp[PATH_MAX + 32];
  int out = CreateTempFile(target.c_str(), 0666, temp, sizeof temp);
  if (out < 0) {
    error = Reason("cannot write in " + folder, errno);
    System().close(in);
    return false;
  }
  bool copied = CopyAll(in, out) && System().fsync(out) == 0;
  int saved = errno;
  bool tempInPlace = false;
  if (copied && System().link(temp, target.c_str()) != 0 && errno != EEXIST) {
    saved = errno;
    copied = false;
    if (LinkRefused(saved)) {
      if (System().renameNoReplace(temp, target.c_str()) == 0) {
        copied = tempInPlace = true;
      } else if (errno == EEXIST) {
        copied = true;
      } else if (NoReplaceRefused(errno)) {
        copied = WriteExclusive(in, target, saved);
      } else {
        saved = errno;
      }
    }
  }
  // The lock is held until the temporary name is gone.
  if (!tempInPlace) System().unlink(temp);
  System().close(out);
  System().close(in);
  if (!copied) error = Reason("cannot copy " + std::string(name) + " into " + folder, saved);
  return copied;
}

// The temporary files a killed program left, in the folder, its recordings
// and beside the settings, go at every start of either program.
void SweepLeftovers() {
  SweepTempFiles(".");
  SweepTempFiles("recordings");
  const std::string settings = SettingsFolder();
  if (!settings.empty()) SweepTempFiles(settings.c_str());
}

std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.local/share";
}

}  // namespace

std::string ShippedDataFolder() {
  char program[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return "";
  program[length] = '\0';
  std::string path(program);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  const std::string folder = path.substr(0, slash);
  // A command (in bin/ or games/), or one of setup's machines in the
  // install's libexec folder: the paths to the data come from the build.
  const std::string libexec = "/" ECHO_INSTALL_LIBEXEC_DIR;
  const size_t tail = libexec.size();
  const bool inLibexec =
      folder.size() > tail && folder.compare(folder.size() - tail, tail, libexec) == 0;
  const std::string data =
      folder + "/" + (inLibexec ? ECHO_DATA_FROM_LIBEXEC : ECHO_DATA_FROM_PROGRAMS);
  char resolved[PATH_MAX];
  if (realpath(data.c_str(), resolved) == nullptr) return "";
  struct stat status;
  if (stat(resolved, &status) != 0 || !S_ISDIR(status.st_mode)) return "";
  return resolved;
}

bool CopyShippedFiles(const std::string& shipped, const std::string& folder, std::string& error) {
  const std::vector<std::string> present = NamesIn(folder);
  for (const std::string& name : NamesIn(shipped)) {
    if (HasName(present, name.c_str())) continue;
    std::string source = shipped;
    source.append("/").append(name);
    if (!CopyIn(source, folder, name.c_str(), error)) return false;
  }
  return true;
}

bool EnterPlayerFolder(const char* dirOption, std::string& error) {
  const std::string shipped = ShippedDataFolder();
  std::string folder;
  if (dirOption != nullptr) {
    folder = dirOption;
    if (folder.empty()) {
      error = "the folder's name is empty";
      return false;
    }
  } else if (!shipped.empty()) {
    const std::string home = DataHome();
    if (home.empty()) {
      error = "neither XDG_DATA_HOME nor HOME is set: choose a folder with --dir DIR";
      return false;
    }
    folder = home + "/" + kFolderName;
  } else {
    // The build tree: the current directory.
    SweepLeftovers();
    return true;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!MakeFolders(folder, error)) return false;
  if (!shipped.empty() && !CopyShippedFiles(shipped, folder, error)) return false;
  if (chdir(folder.c_str()) != 0) {
    error = Reason("cannot enter the folder " + folder, errno);
    return false;
  }
  SweepLeftovers();
  return true;
}

std::string SettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/" + kFolderName;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.config/" + kFolderName;
}

std::string MissingPictures() {
  const std::vector<std::string> present = NamesIn(".");
  std::string missing;
  for (int n = 1; n <= kRequiredPictures; ++n) {
    const std::string name = "tex" + std::to_string(n) + ".bmp";
    if (HasName(present, name.c_str())) continue;
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  return missing;
}

void EnterFolderForReplay(const char* dirOption) {
  const std::string shipped = ShippedDataFolder();
  std::string folder;
  if (dirOption != nullptr) {
    folder = dirOption;
  } else if (!shipped.empty() && !DataHome().empty()) {
    folder = DataHome() + "/" + kFolderName;
  }
  if (!folder.empty() && chdir(folder.c_str()) == 0 && MissingPictures().empty()) return;
  if (!shipped.empty() && chdir(shipped.c_str()) == 0) return;
  // The build tree, or no folder at all: the current directory.
}
