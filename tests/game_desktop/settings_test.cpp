// The desktop's remembered settings ($XDG_CONFIG_HOME/echo-maze/settings):
// read back as written, a file that cannot be understood put aside as
// settings.bad (one line on standard error) and a fresh one written at the
// end, and writes only on a change. A
// name that is not a regular file counts as missing and is never opened nor
// replaced; a file too large to be one is refused unread.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/sdl/sdl_machine.h"

namespace {

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/echo-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    path = folder + "/echo-maze/settings";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Put(const std::string& text) {
    std::filesystem::create_directories(folder + "/echo-maze");
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Get() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string folder, path;
};

TEST_F(SettingsFile, ItLivesInXdgConfigHomeOrTheHomesConfigFolder) {
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(SettingsPath(), "/somewhere/config/echo-maze/settings");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(SettingsPath(), "/home/player/.config/echo-maze/settings");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  ReadSettings(path);  // no file: the defaults
  DesktopSettings settings;
  settings.scale = 2;
  settings.windowWidth = 1300;
  settings.windowHeight = 970;
  settings.modeWidth = 640;
  settings.modeHeight = 480;
  settings.fullscreen = true;
  settings.visualClicks = true;
  ASSERT_TRUE(WriteSettingsIfChanged(path, settings));
  EXPECT_EQ(Get(), "# Echo Maze on the desktop, as it was last left.\nscale=2\nwindow=1300x970\n"
                   "mode=640x480\nfullscreen=yes\nvisual-clicks=yes\n");
  struct stat status;
  ASSERT_EQ(stat((folder + "/echo-maze").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  const DesktopSettings back = ReadSettings(path);
  EXPECT_EQ(back.scale, 2);
  EXPECT_EQ(back.windowWidth, 1300);
  EXPECT_EQ(back.windowHeight, 970);
  EXPECT_EQ(back.modeWidth, 640);
  EXPECT_EQ(back.modeHeight, 480);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_TRUE(back.visualClicks);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(folder + "/echo-maze")) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // no temporary file left
}

TEST_F(SettingsFile, NothingIsWrittenWhenNothingChanged) {
  ReadSettings(path);
  EXPECT_TRUE(WriteSettingsIfChanged(path, DesktopSettings()));
  EXPECT_FALSE(std::filesystem::exists(folder + "/echo-maze"));
  Put("fullscreen=yes\n# the player's note\n");
  DesktopSettings settings = ReadSettings(path);
  EXPECT_TRUE(WriteSettingsIfChanged(path, settings));
  EXPECT_EQ(Get(), "fullscreen=yes\n# the player's note\n");
}

TEST_F(SettingsFile, AFileWrittenWithOnlyTheWindowsSizeIsStillRead) {
  Put("# Echo Maze on the desktop, as it was last left.\nwindow=1280x960\nfullscreen=no\n"
      "visual-clicks=yes\n");
  testing::internal::CaptureStderr();
  const DesktopSettings settings = ReadSettings(path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(settings.windowWidth, 1280);
  EXPECT_EQ(settings.modeWidth, 0);  // the mode it belongs to is not known
  EXPECT_EQ(settings.scale, 1);
  EXPECT_TRUE(settings.visualClicks);
}

std::string Aside(const std::string& path) { return path + ".bad"; }

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SettingsFile, AFileThatCannotBeUnderstoodIsPutAsideAndWrittenAfresh) {
  const std::string bad[] = {
      "fullscreen=maybe\n",
      "window=0x480\n",
      "window=640x480x2\n",
      "window=-640x480\n",
      "window=20000x480\n",
      "mode=640\n",
      "scale=0\n",
      "scale=17\n",
      "scale=+2\n",
      "colour=blue\n",
      "fullscreen\n",
      " fullscreen=yes\n",
      "fullscreen=yes\r\n",
      "#\n" + std::string(300, 'x') + "\n",  // a line longer than any setting
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    Put(text);
    // An older one is replaced.
    std::ofstream(Aside(path), std::ios::binary) << "older\n";
    testing::internal::CaptureStderr();
    const DesktopSettings settings = ReadSettings(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.windowWidth, 0);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path + ":"), std::string::npos) << said;
    EXPECT_NE(said.find(Aside(path)), std::string::npos) << said;
    EXPECT_EQ(Contents(Aside(path)), text);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Written at the end even when nothing was changed.
    EXPECT_TRUE(WriteSettingsIfChanged(path, settings));
    EXPECT_EQ(Get(), "# Echo Maze on the desktop, as it was last left.\nscale=1\n"
                     "fullscreen=no\nvisual-clicks=no\n");
    std::filesystem::remove(Aside(path));
  }
}

