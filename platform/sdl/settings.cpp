// The desktop's own settings, which DOS never had: the window's whole step
// (and a size the player gave it by hand, with the mode it belongs to),
// fullscreen and the visual clicks, kept in $XDG_CONFIG_HOME/echo-maze/settings
// (never in VESK.CFG, which stays as the game's DOS files are). The file is
// read once at the start and written whole at the end, only when something
// changed, under a temporary name that is then renamed over it. A file that
// cannot be understood is renamed aside to settings.bad (replacing an older
// one), named in one line, and a fresh one is written at the end of the run;
// one that cannot be read at all is reported, ignored and left as it is.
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
constexpr char kAsideName[] = "settings.bad";
constexpr int kLargestScale = 16;
// The file is a few short lines; anything larger is not one.
constexpr size_t kLargestFile = 65536;
constexpr size_t kLongestLine = 255;

DesktopSettings loaded;
DesktopSettings current;
int startScale = 0;
int runFullscreen = -1;
int visualClicksOption = -1;
bool noSoundDevice = false;
bool fileUnreadable = false;
bool writeFresh = false;  // the file was put aside: one is written whatever changed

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

bool Scale(const std::string& text, int& scale) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  scale = std::atoi(text.c_str());
  return scale >= 1 && scale <= kLargestScale;
}

bool ParseLine(const std::string& line, DesktopSettings& settings) {
  if (line.empty() || line[0] == '#') return true;
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  const std::string key = line.substr(0, equals);
  const std::string value = line.substr(equals + 1);
  if (key == "scale") return Scale(value, settings.scale);
  if (key == "window") return WindowSize(value, settings.windowWidth, settings.windowHeight);
  if (key == "mode") return WindowSize(value, settings.modeWidth, settings.modeHeight);
  if (key == "fullscreen") return YesNo(value, settings.fullscreen);
  if (key == "visual-clicks") return YesNo(value, settings.visualClicks);
  return false;
}

bool Same(const DesktopSettings& a, const DesktopSettings& b) {
  return a.scale == b.scale && a.windowWidth == b.windowWidth &&
         a.windowHeight == b.windowHeight && a.modeWidth == b.modeWidth &&
         a.modeHeight == b.modeHeight && a.fullscreen == b.fullscreen && a.visualClicks == b.visualClicks;
}

std::string Text(const DesktopSettings& settings) {
  std::string text = "# Echo Maze on the desktop, as it was last left.\n";
  text += "scale=" + std::to_string(settings.scale) + "\n";
  if (settings.windowWidth > 0) {
    text += "window=" + std::to_string(settings.windowWidth) + "x" +
            std::to_string(settings.windowHeight) + "\n";
    if (settings.modeWidth > 0) {
      text += "mode=" + std::to_string(settings.modeWidth) + "x" +
              std::to_string(settings.modeHeight) + "\n";
    }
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
void SetRunFullscreen(int fullscreen) { runFullscreen = fullscreen; }
bool RunFullscreen() { return runFullscreen >= 0 ? runFullscreen != 0 : current.fullscreen; }

void PlayerSetFullscreen(bool fullscreen) {
  current.fullscreen = fullscreen;
  runFullscreen = -1;
}

bool RunVisualClicks() {
  if (visualClicksOption >= 0) return visualClicksOption != 0;
  return current.visualClicks || noSoundDevice;
}

void SetVisualClicksOption(int visualClicks) {
  visualClicksOption = visualClicks;
  if (visualClicks >= 0) current.visualClicks = visualClicks != 0;
}

void SetNoSoundDevice() { noSoundDevice = true; }

std::string SettingsPath() {
  const std::string folder = SettingsFolder();
  return folder.empty() ? "" : folder + "/" + kFileName;
}

namespace {

// The file that cannot be understood goes aside, where the player can still
// look at it; the run goes on with the defaults and writes a fresh one.
void PutAside(const std::string& path, const std::string& why) {
  const std::string aside = path.substr(0, path.rfind('/') + 1) + kAsideName;
  if (rename(path.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "%s: %s: %s; it is kept as %s and a fresh one is written\n", ProgramName(),
                 path.c_str(), why.c_str(), aside.c_str());
    writeFresh = true;
    return;
  }
  std::fprintf(stderr, "%s: %s: %s; it is ignored (cannot rename it to %s: %s)\n", ProgramName(),
               path.c_str(), why.c_str(), aside.c_str(), std::strerror(errno));
  fileUnreadable = true;
}

}  // namespace

DesktopSettings ReadSettings(const std::string& path) {
  loaded = {};
  fileUnreadable = false;
  writeFresh = false;
  if (path.empty()) return loaded;
  std::vector<char> bytes(kLargestFile);
  size_t length = 0;
  switch (ReadWholeFile(path.c_str(), bytes.data(), bytes.size(), length)) {
    case WholeFile::kRead: break;
    case WholeFile::kMissing: return loaded;
    case WholeFile::kTooLarge:
      PutAside(path, "larger than " + std::to_string(kLargestFile) + " bytes");
      return loaded;
    case WholeFile::kFailed:
      std::fprintf(stderr, "%s: cannot read %s (%s); it is ignored\n", ProgramName(), path.c_str(),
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
    PutAside(path, "line " + std::to_string(lineNumber) + " is not understood");
    return loaded;
  }
  loaded = settings;
  return loaded;
}

bool WriteSettingsIfChanged(const std::string& path, const DesktopSettings& settings) {
  if (path.empty() || fileUnreadable || (Same(settings, loaded) && !writeFresh)) return true;
  // Only a regular file (or nothing) is ever replaced, as with the game's.
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    std::fprintf(stderr, "%s: cannot save the settings in %s: it is not a regular file\n", ProgramName(),
                 path.c_str());
    return false;
  }
  const size_t slash = path.rfind('/');
  if (!MakeFolder(path.substr(0, slash)) || !WriteWhole(path, Text(settings))) {
    std::fprintf(stderr, "%s: cannot save the settings in %s: %s\n", ProgramName(), path.c_str(),
                 std::strerror(errno));
    return false;
  }
  loaded = settings;
  writeFresh = false;
  return true;
}
