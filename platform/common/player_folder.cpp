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

bool CopyAll(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

// Copies source to folder/name: written beside it under a temporary name,
// then linked in under its own name only if that is still free.
bool CopyIn(const std::string& source, const std::string& folder, const char* name,
            std::string& error) {
  const std::string target = folder + "/" + name;
  std::string temp = folder + "/." + name + ".XXXXXX";
  int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = Reason("cannot read " + source, errno);
    return false;
  }
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    error = Reason("cannot write in " + folder, errno);
    close(in);
    return false;
  }
  // A player's copy is theirs to change, as any file they made (setup
  // rewrites the maps).
  const mode_t mask = umask(0);
  umask(mask);
  bool copied = CopyAll(in, out) && fchmod(out, 0666 & ~mask) == 0 && fsync(out) == 0;
  int saved = errno;
  copied = close(out) == 0 && copied;
  close(in);
  // link() fails where the name is taken: a file made meanwhile stays.
  if (copied && link(temp.c_str(), target.c_str()) != 0 && errno != EEXIST) {
    saved = errno;
    copied = false;
  }
  unlink(temp.c_str());
  if (!copied) error = Reason("cannot copy " + std::string(name) + " into " + folder, saved);
  return copied;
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
  // A command in bin/, or a program of Echo Maze's own in libexec/echo-maze/.
  const std::string own = std::string("/") + kFolderName;
  const bool inOwnFolder = folder.size() > own.size() &&
                           folder.compare(folder.size() - own.size(), own.size(), own) == 0;
  const std::string data = folder + (inOwnFolder ? "/../.." : "/..") + "/share/" + kFolderName;
  char resolved[PATH_MAX];
  if (realpath(data.c_str(), resolved) == nullptr) return "";
  struct stat status;
  if (stat(resolved, &status) != 0 || !S_ISDIR(status.st_mode)) return "";
  return resolved;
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
    return true;  // the build tree: the current directory
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!MakeFolders(folder, error)) return false;
  if (!shipped.empty()) {
    const std::vector<std::string> present = NamesIn(folder);
    for (const std::string& name : NamesIn(shipped)) {
      if (HasName(present, name.c_str())) continue;
      if (!CopyIn(shipped + "/" + name, folder, name.c_str(), error)) return false;
    }
  }
  if (chdir(folder.c_str()) != 0) {
    error = Reason("cannot enter the folder " + folder, errno);
    return false;
  }
  return true;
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
