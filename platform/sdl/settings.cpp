// The desktop's own settings, which DOS never had: the window's size,
// fullscreen and the visual clicks, kept in $XDG_CONFIG_HOME/echo-maze/settings
// (never in VESK.CFG, which stays as the game's DOS files are). The file is
// read once at the start and written whole at the end, only when something
// changed, under a temporary name that is then renamed over it. A file that
// cannot be understood is reported in one line, ignored and left as it is.
// It is read by the rules of the game's files (shared/files.h): a name that
// is not a regular file is never opened and counts as missing (and is never
// replaced), and one larger than any settings file is refused unread.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/player_folder.h"
#include "platform/sdl/sdl_machine.h"
#include "shared/files.h"
#include "shared/files_temp.h"

namespace {

constexpr int kLargestWindow = 16384;
constexpr char kFileName[] = "settings";
// The file is a few short lines; anything larger is not one.
constexpr size_t kLargestFile = 65536;
constexpr size_t kLongestLine = 255;

DesktopSettings loaded;
DesktopSettings current;
int startScale = 0;
bool fileUnreadable = false;

bool YesNo(const std::string& text, bool& value) {
  if (text == "yes") value = true;
  else if (text == "no") value = false;
  else return false;
  return true;
}

bool WindowSize(const std::string& text, int& width, int& height) {
  char tail = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return false;
  return width >= 1 && width <= kLargestWindow && height >= 1 && height <= kLargestWindow &&
         text.find_first_not_of("0123456789x") == std::string::npos;
}

bool ParseLine(const std::string& line, DesktopSettings& settings) {
  if (line.empty() || line[0] == '#') return true;
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  const std::string key = line.substr(0, equals);
  const std::string value = line.substr(equals + 1);
  if (key == "window") return WindowSize(value, settings.windowWidth, settings.windowHeight);
  if (key == "fullscreen") return YesNo(value, settings.fullscreen);
  if (key == "visual-clicks") return YesNo(value, settings.visualClicks);
  return false;
}

bool Same(const DesktopSettings& a, const DesktopSettings& b) {
  return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight &&
         a.fullscreen == b.fullscreen && a.visualClicks == b.visualClicks;
}

std::string Text(const DesktopSettings& settings) {
  std::string text = "# Echo Maze on the desktop, as it was last left.\n";
  if (settings.windowWidth > 0) {
    text += "window=" + std::to_string(settings.windowWidth) + "x" +
            std::to_string(settings.windowHeight) + "\n";
  }
  text += std::string("fullscreen=") + (settings.fullscreen ? "yes" : "no") + "\n";
  text += std::string("visual-clicks=") + (settings.visualClicks ? "yes" : "no") + "\n";
  return text;
}

bool MakeFolder(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool WriteWhole(const std::string& path, const std::string& text) {
  char temp[4096];
  int fd = CreateTempFile(path.c_str(), 0600, temp, sizeof temp);
  if (fd < 0) return false;
  bool written = fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < text.size();) {
    ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) written = false;
    else done += static_cast<size_t>(put);
  }
  written = fsync(fd) == 0 && written;
  // Renamed while its lock is held: a sweep never takes it meanwhile.
  written = written && rename(temp, path.c_str()) == 0;
  const int saved = errno;
  if (!written) unlink(temp);
  close(fd);
  errno = saved;
  return written;
}

}  // namespace

DesktopSettings& CurrentSettings() { return current; }
int StartScale() { return startScale; }
void SetStartScale(int scale) { startScale = scale; }

std::string SettingsPath() {
  const std::string folder = SettingsFolder();
  return folder.empty() ? "" : folder + "/" + kFileName;
}

DesktopSettings ReadSettings(const std::string& path) {
  loaded = {};
  fileUnreadable = false;
  if (path.empty()) return loaded;
  std::vector<char> bytes(kLargestFile);
  size_t length = 0;
  switch (ReadWholeFile(path.c_str(), bytes.data(), bytes.size(), length)) {
    case WholeFile::kRead: break;
    case WholeFile::kMissing: return loaded;
    case WholeFile::kTooLarge:
      std::fprintf(stderr, "echo-maze: %s is larger than %zu bytes; it is ignored\n", path.c_str(),
                   kLargestFile);
      fileUnreadable = true;
      return loaded;
    case WholeFile::kFailed:
      std::fprintf(stderr, "echo-maze: cannot read %s (%s); it is ignored\n", path.c_str(),
                   std::strerror(errno));
      fileUnreadable = true;
      return loaded;
  }
  DesktopSettings settings;
  int lineNumber = 0;
  bool good = true;
  for (size_t start = 0; good && start < length;) {
    ++lineNumber;
    const char* begin = bytes.data() + start;
    const void* newline = std::memchr(begin, '\n', length - start);
    const size_t end = newline == nullptr ? length : static_cast<size_t>(
                                                         static_cast<const char*>(newline) -
                                                         bytes.data());
    const std::string line(begin, end - start);
    good = line.size() <= kLongestLine && ParseLine(line, settings);
    start = end + 1;
  }
  if (!good) {
    std::fprintf(stderr, "echo-maze: %s: line %d is not understood; the file is ignored\n",
                 path.c_str(), lineNumber);
    fileUnreadable = true;
    return loaded;
  }
  loaded = settings;
  return loaded;
}

bool WriteSettingsIfChanged(const std::string& path, const DesktopSettings& settings) {
  if (path.empty() || fileUnreadable || Same(settings, loaded)) return true;
  // Only a regular file (or nothing) is ever replaced, as with the game's.
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    std::fprintf(stderr, "echo-maze: cannot save the settings in %s: it is not a regular file\n",
                 path.c_str());
    return false;
  }
  const size_t slash = path.rfind('/');
  if (!MakeFolder(path.substr(0, slash)) || !WriteWhole(path, Text(settings))) {
    std::fprintf(stderr, "echo-maze: cannot save the settings in %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  loaded = settings;
  return true;
}
