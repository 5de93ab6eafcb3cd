// The desktop's remembered settings ($XDG_CONFIG_HOME/echo-maze/settings):
// read back as written, a file that cannot be understood ignored (one line
// on standard error) and never overwritten, and writes only on a change.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  settings.windowWidth = 1280;
  settings.windowHeight = 960;
  settings.fullscreen = true;
  settings.visualClicks = true;
  ASSERT_TRUE(WriteSettingsIfChanged(path, settings));
  EXPECT_EQ(Get(), "# Echo Maze on the desktop, as it was last left.\nwindow=1280x960\n"
                   "fullscreen=yes\nvisual-clicks=yes\n");
  struct stat status;
  ASSERT_EQ(stat((folder + "/echo-maze").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  const DesktopSettings back = ReadSettings(path);
  EXPECT_EQ(back.windowWidth, 1280);
  EXPECT_EQ(back.windowHeight, 960);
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

TEST_F(SettingsFile, AFileThatCannotBeUnderstoodIsIgnoredAndKept) {
  const char* bad[] = {
      "fullscreen=maybe\n",
      "window=0x480\n",
      "window=640x480x2\n",
      "window=-640x480\n",
      "window=20000x480\n",
      "colour=blue\n",
      "fullscreen\n",
      " fullscreen=yes\n",
      "fullscreen=yes\r\n",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Put(text);
    testing::internal::CaptureStderr();
    const DesktopSettings settings = ReadSettings(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.windowWidth, 0);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path), std::string::npos) << said;
    DesktopSettings changed;
    changed.visualClicks = true;
    EXPECT_TRUE(WriteSettingsIfChanged(path, changed));
    EXPECT_EQ(Get(), text);
  }
  Put(std::string(300, '#') + "\n");  // a line longer than any setting
  testing::internal::CaptureStderr();
  ReadSettings(path);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
