// The desktop's own settings, which DOS never had: the window's size,
// fullscreen and the visual clicks, kept in $XDG_CONFIG_HOME/echo-maze/settings
// (never in VESK.CFG, which stays as the game's DOS files are). The file is
// read once at the start and written whole at the end, only when something
// changed, under a temporary name that is then renamed over it. A file that
// cannot be understood is reported in one line, ignored and left as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_machine.h"

namespace {

constexpr int kLargestWindow = 16384;
constexpr char kFileName[] = "settings";

DesktopSettings loaded;
DesktopSettings current;
int startScale = 0;
bool fileUnreadable = false;

std::string ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/echo-maze";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.config/echo-maze";
}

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
  std::string temp = path + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool written = fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < text.size();) {
    ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) written = false;
    else done += static_cast<size_t>(put);
  }
  written = fsync(fd) == 0 && written;
  written = close(fd) == 0 && written;
  if (written && rename(temp.c_str(), path.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

}  // namespace

DesktopSettings& CurrentSettings() { return current; }
int StartScale() { return startScale; }
void SetStartScale(int scale) { startScale = scale; }

std::string SettingsPath() {
  const std::string folder = ConfigFolder();
  return folder.empty() ? "" : folder + "/" + kFileName;
}

DesktopSettings ReadSettings(const std::string& path) {
  loaded = {};
  fileUnreadable = false;
  if (path.empty()) return loaded;
  std::FILE* file = std::fopen(path.c_str(), "re");
  if (file == nullptr) {
    if (errno != ENOENT) {
      std::fprintf(stderr, "echo-maze: cannot read %s (%s); it is ignored\n", path.c_str(),
                   std::strerror(errno));
      fileUnreadable = true;
    }
    return loaded;
  }
  DesktopSettings settings;
  char buffer[256];
  int lineNumber = 0;
  bool good = true;
  while (good && std::fgets(buffer, sizeof buffer, file) != nullptr) {
    ++lineNumber;
    std::string line(buffer);
    const bool whole = !line.empty() && line.back() == '\n';
    if (whole) line.pop_back();
    good = (whole || std::feof(file)) && ParseLine(line, settings);
  }
  good = good && !std::ferror(file);
  std::fclose(file);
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
  const size_t slash = path.rfind('/');
  if (!MakeFolder(path.substr(0, slash)) || !WriteWhole(path, Text(settings))) {
    std::fprintf(stderr, "echo-maze: cannot save the settings in %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  loaded = settings;
  return true;
}