TEST_F(SettingsFile, AFileThatCannotBePutAsideIsIgnoredAndKept) {
  Put("fullscreen=maybe\n");
  // A folder where the file would go aside: the rename fails.
  std::filesystem::create_directories(Aside(path) + "/inside");
  testing::internal::CaptureStderr();
  ReadSettings(path);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  DesktopSettings changed;
  changed.visualClicks = true;
  EXPECT_TRUE(WriteSettingsIfChanged(path, changed));
  EXPECT_EQ(Get(), "fullscreen=maybe\n");
  EXPECT_TRUE(std::filesystem::is_directory(Aside(path) + "/inside"));
}

bool MakeSocket(const std::string& name) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.c_str());
  const bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return made;
}

TEST_F(SettingsFile, ANameThatIsNotARegularFileCountsAsMissingAndIsNeverReplaced) {
  // An open of a FIFO that waited for a writer would hang: the alarm ends
  // the test instead.
  alarm(20);
  struct Kind {
    const char* name;
    std::function<bool(const std::string&)> make;  // makes the thing at a path
  };
  const Kind kinds[] = {
      {"FIFO", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }},
      {"socket", MakeSocket},
      {"directory", [](const std::string& at) { return mkdir(at.c_str(), 0700) == 0; }},
      // A device node of its own where this user may make one (root), a
      // link to the system's otherwise.
      {"device",
       [](const std::string& at) {
         return mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0 ||
                symlink("/dev/zero", at.c_str()) == 0;
       }},
  };
  std::filesystem::create_directories(folder + "/echo-maze");
  // Each kind in place of the file, and a link to each.
  for (const Kind& kind : kinds) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (linked ? " behind a link" : ""));
      const std::string thing = linked ? folder + "/thing" : path;
      ASSERT_TRUE(kind.make(thing));
      if (linked) {
        ASSERT_EQ(symlink(thing.c_str(), path.c_str()), 0);
      }
      testing::internal::CaptureStderr();
      const DesktopSettings settings = ReadSettings(path);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // as a missing file
      EXPECT_EQ(settings.windowWidth, 0);
      EXPECT_FALSE(settings.fullscreen);
      DesktopSettings changed;
      changed.fullscreen = true;
      testing::internal::CaptureStderr();
      EXPECT_FALSE(WriteSettingsIfChanged(path, changed));
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
      struct stat status;
      ASSERT_EQ(stat(path.c_str(), &status), 0);
      EXPECT_FALSE(S_ISREG(status.st_mode));  // left as it was
      std::filesystem::remove(path);
      std::filesystem::remove(thing);
      EXPECT_TRUE(std::filesystem::is_empty(folder + "/echo-maze"));
    }
  }
  alarm(0);
}

TEST_F(SettingsFile, AFileLargerThanAnySettingsIsRefusedUnreadAndPutAside) {
  // Valid lines, too many of them: the size alone refuses it.
  std::string text;
  while (text.size() <= 65536) text += "fullscreen=yes\n";
  Put(text);
  testing::internal::CaptureStderr();
  const DesktopSettings settings = ReadSettings(path);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(settings.fullscreen);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("larger than"), std::string::npos) << said;
  EXPECT_EQ(Contents(Aside(path)), text);
  DesktopSettings changed;
  changed.visualClicks = true;
  EXPECT_TRUE(WriteSettingsIfChanged(path, changed));
  EXPECT_NE(Get().find("visual-clicks=yes"), std::string::npos);

  // Up to the limit is still a settings file.
  text = "fullscreen=yes\n";
  text += std::string(65536 - text.size() - 1, '#') + "\n";
  Put(text);
  testing::internal::CaptureStderr();
  ReadSettings(path);
  const std::string longLine = testing::internal::GetCapturedStderr();
  EXPECT_EQ(longLine.find("larger than"), std::string::npos) << longLine;
}

}  // namespace
